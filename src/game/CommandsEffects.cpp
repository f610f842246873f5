/*
 * FX attaches effects to scene objects or removes them, and CMD passes text to effects, to the
 * screen's puzzle and to the main menu. Both take the text before the first comma as an object
 * name, compared without case, and apply the rest to each object of that name. An object that
 * already has an mFx gets no second one. The calls may run scripts, so object counts and, in CMD,
 * the screen are read again as the work goes on.
 */
#include "game/Player.h"

#include "base/FileUtil.h"
#include "effects/EffectFactory.h"
#include "game/GameMenu.h"
#include "scene/McfFx.h"

#include <utility>

namespace Kite {

namespace {

// The text before and after the first ','; without one the whole text and
// an empty second part.
std::pair<std::string, std::string> SplitAtComma(const std::string& text)
{
    // "lamp,glow,2" gives "lamp" and "glow,2": later commas stay in the second part.
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

void AttachEffect(McfObject& object, const std::string& name)
{
    // When no effect is created, the object keeps what it had.
    if (McfFx* effect = CreateEffect(&object, name, 1))
        SetObjectEffect(object, effect);
}

} // namespace

void Player::ExecuteFx(const std::string& argument, McfObject* itemObject, ScriptItem* item)
{
    if (EqualsNoCase(argument, "page_effect"))
        return;
    // Handled before the scene lookup, since the black screen belongs to the screen selection and
    // needs no loaded scene.
    if (EqualsNoCase(argument, "black_screen") || EqualsNoCase(argument, "clear_black_screen")) {
        if (mScreenSelect)
            mScreenSelect->fBlackAlpha = EqualsNoCase(argument, "black_screen") ? 255.0f : 0.0f;
        return;
    }
    ScreenEntry* screen = CommandScreen(item);
    McfFile* scene = screen ? screen->mScene.get() : nullptr;
    if (!scene)
        return;
    const auto [objectName, effectName] = SplitAtComma(argument);

    if (itemObject) {
        // A bare NULL concerns the item's own object alone, clearing its particles and its effect,
        // and ends the command.
        if (EqualsNoCase(argument, "NULL")) {
            itemObject->mParticles.reset();
            itemObject->mEffect = nullptr;
            SetObjectEffect(*itemObject, nullptr);
            return;
        }
        // The whole argument is tried as an effect name for the item's own object. The loop below
        // still runs afterwards, reading the part before the comma as an object name.
        if (!itemObject->mEffect && !itemObject->mFx)
            AttachEffect(*itemObject, argument);
    }
    // Effects made here may run scripts: the scene's objects are walked by
    // index.
    for (int i = 0; i < scene->ObjectCount(); ++i) {
        McfObject* object = scene->GetObject(i);
        if (!object || !EqualsNoCase(object->mName, objectName))
            continue;
        object->mEffect = nullptr; // its particle effect is no longer updated or drawn
        // A running effect is not replaced by another name: a script sends "lamp,NULL" first and
        // "lamp,glow" after it.
        if (object->mFx) {
            if (EqualsNoCase(effectName, "NULL"))
                SetObjectEffect(*object, nullptr);
        } else {
            AttachEffect(*object, effectName);
        }
    }
}

void Player::ExecuteCmd(const std::string& argument, McfObject* itemObject, ScriptItem* item)
{
    // The item's own effect gets the whole argument, while objects found by name below get only
    // the part after the comma.
    if (itemObject && itemObject->mFx)
        FxCommand(*itemObject, argument);
    const auto [objectName, text] = SplitAtComma(argument);
    ScreenEntry* screen = CommandScreen(item);
    if (McfFile* scene = screen ? screen->mScene.get() : nullptr) {
        for (int i = 0; i < scene->ObjectCount(); ++i) {
            McfObject* object = scene->GetObject(i);
            if (object && object->mFx && EqualsNoCase(object->mName, objectName))
                FxCommand(*object, text);
        }
        // The screen may have changed under the effects' commands.
        screen = CommandScreen(item);
        // The puzzle receives the argument unsplit, as does the menu below, which is told even
        // when no scene is loaded.
        if (screen && screen->mScene && screen->mPuzzle)
            screen->mPuzzle->Command(argument, std::string());
    }
    if (mMainMenu)
        mMainMenu->MenuCommand(argument, std::string());
}

} // namespace Kite
