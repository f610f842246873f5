/*
 * Passes script drawing to the context either at once or through gLuaBatch. With an index
 * batchdraw copies an object's two triangles into the batch, and without one it sends the
 * collected triangles out with the scene's atlas as their image. Objects need the scene's images,
 * so a Draw of the scene with a null context comes before a single object is drawn or collected.
 * Image positions and sizes given by scripts are bounded before they reach the context. A scene's
 * handlers can drop the scene, so its pointer is checked again before further use.
 */
#include "natives/ArgDefaults.h"
#include "natives/LuaBatch.h"
#include "natives/LuaNatives.h"
#include "natives/ScriptImage.h"

#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "scene/McfFile.h"
#include "scene/McfFx.h"
#include "scene/McfObject.h"
#include "script/LuaHost.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

// Script functions that draw; they act only while a script draw runs
// (gLuaGraphics set), and "update", which steps the current scene once.

LuaBatch gLuaBatch;

namespace {

// The object of an integer index of the current scene, else the current
// object (which may be null).
McfObject* ObjectOrCurrent(lua_State* L, int arg)
{
    long long index = 0;
    // With five objects 4 is the last one; 5 or -1 falls back to the current object.
    if (gLuaScene && LuaArgInteger(L, arg, index) && index >= 0 && index < gLuaScene->ObjectCount())
        return gLuaScene->GetObject(static_cast<int>(index));
    return gLuaObject;
}

int ColourPart(lua_State* L, int arg)
{
    // A missing part counts as 255, so an image given no colours gets white at full alpha.
    return TruncToInt(NumberOr(L, arg, 255));
}

// Nothing drawn lies this far off the screen; positions and sizes are held
// within it so that the context's own arithmetic never overflows.
constexpr int kFarAway = 1 << 24;

int Near(int value)
{
    return std::clamp(value, -kFarAway, kFarAway);
}

bool IsNear(double value)
{
    // Refuses instead of clamping, as moving one corner would distort the image; NaN and infinity
    // fail too.
    return std::isfinite(value) && std::fabs(value) <= kFarAway;
}

} // namespace

int LuaNative_draw(lua_State* L)
{
    Kite::McfFile* scene = gLuaScene;
    DrawContext* dc = gLuaGraphics;
    if (!scene || !dc)
        return 0;
    long long index = 0;
    if (!LuaArgInteger(L, 1, index)) {
        scene->Draw(dc, 0);
        // The scene's own draw handlers may have dropped it meanwhile.
        if (Kite::IsLiveScene(scene))
            scene->Draw(dc, 1);
        return 0;
    }
    McfObject* object = ObjectOrCurrent(L, 1);
    if (!object)
        return 0;
    scene->Draw(nullptr); // loads the images
    object->Draw(dc, nullptr, nullptr);
    if (object->mFx)
        Kite::FxDrawExtra(*object, dc);
    return 0;
}

int LuaNative_drawimage(lua_State* L)
{
    DrawContext* dc = gLuaGraphics;
    if (!dc)
        return 0;
    Kite::Image* image = ScriptImage(L, 1);
    if (!image)
        return 0;
    const int x = Near(TruncToInt(NumberOr(L, 2, 0)));
    const int y = Near(TruncToInt(NumberOr(L, 3, 0)));
    double width = 0, height = 0;
    // A 64 by 32 image given just a position is drawn at 64 by 32.
    const int w = Near(LuaArgNumber(L, 4, width) ? TruncToInt(width) : image->GetWidth());
    const int h = Near(LuaArgNumber(L, 5, height) ? TruncToInt(height) : image->GetHeight());
    dc->SetDrawMode(0);
    dc->SetColorizeImages(true);
    dc->SetColor(Color(ColourPart(L, 6), ColourPart(L, 7), ColourPart(L, 8), ColourPart(L, 9)));
    dc->DrawImageScaled(image, x, y, w, h);
    // Left on, it would tint later images with this colour.
    dc->SetColorizeImages(false);
    return 0;
}

int LuaNative_drawimagef(lua_State* L)
{
    DrawContext* dc = gLuaGraphics;
    if (!dc)
        return 0;
    Kite::Image* image = ScriptImage(L, 1);
    if (!image)
        return 0;
    const double x = NumberOr(L, 2, 0);
    const double y = NumberOr(L, 3, 0);
    const double scale = NumberOr(L, 4, 100);
    const double angle = NumberOr(L, 5, 0);
    // The mask keeps a part within its own byte of the packed colour: 256 becomes 0 and -1 becomes
    // 255.
    const uint32_t red = static_cast<uint32_t>(ColourPart(L, 6)) & 0xFF;
    const uint32_t green = static_cast<uint32_t>(ColourPart(L, 7)) & 0xFF;
    const uint32_t blue = static_cast<uint32_t>(ColourPart(L, 8)) & 0xFF;
    const uint32_t alpha = static_cast<uint32_t>(ColourPart(L, 9)) & 0xFF;
    const double yscale = NumberOr(L, 10, scale);

    // Scales are percentages: 64 pixels at 150 become 96.
    const double w = image->GetWidth() * scale / 100.0;
    const double h = image->GetHeight() * yscale / 100.0;
    const double a = angle * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Corners: top-left, top-right, bottom-right, bottom-left.
    const double cx[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double cy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    // Opaque red packs to 0xFFFF0000.
    const uint32_t colour = alpha << 24 | red << 16 | green << 8 | blue;
    TriVertex corners[4];
    for (int k = 0; k < 4; ++k) {
        // The image turns counter-clockwise about its centre at x, y: at 90 degrees a top-left
        // corner at (-50, -20) from the centre lands at (-20, 50), the lower left.
        const double px = x + cx[k] * c + cy[k] * s, py = y + cy[k] * c - cx[k] * s;
        // One bad corner drops the whole image, before anything is drawn.
        if (!IsNear(px) || !IsNear(py))
            return 0;
        corners[k].x = static_cast<float>(px);
        corners[k].y = static_cast<float>(py);
        corners[k].color = colour;
        corners[k].u = u[k];
        corners[k].v = v[k];
    }
    // The two triangles share the diagonal from top left to bottom right.
    const TriVertex triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    dc->DrawTriangles(image, triangles, 2);
    return 0;
}

int LuaNative_batchdraw(lua_State* L)
{
    Kite::McfFile* scene = gLuaScene;
    DrawContext* dc = gLuaGraphics;
    if (!scene || !dc)
        return 0;
    long long index = 0;
    if (LuaArgInteger(L, 1, index)) {
        McfObject* object = ObjectOrCurrent(L, 1);
        if (!object)
            return 0;
        scene->Draw(nullptr); // loads the images
        object->BuildQuad(scene->mAtlas.get(), scene);
        // Three vertices a triangle: with four triangles collected, the quad fills vertices 12 to
        // 17. A full batch takes no more until it is drawn.
        for (int t = 0; t < 2 && gLuaBatch.count < LuaBatch::kMaxTriangles; ++t) {
            std::copy_n(object->mQuad + t * 3, 3, gLuaBatch.vertices + gLuaBatch.count * 3);
            ++gLuaBatch.count;
        }
        return 0;
    }
    if (gLuaBatch.count == 0)
        return 0;
    if (!scene->mAtlas)
        scene->Draw(nullptr);
    // The collected triangles stay for a later call.
    if (!scene->mAtlas)
        return 0;
    dc->SetColorizeImages(false);
    // The context takes a limited number of triangles a call.
    for (int first = 0; first < gLuaBatch.count; first += DrawContext::kMaxBatchTriangles) {
        // If the limit were 100, then 250 triangles would go out as 100, 100 and 50.
        const int n = std::min(DrawContext::kMaxBatchTriangles, gLuaBatch.count - first);
        dc->DrawTriangles(scene->mAtlas.get(), gLuaBatch.vertices + first * 3, n);
    }
    // Otherwise the next call would draw these triangles again.
    gLuaBatch.count = 0;
    dc->SetColor(Color(255, 255, 255, 255));
    return 0;
}

int LuaNative_update(lua_State*)
{
    Kite::McfFile* scene = gLuaScene;
    if (!scene)
        return 0;
    scene->Update(gLuaStep);
    // The frame's regular update still reaches the scene.
    if (Kite::IsLiveScene(scene))
        scene->bUpdated = false;
    return 0;
}

int LuaNative_stringwidth(lua_State* L)
{
    DrawContext* dc = gLuaGraphics;
    std::string text;
    // Outside a draw there is no context to measure with, and the script gets nil.
    if (!dc || !TextArg(L, 1, text))
        return 0;
    lua_pushnumber(L, static_cast<lua_Number>(dc->StringWidth(text)));
    return 1;
}
