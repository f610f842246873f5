/*
 * Checks the table that turns a puzzle's name into an object, from plain lookup to a puzzle ready
 * for a screen. The first two tests read the rows alone: their order, and matching by whole name
 * without regard to case. The others need a loaded scene and contrast two ways of making a puzzle:
 * CreatePuzzle leaves the name empty, while MakeScreenPuzzle sets it and also reseeds the random
 * generator, so that the start doesn't depend on earlier draws.
 */
#include "PuzzleFixture.h"

#include "base/Random.h"
#include "puzzles/carry/Gears.h"
#include "puzzles/controllers/Tubes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names in catalogue order.
const std::vector<std::string> kNames = {
    "bug",       "tubes",     "safe",      "safe1",      "lock1",      "lock2",     "sokoban",  "maze",
    "gears",     "flowers",   "barndoor",  "ring",       "suitcase",   "tvpanel",   "keypadlock", "onofflock",
    "bomb",      "switch",    "valves",    "fuses",      "02_corridor_spark", "picklock", "elock", "scales",
    "colorswap", "colorspiders", "tiles",  "diskjigsaw", "diskjigsaw1", "radio",    "telescope", "spider",
    "piano",     "computer",  "bricks",    "bricks1",    "chain",      "MechanismFX", "PictureTurn", "BookSwap",
    "Virus",     "VScroll",   "ChainMove", "LeverBox",   "LeverBox1",  "SwapWires", "FireBox",  "Net",
    "Pressure",  "Plates",    "StoneSwap", "Monkeys",    "Trash",      "Trash1",    "Fishopen", "Goo",
    "StonesPair", "HooksPair", "ArcSwap",  "TokenSwap",  "TokenSwap1", "TokenSwap2", "Weights", "TokenBox",
    "Wheel",     "Escape",    "CoinBox",   "empty"};

TEST(PuzzleCatalogue, HoldsTheSixtyEightNamesInOrder)
{
    auto rows = Kite::PuzzleCatalogue();
    // The sizes must agree before the loop, which indexes kNames by row and would otherwise run
    // past its end.
    ASSERT_EQ(rows.size(), kNames.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].name, kNames[i]) << i;
}

TEST(PuzzleCatalogue, MatchesWholeNamesIgnoringCase)
{
    struct Case {
        const char* asked;
        const char* className;
        int kind;
        int variant;
    };
    // lock1 and lock2 share a class and a kind and differ only in the variant, 0 against 1, so a
    // row can't be told by its class name alone.
    const Case cases[] = {
        {"tokenswap1", "CTokenSwap1", 1001, 0}, {"TokenSwap1", "CTokenSwap1", 1001, 0},
        {"TOKENSWAP", "CTokenSwap", 1001, 0},   {"Lock2", "CLockPuzzle", 1004, 1},
        {"lock1", "CLockPuzzle", 1004, 0},      {"GEARS", "CGears", 1007, 0},
        {"mechanismfx", "CMechanismFX", 1001, 0}, {"02_Corridor_Spark", "CSparkEffect", 1001, 0},
        {"Safe1", "CSafe1Puzzle", 1002, 0},     {"TVPANEL", "CTVPanelPuzzle", 1201, 0},
    };
    for (const Case& c : cases) {
        const Kite::PuzzleRow* row = Kite::FindPuzzleRow(c.asked);
        ASSERT_NE(row, nullptr) << c.asked;
        EXPECT_STREQ(row->className, c.className) << c.asked;
        EXPECT_EQ(row->kind, c.kind) << c.asked;
        EXPECT_EQ(row->variant, c.variant) << c.asked;
    }
    // These are near misses: a shortened name, one with a letter too many, a leading space, and
    // numbers that have no row. A search by prefix or one that trims spaces would wrongly accept
    // some of them.
    for (const char* unknown : {"", "gear", "gearsx", " gears", "lock", "lock3", "tokenswap3", "emptyx"})
        EXPECT_EQ(Kite::FindPuzzleRow(unknown), nullptr) << unknown;
}

class CatalogueTest : public PuzzleTest {};

TEST_F(CatalogueTest, MakesBuiltClassesWithTheirKindAndNothingForOthers)
{
    // One unrelated object is enough: constructors must cope with a scene that has none of the
    // pieces they look for.
    PuzzleScene written("room");
    written.Add("thing", 100, 100, 10, 10);
    written.Write();
    LoadScene("room");
    int made = 0;
    for (const Kite::PuzzleRow& row : Kite::PuzzleCatalogue()) {
        auto p = Kite::CreatePuzzle(row.name, scene, host);
        // Creation must succeed exactly for the rows that have a make function, so a row without
        // one yields null and is not counted.
        EXPECT_EQ(p != nullptr, row.make != nullptr) << row.name;
        if (!p)
            continue;
        ++made;
        EXPECT_EQ(p->mKind, row.kind) << row.name;
        EXPECT_EQ(p->mScene, scene) << row.name;
        EXPECT_TRUE(p->mName.empty()) << row.name;
    }
    EXPECT_EQ(made, 68); // 13 carry-and-drop and controller classes, 15 exchange classes, 13 board classes,
                         // 13 lock rows, 13 turning classes and "empty"
    EXPECT_EQ(Kite::CreatePuzzle("nothing", scene, host), nullptr);
    auto empty = Kite::CreatePuzzle("EMPTY", scene, host);
    ASSERT_NE(empty, nullptr);
    // typeid on a reference to a polymorphic object gives its dynamic type, so this proves that
    // the object is the base listener itself and not a class derived from it.
    const auto& listener = *empty;
    EXPECT_EQ(typeid(listener), typeid(Kite::CEventListener));
    EXPECT_EQ(empty->mKind, 0);
    // The puzzle is a temporary that dies at the end of the statement, so the cast result is only
    // compared with null and never kept.
    EXPECT_NE(dynamic_cast<Kite::CTubes*>(Kite::CreatePuzzle("TUBES", scene, host).get()), nullptr);
    // A null scene makes nothing but the bare listener.
    EXPECT_EQ(Kite::CreatePuzzle("gears", nullptr, host), nullptr);
    // The null scene is refused for gears but accepted for the empty row, so a caller can't take a
    // non-null result as a sign that a scene was given.
    EXPECT_NE(Kite::CreatePuzzle("empty", nullptr, host), nullptr);
}

TEST_F(CatalogueTest, ScreenPuzzleIsNamedAsWrittenAndStartsAlikeWhateverTheGeneratorState)
{
    PuzzleScene written("gears");
    // There is no ROD_13: the numbering of the rods has a gap.
    for (int n = 1; n <= 17; ++n)
        if (n != 13)
            written.Disc("ROD_" + std::to_string(n), 60.0f * n, 300, 12);
    for (const char* g : {"GEAR_RED", "GEAR_GREEN", "GEAR_BIG_1", "GEAR_BIG_2", "GEAR_BIG_3", "GEAR_SMALL_1",
                          "GEAR_SMALL_2", "GEAR_SMALL_3", "GEAR_SMALL_4"})
        written.Disc(g, 10, 10, 40);
    written.Write();
    LoadScene("gears");

    std::vector<std::vector<int>> starts;
    for (uint32_t before : {1u, 77u, 123456u}) {
        Kite::SetRandState(before);
        // Peeks at the number the creation will draw first; the state is then set back so that
        // MakeScreenPuzzle draws the same one.
        const int r = Kite::Rand();
        Kite::SetRandState(before);
        auto p = Kite::MakeScreenPuzzle("Gears", scene, host);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->mName, "Gears");
        // The generator continues as seeded with the number drawn first.
        const int next = Kite::Rand();
        Kite::SRand(static_cast<uint32_t>(r));
        EXPECT_EQ(next, Kite::Rand());
        // A start is written down as the rod index of each gear, in the order of Gears(), so two
        // starts are equal only if every gear sits on the same rod.
        std::vector<int> rods;
        for (const Kite::Gear* g : dynamic_cast<Kite::CGears*>(p.get())->Gears())
            rods.push_back(dynamic_cast<Kite::CGears*>(p.get())->RodIndexOf(g));
        starts.push_back(rods);
    }
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_EQ(starts[0], starts[2]);
    EXPECT_EQ(Kite::MakeScreenPuzzle("nothing", scene, host), nullptr);
}

} // namespace
