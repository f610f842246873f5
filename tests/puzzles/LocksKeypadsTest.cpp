/*
 * Types into a bomb, a computer and a keypad lock by clicking their keys, and checks entries,
 * sounds, messages and the SOLVED action. The fixture builds each scene and turns a digit or key
 * number into a click at the matching place. Clue flags are set after Start, and the locks consult
 * them as keys are pressed. The bomb and the computer belong together: the solved computer's
 * screen carries the digits that open the bomb. The time tests advance frames by hand, with frame
 * lengths in hundredths of a second.
 */
#include "PuzzleFixture.h"

#include "puzzles/locks/Keypads.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kite::CBomb;
using Kite::CComputer;
using Kite::CKeypadlock;

// Scene builders and typing helpers for the three locks. The key positions are worked out in both
// places, so a change to a layout must be made in the scene and in the click.
class LocksKeypadsTest : public PuzzleTest {
protected:
    // Keys 0..9 in two rows, then "enter" and "reset"; the display pieces
    // lie away from the pad.
    static PuzzleScene BombScene()
    {
        PuzzleScene written("bomb");
        written.Add("code", 320, 420, 10, 10);
        written.Add("timer", 320, 30, 10, 10);
        written.Add("sm_digit_under", 500, 460, 8, 4);
        for (int d = 0; d < 10; ++d) {
            written.Add("sm_digit_" + std::to_string(d), 20.0f + 12 * d, 460, 8, 8, 0xFF00FF00);
            written.Add("digit_" + std::to_string(d), 20.0f + 22 * d, 440, 16, 16, 0xFFFF0000);
        }
        written.Add("digit_divider", 300, 440, 4, 16);
        written.Add("WELLDONE", 560, 30, 30, 10);
        written.Add("HAHAHAHA", 600, 30, 30, 10);
        written.Add("NEWSPAPER", 600, 400, 30, 30);
        for (int d = 0; d < 10; ++d)
            written.Add(std::to_string(d) + "_key", KeyX(d), KeyY(d), 30, 30, 0xFF808080);
        written.Add("enter", 400, 200, 40, 30, 0xFF808080);
        written.Add("reset", 400, 250, 40, 30, 0xFF808080);
        return written;
    }
    // Two rows of five: digit 7 has 7 % 5 = 2 and 7 / 5 = 1, so it lies at (200, 250). Integer
    // division picks the row.
    static float KeyX(int d) { return 100.0f + 50.0f * static_cast<float>(d % 5); }
    static float KeyY(int d) { return 200.0f + 50.0f * static_cast<float>(d / 5); }
    void Type(int digit) { Click(KeyX(digit), KeyY(digit)); }
    CBomb* Bomb() const { return As<CBomb>(); }

    // Without OFF the scene holds a computer that is already on. With it the computer ignores its
    // keys until the object is hidden.
    static PuzzleScene ComputerScene(bool withOff = true)
    {
        PuzzleScene written("computer");
        for (int d = 0; d < 10; ++d)
            written.Add("D" + std::to_string(d), 600, 460, 10, 14);
        for (int n = 1; n <= 3; ++n)
            written.Add("N" + std::to_string(n), 20.0f * n, 20, 10, 10);
        written.Add("CURSOR", 600, 440, 10, 2);
        written.Add("TARGET_PATTERN", 620, 20, 10, 10);
        written.Add("AG", 500, 20, 10, 10);
        written.Add("AD", 520, 20, 10, 10);
        written.Add("BADGE", 300, 60, 40, 20);
        written.Add("NO_PANEL", 320, 240, 20, 20);
        if (withOff)
            written.Add("OFF", 620, 460, 10, 10);
        // The position in this list is the number Key takes: 0 to 9 are the digits, 10 is R and 11
        // is E. E falls at 11 % 4 = 3 and 11 / 4 = 2, so (250, 300).
        static const char* kKeys[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "R", "E"};
        for (int k = 0; k < 12; ++k)
            written.Add(kKeys[k], 100.0f + 50.0f * (k % 4), 200.0f + 50.0f * (k / 4), 30, 30, 0xFF808080);
        return written;
    }
    void Key(int k) { Click(100.0f + 50.0f * (k % 4), 200.0f + 50.0f * (k / 4)); }
    CComputer* Computer() const { return As<CComputer>(); }

    static PuzzleScene KeypadScene()
    {
        PuzzleScene written("keypad");
        written.Add("Static_Chest_Closed", 320, 100, 200, 40, 0xFF604020);
        // Decorations that begin like the key covers.
        written.Add("button_12", 600, 450, 10, 10);
        written.Add("button_", 620, 450, 10, 10);
        for (int k = 1; k <= 5; ++k)
            written.Add("button_" + std::to_string(k), PadX(k), 300, 30, 30, 0xFF909090);
        for (int k = 1; k <= 5; ++k)
            written.Add(std::to_string(k) + "_zone", PadX(k), 300, 30, 30, 0xFF707070);
        return written;
    }
    static float PadX(int k) { return 100.0f + 60.0f * static_cast<float>(k); }
    void Pad(int k) { Click(PadX(k), 300); }
    // A key counts as pressed while its cover is hidden, and releasing it shows the cover again.
    bool Pressed(int k) const { return Object("button_" + std::to_string(k))->bHidden; }
};

TEST_F(LocksKeypadsTest, TheBombDisplayFillsFromTheRightAndTheClearKeysEmptyIt)
{
    Start(BombScene(), "bomb");
    host.Set("BOMB_PASS");
    // The bomb marks every object invisible at the start. Pieces then appear only as its state
    // calls for them, such as a key while it is held.
    for (const auto& object : scene->mObjects)
        EXPECT_TRUE(object->bInvisible) << object->mName;
    Type(1);
    Type(2);
    Type(3);
    // Eight places with -1 for empty. Each digit enters at the last place and pushes the earlier
    // ones left.
    const std::array<int, 8> typed{-1, -1, -1, -1, -1, 1, 2, 3};
    EXPECT_EQ(Bomb()->Entry(), typed);
    EXPECT_EQ(host.Played("BTN_PUSH"), 3);
    EXPECT_EQ(host.Shown("BOMBCODE"), 0);
    // A held key shows; the release marks it invisible again.
    Press(KeyX(4), KeyY(4));
    EXPECT_FALSE(Object("4_key")->bInvisible);
    Release(KeyX(4), KeyY(4));
    EXPECT_TRUE(Object("4_key")->bInvisible);
    // A digit is typed before each clear key so that there is something to remove. "enter" empties
    // the entry just as "reset" does and does not submit it.
    for (const char* clear : {"enter", "reset"}) {
        Type(7);
        Click(400, std::string(clear) == "enter" ? 200 : 250);
        EXPECT_EQ(Bomb()->Entry()[7], -1) << clear;
    }
    EXPECT_EQ(host.Played("computer_wrong"), 0); // the clear keys test nothing
    // Eight wrong digits are tested at the eighth release and emptied; the
    // next digit begins a new entry.
    for (int i = 0; i < 8; ++i)
        Type(5);
    EXPECT_EQ(host.Played("computer_wrong"), 1);
    EXPECT_EQ(Bomb()->Entry()[7], -1);
    Type(6);
    EXPECT_EQ(Bomb()->Entry()[7], 6);
    // The empty seventh place shows that the 6 started afresh and did not push a 5 to the left.
    EXPECT_EQ(Bomb()->Entry()[6], -1);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(LocksKeypadsTest, TheBombOpensToItsCodeOnlyWithItsFlag)
{
    for (bool pass : {false, true}) {
        host.Forget();
        Start(BombScene(), "bomb");
        host.Set("BOMB_PASS", pass);
        for (int digit : CBomb::kCode)
            Type(digit);
        // Without the flag each of the eight digits brings the reminder, yet the digits are still
        // taken. The full entry is then refused although the code is right.
        EXPECT_EQ(host.Shown("BOMBCODE"), pass ? 0 : 8) << pass;
        EXPECT_EQ(host.Fired("SOLVED"), pass ? 1 : 0) << pass;
        EXPECT_EQ(host.Played("computer_ok"), pass ? 1 : 0) << pass;
        EXPECT_EQ(host.Played("computer_wrong"), pass ? 0 : 1) << pass;
        EXPECT_EQ(Bomb()->Solved(), pass);
        if (pass) {
            // Solving hides all objects for good, which is stronger than the invisible mark they
            // had during play.
            for (const auto& object : scene->mObjects)
                EXPECT_TRUE(object->bHidden) << object->mName;
            Type(1); // solved: keys are dead
            EXPECT_EQ(host.Played("BTN_PUSH"), 8);
        }
    }
}

TEST_F(LocksKeypadsTest, TheBombCountdownShowsMinutesAndSecondsWithABlinkingColon)
{
    Start(BombScene(), "bomb");
    EXPECT_EQ(Bomb()->ShownCountdown(), "60:00");
    struct Case {
        float hundredths;
        const char* shown;
    };
    // 3599.5 s: the colon is off on the odd half-second.
    const Case cases[] = {{50, "59 59"}, {50, "59:59"}, {6100, "58:58"}, {50, "58 57"}};
    for (const Case& c : cases) {
        Frame(c.hundredths);
        EXPECT_EQ(Bomb()->ShownCountdown(), c.shown) << c.hundredths;
    }
    // The drawn digits are the digit objects at the timer's row.
    EXPECT_FLOAT_EQ(Object("digit_8")->fY, 30);
    // The row starts 48 left of the timer piece and each place is 20 wide. The last text, "58 57",
    // has its only 8 in the second place: 272 + 20 = 292.
    EXPECT_FLOAT_EQ(Object("digit_8")->fX, 320 - 48 + 20);
}

TEST_F(LocksKeypadsTest, AfterSolvingTheBombLaughsBlinksThenRunsDownForEver)
{
    Start(BombScene(), "bomb");
    host.Set("BOMB_PASS");
    for (int digit : CBomb::kCode)
        Type(digit);
    ASSERT_TRUE(Bomb()->Solved());
    const float frozen = Bomb()->Countdown();
    Frame(50); // half a second on: blinking off
    EXPECT_EQ(Bomb()->ShownCountdown(), "");
    // With the half second above this makes 4.5 s since solving, still short of the 5 s at which
    // the fast run begins.
    RunSeconds(4.0f);
    EXPECT_NEAR(Bomb()->Countdown(), frozen, 0.01f); // no countdown before 5 s
    EXPECT_EQ(host.Played("computer_beep"), 0);
    // Then 500 times real time: 2 s of frames take about 1000 s off, with a
    // beep per 200 s of display.
    RunSeconds(3.0f);
    EXPECT_LT(Bomb()->Countdown(), frozen - 900);
    EXPECT_GE(host.Played("computer_beep"), 4);
    // It wraps to 60:00 and goes on.
    RunSeconds(10.0f);
    EXPECT_GT(Bomb()->Countdown(), 0);
    EXPECT_LE(Bomb()->Countdown(), 3600);
    EXPECT_GE(host.Played("computer_beep"), 20);
}

TEST_F(LocksKeypadsTest, TheComputerRefusesShortAndLongEntriesAndOpensToItsCode)
{
    Start(ComputerScene(), "computer");
    Key(1);
    EXPECT_EQ(host.Played("computer_beep"), 0); // "OFF" shown: dead
    // Hiding the object during play is enough to turn the computer on; no new start is needed.
    Object("off")->bHidden = true;
    // "E" with three digits.
    Key(5);
    Key(8);
    Key(3);
    Key(11);
    EXPECT_EQ(host.Played("computer_wrong"), 1);
    EXPECT_EQ(Computer()->EnteredCount(), 0);
    // The error shows for about two seconds but does not lock the keys: the five digits below are
    // typed while it runs and all are taken.
    EXPECT_GT(Computer()->ErrorTimer(), 1.9f);
    // A fifth digit clears.
    for (int k : {5, 8, 3, 1, 1})
        Key(k);
    EXPECT_EQ(host.Played("computer_wrong"), 2);
    EXPECT_EQ(Computer()->EnteredCount(), 0);
    // "R" clears too.
    Key(5);
    Key(10);
    // Clearing with R plays the same sound as a refused entry, so the count goes up although
    // nothing was tested.
    EXPECT_EQ(host.Played("computer_wrong"), 3);
    // The right code: input locked for two seconds, then SOLVED.
    for (int k : CComputer::kCode)
        Key(k);
    Key(11);
    EXPECT_EQ(host.Played("computer_ok"), 1);
    // A digit normally beeps, so an unchanged count after Key(1) proves that the key was ignored.
    const int beeps = host.Played("computer_beep");
    Key(1);
    EXPECT_EQ(host.Played("computer_beep"), beeps);
    RunSeconds(1.5f);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    // 1.5 + 0.6 = 2.1 s, just past the lock of two seconds.
    RunSeconds(0.6f);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Computer()->Solved());
    // The screen fills at about 100 digits a second and carries the bomb's
    // code in its cells.
    const int before = Computer()->RevealedDigits();
    RunSeconds(1.0f);
    EXPECT_NEAR(Computer()->RevealedDigits() - before, 100, 1);
    for (size_t i = 0; i < CComputer::kCodeCells.size(); ++i)
        EXPECT_EQ(Computer()->ScreenDigit(CComputer::kCodeCells[i]), CBomb::kCode[i]);
    // All 420 cells hold a digit from 0 to 9 already, though only part of the screen is revealed
    // by now. Revealing changes how many are shown, not what they are.
    for (int cell = 0; cell < 420; ++cell) {
        EXPECT_GE(Computer()->ScreenDigit(cell), 0);
        EXPECT_LE(Computer()->ScreenDigit(cell), 9);
    }
    RunSeconds(4.0f);
    // 420 digits at 100 a second take 4.2 s, and 5 s have passed, so the count has to stop at the
    // number of cells.
    EXPECT_EQ(Computer()->RevealedDigits(), 420);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(LocksKeypadsTest, TheCodeReadOffTheComputerOpensTheBomb)
{
    // A computer without "OFF" is on (logged once).
    Start(ComputerScene(false), "computer");
    for (int k : CComputer::kCode)
        Key(k);
    Key(11);
    // Two seconds of lock and 4.2 s of filling make 6.2 s, so after 7 s the screen is full.
    RunSeconds(7.0f);
    ASSERT_TRUE(Computer()->Solved());
    std::vector<int> read;
    // The digits are copied out first, because the next Start puts the bomb in the computer's
    // place.
    for (int cell : CComputer::kCodeCells)
        read.push_back(Computer()->ScreenDigit(cell));
    Start(BombScene(), "bomb");
    host.Set("BOMB_PASS");
    for (int digit : read)
        Type(digit);
    EXPECT_TRUE(Bomb()->Solved());
}

TEST_F(LocksKeypadsTest, TheKeypadOpensToItsThreeKeysInAnyOrder)
{
    const std::vector<std::vector<int>> orders{{1, 3, 4}, {4, 3, 1}, {3, 1, 4}};
    for (const auto& order : orders) {
        host.Forget();
        Start(KeypadScene(), "keypadlock");
        host.Set(CKeypadlock::kClueFlag);
        Object("button_12")->bHidden = true; // a hidden decoration is no key
        for (size_t i = 0; i < order.size(); ++i) {
            Pad(order[i]);
            // SOLVED must come with the third key and not before, whichever key that is.
            EXPECT_EQ(host.Fired("SOLVED"), i + 1 == order.size() ? 1 : 0);
        }
        EXPECT_TRUE(As<CKeypadlock>()->Solved());
        EXPECT_EQ(host.Played("BTN_PUSH"), 3);
        EXPECT_EQ(host.Played("BTN_POP"), 0);
    }
}

TEST_F(LocksKeypadsTest, AWrongKeyOrAMissingClueReleasesEveryKey)
{
    struct Case {
        bool clue;
        std::vector<int> keys;
        int oldChest;
    };
    // In the first two cases the first key is right and the second wrong, and both come out.
    // Without the clue even key 1, which belongs to the solution, is released and brings the
    // message.
    const Case cases[] = {{true, {1, 2}, 0}, {true, {3, 5}, 0}, {false, {1}, 1}, {false, {2}, 1}};
    for (const Case& c : cases) {
        host.Forget();
        Start(KeypadScene(), "keypadlock");
        host.Set(CKeypadlock::kClueFlag, c.clue);
        for (int key : c.keys)
            Pad(key);
        for (int k = 1; k <= 5; ++k)
            EXPECT_FALSE(Pressed(k)) << k;
        // One sound covers the whole release, whether one key or two come back up.
        EXPECT_EQ(host.Played("BTN_POP"), 1);
        EXPECT_EQ(host.Shown("OLDCHEST"), c.oldChest);
        EXPECT_EQ(host.Fired("SOLVED"), 0);
    }
    // The clue picture shows only with the clue, while the chest is closed.
    host.imagesAsked.clear();
    // The last case left the clue flag off, so this frame must not ask for the picture. The flag
    // is set only after it, and the next frame does ask.
    Frame();
    EXPECT_TRUE(host.imagesAsked.empty());
    host.Set(CKeypadlock::kClueFlag);
    Frame();
    ASSERT_FALSE(host.imagesAsked.empty());
    EXPECT_EQ(host.imagesAsked.back(), "Data/pics/Keypad_hint");
    // With the chest open the pad is dead.
    Object("static_chest_closed")->bHidden = true;
    Pad(1);
    EXPECT_FALSE(Pressed(1));
}

} // namespace
