#pragma once
// The drawing context of a test: made on the renderer for a window of the
// given size and set as the engine's; and the shared zoom put back to none.
#include "base/Globals.h"
#include "graphics/DrawContext.h"

#include <memory>

inline std::unique_ptr<DrawContext> StartDrawing(SDL_Renderer* renderer, int width, int height)
{
    auto dc = std::make_unique<DrawContext>();
    dc->SetRenderer(renderer);
    dc->SetWindowSize(width, height);
    gDrawContext = dc.get();
    return dc;
}

inline void ResetZoom()
{
    gZoomEnabled = false;
    gZoomScale = 1;
    gZoomOffsetX = gZoomOffsetY = 0;
}
