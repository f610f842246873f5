#pragma once
#include "scene/ImageAccess.h"

#include <cstdint>

struct McfObject;
namespace Kite {
class McfFile;
class Image;
} // namespace Kite

// The alpha (0..255) of an object's pixel under a point in scene
// coordinates, or with colour set the whole pixel word; 0 outside the
// object. A masked object is tested on its mask.
uint32_t ObjectAlphaAt(McfObject* object, int x, int y, Kite::Image* image, Kite::McfFile* scene, bool colour);
// The same for a point inside a frame rectangle.
uint32_t FrameAlphaAt(int rectIndex, int x, int y, Kite::Image* image, Kite::McfFile* scene, bool colour);
// The transform of a point into the frame (left, top, width, height) of
// the object's picture in the pixels of view.
uint32_t LocalAlphaAt(const McfObject& object, int x, int y, const PixelView& view, int left, int top, int width,
                      int height, bool colour);
// A scale of 0 or one that is not finite is never hit (nor drawn).
bool HasHittableScale(const McfObject& object);
