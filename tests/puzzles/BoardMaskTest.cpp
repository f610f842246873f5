// Objects dragged along a mask's track, and the free drags of the heaps.
#include "BoardScene.h"

#include "puzzles/board/MaskDrag.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <deque>

namespace {

// The track: a band y 100..160 from x 40 to 300, and a band x 245..305
// down to y 300, on a 640 x 480 mask whose pixels are the scene's.
std::vector<uint32_t> TrackPixels()
{
    // Zero means closed, so whatever the two shapes below leave out is wall.
    std::vector<uint32_t> pixels(640 * 480, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool band = y >= 100 && y <= 160 && x >= 40 && x <= 300;
            // The shaft overlaps the band's right end, which gives one connected L-shaped track
            // with a corner for the coin to turn.
            const bool shaft = x >= 245 && x <= 305 && y >= 100 && y <= 300;
            if (band || shaft)
                pixels[static_cast<size_t>(y * 640 + x)] = 0xFFFFFFFFu;
        }
    return pixels;
}

// Each test builds its own board, drags pieces by pointer input and compares where they end up.
// The track puzzles share StartTrack or a track of their own and can be solved by Walk; the heap
// puzzles need no mask.
class BoardMaskTest : public BoardTest {
protected:
    Kite::MaskDragPuzzle* StartTrack(const std::string& puzzleName, const std::string& piece, float x, float y)
    {
        BoardScene s("track");
        // Centred at (320, 240) with the full 640 x 480 size, the mask has its pixel (0, 0) at the
        // scene's origin, so track and pointer coordinates agree.
        s.Pixels("path", 320, 240, 640, 480, TrackPixels());
        s.Add(piece, x, y, 10, 10, 0xFFFFCC00);
        s.Add("stone", 500, 400, 20, 20, 0xFF888888);
        StartBoard(s, puzzleName);
        // The cast gives null if the named puzzle is not a mask drag.
        return dynamic_cast<Kite::MaskDragPuzzle*>(puzzle.get());
    }

    // A player who sees the track: the shortest way over the points well
    // inside it (8 clear on every side), one pointer move of at most 3 per
    // axis at a time toward the point nearest the goal.
    bool Walk(Kite::MaskDragPuzzle* game, McfObject* piece, float probeDx, float probeDy, int goalX, int goalY,
              int goalRadius, const std::string& doneAction)
    {
        // Only the horizontal and vertical arms of a cross are tested, 8 pixels each way. In the
        // track's shaft, x 245..305, that leaves x 253..297 for the walk.
        auto inside = [&](int x, int y) {
            for (int d = -8; d <= 8; ++d)
                if (!game->IsOpen(x + d, y) || !game->IsOpen(x, y + d))
                    return false;
            return true;
        };
        // Distances are counted outward from the goal, so one search serves every position of the
        // piece. INT_MAX marks a point that is not reached yet or lies too near a wall.
        std::vector<int> distance(640 * 480, INT_MAX);
        std::deque<std::pair<int, int>> queue;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if ((x - goalX) * (x - goalX) + (y - goalY) * (y - goalY) < goalRadius * goalRadius && inside(x, y)) {
                    distance[static_cast<size_t>(y * 640 + x)] = 0;
                    queue.push_back({x, y});
                }
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            // Diagonal neighbours cost the same single step as straight ones, which suits a piece
            // whose movement is limited on each axis separately.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= 640 || ny >= 480)
                        continue;
                    int& d = distance[static_cast<size_t>(ny * 640 + nx)];
                    if (d != INT_MAX || !inside(nx, ny))
                        continue;
                    d = distance[static_cast<size_t>(y * 640 + x)] + 1;
                    queue.push_back({nx, ny});
                }
        }
        // px and py follow the pointer, while the piece's real position is read afresh for each
        // move below.
        float px = piece->fX, py = piece->fY;
        Press(px, py);
        // The cap ends a walk that makes no progress, for instance when the piece was never picked
        // up; the result is then false.
        for (int move = 0; move < 2000 && host.Fired(doneAction) == 0; ++move) {
            // The search runs in the probe's coordinates, so the piece's offset is added before
            // the lookup. For the knob at (455, 140) that is the point (435, 130).
            const int cx = static_cast<int>(piece->fX + probeDx), cy = static_cast<int>(piece->fY + probeDy);
            int best = INT_MAX, bx = 0, by = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= 640 || ny >= 480)
                        continue;
                    const int d = distance[static_cast<size_t>(ny * 640 + nx)];
                    // With a strict comparison, the first of several equally near points in the
                    // scan order is taken.
                    if (d < best) {
                        best = d;
                        bx = dx;
                        by = dy;
                    }
                }
            // None of the 49 points around the probe leads to the goal, so the walk gives up with
            // the button still down.
            if (best == INT_MAX)
                return false;
            // The pointer moves by the same offset as the chosen point, which keeps its distance
            // from the piece unchanged as long as the puzzle accepts the moves.
            px += bx;
            py += by;
            Move(px, py, false);
        }
        Release(px, py);
        return host.Fired(doneAction) > 0;
    }
};

TEST_F(BoardMaskTest, FastPointerMovesTheCoinThreePixelsPerAxis)
{
    struct Case {
        float dx, dy;
    };
    const Case cases[] = {{50, 0}, {-50, 0}, {0, 50}, {0, -50}, {50, 50}, {-40, 25}, {2, -60}};
    for (const Case& c : cases) {
        auto* coin = StartTrack("CoinBox", "coin1", 150, 130);
        ASSERT_NE(coin, nullptr);
        EXPECT_TRUE(Object("path")->bHidden);
        Press(150, 130);
        EXPECT_EQ(coin->Held(), Object("coin1"));
        Move(150 + c.dx, 130 + c.dy);
        // Each axis is limited on its own: (2, -60) becomes (2, -3), and (-40, 25) becomes (-3,
        // 3).
        const float ex = c.dx > 3 ? 3 : c.dx < -3 ? -3 : c.dx;
        const float ey = c.dy > 3 ? 3 : c.dy < -3 ? -3 : c.dy;
        EXPECT_FLOAT_EQ(Object("coin1")->fX, 150 + ex) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(Object("coin1")->fY, 130 + ey) << c.dx << "," << c.dy;
    }
    EXPECT_GE(host.Played("coin_slide"), 1);
}

TEST_F(BoardMaskTest, CoinStaysClearOfAWallAndSlidesAlongIt)
{
    StartTrack("CoinBox", "coin1", 150, 130);
    Press(150, 130);
    float y = 130;
    // The pointer travels 90 up to y 40, but the coin stops after 24, so the rest of the moves
    // push against the wall.
    for (int i = 0; i < 30; ++i)
        Move(150, y -= 3, false);
    // Wall above y 100: six clear pixels between it and the coin.
    EXPECT_FLOAT_EQ(Object("coin1")->fY, 106);
    EXPECT_FLOAT_EQ(Object("coin1")->fX, 150);
    // Up and right at once: it slides right along the wall.
    float x = 150;
    // Ten moves of 3 carry the coin from 150 to 180 although the upward part of each is refused: a
    // blocked axis does not stop the other one.
    for (int i = 0; i < 10; ++i)
        Move(x += 3, y -= 3, false);
    EXPECT_FLOAT_EQ(Object("coin1")->fX, 180);
    EXPECT_FLOAT_EQ(Object("coin1")->fY, 106);
    Release(x, y);
    EXPECT_EQ(As<Kite::CCoinBox>()->Held(), nullptr);
}

TEST_F(BoardMaskTest, CoinFoundItsWayToTheSlotAndFiresItsOwnAction)
{
    auto* coin = StartTrack("CoinBox", "coin2", 80, 130);
    EXPECT_TRUE(Walk(coin, Object("coin2"), 0, 0, 275, 275, 20, "SOLVED_COIN2"));
    EXPECT_EQ(host.Fired("SOLVED_COIN2"), 1);
    EXPECT_EQ(coin->Held(), nullptr);
    const float dx = Object("coin2")->fX - 275, dy = Object("coin2")->fY - 275;
    // 400 is the square of the goal's radius of 20, compared without a square root.
    EXPECT_LT(dx * dx + dy * dy, 400);
    // Never solved as a whole, never skipped.
    EXPECT_FALSE(coin->CanSkip());
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(BoardMaskTest, KnobOnlyAndSolvedAtItsGoal)
{
    // The knob's probe lies 20 left and 10 above it; its goal (447, 436)
    // sits at the end of the shaft moved for it.
    BoardScene s("fish");
    std::vector<uint32_t> pixels(640 * 480, 0);
    for (int y = 100; y <= 460; ++y)
        for (int x = 400; x <= 470; ++x)
            pixels[static_cast<size_t>(y * 640 + x)] = 0xFFFFFFFFu;
    s.Pixels("path", 320, 240, 640, 480, pixels);
    s.Add("Knob", 455, 140, 12, 12, 0xFFFFCC00);
    s.Add("lever", 300, 300, 20, 20, 0xFF888888);
    // Unlike the coin box, this puzzle leaves its track picture visible, as checked below.
    StartBoard(s, "Fishopen");
    auto* fish = As<Kite::CFishOpen>();
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(Object("path")->bHidden);
    // The lever is an ordinary piece of the scene, and pressing it neither picks it up nor starts
    // the sliding sound.
    Press(300, 300);
    EXPECT_EQ(fish->Held(), nullptr);
    Release(300, 300);
    EXPECT_EQ(host.Played("wood_slide"), 0);
    // The goal is given for the probe, so the knob itself stands about 20 further right and 10
    // further down when the walk ends.
    EXPECT_TRUE(Walk(fish, Object("knob"), -20, -10, 447, 436, 10, "SOLVED"));
    EXPECT_EQ(host.Played("wood_slide"), 1);
    EXPECT_TRUE(fish->Solved());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    const float x = Object("knob")->fX;
    // A solved puzzle no longer lets the knob be dragged.
    Drag(x, Object("knob")->fY, x - 30, 200);
    EXPECT_FLOAT_EQ(Object("knob")->fX, x);
}

TEST_F(BoardMaskTest, MissingTrackLogsAndHoldsTheCoin)
{
    LogCapture log(LogCapture::Written::Forgotten);
    BoardScene s("notrack");
    s.Add("coin1", 150, 130, 10, 10);
    StartBoard(s, "CoinBox");
    EXPECT_TRUE(log.Contains("path"));
    Press(150, 130);
    // Without a track the coin cannot move, and the press, move and release must still pass
    // without harm.
    Move(140, 120);
    Release(140, 120);
    EXPECT_FLOAT_EQ(Object("coin1")->fX, 150);
}

TEST_F(BoardMaskTest, TrashKeepsObjectsOnTheCircle)
{
    BoardScene s("trash");
    s.Add("cup", 275, 275, 20, 20, 0xFF0000FF);
    StartBoard(s, "Trash");
    auto* trash = As<Kite::CTrashPuzzle>();
    ASSERT_NE(trash, nullptr);
    struct Case {
        float x, y, ex, ey;
    };
    // The circle has its centre at (275, 275) and a radius of 205. A pointer outside is pulled
    // back along the line to the centre: (0, 0) gives 275 - 205 * 0.7071 = 130.04 on both axes,
    // while (300, 250) is inside and stays.
    const Case cases[] = {{300, 250, 300, 250}, {600, 275, 480, 275}, {275, -200, 275, 70}, {0, 0, 130.04f, 130.04f}};
    for (const Case& c : cases) {
        // The cup stays where the previous case left it, so each press has to look up its present
        // position.
        const float fromX = Object("cup")->fX, fromY = Object("cup")->fY;
        Press(fromX, fromY);
        ASSERT_EQ(trash->Held(), Object("cup"));
        Move(c.x, c.y);
        EXPECT_NEAR(Object("cup")->fX, c.ex, 0.01) << c.x << "," << c.y;
        EXPECT_NEAR(Object("cup")->fY, c.ey, 0.01) << c.x << "," << c.y;
        Release(c.x, c.y);
        EXPECT_EQ(trash->Held(), nullptr);
    }
    // A fading object is let go.
    Press(Object("cup")->fX, Object("cup")->fY);
    Object("cup")->fAlpha = 200;
    // The change of alpha takes effect at the next pointer move, which drops the cup instead of
    // carrying it.
    Move(300, 300);
    EXPECT_EQ(trash->Held(), nullptr);
}

TEST_F(BoardMaskTest, Trash1CarriesAndClipsToThePicture)
{
    BoardScene s("trash1");
    s.Add("stone", 560, 200, 40, 40, 0xFFFF0000);
    s.Add("LOG", 200, 200, 40, 40, 0xFF00FF00);
    s.Add("CIRCLE_3", 300, 200, 40, 40, 0xFF0000FF);
    StartBoard(s, "Trash1");
    auto* trash = As<Kite::CTrash1Puzzle>();
    ASSERT_NE(trash, nullptr);
    // These two are told apart from the stone by name; pressing them must neither pick them up nor
    // make a sound.
    for (const char* fixed : {"LOG", "CIRCLE_3"}) {
        const float x = fixed[0] == 'L' ? 200 : 300;
        Press(x, 200);
        EXPECT_EQ(trash->Held(), nullptr) << fixed;
        Release(x, 200);
    }
    EXPECT_EQ(host.Played("wood_click"), 0);
    Press(560, 200);
    ASSERT_EQ(trash->Held(), Object("stone"));
    // While carried, the stone is hidden from the scene's own drawing, yet the pixel check below
    // still finds it on screen; the release makes it visible again.
    EXPECT_TRUE(Object("stone")->bInvisible);
    // Carried half out of the picture: the part beyond x 640 is cut.
    Move(640, 200);
    EXPECT_FLOAT_EQ(Object("stone")->fX, 640);
    // Centred on x 640 and 40 wide, the stone reaches from 620 to 660, so 630 shows its red and
    // 650 stays black.
    EXPECT_EQ(Pixel(ScreenX(630), ScreenY(200)), 0xFF0000u);
    EXPECT_EQ(Pixel(ScreenX(650), ScreenY(200)), 0u);
    Release(640, 200);
    EXPECT_FALSE(Object("stone")->bInvisible);
    EXPECT_EQ(trash->Held(), nullptr);
    EXPECT_EQ(host.Played("wood_click"), 1);
}

} // namespace
