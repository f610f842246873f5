#pragma once
// Shared by the tests of the exchange and matching puzzles: the game
// generator replayed on the test's side (to check the order of a
// construction's draws), and a saved game's round trip as the game makes
// it: the screen's puzzle exists before the saved object state is loaded.
#include "PuzzleFixture.h"

#include "base/ValueStore.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// The game generator, replayed: x = x * 214013 + 2531011, 15-bit results.
struct GameRandom {
    explicit GameRandom(uint32_t seed) : x(seed) {}
    int Next()
    {
        x = x * 214013u + 2531011u;
        return static_cast<int>((x >> 16) & 0x7FFF);
    }
    uint32_t x;
};

class ExchangeTest : public PuzzleTest {
protected:
    // The profile store of a game saved now: the puzzle's keys (none are
    // expected) and the scene's object state, written and read back as a
    // file would be.
    ValueStore SaveGame(int slot = 0);
    // Continues a saved game: the scene loads from its file, the PUZZLE
    // command makes the puzzle, the saved object state is loaded over the
    // scene and the puzzle reads its keys.
    void ContinueGame(const ValueStore& saved, const std::string& sceneName, const std::string& puzzleName,
                      int slot = 0);
    // The same start whatever was drawn before PUZZLE: a fingerprint of the
    // objects' places, angles, tints and hidden marks.
    std::string Fingerprint() const;
    // The object under a point of the scene, as the player's eye finds it
    // (the topmost one that a click would hit), or null.
    McfObject* Under(float x, float y) const;
};
