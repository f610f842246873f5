#include "particles/Rnd.h"

#include <climits>
#include <numbers>

namespace Pfx {

float GetDirection(float x1, float y1, float x2, float y2)
{
    float degrees = std::atan2(y2 - y1, x2 - x1) * (180.0f / std::numbers::pi_v<float>);
    return std::fmod(degrees + 450.0f, 360.0f);
}

int TruncToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace Pfx
