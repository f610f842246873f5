// What the exchange and matching puzzles share: a start that does not
// depend on the generator's state before PUZZLE, no saved keys of their
// own, games continued from a save as the scene brings the pieces back,
// and scenes that lack what a puzzle names.
#include "ExchangeScenes.h"
#include "ExchangeTest.h"

#include "base/Random.h"
#include "puzzles/exchange/ArcSwap.h"
#include "puzzles/exchange/BookSwap.h"
#include "puzzles/exchange/ColorSwap.h"
#include "puzzles/exchange/Tiles.h"
#include "puzzles/exchange/TokenSwap.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ExchangeScenes;
using Kite::PuzzleKit::IsAtHome;

// Pairs a puzzle's name with a function that builds its scene. The function takes the scene's
// name, so each test can write its own scene instead of reusing one from another run.
struct Member {
    const char* puzzle;
    std::function<PuzzleScene(const std::string&)> scene;
};

// The list is built on first use and shared by the tests that run over the whole family; a puzzle
// added here is covered by all of them.
const std::vector<Member>& Family()
{
    static const std::vector<Member> family{
        {"BookSwap", Books},
        {"elock", Bars},
        {"TokenSwap", [](const std::string& n) { return Ring(8, n); }},
        {"TokenSwap2", [](const std::string& n) { return Ring(11, n); }},
        {"colorswap", Glass},
        {"ArcSwap", Rings},
        {"StoneSwap", Gear},
        {"TokenSwap1", Grid},
        {"HooksPair", [](const std::string& n) { return Hooks(n); }},
        {"StonesPair", Stones},
        {"colorspiders", Wheel},
        {"tiles", Picture},
        {"flowers", Pots},
        {"piano", Keys},
        {"telescope", [](const std::string& n) {
             PuzzleScene written(n);
             written.Add("WALL", 320, 240, 64, 64);
             written.Add("UU", 320, 40, 20, 20);
             return written;
         }},
    };
    return family;
}

class ExchangeFamilyTest : public ExchangeTest {};

TEST_F(ExchangeFamilyTest, EveryClassStartsAlikeWhateverWasDrawnBefore)
{
    for (const Member& m : Family()) {
        std::string first;
        // Zero has to come first, because that run supplies the print the others are compared
        // with. The draws add up across the runs, so each start meets the generator in a different
        // state.
        for (int drawn : {0, 1, 5, 123}) {
            for (int i = 0; i < drawn; ++i)
                Kite::Rand();
            const std::string name = std::string("alike_") + m.puzzle + "_" + std::to_string(drawn);
            ASSERT_NE(Start(m.scene(name), m.puzzle), nullptr) << m.puzzle;
            // The prints are taken after one frame, so anything a puzzle arranges in its first
            // update is compared as well.
            Frame();
            const std::string print = Fingerprint();
            if (drawn == 0)
                first = print;
            else
                EXPECT_EQ(print, first) << m.puzzle << " after " << drawn;
        }
    }
}

// Checks a round trip: a game saved, continued, run for three frames and saved again must give the
// same text. A puzzle that shifted its pieces on loading or kept changing saved values would show
// up as a difference.
TEST_F(ExchangeFamilyTest, NoClassWritesAKeyAndEveryClassComesBackFromItsScene)
{
    for (const Member& m : Family()) {
        // Host flags and records left by the previous puzzle are cleared, so that each member
        // starts from the same host.
        host.Forget();
        const std::string name = std::string("saved_") + m.puzzle;
        Start(m.scene(name), m.puzzle);
        Run(3);
        const ValueStore saved = SaveGame(2);
        ContinueGame(saved, name, m.puzzle, 2);
        EXPECT_EQ(puzzle->mName, m.puzzle);
        Run(3);
        EXPECT_EQ(SaveGame(2).Serialize(), saved.Serialize()) << m.puzzle;
    }
}

TEST_F(ExchangeFamilyTest, SavedBooksComeBackWhereTheyWereAndCanBeSorted)
{
    Start(Books("books_saved"), "BookSwap");
    // A click picks a book and a second click exchanges it with another. This pair puts book 1
    // home, and the pair after loading completes the row, so SOLVED depends on the first exchange
    // having survived the save.
    Click(550, 240);
    Click(190, 240); // book 1 home
    ContinueGame(SaveGame(), "books_saved", "BookSwap");
    EXPECT_TRUE(IsAtHome(Object("1")));
    EXPECT_FALSE(IsAtHome(Object("2")));
    Click(460, 240);
    Click(280, 240);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(ExchangeFamilyTest, ASavedRingGlidesBackToTheStartAndCanBeSorted)
{
    Start(Ring(8, "ring_saved"), "TokenSwap");
    Object("no_circle")->bHidden = true;
    McfObject* one = Object("1");
    // The start is noted before the first click, because the continued game is later expected to
    // glide back to exactly this place.
    const float startX = one->fX, startY = one->fY;
    Click(one->fX, one->fY);
    Click(Object("8")->fX, Object("8")->fY); // both home after the glide
    RunSeconds(2);
    ASSERT_TRUE(IsAtHome(one));
    ContinueGame(SaveGame(), "ring_saved", "TokenSwap");
    // Two sources of position meet here: right after loading, the token stands where the scene was
    // saved, at home, and only then does the puzzle move it to its own start. The piece is looked
    // up by name again, since the earlier pointer dates from before ContinueGame.
    EXPECT_TRUE(IsAtHome(Object("1"))); // as saved
    RunSeconds(2);
    EXPECT_EQ(Object("1")->fX, startX); // glided back to the constructor's start
    EXPECT_EQ(Object("1")->fY, startY);
    EXPECT_TRUE(Object("no_circle")->bHidden);
    for (int n = 1; n <= 4; ++n) {
        McfObject* token = Object(std::to_string(n));
        Click(token->fX, token->fY);
        // Finds whichever token now stands in this one's home, so the exchange puts the chosen
        // token in its place whatever the order is.
        McfObject* there = Under(token->fHomeX, token->fHomeY);
        Click(there->fX, there->fY);
        // The glide must be over before the next round, which reads the tokens' positions to know
        // where to click.
        RunSeconds(1.5f);
    }
    EXPECT_GE(host.Fired("SOLVED"), 1);
}

TEST_F(ExchangeFamilyTest, SavedArcsKeepTheirPlacedPiecesAndCanBeFinished)
{
    Start(Rings("arcs_saved"), "ArcSwap");
    McfObject* piece = Object("piece_1_1");
    for (int q = 2; q <= 8; ++q) {
        McfObject* other = Object("piece_" + std::to_string(q) + "_1");
        // Works out which place piece q now occupies, in degrees: its own place less the angle it
        // is turned by. With q = 2 turned by 90 this is 45 - 90 = -45, and as % keeps the sign,
        // 360 is added below to give 315. Zero means the piece sits in the place of piece 1.
        int l = static_cast<int>((q - 1) * 45 - other->fAngle) % 360;
        if ((l < 0 ? l + 360 : l) == 0) {
            Click(piece->fX, piece->fY);
            Click(other->fX, other->fY);
            break;
        }
    }
    // A piece that reaches its place is hidden, and the search below leaves such pieces out. If
    // this failed, the comparison after loading would not cover a placed piece.
    ASSERT_TRUE(piece->bHidden);
    const std::string before = Fingerprint();
    ContinueGame(SaveGame(), "arcs_saved", "ArcSwap");
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_TRUE(Object("piece_1_1")->IsLocked());
    // The player finishes from what it sees.
    for (int r = 1; r <= 2; ++r)
        for (int p = 1; p <= 8; ++p) {
            McfObject* at = Object("piece_" + std::to_string(p) + "_" + std::to_string(r));
            if (at->bHidden)
                continue;
            // Looks for the piece standing in p's place. For p = 3 that place is 90; piece 5
            // turned by 90 gives 180 - 90 = 90 and is the one to exchange. Hidden pieces are
            // already home and must not be clicked.
            for (int q = 1; q <= 8; ++q) {
                McfObject* other = Object("piece_" + std::to_string(q) + "_" + std::to_string(r));
                int l = static_cast<int>((q - 1) * 45 - other->fAngle) % 360;
                if (q != p && !other->bHidden && (l < 0 ? l + 360 : l) == (p - 1) * 45) {
                    Click(at->fX, at->fY);
                    Click(other->fX, other->fY);
                    break;
                }
            }
        }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(ExchangeFamilyTest, SavedTilesComeBackToTheStartAndASolvedPictureStaysSolved)
{
    Start(Picture("tiles_saved"), "tiles");
    // Hiding this tile makes the gap that its neighbour can slide into.
    Object("2")->bHidden = true;
    Frame();
    const std::string start = Fingerprint();
    Click(TileX(4), TileY(4)); // slides into the gap
    RunSeconds(0.5f);
    // Without a real move here, finding the start again after loading would prove nothing.
    ASSERT_NE(Fingerprint(), start);
    ContinueGame(SaveGame(), "tiles_saved", "tiles");
    Frame();
    EXPECT_EQ(Fingerprint(), start); // the puzzle's layout, from its constructor
    EXPECT_FALSE(As<Kite::CTiles>()->Solved());

    // After solving, the SOLVED action shows the missing tile; the saved
    // scene brings it back shown, and the puzzle solves itself silently.
    ASSERT_TRUE(HintButton());
    // The test does by hand what the scene's action would do, as the fake host only records that
    // SOLVED was fired.
    Object("2")->bHidden = false;
    // Clears the SOLVED and SKIP just fired, so that the empty list below speaks only for the
    // loading.
    host.Forget();
    ContinueGame(SaveGame(), "tiles_saved", "tiles");
    Frame();
    EXPECT_TRUE(As<Kite::CTiles>()->Solved());
    EXPECT_TRUE(host.fired.empty());
    for (int tile = 1; tile <= 12; ++tile)
        EXPECT_TRUE(IsAtHome(Object(std::to_string(tile)))) << tile;
}

TEST_F(ExchangeFamilyTest, ScenesLackingEveryPieceAreLoggedAndNothingBreaks)
{
    for (const Member& m : Family()) {
        LogCapture log;
        host.Forget();
        std::string name = std::string("bare_") + m.puzzle;
        // The name is lowered before the scene is written, so that the scene and the log search
        // use the same spelling. The cast to unsigned char is needed because tolower is undefined
        // for negative char values.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        PuzzleScene bare(name);
        bare.Add("frame", 320, 240, 40, 40);
        ASSERT_NE(Start(bare, m.puzzle), nullptr) << m.puzzle;
        EXPECT_GE(log.Count({name.c_str(), "no object"}), 1) << m.puzzle;
        // Clicks alternate between the only object and an empty spot, so both a hit on something
        // that is no piece and a miss are tried, more than once in case the first click left a
        // selection.
        for (int i = 0; i < 3; ++i) {
            Click(320, 240);
            Click(100, 100);
        }
        RunSeconds(0.5f);
        puzzle->GetInstructions();
        // Some puzzles may refuse a skip in so bare a scene; where it is offered, it must get by
        // without the pieces too.
        if (puzzle->CanSkip())
            puzzle->Skip();
        Run(3);
        EXPECT_EQ(Object("frame")->fX, 320) << m.puzzle;
    }
}

TEST_F(ExchangeFamilyTest, NumberedNamesBeyondThePiecesAreLoggedAndIgnored)
{
    struct Case {
        const char* puzzle;
        PuzzleScene scene;
    };
    std::vector<Case> cases;
    cases.push_back({"BookSwap", Books("beyond_books")});
    cases.push_back({"TokenSwap2", Ring(11, "beyond_ring")});
    cases.push_back({"colorswap", Glass("beyond_glass")});
    // Not const, because the extra piece is added to the case's own scene before it is written.
    for (Case& c : cases) {
        LogCapture log;
        host.Forget();
        c.scene.Add("19", 600, 420, 30, 30);
        Start(c.scene, c.puzzle);
        // Done after Start, so that the click can reach the piece even if the puzzle made it
        // invisible while setting up.
        Object("19")->bInvisible = false;
        const std::string before = Fingerprint();
        Click(600, 420);
        EXPECT_EQ(log.Count({c.scene.Name().c_str(), "\"19\""}), 1) << c.puzzle;
        EXPECT_TRUE(host.sounds.empty()) << c.puzzle;
        // The print from just before the click must still hold, so the stray piece is neither
        // moved nor exchanged with a real one.
        EXPECT_EQ(Fingerprint(), before) << c.puzzle;
    }
}

TEST_F(ExchangeFamilyTest, ShortArcNamesAreLoggedAndAnEmptySceneDrawsNothing)
{
    LogCapture log;
    PuzzleScene arcs = Rings("arcs_short");
    Start(arcs, "ArcSwap");
    Click(320, 240); // "PIN"
    EXPECT_EQ(log.Count({"arcs_short", "\"pin\""}), 1);
    // The pin is selected although its name is too short to carry numbers. The next click must
    // then drop the selection without turning anything, which the angle of 0 and the -1 confirm.
    EXPECT_EQ(As<Kite::CArcSwap>()->Selected(), Object("pin")->mIndex);
    Click(Object("piece_2_1")->fX, Object("piece_2_1")->fY);
    EXPECT_EQ(Object("pin")->fAngle, 0);
    EXPECT_EQ(As<Kite::CArcSwap>()->Selected(), -1);

    PuzzleScene empty("arcs_empty");
    empty.Write();
    LoadScene("arcs_empty");
    // The state is kept and put back afterwards, so the fixed 101 doesn't leak into later draws.
    // CreatePuzzle is used because MakeScreenPuzzle would itself draw and reseed, which would hide
    // whether the constructor does.
    const uint32_t state = Kite::GetRandState();
    Kite::SetRandState(101);
    auto bare = Kite::CreatePuzzle("ArcSwap", scene, host);
    EXPECT_EQ(Kite::GetRandState(), 101u); // no draws: nothing to exchange
    Kite::SetRandState(state);
    ASSERT_NE(bare, nullptr);
}

} // namespace
