#include "GameFixture.h"

namespace {

bool gDialogOpen = false;

class DelayedCommandsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        gDialogOpen = false;
        // "tick" counts its runs through a script function.
        WriteScene("room", Obj("clock", "", Act("tick", "count=1 DELAY=0 ACTION=tick") +
                                                Act("slow", "count=1 DELAY=5 ACTION=slow")));
        WriteList({"room"});
        StartGame();
        ASSERT_TRUE(RunLuaString("runs = 0 function count(v) runs = runs + 1 end"));
    }
    int Runs() { return static_cast<int>(LuaNumber("runs")); }
};

TEST_F(DelayedCommandsTest, NothingCountsDownWhileADialogIsOpen)
{
    SetModalDialogQuery([] { return gDialogOpen; });
    Run("DELAY=1 SET=a DELAY=0 SET=b");
    gDialogOpen = true;
    for (int i = 0; i < 10; ++i)
        game->UpdateDelayedCommands(50);
    EXPECT_FALSE(Flag("a"));
    EXPECT_FALSE(Flag("b")) << "a command with no delay waits for the dialog to close";
    EXPECT_EQ(game->DelayedCommandCount(), 2);
    gDialogOpen = false;
    game->UpdateDelayedCommands(50);
    EXPECT_TRUE(Flag("b"));
    EXPECT_FALSE(Flag("a"));
    game->UpdateDelayedCommands(50);
    EXPECT_TRUE(Flag("a"));
    EXPECT_EQ(game->DelayedCommandCount(), 0);
}

TEST_F(DelayedCommandsTest, ACommandQueuedDuringAPassRunsInTheNextOne)
{
    Run("ACTION=tick", Item("clock"));
    EXPECT_EQ(Runs(), 1);
    for (int frame = 1; frame <= 5; ++frame) {
        game->UpdateDelayedCommands(1);
        EXPECT_EQ(Runs(), 1 + frame) << "once a frame";
        EXPECT_EQ(game->DelayedCommandCount(), 1);
    }
}

TEST_F(DelayedCommandsTest, QueuedDuringAPassIsCountedDownInIt)
{
    // The first command queues SET=b for 1 s while the pass of 1.5 s runs:
    // it is counted down at once but runs only in the next pass.
    Run("DELAY=1 CMD=queue");
    menu.onCommand = [this](const std::string&) { Run("DELAY=1 SET=b"); };
    game->UpdateDelayedCommands(150);
    ASSERT_EQ(game->DelayedCommandCount(), 1);
    EXPECT_LT(game->DelayedCommandAt(0)->fSeconds, 0);
    EXPECT_FALSE(Flag("b"));
    game->UpdateDelayedCommands(0);
    EXPECT_TRUE(Flag("b"));
}

TEST_F(DelayedCommandsTest, EntriesTakenOutDuringAPassAreSweptAfterIt)
{
    // The due command removes the delayed sounds (as a screen change does)
    // and runs a flush: the pass goes on safely and skips what was removed.
    Run("DELAY=1 CMD=drop DELAY=1 SFX=a DELAY=9 SFX=b DELAY=1 SET=c");
    menu.onCommand = [this](const std::string&) {
        game->RemoveDelayedCommandsIf([](const Kite::DelayedCommand& e) { return e.mCommand.mCode == Kite::Cmd::Sfx; });
        EXPECT_EQ(game->DelayedCommandCount(), 1);
        EXPECT_EQ(game->DelayedCommandAt(0)->mCommand.mArgument, "c");
    };
    game->UpdateDelayedCommands(150);
    EXPECT_TRUE(Flag("c"));
    EXPECT_EQ(game->DelayedCommandCount(), 0);
    EXPECT_TRUE(game->mDelayedCommands.empty());
}

TEST_F(DelayedCommandsTest, FlushInsideAPass)
{
    Run("DELAY=1 CMD=flush DELAY=1 SET=a DELAY=20 SET=b");
    menu.onCommand = [this](const std::string&) { game->FlushDelayedCommands(); };
    game->UpdateDelayedCommands(150);
    EXPECT_TRUE(Flag("a"));
    EXPECT_TRUE(Flag("b"));
    EXPECT_EQ(game->DelayedCommandCount(), 0);
}

TEST_F(DelayedCommandsTest, FlushRunsAtMostAHundredInInitModeThenEmpties)
{
    Run("ACTION=slow", Item("clock"));
    EXPECT_EQ(Runs(), 1);
    Run("DELAY=30 HIDE=clock DELAY=30 SFX=no_such_sound", Item("clock"));
    game->FlushDelayedCommands();
    // 100 runs: HIDE, SFX and 98 times ACTION=slow, each queueing the next.
    EXPECT_EQ(Runs(), 1 + 98);
    EXPECT_EQ(game->DelayedCommandCount(), 0);
    // Init mode: HIDE acts without a fade.
    EXPECT_TRUE(Object("clock").bHidden);
    EXPECT_EQ(Object("clock").fAlpha, 0);
}

TEST_F(DelayedCommandsTest, AnItemThatIsGoneRunsItsCommandWithoutItem)
{
    Kite::ScriptItem* clock = Item("clock");
    Run("DELAY=0 HIDENOW", clock);
    ASSERT_EQ(game->DelayedCommandCount(), 1);
    EXPECT_EQ(game->DelayedCommandAt(0)->mItemIndex, 0);
    EXPECT_EQ(game->DelayedCommandAt(0)->mScreenIndex, 0);
    game->mDelayedCommands[0].mItemIndex = 7;
    game->UpdateDelayedCommands(1);
    EXPECT_FALSE(Object("clock").bHidden) << "no item, no object to hide";
    Run("DELAY=0 HIDENOW", clock);
    game->UpdateDelayedCommands(1);
    EXPECT_TRUE(Object("clock").bHidden);

    // A one-off item is in no list: its command keeps no item.
    Kite::ScriptItem loose;
    Run("DELAY=0 HIDENOW", &loose);
    EXPECT_EQ(game->DelayedCommandAt(0)->mItemIndex, -1);
    EXPECT_EQ(game->DelayedCommandAt(0)->mScreenIndex, -1);
}

} // namespace
