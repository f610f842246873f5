/*
 * Handles sounds, navigation between screens and the settings of screens and their panel. Sound
 * commands come first because they work without a screen manager; everything after them needs one
 * and is otherwise skipped with true. NAV turns its argument into a screen index and lets the
 * manager change screens, which can run further commands, so bNavRunning guards the whole change
 * against a nested NAV. Settings of a single screen go to the one the command's item belongs to.
 */
#include "game/Player.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "game/AppServices.h"
#include "sound/SDLMixerSoundManager.h"

namespace Kite {

namespace {

void Shake(McfFile* scene)
{
    if (!scene)
        return;
    // Time is added rather than set, so two quakes in a row add 0.6. The current offsets are kept
    // as the rest position.
    scene->fShakeTime += 0.3f;
    scene->fRestOffsetX = scene->fOffsetX;
    scene->fRestOffsetY = scene->fOffsetY;
}

// NAV's destination: a screen name, "PARENT" or "PREV"; -1 for none.
int NavDestination(ScreenSelect& screens, const std::string& argument)
{
    // Real screen names are tried first, so a screen called PARENT or PREV would win over the
    // keyword.
    const int named = screens.FindScreen(StringToUpper(argument));
    if (named != -1)
        return named;
    if (EqualsNoCase(argument, "PARENT")) {
        ScreenEntry* active = screens.ActiveScreen();
        return active && active->IsCloseUp() ? screens.FindScreen(active->mParentName) : -1;
    }
    if (EqualsNoCase(argument, "PREV"))
        return screens.PrevScreenID;
    return -1;
}

} // namespace

bool Player::PlaySfx(const std::string& argument, bool quiet)
{
    // A leading '!' asks for a loop: "!RAIN" loops the sound RAIN.
    const bool loop = !argument.empty() && argument.front() == '!';
    const std::string name = loop ? argument.substr(1) : argument;
    if (PlayGameSound(name, 1.0f, 1.0f, false, loop))
        return true;
    const std::string path = "sounds/" + StringToLower(name);
    // A failed sound is logged only when its file is really absent; a failure with the file
    // present just answers false.
    if (!quiet && !LeavesGameFolder(name) && !SoundFileExists(path))
        LogBadData(path, "no sound file (.wav, .ogg or .mp3) for SFX");
    return false;
}

bool Player::ExecuteScreenCommand(CommandCode code, const std::string& argument, McfObject* itemObject,
                                  ScriptItem* item, bool init)
{
    switch (code) {
    case Cmd::Sfx:
        // During init the sound is skipped and the command counts as done.
        return init || PlaySfx(argument);
    case Cmd::SfxStop:
        PlayGameSound(argument, 0.0f, 1.0f, true, false);
        return true;
    default:
        break;
    }

    if (!mScreenSelect)
        return true;
    ScreenSelect& screens = *mScreenSelect;
    switch (code) {
    case Cmd::Nav: {
        // A change started by a NAV runs LEAVE and ENTER actions, which may
        // NAV again: ignored until the first is done.
        if (bNavRunning || screens.bClosing)
            return true;
        // PREV hands back a stored index and an unknown name gives -1, so the range is checked
        // before the guard flag is set. From there on, each path must reach the line that clears
        // it.
        const int destination = NavDestination(screens, argument);
        if (destination < 0 || destination >= screens.ScreenCount())
            return true;
        bNavRunning = true;
        ScreenEntry* own = CommandScreen(item);
        // The zoom starts from the clicked object's place on screen, but only when leaving a
        // screen that is not a close-up.
        if (itemObject && own && !own->IsCloseUp()) {
            const McfFile* scene = itemObject->mScene;
            screens.mZoomOriginX = TruncToInt(static_cast<double>(scene ? scene->fOffsetX : 0.0f) + itemObject->fX);
            screens.mZoomOriginY = TruncToInt(static_cast<double>(scene ? scene->fOffsetY : 0.0f) + itemObject->fY);
        }
        // Going to the screen already active does nothing, except during init.
        if (destination != screens.ActiveScreenID || init) {
            screens.ChangeScreen(destination);
            // If the change during init left a close-up closing, the move to its parent is made
            // here at once and the closing state is dropped. The manager is read again because the
            // change may have run commands.
            if (init && mScreenSelect && mScreenSelect->bClosing) {
                ScreenEntry* active = mScreenSelect->ActiveScreen();
                if (active)
                    mScreenSelect->ChangeScreen(mScreenSelect->FindScreen(active->mParentName));
                mScreenSelect->bClosing = false;
            }
        }
        bNavRunning = false;
        return true;
    }
    case Cmd::Parent: {
        // This uses the item's own screen index, so an item without a screen has no effect.
        ScreenEntry* own = item && item->mScreenIndex != -1 ? screens.Screen(item->mScreenIndex) : nullptr;
        if (own && own->mScene) {
            own->mScene->mScreenWidth = 640;
            own->mScene->mScreenHeight = 480;
            // Stored in upper case, the form in which NAV looks up names it is given.
            own->mParentName = StringToUpper(argument);
        }
        return true;
    }
    case Cmd::Top:
        if (item)
            item->bTop = true;
        return true;
    case Cmd::Quake:
        if (init)
            return true;
        if (argument.empty()) {
            ScreenEntry* own = CommandScreen(item);
            Shake(own ? own->mScene.get() : nullptr);
        } else {
            // Only the first screen of that name shakes; an unknown name does nothing.
            for (ScreenEntry& screen : screens.Screens)
                if (EqualsNoCase(screen.mName, argument)) {
                    Shake(screen.mScene.get());
                    break;
                }
        }
        return true;
    case Cmd::Transition:
        if (ScreenEntry* own = CommandScreen(item))
            own->bTransition = ParseInt(argument) > 0;
        return true;
    case Cmd::Teleport:
        if (ScreenEntry* own = CommandScreen(item))
            own->bTeleport = ParseInt(argument) > 0;
        return true;
    case Cmd::Gui:
        screens.bPanelShown = ParseInt(argument) > 0;
        // A positive number selects the standard panel. Any other argument is taken as a scene
        // name, and the panel shows only if that scene exists and is loaded.
        if (screens.bPanelShown) {
            screens.mGuiPanel = SharedScene("gui_panel");
        } else {
            screens.mGuiPanel = SharedScene(argument);
            screens.bPanelShown = screens.mGuiPanel && screens.mGuiPanel->bLoaded;
        }
        return true;
    case Cmd::Fade:
        screens.bFadeHold = ParseInt(argument) > 0;
        return true;
    default:
        return true;
    }
}

} // namespace Kite
