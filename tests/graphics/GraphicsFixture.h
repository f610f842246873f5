#pragma once
#include "GraphicsTestApp.h"
#include "graphics/DrawContext.h"
#include "support/JpegFiles.h"
#include "support/TempGameDir.h"
#include "support/TgaFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Headless drawing: a hidden window with a software renderer of the given
// size, the test's own application services with a logical size, a drawing
// context that is gDrawContext, and a temporary game folder as the working
// directory.
class GraphicsTest : public ::testing::Test {
public:
    void SetUp() override { Open(1366, 768, 1366, 768); }
    void TearDown() override;

    void Open(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);
    void Close();

    // The pixel of the renderer's target at (x, y), 0xAARRGGBB.
    uint32_t Pixel(int x, int y);
    void Clear(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0);

    std::unique_ptr<TempGameDir> mDir;
    std::unique_ptr<GraphicsTestApp> mApp;
    std::unique_ptr<DrawContext> mDc;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
};

// Test files written here.
struct TestPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
};


// A GIF of palette indices. The codes are written at a fixed width by
// sending a clear code often enough that the table never grows.
struct GifSpec {
    int width = 1, height = 1;
    std::vector<uint32_t> palette = {0x000000, 0xFFFFFF}; // 0xRRGGBB entries
    std::vector<uint8_t> indices;
    int transparentIndex = -1;
    bool interlaced = false;
    int minCodeSize = 0; // 0: chosen from the palette
};
std::string MakeGif(const GifSpec& spec);
// The GIF header, screen descriptor and colour table of a spec (for files
// built by hand).
std::string GifHeader(int width, int height, const std::vector<uint32_t>& palette);
// Packs codes of the given widths LSB first into data sub-blocks with the
// terminating empty block.
std::string PackGifCodes(const std::vector<std::pair<int, int>>& codesAndWidths);


// Counts renderer pixels in a rectangle that match a colour within a tolerance.
int CountPixels(GraphicsTest& t, int x, int y, int w, int h, uint32_t rgb, int tolerance = 8);

bool NearColor(uint32_t a, uint32_t b, int tolerance = 8);
