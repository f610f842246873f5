#pragma once
#include <cstdint>

namespace Kite {
class Image;
}

// Read access to an image's decoded pixels (0xAARRGGBB words, row after
// row) for hit tests.
struct PixelView {
    const uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

// Loads the image when needed. False when it has no pixels.
bool GetImagePixels(Kite::Image* image, PixelView& view);
int GetImageWidth(Kite::Image* image);
int GetImageHeight(Kite::Image* image);
