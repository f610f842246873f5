/*
 * Plays one cut-scene video at a time: opens the clip, applies its settings file, moves its delay,
 * fades and clock forward, and handles skipping and the end events. Open resets the player, makes
 * the clip and reads the settings before it starts playing. After that, UpdateAndFireEvents drives
 * Update and compares the state before and after it to find the end. Scripts and the skip scene
 * can open another video or release the player in the middle of a call, which is why Open and
 * LoadSettings compare mOpenCount afterwards.
 */
#include "menu/Intro.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/SoundEvents.h"
#include "graphics/Image.h"
#include "menu/IntroApp.h"
#include "scene/McfFile.h"
#include "base/TruncToInt.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"
#include "video/VideoLibrary.h"

#include <tinyxml.h>

#include <algorithm>

namespace Kite {

namespace {

// File names are lower case: "Intro2" gives "video/intro2", the stem of both the video and its
// settings file.
std::string VideoBase(const std::string& name) { return "video/" + StringToLower(name); }

} // namespace

// DisposeCutScene takes the place of a plain delete, because the owner may let go while a call of
// the player is still running.
OwnedPtr<Intro> OwnIntro(Intro* intro)
{
    return OwnedPtr<Intro>(intro, ErasedDeleter<Intro>{[](Intro* p) { DisposeCutScene(p); }});
}

Intro::Intro(GameApp* app, const std::string& name, bool canSkip, bool inScene, bool loop, bool startPlaying)
    : CEventListener(8, nullptr), mApp(app), mVideoName(name), bInScene(inScene), bLoop(loop), bCanSkip(canSkip),
      bStartPlaying(startPlaying)
{
    Open(name);
}

Intro::~Intro()
{
    mSubtitle = nullptr;
    mSettings.reset();
    if (!bInScene)
        IntroApp::StopMixerSounds();
    if (mClip)
        mClip->Stop();
    DestroyClip();
    mImage.reset();
    mPrevImage.reset();
}

// What is not listed here, such as mBorder, bMute, bKeepSubtitle and fFade, carries over from the
// previous video. Position, box and colour are lost, so an owner sets them again after an Open.
void Intro::ResetForVideo()
{
    bLooped = bEnded = bEnding = false;
    fSkipDelay = 0;
    bFadeOut = bFadeIn = true;
    bWait = false;
    mX = mY = 0;
    bStopped = false;
    mBoxWidth = mBoxHeight = 0;
    mRed = mGreen = mBlue = 255;
    fScale = 100;
    mSubtitle = nullptr;
    mSettings.reset();
    fSpeed = 1.0f;
    fDelay = fDelayTotal = 0;
    mOffsetX = mOffsetY = 0;
    bAlphaBelow = false;
    fLastSubtitleTime = -1;
    mSourceRect = IntRect{0, 0, 0, 0};
    DestroyClip();
    mVideoWidth = mVideoHeight = 0;
    bClipOpened = false;
}

void Intro::DestroyClip()
{
    if (!mClip)
        return;
    if (Video::Manager* manager = Video::GetManager())
        manager->DestroyVideoClip(mClip);
    mClip = nullptr;
}

bool Intro::Open(const std::string& name)
{
    CutSceneCall call(this);
    // Each Open takes a number. If this one is 3 and a script opens another video during
    // LoadSettings, mOpenCount becomes 4 and the rest of this call is dropped.
    const unsigned opening = ++mOpenCount;
    // The old picture stays and fades out once the new video shows a frame.
    if (mImage) {
        mPrevImage = std::move(mImage);
        fPrevFade = 1.0f;
        bNewFrameShown = false;
    }
    mVideoName = name;
    ResetForVideo();

    if (!OpenClip()) {
        // A cut-scene that cannot play would hold the game for ever (the
        // title's opening video cannot even be skipped): it ends at once,
        // and its end events run. An object video shows its object's frame.
        if (HoldsTheGame())
            bStopped = true;
        return false;
    }
    bClipOpened = true;

    // Has to come before the lines below, which use SCALE, LOOP and ALPHA.
    LoadSettings();
    // The skip scene's "_start" (CANSKIP) may have opened another video on
    // this player, or released it: that video stands as it is.
    if (SupersededSince(opening))
        return bClipOpened;
    mVideoWidth = mClip->GetWidth();
    mVideoHeight = mClip->GetHeight();
    mBoxWidth = TruncToInt(mVideoWidth * static_cast<double>(fScale) / 100.0);
    mBoxHeight = TruncToInt(mVideoHeight * static_cast<double>(fScale) / 100.0);

    mClip->Play();
    // A paused clip gives TakeFrame nothing and holds fDelay, so an object video waits unchanged
    // until Play.
    if (!bStartPlaying)
        mClip->Pause();
    mClip->SetAutoRestart(bLoop);
    // Only the colour half is drawn: with alpha below, a 640 by 960 video has a source of 640 by
    // 480.
    mSourceRect = IntRect{0, 0, mVideoWidth, bAlphaBelow ? mVideoHeight / 2 : mVideoHeight};
    if (!bKeepSubtitle)
        IntroApp::SetString("SUBTITLE", std::string());
    return true;
}

bool Intro::OpenClip()
{
    const std::string base = VideoBase(mVideoName);
    if (IsUnsafeSceneName(mVideoName)) {
        LogBadData(base, "the video name leaves the game folder; nothing is played");
        return false;
    }
    const bool mp4 = FileExists(base + ".mp4");
    if (!mp4 && !FileExists(base + ".ogv")) {
        if (!FileExists(base + "_.ogv")) {
            LogBadData(base, "no video file (.mp4, .ogv or _.ogv)");
            return false;
        }
        // Only the underscore file is there, taken to hold its alpha in the lower half. An ALPHA
        // setting read later can still change this.
        bAlphaBelow = true;
    }
    Video::Manager* manager = Video::GetManager();
    if (!manager) {
        LogBadData(base, "the video library is not running");
        return false;
    }
    // The library adds its own extension (and finds the alpha layout).
    mClip = manager->CreateVideoClip(base);
    if (!mClip) {
        const bool mp4Only = mp4 && !FileExists(base + ".ogv") && !FileExists(base + "_.ogv");
        LogBadData(base, mp4Only ? "only an .mp4 file, which does not play (an Ogg Theora .ogv is needed)"
                                 : "no playable Ogg Theora video in the file");
        return false;
    }
    return true;
}

void Intro::LoadSettings()
{
    CutSceneCall call(this);
    const unsigned opening = mOpenCount;
    const std::string path = VideoBase(mVideoName) + ".xml";
    auto document = std::make_unique<TiXmlDocument>();
    if (!LoadXmlFile(*document, path)) {
        // No settings file is the usual case; the file layer names a broken
        // one, and the defaults are used.
        return;
    }
    // mSubtitle points into the document replaced on the next line.
    mSubtitle = nullptr;
    mSettings = std::move(document);
    if (TiXmlElement* settings = mSettings->FirstChildElement("settings"))
        for (TiXmlElement* e = settings->FirstChildElement(); e; e = e->NextSiblingElement()) {
            ApplySetting(*e);
            // A script run by the setting may have opened another video on
            // this player, which replaced this document, or released it.
            if (SupersededSince(opening))
                return;
        }
    // DrawSubtitles walks on from this first entry through its siblings, so the entries have to
    // stand in time order.
    if (TiXmlElement* subtitles = mSettings->FirstChildElement("subtitles"))
        mSubtitle = subtitles->FirstChildElement();
}

void Intro::ApplySetting(const TiXmlElement& element)
{
    const char* nameText = element.Attribute("name");
    if (!nameText)
        return;
    const std::string name = nameText;
    const char* valueText = element.Attribute("val");
    const std::string value = valueText ? valueText : "";
    const std::string kind = element.ValueStr();
    if (kind == "string") {
        if (name == "FX")
            mFxName = value;
        return;
    }
    if (kind != "int")
        return;
    const int n = ParseInt(value);
    if (name == "DELAY") {
        fDelay = fDelayTotal = static_cast<float>(n);
    } else if (name == "BORDER") {
        mBorder = n;
    } else if (name == "ALPHA") {
        bAlphaBelow = n != 0;
    } else if (name == "WAIT") {
        bWait = n > 0;
    } else if (name == "MUTE") {
        bMute = n > 0;
    } else if (name == "LOOP") {
        bLoop = n > 0;
    } else if (name == "SPEED") {
        // A clock that stands still would hold a video nobody can skip.
        if (n > 0)
            fSpeed = static_cast<float>(n) / 100.0f;
        else
            LogBadData(VideoBase(mVideoName) + ".xml", "SPEED of 0 or less ignored");
    } else if (name == "SKIP") {
        // Update takes off 3 per second at normal speed, so 30 offers the skip button after 10
        // seconds.
        fSkipDelay = static_cast<float>(n);
    } else if (name == "CANSKIP") {
        bCanSkip = n > 0;
        // The script run by this event may replace the document that holds element, so nothing
        // here touches element afterwards.
        if (McfFile* gui = IntroApp::SkipScene())
            gui->SendEvent("_start", nullptr, false);
    } else if (name == "KEEPSUBTITLE") {
        bKeepSubtitle = n > 0;
    } else if (name == "DX") {
        mOffsetX = n;
    } else if (name == "DY") {
        mOffsetY = n;
    } else if (name == "FADEOUT") {
        bFadeOut = n > 0;
    } else if (name == "FADEIN") {
        bFadeIn = n > 0;
    } else if (name == "SCALE") {
        fScale = static_cast<float>(n);
    }
    // NORESIZE is read and has no effect; other names are ignored.
}

void Intro::Update(float elapsed)
{
    CutSceneCall call(this);
    // Runs in real time, one second from 1 to 0, whatever SPEED says.
    if (bNewFrameShown && fPrevFade > 0) {
        fPrevFade -= elapsed * 0.01f;
        if (fPrevFade <= 0)
            mPrevImage.reset();
    }
    fSubtitleClock += elapsed * 0.01f * 0.65f;
    if (!Video::GetManager())
        return;
    if (!bInScene)
        IntroApp::RequestCursor("cursor");

    // b is in hundredths of a second and c in seconds, both scaled by SPEED: at 200, an elapsed of
    // 2 gives b = 4 and c = 0.04. A full fade thus takes one second at normal speed.
    const float b = fSpeed * elapsed;
    float c = b * 0.01f;
    if (mClip && !mClip->IsPaused() && fDelay > 0)
        fDelay = std::max(0.0f, fDelay - c);

    if (fDelay <= 0) {
        if ((!mClip || !mClip->IsDone()) && !bStopped) {
            fFade = std::min(1.0f, fFade + c);
            if (!bFadeIn)
                fFade = 1.0f;
        } else {
            bEnding = true;
            if (!bFadeOut)
                fFade = 0;
            fFade -= c;
            if (fFade <= 0) {
                fFade = 0;
                bEnded = true;
            }
        }
        if (bEnded) {
            DestroyClip();
            return;
        }
        // WAIT slows the clip to a tenth while the fade is below 1. The fade itself has already
        // used the full c.
        if (bWait && fFade < 1)
            c = b * 0.001f;
        if (mClip) {
            // A position that falls back, say from 12.4 to 0.1, means the clip began again: a loop
            // when bLoop is set, otherwise the end.
            fLastTime = mClip->GetTimePosition();
            mClip->Update(fSpeedFactor * c);
            if (mClip->GetTimePosition() < fLastTime) {
                if (bLoop)
                    bLooped = true;
                else
                    bEnded = true;
            }
        }
    }

    fSkipDelay -= b * 0.03f;
    if (IsSkipOffered())
        if (McfFile* gui = IntroApp::SkipScene())
            gui->Update(b);
}

// The end is found as a change of bEnding across Update. bEnding stays set until the next Open, so
// later calls find no change.
void Intro::UpdateAndFireEvents(float elapsed, VideoScreens* screens, McfFile* scene)
{
    CutSceneCall call(this);
    const bool wasEnding = bEnding;
    Update(elapsed);
    const std::string upperName = StringToUpper(mVideoName);

    if (bLoop && bLooped) {
        mPrevFrameCount = mFrameCount;
        bLooped = false;
        if (screens && screens->IsScreenScene(scene)) {
            screens->RunInitAction(scene, "LOOP_" + upperName, false);
            if (IsRetired())
                return;
        }
    }
    // Update can set bEnded from the clip position alone, without bEnding.
    if (bEnded)
        bEnding = true;
    if (bEnding == wasEnding || !screens || !screens->IsScreenScene(scene))
        return;

    // The end events, once per video.
    screens->VideoEnded(!bInScene);
    if (!bInScene)
        IntroApp::StopSoundsByName();
    if (SoundEvents* events = SoundEvents::Installed())
        events->OnEvent("finish", StringToLower(mVideoName).c_str());
    // The FINISH_ action goes last: its script may open another video or release the player, and
    // no member is used after it. "Intro2" runs FINISH_INTRO2.
    if (screens->HasInitItem(scene)) {
        IntroApp::PlaySound(FormatString("voiceovers/%s", mVoice.c_str()), true);
        screens->RunInitAction(scene, "FINISH_" + upperName, true);
    }
}

// After Stop, bEnded is set while the fade may still be above 0. A full-screen player is over at
// once, an in-scene one that fades out only when the fade has come down.
bool Intro::IsFinished() const
{
    if (bInScene && bFadeOut && fFade > 0)
        return false;
    return bEnded;
}

void Intro::Stop()
{
    CutSceneCall call(this);
    if (!bInScene)
        IntroApp::StopMixerSounds();
    bStopped = bEnded = true;
    if (mClip)
        mClip->Stop();
    DestroyClip();
}

// Unlike Stop, this leaves bEnded alone, so Update still fades the picture out.
void Intro::Command(const std::string& text, const std::string&)
{
    if (!EqualsNoCase(text, "SKIP"))
        return;
    CutSceneCall call(this);
    if (mClip)
        mClip->Stop();
    // Update acts on bStopped only when no delay is left.
    fDelay = 0;
    bStopped = true;
    IntroApp::StopSoundsByName();
    IntroApp::FadeOutMusic(0.004);
}

bool Intro::IsSkipOffered() const { return !bEnded && bCanSkip && fSkipDelay <= 0; }

void Intro::MouseDown(int x, int y, int)
{
    CutSceneCall call(this);
    if (IsSkipOffered())
        if (McfFile* gui = IntroApp::SkipScene()) {
            // The button is found by its pixels: a click may come before the
            // skip scene was ever drawn, so its images load here.
            gui->LoadImages();
            gui->MouseDown(x, y);
        }
}

void Intro::MouseMove(int x, int y)
{
    CutSceneCall call(this);
    if (IsSkipOffered())
        if (McfFile* gui = IntroApp::SkipScene())
            gui->MouseMove(x, y);
}

void Intro::MouseUp(int x, int y, int)
{
    CutSceneCall call(this);
    if (IsSkipOffered())
        if (McfFile* gui = IntroApp::SkipScene()) {
            // A release can be the first thing the skip scene gets, when the button went down
            // before the offer began.
            gui->LoadImages();
            gui->MouseUp(x, y);
        }
}

void Intro::SetBox(int x, int y, int width, int height)
{
    mX = x;
    mY = y;
    mBoxWidth = width;
    mBoxHeight = height;
}

void Intro::SetLook(float alpha, int red, int green, int blue)
{
    fAlpha = alpha;
    mRed = red;
    mGreen = green;
    mBlue = blue;
}

bool Intro::IsClipPlaying() const { return mClip && !mClip->IsPaused(); }

void Intro::Play()
{
    if (mClip)
        mClip->Play();
}

// Play is called again because Open leaves the clip paused for a player made with startPlaying
// false.
void Intro::Restart()
{
    CutSceneCall call(this);
    Open(mVideoName);
    if (mClip)
        mClip->Play();
}

} // namespace Kite
