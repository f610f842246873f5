/*
 * Maps a scene to its screen, and from there to the screen's INIT item, whose named action can be
 * run. A null scene counts as having no screen. The calls that run scripts go through the same
 * command runner as the rest of the game.
 */
#include "game/Player.h"

#include "game/PlayerCall.h"
#include "scene/McfFile.h"

namespace Kite {

// What the game's cut-scenes and object videos see of the screens, and what
// the story-following object effects see of the game.

ScreenEntry* Player::ScreenOfScene(const McfFile* scene)
{
    if (!mScreenSelect || !scene)
        return nullptr;
    return mScreenSelect->Screen(mScreenSelect->FindScreenOfScene(scene));
}

McfFile* Player::ActiveScene()
{
    ScreenEntry* active = mScreenSelect ? mScreenSelect->ActiveScreen() : nullptr;
    return active ? active->mScene.get() : nullptr;
}

bool Player::IsScreenScene(const McfFile* scene) { return ScreenOfScene(scene) != nullptr; }

bool Player::HasInitItem(const McfFile* scene)
{
    ScreenEntry* screen = ScreenOfScene(scene);
    return screen && FindItem("INIT", screen);
}

void Player::RunInitAction(const McfFile* scene, const std::string& action, bool globalFallback)
{
    PlayerCall call(*this);
    ScreenEntry* screen = ScreenOfScene(scene);
    ScriptItem* init = screen ? FindItem("INIT", screen) : nullptr;
    // RunNamedAction returns false only when the item lacks the action, so the global INIT steps
    // in alike for a missing screen, a missing INIT item or a missing action, and never runs in
    // addition to the screen's own.
    if (init && RunNamedAction(*init, action, false))
        return;
    if (globalFallback)
        if (ScriptItem* global = FindItem("INIT", nullptr))
            RunNamedAction(*global, action, false);
}

void Player::VideoEnded(bool fullScreen)
{
    if (!mScreenSelect)
        return;
    mScreenSelect->bSavePending = true;
    // The end of a video inside a scene leaves bFadeHold as it is.
    if (fullScreen)
        mScreenSelect->bFadeHold = false;
}

void Player::ClearFlag(const std::string& flag)
{
    ExecuteCommand(Cmd::Clear, flag, nullptr, nullptr, nullptr, false);
}

void Player::RunGlobalAction(const std::string& item, const std::string& action)
{
    PlayerCall call(*this);
    if (ScriptItem* global = FindItem(item, nullptr))
        RunNamedAction(*global, action, true);
}

} // namespace Kite
