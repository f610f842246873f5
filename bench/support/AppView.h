#pragma once
// A hidden window with the renderer of one kind, the application base and
// the drawing context at 1366 x 768, set as the engine's globals for one
// benchmark run.
#include "BenchRenderer.h"
#include "app/AppBase.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"

#include <memory>

namespace bench {

struct AppView {
    explicit AppView(RendererKind kind) : stage(kind)
    {
        if (!stage.Ok())
            return;
        gWindow = stage.Window();
        gRenderer = stage.Renderer();
        app = std::make_unique<Kite::AppBase>();
        app->mRenderer = gRenderer;
        dc.SetRenderer(gRenderer);
        dc.SetWindowSize(1366, 768);
        gDrawContext = &dc;
    }
    ~AppView()
    {
        gDrawContext = nullptr;
        app.reset();
        gRenderer = nullptr;
        gWindow = nullptr;
    }
    AppView(const AppView&) = delete;
    AppView& operator=(const AppView&) = delete;

    Stage stage;
    std::unique_ptr<Kite::AppBase> app;
    DrawContext dc;
};

} // namespace bench
