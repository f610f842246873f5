#pragma once
// Globals of the game's script state as tests read them.
#include "script/LuaHost.h"

#include <lua.hpp>

#include <string>

// A global's text (a number as Lua writes it), or "<nil>" for anything else.
inline std::string LuaGlobalText(const char* name)
{
    lua_getglobal(gLuaState, name);
    std::string s = lua_isstring(gLuaState, -1) ? lua_tostring(gLuaState, -1) : std::string("<nil>");
    lua_pop(gLuaState, 1);
    return s;
}
