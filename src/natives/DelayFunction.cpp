#include "natives/LuaNatives.h"

#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <string>

// The script function "delay": queues a script text with the current scene
// and object (or the scene's object of an integer index) as a delayed script
// of the host.
int LuaNative_delay(lua_State* L)
{
    Kite::McfFile* scene = gLuaScene;
    if (!scene)
        return 0;
    double seconds = 0;
    LuaArgNumber(L, 1, seconds);
    McfObject* object = gLuaObject;
    long long index = 0;
    if (LuaArgInteger(L, 2, index)) {
        if (index >= 0 && index < static_cast<long long>(scene->mObjects.size()))
            object = scene->mObjects[static_cast<size_t>(index)].get();
    }
    const char* text = nullptr;
    size_t length = 0;
    std::string script;
    if (LuaArgText(L, 2, text, length))
        script.assign(text, length);
    AddDelayedScript(static_cast<float>(seconds), scene, object, std::move(script));
    return 0;
}
