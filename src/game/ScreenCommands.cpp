#include "game/ScreenSelect.h"

#include "base/FileUtil.h"
#include "game/Player.h"
#include "game/PlayerCall.h"

namespace Kite {

void ScreenSelect::Command(const std::string& text, const std::string& argument)
{
    if (!mGame)
        return;
    PlayerCall call(*mGame);
    if (text == "item" || text == "forceitem")
        OpenItem(argument, text == "forceitem");
    else if (text == "clearitem")
        ReleaseHeldItem();
    else if (text == "hint")
        PressHint();
}

// An inventory item taken on the cursor, or its close-up opened.
void ScreenSelect::OpenItem(const std::string& name, bool force)
{
    mHeldItem = nullptr;
    ScriptItem* found = nullptr;
    for (ScriptItem& item : mGame->mItems)
        if (EqualsNoCase(item.mName, name) && (force || item.InInventory())) {
            found = &item;
            break;
        }
    if (!found)
        return;
    ScreenEntry* closeUp = Screen(found->mZoomScreen);
    if (!closeUp) {
        mHeldItem = found;
        found->mCursorObject = mItemsScene ? mItemsScene->FindObjectOrDummy(name) : nullptr;
        return;
    }
    ScreenEntry* active = ActiveScreen();
    if (!active)
        return;
    const std::string parent = active->IsCloseUp() ? active->mParentName : active->mName;
    // A close-up is never its own parent (its item used while it is the
    // active full screen).
    if (parent != closeUp->mName)
        closeUp->mParentName = parent;
    closeUp->bFromInventory = true;
    mZoomOriginX = mMouseX;
    mZoomOriginY = mMouseY;
    ChangeScreen(found->mZoomScreen);
}

} // namespace Kite
