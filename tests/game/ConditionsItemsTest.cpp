/*
 * Runs single script commands against a small game of two screens and checks either the answer a
 * command returns or the state it leaves behind. The fixture writes the scenes, starts the game
 * and puts a few room objects into special states, so each test begins from the same room. Test()
 * then parses a text, binds it to that room and executes its first command directly. Conditions
 * are judged by the returned bool; other commands are judged by the items, the screens, the menu's
 * counters or the application.
 */
#include "GameFixture.h"

#include "base/Random.h"

namespace {

class ConditionsItemsTest : public GameTest {
protected:
    // The order matters: the scene files must exist before StartGame() loads them, and the three
    // object states at the end can only be set on objects that are already loaded.
    void SetUp() override
    {
        GameTest::SetUp();
        // Obj() writes a script block only when it gets a script or actions, so the chest is the
        // one room object here that has one; tests needing a screen item use it.
        WriteScene("room", Obj("shown") + Obj("hidden") + Obj("locked", "", "", "disabled=\"true\"") +
                               Obj("faded") + Obj("ghost") + Obj("chest", "", Act("click", "TIP=MSG_CHEST")) +
                               Obj("lamp") + Obj("lamp_shadow"));
        WriteScene("hall", Obj("door"));
        // The inventory scene gives the global item templates.
        WriteScene("items", Obj("coin") + Obj("gem") + Obj("key"));
        dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
        WriteList({"room", "hall"});
        StartGame();
        Object("hidden").bHidden = true;
        Object("faded").mFlags |= kObjectFadingOut;
        Object("ghost").bInvisible = true;
    }
    // Runs one command with a bound target, as a screen item of the room.
    bool Test(const std::string& text, Kite::ScriptItem* item = nullptr)
    {
        // Only list[0] is executed, so the text must hold at least one command and whatever
        // follows the first is ignored. Use Run() for sequences and for DELAY.
        Kite::CommandList list;
        Kite::Player::ParseCommands(text, list);
        game->BindCommandTargets(list, 0);
        return game->ExecuteCommand(list[0].mCode, list[0].mArgument, item ? item->mObject : nullptr,
                                    list[0].mTarget, item, false);
    }
    // Dereferences the lookup unchecked, so the name must belong to a global item.
    Kite::ScriptItem& Global(const std::string& name) { return *game->FindItem(name, nullptr); }
};

TEST_F(ConditionsItemsTest, ObjectConditions)
{
    // The paired conditions are not plain opposites: an unknown object name answers true to both
    // IFVISIBLE and IFHIDDEN, and to both IFACTIVE and IFDISABLED. A fading object already counts
    // as hidden although its bHidden is not set.
    const std::pair<const char*, bool> cases[] = {
        {"IFVISIBLE=shown", true}, {"IFVISIBLE=hidden", false}, {"IFVISIBLE=ghost", false},
        {"IFVISIBLE=nothing", true}, {"IFHIDDEN=shown", false}, {"IFHIDDEN=hidden", true},
        {"IFHIDDEN=faded", true}, {"IFHIDDEN=ghost", true}, {"IFHIDDEN=nothing", true},
        {"IFACTIVE=shown", true}, {"IFACTIVE=locked", false}, {"IFACTIVE=hidden", false},
        {"IFACTIVE=faded", false}, {"IFACTIVE=nothing", true}, {"IFDISABLED=locked", true},
        {"IFDISABLED=shown", false}, {"IFDISABLED=nothing", true}, {"IFENABLED=locked", false},
        {"IFENABLED=shown", true}, {"IFENABLED", true}, {"IFSCENE=room", true}, {"IFSCENE=HALL", false},
        {"IFSCENE=cellar", false}, {"IFSURVEY", false}, {"IFCLUE=x", true}, {"IFNOTCLUE=x", true},
        {"IFSET=a", false}, {"IFCLEAR=a", true},
    };
    for (const auto& [text, answer] : cases)
        EXPECT_EQ(Test(text), answer) << text;
    // An empty argument tests the item's own object.
    Kite::ScriptItem* chest = Item("chest");
    chest->mObject->bHidden = true;
    EXPECT_FALSE(Test("IFVISIBLE", chest));
    EXPECT_TRUE(Test("IFHIDDEN", chest));
}

TEST_F(ConditionsItemsTest, InventoryConditions)
{
    EXPECT_FALSE(Test("IFHAVE=coin"));
    EXPECT_TRUE(Test("IFNOTHAVE=coin"));
    ASSERT_TRUE(game->SpawnItem("coin"));
    // The different case still names the coin template, so this adds a second coin.
    ASSERT_TRUE(game->SpawnItem("COIN"));
    EXPECT_TRUE(Test("IFHAVE=Coin"));
    EXPECT_FALSE(Test("IFNOTHAVE=coin"));
    EXPECT_FALSE(Test("IFHAVE=nothing"));
    EXPECT_FALSE(Test("IFUSED=coin"));
    // An item counts as used once mUseCount reaches mMaxCount.
    game->mItems.back().mUseCount = game->mItems.back().mMaxCount;
    EXPECT_TRUE(Test("IFUSED=coin"));
    // IFCOUNT counts the items in play named exactly like the running item.
    game->SpawnItem("coin");
    Kite::ScriptItem& templ = Global("coin");
    // Three coins have been spawned by now and one of them is used up, so the expected count is 2
    // and not 3.
    EXPECT_TRUE(Test("IFCOUNT=2", &templ));
    EXPECT_FALSE(Test("IFCOUNT=3", &templ));
    EXPECT_TRUE(Test("IFCOUNT=0")) << "without an item nothing is counted";
}

TEST_F(ConditionsItemsTest, RandomConditionDrawsOneNumber)
{
    for (const char* text : {"IFRND", "IFRND=30", "IFRND=0", "IFRND=100", "IFRND=-2147483648", "IFRND=99999999999"}) {
        for (uint32_t seed = 1; seed < 40; ++seed) {
            Kite::SRand(seed);
            const int r = Kite::Rand() % 100;
            // Seeding again with the same value makes the command draw the very number just stored
            // in r, so its answer can be predicted.
            Kite::SRand(seed);
            const std::string argument = std::string(text).size() > 5 ? std::string(text).substr(6) : "";
            // The wide type keeps 100 - n from overflowing: for -2147483648 it is 2147483748, more
            // than a 32-bit int holds.
            const long long n = argument.empty() ? 0 : ParseInt(argument);
            // Without an argument r must be 51 or more. With 30 it must be 71 or more, with 100 it
            // must be 1 or more, and 0 can't pass because r stays below 100.
            EXPECT_EQ(Test(text), argument.empty() ? r > 50 : r > 100 - n) << text << " seed " << seed;
        }
    }
}

TEST_F(ConditionsItemsTest, FlagsAreExactTexts)
{
    game->mStoryFlags = {"a", "b", "a"};
    Test("CLEAR=a");
    // CLEAR takes out the first match only, so the second "a" stays.
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"b", "a"}));
    Test("SET=b");
    Test("SET=B");
    // SET adds no duplicate, but "B" differs from "b" by case and becomes a flag of its own,
    // unlike item names, which match in either case.
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"b", "a", "B"}));
    EXPECT_FALSE(Test("IFSET=A"));
}

TEST_F(ConditionsItemsTest, AddSpawnsOrAsksTheDialog)
{
    ASSERT_TRUE(RunLuaString("function DialogAddItem() asked = FOUNDITEM end"));
    Kite::ScriptItem* chest = Item("chest");
    // A panel offset that isn't zero shows that it enters the spawn position: the chest's x of 100
    // plus 7 gives 107.
    Screens().mGuiPanel->fOffsetX = 7;
    // The "!" makes the item wait in mSpawnLater while the script's dialog function is called with
    // the name in capitals.
    Test("ADD=!gem", chest);
    EXPECT_EQ(LuaText("asked"), "GEM");
    EXPECT_EQ(game->mSpawnLater, (std::vector<std::string>{"gem"}));
    EXPECT_FALSE(Test("IFHAVE=gem"));
    EXPECT_EQ(game->mSpawnX, 107);
    EXPECT_EQ(game->mSpawnY, 50);
    EXPECT_TRUE(Screens().bSavePending);

    Test("ADD=coin", chest);
    EXPECT_TRUE(game->mSpawnLater.empty());
    EXPECT_TRUE(Test("IFHAVE=gem")) << "what waited is spawned with the new item";
    EXPECT_TRUE(Test("IFHAVE=coin"));
    // The new coin is last in the list, after the gem that waited.
    const Kite::ScriptItem& coin = game->mItems.back();
    EXPECT_EQ(coin.mName, "coin");
    EXPECT_EQ(coin.mUseCount, 0);
    EXPECT_TRUE(coin.bFlyIn);
    EXPECT_EQ(coin.mFlyFromX, 107);
    EXPECT_FLOAT_EQ(Global("coin").fTimer, 0.1f);

    // A name that no global item has queues nothing.
    Test("ADD=nothing", chest);
    EXPECT_TRUE(game->mSpawnLater.empty());
}

TEST_F(ConditionsItemsTest, UseRemoveGroupAlias)
{
    game->SpawnItem("key");
    Kite::ScriptItem& key = game->mItems.back();
    Test("USE=3", &key);
    EXPECT_EQ(key.mMaxCount, 3);
    // USE with a number changes the template as well as the spawned item.
    EXPECT_EQ(Global("key").mMaxCount, 3);
    Test("USE", &key);
    EXPECT_EQ(key.mMaxCount, 4);
    // While an item is held, USE raises the held item's count by one.
    Screens().mHeldItem = &key;
    // The argument is ignored while an item is held: the count goes from 4 to 5, not to 9.
    Test("USE=9", &key);
    EXPECT_EQ(key.mMaxCount, 5);
    Test("REMOVE=KEY");
    // REMOVE uses the item up by raising mUseCount to mMaxCount, here 5. It stays in the list, so
    // the reference is still valid.
    EXPECT_EQ(key.mUseCount, 5);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    EXPECT_EQ(Global("key").mUseCount, -1) << "templates stay templates";
    Test("GROUP=4", &key);
    Test("ALIAS=2", &key);
    EXPECT_EQ(key.mGroup, 4);
    EXPECT_EQ(key.mAlias, 2);
}

TEST_F(ConditionsItemsTest, TipsAndMessages)
{
    Kite::ScriptItem* chest = Item("chest");
    // The flag comes from the TIP in the chest's click action; the difficulty check below depends
    // on it.
    ASSERT_TRUE(chest->bClickTip);
    menu.difficulty = 2;
    Test("TIP=MSG_A", chest);
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "");
    // Without an item the tip appears even at difficulty 2, which has just silenced the chest's.
    Test("TIP=MSG_B");
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "MSG_B");
    menu.difficulty = 1;
    Test("TIP=MSG_A", chest);
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "MSG_A");
}

TEST_F(ConditionsItemsTest, FreezeQuitShutdown)
{
    Test("FREEZE=2.5");
    EXPECT_FLOAT_EQ(Screens().fFreeze, 2.5f);
    Test("FREEZE");
    // A bare FREEZE stores -1 rather than 0.
    EXPECT_FLOAT_EQ(Screens().fFreeze, -1);
    EXPECT_FALSE(Test("QUIT"));
    EXPECT_EQ(menu.returnRequests, 1);
    EXPECT_EQ(menu.finishedMarks, 0);
    EXPECT_FALSE(Test("QUIT=1"));
    // Only QUIT with the argument 1 marks the game finished; the bare form just asks for the menu.
    EXPECT_EQ(menu.finishedMarks, 1);
    EXPECT_FALSE(Test("CLEANVIDEOS"));
    EXPECT_FALSE(app->bQuit);
    EXPECT_FALSE(Test("SHUTDOWN"));
    EXPECT_TRUE(app->bQuit);
}

TEST_F(ConditionsItemsTest, CursorTakesAnObject)
{
    game->SpawnItem("key");
    Kite::ScriptItem& key = game->mItems.back();
    McfObject& lamp = Object("lamp");
    // A faint start value shows that taking the object makes it fully opaque.
    lamp.fAlpha = 10;
    Test("CURSOR=lamp", &key);
    EXPECT_EQ(Screens().mHeldItem, &key);
    EXPECT_EQ(key.mCursorObject, &lamp);
    EXPECT_EQ(lamp.fAlpha, 255);
    EXPECT_TRUE(Object("lamp_shadow").bHidden);
    Test("CURSORX=4", &key);
    Test("CURSORY=-3", &key);
    // No item is passed, so the angle goes to the cursor object of the held item.
    Test("CURSORANG=45");
    EXPECT_EQ(key.mHotspotX, 4);
    EXPECT_EQ(key.mHotspotY, -3);
    EXPECT_FLOAT_EQ(lamp.fAngle, 45);

    // Letting go puts the object back where it was.
    lamp.fX = 500;
    key.bCursorFlag = true;
    // A name that matches no object releases the held item.
    Test("CURSOR=no_such_cursor", &key);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    EXPECT_FALSE(key.bCursorFlag);
    EXPECT_EQ(lamp.fX, lamp.fHomeX);
    EXPECT_FALSE(Object("lamp_shadow").bHidden);
    EXPECT_EQ(key.mHoverCursor, nullptr);
}

TEST_F(ConditionsItemsTest, CursorNeverHoldsAOneOffItem)
{
    Kite::ScriptItem loose;
    loose.mName = "loose";
    // This item is a local in none of the game's lists. It gets its cursor object, but mHeldItem
    // must not point to it.
    Test("CURSOR=lamp", &loose);
    EXPECT_EQ(Screens().mHeldItem, nullptr);
    EXPECT_EQ(loose.mCursorObject, &Object("lamp"));
    Test("CURSOR=lamp");
    EXPECT_EQ(Screens().mHeldItem, nullptr) << "no item, nothing happens";
}

TEST_F(ConditionsItemsTest, NumbersBeyondAFloatReadAsZero)
{
    game->SpawnItem("key");
    Kite::ScriptItem& key = game->mItems.back();
    // The key has to hold the lamp, or CURSORANG would have no object to turn in the cases below.
    Test("CURSOR=lamp", &key);
    Kite::ScriptItem& chest = *Item("chest");
    struct Case {
        const char* text;
        // Read through a function so that the value is fetched after the command has run.
        std::function<float()> value;
    };
    const Case cases[] = {
        {"FREEZE=1e39", [this] { return Screens().fFreeze; }},
        {"FREEZE=-1e39", [this] { return Screens().fFreeze; }},
        {"ALPHASPEED=1e39", [this] { return Object("chest").fFadeSpeed; }},
        {"CURSORANG=-1e39", [this] { return Object("lamp").fAngle; }},
    };
    for (const Case& c : cases) {
        // Reset to 7 for every case, so that a zero can only come from the command. The largest
        // float is about 3.4e38, which 1e39 exceeds.
        Screens().fFreeze = 7;
        Object("chest").fFadeSpeed = 7;
        Object("lamp").fAngle = 7;
        Test(c.text, &chest);
        EXPECT_EQ(c.value(), 0.0f) << c.text;
    }

    // A delay beyond a float runs at once instead of never, so it does not
    // hold the autosave back for ever.
    Run("DELAY=1e39 SET=late");
    // The step is in hundredths of a second, so this passes just 0.01 s.
    game->UpdateDelayedCommands(1);
    EXPECT_TRUE(Flag("late"));
    EXPECT_EQ(game->DelayedCommandCount(), 0);
}

} // namespace
