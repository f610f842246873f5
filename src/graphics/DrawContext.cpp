/*
 * Draws images, triangles and plain shapes through the SDL renderer, turning logical coordinates
 * into window pixels. Triangles gather in one buffer while image, draw mode and tinting stay the
 * same, and go out together through DrawBatch. Image copies, rectangle fills and clip changes draw
 * the waiting batch first, so earlier triangles do not land on top of later output. EnsureLoaded
 * loads a texture when a draw first needs it.
 */
#include "graphics/DrawContext.h"

#include "base/Globals.h"
#include "base/TruncToInt.h"
#include "base/ScreenSizes.h"
#include "graphics/Image.h"
#include "graphics/ResourceRegistry.h"

#include <algorithm>

DrawContext* gDrawContext = nullptr;

namespace {
// The installed logical size; 0 by 0 without an application.
void LogicalSize(int& width, int& height)
{
    const Kite::ScreenSizes* screen = Kite::ScreenSizes::Installed();
    width = screen ? screen->LogicalWidth() : 0;
    height = screen ? screen->LogicalHeight() : 0;
}
} // namespace

DrawContext::DrawContext() = default;

DrawContext::~DrawContext() = default;

// Mapping for fills and lines, without the zoom and the extra pixel that images get. The size
// check also prevents a division by zero.
DrawContext::Mapping DrawContext::FillMapping() const
{
    Mapping m;
    int width, height;
    LogicalSize(width, height);
    if (width > 0 && height > 0) {
        m.sx = static_cast<float>(mWindowWidth) / static_cast<float>(width);
        m.sy = static_cast<float>(mWindowHeight) / static_cast<float>(height);
    }
    return m;
}

DrawContext::Mapping DrawContext::UnzoomedImageMapping() const
{
    Mapping m;
    int width, height;
    LogicalSize(width, height);
    if (width > 0 && height > 0) {
        // One more than the window size, so that the last logical pixel
        // reaches the window's edge.
        m.sx = static_cast<float>(mWindowWidth + 1) / static_cast<float>(width);
        m.sy = static_cast<float>(mWindowHeight + 1) / static_cast<float>(height);
    }
    return m;
}

// Offsets are in logical units and are added before scaling. With logical width 800, window width
// 1600, zoom 2 and offset -50, sx is 1601 / 800 * 2 = 4.0025, and x = 100 maps to 50 * 4.0025 =
// 200.125.
DrawContext::Mapping DrawContext::ImageMapping() const
{
    Mapping m = UnzoomedImageMapping();
    if (gZoomEnabled) {
        m.sx *= gZoomScale;
        m.sy *= gZoomScale;
        m.ox = gZoomOffsetX;
        m.oy = gZoomOffsetY;
    }
    return m;
}

// Leaves the zoom out, so the answer depends only on the window and logical sizes.
void DrawContext::GetImageScale(float& sx, float& sy) const
{
    const Mapping m = UnzoomedImageMapping();
    sx = m.sx;
    sy = m.sy;
}

bool DrawContext::EnsureLoaded(Kite::Image* image) const
{
    if (!image)
        return false;
    if (image->mTexture)
        return true;
    return ResourceRegistry::LoadImageFile(image, image->mPath);
}

void DrawContext::DrawImage(Kite::Image* image, int x, int y)
{
    if (!image || !mRenderer || !EnsureLoaded(image))
        return;
    int w = image->GetWidth(), h = image->GetHeight();
    CopyImage(image, IntRect{x, y, w, h}, IntRect{0, 0, w, h});
}

void DrawContext::DrawImageSub(Kite::Image* image, int x, int y, const IntRect& source)
{
    if (!image || !mRenderer)
        return;
    CopyImage(image, IntRect{x, y, source.width, source.height}, source);
}

void DrawContext::DrawImageScaled(Kite::Image* image, int x, int y, int width, int height)
{
    if (!image || !mRenderer || !EnsureLoaded(image))
        return;
    CopyImage(image, IntRect{x, y, width, height}, IntRect{0, 0, image->GetWidth(), image->GetHeight()});
}

void DrawContext::DrawImageRect(Kite::Image* image, const IntRect& dest, const IntRect& source)
{
    CopyImage(image, dest, source);
}

void DrawContext::DrawImageRotated(Kite::Image* image, int x, int y, float, const IntRect* source)
{
    if (!image || !mRenderer || !EnsureLoaded(image))
        return;
    IntRect whole{0, 0, image->GetWidth(), image->GetHeight()};
    DrawImageSub(image, x, y, source ? *source : whole);
}

void DrawContext::CopyImage(Kite::Image* image, const IntRect& dest, const IntRect& source)
{
    if (!image || !mRenderer || !EnsureLoaded(image))
        return;
    DrawTriangles(nullptr, nullptr, 0); // flush, keeping the drawing order

    Mapping m = ImageMapping();
    SDL_Rect dst;
    dst.x = TruncToInt((static_cast<float>(dest.x) + m.ox) * m.sx);
    dst.y = TruncToInt((static_cast<float>(dest.y) + m.oy) * m.sy);
    // The position is scaled in both cases. Without bScaleWithWindow the size is taken as window
    // pixels, so the picture does not grow with the window.
    if (image->bScaleWithWindow) {
        dst.w = TruncToInt(static_cast<float>(dest.width) * m.sx);
        dst.h = TruncToInt(static_cast<float>(dest.height) * m.sy);
    } else {
        dst.w = dest.width;
        dst.h = dest.height;
    }
    SDL_Texture* texture = image->mTexture.get();
    // These settings stay with the texture, so the untinted case must set them back or an earlier
    // tint would show.
    if (bColorizeImages) {
        SDL_SetTextureAlphaMod(texture, mColor.a);
        SDL_SetTextureColorMod(texture, mColor.r, mColor.g, mColor.b);
    } else {
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    }
    // A picture with nothing to see through, drawn opaque, is the same
    // copied as blended; copying is the faster.
    const bool opaque = image->bOpaque && (!bColorizeImages || mColor.a == 255);
    SDL_SetTextureBlendMode(texture, mDrawMode == 1 ? SDL_BLENDMODE_ADD
                                     : opaque      ? SDL_BLENDMODE_NONE
                                                   : SDL_BLENDMODE_BLEND);
    SDL_Rect src{source.x, source.y, source.width, source.height};
    SDL_RenderCopy(mRenderer, texture, &src, &dst);
}

void DrawContext::DrawBatch()
{
    if (mBatchCount > 0 && mBatchImage && mBatchImage->mTexture && mRenderer) {
        SDL_Texture* texture = mBatchImage->mTexture.get();
        SDL_SetTextureBlendMode(texture, mBatchDrawMode == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_Color tint{255, 255, 255, 255};
        if (bBatchColorize)
            tint = SDL_Color{mColor.r, mColor.g, mColor.b, mColor.a};
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        RenderTriangles(mRenderer, texture, mTriangles.get(), mBatchCount, tint);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    }
    // Reset even when nothing could be drawn, so the next triangles start at the front of the
    // buffer.
    mBatchCount = 0;
}

// Draws the waiting batch first if its state differs, room runs short or count is 0. If
// kMaxBatchTriangles were 100, 60 waiting plus 40 new would draw first (100 > 99), while 60 plus
// 39 would share a batch.
bool DrawContext::BeginBatch(Kite::Image* image, int count)
{
    if (!mRenderer)
        return false;
    if (image && !EnsureLoaded(image))
        return false;
    if (mBatchCount > 0 &&
        (mDrawMode != mBatchDrawMode || bColorizeImages != bBatchColorize || image != mBatchImage || count == 0 ||
         count + mBatchCount > kMaxBatchTriangles - 1))
        DrawBatch();

    // Set only after DrawBatch, which still needs the old batch's image and mode.
    mBatchDrawMode = mDrawMode;
    bBatchColorize = bColorizeImages;
    mBatchImage = image;
    return true;
}

// Returns the first free vertex, at three per triangle. The buffer is allocated on first use and
// then kept.
SDL_Vertex* DrawContext::BatchEnd()
{
    if (!mTriangles)
        mTriangles.reset(new SDL_Vertex[kMaxBatchTriangles * 3]);
    return mTriangles.get() + static_cast<size_t>(mBatchCount) * 3;
}

// With a null image, null triangles and a count of 0 this serves as a flush: BeginBatch draws what
// waits and nothing is added.
void DrawContext::DrawTriangles(Kite::Image* image, const TriVertex* triangles, int count)
{
    if (count < 0)
        count = 0;
    if (!BeginBatch(image, count) || !triangles)
        return;
    // An oversized request finds the batch empty, so this cap keeps the write inside the buffer.
    const int n = std::min(count, kMaxBatchTriangles);
    const Mapping m = ImageMapping();
    ToRendererVertices(triangles, n * 3, m.sx, m.sy, m.ox, m.oy, BatchEnd());
    mBatchCount += n;
}

// Reserves room for the caller to fill. The triangles count at once, so all count * 3 vertices
// must be written, already in renderer form, before the batch is drawn. Null means nothing was
// reserved.
SDL_Vertex* DrawContext::AppendTriangles(Kite::Image* image, int count)
{
    if (count <= 0 || count > kMaxBatchTriangles || !BeginBatch(image, count))
        return nullptr;
    SDL_Vertex* room = BatchEnd();
    mBatchCount += count;
    return room;
}

void DrawContext::Flush()
{
    DrawBatch();
    mBatchDrawMode = mDrawMode;
    bBatchColorize = bColorizeImages;
    mBatchImage = nullptr;
}

// Draws the triangles still waiting for this image while it exists, then drops the batch's pointer
// to it.
void DrawContext::ForgetImage(Kite::Image* image)
{
    if (!image || image != mBatchImage)
        return;
    DrawBatch();
    mBatchImage = nullptr;
}

void DrawContext::FillRect(float x, float y, float width, float height)
{
    if (!mRenderer)
        return;
    DrawTriangles(nullptr, nullptr, 0);
    Mapping m = FillMapping();
    SDL_SetRenderDrawColor(mRenderer, mColor.r, mColor.g, mColor.b, mColor.a);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    // The extra 1 makes up for truncation: at a vertical scale of 2, a height of 20 fills 41 rows.
    SDL_Rect r{TruncToInt(x * m.sx), TruncToInt(y * m.sy), TruncToInt(width * m.sx),
               TruncToInt(height * m.sy + 1)};
    SDL_RenderFillRect(mRenderer, &r);
}

void DrawContext::DrawLine(float x1, float y1, float x2, float y2)
{
    if (!mRenderer)
        return;
    Mapping m = FillMapping();
    SDL_SetRenderDrawColor(mRenderer, mColor.r, mColor.g, mColor.b, mColor.a);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_RenderDrawLine(mRenderer, TruncToInt(x1 * m.sx), TruncToInt(y1 * m.sy),
                       TruncToInt(x2 * m.sx), TruncToInt(y2 * m.sy + 1));
}

void DrawContext::SetClipRect(int x, int y, int width, int height)
{
    if (!mRenderer)
        return;
    // Waiting triangles belong under the old clip, so they are drawn before it changes.
    DrawTriangles(nullptr, nullptr, 0);
    // The image mapping includes the zoom, so the clip moves with the pictures.
    Mapping m = ImageMapping();
    SDL_Rect r{TruncToInt((static_cast<float>(x) + m.ox) * m.sx),
               TruncToInt((static_cast<float>(y) + m.oy) * m.sy),
               TruncToInt(static_cast<float>(width) * m.sx),
               TruncToInt(static_cast<float>(height) * m.sy + 1)};
    SDL_RenderSetClipRect(mRenderer, &r);
}
