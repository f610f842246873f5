/*
 * Writes the screens' progress to a keyed store and reads it back. Per-screen values are filed by
 * index, so a save relies on the screens being added in the same order. Load compares the screen
 * count before it changes anything, then restores the ids and each screen's hidden-object list,
 * scene and puzzle, and enters the active screen last. A value that does not fit is logged and
 * passed over while the rest is still read, and both functions return true on every path.
 */
#include "game/ScreenSelect.h"

#include "base/FileUtil.h"
#include "base/SavedReads.h"
#include "base/StoreKey.h"
#include "base/ValueStore.h"
#include "game/Player.h"
#include "game/PlayerCall.h"

namespace Kite {

namespace {
// Hidden-object lists longer than this in a saved game are not read.
constexpr int kMaxHOSceneItems = kMaxSavedCount;

int ReadInt(const ValueStore& store, std::string_view key) { return ReadSavedInt(store, key); }
} // namespace

bool ScreenSelect::Save(ValueStore& store)
{
    PlayerCall call(*mGame);
    // The held item goes back first, so the state written below does not catch it on the cursor.
    ReleaseHeldItem();
    store.WriteInt("ActiveScreenID", ActiveScreenID);
    store.WriteInt("PrevScreenID", PrevScreenID);
    store.WriteFlag("Quit2Menu", bQuit2Menu);
    store.WriteInt("Screens.size", ScreenCount());
    for (int i = 0; i < ScreenCount(); ++i) {
        ScreenEntry& screen = Screens[static_cast<size_t>(i)];
        // Screens without a hidden-object list write none of these keys. Load takes a positive
        // size as the sign that a list was saved.
        if (!screen.mHOSceneItems.empty()) {
            store.WriteFlag(IndexedKey("AllFound", i).c_str(), screen.bAllFound);
            store.WriteString(IndexedKey("HOItem", i).c_str(), screen.mHOItem.c_str());
            store.WriteInt(IndexedKey("HOSceneItemsSize", i).c_str(),
                           static_cast<int>(screen.mHOSceneItems.size()));
            for (size_t j = 0; j < screen.mHOSceneItems.size(); ++j)
                store.WriteNumber(IndexedKey("HOSceneItems", i, static_cast<int>(j)).c_str(),
                                  static_cast<float>(screen.mHOSceneItems[j]));
        }
        if (screen.mPuzzle)
            screen.mPuzzle->Save(store);
        Screens[static_cast<size_t>(i)].mScene->SaveState(store, i);
    }
    return true;
}

bool ScreenSelect::Load(ValueStore& store)
{
    // Saved with another set of screens: the screens keep what they have.
    const int saved = ReadInt(store, "Screens.size");
    if (saved != ScreenCount()) {
        LogSavedProblem(store, FormatString("saved with %d screens where the game has %d; the screens' state is not read",
                                            saved, ScreenCount()));
        return true;
    }
    // The guard must come before PlayerCall, which is built from the dereferenced game.
    if (!mGame)
        return true;
    PlayerCall call(*mGame);
    const int active = ReadInt(store, "ActiveScreenID");
    if (Screen(active))
        ActiveScreenID = active;
    else
        LogSavedProblem(store, FormatString("\"ActiveScreenID\" %d names no screen; the game stays on screen %d",
                                            active, ActiveScreenID));
    const int previous = ReadInt(store, "PrevScreenID");
    PrevScreenID = Screen(previous) ? previous : -1;
    // A saved -1 is a proper value meaning no previous screen, so only other numbers that fail the
    // lookup are logged.
    if (previous != -1 && PrevScreenID == -1)
        LogSavedProblem(store, FormatString("\"PrevScreenID\" %d names no screen; read as -1", previous));
    bQuit2Menu = store.ReadNumber("Quit2Menu") > 0;

    for (int i = 0; i < ScreenCount(); ++i) {
        ScreenEntry& screen = Screens[static_cast<size_t>(i)];
        const int count = ReadInt(store, IndexedKey("HOSceneItemsSize", i));
        if (count > kMaxHOSceneItems)
            LogSavedProblem(store, FormatString("a hidden-object list of %d entries (more than %d) is not read", count,
                                                kMaxHOSceneItems));
        // The limit is checked before the list is sized, so a damaged count cannot cause a huge
        // allocation. A refused list leaves the screen's present list and flags as they are, and
        // its scene and puzzle are still loaded.
        if (count > 0 && count <= kMaxHOSceneItems) {
            screen.mHOItem = store.ReadString(IndexedKey("HOItem", i));
            screen.bHOScene = true;
            screen.mHOSceneItems.assign(static_cast<size_t>(count), 0);
            screen.bAllFound = store.ReadNumber(IndexedKey("AllFound", i)) > 0;
            for (int j = 0; j < count; ++j)
                screen.mHOSceneItems[static_cast<size_t>(j)] =
                    ReadInt(store, IndexedKey("HOSceneItems", i, j));
        }
        screen.mScene->LoadState(store, i);
        if (screen.mPuzzle)
            screen.mPuzzle->Load(store);
    }
    // The screen is entered only after every scene and puzzle has its saved state. Clearing the
    // pending screen then keeps UpdateFade from carrying out a change requested before the load.
    ChangeScreen(ActiveScreenID);
    mPendingScreen = -1;
    return true;
}

} // namespace Kite
