#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Pfx {

// Cosine and sine of an angle in degrees, worked out again only when the
// angle changes (compared bit for bit, so the values are exactly those of a
// fresh computation).
struct TurnCache {
    float degrees = 0.0f, cos = 1.0f, sin = 0.0f;
    void Set(float angle)
    {
        if (std::bit_cast<uint32_t>(angle) == std::bit_cast<uint32_t>(degrees))
            return;
        const float a = angle * (std::numbers::pi_v<float> / 180.0f);
        degrees = angle;
        cos = std::cos(a);
        sin = std::sin(a);
    }
};

} // namespace Pfx
