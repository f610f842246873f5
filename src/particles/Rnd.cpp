/*
 * Works out a screen direction by shifting and wrapping the angle from atan2.
 */
#include "particles/Rnd.h"

#include <numbers>

namespace Pfx {

float GetDirection(float x1, float y1, float x2, float y2)
{
    float degrees = std::atan2(y2 - y1, x2 - x1) * (180.0f / std::numbers::pi_v<float>);
    // atan2 gives -180..180, so adding 90 plus a full turn keeps the sum positive. Straight up is
    // -90 + 450 = 360, which wraps to 0.
    return std::fmod(degrees + 450.0f, 360.0f);
}

} // namespace Pfx
