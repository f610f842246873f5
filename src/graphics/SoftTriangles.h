#pragma once
#include "base/Types.h"
#include "graphics/TriangleRenderer.h"

#include <cstdint>

// Textured triangles drawn on the CPU into a picture of our own, pixel for
// pixel as the software renderer draws them onto the screen, so that a
// picture made of many of them can be kept and drawn as one image.

namespace Kite {

// A premultiplied picture: 0xAARRGGBB words whose colour is already
// multiplied by their alpha. It holds the part `area` of the window: its
// word (x, y) is the window's pixel (area.x + x, area.y + y); `pitch` counts
// words from one row to the next.
struct PremultipliedPixels {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    IntRect area;
};

// The texels that triangles sample: 0xAARRGGBB words, rows from the top.
struct Texels {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

// Blends triangles (three vertices each, in window pixels as the drawing
// context hands them to the renderer, u and v fractions of the texels'
// size) over the picture, inside its area. Each triangle is drawn as the
// software renderer draws it: its corners cut to whole pixels, a pixel
// drawn when its centre lies inside (on an edge only when the edge is a top
// or a left one), its texel interpolated from the corners' whole texel
// positions (the farthest of them one texel back), the texel's colour and
// alpha multiplied by the first vertex's colour, and the result laid over
// what is there. (The renderer draws two triangles that make an upright
// rectangle as a copy of the texels, which may pick its texels a pixel
// apart from this.) A triangle with a corner that is not a finite number
// draws nothing; corners farther than 32768 pixels out are held there.
void BlendSoftTriangles(const TriVertex* vertices, int triangleCount, const Texels& texels,
                        const PremultipliedPixels& target);

// The words of a rectangle of the picture (in its own coordinates) turned
// into plain 0xAARRGGBB, as a texture drawn with alpha blending wants them:
// the colour divided by the alpha, rounded up so that the software
// renderer's blending (which divides by 256) gives the premultiplied colour
// back.
void UnpremultiplyPixels(const PremultipliedPixels& picture, const IntRect& rect);

} // namespace Kite
