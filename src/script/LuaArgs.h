#pragma once
#include <cstddef>
#include <exception>

#include <lua.hpp>

// What every native script function shares: the wrapper that keeps engine
// exceptions out of the interpreter and the argument helpers.

// Wraps a native so that no engine exception ever unwinds through the
// interpreter: a failure inside the native gives no result. Lua's own
// errors (raised through the interpreter) are not engine exceptions and
// pass through untouched.
template <int (*F)(lua_State*)>
int LuaSafeNative(lua_State* L)
{
    try {
        return F(L);
    } catch (const std::exception&) {
        return 0;
    }
}

// An integer argument counts only when it is of the script's integer kind.
bool LuaArgInteger(lua_State* L, int index, long long& out);
// A number argument accepts integers, floats and numeric texts.
bool LuaArgNumber(lua_State* L, int index, double& out);
// A text argument accepts texts and numbers (turned into text).
bool LuaArgText(lua_State* L, int index, const char*& out, size_t& length);
