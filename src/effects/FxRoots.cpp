#include "effects/FxRoots.h"

#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/TriangleRenderer.h"
#include "scene/ImageAccess.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxTriangles = 1000;
constexpr int kMaxCells = 500;
// The mesh covers at most this many pixels a side, and waves at most this
// many percent of its 5-pixel swing: no scene needs more.
constexpr int kMaxMeshSide = 8192;
constexpr int kMaxWavePercent = 10000;

bool BeginsWith(const std::string& text, std::string_view word)
{
    return text.size() >= word.size() && EqualsNoCase(std::string_view(text).substr(0, word.size()), word);
}

uint32_t PackColor(int r, int g, int b, int a)
{
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

} // namespace

void CFxRoots::Update(float dt)
{
    fPhase += dt * 0.005f * fSpeed;
    if (bFade)
        fAmplitude = std::max(0.0f, fAmplitude - dt * 0.01f);
}

void CFxRoots::DrawBehind(DrawContext*)
{
    // The sprite is replaced by the mesh for this draw. The object keeps its
    // alpha, so its draw goes on to the mesh and it stays clickable.
    fSavedAlpha = mObject->fAlpha;
    bHideSprite = true;
}

void CFxRoots::Draw(DrawContext* dc)
{
    McfObject& object = *mObject;
    Kite::McfFile* scene = object.mScene;
    if (!dc || !scene)
        return;
    Kite::Image* image = object.mImage ? object.mImage.get() : scene->mAtlas.get();
    const int imageW = GetImageWidth(image), imageH = GetImageHeight(image);
    if (!image || imageW <= 0 || imageH <= 0)
        return;

    int left = 0, top = 0, width = 0, height = 0;
    if (object.mFrame >= 0 && object.mFrame < static_cast<int>(scene->mFrameRects.size())) {
        const Kite::McfFrameRect& rect = scene->mFrameRects[static_cast<size_t>(object.mFrame)];
        left = std::max<int>(0, rect.left);
        top = std::max<int>(0, rect.top);
        width = static_cast<int16_t>(rect.right - left);
        height = static_cast<int16_t>(rect.bottom - top);
    }
    if (width <= 0)
        width = imageW;
    if (height <= 0)
        height = imageH;

    const int w = std::min(TruncToInt(static_cast<float>(width) * object.fScaleX / 100.0f), kMaxMeshSide);
    const int h = std::min(TruncToInt(static_cast<float>(height) * object.fScaleX / 100.0f), kMaxMeshSide);
    if (mCellSize < 1 || (w <= mCellSize && h <= mCellSize))
        return;
    int columns = w / mCellSize, rows = h / mCellSize;
    while (columns * rows >= kMaxCells) {
        ++mCellSize;
        columns = w / mCellSize;
        rows = h / mCellSize;
    }
    if (columns <= 0 || rows <= 0)
        return;

    const float a0 = static_cast<float>(left) / static_cast<float>(imageW);
    const float a1 = static_cast<float>(left + width) / static_cast<float>(imageW);
    const float b0 = static_cast<float>(top) / static_cast<float>(imageH);
    const float b1 = static_cast<float>(top + height) / static_cast<float>(imageH);
    const float da = (a1 - a0) / static_cast<float>(columns), db = (b1 - b0) / static_cast<float>(rows);
    const float cw = static_cast<float>(w) / static_cast<float>(columns);
    const float ch = static_cast<float>(h) / static_cast<float>(rows);
    const float zoom = scene->fZoom;
    // Tint and alpha as drawn: out-of-range values clamp rather than wrap.
    const uint32_t color = PackColor(std::clamp(object.mRed, 0, 255), std::clamp(object.mGreen, 0, 255),
                                     std::clamp(object.mBlue, 0, 255), std::clamp(TruncToInt(object.fAlpha), 0, 255));

    // One corner: screen position, displaced unless it is pinned to the
    // border of the grid.
    auto corner = [&](int c, int r, float x, float y, TriVertex& v) {
        float sx = (scene->fOffsetX + object.fX + x) * zoom;
        float sy = (scene->fOffsetY + object.fY + y) * zoom;
        const bool pinned = bEdge && (c == 0 || c == columns || r == 0 || r == rows);
        if (!pinned) {
            const float shift = static_cast<float>(object.mIndex);
            const float dx = std::sin(sx / fWaveLength + fPhase + shift) * 5 * fAmplitude * zoom;
            const float dy = std::cos(sy / fWaveLength + fPhase + shift) * 5 * fAmplitude * zoom;
            sx += dx;
            sy += dy;
        }
        v.x = sx;
        v.y = sy;
        v.z = 0;
        v.color = color;
        v.u = a0 + static_cast<float>(c) * da;
        v.v = b0 + static_cast<float>(r) * db;
    };

    std::vector<TriVertex> triangles;
    triangles.reserve(kMaxTriangles * 3);
    const float halfW = static_cast<float>(w) / 2, halfH = static_cast<float>(h) / 2;
    for (int r = 0; r < rows && triangles.size() < kMaxTriangles * 3; ++r) {
        for (int c = 0; c < columns && triangles.size() < kMaxTriangles * 3; ++c) {
            TriVertex q[4];
            corner(c, r, static_cast<float>(c) * cw - halfW, static_cast<float>(r) * ch - halfH, q[0]);
            corner(c + 1, r, static_cast<float>(c + 1) * cw - halfW, static_cast<float>(r) * ch - halfH, q[1]);
            corner(c + 1, r + 1, static_cast<float>(c + 1) * cw - halfW, static_cast<float>(r + 1) * ch - halfH, q[2]);
            corner(c, r + 1, static_cast<float>(c) * cw - halfW, static_cast<float>(r + 1) * ch - halfH, q[3]);
            for (int k : {0, 1, 2, 0, 2, 3})
                triangles.push_back(q[k]);
        }
    }
    dc->DrawTriangles(image, triangles.data(), static_cast<int>(triangles.size() / 3));
}

void CFxRoots::Command(const std::string& text)
{
    if (BeginsWith(text, "SPEED")) {
        fSpeed = static_cast<float>(ParseInt(std::string_view(text).substr(5))) / 100.0f;
    } else if (BeginsWith(text, "SCALE")) {
        const int percent = std::clamp(ParseInt(std::string_view(text).substr(5)), -kMaxWavePercent, kMaxWavePercent);
        fAmplitude = static_cast<float>(percent) / 100.0f;
    } else if (BeginsWith(text, "SUBDIV")) {
        // Cells narrower than a pixel would divide by zero.
        const int size = ParseInt(std::string_view(text).substr(6));
        if (size >= 1)
            mCellSize = size;
    } else if (BeginsWith(text, "EDGE")) {
        bEdge = true;
    } else if (EqualsNoCase(text, "FADE")) {
        bFade = true;
    }
}
