/*
 * Both functions work on the current scene and object, held in gLuaScene and gLuaObject, and
 * lower-case the action's name before using it. LuaNative_action sends the name to the scene or to
 * the running game, puts the script context back, and then passes its arguments on as a sound
 * event. LuaNative_addaction edits the stored script text of an object or, without one, of the
 * scene.
 */
#include "natives/LuaNatives.h"
#include "natives/NativeArgs.h"
#include "natives/NativeNesting.h"
#include "natives/RunningGameAccess.h"

#include "base/FileUtil.h"
#include "base/SoundEvents.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "scene/McfScript.h"
#include "script/LuaHost.h"

#include <memory>
#include <string>

// Script functions that send events and run actions, and the one that adds
// script text to an action.

namespace {

// The raw argument as a text for the sound scheme, or null.
const char* RawText(lua_State* L, int index, std::string& holder)
{
    if (!NativeText(L, index, holder))
        return nullptr;
    // The pointer reads from holder, which must therefore outlive it.
    return holder.c_str();
}

void SendActionEvent(Kite::McfFile* scene, McfObject* object, const std::string& name)
{
    // Read before the first event, since the object may be gone after it.
    Kite::McfFile* objectScene = object ? object->mScene : nullptr;
    scene->SendEvent(name, nullptr, false, kSlotNone);
    // The scene's handler may have deleted the object or its scene.
    if (object && objectScene && NativeObjectAlive(objectScene, object))
        objectScene->SendEvent(name, object, false, kSlotNone);
}

} // namespace

int LuaNative_action(lua_State* L)
{
    // action(object, name) or action(name).
    const bool withObject = !lua_isnoneornil(L, 2);
    std::string name;
    if (!NativeText(L, withObject ? 2 : 1, name))
        return 0;
    name = StringToLower(name);
    McfObject* object = withObject ? NativeObjectOrCurrent(L, 1) : gLuaObject;
    Kite::McfFile* scene = gLuaScene;
    McfObject* current = gLuaObject;

    std::string firstText, secondText;
    // Read with their case kept: action("music", "Theme") runs the game's action "theme" but sends
    // the sound event "music" with "Theme".
    const char* first = RawText(L, 1, firstText);
    const char* second = RawText(L, 2, secondText);

    NativeNesting nesting("action", scene);
    if (!nesting.Allowed())
        return 0;
    // Names with a leading underscore are events of the scene; without a scene they go to the game
    // like the others.
    if (scene && !name.empty() && name[0] == '_') {
        if (name == "_mouseup")
            scene->MouseUp(gLuaMouseX, gLuaMouseY);
        else if (name == "_mousedown")
            scene->MouseDown(gLuaMouseX, gLuaMouseY);
        else
            SendActionEvent(scene, object, name);
    } else if (Kite::RunningGameAccess* game = Kite::RunningGameAccess::Installed()) {
        game->RunAction(name, object);
    }
    // The handlers may have switched or deleted the scene and object that the calling script goes
    // on with.
    RestoreLuaContext(scene, current);
    Kite::SendSoundEvent(first, second);
    return 0;
}

int LuaNative_addaction(lua_State* L)
{
    Kite::McfFile* scene = gLuaScene;
    std::string name;
    if (!scene || !NativeText(L, 2, name))
        return 0;
    name = StringToLower(name);
    const std::string text = NativeTextOrEmpty(L, 3);
    const bool replace = NativeNumberOr(L, 4, 0) > 0;

    McfObject* object = NativeIndexedObject(L, 1);
    std::unique_ptr<McfScript>& block = object ? object->mScript : scene->mInitScript;
    if (!block)
        block = std::make_unique<McfScript>();
    if (McfAction* action = block->FindAction(name)) {
        // The space keeps old and new text apart, "a=1" and "b=2" giving "a=1 b=2"; a replacement
        // clears it with the old text.
        action->mScript += ' ';
        if (replace)
            action->mScript.clear();
        action->mScript += text;
    } else {
        McfAction added;
        added.mName = name;
        added.mScript = text;
        added.mScriptCopy = text;
        block->mActions.push_back(std::move(added));
    }
    // The object's handlers are looked up again: one may have been added.
    if (object)
        for (int& slot : object->mHandlerCache)
            slot = 0;
    return 0;
}
