#pragma once
#include <theora/codec.h>

#include <cstdint>

namespace Kite::Video {

// Converts a cropped Y'CbCr picture (4:2:0, 4:2:2 or 4:4:4) into tightly
// packed RGB, three bytes per pixel, red first. The destination holds
// width x height x 3 bytes.
void ConvertToRgb(const th_ycbcr_buffer& picture, th_pixel_fmt chroma, int width, int height, uint8_t* rgb);

// Height of the chroma planes of a picture of the given height.
int ChromaHeight(th_pixel_fmt chroma, int height);

} // namespace Kite::Video
