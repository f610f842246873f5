/*
 * Plays a lock puzzle partway, takes its scene through a save and a load, and checks what the
 * puzzle made from the loaded scene does next. Each test writes a small scene, starts the puzzle,
 * usually makes a few moves, calls SaveAndReturn and then plays on or asks for the hint. What
 * survives a visit lives in the scene's objects: the keypad keeps its pressed key that way, while
 * the valves and the nesting lock begin again. The same host serves both visits, so its flags and
 * its counts of sounds and fired actions carry over.
 */
#include "PuzzleFixture.h"

#include "base/ValueStore.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/locks/FusesValves.h"
#include "puzzles/locks/Keypads.h"
#include "puzzles/locks/PickLocks.h"
#include "puzzles/locks/ToggleGrids.h"
#include "puzzles/locks/TokenBox.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A visit saved and taken up again: the scene's object state goes into a
// store, a fresh scene loads it, and the screen's PUZZLE command makes the
// puzzle anew. The puzzles write no keys of their own.
class LocksSavedTest : public PuzzleTest {
protected:
    // Swaps both the scene and the puzzle, so a test has to fetch its objects and its puzzle
    // pointer again afterwards. An ASSERT that fails in here ends only this helper; the calling
    // test runs on.
    void SaveAndReturn(const std::string& name, const std::string& sceneName)
    {
        ValueStore own;
        EXPECT_TRUE(puzzle->Save(own));
        // The puzzle's own store goes through text and back too, so a key that shows up only in
        // the serialized form would also be caught.
        ValueStore ownRead;
        ASSERT_TRUE(ownRead.Parse(own.Serialize()));
        EXPECT_TRUE(ownRead.Numbers().empty() && ownRead.Strings().empty()) << name;
        // The store as written to the profile and read back.
        ValueStore written;
        ASSERT_TRUE(scene->SaveState(written, 0));
        ValueStore store;
        ASSERT_TRUE(store.Parse(written.Serialize()));
        // The puzzle goes first because it was made for the scene that LoadScene is about to
        // replace.
        puzzle.reset();
        LoadScene(sceneName);
        ASSERT_TRUE(scene->LoadState(store, 0));
        // Made only after LoadState, so the new puzzle finds the objects as they were saved and
        // not as the scene file places them.
        puzzle = Kite::MakeScreenPuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr);
        Frame();
    }
};

TEST_F(LocksSavedTest, ChestButtonsPressedBeforeASaveCanStillBeSolved)
{
    // The presses span only part of the patterns over GF(2), but they
    // include all nine at once, so every pattern the presses reach, saved
    // or not, can still be opened.
    std::vector<int> span{0};
    // Each pass doubles the list: every pattern so far is kept and joined by its XOR with button
    // n's mask, which is n's own bit plus its linked ones. After nine passes there are 512
    // entries, one for each set of buttons, repeats included.
    for (int n = 1; n <= 9; ++n) {
        int mask = 1 << (n - 1);
        for (int linked : Kite::COnOffLock::Links(n))
            mask |= 1 << (linked - 1);
        // The size is fixed before the loop because push_back lengthens the vector being walked.
        const size_t size = span.size();
        for (size_t i = 0; i < size; ++i)
            span.push_back(span[i] ^ mask);
    }
    EXPECT_NE(std::find(span.begin(), span.end(), 0x1FF), span.end());

    PuzzleScene written("chest");
    written.Add("Chain", 500, 400, 60, 20);
    for (int n = 1; n <= 9; ++n)
        written.Add("BUTTON_" + std::to_string(n), 100.0f + 60 * ((n - 1) % 3), 100.0f + 60 * ((n - 1) / 3), 40, 40);
    Start(written, "onofflock");
    // These are buttons 1 and 9: for n = 9 the column is 8 % 3 = 2 and the row 8 / 3 = 2, which
    // gives (220, 220).
    Click(100, 100);
    Click(220, 220);
    SaveAndReturn("onofflock", "chest");
    auto* lock = As<Kite::COnOffLock>();
    // A set bit marks a button that is not in yet, which is the pattern the remaining presses have
    // to add up to.
    int out = 0;
    for (int n = 1; n <= 9; ++n)
        out |= lock->IsIn(n) ? 0 : 1 << (n - 1);
    // Tries each set of buttons. Pressing one twice cancels out and the order does not matter, so
    // 512 sets cover every possibility. The first set whose XOR equals the wanted pattern is
    // clicked and the search ends; if none fits, nothing is clicked and the SOLVED check fails.
    for (int subset = 0; subset < 512; ++subset) {
        int sum = 0;
        for (int n = 1; n <= 9; ++n)
            if (subset & (1 << (n - 1))) {
                sum ^= 1 << (n - 1);
                for (int linked : Kite::COnOffLock::Links(n))
                    sum ^= 1 << (linked - 1);
            }
        if (sum != out)
            continue;
        for (int n = 1; n <= 9; ++n)
            if (subset & (1 << (n - 1)))
                Click(100.0f + 60 * ((n - 1) % 3), 100.0f + 60 * ((n - 1) / 3));
        break;
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

// Key k sits at x = 100 + 60k, so the clicks at 160, 280 and 340 are keys 1, 3 and 4. Only 3 and 4
// are pressed after the load, so SOLVED shows that key 1 was counted from the loaded scene.
TEST_F(LocksSavedTest, AKeyLeftPressedBeforeASaveCountsAfterIt)
{
    PuzzleScene written("keypad");
    written.Add("Static_Chest_Closed", 320, 100, 200, 40);
    for (int k = 1; k <= 5; ++k)
        written.Add("button_" + std::to_string(k), 100.0f + 60 * k, 300, 30, 30);
    for (int k = 1; k <= 5; ++k)
        written.Add(std::to_string(k), 100.0f + 60 * k, 300, 30, 30);
    Start(written, "keypadlock");
    host.Set(Kite::CKeypadlock::kClueFlag);
    Click(160, 300); // key 1 stays down
    SaveAndReturn("keypadlock", "keypad");
    // The pressed key is carried by the hidden state of its button object, which the scene saves.
    EXPECT_TRUE(Object("button_1")->bHidden);
    Click(280, 300);
    Click(340, 300);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(LocksSavedTest, FusesMovedBeforeASaveLeaveABoxThatCanBeFinished)
{
    PuzzleScene written("fusebox");
    for (int c = 1; c <= 4; ++c)
        written.Add("Lamp_1_" + std::to_string(c), 100.0f + 80 * c, 40, 20, 20);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            written.Add("STATIC_" + std::to_string(r) + "_" + std::to_string(c), 100.0f + 80 * c,
                        100.0f + 80 * r, 40, 20);
    written.Add("CURSOR_FUSE", 600, 40, 40, 20);
    const auto x = [](int c) { return 100.0f + 80 * c; };
    const auto y = [](int r) { return 100.0f + 80 * r; };
    Start(written, "fuses");
    host.Set("FUSE_SET");
    // Gives the puzzle an update with the flag set before the first drag.
    Frame();
    // The player moves fuses into sockets the box starts empty, and holds
    // one when the game is saved.
    Drag(x(4), y(3), x(2), y(1));
    Drag(x(2), y(4), x(1), y(1));
    Press(x(2), y(3));
    SaveAndReturn("fuses", "fusebox");
    auto* fuses = As<Kite::CFuses>();
    fuses->Socket(2, 3)->bInvisible = false; // the player's own fuse
    // Plays the box to its end from whatever layout the load left: each step moves one fuse from
    // the first column with too many to the first with too few. Sixteen steps, one for each
    // socket, bound the loop should the box not get solved.
    for (int step = 0; step < 16 && !fuses->Solved(); ++step) {
        int surplus = 0, deficit = 0;
        for (int c = 1; c <= 4; ++c) {
            if (!surplus && fuses->FusesInColumn(c) > Kite::CFuses::kRequired[c - 1])
                surplus = c;
            if (!deficit && fuses->FusesInColumn(c) < Kite::CFuses::kRequired[c - 1])
                deficit = c;
        }
        // Column 0 stands for "none found". Stopping here keeps it out of the searches below,
        // which have no bound of their own and rely on a fuse in the surplus column and a free
        // socket in the deficit column.
        ASSERT_TRUE(surplus && deficit) << step;
        int from = 1, to = 1;
        while (!fuses->HasFuse(from, surplus))
            ++from;
        while (fuses->HasFuse(to, deficit))
            ++to;
        Drag(x(surplus), y(from), x(deficit), y(to));
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(LocksSavedTest, ValvesTurnedBeforeASaveShowTheirStartAgain)
{
    PuzzleScene written("valves");
    for (int n = 1; n <= 7; ++n) {
        const float vx = 60.0f + 80.0f * (n - 1);
        written.Add("VALVE_" + std::to_string(n), vx, 300, 50, 50);
        written.Add("v" + std::to_string(n), vx, 300, 50, 50);
        written.Add("I_" + std::to_string(n), vx, 80, 20, 20);
        written.Add("PG_" + std::to_string(n), vx, 160, 4, 40);
        written.Add("PG_" + std::to_string(n) + "_S", vx, 220, 2, 20);
    }
    Start(written, "valves");
    puzzle->FastForward();
    // Valves 1 and 2 are turned, and these turns are expected to be lost: the check after the load
    // compares with the starting pattern.
    Click(60, 300);
    Click(140, 300);
    SaveAndReturn("valves", "valves");
    puzzle->FastForward();
    const bool start[7] = {true, false, true, true, false, false, true};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(!Object("i_" + std::to_string(n))->bHidden, start[n - 1]) << n;
    // Valves 1, 2 and 4 solve the puzzle from its starting pattern, so this also shows that the
    // new visit really began there.
    for (int k : {1, 2, 4})
        Click(60.0f + 80.0f * (k - 1), 300);
    RunSeconds(2.5f);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(LocksSavedTest, TheNestingLockStartsAgainAndStaysInertOnceLocked)
{
    PuzzleScene written("lock1");
    written.Add("BIG_0", 0, 0, 80, 80);
    written.Add("SMALL_0", 0, 0, 50, 50);
    written.Add("BULLET", 0, 0, 20, 20, 0xFFFFFFFF, PuzzleScene::Shape::Disc);
    written.Add("OK", 560, 430, 40, 20);
    Start(written, "lock1");
    // Looks the bullet up on every call because SaveAndReturn replaces the scene. Each comparison
    // counts as 1 or 0, so 'R' adds 40 to x and leaves y alone; y grows downwards, so 'D' adds to
    // it. The half second lets the pieces come to rest before the next drag reads their place.
    const auto drag = [this](char m) {
        McfObject* bullet = Object("bullet");
        const float bx = bullet->fX, by = bullet->fY;
        Drag(bx, by, bx + (m == 'R') * 40.0f - (m == 'L') * 40.0f, by + (m == 'D') * 40.0f - (m == 'U') * 40.0f);
        RunSeconds(0.5f);
    };
    drag('R');
    drag('U');
    SaveAndReturn("lock1", "lock1");
    // This list starts from the lock's first layout, so it works only if the two drags before the
    // save were forgotten.
    for (char m : std::string("RULLDRRDULURDD"))
        drag(m);
    RunSeconds(1.2f);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    // The solved scene locks the bullet; the next visit is inert.
    Kite::PuzzleKit::Lock(Object("bullet"));
    SaveAndReturn("lock1", "lock1");
    EXPECT_FALSE(puzzle->CanSkip());
    // Clears the counts of the solved visit so that the zeros below speak for this visit alone.
    host.Forget();
    drag('L');
    RunSeconds(2);
    EXPECT_EQ(host.Played("SAFE_BUTTON"), 0);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

// The puzzle holds the locks 22 above their place in the scene, and the raised height is what gets
// saved. Were 22 taken off the loaded 398 again, the three visits would show 376, 354 and 332.
TEST_F(LocksSavedTest, TheTokenBoxLocksDoNotCreepUpOverSaves)
{
    PuzzleScene written("tokenbox");
    for (int n = 1; n <= 4; ++n)
        written.Add("LOCK_" + std::to_string(n), 60.0f * n, 420, 30, 30);
    for (int n = 1; n <= 5; ++n)
        written.Add("T" + std::to_string(n), 0, 0, 30, 30);
    written.Add("TARGET_TOKEN", 600, 440, 30, 30);
    Start(written, "TokenBox");
    for (int visit = 0; visit < 3; ++visit) {
        SaveAndReturn("TokenBox", "tokenbox");
        EXPECT_FLOAT_EQ(Object("lock_2")->fY, 420 - 22) << visit;
    }
    Object("target_token")->bHidden = true;
    EXPECT_TRUE(HintButton());
    RunSeconds(1.2f);
    // The lock comes down to the height written in the scene, so that height is still known after
    // three loads.
    EXPECT_FLOAT_EQ(Object("lock_2")->fY, 420);
}

} // namespace
