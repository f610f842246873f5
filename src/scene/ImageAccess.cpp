/*
 * Reads an image's size and pixels for hit tests, treating a null image as one of size 0 without
 * pixels.
 */
#include "scene/ImageAccess.h"

#include "graphics/Image.h"

bool GetImagePixels(Kite::Image* image, PixelView& view)
{
    // Cleared first, so a failed call leaves an empty view instead of old pixels.
    view = PixelView{};
    if (!image)
        return false;
    int width = image->GetWidth();
    int height = image->GetHeight();
    const uint32_t* bits = image->GetBits();
    if (!bits || width <= 0 || height <= 0)
        return false;
    view = PixelView{bits, width, height};
    return true;
}

int GetImageWidth(Kite::Image* image) { return image ? image->GetWidth() : 0; }
int GetImageHeight(Kite::Image* image) { return image ? image->GetHeight() : 0; }
