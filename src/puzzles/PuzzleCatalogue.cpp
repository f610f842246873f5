/*
 * Turns a puzzle name from the game data into a listener object. One constant table pairs each
 * name with a factory function; FindPuzzleRow searches it, CreatePuzzle calls the factory of the
 * row it finds, and MakeScreenPuzzle wraps that call in a fixed random seed and stores the name. A
 * new puzzle class needs its header here and a row in the table. The table is never changed at run
 * time; the state touched here is that of the shared random generator.
 */
#include "puzzles/PuzzleCatalogue.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "effects/EventListener.h"
#include "puzzles/board/Chain.h"
#include "puzzles/board/Escape.h"
#include "puzzles/board/MaskDrag.h"
#include "puzzles/board/Maze.h"
#include "puzzles/board/SlidingBlocks.h"
#include "puzzles/board/Sokoban.h"
#include "puzzles/board/Virus.h"
#include "puzzles/carry/FireBox.h"
#include "puzzles/carry/Gears.h"
#include "puzzles/carry/GooPuzzle.h"
#include "puzzles/carry/Plates.h"
#include "puzzles/carry/Scales.h"
#include "puzzles/carry/SwapWires.h"
#include "puzzles/carry/WeightsPuzzle.h"
#include "puzzles/controllers/MechanismFX.h"
#include "puzzles/controllers/Monkeys.h"
#include "puzzles/controllers/Net.h"
#include "puzzles/controllers/SparkEffect.h"
#include "puzzles/controllers/Tubes.h"
#include "puzzles/controllers/VScroll.h"
#include "puzzles/exchange/ArcSwap.h"
#include "puzzles/exchange/BookSwap.h"
#include "puzzles/exchange/ColorSpiders.h"
#include "puzzles/exchange/ColorSwap.h"
#include "puzzles/exchange/FlowersPuzzle.h"
#include "puzzles/exchange/PairPuzzles.h"
#include "puzzles/exchange/Piano.h"
#include "puzzles/exchange/StoneSwap.h"
#include "puzzles/exchange/Telescope.h"
#include "puzzles/exchange/Tiles.h"
#include "puzzles/exchange/TokenSwap.h"
#include "puzzles/exchange/TokenSwap1.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/locks/FusesValves.h"
#include "puzzles/locks/Keypads.h"
#include "puzzles/locks/LeverBoxes.h"
#include "puzzles/locks/PickLocks.h"
#include "puzzles/locks/ToggleGrids.h"
#include "puzzles/locks/TokenBox.h"
#include "puzzles/turning/BugPuzzle.h"
#include "puzzles/turning/DiskJigsaw.h"
#include "puzzles/turning/PictureTurn.h"
#include "puzzles/turning/Pressure.h"
#include "puzzles/turning/Radio.h"
#include "puzzles/turning/RingPuzzle.h"
#include "puzzles/turning/SafePuzzles.h"
#include "puzzles/turning/Spider.h"
#include "puzzles/turning/Suitcase.h"
#include "puzzles/turning/Wheel.h"

#include <array>

namespace Kite {

namespace {

// Gives any class with a (scene, host) constructor the signature of PuzzleFactory, so its address
// can stand in a row. The variant is dropped; a class that needs it supplies its own function, as
// CLockPuzzle does with Create.
template <typename T>
std::unique_ptr<CEventListener> Make(McfFile* scene, PuzzleHost& host, int /*variant*/)
{
    return std::make_unique<T>(scene, host);
}

// The one factory here that CreatePuzzle also calls with a null scene.
std::unique_ptr<CEventListener> MakeEmpty(McfFile* scene, PuzzleHost&, int)
{
    return std::make_unique<CEventListener>(0, scene);
}

// The size must follow the number of rows: one row too many does not compile, one too few leaves a
// row with a null name that FindPuzzleRow would pass to EqualsNoCase. Many classes share a kind,
// such as 1001, so it does not identify a class, and the factory receives the variant but not the
// kind. "lock1" and "lock2" build the same class and differ only in variant 0 and 1.
constexpr std::array<PuzzleRow, 68> kRows{{
    {"bug", "CBugPuzzle", 1000, 0, Make<CBugPuzzle>},
    {"tubes", "CTubes", 1000, 0, Make<CTubes>},
    {"safe", "CSafePuzzle", 1001, 0, Make<CSafePuzzle>},
    {"safe1", "CSafe1Puzzle", 1002, 0, Make<CSafe1Puzzle>},
    {"lock1", "CLockPuzzle", 1004, 0, CLockPuzzle::Create},
    {"lock2", "CLockPuzzle", 1004, 1, CLockPuzzle::Create},
    {"sokoban", "CSokoban", 1005, 0, Make<CSokoban>},
    {"maze", "CMaze", 1006, 0, Make<CMaze>},
    {"gears", "CGears", 1007, 0, Make<CGears>},
    {"flowers", "CFlowersPuzzle", 1008, 0, Make<CFlowersPuzzle>},
    {"barndoor", "CBarnDoor", 1010, 0, Make<CBarnDoor>},
    {"ring", "CRingPuzzle", 1011, 0, Make<CRingPuzzle>},
    {"suitcase", "CSuitcasePuzzle", 1001, 0, Make<CSuitcasePuzzle>},
    {"tvpanel", "CTVPanelPuzzle", 1201, 0, Make<CTVPanelPuzzle>},
    {"keypadlock", "CKeypadlock", 1001, 0, Make<CKeypadlock>},
    {"onofflock", "COnOffLock", 1001, 0, Make<COnOffLock>},
    {"bomb", "CBomb", 1001, 0, Make<CBomb>},
    {"switch", "CSwitch", 1001, 0, Make<CSwitch>},
    {"valves", "CValves", 1001, 0, Make<CValves>},
    {"fuses", "CFuses", 1001, 0, Make<CFuses>},
    {"02_corridor_spark", "CSparkEffect", 1001, 0, Make<CSparkEffect>},
    {"picklock", "CPicklock", 1001, 0, Make<CPicklock>},
    {"elock", "CELock", 1001, 0, Make<CELock>},
    {"scales", "CScales", 1001, 0, Make<CScales>},
    {"colorswap", "CColorSwap", 1001, 0, Make<CColorSwap>},
    {"colorspiders", "CColorSpiders", 1001, 0, Make<CColorSpiders>},
    {"tiles", "CTiles", 1001, 0, Make<CTiles>},
    {"diskjigsaw", "CDiskJigsaw", 1001, 0, Make<CDiskJigsaw>},
    {"diskjigsaw1", "CDiskJigsaw1", 1001, 0, Make<CDiskJigsaw1>},
    {"radio", "CRadio", 1001, 0, Make<CRadio>},
    {"telescope", "CTelescope", 1001, 0, Make<CTelescope>},
    {"spider", "CSpider", 1001, 0, Make<CSpider>},
    {"piano", "CPiano", 1001, 0, Make<CPiano>},
    {"computer", "CComputer", 1001, 0, Make<CComputer>},
    {"bricks", "CBricks", 1010, 0, Make<CBricks>},
    {"bricks1", "CBricks1", 1010, 0, Make<CBricks1>},
    {"chain", "CChain", 1010, 0, Make<CChain>},
    {"MechanismFX", "CMechanismFX", 1001, 0, Make<CMechanismFX>},
    {"PictureTurn", "CPictureTurn", 1001, 0, Make<CPictureTurn>},
    {"BookSwap", "CBookSwap", 1001, 0, Make<CBookSwap>},
    {"Virus", "CVirus", 1001, 0, Make<CVirus>},
    {"VScroll", "CVScroll", 1001, 0, Make<CVScroll>},
    {"ChainMove", "CChainMove", 1001, 0, Make<CChainMove>},
    {"LeverBox", "CLeverBox", 1001, 0, Make<CLeverBox>},
    {"LeverBox1", "CLeverBox1", 1001, 0, Make<CLeverBox1>},
    {"SwapWires", "CSwapWires", 1001, 0, Make<CSwapWires>},
    {"FireBox", "CFireBox", 1001, 0, Make<CFireBox>},
    {"Net", "CNet", 1001, 0, Make<CNet>},
    {"Pressure", "CPressure", 1001, 0, Make<CPressure>},
    {"Plates", "CPlates", 1001, 0, Make<CPlates>},
    {"StoneSwap", "CStoneSwap", 1001, 0, Make<CStoneSwap>},
    {"Monkeys", "CMonkeys", 1001, 0, Make<CMonkeys>},
    {"Trash", "CTrashPuzzle", 1201, 0, Make<CTrashPuzzle>},
    {"Trash1", "CTrash1Puzzle", 1201, 0, Make<CTrash1Puzzle>},
    {"Fishopen", "CFishOpen", 1201, 0, Make<CFishOpen>},
    {"Goo", "CGooPuzzle", 1201, 0, Make<CGooPuzzle>},
    {"StonesPair", "CStonesPair", 1001, 0, Make<CStonesPair>},
    {"HooksPair", "CHooksPair", 1001, 0, Make<CHooksPair>},
    {"ArcSwap", "CArcSwap", 1001, 0, Make<CArcSwap>},
    {"TokenSwap", "CTokenSwap", 1001, 0, Make<CTokenSwap>},
    {"TokenSwap1", "CTokenSwap1", 1001, 0, Make<CTokenSwap1>},
    {"TokenSwap2", "CTokenSwap2", 1001, 0, Make<CTokenSwap2>},
    {"Weights", "CWeightsPuzzle", 1201, 0, Make<CWeightsPuzzle>},
    {"TokenBox", "CTokenBox", 1001, 0, Make<CTokenBox>},
    {"Wheel", "CWheel", 1000, 0, Make<CWheel>},
    {"Escape", "CEscape", 1000, 0, Make<CEscape>},
    {"CoinBox", "CCoinBox", 1201, 0, Make<CCoinBox>},
    {"empty", "Kite::CEventListener", 0, 0, MakeEmpty},
}};

} // namespace

// The span refers to a constant of static lifetime, so it and the row pointers from FindPuzzleRow
// stay valid for the whole run.
std::span<const PuzzleRow> PuzzleCatalogue() { return kRows; }

const PuzzleRow* FindPuzzleRow(std::string_view name)
{
    // "VIRUS" finds the row "Virus", but "safe" does not find "safe1". If two names differed only
    // in case, the later row could not be reached.
    for (const PuzzleRow& row : kRows)
        if (EqualsNoCase(name, row.name))
            return &row;
    return nullptr;
}

std::unique_ptr<CEventListener> CreatePuzzle(std::string_view name, McfFile* scene, PuzzleHost& host)
{
    const PuzzleRow* row = FindPuzzleRow(name);
    // An unknown name returns null without a log entry here, so the caller has to check the
    // result.
    if (!row)
        return nullptr;
    // Tested before the scene, so a row without a factory is reported even when the scene is null,
    // and the call at the end has a function to go to.
    if (!row->make) {
        PuzzleKit::LogFileProblem("PUZZLE", std::string("\"") + row->name + "\" (" + row->className +
                                                ") is not available in this build");
        return nullptr;
    }
    // The exemption hangs on the factory and not on the name "empty": any row that used MakeEmpty
    // would accept a null scene.
    if (!scene && row->make != MakeEmpty)
        return nullptr;
    return row->make(scene, host, row->variant);
}

std::unique_ptr<CEventListener> MakeScreenPuzzle(const std::string& name, McfFile* scene, PuzzleHost& host)
{
    // Has to be drawn before the generator is seeded with 101. Drawn afterwards, it would come
    // from the fixed sequence, and the game would continue with the same numbers after each
    // construction of a given puzzle.
    const int resume = Rand();
    SRand(101);
    std::unique_ptr<CEventListener> puzzle = CreatePuzzle(name, scene, host);
    // Keeps the caller's spelling, not that of the row: a puzzle asked for as "VIRUS" is named
    // "VIRUS". The construction itself runs before mName is set, so a constructor cannot rely on
    // it.
    if (puzzle)
        puzzle->mName = name;
    // Reached for a null puzzle too, so a name that makes nothing still uses one draw and reseeds
    // the generator. The earlier sequence is not resumed; a new one starts from the drawn number.
    SRand(static_cast<uint32_t>(resume));
    return puzzle;
}

} // namespace Kite
