#include "game/Player.h"

#include "game/AppServices.h"
#include "game/DelayTime.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <algorithm>

namespace Kite {

// The cut-scene commands: INTRO plays a full-screen cut-scene, OVERLAY one
// over the screens (or switches the playing one to another video),
// INTROSTOP stops the playing one and INTROSPEED sets its speed. A cut-scene
// replaced or stopped here may be the one whose action runs this command:
// it is retired and deleted when its call returns.
void Player::ExecuteCutScene(CommandCode code, const std::string& argument)
{
    switch (code) {
    case Cmd::Intro:
        SetAppString("SUBTITLE", "");
        mIntro.reset();
        // Full screen, skippable, playing, not looping.
        mIntro = OwnCutScene(MakeCutScene(argument, true, false, false, true));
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
        if (mIntro) {
            CutScene* playing = mIntro.get();
            playing->Open(argument);
            // Opening may have run a script that replaced it.
            if (mIntro.get() == playing)
                playing->SetFade(1.0f);
        } else {
            // Over the screens, skippable, playing, not looping.
            mIntro = OwnCutScene(MakeCutScene(argument, true, true, false, true));
            if (McfFile* gui = SharedScene("introgui"))
                gui->SendEvent("_init");
        }
        break;
    case Cmd::IntroStop:
        if (mIntro)
            mIntro->Stop();
        break;
    default: // INTROSPEED
        if (mIntro)
            mIntro->SetSpeedFactor(ParseDelayTime(argument));
        break;
    }
}

// The video of a VIDEO_ object named by PLAY, PAUSE, CYCLE or STOP: opened
// when not yet open, then PLAY resumes it, CYCLE restarts it and STOP
// closes it (the object's next draw opens it again, waiting for PLAY).
void Player::ExecuteVideoStep(CommandCode code, McfObject& videoObject)
{
    if (code != Cmd::Play && code != Cmd::Pause && code != Cmd::Cycle && code != Cmd::Stop)
        return;
    if (!videoObject.mVideo) {
        const std::string& name = videoObject.mName;
        videoObject.mVideo = OwnCutScene(MakeObjectVideo(name.substr(std::min<size_t>(6, name.size()))));
    }
    if (!videoObject.mVideo)
        return;
    if (code == Cmd::Play)
        videoObject.mVideo->Play();
    else if (code == Cmd::Cycle)
        videoObject.mVideo->Restart();
    else if (code == Cmd::Stop)
        videoObject.mVideo.reset();
}

} // namespace Kite
