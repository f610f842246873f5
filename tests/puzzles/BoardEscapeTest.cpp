// The hex trap: scores, ties, the edge, and the runner trapped by a list of
// blocks clicked one per turn.
#include "BoardScene.h"

#include "puzzles/board/Escape.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

namespace {

using Kite::CEscape;
using Hex = CEscape::Hex;

class BoardEscapeTest : public BoardTest {
protected:
    CEscape* StartHexes()
    {
        BoardScene s("hexes");
        for (int d = 0; d < 6; ++d)
            for (int f = 0; f < 7; ++f)
                s.Add("MOUSE_" + std::to_string(d) + "_" + std::to_string(f), 0, 0, 12, 12, 0xFFFFFFFF);
        s.Disc("TILE", 0, 0, 40, 0xFFFFFFFF);
        s.Add("SHADOW", 0, 0, 12, 6, 0xFF000000);
        StartBoard(s, "Escape");
        return As<CEscape>();
    }
    // One turn: a click on the tile, then the sinking and the runner's step.
    void Block(int column, int row)
    {
        Click(static_cast<float>(CEscape::TileX(column)), static_cast<float>(CEscape::TileY(column, row)));
        RunSeconds(0.8f);
    }
};

TEST_F(BoardEscapeTest, NeighboursByColumnParity)
{
    struct Case {
        Hex from;
        int direction;
        Hex to;
        bool on;
    };
    const Case cases[] = {
        {{6, 5}, 0, {7, 6}, true}, {{6, 5}, 3, {5, 5}, true}, {{7, 5}, 0, {8, 5}, true},
        {{7, 5}, 3, {6, 4}, true}, {{7, 5}, 5, {8, 4}, true}, {{0, 0}, 3, {-1, 0}, false},
        {{12, 9}, 1, {12, 10}, false}, {{11, 0}, 4, {11, -1}, false},
    };
    for (const Case& c : cases) {
        Hex out;
        EXPECT_EQ(CEscape::Neighbour(c.from, c.direction, out), c.on);
        EXPECT_EQ(out, c.to) << c.from.column << "," << c.from.row << " d" << c.direction;
    }
}

TEST_F(BoardEscapeTest, ScoresCountStepsAndBlockedNeighboursAndTiesGoLow)
{
    auto* game = StartHexes();
    ASSERT_NE(game, nullptr);
    // Open ground from the middle: steps to the edge.
    const int open[6] = {6, 4, 6, 6, 5, 6};
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(game->Score({6, 5}, d), open[d]) << d;
    EXPECT_EQ(game->ChooseDirection({6, 5}), 1);
    // A blocked cell further down the line: 2 for each blocked neighbour on
    // the way, and the walk goes on over it.
    game->SetBlocked({6, 8}, true);
    EXPECT_EQ(game->Score({6, 5}, 1), 8);
    EXPECT_EQ(game->ChooseDirection({6, 5}), 4);
    // A blocked first cell rejects the direction.
    game->SetBlocked({6, 4}, true);
    EXPECT_EQ(game->Score({6, 5}, 4), -1);
    // At a corner three directions leave at once: the lowest wins.
    EXPECT_EQ(game->ChooseDirection({0, 0}), 2);
    EXPECT_EQ(game->Score({0, 0}, 3), 0);
    // Every neighbour blocked: no direction.
    for (int d = 0; d < 6; ++d) {
        Hex n;
        CEscape::Neighbour({3, 3}, d, n);
        game->SetBlocked(n, true);
    }
    EXPECT_EQ(game->ChooseDirection({3, 3}), -1);
    // Off the board nothing is read.
    EXPECT_FALSE(game->Blocked({-1, 0}));
    EXPECT_FALSE(game->Blocked({13, 10}));
}

TEST_F(BoardEscapeTest, RunnerAtTheEdgeEscapesAndANewTryStarts)
{
    auto* game = StartHexes();
    EXPECT_TRUE(game->CanSkip());
    for (int c = 0; c < 4; ++c) {
        Block(c, 0);
        EXPECT_EQ(game->Runner(), (Hex{6, 6 + c})) << c;
    }
    EXPECT_EQ(host.Played("BUTTON"), 4);
    Block(4, 0);
    EXPECT_EQ(host.Shown("ESCAPE_FAILED"), 1);
    EXPECT_FALSE(CEscape::OnBoard(game->Runner()));
    // Off the board it takes no turn; the player may still block.
    Click(static_cast<float>(CEscape::TileX(5)), static_cast<float>(CEscape::TileY(5, 0)));
    RunSeconds(0.3f);
    EXPECT_FALSE(game->Waiting());
    EXPECT_FALSE(CEscape::OnBoard(game->Runner()));
    EXPECT_EQ(host.Shown("ESCAPE_FAILED"), 1);
    RunSeconds(1);
    EXPECT_EQ(game->Runner(), (Hex{6, 5}));
    EXPECT_FALSE(game->Blocked({0, 0}));
    EXPECT_FLOAT_EQ(game->Height({0, 0}), 1);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(BoardEscapeTest, ClicksBetweenTilesOrDuringAStepDoNothing)
{
    auto* game = StartHexes();
    // Between (0, 0) and (1, 0): neither tile's disc.
    Click(static_cast<float>(CEscape::TileX(0) + 21), static_cast<float>(CEscape::TileY(0, 0) - 12));
    EXPECT_FALSE(game->Waiting());
    EXPECT_EQ(host.Played("BUTTON"), 0);
    // A click on the runner's own tile blocks nothing.
    Click(static_cast<float>(CEscape::TileX(6)), static_cast<float>(CEscape::TileY(6, 5)));
    EXPECT_FALSE(game->Blocked({6, 5}));
    Click(static_cast<float>(CEscape::TileX(0)), static_cast<float>(CEscape::TileY(0, 0)));
    RunSeconds(0.25f);
    ASSERT_FALSE(game->Runner() == game->Target());
    Click(static_cast<float>(CEscape::TileX(1)), static_cast<float>(CEscape::TileY(1, 0)));
    EXPECT_FALSE(game->Blocked({1, 0}));
    EXPECT_EQ(host.Played("BUTTON"), 1);
}

TEST_F(BoardEscapeTest, BlockListTrapsTheRunner)
{
    auto* game = StartHexes();
    const Hex blocks[] = {{5, 7}, {7, 4}, {4, 4}, {7, 6}, {5, 1}, {4, 6}, {6, 7}, {7, 8},
                          {6, 4}, {4, 5}, {7, 5}, {5, 4}, {6, 6}, {5, 5}, {5, 6}};
    for (const Hex& b : blocks) {
        ASSERT_TRUE(CEscape::OnBoard(game->Runner()));
        Block(b.column, b.row);
        ASSERT_TRUE(game->Blocked(b)) << b.column << "," << b.row;
    }
    EXPECT_EQ(game->Runner(), (Hex{6, 5}));
    EXPECT_EQ(host.Played("FISH"), 1);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Shown("ESCAPE_FAILED"), 0);
    // The player may block on; each turn finds the runner trapped again.
    Block(0, 0);
    EXPECT_EQ(host.Fired("SOLVED"), 2);
    EXPECT_TRUE(game->CanSkip());
}

TEST_F(BoardEscapeTest, TilesSinkAndDarken)
{
    auto* game = StartHexes();
    Click(static_cast<float>(CEscape::TileX(0)), static_cast<float>(CEscape::TileY(0, 0)));
    EXPECT_TRUE(game->Waiting());
    RunSeconds(0.1f);
    EXPECT_GT(game->Height({0, 0}), 0);
    EXPECT_LT(game->Height({0, 0}), 1);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(game->Height({0, 0}), 0);
    EXPECT_FALSE(game->Waiting());
    // Drawn 5 lower and at half red and green.
    const int x = CEscape::TileX(0), y = CEscape::TileY(0, 0) + 5;
    EXPECT_TRUE(NearRgb(Pixel(ScreenX(float(x)), ScreenY(float(y))), 0x7F7FFF));
}

} // namespace
