#include "game/ScreenSelect.h"

#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "game/AppServices.h"
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "script/LuaHost.h"

#include <cmath>

namespace Kite {

namespace {
constexpr int kHintPathDepth = 8;
constexpr int kNoHintPath = 1000;

void MarkForHint(McfObject& object)
{
    object.fHintTime = 0;
    object.bHint = true;
}
} // namespace

void ScreenSelect::UpdateSkipMeter(float elapsed)
{
    ScreenEntry* active = ActiveScreen();
    CEventListener* puzzle = active ? active->mPuzzle.get() : nullptr;
    if (IsModalDialogOpen() || !puzzle || !puzzle->CanSkip())
        return;
    // The puzzle may have gone while it answered.
    active = ActiveScreen();
    puzzle = active ? active->mPuzzle.get() : nullptr;
    if (!puzzle)
        return;
    const float old = puzzle->fSkip;
    SetLuaNumber("SKIP_VALUE", old);
    const float charged = old + elapsed * 0.01f / GetLuaNumber("SKIPTIME");
    if (std::isnan(charged))
        return;
    puzzle->fSkip = charged;
    if (puzzle->fSkip >= 1) {
        if (old < 1)
            PlayGameSound("gui/hint_ready", 1.0f, 1.0f, false, false);
        puzzle->fSkip = 1;
    } else if (puzzle->fSkip < 0) {
        puzzle->fSkip = 0;
    }
}

bool ScreenSelect::IsNavItem(const ScriptItem& item) const
{
    if (item.bNavBack)
        return true;
    return item.mHoverCursor && item.mObject && !item.mObject->bHidden && !item.mObject->IsLocked();
}

int ScreenSelect::NavTarget(const ScriptItem& item) const
{
    const int click = item.FindAction(Cmd::Click, std::string());
    if (click < 0)
        return -1;
    for (const ScriptCommand& command : *item.mActions[static_cast<size_t>(click)].mCommands)
        if (command.mCode == Cmd::Nav)
            return FindScreen(StringToUpper(command.mArgument));
    return -1;
}

int ScreenSelect::FindNavItem(int screen, int target)
{
    ScreenEntry* entry = Screen(screen);
    if (!entry || target == -1)
        return -1;
    for (size_t i = 0; i < entry->mScreenItems.size(); ++i) {
        const ScriptItem& item = entry->mScreenItems[i];
        if (IsNavItem(item) && NavTarget(item) == target)
            return static_cast<int>(i);
    }
    return -1;
}

bool ScreenSelect::QueryHint(int screen)
{
    ScreenEntry* entry = Screen(screen);
    if (!entry || !mGame)
        return false;
    PlayerCall call(*mGame);
    entry->mScene->SendEvent("_hint", nullptr, false, kSlotNone);
    RunInitAction(*entry, "HINT", false);
    bool any = false;
    for (const auto& object : entry->mScene->mObjects)
        if (object->bHint) {
            object->bHint = false;
            any = true;
        }
    return any;
}

bool ScreenSelect::FindHint(int screen, bool show)
{
    ScreenEntry* home = Screen(screen);
    if (!home || !mGame)
        return false;
    PlayerCall call(*mGame);
    ClearHints(true);

    // The screen itself, then its close-ups and sub-screens that one of its
    // navigation items leads to.
    std::vector<int> search{screen};
    std::vector<int> navItems{-1};
    for (int s = 0; s < ScreenCount(); ++s) {
        if (s == screen)
            continue;
        const ScreenEntry& other = Screens[static_cast<size_t>(s)];
        const bool below = (other.IsCloseUp() && other.mParentName == home->mName) ||
                           other.mName.compare(0, home->mName.size(), home->mName) == 0;
        if (!below)
            continue;
        const int nav = FindNavItem(screen, s);
        if (nav != -1) {
            search.push_back(s);
            navItems.push_back(nav);
        }
    }

    for (size_t k = 0; k < search.size(); ++k) {
        ScreenEntry& entry = Screens[static_cast<size_t>(search[k])];
        entry.mScene->SendEvent("_hint", nullptr, false, kSlotNone);
        RunInitAction(entry, "HINT", false);
        const bool keep = show && k == 0;
        bool found = false;
        for (const auto& object : entry.mScene->mObjects) {
            if (object->bHint) {
                if (!keep)
                    object->bHint = false;
                found = true;
                break;
            }
            if (McfFile* nested = object->mNested) {
                for (const auto& inner : nested->mObjects)
                    if (inner->bHint) {
                        if (!keep)
                            inner->bHint = false;
                        found = true;
                    }
                if (found)
                    break;
            }
        }
        if (!found)
            continue;
        if (show) {
            if (k == 0) {
                mGame->fHint = 0;
            } else {
                ScriptItem* nav = navItems[k] >= 0 && static_cast<size_t>(navItems[k]) < home->mScreenItems.size()
                                      ? &home->mScreenItems[static_cast<size_t>(navItems[k])]
                                      : nullptr;
                if (nav && nav->mObject)
                    MarkForHint(*nav->mObject);
                if (nav && nav->bNavBack && !home->mScene->mObjects.empty()) {
                    home->mScene->mObjects.front()->fHintTime = 0;
                    home->mScene->bHintToPanel = true;
                }
            }
            PlayGameSound("gui/hint", 1.0f, 1.0f, false, false);
        }
        return true;
    }
    return false;
}

int ScreenSelect::FindHintPath(int screen, int depth, int* outItem, int* outScreen, int from)
{
    ScreenEntry* entry = Screen(screen);
    if (!entry)
        return kNoHintPath;
    entry->bHintVisited = true;
    if (QueryHint(screen)) {
        if (outScreen)
            *outScreen = screen;
        return depth;
    }
    if (depth >= kHintPathDepth)
        return depth;

    int best = kNoHintPath, bestItem = -1;
    // By index, the list read again each time: the queries run scripts.
    for (size_t i = 0; i < entry->mScreenItems.size(); ++i) {
        const ScriptItem& item = entry->mScreenItems[i];
        if (!IsNavItem(item))
            continue;
        const int next = NavTarget(item);
        if (next == -1 || next == from || next == screen || Screens[static_cast<size_t>(next)].bHintVisited)
            continue;
        const int d = FindHintPath(next, depth + 1, nullptr, outScreen, screen);
        if (d < best) {
            best = d;
            bestItem = static_cast<int>(i);
        }
    }
    if (bestItem != -1 && outItem)
        *outItem = bestItem;
    return best;
}

void ScreenSelect::PressHint()
{
    ScreenEntry* active = ActiveScreen();
    if (!active || !mGame)
        return;

    if (active->mPuzzle && active->mPuzzle->CanSkip()) {
        active = ActiveScreen();
        CEventListener* puzzle = active ? active->mPuzzle.get() : nullptr;
        if (!puzzle)
            return;
        if (puzzle->fSkip >= 1) {
            puzzle->fSkip = 0;
            const bool skipped = puzzle->Skip();
            PlayGameSound("gui/hint", 1.0f, 1.0f, false, false);
            mGame->mUsedSkips = PlusOne(mGame->mUsedSkips);
            mGame->mUsedHints = PlusOne(mGame->mUsedHints);
            if (!skipped) {
                if (ScreenEntry* now = ActiveScreen()) {
                    RunInitAction(*now, "SOLVED", false);
                    if ((now = ActiveScreen()))
                        RunInitAction(*now, "SKIP", false);
                }
            }
        } else {
            ShowMessage("SKIP_RELOAD", 5.0f);
        }
        return;
    }

    if (mGame->fHint < 1) {
        ShowMessage("HINT_RELOAD", 5.0f);
        return;
    }

    ClearHints(true);
    bZoomOut = true;
    const int here = ActiveScreenID;
    if (FindHint(here, true)) {
        mGame->fHint = 0;
        mGame->mUsedHints = PlusOne(mGame->mUsedHints);
        return;
    }

    // The close-ups of the inventory's items. By index: the searches run
    // scripts, which may spawn items.
    for (size_t i = 0; i < mGame->mItems.size(); ++i) {
        const int zoom = mGame->mItems[i].mZoomScreen;
        if (!Screen(zoom) || zoom == ActiveScreenID || !mGame->mItems[i].InInventory())
            continue;
        const std::string marker = "_" + mGame->mItems[i].mName;
        if (!FindHint(zoom, false))
            continue;
        McfObject* object = mItemsScene ? mItemsScene->FindObject(marker) : nullptr;
        if (!object)
            continue;
        MarkForHint(*object);
        mGame->fHint = 0;
        mGame->mUsedHints = PlusOne(mGame->mUsedHints);
        return;
    }

    // The way toward the nearest screen with something to do.
    for (ScreenEntry& screen : Screens)
        screen.bHintVisited = false;
    const int start = ActiveScreenID;
    int item = -1, target = -1;
    FindHintPath(start, 0, &item, &target, start);
    if (item == -1) {
        ShowMessage("NOTHINGTODO", 5.0f);
        return;
    }
    if (target != -1 && target != ActiveScreenID && Screens[static_cast<size_t>(target)].IsCloseUp())
        target = FindScreen(StringToUpper(Screens[static_cast<size_t>(target)].mParentName));
    if (target != -1 && target != ActiveScreenID) {
        SetAppString("TELEPORT", Screens[static_cast<size_t>(target)].mName);
        if (mGuiPanel)
            mGuiPanel->SendEvent("_teleport", nullptr, false, kSlotNone);
        if (!GetAppString("TELEPORT").empty())
            return;
    }
    mGame->fHint = 0;
    ScreenEntry& from = Screens[static_cast<size_t>(start)];
    if (static_cast<size_t>(item) >= from.mScreenItems.size())
        return;
    ScriptItem& way = from.mScreenItems[static_cast<size_t>(item)];
    if (way.mName == "nav_back") {
        if (!from.mScene->mObjects.empty())
            from.mScene->mObjects.front()->fHintTime = 0;
        from.mScene->bHintToPanel = true;
    } else if (way.mObject) {
        MarkForHint(*way.mObject);
    }
}

} // namespace Kite
