#include "scene/ImageAccess.h"

#include "graphics/Image.h"

bool GetImagePixels(Kite::Image*, PixelView& view)
{
    view = PixelView{};
    return false;
}

int GetImageWidth(Kite::Image*) { return 0; }
int GetImageHeight(Kite::Image*) { return 0; }
