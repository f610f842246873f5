#include "SampleRoomFixture.h"

#include "puzzles/board/Maze.h"

#include <deque>
#include <map>

// The maze behind the sample game's puzzle room played from the title
// screen with the pointer: the figure walked to the lantern by clicks on
// the cells where they are drawn, back in the room by itself with the lamp
// over the maze lit; then the game is saved at exit, the program starts
// again and the player continues.

namespace {

class SampleMazeRoomTest : public SampleRoomTest {
protected:
    // The shortest way over the cells without hedges, from the figure to
    // the goal, each cell clicked where it is drawn (the figure stands 35
    // above a cell's point).
    void WalkToTheGoal(Kite::CMaze& maze)
    {
        const auto& cells = maze.Cells();
        const int w = maze.Shape().Columns(), h = maze.Shape().Rows();
        std::map<int, int> from{{maze.Current(), -1}};
        std::deque<int> queue{maze.Current()};
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
            for (const auto& d : steps) {
                const int c = n % w + d[0], r = n / w + d[1];
                if (c < 0 || r < 0 || c >= w || r >= h || cells[static_cast<size_t>(r * w + c)].blocked ||
                    from.count(r * w + c))
                    continue;
                from[r * w + c] = n;
                queue.push_back(r * w + c);
            }
        }
        ASSERT_TRUE(from.count(Kite::CMaze::kGoalCell));
        std::vector<int> path;
        for (int n = Kite::CMaze::kGoalCell; n != maze.Current(); n = from[n])
            path.insert(path.begin(), n);
        const Kite::McfFile& scene = Scene("MAZE");
        for (int cell : path) {
            const auto& c = cells[static_cast<size_t>(cell)];
            ClickAt(static_cast<int>(c.x + scene.fOffsetX), static_cast<int>(c.y - 35 + scene.fOffsetY));
            for (int i = 0; i < 100 && maze.Walking(); ++i)
                ASSERT_TRUE(RunFrame());
            ASSERT_EQ(maze.Current(), cell);
        }
    }
};

TEST_F(SampleMazeRoomTest, MazeWalkedToTheLanternLightsItsLampAfterContinuing)
{
    StartSample();
    ASSERT_NE(StartNewGame("Ann"), nullptr);
    ASSERT_TRUE(Active("HALL"));
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_maze").bHidden);
    EXPECT_FALSE(Object("PUZZLE_ROOM", "spot_maze").bHidden);

    ClickOn("PUZZLE_ROOM", "spot_maze");
    Until("MAZE");
    auto* maze = ActivePuzzle<Kite::CMaze>();
    ASSERT_NE(maze, nullptr);
    ASSERT_TRUE(RunFrame()); // the grid is laid out at the first draw
    ASSERT_EQ(maze->Cells().size(), 400u);
    EXPECT_EQ(maze->Current(), Kite::CMaze::kStartCell);
    ASSERT_NO_FATAL_FAILURE(WalkToTheGoal(*maze));
    EXPECT_TRUE(Game().IsFlagSet("MAZE_SOLVED"));
    EXPECT_EQ(Game().CallDepth(), 0);

    // Solved, the maze leads back to the room by itself.
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_maze").bHidden);

    SaveAndRestart();
    EXPECT_EQ(Menu()->mProfileName, "Ann");
    ASSERT_NE(PlayFromTheTitle(), nullptr);
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Game().IsFlagSet("MAZE_SOLVED"));
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_maze").bHidden);
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_gears").bHidden);
}

} // namespace
