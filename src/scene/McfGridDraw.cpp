/*
 * Draws an object as a grid of textured cells, six vertices each, which a script handler may
 * reshape. It works out the frame's rectangle and texture coordinates, builds the cells row by
 * row, passes each one through the "_grid" event if the script has that action, and then sends
 * them to the drawing context in groups. The texture bounds and the handler cache are left on the
 * object.
 */
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "scene/McfFile.h"
#include "scene/ObjectDraw.h"

#include <algorithm>
#include <vector>

namespace {

// Cells are handed to the drawing context in groups that its batch takes whole.
constexpr int kCellsPerCall = 500;

} // namespace

void DrawObjectGrid(DrawContext* dc, McfObject& object, Kite::Image* image, Kite::McfFile& scene)
{
    const int columns = std::max(1, object.mColumns), rows = std::max(1, object.mRows);
    const int iw = std::max(1, image->GetWidth()), ih = std::max(1, image->GetHeight());
    int left = 0, top = 0, w = 0, h = 0;
    if (object.mFrame >= 0 && object.mFrame < static_cast<int>(scene.mFrameRects.size())) {
        const Kite::McfFrameRect& r = scene.mFrameRects[static_cast<size_t>(object.mFrame)];
        left = std::max<int>(0, r.left);
        top = std::max<int>(0, r.top);
        w = r.right - left;
        h = r.bottom - top;
    }
    // Width and height fall back separately to the image's own, so a frame number out of range,
    // which leaves both at 0, gives the whole image.
    if (w <= 0)
        w = iw;
    if (h <= 0)
        h = ih;
    object.fU0 = static_cast<float>(left) / static_cast<float>(iw);
    object.fU1 = static_cast<float>(left + w) / static_cast<float>(iw);
    object.fV0 = static_cast<float>(top) / static_cast<float>(ih);
    object.fV1 = static_cast<float>(top + h) / static_cast<float>(ih);

    const float wd = static_cast<float>(w) * object.fScaleX / 100.0f;
    const float hd = static_cast<float>(h) * object.fScaleX / 100.0f;
    const float cellW = wd / static_cast<float>(columns), cellH = hd / static_cast<float>(rows);
    const float du = (object.fU1 - object.fU0) / static_cast<float>(columns);
    const float dv = (object.fV1 - object.fV0) / static_cast<float>(rows);
    const float baseX = scene.fOffsetX + object.fX, baseY = scene.fOffsetY + object.fY;
    const uint32_t color = ObjectVertexColor(object, scene);

    bool sendGrid = false;
    // The cached 1 sends the event and 2 skips the script lookup; only 0 searches for "_grid", and
    // the outcome is stored for later draws.
    if (object.mHandlerCache[kSlotGrid] == 1 ||
        (object.mHandlerCache[kSlotGrid] != 2 && object.mScript && object.mScript->FindAction("_grid"))) {
        object.mHandlerCache[kSlotGrid] = 1;
        sendGrid = true;
    } else {
        object.mHandlerCache[kSlotGrid] = 2;
    }

    // Rows and columns have no limit of their own; cells past the cap are
    // not drawn.
    const long long wanted = static_cast<long long>(columns) * rows;
    // The product is 64 bits wide because two large int counts could overflow before the cap is
    // applied.
    const int cells = static_cast<int>(std::min<long long>(wanted, kMaxGridCells));
    std::vector<TriVertex> vertices(static_cast<size_t>(cells) * 6);
    int n = 0;
    for (int row = 0; row < rows && n < cells; ++row) {
        for (int column = 0; column < columns && n < cells; ++column, ++n) {
            // The grid is centred on the object: with wd 100, 4 columns and baseX 200, column 0
            // starts at 150 and column 3 at 225.
            const float x0 = cellW * static_cast<float>(column) - wd / 2 + baseX;
            const float y0 = cellH * static_cast<float>(row) - hd / 2 + baseY;
            const float x1 = x0 + cellW, y1 = y0 + cellH;
            const float u0 = object.fU0 + du * static_cast<float>(column), u1 = u0 + du;
            const float v0 = object.fV0 + dv * static_cast<float>(row), v1 = v0 + dv;
            const TriVertex tl{x0, y0, 0, color, u0, v0}, tr{x1, y0, 0, color, u1, v0};
            const TriVertex br{x1, y1, 0, color, u1, v1}, bl{x0, y1, 0, color, u0, v1};
            TriVertex* cell = &vertices[static_cast<size_t>(n) * 6];
            cell[0] = tl;
            cell[1] = tr;
            cell[2] = br;
            cell[3] = tl;
            cell[4] = br;
            cell[5] = bl;
            if (sendGrid) {
                // mQuad is the exchange buffer: the cell goes in, the event runs, and whatever
                // mQuad then holds is copied back before the next cell overwrites it.
                std::copy(cell, cell + 6, object.mQuad);
                scene.SendEvent("_grid", &object, false, kSlotNone);
                std::copy(object.mQuad, object.mQuad + 6, cell);
            }
        }
    }

    // The vertex colours carry the tint and alpha.
    dc->SetColorizeImages(false);
    // A cell is two triangles: 1200 cells go out as 500, 500 and 200, that is 1000, 1000 and 400
    // triangles.
    for (int first = 0; first < cells; first += kCellsPerCall) {
        const int count = std::min(kCellsPerCall, cells - first);
        dc->DrawTriangles(image, &vertices[static_cast<size_t>(first) * 6], count * 2);
    }
}
