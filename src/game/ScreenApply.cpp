#include "game/ScreenSelect.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "game/AppServices.h"
#include "game/Player.h"
#include "base/TruncToInt.h"

namespace Kite {

void ScreenSelect::ShowMissMessage()
{
    ShowMessage(FormatString("NOTHING_%d", Rand() % 7 + 1), 5.0f);
}

// Tries the held item on each object under it in turn. The candidates are
// indices into the active scene as it was when the click came: the scan
// ends as soon as an action changes the active screen. Items are fetched
// again after every action.
void ScreenSelect::ApplyHeldItem(const std::vector<int>& candidates, bool& panelClick)
{
    const int clicked = ActiveScreenID;
    bool applied = false;
    for (size_t c = 0; c < candidates.size() && mHeldItem; ++c) {
        if (ActiveScreenID != clicked)
            break;
        ScreenEntry& screen = Screens[static_cast<size_t>(clicked)];
        McfObject* target = screen.mScene->GetObject(candidates[c]);
        if (!target)
            continue;
        ScriptItem* held = mHeldItem;

        // The item of that name on the first screen that knows what to do
        // with this object, else the held item itself.
        ScriptItem* owner = nullptr;
        int action = -1;
        for (ScreenEntry& other : Screens) {
            ScriptItem* named = mGame->FindItem(held->mName, &other);
            const int found = named ? named->FindApplyAction(target) : -1;
            if (found >= 0) {
                owner = named;
                action = found;
                break;
            }
        }
        if (!owner) {
            owner = held;
            action = held->FindApplyAction(target);
        }

        if (action < 0) {
            if (OpenZoomSpot(candidates)) {
                applied = true;
                panelClick = false;
                break;
            }
            continue;
        }

        mGame->PlaySfx(FormatString("%s/apply_%s", screen.mScene->mName.c_str(), owner->mName.c_str()), true);
        ClearHints(true);
        const bool counted = held->mUseCount >= 0;
        if (counted)
            ++held->mUseCount;
        held->fApplyAnim = 2.0f;
        const int maxBefore = held->mMaxCount;
        mGame->mSpawnX = mMouseX;
        mGame->mSpawnY = mMouseY;
        mGame->RunCommands(owner->mActions[static_cast<size_t>(action)].mCommands, owner, false);

        applied = true;
        bSavePending = true;
        if (fFreeze == -1) {
            // FREEZE without a time: the use does not count and the item
            // stays on the cursor. The count goes back on the item that was
            // applied, whatever the action did to the cursor.
            fFreeze = 0;
            if (counted)
                --held->mUseCount;
            panelClick = false;
            continue;
        }
        if (mHeldItem && held->mMaxCount == maxBefore)
            break;
    }

    if (!applied) {
        mGame->ExecuteCommand(Cmd::Set, "CLICKSNDPLAYED", nullptr, nullptr, nullptr, false);
        PlayGameSound("gui/missed", 1.0f, 1.0f, false, false);
        ShowMissMessage();
    }
    if (panelClick)
        ReleaseHeldItem();
}

// A zoom spot under the held item opens its close-up: an object whose
// item is named "ZI_" and a character, which the close-up's name ends
// with. The item stays on the cursor.
bool ScreenSelect::OpenZoomSpot(const std::vector<int>& candidates)
{
    const int activeIndex = ActiveScreenID;
    ScreenEntry& active = Screens[static_cast<size_t>(activeIndex)];
    for (int candidate : candidates) {
        McfObject* object = active.mScene->GetObject(candidate);
        ScriptItem* item = object ? mGame->FindItem(active.mScene->GetObjectName(candidate), &active) : nullptr;
        if (!item || item->mName.size() < 4 || !EqualsNoCase(item->mName.substr(0, 3), "ZI_"))
            continue;
        const char key = item->mName[3];
        for (int s = 0; s < ScreenCount(); ++s) {
            const ScreenEntry& screen = Screens[static_cast<size_t>(s)];
            if (StringToUpper(screen.mParentName) != active.mName || screen.mName.empty() || screen.mName.back() != key)
                continue;
            mZoomOriginX = TruncToInt(static_cast<double>(object->fX) + active.mScene->fOffsetX);
            mZoomOriginY = TruncToInt(static_cast<double>(object->fY) + active.mScene->fOffsetY);
            ChangeScreen(s);
            return true;
        }
    }
    return false;
}

} // namespace Kite
