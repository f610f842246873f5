/*
 * Puts the game under scripts that grow, shrink or re-enter the lists and calls they are part of,
 * and checks the state it ends in. The first fixture builds one room and a set of global items,
 * with init actions supplied by each test; the second builds scripts that multiply without end and
 * reads the log for the limit that stopped them. A Lua counter tells how often a script ran, story
 * flags tell whether the commands after the critical one were reached, and a call depth of 0 tells
 * that nested calls have unwound.
 */
#include "GameFixture.h"
#include "base/DataLog.h"
#include "support/LogCapture.h"

// Scripts run actions that change the lists they run from, spawn from
// inside spawning and run actions from actions; none of it may reach freed
// memory or recurse without end.
namespace {

class RunningGameSafetyTest : public GameTest {
protected:
    // initActions go to the room's init, globalInit to that of the items scene, which is not in
    // the list and so adds no screen. The Lua counter is defined after StartGame, so actions with
    // count=1 are meant to run only once this has returned.
    void StartRoom(const std::string& initActions, const std::string& globalInit = "")
    {
        // "once" deletes itself with its first command while two SETs of the same action are still
        // to run.
        WriteScene("room", Obj("box", "", Act("once", "DELETEACTION=once SET=a SET=b") +
                                              Act("deep", "count=1 ACTION=deep")),
                   "<init script=\"\">" + initActions + "</init>");
        WriteScene("items", Obj("coin", "", Act("grow", GrowText())) +
                                Obj("gem"),
                   "<init script=\"\">" + globalInit + "</init>");
        WriteList({"room"});
        StartGame();
        ASSERT_TRUE(RunLuaString("runs = 0 function count(v) runs = runs + 1 end"));
    }
    // The forty ADDs come first so that GROUP and SET act on the coin after the item list has
    // grown around it.
    static std::string GrowText()
    {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "ADD=gem ";
        return text + "GROUP=7 SET=grown";
    }
    // Skips entries with a negative mUseCount: the template an item is spawned from has -1, a
    // fresh copy 0.
    int Count(const std::string& name)
    {
        int n = 0;
        for (const Kite::ScriptItem& item : game->mItems)
            n += item.mName == name && item.mUseCount >= 0;
        return n;
    }
};

TEST_F(RunningGameSafetyTest, AnItemKeepsItsPlaceWhileItsListGrows)
{
    StartRoom("");
    ASSERT_TRUE(game->SpawnItem("coin"));
    // This reference is held across forty spawns, and the commands being run belong to the coin
    // itself. If mItems moved its elements while growing, both would dangle.
    Kite::ScriptItem& coin = game->mItems.back();
    const int grow = coin.FindActionByName("grow");
    ASSERT_GE(grow, 0);
    game->RunCommands(coin.mActions[static_cast<size_t>(grow)].mCommands, &coin, false);
    EXPECT_EQ(Count("gem"), 40);
    EXPECT_EQ(coin.mGroup, 7);
    EXPECT_TRUE(Flag("grown"));

    // Screens follow the same rule: one listed and 40 added make 41, and the first keeps its
    // address.
    Kite::ScreenEntry* first = &Screens().Screens[0];
    for (int i = 0; i < 40; ++i)
        Screens().AddScreen("room", "");
    EXPECT_EQ(first, &Screens().Screens[0]);
    EXPECT_EQ(Screens().ScreenCount(), 41);
}

TEST_F(RunningGameSafetyTest, DeletingTheRunningActionLetsItFinish)
{
    StartRoom("");
    Run("ACTION=once", Item("box"));
    EXPECT_TRUE(Flag("a"));
    EXPECT_TRUE(Flag("b"));
    EXPECT_EQ(Item("box")->FindActionByName("once"), -1);
}

TEST_F(RunningGameSafetyTest, SpawningFromASpawnAction)
{
    StartRoom(Act("SPAWN_COIN", "ADD=gem"));
    // Spawning the queued coin triggers the room's SPAWN_COIN, which adds a gem while the queue is
    // still being processed.
    game->mSpawnLater = {"coin"};
    game->ProcessSpawnLater();
    EXPECT_EQ(Count("coin"), 1);
    EXPECT_EQ(Count("gem"), 1);
    EXPECT_TRUE(game->mSpawnLater.empty());
}

TEST_F(RunningGameSafetyTest, SpawningThatNeverEndsIsCut)
{
    // Each coin spawned runs SPAWN, which adds the next coin. The bounds are wide: more than 10
    // shows that nested spawning works, fewer than 400 that it is cut.
    StartRoom("", Act("SPAWN", "ADD=coin"));
    Run("ADD=coin");
    EXPECT_GT(Count("coin"), 10);
    EXPECT_LT(Count("coin"), 400);
}

TEST_F(RunningGameSafetyTest, ActionsNestNoDeeperThan64)
{
    StartRoom("");
    // deep counts before it calls itself, so the counter equals the levels entered: 64, with the
    // next one refused. Run still returns true.
    EXPECT_TRUE(Run("ACTION=deep", Item("box")));
    EXPECT_EQ(LuaNumber("runs"), 64);
    EXPECT_EQ(game->CallDepth(), 0);
}

TEST_F(RunningGameSafetyTest, TheGameCountsItsCalls)
{
    StartRoom("");
    // No depth is -1, so a value above 0 proves that the callback ran, and ran inside the game's
    // call.
    int depthInside = -1;
    menu.onCommand = [&](const std::string&) { depthInside = game->CallDepth(); };
    Run("SET=x CMD=hello");
    EXPECT_GT(depthInside, 0);
    EXPECT_EQ(game->CallDepth(), 0);
}

TEST_F(RunningGameSafetyTest, ScreenCommandsOfGlobalItemsUseTheActiveScreen)
{
    StartRoom("");
    Kite::ScriptItem& global = game->mItems.front();
    ASSERT_EQ(global.mScreenIndex, -1);
    // Item and screen argument both say -1, so each command has to fall back on the active screen,
    // number 0.
    Run("QUAKE TRANSITION=0 TELEPORT=0 PUZZLE=empty", &global, -1);
    EXPECT_FLOAT_EQ(Scene().fShakeTime, 0.3f);
    EXPECT_FALSE(Screens().Screens[0].bTransition);
    EXPECT_FALSE(Screens().Screens[0].bTeleport);
    EXPECT_NE(Screens().Screens[0].mPuzzle, nullptr);
}

TEST_F(RunningGameSafetyTest, ScreenCommandsWithoutScreensDoNothing)
{
    // No list was written, so the game starts without screens.
    StartGame();
    ASSERT_EQ(Screens().ScreenCount(), 0);
    Kite::ScriptItem loose;
    // SET=done stands last, so its flag shows that no command before it ended the run.
    const char* text = "QUAKE QUAKE=x TRANSITION=1 TELEPORT=1 PLAY=x STOP PUZZLE=empty CMD=a,b FX=a,b FX=glow "
                       "HINT=a NAV=PREV NAV=PARENT PARENT=x ACTION=x IFSCENE=x SET=skipped SET=done";
    for (Kite::ScriptItem* item : {static_cast<Kite::ScriptItem*>(nullptr), &loose}) {
        // Cleared for each item, or the second pass could succeed on the flag of the first.
        game->mStoryFlags.clear();
        EXPECT_TRUE(Run(text, item, -1));
        EXPECT_TRUE(Flag("done"));
    }
    // An index with no screen behind it must not stop the run either.
    loose.mScreenIndex = 5;
    EXPECT_TRUE(Run(text, &loose, -1));
}

} // namespace

namespace {

TEST_F(RunningGameSafetyTest, AnItemThatSpawnsItselfAtBindingSpawnsOnce)
{
    // The script adds another seed while the seed is being bound, which could repeat for each
    // copy. Exactly two entries may result: the template and one copy.
    dir.Write("data/xml/main.xml", "<items><item name=\"seed\" script=\"ADD=seed\"/></items>");
    WriteScene("room", Obj("a"));
    WriteList({"room"});
    StartGame();
    ASSERT_EQ(game->mItems.size(), 2u);
    EXPECT_EQ(game->mItems[0].mUseCount, -1);
    EXPECT_EQ(game->mItems[1].mUseCount, 0);
}

} // namespace

// Scripts that run themselves more than once: each call into the game (and
// each frame) does a bounded amount of work and the delay queue a bounded
// length, the limit is named in the log once, and the game goes on.
namespace {

class RunawayScriptTest : public GameTest {
protected:
    // rec calls itself twice, so calls double with each level and a nesting limit of 64 would
    // still allow about 2^64 of them; only a bound on total work ends it. drec multiplies the same
    // way through the delay queue. deep calls itself once, so there the nesting limit is what
    // stops it.
    void SetUp() override
    {
        GameTest::SetUp();
        WriteScene("room", Obj("box", "", Act("rec", "count=1 ACTION=rec ACTION=rec")),
                   "<init script=\"\">" + Act("ENTER", "ACTION=rec") +
                       Act("drec", "count=1 DELAY=0 ACTION=drec DELAY=0 ACTION=drec") +
                       Act("deep", "ACTION=deep") + "</init>");
        WriteList({"room"});
        StartGame();
        Kite::InstallGameMenu(&menu);
        // A limit is logged once, so messages remembered from before would spoil the counts of
        // exactly 1 below.
        ForgetLoggedBadData();
        // lrec runs itself twice through the script function that runs a
        // command.
        ASSERT_TRUE(RunLuaString("runs = 0 function count(v) runs = runs + 1 end "
                                 "function lrec(v) runs = runs + 1 executecmd('', 'lrec=1') executecmd('', 'lrec=1') end"));
    }
    void TearDown() override
    {
        Kite::RemoveGameMenu(&menu);
        GameTest::TearDown();
    }
    int Runs() { return static_cast<int>(LuaNumber("runs")); }
    void ResetRuns() { ASSERT_TRUE(RunLuaString("runs = 0")); }
};

TEST_F(RunawayScriptTest, AScriptThatRunsItselfTwiceEndsWithinTheWorkBudget)
{
    struct Case {
        const char* start;
        std::function<void()> run;
        const char* logged;
    };
    // Three ways in: a screen change, a direct command and Lua calling back into the game. The
    // last involves no action, so the log names the item instead. The first two expect the same
    // message, which is why each case starts with a capture that forgets earlier ones.
    const Case cases[] = {
        {"a screen's ENTER", [this] { Screens().ChangeScreen(0); }, "action \"rec\" ran"},
        {"ACTION", [this] { Run("ACTION=rec", Item("box")); }, "action \"rec\" ran"},
        {"a script function", [this] { Run("lrec=1", Item("box")); }, "the commands of \"box\" ran"},
    };
    for (const Case& c : cases) {
        ResetRuns();
        LogCapture log(LogCapture::Written::Forgotten);
        c.run();
        EXPECT_GT(Runs(), 1000) << c.start;
        EXPECT_LE(Runs(), Kite::Player::kWorkBudget) << c.start;
        EXPECT_EQ(log.Count({"screen ROOM: ", c.logged, "100000 commands"}), 1) << c.start << "\n" << log.All();
        EXPECT_EQ(game->CallDepth(), 0);
        // The next run has its budget again.
        game->mStoryFlags.clear();
        Run("SET=after");
        EXPECT_TRUE(Flag("after")) << c.start;
    }
}

TEST_F(RunawayScriptTest, DueCommandsWaitForTheNextFrameOnceItsWorkIsSpent)
{
    // rec uses up the first frame's work, so SET=later, though due, stays behind as the one queued
    // command and runs in the next frame.
    Run("DELAY=0 ACTION=rec DELAY=0 SET=later", Item("box"));
    game->UpdateDelayedCommands(1);
    EXPECT_FALSE(Flag("later"));
    EXPECT_EQ(game->DelayedCommandCount(), 1);
    game->UpdateDelayedCommands(1);
    EXPECT_TRUE(Flag("later")) << "nothing is lost";
    EXPECT_EQ(game->DelayedCommandCount(), 0);
}

TEST_F(RunawayScriptTest, TheDelayQueueHasABound)
{
    LogCapture log;
    Run("ACTION=drec", Item("INIT"));
    // The queue can double each frame, and 2^10 is 1024, so twelve frames are enough to reach the
    // bound of 1000 and stay at it for a while.
    for (int frame = 0; frame < 12; ++frame) {
        game->Update(1);
        ASSERT_LE(game->mDelayedCommands.size(), Kite::Player::kMaxDelayedCommands) << "frame " << frame;
    }
    EXPECT_EQ(log.Count({"screen ROOM: ", "the delay queue holds 1000 commands", "action \"drec\""}), 1) << log.All();
    Run("SET=still");
    EXPECT_TRUE(Flag("still")) << "the game still runs commands";
}

TEST_F(RunawayScriptTest, TheActionNestingLimitIsNamed)
{
    LogCapture log;
    Run("ACTION=deep", Item("INIT"));
    EXPECT_EQ(log.Count({"screen ROOM: ", "ACTION nests more than 64 deep at action \"deep\""}), 1) << log.All();
}

} // namespace
