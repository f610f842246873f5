#pragma once
#include "scene/OwnedPtr.h"

#include <string>

class DrawContext;

namespace Kite {

class McfFile;

// The running game's screens as a video playing on them sees them. The
// running game implements it; the video player calls it for the game's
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
// that runs now, or null. Installed by the game; without one no game runs.
using VideoScreensQuery = VideoScreens* (*)();
void SetVideoScreensQuery(VideoScreensQuery query);
VideoScreens* RunningVideoScreens();

// A video shown in the box of a scene object (an object whose name begins
// with "VIDEO_"). The scene makes, updates and draws it through this
// interface; the cut-scene player implements it.
//
// A video may be released by its owner while one of its own calls runs (an
// action it fires stops it, a script deletes its object's video): it is then
// retired and deleted when that call returns. Every call that can run game
// commands or scripts holds a SceneVideoCall for its length.
class SceneVideo {
public:
    SceneVideo() = default;
    virtual ~SceneVideo();
    SceneVideo(const SceneVideo&) = delete;
    SceneVideo& operator=(const SceneVideo&) = delete;

    // One frame: the update, then the game's events on the screens (null
    // while no game runs) for a video shown in that scene.
    virtual void UpdateAndFireEvents(float elapsed, VideoScreens* screens, McfFile* scene) = 0;
    // Where and how the next draw shows the video: the object's box in
    // logical pixels, its alpha (0..255) and tint.
    virtual void SetBox(int x, int y, int width, int height) = 0;
    virtual void SetLook(float alpha, int red, int green, int blue) = 0;
    // Draws the video (a null context still takes frames).
    virtual void Draw(DrawContext* dc, McfFile* scene) = 0;

    // A frame was shown since the video was made.
    virtual bool HasShownFrame() const = 0;
    // The video file is open (and not yet stopped or ended).
    virtual bool HasClip() const = 0;
    // It is open and not paused.
    virtual bool IsClipPlaying() const = 0;
    // Stops the video for good; the end events follow at the next update.
    virtual void Stop() = 0;
    // Resumes a paused video (PLAY), restarts it from the beginning (CYCLE).
    virtual void Play() = 0;
    virtual void Restart() = 0;

protected:
    // True once the owner released it during one of its calls: the call
    // then touches nothing but the video's own members.
    bool IsRetired() const { return bRetired; }

private:
    friend class SceneVideoCall;
    friend void DisposeSceneVideo(SceneVideo* video);
    int mBusy = 0;
    bool bRetired = false;
};

// Marks a video busy for the length of one call; a video released meanwhile
// is deleted when the outermost call ends.
class SceneVideoCall {
public:
    explicit SceneVideoCall(SceneVideo* video) : mVideo(video) { ++mVideo->mBusy; }
    ~SceneVideoCall()
    {
        if (--mVideo->mBusy == 0 && mVideo->bRetired)
            delete mVideo;
    }
    SceneVideoCall(const SceneVideoCall&) = delete;
    SceneVideoCall& operator=(const SceneVideoCall&) = delete;

private:
    SceneVideo* mVideo;
};

// Deletes a video at once, or, while one of its calls runs, when that call
// returns.
void DisposeSceneVideo(SceneVideo* video);
OwnedPtr<SceneVideo> OwnSceneVideo(SceneVideo* video);

// The maker of the videos of VIDEO_ objects, installed at start by the layer
// that implements the player (an in-scene, paused, non-looping video of the
// name). Without one a VIDEO_ object shows only its own frame.
using SceneVideoMaker = SceneVideo* (*)(const std::string& name);
void SetSceneVideoMaker(SceneVideoMaker maker);
// A new video, or null without a maker.
SceneVideo* MakeSceneVideo(const std::string& name);

} // namespace Kite

// A video handed to MakeOwned is owned the safe way as well.
template <>
inline OwnedPtr<Kite::SceneVideo> MakeOwned<Kite::SceneVideo>(Kite::SceneVideo* video)
{
    return Kite::OwnSceneVideo(video);
}
