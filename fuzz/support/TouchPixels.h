#pragma once
// Reads every decoded pixel of an image, so that a wrong size or an
// uninitialised buffer shows under the sanitizers.
#include "graphics/Image.h"

#include <cstddef>
#include <cstdint>

inline void TouchPixels(const Kite::Image* image)
{
    if (!image || !image->mDecodedBits)
        return;
    volatile uint32_t sum = 0;
    const size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
    for (size_t i = 0; i < count; ++i)
        sum = sum + image->mDecodedBits[i];
}
