/*
 * Steps a 32-bit linear congruential generator, whose unsigned state wraps, and returns bits 16 to
 * 30 of it.
 */
#include "base/Random.h"

namespace Kite {
namespace {
uint32_t gRandState = 1;
}

int Rand()
{
    gRandState = gRandState * 214013u + 2531011u;
    return static_cast<int>((gRandState >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { gRandState = seed; }
uint32_t GetRandState() { return gRandState; }
void SetRandState(uint32_t state) { gRandState = state; }

} // namespace Kite
