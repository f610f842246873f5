/*
 * Lets go of the held item. A picture that came from a scene is shown again at its home place and
 * the active screen's INIT item may react; last, the item is forgotten and the GUI panel told.
 * With nothing held, only the already null pointer is cleared.
 */
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "game/ScreenSelect.h"

#include "base/FileUtil.h"

namespace Kite {

void ScreenSelect::ReleaseHeldItem()
{
    ScriptItem* held = mHeldItem;
    if (held)
        held->fRestY += 5.0f;
    McfObject* picture = held ? held->mCursorObject : nullptr;
    if (picture && picture->mScene && picture->mScene != mItemsScene) {
        // A scene object taken on the cursor by CURSOR goes back home.
        picture->bInvisible = false;
        if (picture->mShadow)
            picture->mShadow->bHidden = false;
        picture->fX = picture->fHomeX;
        picture->fY = picture->fHomeY;
        picture->fAngle = 0;
        ScreenEntry* active = ActiveScreen();
        ScriptItem* init = active && mGame ? mGame->FindItem("INIT", active) : nullptr;
        if (init) {
            PlayerCall call(*mGame);
            // Copied before any action runs, because the second lookup still needs it: an object
            // named Key runs CLEARCURSOR, then CLEARCURSOR_KEY.
            const std::string objectName = picture->mName;
            int index = init->FindActionByName("CLEARCURSOR");
            if (index >= 0)
                mGame->RunCommands(init->mActions[static_cast<size_t>(index)].mCommands, init, true);
            index = init->FindActionByName("CLEARCURSOR_" + StringToUpper(objectName));
            if (index >= 0)
                mGame->RunCommands(init->mActions[static_cast<size_t>(index)].mCommands, init, true);
        }
    }
    mHeldItem = nullptr;
    if (held && mGuiPanel)
        mGuiPanel->SendEvent("_clearitem", nullptr, false, kSlotNone);
}

} // namespace Kite
