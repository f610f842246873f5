#pragma once
#include "scene/OwnedPtr.h"

#include <string>

class DrawContext;

namespace Kite {

class McfFile;

// The running game's screens as a video playing on them sees them. The
// running game implements it; the cut-scene player calls it for the game's
// events of a video (its first frame, a loop, its end).
class VideoScreens {
public:
    virtual ~VideoScreens() = default;
    // The active screen's scene, or null.
    virtual McfFile* ActiveScene() = 0;
    // True when the scene is the scene of one of the screens.
    virtual bool IsScreenScene(const McfFile* scene) = 0;
    // True when the screen of that scene has an "INIT" item.
    virtual bool HasInitItem(const McfFile* scene) = 0;
    // Runs the named action of the "INIT" item of the screen of that scene
    // (normal mode) when both exist; with globalFallback, when that item has
    // no such action, the action of the global "INIT" item instead.
    virtual void RunInitAction(const McfFile* scene, const std::string& action, bool globalFallback) = 0;
    // A video of one of the screens has ended: the game is saved at the next
    // change between two full screens; a full-screen video also ends the
    // hold of the black fade.
    virtual void VideoEnded(bool fullScreen) = 0;
};

// How the running game is found: the query answers the screens of the game
// that runs now, or null. Installed at start; without one no game runs.
using VideoScreensQuery = VideoScreens* (*)();
void SetVideoScreensQuery(VideoScreensQuery query);
VideoScreens* RunningVideoScreens();

// A cut-scene player: one video at a time, full screen, over the screens at
// the active scene's place, or in the box of a scene object whose name
// begins with "VIDEO_". The scene (VIDEO_ objects), the running game and the
// menus drive it through this interface; the cut-scene player implements it
// and the application installs its maker.
//
// A player may be released by its owner while one of its own calls runs (an
// action it fires stops or replaces it, a script deletes it): it is then
// retired and deleted when that call returns. Every call that can run game
// commands or scripts holds a CutSceneCall for its length.
class CutScene {
public:
    CutScene() = default;
    virtual ~CutScene();
    CutScene(const CutScene&) = delete;
    CutScene& operator=(const CutScene&) = delete;

    // Switches to another video (the last picture of this one cross-fades
    // out). False when the video cannot be played.
    virtual bool Open(const std::string& name) = 0;
    // One frame: the update (elapsed hundredths of a second), then the
    // game's events on the screens (null while no game runs) for a video
    // shown in that scene.
    virtual void UpdateAndFireEvents(float elapsed, VideoScreens* screens, McfFile* scene) = 0;
    // Draws the video (a null context still takes frames).
    virtual void Draw(DrawContext* dc, McfFile* scene) = 0;
    // Over and gone: an in-scene video first fades out completely.
    virtual bool IsFinished() const = 0;
    // Stops the video for good; the end events follow at the next update.
    virtual void Stop() = 0;
    // Resumes a paused video (PLAY), restarts it from the beginning (CYCLE).
    virtual void Play() = 0;
    virtual void Restart() = 0;
    // "SKIP" (any case) skips the video.
    virtual void Command(const std::string& text, const std::string& argument) = 0;
    // Input, passed to the skip scene while it is offered.
    virtual void MouseDown(int x, int y, int button) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseUp(int x, int y, int button) = 0;
    virtual void KeyChar(int character) = 0;
    virtual void KeyDown(int key) = 0;

    // In-scene placement and look: the top-left position (the box's size
    // counts when the video is scaled), the alpha (0..255) and tint.
    virtual void SetBox(int x, int y, int width, int height) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetLook(float alpha, int red, int green, int blue) = 0;
    // Visibility 0..1, and the playback speed (INTROSPEED).
    virtual float GetFade() const = 0;
    virtual void SetFade(float fade) = 0;
    virtual void SetSpeedFactor(float factor) = 0;

    virtual const std::string& GetVideoName() const = 0;
    // Made for an overlay or object video (not full screen).
    virtual bool IsInScene() const = 0;
    // A frame was shown since the player was made.
    virtual bool HasShownFrame() const = 0;
    // The video file is open (and not yet stopped or ended).
    virtual bool HasClip() const = 0;
    // It is open and not paused.
    virtual bool IsClipPlaying() const = 0;
    // Skipped or stopped.
    virtual bool IsStopped() const = 0;
    // The video has begun to end (the running game no longer names it).
    virtual bool IsEnding() const = 0;
    // The FADEIN setting.
    virtual bool FadesIn() const = 0;
    // The MUTE setting: the music is silenced while the game shows it.
    virtual bool SilencesMusic() const = 0;

protected:
    // True once the owner released it during one of its calls: the call
    // then touches nothing but the player's own members.
    bool IsRetired() const { return bRetired; }

private:
    friend class CutSceneCall;
    friend void DisposeCutScene(CutScene* cutScene);
    int mBusy = 0;
    bool bRetired = false;
};

// Marks a player busy for the length of one call; a player released
// meanwhile is deleted when the outermost call ends.
class CutSceneCall {
public:
    explicit CutSceneCall(CutScene* cutScene) : mCutScene(cutScene) { ++mCutScene->mBusy; }
    ~CutSceneCall()
    {
        if (--mCutScene->mBusy == 0 && mCutScene->bRetired)
            delete mCutScene;
    }
    CutSceneCall(const CutSceneCall&) = delete;
    CutSceneCall& operator=(const CutSceneCall&) = delete;

private:
    CutScene* mCutScene;
};

// Deletes a player at once, or, while one of its calls runs, when that call
// returns.
void DisposeCutScene(CutScene* cutScene);
OwnedPtr<CutScene> OwnCutScene(CutScene* cutScene);

// The maker of cut-scene players, installed at start by the application.
// canSkip and loop are the defaults of the CANSKIP and LOOP settings;
// inScene makes an overlay or object video; startPlaying is false for
// object videos, which wait for PLAY.
using CutSceneMaker = CutScene* (*)(const std::string& name, bool canSkip, bool inScene, bool loop,
                                    bool startPlaying);
void SetCutSceneMaker(CutSceneMaker maker);
// A new player, or null without a maker.
CutScene* MakeCutScene(const std::string& name, bool canSkip, bool inScene, bool loop, bool startPlaying);
// The video of a VIDEO_ object: in the scene, not skippable, paused, not
// looping. Without a maker a VIDEO_ object shows only its own frame.
inline CutScene* MakeObjectVideo(const std::string& name) { return MakeCutScene(name, false, true, false, false); }

} // namespace Kite

// A player handed to MakeOwned is owned the safe way as well.
template <>
inline OwnedPtr<Kite::CutScene> MakeOwned<Kite::CutScene>(Kite::CutScene* cutScene)
{
    return Kite::OwnCutScene(cutScene);
}
