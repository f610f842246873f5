#pragma once
// A player for the turning puzzles: drags round a piece's centre, as a
// player turns a dial, reading only the piece's angle as the picture shows
// it.
#include "PuzzleFixture.h"

#include <string>

// The instruction texts of the turning puzzles, each its own key.
inline void KnowTurningStrings(RecordingHost& host)
{
    for (const char* key : {"DISKJIGSAW", "DISKJIGSAW1", "RING_PUZZLE_INSTRUCTIONS", "PRESSURE_INSTRUCTIONS",
                            "BUG_PUZZLE_INSTRUCTIONS", "WHEEL_INSTRUCTIONS", "CRYPTEX_INSTRUCTIONS"})
        host.strings[key] = key;
}

class TurningTest : public PuzzleTest {
protected:
    // Presses on the piece at the given radius from its centre, sweeps the
    // pointer round by the angle that turns the piece by delta degrees (a
    // pointer going clockwise on the screen turns the piece's angle down),
    // in steps of at most maxStep degrees, and lets go.
    void TurnBy(const std::string& name, float delta, float radius, float maxStep = 4);
    // Turns the piece to the angle (the shorter way) and waits for it to
    // settle; answers the angle it came to rest at, in [0, 360).
    float TurnTo(const std::string& name, float target, float radius, float settleSeconds = 1);
    // The piece's angle brought into [0, 360).
    float Shown(const std::string& name) const;
    // The shorter turn from one angle to another, in (-180, 180].
    static float Shorter(float from, float to);
};
