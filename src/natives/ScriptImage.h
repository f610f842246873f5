#pragma once
#include "script/LuaArgs.h"

namespace Kite {
class Image;
}

// The image that a script function's argument names by path, from the
// application's shared cache; null when there is none, and a path for which
// no image file exists is named in the log.
Kite::Image* ScriptImage(lua_State* L, int arg);
