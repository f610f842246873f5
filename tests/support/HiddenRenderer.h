#pragma once
// A hidden window of the given size with a software renderer, set as the
// engine's window and renderer; the caller owns and destroys both. Fails
// the test (fatally) when SDL cannot make them.
#include "base/Globals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

inline void OpenHiddenRenderer(const char* title, int width, int height, SDL_Window*& window,
                               SDL_Renderer*& renderer)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    gRenderer = renderer;
    gWindow = window;
}

// The renderer's pixel at (x, y) as 0xRRGGBB.
inline uint32_t ReadPixel(SDL_Renderer* renderer, int x, int y)
{
    uint32_t value = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return value & 0xFFFFFF;
}
