// The hedge maze: steps toward the pointer, repeats while held, fog, and a
// walk to the goal cell in the 1366 layout.
#include "BoardScene.h"

#include "graphics/DrawContext.h"
#include "puzzles/board/Maze.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Grid.h"
#include "scene/McfFile.h"
#include "support/HiddenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A soft puff of fog, w x h: the alpha falls off from the middle, and the
// colour runs from warm at the top left to cool at the bottom right, with a
// light bar across, so that a turn or a shift of a pixel shows. A clear
// puff has the same size and no pixel.
std::vector<uint32_t> Puff(int w, int h, bool clear = false)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0);
    for (int j = 0; j < h && !clear; ++j)
        for (int i = 0; i < w; ++i) {
            const double dx = (i + 0.5 - w / 2.0) / (w / 2.0), dy = (j + 0.5 - h / 2.0) / (h / 2.0);
            const double a = std::max(0.0, 1 - std::hypot(dx, dy)) * 230;
            const double t = (i + j) / static_cast<double>(w + h);
            const int bar = std::abs(j - h / 3) < 3 ? 60 : 0;
            const auto c = [&](double from, double to) {
                return static_cast<uint32_t>(std::min(255.0, from + (to - from) * t + bar));
            };
            pixels[static_cast<size_t>(j * w + i)] =
                static_cast<uint32_t>(a) << 24 | (c(240, 110) << 16) | (c(190, 160) << 8) | c(140, 250);
        }
    return pixels;
}

// A backdrop of coloured squares under the maze, so that the fog's blending
// over the picture shows.
std::vector<uint32_t> Backdrop(int w, int h)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            pixels[static_cast<size_t>(j * w + i)] =
                0xFF000000u | (static_cast<uint32_t>((i / 16 + j / 16) % 2 ? 0x305070 : 0x806020) +
                               static_cast<uint32_t>(i * 60 / w) * 0x10101);
    return pixels;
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

// The fog over the maze compared with the same frame drawn the plain way:
// every foggy cell's puff turned to its angle through the scene's turned
// drawing, in back-to-front order. Two mazes are played side by side from
// the same start: one with the puff, one whose puff has no pixel (its
// frames give the picture under the fog). At each check both are drawn and
// the fog is drawn over the second by hand.
class BoardMazeFogTest : public BoardMazeTest {
protected:
    struct Difference {
        int largest = 0;      // the largest difference of a channel
        long above = 0;       // pixels with a channel more than kNear apart
        double mean = 0;      // mean channel difference over the fogged pixels
        long fogged = 0;      // pixels the fog changes
    };
    static constexpr int kNear = 6;
    static constexpr int kPuffW = 48, kPuffH = 40;

    void SetUp() override
    {
        BoardMazeTest::SetUp();
        for (bool clear : {true, false}) {
            BoardScene s(clear ? "maze_bare" : "maze_fog");
            s.Pixels("backdrop", 320, 300, 1000, 720, Backdrop(1000, 720));
            s.Mask("MAP", 10, 10, MazeRows());
            s.Add("FRONT", 320, 470, 20, 10, 0xFF404040);
            s.Add("BUSH_1", 0, 0, 30, 30, 0xFF00A000);
            s.Pixels("SMOKE", 0, 0, kPuffW, kPuffH, Puff(kPuffW, kPuffH, clear));
            AddFigure(s);
            s.Add("OK", 600, 40, 40, 30, 0xFF00FF00);
            StartBoard(s, "maze");
            (clear ? bare : fog) = {scene, std::move(puzzle)};
        }
    }
    void TearDown() override
    {
        bare.puzzle.reset();
        fog.puzzle.reset();
        BoardMazeTest::TearDown();
    }

    struct Played {
        Kite::McfFile* scene = nullptr;
        std::unique_ptr<Kite::CEventListener> puzzle;
    };

    // One frame of both mazes, each drawn as the screen manager draws it.
    void BothFrame(float dt = 2)
    {
        for (Played* p : {&fog, &bare}) {
            p->scene->Update(dt);
            p->puzzle->Update(dt);
            Draw(*p);
        }
    }
    void BothRun(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            BothFrame();
    }
    void BothClickCell(int column, int row)
    {
        const int x = ScreenX(static_cast<float>(CMaze::CellX(column, row)));
        const int y = ScreenY(static_cast<float>(CMaze::CellY(column, row) - 35));
        for (Played* p : {&fog, &bare}) {
            p->puzzle->MouseMove(x, y);
            p->puzzle->MouseDown(x, y, 1);
            p->puzzle->MouseUp(x, y, 1);
        }
        BothFrame();
    }
    void Draw(Played& p)
    {
        Clear();
        dc->SetClipRect(0, 0, 1366, 768);
        p.scene->Draw(dc.get(), 0);
        p.puzzle->Draw(dc.get());
        p.scene->Draw(dc.get(), 1);
        dc->Flush();
    }
    std::vector<uint32_t> Target()
    {
        dc->Flush();
        std::vector<uint32_t> pixels(1366 * 768);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1366 * 4);
        return pixels;
    }
    CMaze& Maze(Played& p) { return *dynamic_cast<CMaze*>(p.puzzle.get()); }

    // Both drawn once more (no time passes); the fogged picture against the
    // bare one with the fog drawn over it puff by puff.
    Difference Compare()
    {
        Draw(fog);
        const std::vector<uint32_t> drawn = Target();
        Draw(bare);
        const std::vector<uint32_t> under = Target();
        McfObject* smoke = fog.scene->FindObject("SMOKE");
        const CMaze& maze = Maze(fog);
        const auto& cells = maze.Cells();
        for (const Kite::PuzzleKit::GridCell& at : Kite::PuzzleKit::BackToFrontOrder(maze.Shape())) {
            const CMaze::Cell& cell = cells[static_cast<size_t>(at.row * maze.Shape().Columns() + at.column)];
            if (!(cell.fog > 0))
                continue;
            smoke->fX = static_cast<float>(cell.x);
            smoke->fY = static_cast<float>(cell.y - kPuffH / 2 - 50);
            smoke->fAngle = cell.smokeAngle;
            smoke->fScaleX = 100.01f;
            smoke->fAlpha = cell.fog * 100;
            Kite::PuzzleKit::DrawPieceWith(dc.get(), smoke, fog.scene->mAtlas.get(), fog.scene);
        }
        smoke->fAlpha = 255;
        const std::vector<uint32_t> expected = Target();
        Difference d;
        double sum = 0;
        for (size_t n = 0; n < expected.size(); ++n) {
            if (expected[n] == under[n] && drawn[n] == under[n])
                continue;
            ++d.fogged;
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int e = static_cast<int>((expected[n] >> shift) & 0xFF);
                const int g = static_cast<int>((drawn[n] >> shift) & 0xFF);
                worst = std::max(worst, std::abs(e - g));
                sum += std::abs(e - g);
            }
            d.largest = std::max(d.largest, worst);
            d.above += worst > kNear;
        }
        d.mean = d.fogged ? sum / (3.0 * static_cast<double>(d.fogged)) : 0;
        return d;
    }
    // A picture drawn anew differs by rounding only; a kept one also where a
    // puff's corner lags a pixel behind its turn (and its fog behind the
    // thinning by a step too small to see).
    void ExpectSamePicture(const char* when, bool drawnAnew = false)
    {
        SCOPED_TRACE(when);
        const Difference d = Compare();
        EXPECT_GT(d.fogged, 200000); // the fog covers most of the maze
        EXPECT_LE(d.mean, drawnAnew ? 0.5 : 1.0);
        EXPECT_LE(d.above, drawnAnew ? 0 : d.fogged * 15 / 1000);
        EXPECT_LE(d.largest, drawnAnew ? kNear : 32);
    }

    Played fog, bare;
};

TEST_F(BoardMazeFogTest, FogLooksAsEveryPuffDrawnTurnedInOrder)
{
    BothFrame();
    ASSERT_EQ(Maze(fog).Cells().size(), 400u);
    ExpectSamePicture("at the first frame", true);
    BothRun(0.5f);
    ExpectSamePicture("half a second later, the fog thinning round the figure");
    BothClickCell(15, 17);
    BothRun(0.2f);
    ExpectSamePicture("during and after a step");
    for (int row = 16; row >= 12; --row) {
        BothClickCell(15, row);
        BothRun(0.4f);
    }
    ExpectSamePicture("after a walk up the column");
    BothRun(3);
    ExpectSamePicture("three seconds later, the puffs turned further");
    // The button lays the maze out again: thick fog everywhere.
    for (Played* p : {&fog, &bare}) {
        p->puzzle->MouseMove(ScreenX(600), ScreenY(40));
        p->puzzle->MouseDown(ScreenX(600), ScreenY(40), 1);
        p->puzzle->MouseUp(ScreenX(600), ScreenY(40), 1);
    }
    BothFrame();
    ExpectSamePicture("after the maze was laid out again", true);
}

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
        LogCapture log(LogCapture::Written::Forgotten);
        auto* maze = StartMaze(std::vector<std::string>(static_cast<size_t>(c.h), std::string(static_cast<size_t>(c.w), '.')));
        EXPECT_TRUE(maze->Cells().empty()) << c.w << "x" << c.h;
        EXPECT_TRUE(log.Contains("maze map")) << c.w << "x" << c.h;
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
