#include "SampleRoomFixture.h"

#include "puzzles/locks/FusesValves.h"

#include <string>

// The puzzle room's valves played from the title screen with the pointer:
// the gauges settled on entering, the valves turned until every lamp is
// out, SOLVED once the needles are back, the room's lamp lit; then the
// game is saved at exit, the program starts again and the player
// continues.

namespace {

class SampleValvesTest : public SampleRoomTest {
protected:
    bool LampLit(int n) { return !Object("VALVES", "i_" + std::to_string(n)).bHidden; }

    // The player reads the lit lamps, tries the valves on them in the head
    // (each valve puts out or lights its two lamps) and turns the fewest
    // that put every lamp out.
    std::vector<int> ValvesToTurn()
    {
        int lit = 0;
        for (int n = 1; n <= 7; ++n)
            lit |= LampLit(n) ? 1 << (n - 1) : 0;
        std::vector<int> best;
        for (int subset = 1; subset < 128; ++subset) {
            int changed = 0;
            std::vector<int> valves;
            for (int k = 1; k <= 7; ++k)
                if (subset & (1 << (k - 1))) {
                    for (int n : Kite::CValves::IndicatorsOf(k))
                        changed ^= 1 << (n - 1);
                    valves.push_back(k);
                }
            if (changed == lit && (best.empty() || valves.size() < best.size()))
                best = valves;
        }
        return best;
    }
};

TEST_F(SampleValvesTest, TheValvesTurnedByThePointerLightTheirLampAfterContinuing)
{
    StartSample();
    ASSERT_NE(StartNewGame("Val"), nullptr);
    ASSERT_TRUE(Active("HALL"));
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_valves").bHidden);
    EXPECT_FALSE(Object("PUZZLE_ROOM", "spot_valves").bHidden);

    ClickOn("PUZZLE_ROOM", "spot_valves");
    Until("VALVES");
    auto* valves = dynamic_cast<Kite::CValves*>(Screens().ActiveScreen()->mPuzzle.get());
    ASSERT_NE(valves, nullptr);
    // Entering settled the gauges: the needles of the lit lamps lie in the
    // red, the others at rest.
    for (int n = 1; n <= 7; ++n) {
        const float needle = Object("VALVES", "pg_" + std::to_string(n)).fAngle;
        if (LampLit(n))
            EXPECT_LE(needle, -170) << n;
        else
            EXPECT_EQ(needle, 0) << n;
    }
    const std::vector<int> turns = ValvesToTurn();
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 4}));
    for (int k : turns)
        ClickOn("VALVES", "valve_" + std::to_string(k));
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(LampLit(n)) << n;
    EXPECT_FALSE(Game().IsFlagSet("VALVES_SOLVED")); // the needles are still coming back
    Frames(20);
    EXPECT_FALSE(Game().IsFlagSet("VALVES_SOLVED"));
    for (int i = 0; i < 1000 && !Game().IsFlagSet("VALVES_SOLVED"); ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_TRUE(valves->Solved());
    EXPECT_TRUE(Game().IsFlagSet("VALVES_SOLVED"));
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(Object("VALVES", "pg_" + std::to_string(n) + "_s").fAngle, 0) << n;

    ClickCloseButton();
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_valves").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);

    SaveAndRestart();
    EXPECT_EQ(Menu()->mProfileName, "Val");
    ASSERT_NE(PlayFromTheTitle(), nullptr);
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Game().IsFlagSet("VALVES_SOLVED"));
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_valves").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);
}

} // namespace
