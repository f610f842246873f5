#include "game/Player.h"

#include "game/AppServices.h"

namespace Kite {

// The cut-scene commands. Making, opening, stopping and timing a cut-scene
// belong to the cut-scene player, which the running game does not have
// yet: until it does, no cut-scene is made, so INTROSTOP and INTROSPEED
// find none and OVERLAY starts none. What needs no player is done here.
void Player::ExecuteCutScene(CommandCode code, const std::string& argument)
{
    (void)argument;
    switch (code) {
    case Cmd::Intro:
        SetAppString("SUBTITLE", "");
        mIntro.reset();
        // A full-screen, skippable cut-scene of the video named by the
        // argument starts here once the cut-scene player exists.
        StopGameSounds();
        break;
    case Cmd::Overlay:
        SetGameCursor("cursor");
        if (mScreenSelect) {
            if (mScreenSelect->bClosing) {
                ScreenEntry* active = mScreenSelect->ActiveScreen();
                if (active)
                    mScreenSelect->ChangeScreen(mScreenSelect->FindScreen(active->mParentName));
                if (mScreenSelect)
                    mScreenSelect->bClosing = false;
            }
            if (mScreenSelect)
                mScreenSelect->ShowMessage("", 5.0f);
        }
        // The playing cut-scene opens the video, or an overlay cut-scene of
        // it starts and "introgui" gets "_init", once the player exists.
        break;
    default:
        // INTROSTOP, INTROSPEED: only a playing cut-scene takes them.
        break;
    }
}

// The video of a VIDEO_ object named by PLAY, CYCLE or STOP: opened when not
// yet open, then resumed, restarted or closed. Object videos come with the
// cut-scene player; until then an object has none to drive.
void Player::ExecuteVideoStep(CommandCode, McfObject&) {}

} // namespace Kite
