#pragma once
#include "base/Types.h"
#include "graphics/TriangleRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace Kite {
class Image;
class ImageFont;
}

// The one drawing context (gDrawContext): current colour, colorize switch,
// draw mode and font; maps logical coordinates to window pixels (through the
// shared zoom and pan while gZoomEnabled is on); draws images, fills, lines,
// text, and batches textured triangles into one geometry call.
class DrawContext {
public:
    static constexpr int kMaxBatchTriangles = 3000;

    DrawContext();
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Without a renderer every draw operation does nothing.
    void SetRenderer(SDL_Renderer* renderer) { mRenderer = renderer; }
    SDL_Renderer* GetRenderer() const { return mRenderer; }
    void SetWindowSize(int width, int height)
    {
        mWindowWidth = width;
        mWindowHeight = height;
    }

    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetColorizeImages(bool on) { bColorizeImages = on; }
    bool GetColorizeImages() const { return bColorizeImages; }
    void SetDrawMode(int mode) { mDrawMode = mode; } // 0 normal, 1 additive
    int GetDrawMode() const { return mDrawMode; }
    bool SetFont(Kite::ImageFont* font)
    {
        mFont = font;
        return true;
    }
    // The font, or gSmallFont when none is set.
    Kite::ImageFont* GetFont() const;

    // Images; those without a texture are loaded first, and nothing is drawn
    // when that fails.
    void DrawImage(Kite::Image* image, int x, int y);
    void DrawImageSub(Kite::Image* image, int x, int y, const IntRect& source);
    void DrawImageScaled(Kite::Image* image, int x, int y, int width, int height);
    void DrawImageRect(Kite::Image* image, const IntRect& dest, const IntRect& source);
    // The angle does not affect the drawing; a null source is the whole image.
    void DrawImageRotated(Kite::Image* image, int x, int y, float angle, const IntRect* source);
    void CopyImage(Kite::Image* image, const IntRect& dest, const IntRect& source);

    // Appends count triangles (3 vertices each, logical coordinates) to the
    // batch; a batch with other settings or another image is drawn first.
    void DrawTriangles(Kite::Image* image, const TriVertex* triangles, int count);
    // DrawTriangles for a caller that builds its triangles in place: room
    // for count triangles (1 to kMaxBatchTriangles) at the end of the batch,
    // to be filled with 3 x count vertices in window pixels (ImageMapping)
    // and the renderer's form. Null when nothing can be drawn.
    SDL_Vertex* AppendTriangles(Kite::Image* image, int count);

    // Logical to window pixels: x' = (x + ox) * sx, y' = (y + oy) * sy.
    struct Mapping {
        float sx = 1, sy = 1, ox = 0, oy = 0;
    };
    // Of images, triangles and the clip rectangle.
    Mapping ImageMapping() const;
    // Draws the pending batch (end of the frame's draw) and empties it.
    void Flush();
    // Called when an image is released or deleted: a batch that uses it is
    // drawn while the texture still exists, then forgotten.
    void ForgetImage(Kite::Image* image);

    // Filled rectangle in the colour; one pixel taller than asked.
    void FillRect(float x, float y, float width, float height);
    // Line in the colour; pending triangles are drawn over it.
    void DrawLine(float x1, float y1, float x2, float y2);
    void SetClipRect(int x, int y, int width, int height);

    // Text through the current font.
    void DrawString(const std::string& text, int x, int y);
    int StringWidth(const std::string& text);
    // One line (characters first .. first + length, the rest of the text
    // when length is negative) at y + 5; justification 0 centres within
    // width, 1 aligns right, anything else draws from x. Returns the width.
    int WriteString(const std::string& text, int x, int y, int width, int justification, bool draw = true,
                    int first = 0, int length = -1);
    // Word-wrapped text in the rectangle ('|' forces a break); returns the height.
    int WriteWordWrapped(const IntRect& rect, const std::string& text, int lineSpacing = -1,
                         int justification = -1, int* maxWidth = nullptr, int maxChars = -1,
                         int* lastWidth = nullptr);
    int GetWordWrappedHeight(int width, const std::string& text, int lineSpacing, int* maxWidth = nullptr);

    // Window pixels per logical pixel of images and triangles while no zoom
    // is on: an image drawn at the logical point (x, y) lands on the window
    // pixel (x * sx, y * sy).
    void GetImageScale(float& sx, float& sy) const;

    // Introspection for tests and tools.
    int GetBatchCount() const { return mBatchCount; }
    Kite::Image* GetBatchImage() const { return mBatchImage; }

private:
    Mapping UnzoomedImageMapping() const; // ImageMapping without the zoom
    Mapping FillMapping() const;  // fills and lines: no zoom, no pan
    // The batch takes the image, the draw mode and the colorize switch; it
    // is drawn first when one of them differs, when count more triangles do
    // not fit or count is 0. False when nothing can be drawn (no renderer,
    // an image that does not load).
    bool BeginBatch(Kite::Image* image, int count);
    // Where the next triangle of the batch goes (the buffer made on first use).
    SDL_Vertex* BatchEnd();
    bool EnsureLoaded(Kite::Image* image) const;
    void DrawBatch();

    // The batch, 3 vertices per triangle, already in window pixels and in
    // the renderer's vertex form (tinted when drawn); made on first use.
    std::unique_ptr<SDL_Vertex[]> mTriangles;
    int mBatchCount = 0;
    Kite::Image* mBatchImage = nullptr;
    int mBatchDrawMode = -1;
    bool bBatchColorize = false;
    int mDrawMode = 0;
    Color mColor;
    bool bColorizeImages = false;
    IntRect mTextClip{0, 0, 1024, 768};
    SDL_Renderer* mRenderer = nullptr;
    int mWindowWidth = 0, mWindowHeight = 0;
    Kite::ImageFont* mFont = nullptr;
};

extern DrawContext* gDrawContext;
