#include "menu/IntroFrame.h"

#include <cstddef>

namespace Kite {

namespace {

void ConvertOpaque(const uint8_t* rgb, size_t count, uint32_t* out)
{
    for (size_t i = 0; i < count; ++i, rgb += 3)
        out[i] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

void ConvertWithAlpha(const uint8_t* rgb, const uint8_t* alpha, size_t count, uint32_t* out)
{
    for (size_t i = 0; i < count; ++i, rgb += 3, alpha += 3)
        out[i] = uint32_t(alpha[0]) << 24 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

} // namespace

void ConvertVideoFrame(const uint8_t* rgb, int width, int height, bool alphaBelow, uint32_t* out)
{
    if (!rgb || !out || width <= 0 || height <= 0)
        return;
    const size_t w = static_cast<size_t>(width);
    if (!alphaBelow) {
        ConvertOpaque(rgb, w * static_cast<size_t>(height), out);
        return;
    }
    const size_t rows = static_cast<size_t>(height / 2);
    ConvertWithAlpha(rgb, rgb + rows * w * 3, rows * w, out);
}

} // namespace Kite
