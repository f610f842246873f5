#pragma once
#include <cstdint>

namespace Kite {

// Writes a decoded video frame (width x height pixels, three bytes each, red
// first) as pixel words 0xFF000000 | r << 16 | g << 8 | b. With alphaBelow
// the frame holds the colour picture in its upper half and the picture's
// alpha in its lower half: the upper height / 2 rows are written, each
// pixel's alpha being the red byte of the pixel at the same place in the
// lower half. out holds width x (height or height / 2) words.
void ConvertVideoFrame(const uint8_t* rgb, int width, int height, bool alphaBelow, uint32_t* out);

} // namespace Kite
