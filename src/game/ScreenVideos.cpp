#include "game/ScreenSelect.h"

#include "game/CutSceneCalls.h"
#include "game/Player.h"
#include "game/PlayerCall.h"

namespace Kite {

void ScreenSelect::StopGameVideo()
{
    if (bSaving || !mGame || !mGame->mIntro || !CutSceneIsOverlay(*mGame->mIntro))
        return;
    PlayerCall call(*mGame);
    ScreenEntry* active = ActiveScreen();
    StopCutScene(*mGame->mIntro, this, active ? active->mScene.get() : nullptr);
}

void ScreenSelect::StopSceneVideos()
{
    if (bSaving)
        return;
    // Walked by index: the end events run scripts, which may show, hide or
    // add objects.
    for (size_t s = 0; s < Screens.size(); ++s) {
        McfFile* scene = Screens[s].mScene.get();
        for (size_t i = 0; scene && i < scene->mObjects.size(); ++i) {
            McfObject* object = scene->mObjects[i].get();
            if (!object->mVideo)
                continue;
            if (VideoClipPlaying(*object->mVideo))
                StopCutScene(*object->mVideo, this, scene);
            if (i < scene->mObjects.size())
                scene->mObjects[i]->mVideo.reset();
        }
    }
}

} // namespace Kite
