#pragma once
#include "effects/EventListener.h"
#include "base/Types.h"
#include "scene/OwnedPtr.h"
#include "scene/CutScene.h"

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Kite {

class GameApp;
class MemoryImage;
namespace Video {
class VideoClip;
}

// The cut-scene player: one video at a time, full screen (a cut-scene of
// the game, the title's opening video), over the screens at the active
// scene's place (an overlay), or in the box of a VIDEO_ scene object. It
// finds the video file, reads the video's settings file "video/<name>.xml",
// takes the clip's frames into an image, fades in and out, cross-fades from
// the previous video when it opens another, shows subtitles with their
// voice-overs, offers the skip scene "introgui" after a delay, and fires the
// game's events on the first frame, on a loop and at the end.
//
// A player may be released by its owner while one of its own calls runs;
// owners hold it through OwnIntro (see CutScene).
class Intro : public CEventListener, public CutScene {
public:
    // canSkip, loop: defaults of the CANSKIP and LOOP settings. inScene:
    // an overlay or object video. startPlaying: false for object videos,
    // which wait for PLAY. Opens the video at once.
    Intro(GameApp* app, const std::string& name, bool canSkip, bool inScene, bool loop, bool startPlaying);
    ~Intro() override;

    // Switches to another video (the last picture of this one cross-fades
    // out). False when the video cannot be played.
    bool Open(const std::string& name) override;
    // Reads "video/<name>.xml": the settings in order, then the subtitles.
    void LoadSettings();

    // Elapsed time in hundredths of a second.
    void Update(float elapsed) override;
    void UpdateAndFireEvents(float elapsed, VideoScreens* screens, McfFile* scene) override;
    // Not the listener's draw: a null context still takes frames and runs
    // the subtitles.
    using CEventListener::Draw;
    void Draw(DrawContext* dc, McfFile* scene) override;
    // Over and gone: an in-scene video first fades out completely.
    bool IsFinished() const override;
    void Stop() override;
    // "SKIP" (any case) skips the video.
    void Command(const std::string& text, const std::string& argument) override;
    // Passed to the skip scene while it is offered.
    void MouseDown(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y, int button) override;
    // Keys do nothing.
    void KeyChar(int character) override { CEventListener::KeyChar(character); }
    void KeyDown(int key) override { CEventListener::KeyDown(key); }

    // What the scene (VIDEO_ objects), the running game and the menus ask
    // of a cut-scene (see CutScene).
    void SetBox(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override
    {
        mX = x;
        mY = y;
    }
    void SetLook(float alpha, int red, int green, int blue) override;
    float GetFade() const override { return fFade; }
    void SetFade(float fade) override { fFade = fade; }
    void SetSpeedFactor(float factor) override { fSpeedFactor = factor; }
    const std::string& GetVideoName() const override { return mVideoName; }
    bool IsInScene() const override { return bInScene; }
    bool HasShownFrame() const override { return bFrameShown; }
    bool HasClip() const override { return mClip != nullptr; }
    bool IsClipPlaying() const override;
    bool IsStopped() const override { return bStopped; }
    bool IsEnding() const override { return bEnding; }
    bool FadesIn() const override { return bFadeIn; }
    bool SilencesMusic() const override { return bMute; }
    void Play() override;
    void Restart() override;

    // True while the skip button is offered.
    bool IsSkipOffered() const;

    float fFade = 0;
    float fSubtitleClock = 0;
    GameApp* mApp = nullptr;
    std::string mVideoName;
    bool bKeepSubtitle = false;
    bool bFrameShown = false;
    bool bInScene = false;
    bool bLoop = false;
    float fAlpha = 255;
    bool bLooped = false;
    bool bEnded = false;
    bool bEnding = false;
    float fSkipDelay = 0;
    bool bFadeOut = true, bFadeIn = true;
    bool bWait = false;
    int mX = 0, mY = 0;
    int mBorder = 0;
    float fSpeedFactor = 1.0f;
    bool bCanSkip = false;
    bool bMute = true;
    bool bStopped = false;
    int mBoxWidth = 0, mBoxHeight = 0;
    int mFrameCount = 0, mPrevFrameCount = 0;
    int mRed = 255, mGreen = 255, mBlue = 255;
    float fScale = 100;
    TiXmlElement* mSubtitle = nullptr; // in mSettings
    std::unique_ptr<TiXmlDocument> mSettings;
    float fSpeed = 1.0f;
    float fDelay = 0, fDelayTotal = 0;
    int mOffsetX = 0, mOffsetY = 0;
    bool bAlphaBelow = false;
    bool bStartPlaying = true;
    float fLastSubtitleTime = -1;
    std::string mVoice;
    std::string mFxName;
    IntRect mSourceRect{0, 0, 0, 0};
    Video::VideoClip* mClip = nullptr; // owned through the library's manager
    int mVideoWidth = 0, mVideoHeight = 0;
    std::unique_ptr<MemoryImage> mImage, mPrevImage;
    float fPrevFade = 0;
    bool bNewFrameShown = false;
    float fLastTime = 0;

private:
    // The members that every Open sets again; the clip is destroyed.
    void ResetForVideo();
    // Probes the files and makes the clip; false (logged) when it cannot.
    bool OpenClip();
    void DestroyClip();
    void ApplySetting(const TiXmlElement& element);
    // Whether the game waits for this player to end: everything but an
    // object video.
    bool HoldsTheGame() const { return !bInScene || bStartPlaying; }
    // Whether another Open ran or the owner released the player since the
    // open numbered opening: what that call was doing is over.
    bool SupersededSince(unsigned opening) const { return mOpenCount != opening || IsRetired(); }

    // Drawing steps.
    void TakeFrame();
    void DrawPicture(DrawContext* dc, MemoryImage* image, int alpha);
    void DrawFullScreen(DrawContext* dc, MemoryImage* image);
    void FirstFrameEvents(DrawContext* dc, McfFile* scene);
    void DrawSubtitles();
    float SubtitleTime() const;

    bool bClipOpened = false; // a clip was made for the current video
    unsigned mOpenCount = 0;  // Open calls so far
};

// Ownership of a player, released safely (see CutScene).
OwnedPtr<Intro> OwnIntro(Intro* intro);

} // namespace Kite
