#include "game/Player.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/SavedReads.h"
#include "base/StoreKey.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"
#include "game/AppServices.h"
#include "game/CommandCode.h"
#include "game/ItemNameIndex.h"
#include "game/PlayerCall.h"
#include "script/LuaHost.h"

#include <climits>
#include <limits>

// The running game's part of a saved game: its keys, and the order in which
// the screen manager and the scripts' "save" and "load" take part.

namespace Kite {

namespace {

std::string Key(const char* base, int index) { return IndexedKey(base, index); }

// Counts read from a saved game are bounded before they size a list.
int SavedCount(const ValueStore& store, const char* key) { return ReadSavedCount(store, key, kMaxSavedCount); }

// How many entries of a list a save writes: no more than a load reads.
int SavedLength(size_t size, const char* what)
{
    if (size <= static_cast<size_t>(kMaxSavedCount))
        return static_cast<int>(size);
    LogBadData("saved game", FormatString("%zu %s; only the first %d are saved", size, what, kMaxSavedCount));
    return kMaxSavedCount;
}

} // namespace

void Player::SetStoryFlag(const std::string& flag, bool set)
{
    ExecuteCommand(set ? Cmd::Set : Cmd::Clear, flag, nullptr, nullptr, nullptr, false);
}

McfObject* Player::SavedObject(const ValueStore& store, int objectIndex, int screenIndex)
{
    ScreenEntry* screen = mScreenSelect ? mScreenSelect->Screen(screenIndex) : nullptr;
    McfObject* object = screen && screen->mScene ? screen->mScene->GetObject(objectIndex) : nullptr;
    if (!object)
        LogSavedProblem(store, "a global item names an object that the game does not have; it has none");
    return object;
}

void Player::StopVideosForSave()
{
    // The videos a save cannot hold: an overlay cut-scene of the game and
    // the videos of scene objects.
    if (mScreenSelect)
        mScreenSelect->StopGameVideo();
    if (mScreenSelect)
        mScreenSelect->StopSceneVideos();
}

void Player::LeaveInventoryCloseUp()
{
    ScreenSelect* screens = mScreenSelect.get();
    if (!screens || screens->bSaving)
        return;
    const ScreenEntry* active = screens->ActiveScreen();
    if (!active || !active->IsCloseUp() || !active->bFromInventory)
        return;
    const int parent = screens->FindScreen(active->mParentName);
    if (parent < 0)
        return;
    screens->ChangeScreen(parent);
    if (mScreenSelect && mScreenSelect->bClosing)
        mScreenSelect->ChangeScreen(parent);
}

bool Player::Save(ValueStore& store)
{
    PlayerCall call(*this);
    LuaStoreScope scope(&store);
    StopVideosForSave();
    LeaveInventoryCloseUp();
    for (int flush = 0; flush < 2; ++flush) {
        FlushDelayedCommands();
        StopVideosForSave();
    }

    store.WriteNumber("fShowHelp", fShowHelp);
    store.WriteFlag("bSparkles", bSparkles);
    const int flags = SavedLength(mStoryFlags.size(), "story flags");
    store.WriteInt("SF.size", flags);
    for (int i = 0; i < flags; ++i)
        store.WriteString(Key("SF", i).c_str(), mStoryFlags[static_cast<size_t>(i)].c_str());
    const int spawns = SavedLength(mSpawnLater.size(), "items waiting to be spawned");
    if (spawns > 0)
        store.WriteNumber("mSpawnLater.size", static_cast<float>(spawns));
    for (int i = 0; i < spawns; ++i)
        store.WriteString(Key("mSpawnLater", i).c_str(), mSpawnLater[static_cast<size_t>(i)].c_str());
    // A full-screen cut-scene plays again from its start after a load.
    if (mIntro && !mIntro->IsInScene()) {
        store.WriteFlag("bIntro", true);
        if (!mIntro->GetVideoName().empty())
            store.WriteString("mIntro", mIntro->GetVideoName().c_str());
    }

    ScreenSelect* screens = mScreenSelect.get();
    if (screens) {
        store.WriteInt("mScreenSelect->mID", screens->mKind);
        store.WriteNumber("fHint", fHint);
        store.WriteInt("mUsedHints", mUsedHints);
        store.WriteInt("mUsedSkips", mUsedSkips);
        const int items = SavedLength(mItems.size(), "global items");
        store.WriteInt("mItems.size", items);
        for (int i = 0; i < items; ++i) {
            const ScriptItem& item = mItems[static_cast<size_t>(i)];
            store.WriteString(Key("I.N", i).c_str(), item.mName.c_str());
            store.WriteInt(Key("I.O", i).c_str(), item.mObject ? item.mObject->mIndex : -1);
            if (item.mObject)
                store.WriteInt(Key("I.OSID", i).c_str(), screens->FindScreenOfScene(item.mObject->mScene));
            store.WriteInt(Key("I.OT", i).c_str(), item.mTargetObject ? item.mTargetObject->mIndex : -1);
            if (item.mTargetObject)
                store.WriteInt(Key("I.OTSID", i).c_str(), screens->FindScreenOfScene(item.mTargetObject->mScene));
            store.WriteInt(Key("I.U", i).c_str(), item.mUseCount);
            store.WriteInt(Key("I.G", i).c_str(), item.mGroup);
            store.WriteInt(Key("I.TX", i).c_str(), TruncToInt(item.fRestX));
            store.WriteInt(Key("I.TY", i).c_str(), TruncToInt(item.fRestY));
            store.WriteInt(Key("I.M", i).c_str(), item.mMaxCount);
            store.WriteFlag(Key("I.FPU", i).c_str(), item.bFlyIn);
            store.WriteFlag(Key("I.CE", i).c_str(), item.bBonus);
        }
        screens->Save(store);
    }

    CallLuaFunction("save");
    return true;
}

bool Player::Load(ValueStore& store)
{
    PlayerCall call(*this);
    // The held item points into the list that the items below replace.
    if (mScreenSelect)
        mScreenSelect->ReleaseHeldItem();
    mIntro.reset();
    const bool build = GetAppString("CEBUILD") == "TRUE";
    SetStoryFlag("CEBUILD", build);
    SetStoryFlag("CEGAME", bBonusChapter);
    if (ReadSavedInt(store, "mScreenSelect->mID") == 0)
        return false;

    LuaStoreScope scope(&store);
    constexpr float kLowest = std::numeric_limits<float>::lowest(), kHighest = std::numeric_limits<float>::max();
    // A help countdown that is no number would never start the tutorial: it
    // counts down again as in a new game. A hint meter that is no number
    // would give a hint at once: it starts empty.
    fShowHelp = ReadSavedNumber(store, "fShowHelp", kLowest, kHighest, 1.0f);
    bSparkles = store.ReadNumber("bSparkles") > 0;
    mSpawnLater.resize(static_cast<size_t>(SavedCount(store, "mSpawnLater.size")));
    for (size_t i = 0; i < mSpawnLater.size(); ++i)
        mSpawnLater[i] = store.ReadString(Key("mSpawnLater", static_cast<int>(i)).c_str());
    fHint = ReadSavedNumber(store, "fHint", 0.0f, 1.0f, 0.0f);
    mUsedHints = ReadSavedCount(store, "mUsedHints", INT_MAX);
    mUsedSkips = ReadSavedCount(store, "mUsedSkips", INT_MAX);
    mStoryFlags.resize(static_cast<size_t>(SavedCount(store, "SF.size")));
    for (size_t i = 0; i < mStoryFlags.size(); ++i)
        mStoryFlags[i] = store.ReadString(Key("SF", static_cast<int>(i)).c_str());
    SetStoryFlag("CEBUILD", build);
    SetStoryFlag("CEGAME", bBonusChapter);

    if (mScreenSelect)
        mScreenSelect->Load(store);

    const int count = SavedCount(store, "mItems.size");
    if (count != 0) {
        ScriptItemList items(static_cast<size_t>(count));
        ItemNameIndex current(mItems, mItemsVersion);
        for (int i = 0; i < count; ++i) {
            // The item at the same place when it has the saved name (two
            // global items may share a name, as the inventory scene's "INIT"
            // and the game's "INIT" do), else the first of that name.
            const std::string& name = store.ReadString(Key("I.N", i).c_str());
            const size_t at = static_cast<size_t>(i);
            const ScriptItem* model =
                at < mItems.size() && EqualsNoCase(mItems[at].mName, name) ? &mItems[at] : current.Find(name);
            if (!model)
                continue; // a default item: a template, never shown
            ScriptItem& item = items[static_cast<size_t>(i)];
            item = *model;
            const int own = ReadSavedInt(store, Key("I.O", i));
            if (own != -1)
                item.mObject = SavedObject(store, own, ReadSavedInt(store, Key("I.OSID", i)));
            const int target = ReadSavedInt(store, Key("I.OT", i));
            if (target != -1)
                item.mTargetObject = SavedObject(store, target, ReadSavedInt(store, Key("I.OTSID", i)));
            item.mUseCount = ReadSavedInt(store, Key("I.U", i));
            item.mGroup = ReadSavedInt(store, Key("I.G", i));
            item.mMaxCount = ReadSavedInt(store, Key("I.M", i));
            item.fRestX = item.fInvX = static_cast<float>(ReadSavedInt(store, Key("I.TX", i)));
            item.fRestY = item.fInvY = static_cast<float>(ReadSavedInt(store, Key("I.TY", i)));
            item.bFlyIn = store.ReadNumber(Key("I.FPU", i).c_str()) > 0;
            item.bBonus = store.ReadNumber(Key("I.CE", i).c_str()) > 0;
        }
        ReplaceItems(std::move(items));
    }

    // A saved full-screen cut-scene plays again from its start, made as
    // INTRO makes it, in place of one the enter actions made; without one,
    // a cut-scene the enter actions made goes. (The player refuses names
    // that leave the game folder.)
    if (store.ReadNumber("bIntro") > 0) {
        const std::string name = store.ReadString("mIntro");
        mIntro.reset();
        mIntro = OwnCutScene(MakeCutScene(name, true, false, false, true));
        StopGameSounds();
    } else if (mIntro) {
        mIntro.reset();
        StopGameSounds();
    }

    ProcessSpawnLater();
    CallLuaFunction("load");
    return true;
}

} // namespace Kite
