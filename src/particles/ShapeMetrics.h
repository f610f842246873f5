#pragma once
#include "particles/AnimImage.h"

#include <algorithm>
#include <cstdint>

namespace Pfx {

// The sizes of an emitter's shape as the scale formulas use them. A missing
// shape, or one with a width, height or frame count of 0, cannot be drawn:
// its scales are 0 instead of a division by 0.
struct ShapeMetrics {
    explicit ShapeMetrics(const AnimImage* shape)
    {
        if (shape) {
            width = shape->GetWidth();
            height = shape->GetHeight();
            frames = shape->GetFramesCount();
        }
        drawable = shape && width != 0.0f && height != 0.0f && frames != 0;
    }
    // size / width, or 0 for a shape that cannot be drawn.
    float PerWidth(float size) const { return drawable ? size / width : 0.0f; }
    float PerHeight(float size) const { return drawable ? size / height : 0.0f; }

    float width = 0, height = 0;
    int frames = 0;
    bool drawable = false;
};

// A colour channel from a curve value: truncated and clamped to 0..255.
inline uint8_t ColorByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint8_t>(value);
}

} // namespace Pfx
