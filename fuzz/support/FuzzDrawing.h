#pragma once
// A drawing context on SDL's software renderer over a small surface, for the
// fuzz targets that draw: every draw runs for real and the pixels land in
// memory. A memory image of coloured stripes serves as a scene's atlas.
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"

#include <SDL.h>

#include <cstdlib>

inline DrawContext* FuzzDrawContext()
{
    static DrawContext* context = [] {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer)
            std::abort();
        gRenderer = renderer;
        auto* dc = new DrawContext;
        dc->SetRenderer(renderer);
        dc->SetWindowSize(320, 240);
        gDrawContext = dc;
        gZoomEnabled = false;
        return dc;
    }();
    return context;
}

// A 64 x 64 atlas of four vertical stripes, the last one half transparent.
inline Kite::Image* FuzzAtlas()
{
    auto* image = new Kite::MemoryImage();
    image->SetSize(64, 64);
    uint32_t* bits = image->GetBits();
    const uint32_t stripes[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            bits[y * 64 + x] = stripes[x / 16];
    image->CommitBits();
    return image;
}

// Starts a frame: a cleared target.
inline void ClearFuzzFrame()
{
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
}
