#pragma once
#include <cstdint>

namespace Kite {

// The one pseudo-random sequence of the game: engine code, puzzles and the
// scripts' math.random all draw from it. Results are 15-bit (0..kRandMax),
// the generator starts from seed 1 and is never reseeded at start-up.
inline constexpr int kRandMax = 0x7FFF;

int Rand();
void SRand(uint32_t seed);

// The raw state, for tests and for code that must put the sequence back.
uint32_t GetRandState();
void SetRandState(uint32_t state);

} // namespace Kite
