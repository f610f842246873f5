/*
 * Carries out the script commands for story flags, items, the held item, the cursor and leaving
 * the game, one switch case for each. Almost all state lives on the Player and its screen manager,
 * so a missing manager, item or menu usually turns a command into a no-op. ADD queues names in
 * mSpawnLater; they are then either spawned at once or announced by DIALOG, which reads the same
 * queue. Cases answer true, except for QUIT, SHUTDOWN and the default, which answer false.
 */
#include "game/Player.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/SavedReads.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"
#include "game/AppServices.h"
#include "game/GameMenu.h"
#include "script/LuaHost.h"

#include <algorithm>

namespace Kite {

bool Player::ExecuteItemCommand(CommandCode code, const std::string& argument, McfObject* itemObject,
                                McfObject* target, ScriptItem* item, bool init)
{
    ScreenSelect* screens = mScreenSelect.get();
    switch (code) {
    case Cmd::Set:
        // The saved game holds flags of at most this length; a longer one
        // would be counted but not stored, and come back empty.
        if (argument.size() > ValueStore::kMaxText)
            LogBadData("game scripts", "SET: a story flag of 255 bytes or more is not set (\"" +
                                           argument.substr(0, 40) + "...\")");
        else if (IsFlagSet(argument))
            ;
        else if (mStoryFlags.size() >= static_cast<size_t>(kMaxSavedCount))
            LogBadData("game scripts", FormatString("SET: %d story flags are set already; no more are set",
                                                    kMaxSavedCount));
        else
            mStoryFlags.push_back(argument);
        return true;
    case Cmd::Clear: {
        // Erasing one match is enough because SET does not add a flag that is already set.
        auto found = std::find(mStoryFlags.begin(), mStoryFlags.end(), argument);
        if (found != mStoryFlags.end())
            mStoryFlags.erase(found);
        return true;
    }
    case Cmd::Use:
        // A held item takes precedence: its limit grows by one and the argument is ignored.
        // Otherwise the game-wide items sharing the running item's name are changed, which need
        // not include the item itself. With an empty argument their limit grows by one; "3" sets
        // it to 3.
        if (screens && screens->mHeldItem) {
            screens->mHeldItem->mMaxCount = PlusOne(screens->mHeldItem->mMaxCount);
        } else if (item) {
            const std::string name = item->mName;
            for (ScriptItem& global : mItems)
                if (global.mName == name)
                    global.mMaxCount = argument.empty() ? PlusOne(global.mMaxCount) : ParseInt(argument);
        }
        return true;
    case Cmd::Group:
        if (item)
            item->mGroup = ParseInt(argument);
        return true;
    case Cmd::Alias:
        if (item)
            item->mAlias = ParseInt(argument);
        return true;
    case Cmd::Add: {
        // The spawn point is the item's object in screen coordinates. With a panel offset of 10,
        // an object at x 100 and a scene offset of -20, mSpawnX is 90; y takes no panel offset.
        // Without an object the previous spawn point stays in force.
        if (itemObject) {
            const float panelX = screens && screens->mGuiPanel ? screens->mGuiPanel->fOffsetX : 0.0f;
            const McfFile* scene = itemObject->mScene;
            mSpawnX = TruncToInt(static_cast<double>(panelX) + itemObject->fX + (scene ? scene->fOffsetX : 0.0f));
            mSpawnY = TruncToInt(static_cast<double>(itemObject->fY) + (scene ? scene->fOffsetY : 0.0f));
        }
        // "!LAMP" adds LAMP by way of the dialog, "LAMP" without it.
        const bool withDialog = !argument.empty() && argument.front() == '!';
        const std::string name = withDialog ? argument.substr(1) : argument;
        if (screens)
            screens->ReleaseHeldItem();
        if (FindItem(name, nullptr))
            mSpawnLater.push_back(name);
        // This tests the whole queue, so names left from earlier commands are handled even when
        // this one was not found. The dialog path leaves the queue filled.
        if (!mSpawnLater.empty()) {
            if (withDialog)
                ExecuteCommand(Cmd::Dialog, "ALLCLUESFOUND", itemObject, target, item, init);
            else
                ProcessSpawnLater();
        }
        // The member is read again because commands or spawning have run since screens was
        // fetched.
        if (mScreenSelect)
            mScreenSelect->bSavePending = true;
        return true;
    }
    case Cmd::Remove:
        if (screens) {
            screens->bSavePending = true;
            screens->ReleaseHeldItem();
        }
        // Raising the use count to the limit marks every game-wide item of that name as used up.
        // Items with a negative use count are left alone.
        for (ScriptItem& global : mItems)
            if (global.mUseCount >= 0 && EqualsNoCase(global.mName, argument))
                global.mUseCount = global.mMaxCount;
        return true;
    case Cmd::Dialog:
        // Only the first queued name is given to the script, and it stays in the queue.
        if (!mSpawnLater.empty()) {
            SetLuaString("FOUNDITEM", StringToUpper(mSpawnLater.front()));
            CallLuaFunction("DialogAddItem");
        }
        return true;
    case Cmd::Tip: {
        // Without a menu the difficulty counts as 0, so a click tip is still shown. At 2 or above
        // it is suppressed, but only when the command comes from an item with bClickTip.
        const int difficulty = mMainMenu ? mMainMenu->Difficulty() : 0;
        if (item && item->bClickTip && difficulty >= 2)
            return true;
        if (screens)
            screens->ShowMessage(argument, 5.0f);
        return true;
    }
    case Cmd::Freeze:
        if (screens)
            screens->fFreeze = argument.empty() ? -1.0f : ParseFloat(argument);
        return true;
    case Cmd::Cursor: {
        if (!item || !screens)
            return true;
        // An object other than for "HAND" becomes the cursor itself; otherwise the argument names
        // a hover cursor in the shared scene.
        if (target && !EqualsNoCase(argument, "HAND")) {
            // The old item must go first, as the new one is taken only when nothing is held any
            // more.
            if (screens->mHeldItem)
                screens->ReleaseHeldItem();
            // Only an item of the game's lists may be held: a one-off item
            // (the console's) is gone when its commands end.
            if (!screens->mHeldItem && IsListedItem(item))
                screens->mHeldItem = item;
            item->mCursorObject = target;
            target->fAlpha = 255;
            if (target->mShadow)
                target->mShadow->bHidden = true;
        } else {
            McfFile* cursors = SharedScene("cursors");
            item->mHoverCursor = cursors ? cursors->FindObject(argument) : nullptr;
            if (!item->mHoverCursor) {
                // An unknown cursor name puts the held item down. Its flag and timer are reset
                // while the pointer to it is still at hand, before the release.
                if (ScriptItem* held = screens->mHeldItem) {
                    held->bCursorFlag = false;
                    held->fTimer = 0;
                    screens->fFreeze = 0;
                }
                screens->ReleaseHeldItem();
            }
        }
        return true;
    }
    case Cmd::CursorX:
        if (item)
            item->mHotspotX = ParseInt(argument);
        return true;
    case Cmd::CursorY:
        if (item)
            item->mHotspotY = ParseInt(argument);
        return true;
    case Cmd::CursorAng:
        if (screens && screens->mHeldItem && screens->mHeldItem->mCursorObject)
            screens->mHeldItem->mCursorObject->fAngle = ParseFloat(argument);
        return true;
    case Cmd::Quit:
        if (mMainMenu) {
            // Only a positive number marks the game finished, and this comes before the return to
            // the menu is requested.
            if (ParseInt(argument) > 0)
                mMainMenu->MarkGameFinished();
            mMainMenu->RequestReturnToMenu();
        }
        return false;
    case Cmd::Shutdown:
        ShutdownApp();
        return false;
    default: // CLEANVIDEOS
        return false;
    }
}

} // namespace Kite
