// The hedge maze: steps toward the pointer, repeats while held, fog, and a
// walk to the goal cell in the 1366 layout.
#include "BoardScene.h"

#include "puzzles/board/Maze.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

using Kite::CMaze;

// 20 x 20: column 15 open from row 1 to 19, row 1 open from column 2 to
// 17, the goal (14, 0), and a dead end down column 2. The figure starts on
// cell 375 = (15, 18).
std::vector<std::string> MazeRows()
{
    std::vector<std::string> rows(20, std::string(20, '#'));
    for (int r = 1; r <= 19; ++r)
        rows[static_cast<size_t>(r)][15] = '.';
    for (int c = 2; c <= 17; ++c)
        rows[1][static_cast<size_t>(c)] = '.';
    rows[0][14] = '.';
    for (int r = 1; r <= 10; ++r)
        rows[static_cast<size_t>(r)][2] = '.';
    return rows;
}

void AddFigure(BoardScene& s)
{
    for (int frame = 0; frame < 3; ++frame)
        for (int facing = 0; facing < 4; ++facing)
            s.Add("WALK" + std::to_string(frame) + "_" + std::to_string(facing), 0, 0, 16, 40,
                  0xFF000000u | static_cast<uint32_t>(0x30 + frame * 0x40) << 16 | static_cast<uint32_t>(facing * 60));
}

class BoardMazeTest : public BoardTest {
protected:
    CMaze* StartMaze(const std::vector<std::string>& rows = MazeRows())
    {
        BoardScene s("maze");
        s.Mask("MAP", 10, 10, rows);
        s.Add("FRONT", 320, 470, 20, 10, 0xFF404040);
        s.Add("BUSH_1", 0, 0, 30, 30, 0xFF00A000);
        s.Add("SMOKE", 0, 0, 8, 8, 0x80FFFFFF); // small: the fog is drawn over every cell
        AddFigure(s);
        s.Add("OK", 600, 40, 40, 30, 0xFF00FF00);
        s.Add("OK_HIGHLIGHT", 600, 40, 40, 30, 0xFF00FF00);
        s.Add("OK_PRESSED", 600, 40, 40, 30, 0xFF00FF00);
        s.Add("marker", 950, 700, 10, 10, 0xFFFF00FF, "overlay=\"1\"");
        StartBoard(s, "maze");
        Frame(); // the grid is built at the first draw
        return As<CMaze>();
    }
    static int Cell(int column, int row) { return row * 20 + column; }
    // A click on a cell where it is drawn (the figure stands 35 above the
    // cell's point).
    void ClickCell(int column, int row)
    {
        Click(static_cast<float>(CMaze::CellX(column, row)), static_cast<float>(CMaze::CellY(column, row) - 35));
    }
    void WaitForArrival()
    {
        for (int i = 0; i < 100 && As<CMaze>()->Walking(); ++i)
            Frame();
    }
    int Figure() const { return As<CMaze>()->FigureCell(); }
};

TEST_F(BoardMazeTest, ClicksStepTowardThePointer)
{
    struct Case {
        const char* what;
        float x, y;
        int expected; // the figure's cell after the click, -1: no step
    };
    const int start = Cell(15, 18);
    const Case cases[] = {
        {"own cell: straight on (facing up)", float(CMaze::CellX(15, 18)), float(CMaze::CellY(15, 18) - 35), Cell(15, 17)},
        {"the cell above", float(CMaze::CellX(15, 17)), float(CMaze::CellY(15, 17) - 35), Cell(15, 17)},
        {"a cell far up the column", float(CMaze::CellX(15, 8)), float(CMaze::CellY(15, 8) - 35), Cell(15, 17)},
        {"a hedge on the left", float(CMaze::CellX(14, 18)), float(CMaze::CellY(14, 18) - 35), -1},
        {"a hedge on the right", float(CMaze::CellX(16, 18)), float(CMaze::CellY(16, 18) - 35), -1},
        {"no cell within 64", 40, 60, -1},
        {"below the panel line", float(CMaze::CellX(15, 19)), 640, -1},
        {"the open cell below", float(CMaze::CellX(15, 19)), float(CMaze::CellY(15, 19) - 35), Cell(15, 19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* maze = StartMaze();
        ASSERT_EQ(maze->Current(), start);
        Press(c.x, c.y);
        Release(c.x, c.y);
        WaitForArrival();
        EXPECT_EQ(maze->Current(), c.expected < 0 ? start : c.expected);
        EXPECT_EQ(host.Played("WG"), c.expected < 0 ? 0 : 1);
        host.Forget();
    }
}

TEST_F(BoardMazeTest, HeldButtonRepeatsAndAClickDuringAStepIsIgnored)
{
    auto* maze = StartMaze();
    const float x = float(CMaze::CellX(15, 8)), y = float(CMaze::CellY(15, 8) - 35);
    Press(x, y);
    EXPECT_TRUE(maze->Walking());
    // During the step every direction is closed: a second click does not
    // make another step.
    Release(x, y);
    Click(x, y);
    WaitForArrival();
    EXPECT_EQ(maze->Current(), Cell(15, 17));
    // Held: one step after another, one press sound.
    host.Forget();
    Press(x, y);
    RunSeconds(3);
    EXPECT_LE(maze->Current(), Cell(15, 13));
    EXPECT_EQ(host.Played("WG"), 1);
    Release(x, y);
    WaitForArrival();
    const int stopped = maze->Current();
    RunSeconds(2);
    EXPECT_EQ(maze->Current(), stopped);
}

TEST_F(BoardMazeTest, PressOverThePanelOrACoveredPointDoesNothing)
{
    auto* maze = StartMaze();
    host.blocked = [](int, int) { return true; };
    ClickCell(15, 17);
    WaitForArrival();
    EXPECT_EQ(maze->Current(), Cell(15, 18));
    EXPECT_TRUE(maze->IsInPanelArea(631));
    EXPECT_FALSE(maze->IsInPanelArea(630));
}

TEST_F(BoardMazeTest, FogClearsAroundTheFigureNearestFirst)
{
    auto* maze = StartMaze();
    RunSeconds(0.5f);
    const auto& cells = maze->Cells();
    const float here = cells[static_cast<size_t>(Cell(15, 18))].fog;
    const float next = cells[static_cast<size_t>(Cell(15, 17))].fog;
    const float two = cells[static_cast<size_t>(Cell(15, 16))].fog;
    const float four = cells[static_cast<size_t>(Cell(15, 14))].fog;
    EXPECT_LT(here, next);
    EXPECT_LT(next, two);
    EXPECT_LT(two, four);
    EXPECT_LT(four, 1.0f);
    EXPECT_FLOAT_EQ(cells[static_cast<size_t>(Cell(15, 13))].fog, 1.0f); // five away
    EXPECT_FLOAT_EQ(cells[static_cast<size_t>(Cell(11, 15))].fog, 1.0f); // sqrt(25)
    RunSeconds(2);
    EXPECT_FLOAT_EQ(cells[static_cast<size_t>(Cell(15, 18))].fog, 0.0f);
}

TEST_F(BoardMazeTest, ShortestWalkReachesTheGoalAndEachArrivalFires)
{
    auto* maze = StartMaze();
    EXPECT_TRUE(maze->CanSkip());
    const auto rows = MazeRows();
    // Breadth-first over the map as drawn.
    std::map<int, int> from;
    std::deque<int> queue{Cell(15, 18)};
    from[Cell(15, 18)] = -1;
    while (!queue.empty()) {
        const int n = queue.front();
        queue.pop_front();
        const int c = n % 20, r = n / 20;
        const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (const auto& d : steps) {
            const int nc = c + d[0], nr = r + d[1];
            if (nc < 0 || nr < 0 || nc >= 20 || nr >= 20 || rows[static_cast<size_t>(nr)][static_cast<size_t>(nc)] == '#')
                continue;
            if (from.count(Cell(nc, nr)))
                continue;
            from[Cell(nc, nr)] = n;
            queue.push_back(Cell(nc, nr));
        }
    }
    ASSERT_TRUE(from.count(CMaze::kGoalCell));
    std::vector<int> path;
    for (int n = CMaze::kGoalCell; n != -1; n = from[n])
        path.insert(path.begin(), n);
    for (size_t i = 1; i < path.size(); ++i) {
        ClickCell(path[i] % 20, path[i] / 20);
        WaitForArrival();
        ASSERT_EQ(maze->Current(), path[i]) << i;
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    ClickCell(14, 1);
    WaitForArrival();
    ClickCell(14, 0);
    WaitForArrival();
    EXPECT_EQ(host.Fired("SOLVED"), 2);
    EXPECT_TRUE(maze->CanSkip());
}

TEST_F(BoardMazeTest, DrawsTheFigureOnItsCellAndGivesTheScreenBack)
{
    StartMaze();
    RunSeconds(3); // the fog around the figure has cleared
    // The standing figure (frame 2, facing 2) at (x, y - 20 - 10).
    const int x = CMaze::CellX(15, 18), y = CMaze::CellY(15, 18) - 30;
    EXPECT_EQ(Pixel(ScreenX(static_cast<float>(x)), ScreenY(static_cast<float>(y))), 0xB00078u);
    // The overlay pass after the puzzle still draws right of x 1024.
    EXPECT_EQ(Pixel(ScreenX(950), ScreenY(700)), 0xFF00FFu);
}

TEST_F(BoardMazeTest, OkRebuildsAndEndsAWalk)
{
    auto* maze = StartMaze();
    ClickCell(15, 17);
    WaitForArrival();
    ClickCell(15, 16);
    EXPECT_TRUE(maze->Walking());
    Press(600, 40);
    Release(600, 40);
    EXPECT_GE(host.Played("BUTTON"), 1);
    EXPECT_FALSE(maze->Walking());
    EXPECT_EQ(maze->Current(), Cell(15, 18));
    EXPECT_FLOAT_EQ(maze->Cells()[static_cast<size_t>(Cell(15, 16))].fog, 1.0f);
}

TEST_F(BoardMazeTest, BadMapsBuildNoGridAndIgnoreInput)
{
    struct Case {
        int w, h;
    };
    const Case cases[] = {{1, 1}, {18, 20}, {257, 2}, {2, 300}};
    for (const Case& c : cases) {
        LogCatcher log;
        auto* maze = StartMaze(std::vector<std::string>(static_cast<size_t>(c.h), std::string(static_cast<size_t>(c.w), '.')));
        EXPECT_TRUE(maze->Cells().empty()) << c.w << "x" << c.h;
        EXPECT_TRUE(log.Has("maze map")) << c.w << "x" << c.h;
        ClickCell(15, 17);
        RunSeconds(0.5f);
        EXPECT_EQ(maze->Current(), -1);
    }
}

TEST_F(BoardMazeTest, InputBeforeTheFirstDrawDoesNothing)
{
    BoardScene s("maze0");
    s.Mask("MAP", 10, 10, MazeRows());
    AddFigure(s);
    StartBoard(s, "maze");
    puzzle->MouseDown(ScreenX(float(CMaze::CellX(15, 17))), ScreenY(float(CMaze::CellY(15, 17) - 35)), 1);
    puzzle->Update(2);
    EXPECT_FALSE(As<CMaze>()->Walking());
    EXPECT_EQ(As<CMaze>()->Current(), -1);
}

} // namespace
