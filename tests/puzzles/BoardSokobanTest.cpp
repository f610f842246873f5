// The box game: arrows, pushes, the place pictures, and a searched plan
// played by clicking the arrows where they are drawn.
#include "BoardScene.h"

#include "puzzles/board/Sokoban.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>

namespace {

using Kite::CSokoban;

// 10 x 4; the figure starts on cell 26 = (6, 2). '1'..'4' boxes,
// 'a'..'d' their places, '#' blocks, 'S' 'T' statues, 'C' a chest.
const std::vector<std::string> kLevel = {
    "##########",
    "#a.b.c.d.#",
    "#1.2.3.4.#",
    "#.......C#",
};

// Builds a box level from rows of text and plays it through the mouse, as a player would: click an
// arrow, then run frames until the figure has arrived.
class BoardSokobanTest : public BoardTest {
protected:
    // Every mask is cut from the same rows, each picking out its own character, so a cell can hold
    // a box or a place at the start but not both. Starting again replaces the puzzle, so a pointer
    // from an earlier start must not be used afterwards.
    CSokoban* StartBoxes(const std::vector<std::string>& rows = kLevel)
    {
        BoardScene s("boxes");
        s.Mask("MAP_BLOCK", 5, 5, rows, '#');
        s.Mask("MAP_STATUE_1", 5, 5, rows, 'S');
        s.Mask("MAP_STATUE_2", 5, 5, rows, 'T');
        s.Mask("MAP_CHEST", 5, 5, rows, 'C');
        for (int j = 1; j <= 4; ++j) {
            s.Mask("MAP_BOX_" + std::to_string(j), 5, 5, rows, static_cast<char>('0' + j));
            s.Mask("MAP_PLACE_" + std::to_string(j), 5, 5, rows, static_cast<char>('a' + j - 1));
        }
        for (const char* arrow : {"ARROW_LEFT", "ARROW_UP", "ARROW_RIGHT", "ARROW_DOWN"})
            s.Add(arrow, 0, 0, 24, 24, 0xFFFFFFFF);
        for (const char* sprite : {"FRONT", "FRONT_1"})
            s.Add(sprite, 600, 470, 10, 10, 0xFF202020);
        s.Add("BLOCK", 0, 0, 30, 30, 0xFF101010);
        s.Add("CHEST", 0, 0, 30, 30, 0xFF202000);
        s.Add("STATUE_1", 0, 0, 30, 30, 0xFF300000);
        s.Add("STATUE_2", 0, 0, 30, 30, 0xFF004000);
        for (int j = 1; j <= 4; ++j) {
            // The number is part of the colour, so a pixel tells which picture was drawn: box 2 is
            // 800020, its frame 0002F0, and place 3 is 00A003.
            s.Add("BOX_" + std::to_string(j), 0, 0, 30, 20, 0xFF800000u | static_cast<uint32_t>(j) << 4);
            s.Add("BOX_" + std::to_string(j) + "_FRAME", 0, 0, 30, 10, 0xFF0000F0u | static_cast<uint32_t>(j) << 8);
            s.Add("PLACE_" + std::to_string(j), 0, 0, 30, 20, 0xFF00A000u | static_cast<uint32_t>(j));
        }
        for (int frame = 0; frame < 3; ++frame)
            for (int facing = 0; facing < 4; ++facing)
                s.Add("WALK" + std::to_string(frame) + "_" + std::to_string(facing), 0, 0, 16, 40, 0xFF5050FF);
        s.Add("OK", 40, 440, 40, 30, 0xFF00FF00);
        StartBoard(s, "sokoban");
        Frame();
        return As<CSokoban>();
    }
    // Holds for maps 10 columns wide only; Cell(6, 2) is 26.
    static int Cell(int column, int row) { return row * 10 + column; }
    // Clicks the arrow drawn over a cell.
    void ClickArrow(int cell)
    {
        // The place is asked for at the moment of the click; the click does nothing if the cell
        // carries no arrow then.
        int x, y;
        As<CSokoban>()->ArrowPlace(cell, x, y);
        Click(static_cast<float>(x), static_cast<float>(y));
    }
    void WaitForArrival()
    {
        // The limit of 100 frames lets a walk that does not end fail the checks that follow
        // instead of hanging the test.
        for (int i = 0; i < 100 && As<CSokoban>()->Walking(); ++i)
            Frame();
    }
    // The arrow on each neighbouring cell, in the order left, up, right, down. An offered arrow
    // has the number of its direction; -1 means no arrow, or no cell there at all.
    std::array<int, 4> Arrows(int cell)
    {
        std::array<int, 4> out{-1, -1, -1, -1};
        auto* game = As<CSokoban>();
        for (int d = 0; d < 4; ++d) {
            const int n = game->Neighbour(cell, d);
            if (n >= 0)
                out[static_cast<size_t>(d)] = game->Cells()[static_cast<size_t>(n)].arrow;
        }
        return out;
    }
};

TEST_F(BoardSokobanTest, ArrowsOfferWalksAndPushesButNoPushIntoAWallOrABox)
{
    auto* game = StartBoxes();
    ASSERT_EQ(game->Current(), 26);
    // Left: box 3 can go to (4, 2); right: box 4 to (8, 2); up and down free.
    EXPECT_EQ(Arrows(26), (std::array<int, 4>{0, 1, 2, 3}));
    struct Push {
        int column, row, direction;
        bool possible;
    };
    // Direction 0 is left, 1 up, 2 right, 3 down. Box 1 at (1, 2) has the wall on its left, hence
    // the one refusal. Box 3 may go right to (6, 2) although the figure stands there: CanPush
    // looks at the box and the cell beyond, not at where the figure is.
    const Push pushes[] = {{1, 2, 0, false}, {1, 2, 1, true}, {1, 2, 3, true}, {5, 2, 2, true},
                           {7, 2, 2, true},  {3, 2, 3, true}, {7, 2, 1, true}};
    for (const Push& p : pushes)
        EXPECT_EQ(game->CanPush(Cell(p.column, p.row), p.direction), p.possible) << p.column << "," << p.row;
    // Neighbours go by column and row: nothing right of the last column.
    EXPECT_EQ(game->Neighbour(Cell(9, 1), 2), -1);
    // Plain cell numbers would wrap here: cell 20 less 1 is 19, the last cell of the row above.
    EXPECT_EQ(game->Neighbour(Cell(0, 2), 0), -1);

    // Two boxes side by side: the near one cannot be pushed into the other.
    StartBoxes({"##########", "#a.b.c.d.#", "#1.234...#", "#........#"});
    // Box 4 at (5, 2) is next to the figure, with box 3 behind it at (4, 2).
    EXPECT_EQ(Arrows(26)[0], -1);
    EXPECT_FALSE(As<CSokoban>()->CanPush(Cell(5, 2), 0));
}

TEST_F(BoardSokobanTest, PushesOnlyNeverPullsAndFoundOnTheOwnPlace)
{
    auto* game = StartBoxes();
    // Down, left, then up against box 3 (under place 3).
    ClickArrow(Cell(6, 3));
    WaitForArrival();
    EXPECT_EQ(game->Current(), Cell(6, 3));
    EXPECT_EQ(host.Played("WW"), 1);
    EXPECT_EQ(host.Played("SLIDE"), 0);
    ClickArrow(Cell(5, 3));
    WaitForArrival();
    // Drops the sounds of the two walks, so the counts below belong to the push alone.
    host.Forget();
    ClickArrow(Cell(5, 2));
    EXPECT_EQ(host.Played("SLIDE"), 1);
    EXPECT_EQ(host.Played("WW"), 1);
    // The box reaches its place only when the step ends, so the sound must not come at the click.
    EXPECT_EQ(host.Played("FOUND"), 0);
    // A click during the step finds no arrows.
    ClickArrow(Cell(6, 2));
    EXPECT_TRUE(game->Walking());
    WaitForArrival();
    EXPECT_EQ(host.Played("FOUND"), 1);
    // Still one step sound: the click during the walk was dropped, not kept for later.
    EXPECT_EQ(host.Played("WW"), 1);
    // The box index counts from 0, so box[2] is box 3, now on place 3 at (5, 1).
    EXPECT_TRUE(game->Cells()[static_cast<size_t>(Cell(5, 1))].box[2]);
    EXPECT_FALSE(game->Cells()[static_cast<size_t>(Cell(5, 2))].box[2]);
    // Stepping back down leaves the box where it is: no pulling.
    ClickArrow(Cell(5, 3));
    WaitForArrival();
    EXPECT_TRUE(game->Cells()[static_cast<size_t>(Cell(5, 1))].box[2]);
    EXPECT_EQ(game->Current(), Cell(5, 3));
}

TEST_F(BoardSokobanTest, ForeignPlaceKeepsItsPictureAndShowsTheBoxFrame)
{
    // Box 2 right under place 3.
    auto* game = StartBoxes({"##########", "#a.b.c.d.#", "#1...2.4.#", "#.......3#"});
    ClickArrow(Cell(6, 3));
    WaitForArrival();
    ClickArrow(Cell(5, 3));
    WaitForArrival();
    ClickArrow(Cell(5, 2));
    WaitForArrival();
    EXPECT_EQ(host.Played("FOUND"), 0);
    ASSERT_TRUE(game->Cells()[static_cast<size_t>(Cell(5, 1))].box[1]);
    Frame();
    // The frame is 10 high and covers y - 35 to y - 25, so y - 34 lies inside it and above the
    // box, which covers y - 20 to y. Without the frame, the colour of place 3 would show there.
    const int x = CSokoban::CellX(5, 1), y = CSokoban::CellY(5, 1);
    // Place 3 (20 high) at y - 30, box 2's frame at y - 30 over it, the box
    // (20 high) at y - 10.
    EXPECT_EQ(Pixel(ScreenX(float(x)), ScreenY(float(y - 34))), 0x0002F0u);
    EXPECT_EQ(Pixel(ScreenX(float(x)), ScreenY(float(y - 10))), 0x800020u);
}

TEST_F(BoardSokobanTest, SearchedPushPlanSolvesOnceAndSkipIsOffAfterwards)
{
    auto* game = StartBoxes();
    EXPECT_TRUE(game->CanSkip());
    EXPECT_EQ(game->GetPanelOffsetY(), -20);
    // Breadth-first over (figure, boxes) with the game's own push rule.
    struct State {
        // The figure belongs to the state because the same boxes allow other pushes from another
        // side. The default comparison makes the state usable as a map key.
        int figure;
        std::array<int, 4> boxes;
        auto operator<=>(const State&) const = default;
    };
    const int w = 10, h = 4;
    auto wall = [&](int n) { return kLevel[static_cast<size_t>(n / w)][static_cast<size_t>(n % w)] == '#'; };
    auto neighbour = [&](int n, int d) {
        const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        const int c = n % w + steps[d][0], r = n / w + steps[d][1];
        return c < 0 || r < 0 || c >= w || r >= h ? -1 : r * w + c;
    };
    std::array<int, 4> places{};
    State start{26, {}};
    for (int n = 0; n < w * h; ++n) {
        const char c = kLevel[static_cast<size_t>(n / w)][static_cast<size_t>(n % w)];
        if (c >= '1' && c <= '4')
            start.boxes[static_cast<size_t>(c - '1')] = n;
        if (c >= 'a' && c <= 'd')
            places[static_cast<size_t>(c - 'a')] = n;
    }
    // For each state reached, the state before it and the cell the figure stepped to. The start
    // has -1 as its cell, which ends the walk back below.
    std::map<State, std::pair<State, int>> from;
    std::deque<State> queue{start};
    from[start] = {start, -1};
    State goal{};
    bool found = false;
    while (!queue.empty() && !found) {
        const State s = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4 && !found; ++d) {
            const int m = neighbour(s.figure, d);
            if (m < 0 || wall(m))
                continue;
            State next = s;
            next.figure = m;
            for (int j = 0; j < 4; ++j) {
                if (s.boxes[static_cast<size_t>(j)] != m)
                    continue;
                const int beyond = neighbour(m, d);
                // A box moves only if the cell beyond it is on the map, is no wall and holds no
                // other box.
                bool free = beyond >= 0 && !wall(beyond);
                for (int b : s.boxes)
                    free = free && b != beyond;
                // A continue would only go on to the next box; the jump gives up the whole
                // direction.
                if (!free)
                    goto blocked;
                next.boxes[static_cast<size_t>(j)] = beyond;
            }
            // The search goes breadth-first, so the first way into a state is a shortest one and
            // later ways are ignored.
            if (!from.count(next)) {
                from[next] = {s, m};
                queue.push_back(next);
                // Compared box by box: each box must be on the place with its own number, not just
                // on some place.
                found = next.boxes == places;
                if (found)
                    goal = next;
            }
        blocked:;
        }
    }
    ASSERT_TRUE(found);
    std::vector<int> clicks;
    // Runs from the goal back to the start, inserting at the front so that the clicks come out in
    // playing order.
    for (State s = goal; from[s].second != -1; s = from[s].first)
        clicks.insert(clicks.begin(), from[s].second);
    for (size_t i = 0; i < clicks.size(); ++i) {
        ClickArrow(clicks[i]);
        // The next arrow can be clicked only after arrival, since no arrows are offered during a
        // step.
        WaitForArrival();
        ASSERT_EQ(game->Current(), clicks[i]) << "click " << i;
    }
    EXPECT_TRUE(game->Solved());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    // No box starts on its place, so each must arrive there at least once; a plan may also push
    // one off and back on.
    EXPECT_GE(host.Played("FOUND"), 4);
    EXPECT_FALSE(game->CanSkip());
    EXPECT_EQ(game->GetPanelOffsetY(), 0);
    EXPECT_TRUE(game->IsInPanelArea(651));
    EXPECT_FALSE(game->IsInPanelArea(640));
    // With no arrow left on the map, the solved board offers no further step.
    for (const auto& cell : game->Cells())
        EXPECT_EQ(cell.arrow, -1);
}

TEST_F(BoardSokobanTest, OkRestoresTheLayoutAndEndsAPush)
{
    auto* game = StartBoxes();
    ClickArrow(Cell(5, 2)); // push box 3 left
    EXPECT_TRUE(game->Walking());
    // Pressed without waiting for arrival, so the reset has to end the step as well as put box 3
    // back from (4, 2) to (5, 2).
    Press(40, 440);
    Release(40, 440);
    EXPECT_FALSE(game->Walking());
    EXPECT_EQ(game->Current(), 26);
    EXPECT_TRUE(game->Cells()[static_cast<size_t>(Cell(5, 2))].box[2]);
    EXPECT_FALSE(game->Cells()[static_cast<size_t>(Cell(4, 2))].box[2]);
}

TEST_F(BoardSokobanTest, SkipSolvesAndBadMapsBuildNothing)
{
    auto* game = StartBoxes();
    EXPECT_TRUE(HintButton());
    EXPECT_TRUE(game->Solved());
    EXPECT_EQ(game->GetInstructions(), "");
    // Must exist before the start below, since the bad map is reported while the puzzle is being
    // started.
    LogCapture log(LogCapture::Written::Forgotten);
    auto* small = StartBoxes({"#####", "#1a.#", "#####"});
    EXPECT_TRUE(small->Cells().empty());
    EXPECT_TRUE(log.Contains("box map"));
    // Input and drawing must also cope with an empty cell list.
    Click(300, 300);
    Frame();
}

} // namespace
