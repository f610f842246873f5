#pragma once
#include "script/LuaArgs.h"

#include <string>

// Argument readers with defaults for the data and drawing functions: an
// argument of the wrong kind counts as absent.

// A number argument, or the default when absent or not a number.
inline double NumberOr(lua_State* L, int index, double fallback)
{
    double value = 0;
    return LuaArgNumber(L, index, value) ? value : fallback;
}

// A text argument (a number counts as its text).
inline bool TextArg(lua_State* L, int index, std::string& out)
{
    const char* text = nullptr;
    size_t length = 0;
    if (!LuaArgText(L, index, text, length))
        return false;
    out.assign(text, length);
    return true;
}

// A text that names a file or a store key: a zero byte would cut it short
// and name something else, so such a text counts as absent.
inline bool NameArg(lua_State* L, int index, std::string& out)
{
    return TextArg(L, index, out) && out.find('\0') == std::string::npos;
}
