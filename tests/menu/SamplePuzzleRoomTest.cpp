#include "SampleRoomFixture.h"

#include "puzzles/carry/Gears.h"
#include "puzzles/exchange/Tiles.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>

// The sample game's puzzle room played from the title screen with the
// pointer, as a player would: the archway in the hall, the gears carried
// onto their rods, the tiles slid home, the lamps over both lit; then the
// game is saved at exit, the program starts again and the player
// continues.

namespace {

using Tiles = std::array<int, Kite::CTiles::kNodes>;

// A short slide sequence home for the tile layout (node k holds tiles[k],
// kEmpty for the gap): a best-first search on the summed distances of the
// tiles from their homes, weighted toward them. Answers the nodes whose
// tiles are clicked, in order.
std::vector<int> SlideSequence(const Tiles& start)
{
    constexpr int columns = Kite::CTiles::kColumns, nodes = Kite::CTiles::kNodes, empty = Kite::CTiles::kEmpty;
    auto distance = [](const Tiles& t) {
        int sum = 0;
        for (int k = 0; k < nodes; ++k) {
            const int tile = t[static_cast<size_t>(k)];
            if (tile != empty)
                sum += std::abs(k % columns - tile % columns) + std::abs(k / columns - tile / columns);
        }
        return sum;
    };
    struct Entry {
        int cost;
        int steps;
        Tiles tiles;
        bool operator>(const Entry& other) const { return cost > other.cost; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::map<Tiles, std::pair<Tiles, int>> cameFrom; // layout -> (previous layout, clicked node)
    std::set<Tiles> seen{start};
    open.push({3 * distance(start), 0, start});
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        if (distance(e.tiles) == 0) {
            std::vector<int> clicks;
            for (Tiles t = e.tiles; t != start;) {
                const auto& [previous, node] = cameFrom.at(t);
                clicks.insert(clicks.begin(), node);
                t = previous;
            }
            return clicks;
        }
        int gap = 0;
        while (e.tiles[static_cast<size_t>(gap)] != empty)
            ++gap;
        const int gc = gap % columns, gr = gap / columns;
        for (const auto& [dc, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const int c = gc + dc, r = gr + dr;
            if (c < 0 || c >= columns || r < 0 || r >= nodes / columns)
                continue;
            const int node = r * columns + c;
            Tiles next = e.tiles;
            std::swap(next[static_cast<size_t>(node)], next[static_cast<size_t>(gap)]);
            if (!seen.insert(next).second)
                continue;
            cameFrom[next] = {e.tiles, node};
            open.push({e.steps + 1 + 3 * distance(next), e.steps + 1, next});
        }
    }
    return {};
}

class SamplePuzzleRoomTest : public SampleRoomTest {
protected:
    // The gears as the player sees them: a gear sits on a rod when it
    // lies on the rod's place (a loaded game puts it one pixel off).
    static bool On(const McfObject& gear, const McfObject& rod)
    {
        return std::fabs(gear.fX - rod.fX) <= 2 && std::fabs(gear.fY - rod.fY) <= 2;
    }
    static bool Big(const McfObject& gear) { return gear.mName.find("big") != std::string::npos; }

    struct Slot {
        const char* rod;
        bool big;
    };
    // The rods between the red and the green gear and the size each needs.
    static constexpr Slot kChain[] = {{"rod_1", true},  {"rod_2", false}, {"rod_3", true},
                                      {"rod_4", false}, {"rod_5", false}, {"rod_6", true}};
    static constexpr const char* kSpare[] = {"rod_7",  "rod_8",  "rod_9",  "rod_10", "rod_11",
                                             "rod_12", "rod_14", "rod_15", "rod_16", "rod_17"};
    static constexpr const char* kLoose[] = {"gear_big_1",   "gear_big_2",   "gear_big_3",  "gear_small_1",
                                             "gear_small_2", "gear_small_3", "gear_small_4"};

    McfObject* GearOn(const McfObject& rod)
    {
        for (const char* name : kLoose)
            if (On(Object("GEARS", name), rod))
                return &Object("GEARS", name);
        return nullptr;
    }

    // Carries a gear onto a rod: a click picks it up, a click on the rod
    // drops it there.
    void Carry(McfObject& gear, const McfObject& rod)
    {
        ClickOn("GEARS", gear.mName.c_str());
        ClickOn("GEARS", rod.mName.c_str());
        ASSERT_TRUE(On(gear, rod)) << gear.mName << " onto " << rod.mName;
    }

    // Fills the rods of the chain left to right with gears of the size
    // each needs, clearing a wrong gear onto a spare rod first.
    void SolveGears()
    {
        std::set<const McfObject*> placed;
        for (const Slot& slot : kChain) {
            const McfObject& rod = Object("GEARS", slot.rod);
            McfObject* there = GearOn(rod);
            if (there && Big(*there) == slot.big) {
                placed.insert(there);
                continue;
            }
            if (there) {
                const McfObject* free = nullptr;
                for (const char* spare : kSpare)
                    if (!GearOn(Object("GEARS", spare)) && !free)
                        free = &Object("GEARS", spare);
                ASSERT_NE(free, nullptr);
                Carry(*there, *free);
            }
            McfObject* source = nullptr;
            for (const char* name : kLoose) {
                McfObject& gear = Object("GEARS", name);
                if (Big(gear) == slot.big && !placed.count(&gear) && !source)
                    source = &gear;
            }
            ASSERT_NE(source, nullptr) << slot.rod;
            Carry(*source, rod);
            placed.insert(source);
        }
    }

    // The tile layout as the player sees it: each shown tile lies on the
    // place of one node (the homes of the tiles).
    Tiles TileLayout()
    {
        Tiles tiles;
        tiles.fill(Kite::CTiles::kEmpty);
        for (int tile = 0; tile < Kite::CTiles::kNodes; ++tile) {
            const McfObject& t = Object("TILES", std::to_string(tile + 1).c_str());
            if (t.bHidden)
                continue;
            for (int node = 0; node < Kite::CTiles::kNodes; ++node) {
                const McfObject& home = Object("TILES", std::to_string(node + 1).c_str());
                if (std::fabs(t.fX - home.fHomeX) < 1 && std::fabs(t.fY - home.fHomeY) < 1)
                    tiles[static_cast<size_t>(node)] = tile;
            }
        }
        return tiles;
    }

    void SolveTiles(Kite::CTiles& puzzle)
    {
        const std::vector<int> clicks = SlideSequence(TileLayout());
        ASSERT_FALSE(clicks.empty());
        for (int node : clicks) {
            const McfObject& home = Object("TILES", std::to_string(node + 1).c_str());
            ClickAt(static_cast<int>(home.fHomeX + home.mScene->fOffsetX),
                    static_cast<int>(home.fHomeY + home.mScene->fOffsetY));
            ASSERT_TRUE(puzzle.Graph().Moving()) << "node " << node;
            for (int i = 0; i < 100 && puzzle.Graph().Moving(); ++i)
                ASSERT_TRUE(RunFrame());
        }
    }
};

TEST_F(SamplePuzzleRoomTest, GearsAndTilesSolvedByThePointerStaySolvedAfterContinuing)
{
    StartSample();
    ASSERT_NE(StartNewGame("Ann"), nullptr);
    ASSERT_TRUE(Active("HALL"));

    // Through the hall's archway into the puzzle room: every lamp dark.
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_gears").bHidden);
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_tiles").bHidden);

    // The gears: the chain carried together, the green gear turns, and
    // after a second the part it hid comes into view.
    ClickOn("PUZZLE_ROOM", "spot_gears");
    Until("GEARS");
    auto* gears = ActivePuzzle<Kite::CGears>();
    ASSERT_NE(gears, nullptr);
    ASSERT_NE(gears->Target(), nullptr);
    EXPECT_EQ(gears->Target()->fSpeed, 0) << "the seed's start does not drive the target";
    ASSERT_NO_FATAL_FAILURE(SolveGears());
    EXPECT_NE(gears->Target()->fSpeed, 0);
    EXPECT_TRUE(Object("GEARS", "message_part").bInvisible);
    Frames(120);
    EXPECT_FALSE(Object("GEARS", "message_part").bInvisible);
    EXPECT_FALSE(gears->CanSkip());

    // Back in the room the lamp over the gears burns.
    ClickCloseButton();
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Game().IsFlagSet("GEARS_SOLVED"));
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_gears").bHidden);
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_tiles").bHidden);

    // The tiles: slid home by clicks, the missing tile "2" shows.
    ClickOn("PUZZLE_ROOM", "spot_tiles");
    Until("TILES");
    auto* tiles = ActivePuzzle<Kite::CTiles>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(Object("TILES", "2").bHidden);
    ASSERT_NO_FATAL_FAILURE(SolveTiles(*tiles));
    EXPECT_TRUE(tiles->Solved());
    Frames(60);
    EXPECT_FALSE(Object("TILES", "2").bHidden);
    EXPECT_TRUE(Game().IsFlagSet("TILES_SOLVED"));
    ClickCloseButton();
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_tiles").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);

    // Saved at exit; the program starts again and the player continues.
    std::vector<std::pair<std::string, std::string>> chain;
    for (const Slot& slot : kChain)
        chain.emplace_back(slot.rod, GearOn(Object("GEARS", slot.rod))->mName);
    SaveAndRestart();
    EXPECT_EQ(Menu()->mProfileName, "Ann");
    ASSERT_NE(PlayFromTheTitle(), nullptr);
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Game().IsFlagSet("GEARS_SOLVED"));
    EXPECT_TRUE(Game().IsFlagSet("TILES_SOLVED"));
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_gears").bHidden);
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_tiles").bHidden);
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_maze").bHidden);

    // The gears are where they were put, and the train still turns.
    for (const auto& [rod, gear] : chain) {
        const McfObject* there = GearOn(Object("GEARS", rod.c_str()));
        ASSERT_NE(there, nullptr) << rod;
        EXPECT_EQ(there->mName, gear) << rod;
    }
    ClickOn("PUZZLE_ROOM", "spot_gears");
    Until("GEARS");
    gears = ActivePuzzle<Kite::CGears>();
    ASSERT_NE(gears, nullptr);
    EXPECT_NE(gears->Target()->fSpeed, 0);
    EXPECT_FALSE(Object("GEARS", "message_part").bInvisible);
    ClickCloseButton();
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_gears").bHidden);

    // The whole picture came back, and the puzzle counts as solved.
    EXPECT_FALSE(Object("TILES", "2").bHidden);
    ClickOn("PUZZLE_ROOM", "spot_tiles");
    Until("TILES");
    tiles = ActivePuzzle<Kite::CTiles>();
    ASSERT_NE(tiles, nullptr);
    Frames(2);
    EXPECT_TRUE(tiles->Solved());
    EXPECT_EQ(Game().CallDepth(), 0);
}

// Saved while still inside the close-up, the solved gears come back there:
// entering it with the part in view sets the flag, and the room's lamp
// burns on the way back.
TEST_F(SamplePuzzleRoomTest, GearsSavedInsideTheirCloseUpLightTheLampAfterContinuing)
{
    StartSample();
    ASSERT_NE(StartNewGame("Bea"), nullptr);
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    ClickOn("PUZZLE_ROOM", "spot_gears");
    Until("GEARS");
    ASSERT_NO_FATAL_FAILURE(SolveGears());
    Frames(120);
    ASSERT_FALSE(Object("GEARS", "message_part").bInvisible);
    EXPECT_FALSE(Game().IsFlagSet("GEARS_SOLVED")) << "the flag waits for the way out";

    SaveAndRestart();
    ASSERT_NE(PlayFromTheTitle(), nullptr);
    Until("GEARS");
    EXPECT_TRUE(Game().IsFlagSet("GEARS_SOLVED"));
    EXPECT_FALSE(Object("GEARS", "message_part").bInvisible);
    for (const Slot& slot : kChain) {
        const McfObject* gear = GearOn(Object("GEARS", slot.rod));
        ASSERT_NE(gear, nullptr) << slot.rod;
        EXPECT_EQ(Big(*gear), slot.big) << slot.rod;
    }
    ClickCloseButton();
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_gears").bHidden);
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_tiles").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);
}

} // namespace

namespace {

// The end of the game: with the potion's spell cast and the five lamps
// burning, the puzzle room leads on to the ending; its button returns to
// the title, the profile marked as having finished the game, and Play then
// offers a new game.
TEST_F(SamplePuzzleRoomTest, TheFiveLampsAndTheSpellLeadToTheEndingAndBackToTheTitle)
{
    StartSample();
    ASSERT_NE(StartNewGame("Ann"), nullptr);
    for (const char* flag :
         {"GEARS_SOLVED", "TILES_SOLVED", "PICTURETURN_SOLVED", "MAZE_SOLVED", "VALVES_SOLVED", "SPELL_DONE"})
        Game().ExecuteCommand(Kite::Cmd::Set, flag, nullptr, nullptr, nullptr, false);
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    for (const char* family : {"gears", "tiles", "pictureturn", "maze", "valves"})
        EXPECT_FALSE(Object("PUZZLE_ROOM", std::string("lamp_") + family).bHidden) << family;
    Until("ENDING");
    EXPECT_FALSE(Menu()->mProfile.bRestart);

    ClickOn("ENDING", "to_title");
    for (int i = 0; i < 200 && Menu()->mPlayer; ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_EQ(Menu()->mPlayer, nullptr) << "back at the title";
    EXPECT_TRUE(Menu()->mProfile.bRestart) << "the profile records the finished game";
    ValueStore saved;
    ASSERT_TRUE(saved.Load("0.profile"));

    // Play starts the game again from its beginning.
    Kite::Player* again = PlayFromTheTitle();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsFlagSet("SPELL_DONE"));
    EXPECT_FALSE(Menu()->mProfile.bRestart);
}

} // namespace
