/*
 * Plays the wire-swapping puzzle and the fire box with presses, releases and frames, then reads
 * the objects and what the host recorded. The wire tests share one scene of two handles, two maps
 * and nineteen wires, and Start or StartFromState fixes the scramble. Play has two parts: the
 * handles tune the radar, which fires SOLVED2, and exchanges bring the wires home, which fires
 * SOLVED. Flags on the host open these parts, so a test sets them before it clicks. Places and
 * locks of the wires live in the scene, and the saved-game test relies on that.
 */
#include "PuzzleFixture.h"

#include "base/ValueStore.h"
#include "puzzles/carry/FireBox.h"
#include "puzzles/carry/SwapWires.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SwapWiresTest : public PuzzleTest {
protected:
    static PuzzleScene WiresScene()
    {
        PuzzleScene written("wires");
        written.Add("HANDLE_LEFT", 114, 100, 30, 30, 0xFF808080);
        written.Add("HANDLE_RIGHT", 533, 100, 30, 30, 0xFF808080);
        written.Add("MAP", 320, 60, 20, 20);
        written.Add("MAP_EMPTY", 320, 60, 20, 20);
        // The wires lie in rows of ten and nine, 60 apart across and 90 down. P11 has (11 - 1) %
        // 10 = 0 and (11 - 1) / 10 = 1, so it lies at 50, 290. The red part of the colour rises by
        // 12 a wire and reaches 228 at P19, still within its byte.
        for (int n = 1; n <= 19; ++n)
            written.Add("P" + std::to_string(n), 50.0f + 60 * ((n - 1) % 10), 200.0f + 90 * ((n - 1) / 10), 30, 30,
                        0xFF000000u | static_cast<uint32_t>(n * 12) << 16 | 0x40);
        written.Add("EFFECT_GLOW", 320, 400, 20, 20);
        return written;
    }
    Kite::CSwapWires* Wires() const { return As<Kite::CSwapWires>(); }
    McfObject* Wire(int n) const { return Object("p" + std::to_string(n)); }

    // The player moves each wire home: it takes the wire and drops it on
    // the wire lying where it belongs (the picture shows every wire's
    // place); the carried wire hangs 50 pixels up and left of the pointer.
    void PutAllHome()
    {
        // An exchange brings the carried wire to its own place and sends the other one to the
        // place left free, so wires already home are not disturbed. The further rounds take up
        // wires that are still away after the first.
        for (int round = 0; round < 3; ++round)
            for (int n = 1; n <= 19; ++n) {
                McfObject* wire = Wire(n);
                if (Kite::PuzzleKit::IsAtHome(wire) || wire->IsLocked())
                    continue;
                Press(wire->fX, wire->fY);
                Release(wire->fHomeX + 50, wire->fHomeY + 50);
            }
    }
};

TEST_F(SwapWiresTest, StartsScrambledFromSeed101)
{
    Start(WiresScene(), "SwapWires");
    int home = 0;
    for (int n = 1; n <= 19; ++n)
        home += Kite::PuzzleKit::IsAtHome(Wire(n)) ? 1 : 0;
    // A few wires may lie home by chance, so the test asks just that not all nineteen do.
    EXPECT_LT(home, 19);
    EXPECT_TRUE(Object("effect_glow")->bHidden);
    EXPECT_FALSE(puzzle->CanSkip()); // PLAY_SWAP_WIRES not set yet
}

TEST_F(SwapWiresTest, TheRadarIsTunedByItsHandlesThenTheWiresAreSwappedHome)
{
    Start(WiresScene(), "SwapWires");
    Frame();
    host.Set("HAVE_FREQ");
    host.Set("RADAR_FIXED");
    // The player reads the dials and the hint picture's tuning.
    while (Wires()->Range() != 64)
        Click(114, 100);
    // The range already stands at 64, so the click that brings 150 completes the tuning and fires
    // SOLVED2.
    while (Wires()->Frequency() != 150)
        Click(533, 100);
    EXPECT_EQ(host.Fired("SOLVED2"), 1);
    EXPECT_TRUE(Wires()->Tuned());
    EXPECT_FLOAT_EQ(Object("handle_right")->fAngle, -36.0f * 7);
    EXPECT_FALSE(Object("map")->bHidden);
    EXPECT_TRUE(Object("map_empty")->bHidden);
    EXPECT_FLOAT_EQ(Object("map")->fAngle, 40);
    EXPECT_FLOAT_EQ(Object("map")->fScaleX, 75);
    Click(533, 100);
    EXPECT_EQ(Wires()->Frequency(), 150); // tuned: the handles rest

    host.Set("PLAY_SWAP_WIRES");
    EXPECT_TRUE(puzzle->CanSkip());
    PutAllHome();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Wires()->Solved());
    EXPECT_FALSE(puzzle->CanSkip());
    for (int n = 1; n <= 19; ++n) {
        EXPECT_TRUE(Wire(n)->IsLocked()) << n;
        EXPECT_FALSE(Wire(n)->bHidden) << n;
    }
    EXPECT_GT(host.Played("SPARK"), 0);
    // One click on the left handle and seven on the right make the eight sounds; the click after
    // the tuning adds none.
    EXPECT_EQ(host.Played("radar_button"), 8);
}

TEST_F(SwapWiresTest, OtherStartsAreSolvedAlike)
{
    for (uint32_t state : {7u, 2024u, 99999u}) {
        // Forget drops the record of the former start, so the count of SOLVED belongs to this
        // state alone.
        host.Forget();
        StartFromState(WiresScene(), "SwapWires", state);
        host.Set("PLAY_SWAP_WIRES");
        PutAllHome();
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
    }
}

TEST_F(SwapWiresTest, DialsWrapAndAnInvisibleHandleIsDead)
{
    Start(WiresScene(), "SwapWires");
    host.Set("HAVE_FREQ");
    host.Set("RADAR_FIXED");
    // The seventh of these clicks passes 150, but the range is not yet 64, so nothing is tuned and
    // the dial runs on to its end. With the left handle turned first, the handles would come to
    // rest at 150.
    for (int i = 0; i < 12; ++i)
        Click(533, 100);
    EXPECT_EQ(Wires()->Frequency(), 200);
    Click(533, 100);
    EXPECT_EQ(Wires()->Frequency(), 10);
    Click(114, 100);
    EXPECT_EQ(Wires()->Range(), 64);
    Click(114, 100);
    EXPECT_EQ(Wires()->Range(), 8);
    Object("handle_right")->bInvisible = true;
    Click(533, 100);
    EXPECT_EQ(Wires()->Frequency(), 10);
    EXPECT_EQ(host.Fired("SOLVED2"), 0);
    // Without the flags the handles do nothing.
    host.Set("HAVE_FREQ", false);
    Click(114, 100);
    EXPECT_EQ(Wires()->Range(), 8);
}

TEST_F(SwapWiresTest, AClickPicksUpAndTheReleasePutsBackWithoutLocking)
{
    Start(WiresScene(), "SwapWires");
    host.Set("PLAY_SWAP_WIRES");
    Frame();
    // A wire already home stays unlocked until an exchange.
    McfObject* wire = nullptr;
    for (int n = 1; n <= 19 && !wire; ++n)
        if (!Kite::PuzzleKit::IsAtHome(Wire(n)))
            wire = Wire(n);
    ASSERT_NE(wire, nullptr);
    const float x = wire->fX, y = wire->fY;
    Press(x, y);
    EXPECT_TRUE(wire->bHidden);
    EXPECT_EQ(Wires()->CarriedIndex(), wire->mIndex);
    // The carried wire hangs at x - 50, y - 50. The nearest wire of a row above lies 10 left and
    // 40 up from that point, outside a picture of 30 by 30, so there is no partner for an
    // exchange.
    Release(x, y); // nothing 50 px up and left: back into place
    EXPECT_FALSE(wire->bHidden);
    EXPECT_EQ(Wires()->CarriedIndex(), -1);
    EXPECT_EQ(wire->fX, x);
    EXPECT_EQ(host.Played("SPARK"), 0);
    for (int n = 1; n <= 19; ++n)
        EXPECT_FALSE(Wire(n)->IsLocked()) << n;
}

TEST_F(SwapWiresTest, AnExchangeSparksFromBothWires)
{
    Start(WiresScene(), "SwapWires");
    host.Set("PLAY_SWAP_WIRES");
    int n = 1;
    // The search ends because the fixed start leaves a wire away from home, which
    // StartsScrambledFromSeed101 checks.
    while (Kite::PuzzleKit::IsAtHome(Wire(n)))
        ++n;
    McfObject* wire = Wire(n);
    Press(wire->fX, wire->fY);
    puzzle->MouseMove(ScreenX(wire->fHomeX + 50), ScreenY(wire->fHomeY + 50));
    puzzle->MouseUp(ScreenX(wire->fHomeX + 50), ScreenY(wire->fHomeY + 50), 1);
    EXPECT_TRUE(Kite::PuzzleKit::IsAtHome(wire));
    EXPECT_TRUE(wire->IsLocked());
    const auto& sparks = Wires()->Sparks().mParticles;
    EXPECT_GE(sparks.size(), 38u);
    EXPECT_LE(sparks.size(), 40u);
    // The newest sparks come from the carried wire, which is home: green.
    EXPECT_EQ(sparks.front().green, 255);
    EXPECT_EQ(sparks.front().red, 100);
    // At three times real time 0.4 seconds make 1.2 seconds for the emitter, more than the one
    // second a spark lasts.
    RunSeconds(0.4f); // three times real time: gone after a third of a second
    EXPECT_TRUE(Wires()->Sparks().mParticles.empty());
}

TEST_F(SwapWiresTest, SkipWhileCarryingShowsTheWireAndPutsEveryWireHome)
{
    Start(WiresScene(), "SwapWires");
    host.Set("PLAY_SWAP_WIRES");
    int n = 1;
    while (Kite::PuzzleKit::IsAtHome(Wire(n)))
        ++n;
    Press(Wire(n)->fX, Wire(n)->fY);
    ASSERT_TRUE(Wire(n)->bHidden);
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_EQ(Wires()->CarriedIndex(), -1);
    for (int i = 1; i <= 19; ++i) {
        EXPECT_FALSE(Wire(i)->bHidden) << i;
        EXPECT_TRUE(Kite::PuzzleKit::IsAtHome(Wire(i))) << i;
    }
    EXPECT_FALSE(puzzle->CanSkip());
    // The button is still down from the press before the skip. Letting it go must neither hide a
    // wire again nor bring the carrying back.
    Release(100, 100);
    Frame();
    for (int i = 1; i <= 19; ++i)
        EXPECT_FALSE(Wire(i)->bHidden) << i;
}

TEST_F(SwapWiresTest, AGameSavedWithLockedWiresLoadsAndCanBeFinished)
{
    Start(WiresScene(), "SwapWires");
    host.Set("PLAY_SWAP_WIRES");
    // Two exchanges, then save the screen: puzzle keys, then the scene.
    for (int moves = 0, n = 1; moves < 2 && n <= 19; ++n) {
        if (Kite::PuzzleKit::IsAtHome(Wire(n)))
            continue;
        Press(Wire(n)->fX, Wire(n)->fY);
        Release(Wire(n)->fHomeX + 50, Wire(n)->fHomeY + 50);
        ++moves;
    }
    ValueStore saved;
    ASSERT_TRUE(puzzle->Save(saved));
    EXPECT_TRUE(saved.Serialize() == ValueStore().Serialize()); // the puzzle writes nothing
    // LoadState below must be given the same number, or it would look for the wires elsewhere.
    scene->SaveState(saved, 3);
    int locked = 0;
    for (int n = 1; n <= 19; ++n)
        locked += Wire(n)->IsLocked() ? 1 : 0;
    // An exchange locks at least the wire it brought home, so two of them give two or more.
    ASSERT_GE(locked, 2);

    ValueStore read;
    ASSERT_TRUE(read.Parse(saved.Serialize()));
    // The puzzle was made on the old scene, so it goes before LoadScene replaces that scene. The
    // new one is made after LoadState has put places and locks back.
    puzzle.reset();
    LoadScene("wires");
    ASSERT_TRUE(scene->LoadState(read, 3));
    puzzle = Kite::MakeScreenPuzzle("SwapWires", scene, host);
    ASSERT_TRUE(puzzle->Load(read));
    int stillLocked = 0;
    for (int n = 1; n <= 19; ++n)
        if (Wire(n)->IsLocked()) {
            ++stillLocked;
            EXPECT_TRUE(Kite::PuzzleKit::IsAtHome(Wire(n))) << n;
        }
    EXPECT_EQ(stillLocked, locked);
    host.Forget();
    PutAllHome();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(SwapWiresTest, TheFireBoxIsSolvedByTheHintButtonOnly)
{
    PuzzleScene written("firebox");
    written.Add("PIECE", 200, 200, 40, 40);
    host.strings["FIREBOX_INSTRUCTIONS"] = "Fire";
    host.strings["ANIMALBOX_INSTRUCTIONS"] = "Animals";
    Start(written, "FireBox");
    EXPECT_EQ(puzzle->GetInstructions(), "Fire");
    Drag(200, 200, 300, 300);
    Click(200, 200);
    EXPECT_TRUE(host.fired.empty());
    EXPECT_EQ(Object("piece")->fX, 200);
    EXPECT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_TRUE(As<Kite::CFireBox>()->Solved());
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");

    // The new puzzle gives a text again although the former one was solved, and its name works in
    // small letters too.
    PuzzleScene animals("animalbox");
    animals.Add("EAGLE", 200, 200, 40, 40);
    Start(animals, "firebox");
    EXPECT_EQ(puzzle->GetInstructions(), "Animals");
}

} // namespace
