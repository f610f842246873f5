/*
 * Checks what a running game writes to a value store and what it takes back from one. The usual
 * path starts a game on three small screens, changes its state, saves, passes the store through
 * its serialized bytes and loads that copy. Going through bytes matters because zeros and empty
 * strings can be left out of a store and must be understood from their absence. Tests of damaged
 * input build the store by hand instead, and go through a profile file where the log has to name
 * it. A second fixture sets up two global items of one name, which a lookup by name alone could
 * not tell apart.
 */
#include "GameFixture.h"

#include "base/DataLog.h"
#include "base/SavedReads.h"
#include "base/ValueStore.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The keys of a store in the order they were written: the strings, then
// the numbers.
std::vector<std::string> WrittenKeys(const ValueStore& store)
{
    // Walks the serialized layout by hand, since the order of keys shows only there. A count leads
    // the strings, each with a key length byte, a value length byte, the key and the value. A
    // second count leads the numbers, each with one length byte, the key and four bytes of value.
    // The string "SF_0" holding "A" therefore takes 2 + 4 + 1 = 7 bytes, and the number "fHint"
    // takes 1 + 5 + 4 = 10.
    const std::string bytes = store.Serialize();
    std::vector<std::string> keys;
    size_t at = 0;
    // Copies four bytes instead of casting the pointer, because a count can start at an unaligned
    // position. Each call also moves the shared position past what it read.
    auto u32 = [&] {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    };
    for (uint32_t n = u32(); n > 0; --n) {
        const size_t k = static_cast<unsigned char>(bytes[at]), v = static_cast<unsigned char>(bytes[at + 1]);
        keys.push_back(bytes.substr(at + 2, k));
        at += 2 + k + v;
    }
    for (uint32_t n = u32(); n > 0; --n) {
        const size_t l = static_cast<unsigned char>(bytes[at]);
        keys.push_back(bytes.substr(at + 1, l));
        at += 1 + l + 4;
    }
    return keys;
}

// What a store holds once written and read back.
ValueStore Reread(const ValueStore& written)
{
    ValueStore read;
    read.Parse(written.Serialize());
    return read;
}

// Records which store was current when a script called "probe". Only the address is compared,
// because the store itself may be a local of the test that ran.
ValueStore* gStoreSeen = nullptr;
int StoreProbe(lua_State*)
{
    gStoreSeen = gCurrentStore;
    return 0;
}

class SavedGameTest : public GameTest {
protected:
    void SetUp() override
    {
        // The scenes, main.xml and the list are written before StartGame so that the game can
        // start from them. The order in the list gives the screen numbers used throughout: hall is
        // 0, hall_zi is 1 and cellar is 2. Within a scene, objects count from 0 in the order
        // written.
        GameTest::SetUp();
        WriteScene("hall", Obj("door") + Obj("lamp"));
        WriteScene("hall_zi", Obj("shelf") + Obj("note"));
        WriteScene("cellar", Obj("box") + Obj("crate"));
        WriteScene("items", Obj("key") + Obj("coin"));
        dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
        WriteList({"hall", "hall_zi", "cellar"});
        StartGame();
        lua_register(gLuaState, "probe", StoreProbe);
        gStoreSeen = nullptr;
    }

    Kite::ScriptItem& Global(const std::string& name) { return *game->FindItem(name, nullptr); }

    // Loads what was written into the game through a profile file at the
    // path, so that log lines name the file; what was logged before is
    // forgotten first.
    bool LoadThroughFile(const ValueStore& written, const std::string& path)
    {
        ValueStore read;
        if (!written.SaveToPath(path) || !read.LoadFromPath(path))
            return false;
        // Cases in one test reuse the same path and keys, so each load has to start with nothing
        // remembered for its log lines to be counted on their own.
        ForgetLoggedBadData();
        return game->Load(read);
    }

    ValueStore Saved()
    {
        ValueStore store;
        // EXPECT is needed here because ASSERT returns without a value, which does not compile in
        // a function that returns a store. A failed save is therefore reported while the test goes
        // on.
        EXPECT_TRUE(game->Save(store));
        return Reread(store);
    }
};

TEST_F(SavedGameTest, KeysAreWrittenInTheirOrder)
{
    game->mStoryFlags = {"A", "B"};
    game->mSpawnLater = {"coin"};
    game->fShowHelp = 0.5f;
    game->fHint = 0.25f;
    game->mUsedHints = 2;
    game->mUsedSkips = 3;
    ASSERT_EQ(game->mItems.size(), 3u); // key, coin, INIT
    Kite::ScriptItem& key = game->mItems[0];
    // The crate is object 1 of screen 2, so its two keys must hold 1 and 2. The different numbers
    // would reveal an object index and a screen number that had changed places.
    key.mObject = &Object("crate", 2);
    key.mTargetObject = &Object("note", 1);
    key.mUseCount = 1;
    key.mGroup = 4;
    key.fRestX = 12;
    key.fRestY = 34;
    key.mMaxCount = 2;
    key.bFlyIn = key.bBonus = true;
    game->mItems.resize(1);

    ValueStore store;
    ASSERT_TRUE(game->Save(store));
    const std::vector<std::string> expected = {
        "SF_0", "SF_1", "mSpawnLater_0", "I.N_0",
        "fShowHelp", "bSparkles", "SF.size", "mSpawnLater.size", "mScreenSelect->mID", "fHint", "mUsedHints",
        "mUsedSkips", "mItems.size", "I.O_0", "I.OSID_0", "I.OT_0", "I.OTSID_0", "I.U_0", "I.G_0", "I.TX_0",
        "I.TY_0", "I.M_0", "I.FPU_0", "I.CE_0"};
    // The screen manager's keys follow the running game's in each list.
    const std::vector<std::string> written = WrittenKeys(store);
    // Picks the expected keys out of everything written, keeping the written order. A key that is
    // missing, doubled or moved makes the two lists differ, while keys that are not in the
    // expected list are passed over.
    std::vector<std::string> own;
    for (const std::string& k : written)
        if (std::find(expected.begin(), expected.end(), k) != expected.end())
            own.push_back(k);
    EXPECT_EQ(own, expected);
    auto at = [&](const char* k) { return std::find(written.begin(), written.end(), k) - written.begin(); };
    EXPECT_LT(at("I.N_0"), at("SNAME__0"));
    EXPECT_LT(at("I.CE_0"), at("ActiveScreenID"));
    const ValueStore read = Reread(store);
    EXPECT_EQ(read.ReadNumber("mScreenSelect->mID"), 4);
    EXPECT_EQ(read.ReadNumber("I.O_0"), 1);
    EXPECT_EQ(read.ReadNumber("I.OSID_0"), 2);
    EXPECT_EQ(read.ReadNumber("I.OT_0"), 1);
    EXPECT_EQ(read.ReadNumber("I.OTSID_0"), 1);
}

TEST_F(SavedGameTest, StoryFlagsKeepTheirGaps)
{
    // The empty flag in the middle has no string of its own, but the size still counts it. On
    // loading, slot 1 is then found absent and becomes empty, so "B" keeps index 2.
    game->mStoryFlags = {"A", "", "B"};
    const ValueStore read = Saved();
    EXPECT_EQ(read.ReadNumber("SF.size"), 3);
    EXPECT_EQ(read.ReadString("SF_0"), "A");
    EXPECT_EQ(read.Strings().count("SF_1"), 0u);
    EXPECT_EQ(read.ReadString("SF_2"), "B");
    // Four other flags are set first, to show that Load replaces the list instead of adding to it.
    game->mStoryFlags = {"X", "Y", "Z", "W"};
    // Load takes a store it may change, so the const one is copied.
    ValueStore again = read;
    ASSERT_TRUE(game->Load(again));
    // The saved screen is entered again at the end of the load, which marks
    // it visited.
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"A", "", "B", "HALL_VISITED"}));
}

TEST_F(SavedGameTest, ObjectReferencesByScreenAndIndex)
{
    // The new items land at indices 3 and 4, behind key, coin and INIT.
    game->SpawnItem("key");
    game->SpawnItem("coin");
    ASSERT_EQ(game->mItems.size(), 5u);
    game->mItems[3].mObject = &Object("door"); // object 0 of screen 0
    game->mItems[3].fRestX = 10.7f;
    game->mItems[3].fRestY = -3.2f;
    const ValueStore read = Saved();
    // Zeros are left out of the store, so a reference to object 0 of screen 0 writes neither key.
    // An item without an object must then write -1, or its absence would read back as the door.
    EXPECT_EQ(read.Numbers().count("I.O_3"), 0u);
    EXPECT_EQ(read.Numbers().count("I.OSID_3"), 0u);
    EXPECT_EQ(read.ReadNumber("I.O_4"), -1);
    EXPECT_EQ(read.ReadNumber("I.TX_3"), 10);
    // The fraction is cut toward zero: -3.2 becomes -3, where rounding down would give -4.
    EXPECT_EQ(read.ReadNumber("I.TY_3"), -3);

    // Load takes each saved item's template by name from the list the game has at that moment.
    // With only key and coin left in it, the saved INIT finds none, yet still takes its place so
    // that later indices do not shift.
    game->mItems.clear();
    game->mItems.emplace_back().mName = "key";
    game->mItems.emplace_back().mName = "coin";
    ValueStore again = read;
    ASSERT_TRUE(game->Load(again));
    ASSERT_EQ(game->mItems.size(), 5u);
    EXPECT_EQ(game->mItems[3].mName, "key");
    EXPECT_EQ(game->mItems[3].mObject, &Object("door"));
    EXPECT_EQ(game->mItems[3].fRestX, 10);
    EXPECT_EQ(game->mItems[3].fInvY, -3);
    EXPECT_EQ(game->mItems[3].mUseCount, 0);
    EXPECT_EQ(game->mItems[4].mObject, nullptr);
    EXPECT_EQ(game->mItems[2].mName, "") << "INIT has no template in the new list: a default item";
    EXPECT_EQ(game->mItems[2].mUseCount, -1);
}

TEST_F(SavedGameTest, WaitingCommandsRunIntoTheSave)
{
    // Save runs the waiting commands at once instead of storing them. The door is shown although
    // its five seconds have not passed, so the store holds the finished state and a load starts
    // with an empty queue.
    Object("door").bHidden = true;
    ASSERT_TRUE(Run("DELAY=5 SHOW=door"));
    ASSERT_EQ(game->DelayedCommandCount(), 1);
    ValueStore store;
    ASSERT_TRUE(game->Save(store));
    EXPECT_FALSE(Object("door").bHidden);
    EXPECT_EQ(game->DelayedCommandCount(), 0);
    ValueStore read = Reread(store);
    ASSERT_TRUE(game->Load(read));
    EXPECT_EQ(game->DelayedCommandCount(), 0);
}

TEST_F(SavedGameTest, SaveLeavesAnInventoryCloseUpForItsParent)
{
    Kite::ScreenEntry& closeUp = Screens().Screens[1];
    closeUp.mParentName = "HALL";
    closeUp.bFromInventory = true;
    Screens().ChangeScreen(1);
    ASSERT_EQ(Screens().ActiveScreenID, 1);
    // The store is dropped here, because the test is about what saving does to the running game:
    // it moves from the close-up to the parent screen.
    Saved();
    EXPECT_EQ(Screens().ActiveScreenID, 0);
    // A close-up opened from the scene stays.
    closeUp.bFromInventory = false;
    Screens().ChangeScreen(1);
    Saved();
    EXPECT_EQ(Screens().ActiveScreenID, 1);
}

TEST_F(SavedGameTest, BuildAndBonusFlagsFollowTheGameNotTheSave)
{
    // The saved list names both flags, but neither the application's setting nor the bonus chapter
    // is on, so Load takes them out and keeps "A".
    game->mStoryFlags = {"CEBUILD", "CEGAME", "A"};
    ValueStore read = Saved();
    ASSERT_TRUE(game->Load(read));
    EXPECT_FALSE(Flag("CEBUILD"));
    EXPECT_FALSE(Flag("CEGAME"));
    EXPECT_TRUE(Flag("A"));

    app->SetString("CEBUILD", "TRUE");
    game->bBonusChapter = true;
    // Now the save holds neither flag, and Load has to add both from the game's own state.
    game->mStoryFlags = {"A"};
    read = Saved();
    ASSERT_TRUE(game->Load(read));
    EXPECT_TRUE(Flag("CEBUILD"));
    EXPECT_TRUE(Flag("CEGAME"));
    app->SetString("CEBUILD", "true");
    ASSERT_TRUE(game->Load(read));
    EXPECT_FALSE(Flag("CEBUILD")) << "only the exact text TRUE counts";
}

TEST_F(SavedGameTest, AStoreWithoutAGameLoadsNothing)
{
    // This store has no "mScreenSelect->mID". The stores built by hand in the tests that expect a
    // load to succeed all write that key, and without it Load returns false.
    ValueStore store;
    store.WriteNumber("fHint", 0.1f);
    store.WriteInt("SF.size", 1);
    store.WriteString("SF_0", "Z");
    ValueStore read = Reread(store);
    game->mStoryFlags = {"A"};
    game->fHint = 0.75f;
    EXPECT_FALSE(game->Load(read));
    // The refusal must come before anything is assigned. The store offers "Z" and 0.1, yet the old
    // flag and hint value remain.
    EXPECT_EQ(game->mStoryFlags, std::vector<std::string>{"A"});
    EXPECT_FLOAT_EQ(game->fHint, 0.75f);
}

TEST_F(SavedGameTest, CountsAndPositionsFromAFileAreBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A negative or NaN count becomes 0, 2.9 loses its fraction and gives 2, and 1e9 is held at
    // 65536. Without that limit a damaged count would make the load build a huge list.
    struct Case {
        float flags, spawns;
        size_t flagCount;
    } cases[] = {{-4, -3, 0}, {nan, nan, 0}, {2.9f, 0, 2}, {1e9f, 0, 65536}};
    for (const Case& c : cases) {
        ValueStore store;
        store.WriteInt("mScreenSelect->mID", 4);
        store.WriteNumber("SF.size", c.flags);
        store.WriteNumber("mSpawnLater.size", c.spawns);
        ValueStore read = Reread(store);
        ASSERT_TRUE(game->Load(read));
        EXPECT_EQ(game->mStoryFlags.size(), c.flagCount) << c.flags;
        EXPECT_TRUE(game->mSpawnLater.empty());
    }

    ValueStore store;
    store.WriteInt("mScreenSelect->mID", 4);
    store.WriteInt("mItems.size", 3);
    for (int i = 0; i < 3; ++i)
        store.WriteString(("I.N_" + std::to_string(i)).c_str(), "key");
    // No screen is written for this item, so it reads as 0, and the object index alone is out of
    // range. The next two items have a good index but a screen above and a screen below the valid
    // range.
    store.WriteInt("I.O_0", 999); // no such object on screen 0
    store.WriteInt("I.O_1", 1);
    store.WriteInt("I.OSID_1", 7); // no such screen
    store.WriteInt("I.O_2", 1);
    store.WriteInt("I.OSID_2", -1);
    store.WriteNumber("I.TX_0", nan);
    store.WriteNumber("I.TY_0", -1e20f);
    ValueStore read = Reread(store);
    ASSERT_TRUE(game->Load(read));
    ASSERT_EQ(game->mItems.size(), 3u);
    for (const Kite::ScriptItem& item : game->mItems)
        EXPECT_EQ(item.mObject, nullptr);
    EXPECT_EQ(game->mItems[0].fRestX, 0);
    // -1e20 is held at the lowest int, -2147483648. That is a power of two, so the float
    // comparison is exact.
    EXPECT_EQ(game->mItems[0].fRestY, static_cast<float>(std::numeric_limits<int>::min()));
}

TEST_F(SavedGameTest, LoadPutsTheHeldItemBackFirst)
{
    game->SpawnItem("key");
    // The held item points into mItems, which Load fills anew. A pointer kept across the load
    // would refer to an element that has been replaced.
    Screens().mHeldItem = &game->mItems.back();
    ValueStore read = Saved();
    ASSERT_TRUE(game->Load(read));
    EXPECT_EQ(Screens().mHeldItem, nullptr);
}

TEST_F(SavedGameTest, ScriptsReachTheStoreOnlyDuringSaveAndLoad)
{
    ASSERT_TRUE(RunLuaString("function save() probe() saves = (saves or 0) + 1 end "
                             "function load() probe() loads = (loads or 0) + 1 end"));
    // A store is already set before the save, so the test can tell whether Save and Load restore
    // the previous one or merely clear it.
    ValueStore outer;
    SetLuaStore(&outer);
    ValueStore store;
    ASSERT_TRUE(game->Save(store));
    EXPECT_EQ(gStoreSeen, &store);
    EXPECT_EQ(gCurrentStore, &outer);
    ValueStore read = Reread(store);
    ASSERT_TRUE(game->Load(read));
    EXPECT_EQ(gStoreSeen, &read);
    EXPECT_EQ(gCurrentStore, &outer);
    EXPECT_EQ(LuaNumber("saves"), 1);
    EXPECT_EQ(LuaNumber("loads"), 1);
    // The global still points at a local of this test and has to be reset before that local goes
    // out of scope.
    SetLuaStore(nullptr);
}

TEST_F(SavedGameTest, ListsAreSavedNoLongerThanTheyLoad)
{
    // With a limit of 65536 this makes lists of 65538. The last index written must be 65535, and
    // the stored size must agree with it.
    const size_t over = kMaxSavedCount + 2;
    game->mStoryFlags.clear();
    for (size_t i = 0; i < over; ++i)
        game->mStoryFlags.push_back("f" + std::to_string(i));
    game->mSpawnLater.assign(over, "key");
    game->mItems.resize(over);
    const ValueStore read = Saved();
    EXPECT_EQ(read.ReadNumber("SF.size"), kMaxSavedCount);
    EXPECT_EQ(read.ReadNumber("mSpawnLater.size"), kMaxSavedCount);
    EXPECT_EQ(read.ReadNumber("mItems.size"), kMaxSavedCount);
    EXPECT_EQ(read.Strings().count("SF_65535"), 1u);
    EXPECT_EQ(read.Strings().count("SF_65536"), 0u);
    EXPECT_EQ(read.Strings().count("mSpawnLater_65536"), 0u);
    // A default item has a use count of -1, which is not zero and so is written. That makes this
    // key a usable sign of the last item saved.
    EXPECT_EQ(read.Numbers().count("I.U_65535"), 1u);
    EXPECT_EQ(read.Numbers().count("I.U_65536"), 0u);

    // Spawning stops where a saved game ends.
    game->mItems.resize(static_cast<size_t>(kMaxSavedCount));
    EXPECT_FALSE(game->SpawnItem("key"));
    EXPECT_EQ(game->mItems.size(), static_cast<size_t>(kMaxSavedCount));
    // One free place is enough again: the list goes from 65535 items back to the limit of 65536.
    game->mItems.pop_back();
    EXPECT_TRUE(game->SpawnItem("key"));
    EXPECT_EQ(game->mItems.back().mName, "key");
}

TEST_F(SavedGameTest, ALongSpawnListSpawnsEachNameFromItsTemplate)
{
    // Names looked up through the spawn's index find what FindItem finds:
    // the first item of the name, case ignored; a name without one spawns
    // nothing.
    game->mItems.emplace_back().mName = "KEY"; // a second "key", never the template
    game->mItems.back().mMaxCount = 9;
    // Of these five names "Key", "coin" and "key" have a template, while "nothing" and the empty
    // name do not, so three items are added.
    game->mSpawnLater = {"Key", "nothing", "coin", "key", ""};
    const size_t before = game->mItems.size();
    game->ProcessSpawnLater();
    ASSERT_EQ(game->mItems.size(), before + 3);
    EXPECT_EQ(game->mItems[before].mName, "key");
    EXPECT_EQ(game->mItems[before + 1].mName, "coin");
    EXPECT_EQ(game->mItems[before + 2].mName, "key");
    EXPECT_EQ(game->mItems[before].mMaxCount, 1) << "copied from the first key";
    // Spawning also sets the timer of the template it copied. That shows which of the two keys
    // served, apart from the count of 9 that only the second one carries.
    EXPECT_FLOAT_EQ(game->mItems[0].fTimer, 0.1f);
    EXPECT_EQ(game->mItems[before - 1].fTimer, 0) << "the second KEY is no template";
    EXPECT_TRUE(game->mSpawnLater.empty());
}

TEST_F(SavedGameTest, SetRefusesAFlagTheSaveCannotHold)
{
    // The first name is exactly as long as a store can hold and the second is one byte longer. The
    // refused SET must not stop the command after it.
    const std::string longest(ValueStore::kMaxText, 'f'), tooLong(ValueStore::kMaxText + 1, 'g');
    LogCapture log(LogCapture::Written::Forgotten);
    ASSERT_TRUE(Run("SET=" + longest + " SET=" + tooLong + " SET=after"));
    EXPECT_TRUE(Flag(longest));
    EXPECT_FALSE(Flag(tooLong));
    EXPECT_TRUE(Flag("after"));
    EXPECT_EQ(log.Count({"SET", "255 bytes or more", "ggg"}), 1) << log.All();
    // Saved and loaded, the flags are the same.
    const std::vector<std::string> flags = game->mStoryFlags;
    ValueStore read = Saved();
    ASSERT_TRUE(game->Load(read));
    for (const std::string& flag : flags)
        EXPECT_TRUE(Flag(flag)) << flag.size();
    EXPECT_FALSE(Flag(""));
}

TEST_F(SavedGameTest, SetStopsAtTheFlagsASavedGameHolds)
{
    game->mStoryFlags.clear();
    for (int i = 0; i < kMaxSavedCount; ++i)
        game->mStoryFlags.push_back("f" + std::to_string(i));
    LogCapture log(LogCapture::Written::Forgotten);
    // Two new flags are refused with a single log line between them. "f7" is already set and needs
    // no room, so it gives no cause for another.
    ASSERT_TRUE(Run("SET=one_more SET=another SET=f7"));
    EXPECT_FALSE(Flag("one_more"));
    EXPECT_EQ(game->mStoryFlags.size(), static_cast<size_t>(kMaxSavedCount));
    EXPECT_EQ(log.Count({"SET", "story flags are set already"}), 1) << log.All();
    // What is set is what a saved game holds.
    ValueStore read = Saved();
    ASSERT_TRUE(game->Load(read));
    // Entering the saved screen at the end of a load would add its visited flag, but the full list
    // has no room for it either, so the size stays the same.
    EXPECT_EQ(game->mStoryFlags.size(), static_cast<size_t>(kMaxSavedCount));
    EXPECT_TRUE(Flag("f65535"));
}

TEST_F(SavedGameTest, NumbersTheGameCannotUseAreCleanedAndNamedWithTheFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN and infinite values fall back to a default, so an infinite hint becomes 0 and not the
    // upper bound of 1. Finite values are held to the range instead: a hint of 5 becomes 1, 3e9
    // uses become INT_MAX and -4 uses become 0. A help value of 2.5 is accepted as it is, which is
    // why the third case logs three lines and not four.
    struct Case {
        float hint, help, used;
        float wantHint, wantHelp;
        int wantUsed;
        int logged; // lines naming the file
    } cases[] = {{nan, nan, nan, 0, 1, 0, 4},
                 {inf, -inf, 3e9f, 0, 1, INT_MAX, 4},
                 {5, 2.5f, -4, 1, 2.5f, 0, 3},
                 {0.25f, 0.5f, 7, 0.25f, 0.5f, 7, 0}};
    const std::string path = dir.Path() + "/3.profile";
    for (const Case& c : cases) {
        ValueStore written;
        written.WriteInt("mScreenSelect->mID", 4);
        written.WriteNumber("fHint", c.hint);
        written.WriteNumber("fShowHelp", c.help);
        written.WriteNumber("mUsedHints", c.used);
        written.WriteNumber("mUsedSkips", c.used);
        LogCapture log;
        ASSERT_TRUE(LoadThroughFile(written, path));
        EXPECT_EQ(game->fHint, c.wantHint) << c.hint;
        EXPECT_EQ(game->fShowHelp, c.wantHelp) << c.help;
        EXPECT_EQ(game->mUsedHints, c.wantUsed) << c.used;
        EXPECT_EQ(game->mUsedSkips, c.wantUsed) << c.used;
        const int lines = log.Count({path, "fHint"}) + log.Count({path, "fShowHelp"}) +
                          log.Count({path, "mUsedHints"}) + log.Count({path, "mUsedSkips"});
        EXPECT_EQ(lines, c.logged) << log.All();
    }
}

TEST_F(SavedGameTest, ReferencesTheGameCannotFollowAreNamedWithTheFile)
{
    // The game has three screens. The first case has the right number but an unknown object, the
    // second a valid object but the wrong number of screens, and the third nothing to report.
    struct Case {
        int screens, object;
        const char* line;
    } cases[] = {{3, 999, "names an object that the game does not have"},
                 {4, 0, "saved with 4 screens where the game has 3"},
                 {3, 0, nullptr}};
    const std::string path = dir.Path() + "/4.profile";
    for (const Case& c : cases) {
        ValueStore written;
        written.WriteInt("mScreenSelect->mID", 4);
        written.WriteInt("Screens.size", c.screens);
        written.WriteInt("mItems.size", 1);
        written.WriteString("I.N_0", "key");
        written.WriteInt("I.O_0", c.object);
        LogCapture log;
        ASSERT_TRUE(LoadThroughFile(written, path));
        // Counting every line with the path makes sure that one problem is reported once and
        // brings no second complaint with it.
        EXPECT_EQ(log.Count({path}), c.line ? 1 : 0) << log.All();
        if (c.line) {
            EXPECT_EQ(log.Count({path, c.line}), 1) << log.All();
        }
    }
}

TEST_F(SavedGameTest, ContinueCallsNoLibraryFunctionOfAHooksName)
{
    // The game defines no "load" (nor "save"): the library's "load" is not
    // called with nothing to load.
    LogCapture log(LogCapture::Written::Forgotten);
    ValueStore read = Saved();
    ASSERT_TRUE(game->Load(read));
    // Lua's own "load" raises a "bad argument" error when it is called without one, so that text
    // would show that the hook had reached the library function.
    EXPECT_EQ(log.Count({"bad argument"}), 0) << log.All();
    EXPECT_EQ(log.Count({"script error"}), 0) << log.All();
}

// The inventory scene's init block and the game's main.xml both give a
// global item named "INIT"; only the second has the game's actions.
class TwoInitItemsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteScene("hall", Obj("door"));
        // The init block puts an INIT without actions ahead of the key, and main.xml's INIT comes
        // last, so a search by name meets the wrong one first.
        WriteScene("items", Obj("key"), "<init script=\"\"/>");
        dir.Write("data/xml/main.xml",
                  "<items><item name=\"INIT\">" + Act("greet", "SET=greeted") + "</item></items>");
        WriteList({"hall"});
        StartGame();
    }
};

TEST_F(TwoInitItemsTest, ContinueKeepsEachItemOfASharedName)
{
    ASSERT_EQ(game->mItems.size(), 3u); // INIT, key, INIT
    ASSERT_EQ(game->mItems[2].mName, "INIT");
    ValueStore store;
    ASSERT_TRUE(game->Save(store));
    ValueStore read = Reread(store);
    ASSERT_TRUE(game->Load(read));
    ASSERT_EQ(game->mItems.size(), 3u);
    // If both saved items took the first INIT as their template, the greet action would be lost.
    // Each one has to be paired with its own: the first still has no actions, and the last still
    // answers.
    EXPECT_TRUE(game->mItems[0].mActions.empty());
    ASSERT_TRUE(Run("ACTION=greet"));
    EXPECT_TRUE(Flag("greeted")) << "main.xml's INIT answers its action after the load";
}

} // namespace
