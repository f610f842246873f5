/*
 * Opens and closes the hidden drawing environment of the graphics tests, reads pixels back from it
 * and builds small GIF files in memory. Open sets up window, renderer, application services and
 * drawing context in that order, and Close takes them down in reverse. The GIF helpers build on
 * each other: MakeGif starts with GifHeader, lists its codes with their widths and lets
 * PackGifCodes turn them into bytes.
 */
#include "GraphicsFixture.h"
#include "base/Globals.h"
#include "support/DrawingStart.h"
#include "support/HiddenRenderer.h"

#include <cstdio>
#include <cstdlib>

extern "C" {
}

// To change the sizes within a test, call Close first, since SetUp has already opened one
// environment.
void GraphicsTest::Open(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight)
{
    // Close keeps the folder, so files written before a reopen are still there.
    if (!mDir)
        mDir = std::make_unique<TempGameDir>();
    // A fatal failure in the helper returns from Open at once, so nothing below runs without a
    // renderer.
    ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("test", windowWidth, windowHeight, mWindow, mRenderer));
    mApp = std::make_unique<GraphicsTestApp>();
    mApp->mWidth = logicalWidth;
    mApp->mHeight = logicalHeight;
    mApp->mWindowWidth = windowWidth;
    mApp->mWindowHeight = windowHeight;
    mApp->mRenderer = mRenderer;
    mDc = StartDrawing(mRenderer, windowWidth, windowHeight);
    // The zoom settings are globals shared by the whole test program, so they are reset for each
    // environment.
    gZoomEnabled = false;
    gZoomScale = 1.0f;
    gZoomOffsetX = gZoomOffsetY = 0.0f;
    Clear();
}

// The global context is cleared before its object goes, and the renderer is destroyed before its
// window. Pointers are nulled afterwards, so the Close in TearDown does not destroy anything twice
// after a test has called it itself.
void GraphicsTest::Close()
{
    gDrawContext = nullptr;
    mDc.reset();
    mApp.reset();
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mRenderer = nullptr;
    mWindow = nullptr;
    gRenderer = nullptr;
    gWindow = nullptr;
    gZoomEnabled = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GraphicsTest::TearDown()
{
    Close();
    mDir.reset();
}

uint32_t GraphicsTest::Pixel(int x, int y)
{
    uint32_t value = 0;
    SDL_Rect r{x, y, 1, 1};
    // The pitch of 4 is one row of one 32-bit pixel. If SDL writes nothing, the result stays 0.
    SDL_RenderReadPixels(mRenderer, &r, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return value;
}

// Also removes the clip rectangle and turns blending off, and both stay that way for later
// drawing.
void GraphicsTest::Clear(uint8_t r, uint8_t g, uint8_t b)
{
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, r, g, b, 255);
    SDL_RenderClear(mRenderer);
}

bool NearColor(uint32_t a, uint32_t b, int tolerance)
{
    // Compares blue, green and red and leaves out alpha, so 0xFFFFFFFF matches 0xFFFFFF. The limit
    // is inclusive per channel: with 8, 0xF7 still matches 0xFF but 0xF6 does not.
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

int CountPixels(GraphicsTest& t, int x, int y, int w, int h, uint32_t rgb, int tolerance)
{
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (NearColor(t.Pixel(i, j), rgb, tolerance))
                ++n;
    return n;
}

namespace {
// Low byte first, as GIF stores its numbers: 1366 (0x0556) becomes 56 05.
void Put16(std::string& s, int v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
} // namespace

std::string GifHeader(int width, int height, const std::vector<uint32_t>& palette)
{
    std::string s = "GIF89a";
    Put16(s, width);
    Put16(s, height);
    // The colour table can only have a power of two entries. Three colours give 2 bits and so 4
    // entries, the last filled with black. The size field has three bits, so the palette may hold
    // at most 256 colours.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(palette.size()))
        ++bits;
    s.push_back(static_cast<char>(0x80 | (bits - 1)));
    s.push_back(0);
    s.push_back(0);
    for (int i = 0; i < (1 << bits); ++i) {
        uint32_t c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        s.push_back(static_cast<char>((c >> 16) & 0xFF));
        s.push_back(static_cast<char>((c >> 8) & 0xFF));
        s.push_back(static_cast<char>(c & 0xFF));
    }
    return s;
}

std::string PackGifCodes(const std::vector<std::pair<int, int>>& codesAndWidths)
{
    std::string bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codesAndWidths) {
        // New codes go in above the bits still waiting. Codes 4, 1 and 5 of 3 bits make 4 + (1 <<
        // 3) + (5 << 6) = 0x14C: byte 0x4C goes out and 0x01 remains for the end. A code must fit
        // its width, or it would spill into the next one.
        acc |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        bytes.push_back(static_cast<char>(acc & 0xFF));
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 255) {
        // A sub-block's length is a single byte, so 300 bytes become blocks of 255 and 45.
        size_t n = std::min<size_t>(255, bytes.size() - i);
        out.push_back(static_cast<char>(n));
        out += bytes.substr(i, n);
    }
    out.push_back(0);
    return out;
}

std::string MakeGif(const GifSpec& spec)
{
    std::string s = GifHeader(spec.width, spec.height, spec.palette);
    if (spec.transparentIndex >= 0) {
        // The zero bytes of this block are pushed one by one, because appending a C string stops
        // at the first zero.
        s += "\x21\xF9\x04";
        s.push_back(1);
        s.push_back(0);
        s.push_back(0);
        s.push_back(static_cast<char>(spec.transparentIndex));
        s.push_back(0);
    }
    s.push_back(',');
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, spec.width);
    Put16(s, spec.height);
    // Only the flag is set; the rows are not reordered, so the caller must give the indices in
    // interlaced order.
    s.push_back(static_cast<char>(spec.interlaced ? 0x40 : 0));
    int minCodeSize = spec.minCodeSize;
    if (minCodeSize == 0) {
        minCodeSize = 2;
        while ((1 << minCodeSize) < static_cast<int>(spec.palette.size()))
            ++minCodeSize;
    }
    s.push_back(static_cast<char>(minCodeSize));
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    // After a clear the first code adds no entry; each later one adds one.
    // Clearing before the table reaches the next code width keeps the width.
    const int perClear = (1 << width) - (clear + 2);
    std::vector<std::pair<int, int>> codes;
    int sinceClear = 0;
    codes.push_back({clear, width});
    for (uint8_t index : spec.indices) {
        if (sinceClear == perClear) {
            codes.push_back({clear, width});
            sinceClear = 0;
        }
        // An index must be below the clear code, or a decoder would take it for a control code or
        // a table entry.
        codes.push_back({index, width});
        ++sinceClear;
    }
    codes.push_back({clear + 1, width});
    s += PackGifCodes(codes);
    s.push_back(';');
    return s;
}

