#include "menu/IntroFrame.h"

#include <libyuv/convert_argb.h>

#include <cstddef>

namespace Kite {

void ConvertVideoFrame(const uint8_t* rgb, int width, int height, bool alphaBelow, uint32_t* out)
{
    if (!rgb || !out || width <= 0 || height <= 0)
        return;
    if (!alphaBelow) {
        // Red, green, blue bytes to words 0xFF000000 | r << 16 | g << 8 | b
        // (in memory blue, green, red, alpha), with the library's vector code.
        libyuv::RAWToARGB(rgb, width * 3, reinterpret_cast<uint8_t*>(out), width * 4, width, height);
        return;
    }
    // The upper half, each pixel's alpha being the red byte of its pixel in
    // the lower half: one pass over both halves.
    const size_t count = static_cast<size_t>(height / 2) * static_cast<size_t>(width);
    const uint8_t* alpha = rgb + count * 3;
    for (size_t i = 0; i < count; ++i, rgb += 3, alpha += 3)
        out[i] = uint32_t(alpha[0]) << 24 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

} // namespace Kite
