/*
 * Holds the two callbacks that join scenes to the running game and the video player, both
 * answering null until installed, and releases videos without deleting one mid-call.
 */
#include "scene/SceneVideo.h"

namespace Kite {

namespace {
VideoScreensQuery gScreensQuery = nullptr;
SceneVideoMaker gVideoMaker = nullptr;
} // namespace

void SetVideoScreensQuery(VideoScreensQuery query) { gScreensQuery = query; }
VideoScreens* RunningVideoScreens() { return gScreensQuery ? gScreensQuery() : nullptr; }

SceneVideo::~SceneVideo() = default;

void DisposeSceneVideo(SceneVideo* video)
{
    if (!video)
        return;
    // The last SceneVideoCall to end sees bRetired and deletes the video, so this must not.
    if (video->mBusy > 0)
        video->bRetired = true;
    else
        delete video;
}

OwnedPtr<SceneVideo> OwnSceneVideo(SceneVideo* video)
{
    return OwnedPtr<SceneVideo>(video, ErasedDeleter<SceneVideo>{&DisposeSceneVideo});
}

void SetSceneVideoMaker(SceneVideoMaker maker) { gVideoMaker = maker; }
SceneVideo* MakeSceneVideo(const std::string& name) { return gVideoMaker ? gVideoMaker(name) : nullptr; }

} // namespace Kite
