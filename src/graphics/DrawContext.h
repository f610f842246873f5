#pragma once
#include <SDL.h>

// The drawing context (placeholder until the graphics subsystem lands).
class DrawContext {
public:
    DrawContext() = default;
    virtual ~DrawContext() = default;

    void SetRenderer(SDL_Renderer* renderer) { mRenderer = renderer; }
    SDL_Renderer* GetRenderer() const { return mRenderer; }
    void SetWindowSize(int width, int height) { mWindowWidth = width; mWindowHeight = height; }
    void Flush() {}

    SDL_Renderer* mRenderer = nullptr;
    int mWindowWidth = 0, mWindowHeight = 0;
};

extern DrawContext* gDrawContext;
