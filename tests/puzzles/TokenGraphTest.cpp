/*
 * Tests two puzzles whose pieces move over a graph of nodes into the one empty node: coloured
 * spiders on a wheel of eight, and picture tiles on a board of three columns and four rows. A
 * click starts a move, updates carry it on, and clicks in between are ignored, so the tests wait
 * out a move before the next click. The checks compare the tokens in the graph with where the
 * objects stand. To play the tiles from a scrambled start, the tests read the board as a player
 * sees it, search for a row of slides and click them one by one.
 */
#include "ExchangeScenes.h"
#include "ExchangeTest.h"

#include "base/Random.h"
#include "puzzles/exchange/ColorSpiders.h"
#include "puzzles/exchange/Tiles.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <queue>
#include <string>
#include <unordered_map>

namespace {

using namespace ExchangeScenes;

std::string N(int n) { return std::to_string(n); }

// Spider, base and glow objects are found by number. In the graph token 0 stands for the empty
// node, so spiders count from 1 while bases and glows count from 0.
class SpidersTest : public ExchangeTest {
protected:
    Kite::CColorSpiders* Spiders() const { return As<Kite::CColorSpiders>(); }
    McfObject* Spider(int n) const { return Object("s" + N(n)); }
    McfObject* Base(int n) const { return Object("b" + N(n)); }
    McfObject* Glow(int n) const { return Object("f" + N(n)); }
    int TokenOn(int node) const { return Spiders()->Graph().At(node).token; }
};

TEST_F(SpidersTest, TheWheelStartsFromItsFixedMoves)
{
    // Numbers drawn beforehand must not change the layout, so the same start is expected after 0,
    // 1 and 17 draws.
    for (int drawn : {0, 1, 17}) {
        for (int i = 0; i < drawn; ++i)
            Kite::Rand();
        Start(Wheel("spiders_" + N(drawn)), "colorspiders");
        const std::array<int, 8> start{0, 4, 6, 2, 7, 3, 1, 5};
        for (int n = 0; n < 8; ++n) {
            EXPECT_EQ(TokenOn(n), start[static_cast<size_t>(n)]) << n;
            EXPECT_TRUE(Glow(n)->IsLocked()) << n;
        }
        Frame();
        // Node 0 is the empty one at the start and has no spider to compare, so the loop begins at
        // 1.
        for (int n = 1; n < 8; ++n) {
            const int t = TokenOn(n);
            EXPECT_EQ(Spider(t)->fX, Base(n)->fX) << t;
            EXPECT_EQ(Spider(t)->fY, Base(n)->fY) << t;
            EXPECT_EQ(Spider(t)->fAngle, 360 - Kite::CColorSpiders::NodeAngle(n)) << t;
        }
    }
}

TEST_F(SpidersTest, ASpiderWalksToTheEmptyNodeInOneSecond)
{
    Start(Wheel("spiders"), "colorspiders");
    Frame();
    ASSERT_EQ(TokenOn(5), 3);
    const float fromX = Base(5)->fX, toX = Base(0)->fX;
    Press(Spider(3)->fX, Spider(3)->fY); // one update of the move
    EXPECT_EQ(host.Played("glass_click"), 1);
    // The press made one update and these make 24 more: 25 updates of 0.02 seconds are 0.5
    // seconds, half of the walk.
    Run(24); // half a second in all
    EXPECT_NEAR(Spider(3)->fX, fromX + (toX - fromX) * 0.5f, 0.01);
    // Halfway between 180 and 270 is 225, so the spider is drawn at 360 - 225 = 135 degrees.
    EXPECT_NEAR(Spider(3)->fAngle, 360 - (180 + (270 - 180) * 0.5f), 0.01);
    // A click during the move is ignored.
    Click(Spider(1)->fX, Spider(1)->fY);
    EXPECT_EQ(host.Played("glass_click"), 1);
    // The glow of node 3 fades by 4 a hundredth while its spider is away.
    const float glow = Glow(3)->fAlpha;
    Frame();
    // A frame is two hundredths of a second, so the glow loses 2 x 4 = 8 and stops at 0.
    EXPECT_EQ(Glow(3)->fAlpha, std::max(glow - 8, 0.0f));
    Run(23);
    EXPECT_EQ(Glow(3)->fAlpha, 0);
    EXPECT_EQ(TokenOn(0), 3);
    EXPECT_EQ(TokenOn(5), 0);
    EXPECT_EQ(Spider(3)->fX, toX);
    EXPECT_EQ(Spider(3)->fAngle, 360 - 270);
    // A base without an empty neighbour: the sound, no move.
    Click(Base(2)->fX, Base(2)->fY);
    EXPECT_EQ(host.Played("glass_click"), 2);
    EXPECT_FALSE(Spiders()->Graph().Moving());
    // A base next to the empty node moves its spider.
    Click(Base(7)->fX, Base(7)->fY);
    EXPECT_TRUE(Spiders()->Graph().Moving());
}

TEST_F(SpidersTest, TheClickListSolvesOnceThenTheSpidersSpinWithFastGlows)
{
    Start(Wheel("spiders"), "colorspiders");
    host.strings["COLOR_SPIDERS"] = "Spiders";
    EXPECT_EQ(puzzle->GetInstructions(), "Spiders");
    Frame();
    // Spider 3 leaves node 5 for node 0 and so opens the chain: 5 goes to node 5, 7 to node 7, 4
    // to node 4, 1 to node 1, 6 to node 6 and 2 to node 2. Node 3 is then free, and spider 3 takes
    // its second walk, home from node 0. The order matters, since a spider moves only when the
    // empty node is beside it.
    for (int s : {3, 5, 7, 4, 1, 6, 2, 3}) {
        Click(Spider(s)->fX, Spider(s)->fY);
        // A walk takes one second and clicks during it are lost, so the wait is a little longer.
        RunSeconds(1.1f);
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Spiders()->Solved());
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(TokenOn(n), n);
    RunSeconds(2); // 2 degrees a hundredth
    // Two seconds would give 400 degrees; the spin stops at one whole turn.
    EXPECT_EQ(Spiders()->Spin(), 360);
    // Node 2 lies at 45 degrees, and the finished turn stays added to the angle: 360 - 45 + 360 =
    // 675.
    EXPECT_EQ(Spider(2)->fAngle, 360 - 45 + 360);
    Click(Base(0)->fX, Base(0)->fY);
    EXPECT_EQ(host.Played("glass_click"), 8);
    // Glows pulse five times faster: |128 sin(20 t)| + 128.
    float low = 255, high = 0;
    // Thirty frames are 0.6 seconds, while a pulse of |sin(20 t)| lasts pi / 20, about 0.157
    // seconds. The samples cover more than three pulses and so come near both the lowest and the
    // highest value.
    for (int i = 0; i < 30; ++i) {
        Frame();
        low = std::min(low, Glow(4)->fAlpha);
        high = std::max(high, Glow(4)->fAlpha);
    }
    EXPECT_LT(low, 150);
    EXPECT_GT(high, 240);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(SpidersTest, ASkipDuringAMoveStaysSolved)
{
    Start(Wheel("spiders"), "colorspiders");
    Frame();
    Click(Spider(3)->fX, Spider(3)->fY);
    ASSERT_TRUE(HintButton());
    // The walk begun before the skip would have ended within this time. Its end must neither undo
    // the solved state nor let the next click start a move.
    RunSeconds(1.1f);
    EXPECT_TRUE(Spiders()->Solved());
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(host.fired.front(), "SOLVED");
    EXPECT_EQ(host.fired[1], "SKIP");
    Click(Spider(5)->fX, Spider(5)->fY);
    EXPECT_FALSE(Spiders()->Graph().Moving());
}

// A weighted best-first search over slides of the gap, on what is seen.
std::vector<int> SearchSlides(std::array<int, 12> tokens)
{
    auto key = [](const std::array<int, 12>& t) {
        uint64_t k = 0;
        for (int v : t)
            k = k << 4 | static_cast<uint64_t>(v & 15);
        // Four bits a field make 48 bits, which fit the key. The gap's -1 becomes 15, a value no
        // tile from 0 to 11 has.
        return k;
    };
    auto cost = [](const std::array<int, 12>& t) {
        int h = 0;
        for (int k = 0; k < 12; ++k)
            if (t[static_cast<size_t>(k)] >= 0) {
                const int home = t[static_cast<size_t>(k)];
                // A tile counts the columns and rows to its home: tile 7, at home in column 1 and
                // row 2, costs 1 + 2 = 3 on field 0. The gap is left out, and it must be on field
                // 1 once the others are home.
                h += std::abs(home % 3 - k % 3) + std::abs(home / 3 - k / 3);
            }
        return h;
    };
    struct Entry {
        int f, g;
        std::array<int, 12> tokens;
        // The queue hands out its largest entry first, so the comparison is turned round to get
        // the smallest f.
        bool operator<(const Entry& o) const { return f > o.f; }
    };
    std::unordered_map<uint64_t, std::pair<uint64_t, int>> came; // key -> (parent, node clicked)
    std::unordered_map<uint64_t, std::array<int, 12>> states;
    std::priority_queue<Entry> open;
    open.push({3 * cost(tokens), 0, tokens});
    // The start has -1 as its click, which ends the walk back along the parents below.
    came[key(tokens)] = {0, -1};
    while (!open.empty()) {
        Entry e = open.top();
        open.pop();
        if (cost(e.tokens) == 0) {
            std::vector<int> clicks;
            for (uint64_t k = key(e.tokens); came[k].second >= 0; k = came[k].first)
                clicks.insert(clicks.begin(), came[k].second);
            return clicks;
        }
        int gap = 0;
        while (e.tokens[static_cast<size_t>(gap)] >= 0)
            ++gap;
        const int c = gap % 3, r = gap / 3;
        // Neighbours beyond the edge become -1 and are skipped. For gap 7, column 1 and row 2, the
        // fields are 6, 8, 4 and 10.
        for (int node : {c > 0 ? gap - 1 : -1, c < 2 ? gap + 1 : -1, r > 0 ? gap - 3 : -1, r < 3 ? gap + 3 : -1}) {
            if (node < 0)
                continue;
            std::array<int, 12> next = e.tokens;
            std::swap(next[static_cast<size_t>(gap)], next[static_cast<size_t>(node)]);
            if (came.count(key(next)))
                continue;
            // A layout is marked when it is pushed, not when it is taken out, so it enters the
            // queue once and keeps its first parent.
            came[key(next)] = {key(e.tokens), node};
            open.push({e.g + 1 + 3 * cost(next), e.g + 1, next});
        }
        // Half of the 12! orders, about 240 million, can be reached by slides, so the search has a
        // bound on memory and time.
        if (came.size() > 2000000)
            break;
    }
    return {};
}

class TilesTest : public ExchangeTest {
protected:
    // Fields run along the rows, 100 apart: field 7 has 7 % 3 = 1 and 7 / 3 = 2, so its place is
    // 320, 290.
    static float HomeX(int node) { return 220.0f + 100 * (node % 3); }
    static float HomeY(int node) { return 90.0f + 100 * (node / 3); }
    // The scene keeps the missing tile hidden until the picture is whole.
    void StartTiles(const std::string& name = "tiles", uint32_t state = 0)
    {
        if (state == 0)
            Start(Picture(name), "tiles");
        else
            StartFromState(Picture(name), "tiles", state);
        // This must come before the first update, because the puzzle takes a visible "2" as the
        // whole picture and is solved at once, without firing SOLVED.
        Object("2")->bHidden = true;
    }
    Kite::CTiles* Tiles() const { return As<Kite::CTiles>(); }
    // Tiles count from 0 and object names from 1, so the missing tile "2" is tile 1.
    McfObject* Tile(int tile) const { return Object(N(tile + 1)); }
    // The layout the player sees: which tile lies on each field (the
    // fields are where the picture's parts belong).
    std::array<int, 12> Seen() const
    {
        std::array<int, 12> tokens;
        tokens.fill(-1);
        for (int tile = 0; tile < 12; ++tile) {
            const McfObject* o = Tile(tile);
            if (o->bHidden)
                continue;
            for (int node = 0; node < 12; ++node)
                if (std::fabs(o->fX - Tile(node)->fHomeX) < 1 && std::fabs(o->fY - Tile(node)->fHomeY) < 1)
                    tokens[static_cast<size_t>(node)] = tile;
        }
        return tokens;
    }
    void SlideHome()
    {
        // One update puts the tiles where the graph has them, and Seen reads those places.
        Frame();
        const std::vector<int> clicks = SearchSlides(Seen());
        ASSERT_FALSE(clicks.empty());
        for (int node : clicks) {
            Click(Tile(node)->fHomeX, Tile(node)->fHomeY);
            // A slide takes a third of a second. The next click would be lost if it came sooner.
            RunSeconds(0.4f);
        }
    }
};

TEST_F(TilesTest, CanBeSolvedFollowsTheParityOfTheGapsDistance)
{
    std::array<int, 12> solved{0, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_TRUE(Kite::CTiles::CanBeSolved(solved));
    std::array<int, 12> swapped = solved;
    // One exchange is odd while the gap is still on its own field, at distance 0. A slide changes
    // both together, so no row of slides ends here.
    std::swap(swapped[10], swapped[11]);
    EXPECT_FALSE(Kite::CTiles::CanBeSolved(swapped));
    std::array<int, 12> slid = solved;
    std::swap(slid[1], slid[4]); // the gap one step down
    EXPECT_TRUE(Kite::CTiles::CanBeSolved(slid));
    // Now two exchanges stand against a gap two steps from home, so the parities agree again.
    std::swap(slid[4], slid[5]); // and one right
    EXPECT_TRUE(Kite::CTiles::CanBeSolved(slid));
}

TEST_F(TilesTest, TheSeed101StartIsMendedByExchangingTheTwoLastTiles)
{
    // The twelve exchanges alone, replayed, leave a layout that cannot be
    // slid home.
    std::array<int, 12> drawn{0, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    GameRandom random(101);
    for (int i = 0; i < 12; ++i) {
        // The order of the draws matters: a comes before b, as in the puzzle's own scramble. Equal
        // numbers leave the layout as it is.
        const int a = random.Next() % 12;
        const int b = random.Next() % 12;
        std::swap(drawn[static_cast<size_t>(a)], drawn[static_cast<size_t>(b)]);
    }
    EXPECT_FALSE(Kite::CTiles::CanBeSolved(drawn));
    StartTiles();
    // With the gap counted as tile 1, this layout has two cycles of three and two of two, so it is
    // even. The gap on field 7 is two steps below field 1, also even, and the board can be slid
    // home. Without the last exchange the order would be odd.
    const std::array<int, 12> expected{8, 7, 6, 3, 10, 4, 2, -1, 9, 0, 5, 11};
    for (int node = 0; node < 12; ++node)
        EXPECT_EQ(Tiles()->Graph().At(node).token, expected[static_cast<size_t>(node)]) << node;
    std::swap(drawn[10], drawn[11]);
    for (int node = 0; node < 12; ++node)
        EXPECT_EQ(drawn[static_cast<size_t>(node)], expected[static_cast<size_t>(node)]) << node;
    // Field 1 is home to no tile, since its tile is the missing one.
    EXPECT_EQ(Tiles()->Graph().At(1).home, -1);
    Frame();
    EXPECT_EQ(Seen(), expected);
}

TEST_F(TilesTest, EveryStartCanBeSlidHome)
{
    int mended = 0;
    for (uint32_t state = 1; state <= 40; ++state) {
        std::array<int, 12> drawn{0, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        GameRandom random(state);
        for (int i = 0; i < 12; ++i) {
            const int a = random.Next() % 12;
            const int b = random.Next() % 12;
            std::swap(drawn[static_cast<size_t>(a)], drawn[static_cast<size_t>(b)]);
        }
        // The same draws are replayed outside the puzzle to count the starts that needed the mend.
        // Were there none, the check below would say nothing about it.
        mended += Kite::CTiles::CanBeSolved(drawn) ? 0 : 1;
        StartTiles("tiles_" + N(static_cast<int>(state)), state);
        std::array<int, 12> start{};
        for (int node = 0; node < 12; ++node)
            start[static_cast<size_t>(node)] = Tiles()->Graph().At(node).token;
        EXPECT_TRUE(Kite::CTiles::CanBeSolved(start)) << state;
    }
    EXPECT_GT(mended, 5); // about half needed the mend
}

TEST_F(TilesTest, ThePlayerSlidesTheTilesHomeFromSeveralStarts)
{
    for (uint32_t state : {0u, 8u, 1234u}) {
        host.Forget();
        StartTiles("tiles_play_" + N(static_cast<int>(state)), state);
        host.strings["TILES"] = "Tiles";
        EXPECT_EQ(puzzle->GetInstructions(), "Tiles");
        SlideHome();
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Tiles()->Solved());
        // The number of all sounds equals the number of tile clicks, so nothing else was played,
        // not even at the solve.
        EXPECT_EQ(host.Played("tile_click"), static_cast<int>(host.sounds.size()));
        Run(5);
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        EXPECT_FALSE(puzzle->CanSkip());
        EXPECT_EQ(puzzle->GetInstructions(), "");
    }
}

TEST_F(TilesTest, OnlyTilesBesideTheGapSlideAndASlideTakesAThirdOfASecond)
{
    StartTiles();
    Frame();
    // The gap is node 7 (column 1, row 2): node 0's tile does not touch it.
    Click(HomeX(0), HomeY(0));
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_FALSE(Tiles()->Graph().Moving());
    // The missing tile "2" finds no node.
    Object("2")->bHidden = false;
    // The press goes straight to the puzzle, with no update while "2" is visible, since one update
    // would count the picture as whole.
    puzzle->MouseDown(ScreenX(Object("2")->fX), ScreenY(Object("2")->fY), 1);
    Object("2")->bHidden = true;
    EXPECT_TRUE(host.sounds.empty());
    McfObject* tile = Tile(Tiles()->Graph().At(4).token);
    Press(HomeX(4), HomeY(4));
    EXPECT_EQ(host.Played("tile_click"), 1);
    // The tile goes down one field, 100 pixels, and the press makes one update of 0.06: it stands
    // 6 pixels below its start.
    EXPECT_NEAR(tile->fY, HomeY(4) + 100 * 0.06f, 0.01);
    Click(HomeX(6), HomeY(6)); // ignored while sliding
    EXPECT_EQ(host.Played("tile_click"), 1);
    Run(13); // 16 updates of 0.06
    EXPECT_TRUE(Tiles()->Graph().Moving());
    // After 16 updates the slide is at 0.96. The seventeenth takes it past 1, and the tile stands
    // exactly on the gap's field.
    Frame();
    EXPECT_FALSE(Tiles()->Graph().Moving());
    EXPECT_EQ(tile->fY, HomeY(7));
    EXPECT_EQ(Tiles()->Graph().At(4).token, -1);
}

TEST_F(TilesTest, TheWholePictureShownSolvesSilentlyAndSkipPutsEveryTileHome)
{
    StartTiles();
    Frame();
    Object("2")->bHidden = false;
    Frame();
    EXPECT_TRUE(Tiles()->Solved());
    EXPECT_TRUE(host.fired.empty());
    for (int tile = 0; tile < 12; ++tile) {
        EXPECT_EQ(Tile(tile)->fX, HomeX(tile));
        EXPECT_EQ(Tile(tile)->fY, HomeY(tile));
    }

    StartTiles("tiles_skip");
    Frame();
    Click(HomeX(4), HomeY(4));
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_FALSE(Tiles()->Graph().Moving());
    for (int tile = 0; tile < 12; ++tile)
        EXPECT_EQ(Tile(tile)->fY, HomeY(tile));
    // Twenty updates are 0.4 seconds, longer than the slide cut off by the skip, so a leftover of
    // it would show here.
    Run(20);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(Tile(1)->fX, HomeX(1));
}

// The sample game's close-up: its scene file and generated picture.
TEST_F(TilesTest, TheSampleGamesPictureIsSlidWholeByClicks)
{
    namespace fs = std::filesystem;
    const fs::path game = fs::path(KITE_GAME_SOURCE_DIR) / "data";
    fs::create_directories(fs::path(dir.Path()) / "data" / "xml");
    fs::copy_file(game / "xml" / "tiles.xml", fs::path(dir.Path()) / "data" / "xml" / "tiles.xml",
                  fs::copy_options::overwrite_existing);
    fs::copy(game / "tiles", fs::path(dir.Path()) / "data" / "tiles",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    LoadScene("tiles");
    ASSERT_TRUE(scene->bLoaded);
    ASSERT_NE(scene->mAtlas, nullptr);
    // The board first (it places the close-up's frame), then the twelve
    // tiles cut from the picture beside it in the atlas.
    ASSERT_EQ(scene->ObjectCount(), 13);
    EXPECT_EQ(scene->GetObjectName(0), "view");
    EXPECT_EQ(scene->GetObjectWidth(0), 640);
    EXPECT_EQ(scene->GetObjectHeight(0), 480);
    for (int i = 1; i < scene->ObjectCount(); ++i) {
        // The board takes the left 640 pixels of the atlas, so a tile cut from the picture must
        // begin at 640 or beyond.
        const Kite::McfFrameRect& r = scene->mFrameRects[static_cast<size_t>(scene->GetObject(i)->mFrame)];
        EXPECT_GE(r.left, 640);
        EXPECT_LE(r.right, 1000);
        EXPECT_LE(r.bottom, 400);
    }
    // The screen hides the missing tile before PUZZLE; its SOLVED action
    // shows it.
    Object("2")->bHidden = true;
    puzzle = Kite::MakeScreenPuzzle("tiles", scene, host);
    // The callback plays the part of the screen: it shows the missing tile at the moment SOLVED is
    // fired.
    host.onFire = [this](const std::string& action) {
        if (action == "SOLVED")
            ShowObject(Object("2"), false);
    };
    Frame();
    // The gap shows the board's dark recess.
    const uint32_t gap = Pixel(ScreenX(Object("2")->fX), ScreenY(Object("2")->fY));
    EXPECT_LT(gap & 0xFF, 80u);
    SlideHome();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FALSE(Object("2")->bHidden);
    Frame();
    for (int tile = 0; tile < 12; ++tile)
        EXPECT_TRUE(Kite::PuzzleKit::IsAtHome(Tile(tile))) << tile;
    // The picture is whole: the missing tile's field shows the sky.
    const uint32_t sky = Pixel(ScreenX(Object("2")->fX), ScreenY(Object("2")->fY));
    EXPECT_NE(sky, gap);
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF); // more blue than red
    EXPECT_FALSE(puzzle->CanSkip());
}

} // namespace
