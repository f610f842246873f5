/*
 * Runs a list of lock puzzles, one after another, on the same sparse scene. Each is started,
 * skipped, then moved over, clicked, dragged, run and hinted; beyond the start there is no check,
 * and coming through is the result.
 */
#include "PuzzleFixture.h"

#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LocksBadSceneTest : public PuzzleTest {};

// Scenes that lack what the lock names, or hold names that only begin like
// its parts: a log line, and every input, frame and skip survives.
TEST_F(LocksBadSceneTest, ScenesLackingTheirPartsAreSurvived)
{
    const char* names[] = {"bomb",     "computer", "keypadlock", "onofflock", "switch", "LeverBox",  "LeverBox1",
                           "TokenBox", "fuses",    "valves",     "picklock",  "lock1",  "lock2"};
    for (const char* name : names) {
        PuzzleScene written(std::string("bare_") + name);
        written.Add("b", 100, 100, 20, 20);
        written.Add("v", 140, 100, 20, 20);
        written.Add("vq", 180, 100, 20, 20);
        written.Add("st", 220, 100, 20, 20);
        written.Add("button_", 260, 100, 20, 20);
        written.Add("1x", 300, 100, 20, 20);
        written.Add("13_1", 340, 100, 20, 20);
        written.Add("enter", 380, 100, 20, 20);
        host.Forget();
        // With the clue flags set, presses get past checks such as the switch's MIRRORSIGNS
        // reminder and reach the code behind them.
        for (const char* flag : {"BOMB_PASS", "KEYPADCLUE", "MIRRORSIGNS", "FUSE_SET"})
            host.Set(flag);
        ASSERT_NE(Start(written, name), nullptr) << name;
        puzzle->FastForward();
        // The eight stops, 100 to 380 in steps of 40, are the centres of the eight objects above.
        for (float x = 100; x <= 380; x += 40) {
            Move(x, 100);
            Click(x, 100);
            Drag(x, 100, x + 60, 160);
        }
        RunSeconds(1);
        HintButton();
        RunSeconds(1);
        puzzle->GetInstructions();
    }
}

} // namespace
