#pragma once
#include "SceneFixture.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "support/DrawingStart.h"
#include "support/HiddenRenderer.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

// A scene test with a hidden window, a software renderer at the logical size
// 1366 x 768 and the drawing context; pixels are read back from the target.
class SceneDrawTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("scene", 1366, 768, window, renderer));
        dc = StartDrawing(renderer, 1366, 768);
        ResetZoom();
        Clear();
    }

    void TearDown() override
    {
        if (fonts)
            FreeStartupResources();
        gDrawContext = nullptr;
        scenes.clear();
        app.reset();
        dc.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        gRenderer = nullptr;
        gWindow = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void StartDrawingApp()
    {
        StartApp();
        app->mWidth = 1366;
        app->mHeight = 768;
        app->mRenderer = renderer;
    }

    // The sample game's fonts, loaded as at start-up.
    void LoadFonts()
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(KITE_GAME_SOURCE_DIR) / "data" / "fonts", fs::path(dir.Path()) / "data" / "fonts",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        LoadInitFonts();
        fonts = true;
    }

    // A scene loaded from its file whose atlas is a memory image of
    // vertical stripes, 10 pixels wide, in the given colours (0xRRGGBB).
    Kite::McfFile* SceneWithStripes(const std::string& name, const std::vector<uint32_t>& stripes, int height = 10)
    {
        if (!app)
            StartDrawingApp();
        scenes.push_back(std::make_unique<Kite::McfFile>(name, false));
        Kite::McfFile* scene = scenes.back().get();
        scene->bImagesPending = false;
        scene->mAtlas.reset(MakeStripes(stripes, height));
        return scene;
    }

    static Kite::Image* MakeStripes(const std::vector<uint32_t>& stripes, int height)
    {
        auto* image = new Kite::MemoryImage();
        const int width = static_cast<int>(stripes.size()) * 10;
        image->SetSize(width, height);
        uint32_t* bits = image->GetBits();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bits[y * width + x] = 0xFF000000u | stripes[static_cast<size_t>(x / 10)];
        image->CommitBits();
        return image;
    }

    uint32_t Pixel(int x, int y)
    {
        dc->Flush();
        return ReadPixel(renderer, x, y);
    }

    // Pixels in a rectangle that differ from black.
    int Lit(int x, int y, int w, int h)
    {
        int count = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                count += Pixel(i, j) != 0;
        return count;
    }

    void Clear()
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawContext> dc;
    std::vector<std::unique_ptr<Kite::McfFile>> scenes;
    bool fonts = false;
};

// True when every channel of two 0xRRGGBB colours is within 3.
inline bool NearRgb(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -3 || d > 3)
            return false;
    }
    return true;
}

// An object with frame i of the stripes atlas (10 x height pixels).
inline std::string StripeObject(const std::string& properties, int stripe, int height = 10,
                                const std::string& inner = "")
{
    return Obj(properties, inner,
               "<frame x=\"" + std::to_string(stripe * 10) + "\" y=\"0\" w=\"10\" h=\"" + std::to_string(height) + "\"/>");
}
