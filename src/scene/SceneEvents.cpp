/*
 * Delivers scene events to script handlers and finds the object under a point. SendEvent tries a
 * Lua global first and falls back on the action stored in the scene file. The mouse functions send
 * the event to the scene and then to the object that FindObjectAt picks. That search normally goes
 * by pixel alpha: ObjectAlphaAt chooses the mask, image and frame, and LocalAlphaAt maps the point
 * back into the unturned, unscaled picture.
 */
#include "scene/McfFile.h"

#include "base/Globals.h"
#include "base/TruncToInt.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "scene/HitTest.h"
#include "scene/ImageAccess.h"
#include "scene/McfFx.h"
#include "script/LuaHost.h"

namespace Kite {

namespace {

// Whether the scene and the object's own scene are still there after a
// script call, which may have deleted either. An object lives as long as
// its scene (a scene cut again keeps the cells it drops), so the object is
// still there while its scene is.
bool OutlivedScript(const McfFile* scene, const McfFile* objectScene)
{
    return IsLiveScene(scene) && (!objectScene || IsLiveScene(objectScene));
}

} // namespace

// For an object, mHandlerCache[slot] holds 0 for not yet known, 1 for a handler that answered and
// 2 for none, and a 2 skips the Lua call. Two events must therefore not share a slot below
// kSlotNone. The entry at kSlotNone is written too but does not decide anything, so the array
// needs kSlotNone + 1 entries.
bool McfFile::SendEvent(const std::string& event, McfObject* object, bool compiled, int slot)
{
    if (slot < 0 || slot > kSlotNone)
        slot = kSlotNone;
    const std::string className = "class_" + mName;
    if (slot == kSlotNone || !object || object->mHandlerCache[slot] == 0 || object->mHandlerCache[slot] == 1) {
        // Read before the call, because afterwards the object may be gone and could not be asked
        // for its scene.
        const McfFile* objectScene = object ? object->mScene : nullptr;
        SetLuaContext(this, object);
        std::string key = object ? event + "_" + object->mName : event;
        const bool handled = CallCheckGlobal(className, key);
        // The handler may have deleted this scene or the object's: neither
        // is touched again then.
        if (!OutlivedScript(this, objectScene))
            return handled;
        if (object)
            object->mHandlerCache[slot] = handled ? 1 : 2;
        if (handled)
            return true;
    }
    // Set only on the call made from the end of this function; it stops a freshly compiled handler
    // that does not answer from being compiled again without end.
    if (compiled)
        return false;

    // A scene's own action is run as a string each time; it is neither compiled into a handler nor
    // cached.
    if (!object) {
        const McfAction* action = mInitScript ? mInitScript->FindAction(event) : nullptr;
        if (!action)
            return false;
        SetLuaContext(this, nullptr);
        RunLuaString(action->mScript, "=init action");
        return true;
    }

    const McfAction* action = object->mScript ? object->mScript->FindAction(event) : nullptr;
    if (!action)
        return false;
    // The scene file's action becomes the missing handler, built through
    // the interpreter's tables so that names never become script source.
    SetLuaContext(this, object);
    if (!CompileLuaHandler(className, event + "_" + object->mName, action->mScript))
        return false;
    // The entry holds 2 from the failed lookup, which would make the next call skip the new
    // handler.
    object->mHandlerCache[slot] = 0;
    SendEvent(event, object, true, slot);
    return true;
}

void McfFile::MouseDown(int x, int y)
{
    // The scene's handler runs before the hit test, so an object it hides or moves is judged by
    // its new state. MouseUp does the reverse and picks the object first.
    SendEvent("_mousedown");
    int index = FindObjectAt(x, y, 0, 0);
    if (McfObject* object = GetObject(index))
        SendEvent("_mousedown", object);
}

void McfFile::MouseMove(int, int) { SendEvent("_mousemove"); }

void McfFile::MouseUp(int x, int y)
{
    int index = FindObjectAt(x, y, 0, 0);
    SendEvent("_mouseup");
    // The handler may not remove objects, but the index is checked again.
    if (McfObject* object = GetObject(index))
        SendEvent("_mouseup", object);
}

// Searches from the end of mObjects, so of two overlapping objects the later one wins. Answers its
// index, or -1 for none; an alpha equal to the threshold is still a miss.
int McfFile::FindObjectAt(int x, int y, int square, int threshold)
{
    int px, py;
    // Undoes the zoom in order: with scale 2, scene offset 20 and zoom offset 10, x = 300 becomes
    // 150, then 130, then 120. A scale of 0 or one that is not finite is ignored, as it cannot be
    // divided by usefully.
    if (gZoomEnabled && gZoomScale != 0 && std::isfinite(gZoomScale)) {
        int zx = TruncToInt(x / gZoomScale), zy = TruncToInt(y / gZoomScale);
        px = TruncToInt(TruncToInt(zx - fOffsetX) - gZoomOffsetX);
        py = TruncToInt(TruncToInt(zy - fOffsetY) - gZoomOffsetY);
    } else {
        px = TruncToInt(x - fOffsetX);
        py = TruncToInt(y - fOffsetY);
    }

    for (int i = static_cast<int>(mObjects.size()) - 1; i >= 0; --i) {
        McfObject* object = mObjects[static_cast<size_t>(i)].get();
        // Written as a negated comparison so that an alpha that is not a number is passed over as
        // well.
        if (object->bHidden || (object->mFlags & (kObjectFadingOut | kObjectLocked)) || !(object->fAlpha > 0))
            continue;
        if (!object->mName.empty() && object->mName[0] == '#')
            continue;
        if (object->bIsShadow || !HasHittableScale(*object))
            continue;
        if (object->mFx && object->mFx->bHidesObject)
            continue;

        // Scale and angle play no part here: a frame 100 wide at fX = 200 is hit from 150 to 250,
        // both ends included.
        if (bRectHitTest) {
            int w = GetFrameWidth(object->mFrame), h = GetFrameHeight(object->mFrame);
            double left = object->fX - w / 2.0, top = object->fY - h / 2.0;
            if (px >= left && px <= left + w && py >= top && py <= top + h)
                return i;
            continue;
        }

        Image* image = mAtlas.get();
        if (!image)
            image = object->OwnImage(mName);
        int alpha = 0;
        if (square > 0) {
            bool found = false;
            // Probes every second pixel and leaves out the far edge: a square of 4 tries the
            // offsets -2 and 0 each way, four probes in all, and stops at the first hit.
            for (int j = -square / 2; j < square / 2 && !found; j += 2)
                for (int k = -square / 2; k < square / 2 && !found; k += 2) {
                    alpha = static_cast<int>(ObjectAlphaAt(object, px + k, py + j, image, this, false));
                    found = alpha > threshold;
                }
        } else {
            alpha = static_cast<int>(ObjectAlphaAt(object, px, py, image, this, false));
        }
        if (alpha > threshold)
            return i;
    }
    return -1;
}

} // namespace Kite

// LocalAlphaAt divides by the scales, so 0, infinity and not-a-number are ruled out beforehand.
// fScaleY is not looked at for a uniform object, because X then serves for both.
bool HasHittableScale(const McfObject& object)
{
    auto ok = [](float s) { return std::isfinite(s) && s != 0; };
    return ok(object.fScaleX) && (object.bUniform || ok(object.fScaleY));
}

namespace {

uint32_t PixelAt(const PixelView& view, int column, int row, bool colour)
{
    // Column and row are checked against the image on both sides.
    if (!view.bits || column < 0 || row < 0 || column >= view.width || row >= view.height)
        return 0;
    // Pixels lie row by row with alpha in the top byte: 0x80FF0000 gives 128.
    uint32_t pixel = view.bits[static_cast<size_t>(row) * static_cast<size_t>(view.width) + static_cast<size_t>(column)];
    return colour ? pixel : (pixel >> 24);
}

} // namespace

uint32_t ObjectAlphaAt(McfObject* object, int x, int y, Kite::Image* image, Kite::McfFile* scene, bool colour)
{
    if (!object || !image || !scene || scene->mFrameRects.empty())
        return 0;
    // A masked object is tested on its mask (masks of masks are followed).
    for (size_t guard = 0; object->mMask && guard <= scene->mObjects.size(); ++guard)
        object = object->mMask;
    if (object->mNameIndex < 0 || object->mFrame < 0 || object->mFrame >= static_cast<int>(scene->mFrameRects.size()))
        return 0;
    if (!HasHittableScale(*object))
        return 0;

    PixelView view;
    if (!GetImagePixels(image, view))
        return 0;
    const Kite::McfFrameRect& r = scene->mFrameRects[static_cast<size_t>(object->mFrame)];
    int left = r.left, top = r.top, width = r.right - r.left, height = r.bottom - r.top;
    // The object's own image is a single picture, so all of it is used; in any other image the
    // frame's rectangle marks the part to test.
    if (image == object->mImage.get()) {
        left = top = 0;
        width = view.width;
        height = view.height;
    }
    return LocalAlphaAt(*object, x, y, view, left, top, width, height, colour);
}

uint32_t LocalAlphaAt(const McfObject& object, int x, int y, const PixelView& view, int left, int top, int width,
                      int height, bool colour)
{
    double dx = x - static_cast<double>(object.fX), dy = y - static_cast<double>(object.fY);
    // Whole-pixel halves, as the plain draw places the picture: an odd size
    // puts its extra pixel right of and below the centre.
    const double halfWidth = width / 2, halfHeight = height / 2;
    int lx, ly;
    if (object.fScaleX == 100 && object.fAngle == 0) {
        lx = TruncToInt(halfWidth + dx);
        ly = TruncToInt(halfHeight + dy);
    } else {
        // The inverse of drawing: the offset from the centre is turned by fAngle, then divided by
        // the scale. At 200% and angle 0, a point 40 right of the centre of a picture 100 wide
        // lands on column 50 + 20 = 70.
        double kx = 100.0 / object.fScaleX;
        double ky = object.bUniform ? kx : 100.0 / object.fScaleY;
        double a = object.fAngle * 3.14159265358979323846 / 180.0;
        lx = TruncToInt(std::cos(a) * dx * kx - std::sin(a) * dy * kx + halfWidth);
        ly = TruncToInt(std::sin(a) * dx * ky + std::cos(a) * dy * ky + halfHeight);
    }
    // Checked against the frame and not just the image, or a point beside the object would read a
    // neighbouring frame of the atlas.
    if (lx < 0 || lx >= width || ly < 0 || ly >= height)
        return 0;
    // Tested after the mapping, so the selectable rectangle turns and scales with the object.
    if (object.bSelectByRect)
        return colour ? 0xFFFFFFFFu : 255u;
    return PixelAt(view, left + lx, top + ly, colour);
}

// Here x and y count from the frame's own top left corner, and no object's position, scale or
// angle is applied.
uint32_t FrameAlphaAt(int rectIndex, int x, int y, Kite::Image* image, Kite::McfFile* scene, bool colour)
{
    if (!image || !scene || rectIndex < 0 || rectIndex >= static_cast<int>(scene->mFrameRects.size()))
        return 0;
    const Kite::McfFrameRect& r = scene->mFrameRects[static_cast<size_t>(rectIndex)];
    if (x < 0 || y < 0 || x >= r.right - r.left || y >= r.bottom - r.top)
        return 0;
    PixelView view;
    if (!GetImagePixels(image, view))
        return 0;
    return PixelAt(view, r.left + x, r.top + y, colour);
}
