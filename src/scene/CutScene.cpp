/*
 * Holds the two installed functions that find the running game's screens and make cut-scene
 * players, and decides when a released player is deleted. Until they are installed, the callers
 * get null.
 */
#include "scene/CutScene.h"

namespace Kite {

namespace {
VideoScreensQuery gScreensQuery = nullptr;
CutSceneMaker gMaker = nullptr;
} // namespace

void SetVideoScreensQuery(VideoScreensQuery query) { gScreensQuery = query; }
VideoScreens* RunningVideoScreens() { return gScreensQuery ? gScreensQuery() : nullptr; }

CutScene::~CutScene() = default;

void DisposeCutScene(CutScene* cutScene)
{
    if (!cutScene)
        return;
    // Deleting now would leave the running call on a dead object, so the last CutSceneCall deletes
    // it.
    if (cutScene->mBusy > 0)
        cutScene->bRetired = true;
    else
        delete cutScene;
}

OwnedPtr<CutScene> OwnCutScene(CutScene* cutScene)
{
    // The deleter goes through DisposeCutScene because a plain delete would ignore a running call.
    return OwnedPtr<CutScene>(cutScene, ErasedDeleter<CutScene>{&DisposeCutScene});
}

void SetCutSceneMaker(CutSceneMaker maker) { gMaker = maker; }

CutScene* MakeCutScene(const std::string& name, bool canSkip, bool inScene, bool loop, bool startPlaying)
{
    return gMaker ? gMaker(name, canSkip, inScene, loop, startPlaying) : nullptr;
}

} // namespace Kite
