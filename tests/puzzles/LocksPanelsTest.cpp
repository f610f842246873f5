/*
 * Drives the fuse box and the valve panel with mouse input and reads the outcome from the
 * visibility, flags and angles of scene objects as well as from the puzzles' own accessors. Both
 * puzzles wait for a missing piece: the fuse box for the host flag FUSE_SET, the valves for a
 * VALVE_1 that is present and visible. The fuse tests move fuses between columns until the counts
 * fit. The valve tests flip lamps in pairs and then let time run, because the panel counts as
 * solved only when its needles are back.
 */
#include "PuzzleFixture.h"

#include "puzzles/locks/FusesValves.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kite::CFuses;
using Kite::CValves;

class LocksPanelsTest : public PuzzleTest {
protected:
    // Columns and rows count from 1, so socket (1, 1) lies at (180, 180) and socket (4, 4) at
    // (420, 420).
    static float SocketX(int column) { return 100.0f + 80.0f * static_cast<float>(column); }
    static float SocketY(int row) { return 100.0f + 80.0f * static_cast<float>(row); }
    static PuzzleScene FuseScene()
    {
        PuzzleScene written("fusebox");
        written.Add("STONE", 560, 420, 30, 30, 0xFF806040); // scenery, not a socket
        for (int c = 1; c <= 4; ++c)
            written.Add("Lamp_1_" + std::to_string(c), SocketX(c), 40, 20, 20, 0xFFFFFF00);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                written.Add("STATIC_" + std::to_string(r) + "_" + std::to_string(c), SocketX(c), SocketY(r), 40,
                            20, 0xFFE0E0E0);
        written.Add("CURSOR_FUSE", 600, 40, 40, 20, 0xFFE0E0E0);
        return written;
    }
    CFuses* Fuses() const { return As<CFuses>(); }
    // What the player sees of the box: a fuse in each filled socket.
    bool Filled(int r, int c) const { return !Fuses()->Socket(r, c)->bInvisible; }
    int Column(int c) const
    {
        int n = 0;
        for (int r = 1; r <= 4; ++r)
            n += Filled(r, c) ? 1 : 0;
        return n;
    }
    // The arguments come row first, as in Socket(r, c), while the drag needs x first, which is
    // made from the column.
    void MoveFuse(int fromRow, int fromColumn, int toRow, int toColumn)
    {
        Drag(SocketX(fromColumn), SocketY(fromRow), SocketX(toColumn), SocketY(toRow));
    }
    // The player moves fuses from columns with too many to columns with
    // too few until every lamp is out.
    void BalanceFuses()
    {
        // Each pass takes one fuse from a column with too many to one with too few. The limit of
        // 16, the number of sockets, ends the loop if the box never reports itself solved.
        for (int step = 0; step < 16 && !Fuses()->Solved(); ++step) {
            int surplus = 0, deficit = 0;
            for (int c = 1; c <= 4; ++c) {
                // Columns count from 1 but kRequired from 0, hence c - 1.
                if (!surplus && Column(c) > CFuses::kRequired[c - 1])
                    surplus = c;
                if (!deficit && Column(c) < CFuses::kRequired[c - 1])
                    deficit = c;
            }
            // When the box holds as many fuses as kRequired adds up to, a surplus in one column
            // implies a deficit in another. A total that does not match ends here.
            ASSERT_TRUE(surplus && deficit);
            int from = 1, to = 1;
            // A column with a surplus has a filled socket, and one with a deficit has an empty
            // socket as long as no required count exceeds 4, so neither loop runs past row 4.
            while (!Filled(from, surplus))
                ++from;
            while (Filled(to, deficit))
                ++to;
            MoveFuse(from, surplus, to, deficit);
        }
    }

    static PuzzleScene ValveScene(bool withFirstValve = true)
    {
        PuzzleScene written("valves");
        written.Add("va_pipe", 320, 460, 200, 10, 0xFF404040);
        written.Add("vx", 600, 460, 10, 10);
        for (int n = 1; n <= 7; ++n) {
            const float x = 60.0f + 80.0f * static_cast<float>(n - 1);
            if (n > 1 || withFirstValve)
                written.Add("VALVE_" + std::to_string(n), x, 300, 50, 50, 0xFF8080FF);
            // Lies exactly on the valve of the same number. The puzzle makes it invisible, which
            // the toggle test checks on v3.
            written.Add("v" + std::to_string(n), x, 300, 50, 50, 0xFF000000);
            written.Add("I_" + std::to_string(n), x, 80, 20, 20, 0xFFFF0000);
            written.Add("PG_" + std::to_string(n), x, 160, 4, 40);
            written.Add("PG_" + std::to_string(n) + "_S", x, 220, 2, 20);
        }
        return written;
    }
    // Must match the x used in ValveScene, or the clicks would miss the valves.
    static float ValveX(int k) { return 60.0f + 80.0f * static_cast<float>(k - 1); }
    void TurnValve(int k) { Click(ValveX(k), 300); }
    CValves* Valves() const { return As<CValves>(); }
    bool LampShown(int n) const { return !Object("i_" + std::to_string(n))->bHidden; }
};

TEST_F(LocksPanelsTest, TheFuseBoxStartsFromItsExchangesAndWaitsForTheMissingFuse)
{
    Start(FuseScene(), "fuses");
    // Seven fuses: none in column 1, three in column 2 and two each in columns 3 and 4.
    const std::set<std::pair<int, int>> full{{2, 2}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(Filled(r, c), full.count({r, c}) != 0) << r << "," << c;
    EXPECT_EQ(Fuses()->SparkSource(), Fuses()->Socket(2, 3));
    EXPECT_TRUE(Object("cursor_fuse")->bHidden);
    // Without the flag presses only remind; the broken socket sparks.
    Click(SocketX(2), SocketY(2));
    EXPECT_EQ(host.Shown("FUSE_MISSED"), 1);
    EXPECT_TRUE(Filled(2, 2));
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    RunSeconds(0.5f);
    EXPECT_GT(Fuses()->Sparks().mParticles.size(), 0u);
    Move(320, 240);
    EXPECT_GT(std::count(host.cursors.begin(), host.cursors.end(), "magnify"), 0);
}

TEST_F(LocksPanelsTest, FusesAreTakenPutAndBroughtBackWithASpark)
{
    // Sparks are counted through the whole test: taking a fuse adds none, while bringing it back
    // or setting it down adds one.
    Start(FuseScene(), "fuses");
    host.Set("FUSE_SET");
    Frame(); // the endless spark stops and the lamps are checked
    EXPECT_LE(Fuses()->SparkTimer(), 0.0f);
    // Column 3 holds 2 of 1: its lamp is lit. Taking one puts it out at once.
    EXPECT_FALSE(Object("lamp_1_3")->bHidden);
    // Pressed without a release, so the fuse stays in hand during the next checks.
    Press(SocketX(3), SocketY(3));
    EXPECT_EQ(Fuses()->InHand(), Fuses()->Socket(3, 3)->mIndex);
    EXPECT_FALSE(Filled(3, 3));
    EXPECT_EQ(host.Played("SPARK"), 0);
    // The lamp fades rather than vanishing, so the flag is checked here instead of bHidden.
    EXPECT_NE(Object("lamp_1_3")->mFlags & kObjectFadingOut, 0u);
    // The release over the wall puts it back, with a spark.
    Release(560, 40);
    EXPECT_TRUE(Filled(3, 3));
    EXPECT_EQ(Fuses()->InHand(), -1);
    EXPECT_EQ(host.Played("SPARK"), 1);
    EXPECT_EQ(Fuses()->SparkSource(), Fuses()->Socket(3, 3));
    // The column is back at 2 of 1, so its lamp must be lit again.
    EXPECT_FALSE(Object("lamp_1_3")->bHidden);
    // A drag from a full socket to an empty one moves the fuse.
    MoveFuse(3, 3, 1, 1);
    EXPECT_TRUE(Filled(1, 1));
    EXPECT_FALSE(Filled(3, 3));
    EXPECT_EQ(host.Played("SPARK"), 2);
    // Onto a full socket it goes back where it came from.
    MoveFuse(1, 1, 2, 2);
    EXPECT_TRUE(Filled(1, 1));
    EXPECT_TRUE(Filled(2, 2));
    // Scenery beginning like a socket is no fuse.
    Click(560, 420);
    EXPECT_FALSE(Object("stone")->bInvisible);
    EXPECT_EQ(Fuses()->InHand(), -1);
}

TEST_F(LocksPanelsTest, TheFusesAreMovedToTheCountsFromEveryStart)
{
    for (uint32_t state : {101u, 17u, 90210u}) {
        host.Forget();
        if (state == 101u)
            Start(FuseScene(), "fuses");
        else
            StartFromState(FuseScene(), "fuses", state);
        host.Set("FUSE_SET");
        Fuses()->Socket(2, 3)->bInvisible = false; // the player's fuse, set by the script
        Frame();
        EXPECT_EQ(puzzle->GetInstructions(), host.GetString("FUSES_INSTRUCTIONS"));
        // Works only with the extra fuse set above, since the number of fuses has to match the
        // required total.
        BalanceFuses();
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Fuses()->Solved());
        // Lets the lamps finish fading before bHidden is checked.
        RunSeconds(1);
        for (int c = 1; c <= 4; ++c)
            EXPECT_TRUE(Object("lamp_1_" + std::to_string(c))->bHidden) << c;
        // Once the box is solved, a press no longer takes a fuse.
        Click(SocketX(4), SocketY(4));
        EXPECT_EQ(Fuses()->InHand(), -1);
    }
}

TEST_F(LocksPanelsTest, TheSkipPutsAFuseInHandBackFirst)
{
    Start(FuseScene(), "fuses");
    host.Set("FUSE_SET");
    Frame();
    // The press is left open so that the skip meets a fuse in hand.
    Press(SocketX(2), SocketY(2));
    ASSERT_NE(Fuses()->InHand(), -1);
    EXPECT_TRUE(HintButton());
    EXPECT_TRUE(Filled(2, 2));
    EXPECT_EQ(Fuses()->InHand(), -1);
    EXPECT_TRUE(Fuses()->Solved());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(LocksPanelsTest, EachValveTogglesItsTwoLampsAndTwiceRestores)
{
    Start(ValveScene(), "valves");
    puzzle->FastForward();
    EXPECT_TRUE(Object("v3")->bInvisible);
    EXPECT_FALSE(Object("va_pipe")->bInvisible);
    const bool start[7] = {true, false, true, true, false, false, true};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(LampShown(n), start[n - 1]) << n;
    for (int k = 1; k <= 7; ++k) {
        // The pairs come from the puzzle itself, so this checks that a click obeys them and not
        // which lamps they name.
        const auto pair = CValves::IndicatorsOf(k);
        TurnValve(k);
        for (int n = 1; n <= 7; ++n) {
            const bool flipped = n == pair[0] || n == pair[1];
            // Comparing two bools with != is an exclusive or: a lit lamp of the pair goes dark, a
            // dark one lights up, and the others stay.
            EXPECT_EQ(Valves()->Indicator(n), start[n - 1] != flipped) << k << ":" << n;
            EXPECT_EQ(LampShown(n), start[n - 1] != flipped) << k << ":" << n;
        }
        EXPECT_FALSE(Valves()->ValveState(k));
        // The second turn undoes the first, so each valve is tried from the same starting lamps.
        TurnValve(k);
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(LampShown(n), start[n - 1]) << k << ":" << n;
    }
    EXPECT_EQ(host.Played("VALVE"), 14);
    // Scenery beginning with 'v' turns nothing.
    Click(600, 460);
    Click(320, 460);
    EXPECT_EQ(host.Played("VALVE"), 14);
}

TEST_F(LocksPanelsTest, EnteringSettlesTheGaugesAtOnce)
{
    Start(ValveScene(), "valves");
    puzzle->FastForward();
    for (int n = 1; n <= 7; ++n) {
        const float big = Object("pg_" + std::to_string(n))->fAngle;
        const float small = Object("pg_" + std::to_string(n) + "_s")->fAngle;
        if (Valves()->Indicator(n)) {
            // The big needle of a lit lamp stands past -180 by less than 10 degrees, so a range is
            // checked; a dark lamp's needles must be at exactly 0.
            EXPECT_LE(big, -180) << n;
            EXPECT_GT(big, -190) << n;
            EXPECT_LE(small, -180) << n;
        } else {
            EXPECT_EQ(big, 0) << n;
            EXPECT_EQ(small, 0) << n;
        }
    }
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(LocksPanelsTest, TheValvesAreSolvedAfterTheNeedlesComeBack)
{
    Start(ValveScene(), "valves");
    puzzle->FastForward();
    EXPECT_EQ(puzzle->GetInstructions(), host.GetString("VALVES_INSTRUCTIONS"));
    // The lamps 1, 3, 4 and 7 are lit: valves 1 and 2 put out 4 and 1
    // (5 twice), valve 4 puts out 3 and 7.
    for (int k : {1, 2, 4})
        TurnValve(k);
    // The lamps go out with the clicks, but SOLVED follows the needles: it is still missing after
    // 1 second and has come after 2.2.
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(LampShown(n)) << n;
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    RunSeconds(1.0f);
    EXPECT_EQ(host.Fired("SOLVED"), 0); // needles still coming back
    RunSeconds(1.2f);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Valves()->Solved());
    // One turn takes a valve through the full 360 degrees and leaves it at 360, so turned valves
    // differ from untouched ones, which stay at 0.
    for (int k : {1, 2, 4})
        EXPECT_EQ(Object("valve_" + std::to_string(k))->fAngle, 360) << k;
    EXPECT_EQ(Object("valve_3")->fAngle, 0);
    TurnValve(3);
    EXPECT_EQ(host.Played("VALVE"), 3);
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(LocksPanelsTest, TheValvesSkipAndAMissingFirstValveAreSafe)
{
    Start(ValveScene(), "valves");
    // A hidden VALVE_1 stops the other valves from turning as well.
    Object("valve_1")->bHidden = true;
    TurnValve(2);
    EXPECT_EQ(host.Played("VALVE"), 0);
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    Object("valve_1")->bHidden = false;
    EXPECT_TRUE(HintButton());
    EXPECT_TRUE(Valves()->Solved());
    // A single turn makes ValveState false, so the skip leaves all seven valves as if turned,
    // although a player needs only three.
    for (int k = 1; k <= 7; ++k)
        EXPECT_FALSE(Valves()->ValveState(k));
    // A scene without "VALVE_1": logged, nothing turns, nothing breaks.
    Start(ValveScene(false), "valves");
    puzzle->FastForward();
    TurnValve(2);
    RunSeconds(1);
    // A VALVE_1 that does not exist blocks the skip just as a hidden one does.
    EXPECT_FALSE(puzzle->CanSkip());
}

} // namespace
