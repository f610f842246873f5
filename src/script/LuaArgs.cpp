/*
 * Each reader clears its outputs first, so a refused argument leaves zero or null behind.
 */
#include "script/LuaArgs.h"

bool LuaArgInteger(lua_State* L, int index, long long& out)
{
    out = 0;
    if (!lua_isinteger(L, index))
        return false;
    out = static_cast<long long>(lua_tointeger(L, index));
    return true;
}

bool LuaArgNumber(lua_State* L, int index, double& out)
{
    out = 0;
    int isNumber = 0;
    lua_Number v = lua_tonumberx(L, index, &isNumber);
    if (!isNumber)
        return false;
    out = static_cast<double>(v);
    return true;
}

bool LuaArgText(lua_State* L, int index, const char*& out, size_t& length)
{
    out = nullptr;
    length = 0;
    int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return false;
    // A number is turned into text in its own stack slot, and the pointer holds only while that
    // value stays on the stack.
    out = lua_tolstring(L, index, &length);
    return out != nullptr;
}
