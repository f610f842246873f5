#include "GameFixture.h"

// Scripts run actions that change the lists they run from, spawn from
// inside spawning and run actions from actions; none of it may reach freed
// memory or recurse without end.
namespace {

class RunningGameSafetyTest : public GameTest {
protected:
    void StartRoom(const std::string& initActions, const std::string& globalInit = "")
    {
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
    static std::string GrowText()
    {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "ADD=gem ";
        return text + "GROUP=7 SET=grown";
    }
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
    Kite::ScriptItem& coin = game->mItems.back();
    const int grow = coin.FindActionByName("grow");
    ASSERT_GE(grow, 0);
    game->RunCommands(coin.mActions[static_cast<size_t>(grow)].mCommands, &coin, false);
    EXPECT_EQ(Count("gem"), 40);
    EXPECT_EQ(coin.mGroup, 7);
    EXPECT_TRUE(Flag("grown"));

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
    game->mSpawnLater = {"coin"};
    game->ProcessSpawnLater();
    EXPECT_EQ(Count("coin"), 1);
    EXPECT_EQ(Count("gem"), 1);
    EXPECT_TRUE(game->mSpawnLater.empty());
}

TEST_F(RunningGameSafetyTest, SpawningThatNeverEndsIsCut)
{
    StartRoom("", Act("SPAWN", "ADD=coin"));
    Run("ADD=coin");
    EXPECT_GT(Count("coin"), 10);
    EXPECT_LT(Count("coin"), 400);
}

TEST_F(RunningGameSafetyTest, ActionsNestNoDeeperThan64)
{
    StartRoom("");
    EXPECT_TRUE(Run("ACTION=deep", Item("box")));
    EXPECT_EQ(LuaNumber("runs"), 64);
    EXPECT_EQ(game->CallDepth(), 0);
}

TEST_F(RunningGameSafetyTest, TheGameCountsItsCalls)
{
    StartRoom("");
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
    Run("QUAKE TRANSITION=0 TELEPORT=0 PUZZLE=empty", &global, -1);
    EXPECT_FLOAT_EQ(Scene().fShakeTime, 0.3f);
    EXPECT_FALSE(Screens().Screens[0].bTransition);
    EXPECT_FALSE(Screens().Screens[0].bTeleport);
    EXPECT_NE(Screens().Screens[0].mPuzzle, nullptr);
}

TEST_F(RunningGameSafetyTest, ScreenCommandsWithoutScreensDoNothing)
{
    StartGame();
    ASSERT_EQ(Screens().ScreenCount(), 0);
    Kite::ScriptItem loose;
    const char* text = "QUAKE QUAKE=x TRANSITION=1 TELEPORT=1 PLAY=x STOP PUZZLE=empty CMD=a,b FX=a,b FX=glow "
                       "HINT=a NAV=PREV NAV=PARENT PARENT=x ACTION=x IFSCENE=x SET=skipped SET=done";
    for (Kite::ScriptItem* item : {static_cast<Kite::ScriptItem*>(nullptr), &loose}) {
        game->mStoryFlags.clear();
        EXPECT_TRUE(Run(text, item, -1));
        EXPECT_TRUE(Flag("done"));
    }
    loose.mScreenIndex = 5;
    EXPECT_TRUE(Run(text, &loose, -1));
}

} // namespace

namespace {

TEST_F(RunningGameSafetyTest, AnItemThatSpawnsItselfAtBindingSpawnsOnce)
{
    dir.Write("data/xml/main.xml", "<items><item name=\"seed\" script=\"ADD=seed\"/></items>");
    WriteScene("room", Obj("a"));
    WriteList({"room"});
    StartGame();
    ASSERT_EQ(game->mItems.size(), 2u);
    EXPECT_EQ(game->mItems[0].mUseCount, -1);
    EXPECT_EQ(game->mItems[1].mUseCount, 0);
}

} // namespace
