// The key on its chain through the channel, and the chain that pulls itself
// up.
#include "BoardScene.h"

#include "puzzles/board/Chain.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plays two board puzzles through simulated pointer input: a key dragged along a fixed path of
// straight steps, and a hanging chain that climbs back to its upper position. The key tests build
// a small scene, press near the first corner, walk the pointer from corner to corner and then read
// the puzzle's state, the pieces' positions and the counts kept by the host. The press has to come
// first, since the walking helper only moves the pointer.
class BoardChainTest : public BoardTest {
protected:
    Kite::CChain* StartChain()
    {
        BoardScene s("chain");
        s.Add("KEY_TOP", 113, 36, 16, 8, 0xFFCCCC00);
        s.Add("KEY_BOTTOM", 113, 36, 16, 8, 0xFF999900);
        StartBoard(s, "chain");
        return As<Kite::CChain>();
    }
    // Pointer moves from the key along the path's corners, at most `step`
    // pixels apart; stops after corner `lastCorner`.
    void Follow(Kite::CChain* chain, size_t lastCorner, float step = 8)
    {
        const auto& corners = chain->Corners();
        // The walk begins at corner 0 wherever the pointer was last, so a test that has already
        // moved the key makes one jump back here.
        float x = static_cast<float>(corners[0].x), y = static_cast<float>(corners[0].y);
        for (size_t i = 1; i <= lastCorner && i < corners.size(); ++i) {
            const float tx = static_cast<float>(corners[i].x), ty = static_cast<float>(corners[i].y);
            const float length = std::hypot(tx - x, ty - y);
            // The step is split evenly: the first one is 468 long, so at 8 pixels a move it takes
            // ceil(58.5) = 59 moves of about 7.93. The minimum of 1 still sends a move when two
            // corners coincide.
            const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
            for (int k = 1; k <= steps; ++k)
                Move(x + (tx - x) * k / steps, y + (ty - y) * k / steps, false);
            x = tx;
            y = ty;
        }
        Frame();
    }
};

TEST_F(BoardChainTest, PathHasItsStepsAndCorners)
{
    auto* chain = StartChain();
    ASSERT_NE(chain, nullptr);
    // The sum takes the nominal step lengths, not the distances between whole-pixel corners: the
    // second step counts 10 although its corners lie only about 9.9 apart.
    float total = 0;
    for (const auto& step : chain->Steps())
        total += step.length;
    EXPECT_EQ(chain->Steps().size(), 41u);
    EXPECT_FLOAT_EQ(total, 3596);
    ASSERT_EQ(chain->Corners().size(), 42u);
    EXPECT_EQ(chain->Corners()[1].x, 581);
    EXPECT_EQ(chain->Corners()[1].y, 36);
    EXPECT_EQ(chain->Corners()[2].x, 588); // 45 degrees, 10 long: 7.07 cut to 7
    EXPECT_EQ(chain->Corners()[2].y, 43);
}

TEST_F(BoardChainTest, NearestPointOnThePath)
{
    auto* chain = StartChain();
    struct Case {
        int x, y;
        float distance, along;
    };
    const Case cases[] = {
        {113, 36, 0, 0},         // the start
        {213, 46, 10, 100},      // beside the first step
        {100, 36, 13, -13},      // before the start: t below 0 keeps its length
        {581, 36, 0, 468},       // the first corner, the earlier step wins the tie
        {588, 60, 0, 468 + 10 + 17}, // on the third step (down)
    };
    for (const Case& c : cases) {
        float d, s;
        // d receives the distance from the path and s the length along it: (213, 46) lies 10 below
        // the first step and 213 - 113 = 100 from its start.
        chain->Nearest(c.x, c.y, d, s);
        EXPECT_NEAR(d, c.distance, 0.01) << c.x << "," << c.y;
        EXPECT_NEAR(s, c.along, 0.01) << c.x << "," << c.y;
    }
}

TEST_F(BoardChainTest, KeyTurnsWithTheStepItFollows)
{
    auto* chain = StartChain();
    Press(113, 36);
    EXPECT_TRUE(chain->Dragging());
    // One move of 87 along the path is still accepted; the jump rejected in the next test is 260 -
    // 150 = 110.
    Move(200, 36);
    EXPECT_FLOAT_EQ(chain->TargetAngle(), 0);
    Follow(chain, 2);
    Move(588, 60);
    EXPECT_FLOAT_EQ(chain->TargetAngle(), -90);
    // The target angle changes at once, but the pieces turn toward it over time, hence the wait
    // and the tolerance of half a degree.
    RunSeconds(1);
    EXPECT_NEAR(Object("key_top")->fAngle, -90, 0.5);
    EXPECT_NEAR(Object("key_bottom")->fAngle, -90, 0.5);
    EXPECT_FLOAT_EQ(Object("key_top")->fX, 588);
    EXPECT_FLOAT_EQ(Object("key_top")->fY, 60);
}

TEST_F(BoardChainTest, LeavingTheChannelOrJumpingPutsTheKeyBack)
{
    struct Case {
        const char* what;
        float x, y;
    };
    const Case cases[] = {{"18 off the line", 300, 54}, {"a jump along the path", 260, 36}};
    for (const Case& c : cases) {
        auto* chain = StartChain();
        Press(113, 36);
        Move(150, 36);
        Move(c.x, c.y);
        EXPECT_FALSE(chain->Dragging()) << c.what;
        EXPECT_FLOAT_EQ(Object("key_top")->fX, 113) << c.what;
        EXPECT_FLOAT_EQ(Object("key_top")->fY, 36) << c.what;
        EXPECT_EQ(host.Played("metal_click"), 1) << c.what;
        // The sound count must start from zero for the next case, which again expects exactly one.
        host.Forget();
    }
    // 17 off is still inside.
    auto* chain = StartChain();
    Press(113, 36);
    Move(150, 53);
    EXPECT_TRUE(chain->Dragging());
    // The key takes the pointer's own position, not the nearest point on the line, so y is 53 and
    // not 36.
    EXPECT_FLOAT_EQ(Object("key_top")->fY, 53);
}

TEST_F(BoardChainTest, PressFarFromTheStartDoesNothingAndReleaseSendsTheKeyBack)
{
    auto* chain = StartChain();
    Press(144, 36); // 31 away
    EXPECT_FALSE(chain->Dragging());
    Move(150, 36);
    EXPECT_FLOAT_EQ(Object("key_top")->fX, 113);
    Release(150, 36);

    // About 17.5 from the start, hypot(17, 4), is close enough to grab the key.
    Press(130, 40);
    EXPECT_TRUE(chain->Dragging());
    Follow(chain, 1);
    EXPECT_FLOAT_EQ(Object("key_top")->fX, 581);
    Release(581, 36);
    EXPECT_FLOAT_EQ(Object("key_top")->fX, 113);
    EXPECT_FALSE(chain->Dragging());
}

TEST_F(BoardChainTest, DraggedAlongTheWholeChannelItSolvesOnce)
{
    auto* chain = StartChain();
    EXPECT_TRUE(chain->CanSkip());
    Press(113, 36);
    // Corner 40 is where the last of the 41 steps begins, so the length covered is still below the
    // solving threshold.
    Follow(chain, 40);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    EXPECT_LE(chain->LastDistance(), 3560.04f);
    // Along the last step, past 99 % of 3596.
    const auto& end = chain->Corners().back();
    const auto& before = chain->Corners()[40];
    // The loop relies on the last step running right at a constant y. A stride of 4 may stop up to
    // 3 pixels short of the end, well within the final 1 %, about 36 pixels.
    for (int x = before.x; x <= end.x; x += 4)
        Move(static_cast<float>(x), static_cast<float>(end.y), false);
    Frame();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(chain->Solved());
    EXPECT_GT(chain->LastDistance(), 3560.04f);
    EXPECT_FALSE(chain->CanSkip());
    EXPECT_EQ(chain->GetInstructions(), "");
    // Once solved, the key stays put: the release does not send it back to the start and later
    // moves leave it alone.
    const float x = Object("key_top")->fX;
    Release(x, static_cast<float>(end.y));
    Move(113, 36);
    EXPECT_FLOAT_EQ(Object("key_top")->fX, x);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(BoardChainTest, SkipIsTheCallersAndTheChainStaysUnsolved)
{
    auto* chain = StartChain();
    EXPECT_TRUE(HintButton());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
    EXPECT_FALSE(chain->Solved());
}

TEST_F(BoardChainTest, ChainMoveKeepsTheChainUp)
{
    BoardScene s("chainmove");
    s.Add("CHAIN", 300, 100, 10, 200, 0xFF777777);
    StartBoard(s, "ChainMove");
    ASSERT_NE(puzzle, nullptr);
    // Starting the board already lifts the chain from the scene's y of 100 to its upper position.
    EXPECT_FLOAT_EQ(Object("chain")->fY, -70);
    Object("chain")->fY = 130; // the script lowers it
    Frame(10);                 // a tenth of a second: 20 up
    EXPECT_FLOAT_EQ(Object("chain")->fY, 110);
    // At 200 pixels a second this is time for 400, while only 180 remain from 110 to -70, so the
    // check also proves that the chain stops there.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Object("chain")->fY, -70);
}

} // namespace
