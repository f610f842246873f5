// Sliding blocks: the barn door bar, the bricks with their grid, and the
// blocks slid into their holes.
#include "BoardScene.h"

#include "puzzles/board/SlidingBlocks.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

namespace {

class BoardSlidingTest : public BoardTest {
protected:
    // The barn door: the bar "BLOCK_1" (horizontal) at (300, 200), the OK
    // button at (560, 420), and further blocks as given.
    Kite::CBarnDoor* StartBarn(const std::vector<BoardScene::Piece>& blocks)
    {
        BoardScene s("barn");
        s.Add("BLOCK_1", 300, 200, 100, 30, 0xFFAA5500);
        for (const auto& b : blocks)
            s.Add(b.name, b.x, b.y, b.w, b.h, 0xFF886600);
        s.Add("OK", 560, 420, 40, 30, 0xFF00FF00);
        s.Add("OK_HIGHLIGHT", 560, 420, 40, 30, 0xFF00FF00);
        s.Add("OK_PRESSED", 560, 420, 40, 30, 0xFF00FF00);
        StartBoard(s, "barndoor");
        return As<Kite::CBarnDoor>();
    }
    void DragBy(float x, float y, float dx, float dy, int steps = 20) { Drag(x, y, x + dx, y + dy, steps); }
};

TEST_F(BoardSlidingTest, BlocksInTheWayStopTheBarOnlyWhenTheyOverlapBeyondTheAllowance)
{
    struct Case {
        const char* what;
        std::vector<BoardScene::Piece> blocks;
        float dx;
        float expectedX;
    };
    // The bar spans y 185..215; a vertical block 100 high counts from its
    // edges shrunk by 6.
    const Case cases[] = {
        {"free to the right frame", {}, 400, 447},
        {"free to the left frame", {}, -400, 202},
        {"stopped on the right by a block", {{"BLOCK_2", 200, 200, 30, 100, {}, ""}, {"BLOCK_3", 420, 200, 30, 100, {}, ""}}, 300, 355},
        {"stopped on the left by a block", {{"BLOCK_2", 200, 200, 30, 100, {}, ""}, {"BLOCK_3", 420, 200, 30, 100, {}, ""}}, -300, 265},
        {"overlap of 10 stops", {{"BLOCK_2", 420, 256, 30, 100, {}, ""}}, 300, 355},
        {"overlap of 5 lies in the allowance", {{"BLOCK_2", 420, 260, 30, 100, {}, ""}}, 300, 447},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* barn = StartBarn(c.blocks);
        ASSERT_NE(barn, nullptr);
        DragBy(300, 200, c.dx, 0);
        EXPECT_FLOAT_EQ(Object("block_1")->fX, c.expectedX);
        EXPECT_FLOAT_EQ(Object("block_1")->fY, 200);
    }
}

TEST_F(BoardSlidingTest, BarAgainstTheRightFrameFiresSolvedButNotAgainstABlock)
{
    StartBarn({});
    Press(300, 200);
    for (int x = 310; x <= 450; x += 10)
        Move(static_cast<float>(x), 200);
    EXPECT_GE(host.Fired("SOLVED"), 1);
    Release(450, 200);

    host.Forget();
    StartBarn({{"BLOCK_2", 511, 200, 30, 100, {}, ""}});
    DragBy(300, 200, 300, 0);
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 446); // held at 496, short of the frame
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(BoardSlidingTest, OkResetsOnlyWhenPressedAndReleasedOverIt)
{
    auto* barn = StartBarn({{"BLOCK_2", 200, 120, 30, 100, {}, ""}});
    DragBy(200, 120, 0, 100);
    ASSERT_FLOAT_EQ(Object("block_2")->fY, 220);

    // Pressed, released elsewhere: nothing.
    Press(560, 420);
    EXPECT_TRUE(barn->Pressed());
    Move(100, 420);
    Release(100, 420);
    EXPECT_FLOAT_EQ(Object("block_2")->fY, 220);
    EXPECT_FALSE(barn->Pressed());

    // A later press on empty space released over OK: still nothing.
    Press(600, 300);
    Move(560, 420);
    Release(560, 420);
    EXPECT_FLOAT_EQ(Object("block_2")->fY, 220);

    // Pressed and released over OK: every object home.
    Click(560, 420);
    EXPECT_FLOAT_EQ(Object("block_2")->fY, 120);
    EXPECT_GE(host.Played("BUTTON"), 1);
    EXPECT_TRUE(Object("ok")->bHidden);
}

TEST_F(BoardSlidingTest, ReleaseSoundOnlyAfterMoreThanTwentyPixels)
{
    StartBarn({});
    DragBy(300, 200, 20, 0);
    EXPECT_EQ(host.Played("slide"), 0);
    DragBy(320, 200, 21, 0);
    EXPECT_EQ(host.Played("slide"), 1);
}

TEST_F(BoardSlidingTest, BarnDoorSolvedByItsDragListAndQuietOnceTheBarIsLocked)
{
    // The bar is walled in by a post; the post goes up, the bar goes out.
    auto* barn = StartBarn({{"BLOCK_2", 400, 230, 30, 100, {}, ""}});
    EXPECT_TRUE(barn->CanSkip());
    EXPECT_EQ(barn->GetPanelOffsetY(), -20);
    DragBy(300, 200, 300, 0);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    DragBy(400, 230, 0, -300);
    DragBy(Object("block_1")->fX, 200, 300, 0);
    EXPECT_GE(host.Fired("SOLVED"), 1);
    // The script locks the bar: no input, no skip, no instructions.
    Object("block_1")->mFlags |= kObjectLocked;
    EXPECT_FALSE(barn->CanSkip());
    EXPECT_EQ(barn->GetInstructions(), "");
    const float y = Object("block_2")->fY;
    DragBy(400, y, 0, 100);
    EXPECT_FLOAT_EQ(Object("block_2")->fY, y);
}

class BricksTest : public BoardSlidingTest {
protected:
    Kite::CBricks* StartBricks(float barX)
    {
        BoardScene s("bricks");
        // The pictures lie under the blocks that carry them.
        s.Add("_BLOCK_1", barX, 300, 30, 60, 0xFFAA5500);
        s.Add("_BLOCK_2", 300, 150, 67, 67, 0xFF886600);
        s.Add("BLOCK_1", barX, 300, 30, 60, 0xFFAA5500);
        s.Add("BLOCK_2", 300, 150, 67, 67, 0xFF886600);
        StartBoard(s, "bricks");
        host.Set("SPRINGUSED");
        return As<Kite::CBricks>();
    }
};

TEST_F(BricksTest, GridLinesKeepAnAlignedEdge)
{
    struct Case {
        int from, edge, below, above;
    };
    const Case cases[] = {{123, 123, 123, 123}, {123, 190, 190, 190}, {123, 210, 190, 257},
                          {123, 256, 190, 257}, {123, 257, 257, 257}, {123, 458, 458, 458}};
    for (const Case& c : cases) {
        EXPECT_EQ(Kite::CBricks::LineBelow(c.from, c.edge), c.below) << c.edge;
        EXPECT_EQ(Kite::CBricks::LineAbove(458, c.edge), c.above) << c.edge;
    }
}

TEST_F(BricksTest, ReleasedBlocksSettleToTheNearerLine)
{
    struct Case {
        const char* what;
        float dx;
        float settled;
    };
    // Block 67 wide at 300 (33 each side of its centre): lines from 123
    // (190, 257, ...) and from 458 (391, 324, 257, ...). It ends with an
    // edge on a line.
    const Case cases[] = {
        {"exactly on a line", -77, 223},     // low edge 190: stays
        {"nearer the lower line", -60, 224}, // edges 207, 273: down until the high edge meets 257
        {"nearer the upper line", -30, 290}, // edges 237, 303: up until the low edge meets 257
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartBricks(150);
        Drag(300, 150, 300 + c.dx, 150, 10);
        RunSeconds(1.5f);
        EXPECT_EQ(As<Kite::CBricks>()->Settling(), nullptr);
        EXPECT_FLOAT_EQ(Object("block_2")->fX, c.settled);
        // Its picture follows.
        EXPECT_FLOAT_EQ(Object("_block_2")->fX, c.settled);
    }
}

TEST_F(BricksTest, PressInsideTheDeadZoneChoosesNoAxis)
{
    auto* bricks = StartBricks(150);
    Press(300, 150);
    Move(301, 151);
    EXPECT_EQ(bricks->DragAxis(), Kite::SlidingBlockPuzzle::Axis::None);
    Release(301, 151);
    EXPECT_EQ(bricks->Settling(), nullptr);
    EXPECT_FLOAT_EQ(Object("block_2")->fX, 300);
}

TEST_F(BricksTest, BarLeavesDownwardOnlyLeftOf164AndFiresOnce)
{
    auto* bricks = StartBricks(200);
    Drag(200, 300, 200, 600, 30);
    EXPECT_FLOAT_EQ(Object("block_1")->fY, 344); // held at 374
    EXPECT_EQ(host.Fired("SOLVED"), 0);

    bricks = StartBricks(150);
    EXPECT_TRUE(bricks->CanSkip());
    Drag(150, 300, 150, 600, 30);
    EXPECT_FLOAT_EQ(Object("block_1")->fY, 464); // out at 494
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(bricks->Solved());
    EXPECT_FALSE(bricks->CanSkip());
}

TEST_F(BricksTest, WaitsForTheSpring)
{
    auto* bricks = StartBricks(150);
    host.Set("SPRINGUSED", false);
    EXPECT_FALSE(bricks->CanSkip());
    EXPECT_EQ(bricks->GetInstructions(), "");
    Drag(300, 150, 200, 150);
    EXPECT_FLOAT_EQ(Object("block_2")->fX, 300);
}

class Bricks1Test : public BoardSlidingTest {
protected:
    Kite::CBricks1* StartHoles()
    {
        BoardScene s("bricks1");
        s.Add("Krishka", 320, 240, 50, 50, 0xFF333333);
        s.Add("BLOCK_1", 200, 100, 60, 20, 0xFFAA5500);
        s.Add("BLOCK_1_HOLE", 300, 100, 10, 10, 0xFF000000);
        s.Add("BLOCK_2", 150, 250, 20, 60, 0xFFAA5500);
        s.Add("BLOCK_2_HOLE", 150, 200, 10, 10, 0xFF000000);
        s.Add("BLOCK_22", 400, 400, 20, 20, 0xFFAA5500); // not 7 characters: scenery
        StartBoard(s, "bricks1");
        return As<Kite::CBricks1>();
    }
};

TEST_F(Bricks1Test, BlockEightPixelsFromItsGoalSnapsAndLocks)
{
    auto* game = StartHoles();
    Drag(200, 100, 300, 100);
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 200); // the lid is still there
    Object("krishka")->bHidden = true;
    // Goal: the right edge at 60 + 300 = 360, so the centre at 330.
    Press(200, 100);
    EXPECT_EQ(game->Goal(), 360);
    Move(261, 100);
    Move(322, 100); // 8 short: within the 10-pixel snap
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 330);
    EXPECT_TRUE(Object("block_1")->IsLocked());
    EXPECT_EQ(host.Played("metalslide2"), 1);
    EXPECT_EQ(game->Grabbed(), nullptr);
    Release(322, 100);
    // Locked: cannot be taken again.
    Drag(330, 100, 250, 100);
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 330);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    EXPECT_FALSE(Object("block_22")->bPiece);

    // The vertical block into its hole above: goal 200 - 60 = 140.
    Drag(150, 250, 150, 150, 20);
    EXPECT_FLOAT_EQ(Object("block_2")->fY, 170);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(game->Solved());
    EXPECT_FALSE(game->CanSkip());
    EXPECT_EQ(host.Played("metalslide1"), 0);
}

TEST_F(Bricks1Test, SkipSolvesAndKeepsTheBlocks)
{
    auto* game = StartHoles();
    Object("krishka")->bHidden = true;
    EXPECT_TRUE(game->CanSkip());
    EXPECT_TRUE(HintButton());
    EXPECT_TRUE(game->Solved());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FLOAT_EQ(Object("block_1")->fX, 200);
}

} // namespace
