#include "game/ScreenSelect.h"

#include "game/Player.h"
#include "game/PlayerCall.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

namespace Kite {

void ScreenSelect::StopGameVideo()
{
    if (bSaving || !mGame)
        return;
    CutScene* overlay = mGame->mIntro.get();
    if (!overlay || !overlay->IsInScene())
        return;
    overlay->Stop();
    if (mGame->mIntro.get() != overlay)
        return;
    ScreenEntry* active = ActiveScreen();
    overlay->UpdateAndFireEvents(0, mGame, active ? active->mScene.get() : nullptr);
}

void ScreenSelect::StopSceneVideos()
{
    if (bSaving)
        return;
    // Screens are never removed and objects stay with their scene; both are
    // read again by index after every end event, which runs game commands.
    for (size_t s = 0; s < Screens.size(); ++s) {
        McfFile* scene = Screens[s].mScene.get();
        for (int i = 0; scene && i < scene->ObjectCount(); ++i) {
            McfObject* object = scene->GetObject(i);
            if (!object || !object->mVideo)
                continue;
            CutScene* video = object->mVideo.get();
            if (video->IsClipPlaying()) {
                video->Stop();
                if (object->mVideo.get() == video)
                    video->UpdateAndFireEvents(0, mGame, scene);
            }
            object->mVideo.reset();
        }
    }
}

} // namespace Kite
