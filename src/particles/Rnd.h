#pragma once
#include "base/Random.h"
#include "base/TruncToInt.h" // the one saturating conversion, for the particles too

#include <cmath>

namespace Pfx {

// A random value from low to high inclusive, from one draw of the game
// generator (15-bit results, 0..32767, spread evenly between the bounds).
inline float Rnd(float low, float high)
{
    return static_cast<float>(Kite::Rand()) * ((high - low) / static_cast<float>(Kite::kRandMax)) + low;
}
inline float Rnd(float high) { return Rnd(0.0f, high); }

// Direction in degrees from (x1, y1) to (x2, y2): 0 points towards negative
// y (up the screen), 90 towards positive x. Two equal points give 90.
float GetDirection(float x1, float y1, float x2, float y2);

} // namespace Pfx
