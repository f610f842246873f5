/*
 * Checks what turning puzzles leave to the scene when a game is saved, and what they draw. The
 * saving tests show that the puzzles write no keys of their own, while ring angles travel with the
 * scene's state and are picked up by a newly made puzzle. The drawing tests compare single pixels
 * in plain colours, or look at which pictures the host was asked for. Scenes must be written and
 * loaded before the puzzle is made on them.
 */
#include "TurningPlayer.h"

#include "base/ValueStore.h"
#include "puzzles/turning/Suitcase.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class TurningSavedTest : public TurningTest {
protected:
    PuzzleScene Rings(const std::string& name)
    {
        KnowTurningStrings(host);
        PuzzleScene written(name);
        for (int n = 1; n <= 3; ++n)
            written.Disc("RING_" + std::to_string(n), 120.0f + 180.0f * static_cast<float>(n - 1), 240, 120);
        return written;
    }
    bool Asked(const std::string& path) const
    {
        return std::find(host.imagesAsked.begin(), host.imagesAsked.end(), path) != host.imagesAsked.end();
    }
};

TEST_F(TurningSavedTest, NoClassWritesAKey)
{
    PuzzleScene written("plain");
    written.Add("STATIC_1", 100, 100, 10, 10);
    written.Write();
    for (const char* name : {"diskjigsaw", "diskjigsaw1", "PictureTurn", "radio", "ring", "Pressure", "bug",
                             "spider", "Wheel", "safe", "safe1", "suitcase", "tvpanel"}) {
        LoadScene("plain");
        puzzle = Kite::MakeScreenPuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr) << name;
        Run(2);
        ValueStore store;
        // An empty store is a valid save for these puzzles: Save succeeds without adding anything,
        // and Load has to accept that same store.
        EXPECT_TRUE(puzzle->Save(store)) << name;
        EXPECT_TRUE(store.Strings().empty()) << name;
        EXPECT_TRUE(store.Numbers().empty()) << name;
        EXPECT_TRUE(puzzle->Load(store)) << name;
    }
}

// Angles saved with the scene come back as whole numbers; the rings then
// settle from there and the puzzle can still be finished.
TEST_F(TurningSavedTest, RingsSavedMidTurnSettleAndFinish)
{
    ASSERT_NE(Start(Rings("saved_rings"), "ring"), nullptr);
    Frame();
    Object("ring_1")->fAngle = 44.7f;
    Object("ring_2")->fAngle = 130.2f;
    Object("ring_3")->fAngle = 300;
    ValueStore store;
    ASSERT_TRUE(scene->SaveState(store, 0));
    // Going through text and back tests the stored form, not just the values in memory.
    ValueStore saved;
    ASSERT_TRUE(saved.Parse(store.Serialize()));

    // The old puzzle goes before its scene is replaced. The state must then be loaded before the
    // new puzzle is made, so that it finds the saved angles in place.
    puzzle.reset();
    LoadScene("saved_rings");
    ASSERT_TRUE(scene->LoadState(saved, 0));
    EXPECT_EQ(Object("ring_1")->fAngle, 44);
    EXPECT_EQ(Object("ring_2")->fAngle, 130);
    puzzle = Kite::MakeScreenPuzzle("ring", scene, host);
    ASSERT_NE(puzzle, nullptr);
    // Making the puzzle must not draw new start angles over the saved ones.
    EXPECT_EQ(Object("ring_1")->fAngle, 44);
    // 44 is 14 above 30 and 130 is 10 above 120, so both go down and rest within the second. 300
    // is a step already and stays.
    RunSeconds(1);
    EXPECT_EQ(Object("ring_1")->fAngle, 30);
    EXPECT_EQ(Object("ring_2")->fAngle, 120);
    EXPECT_EQ(Object("ring_3")->fAngle, 300);
    for (int n = 2; n <= 3; ++n)
        TurnTo("ring_" + std::to_string(n), 30, 40);
    RunSeconds(2);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(TurningSavedTest, SeparatorsAreDrawnRoundEachSymbolRing)
{
    PuzzleScene written = Rings("separators");
    written.Add("SEPARATOR", 600, 40, 6, 6, 0xFFFF0000);
    ASSERT_NE(Start(written, "diskjigsaw1"), nullptr);
    Object("ring_1")->fAngle = 45;
    Frame();
    // The rings are left to the scene's script: only the separators show,
    // 40 units from the ring's centre (half its width less 20).
    for (int k = 0; k < 8; ++k) {
        // The separators sit half a step, 22.5 degrees, away from the multiples of 45 and turn
        // with the ring. For k = 0 the angle is -67.5 degrees, which gives the pixel 135, 203.
        const float a = (k * 45.0f - (45 + 22.5f)) * 3.14159265f / 180;
        const int x = static_cast<int>(std::lround(120 + std::cos(a) * 40));
        const int y = static_cast<int>(std::lround(240 + std::sin(a) * 40));
        EXPECT_EQ(Pixel(ScreenX(static_cast<float>(x)), ScreenY(static_cast<float>(y))), 0xFF0000u) << k;
    }
    // The centre stays black because the puzzle does not draw the ring itself.
    EXPECT_EQ(Pixel(ScreenX(120), ScreenY(240)), 0u);
}

TEST_F(TurningSavedTest, CluePicturesShowWhileTheirFlagsAreSet)
{
    struct Case {
        std::string puzzle, flag, path;
    } cases[] = {
        {"radio", "12_CABIN_ZI_1", "Data/pics/Calendar_hint"},
        {"Pressure", "16_HOLD_ZI_4", "Data/pics/Pressure_hint"},
        {"Wheel", "WHEELSOLUTION", "Data/pics/WHEELSOLUTION_HINT"},
    };
    PuzzleScene written("clues");
    for (int k = 1; k <= 4; ++k)
        written.Add("WHEEL_" + std::to_string(k), 100.0f * static_cast<float>(k), 300, 40, 40);
    written.Write();
    for (const Case& c : cases) {
        // The lists are emptied for each case, so a picture or flag of the previous puzzle cannot
        // decide this one. Within a case the flag must take effect in the very next frame.
        host.imagesAsked.clear();
        host.flags.clear();
        LoadScene("clues");
        puzzle = Kite::MakeScreenPuzzle(c.puzzle, scene, host);
        ASSERT_NE(puzzle, nullptr) << c.puzzle;
        Run(2);
        EXPECT_FALSE(Asked(c.path)) << c.puzzle;
        host.Set(c.flag);
        Frame();
        EXPECT_TRUE(Asked(c.path)) << c.puzzle;
    }
}

TEST_F(TurningSavedTest, TheCryptexDrawsTheDigitsOfItsDials)
{
    // The cryptex's dials show the digit objects of their values.
    PuzzleScene cryptex("drawn_cryptex");
    // Each digit object gets its own colour, 0x20 * (d + 1), so one pixel tells which digit a dial
    // shows: 0x80 means 3 and 0x100 means 7. The blur is white and matches none of them.
    for (int d = 0; d < 8; ++d)
        cryptex.Add("DIAL_" + std::to_string(d), 20, 20, 30, 40, 0xFF000000u | (0x20u * (d + 1)));
    cryptex.Add("DIAL_BLUR", 20, 20, 30, 40, 0xFFFFFFFF);
    ASSERT_NE(Start(cryptex, "suitcase"), nullptr);
    Frame();
    auto* suitcase = As<Kite::CSuitcasePuzzle>();
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(Pixel(ScreenX(static_cast<float>(Kite::CSuitcasePuzzle::kDialX[static_cast<size_t>(i)])),
                        ScreenY(Kite::CSuitcasePuzzle::kDialY)),
                  0x20u * static_cast<uint32_t>(suitcase->Shown(i) + 1))
            << i;
    // The digit objects lie here in the scene, but they only serve as pictures for the dials and
    // must not show at their own place.
    EXPECT_EQ(Pixel(ScreenX(20), ScreenY(20)), 0u);
}

} // namespace
