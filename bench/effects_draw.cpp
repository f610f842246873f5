// Drawing cost of the heaviest object effects on the software renderer:
// 30 energy bolts across the screen, all visible at once (five strands of
// about 40 segments each, with glows), and the rays of the warp effect after
// one second (about a hundred textured bands).
#include "app/Globals.h"
#include "effects/FxEnergyBolts.h"
#include "effects/FxWarp.h"
#include "framework/AppBase.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "scene/McfObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct Screen {
    Screen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        std::filesystem::current_path(KITE_GAME_SOURCE_DIR);
        gWindow = SDL_CreateWindow("", 0, 0, 1366, 768, 0);
        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
        app = std::make_unique<Kite::AppBase>();
        app->mRenderer = gRenderer;
        dc.SetRenderer(gRenderer);
        dc.SetWindowSize(1366, 768);
        gDrawContext = &dc;
        fireworks.reset(app->GetImage("data/images/fireworks"));
        gImageFireworks = fireworks.get();
    }
    ~Screen()
    {
        gImageFireworks = nullptr;
        fireworks.reset();
        gDrawContext = nullptr;
        app.reset();
        SDL_DestroyRenderer(gRenderer);
        SDL_DestroyWindow(gWindow);
        gRenderer = nullptr;
        gWindow = nullptr;
        SDL_Quit();
    }
    std::unique_ptr<Kite::AppBase> app;
    DrawContext dc;
    std::unique_ptr<Kite::Image> fireworks;
};

// Argument: 1 with the glow image, 0 with lines and no glows.
void BM_EnergyBoltsDraw(benchmark::State& state)
{
    Screen screen;
    if (!state.range(0))
        gImageFireworks = nullptr;
    McfObject object;
    CFxRoyalAmulet amulet(&object);
    amulet.bBurn = false;
    for (int i = 0; i < 30; ++i) {
        const int target[2] = {1300, 100 + 20 * i};
        amulet.Fire(60, 650, 1, target);
    }
    for (auto& bolt : amulet.mBolts)
        bolt->fLife = 0.5f; // fully grown, visible
    for (auto _ : state) {
        amulet.Draw(&screen.dc);
        screen.dc.Flush();
        SDL_RenderFlush(gRenderer); // draw now, not at the end of the run
    }
}
BENCHMARK(BM_EnergyBoltsDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WarpRaysDraw(benchmark::State& state)
{
    Screen screen;
    McfObject object;
    object.fX = 683;
    object.fY = 384;
    CFxWarp warp(&object);
    for (int i = 0; i < 60; ++i)
        warp.Update(1.67f);
    state.counters["rays"] = static_cast<double>(warp.mRays.size());
    for (auto _ : state) {
        warp.DrawBehind(&screen.dc);
        screen.dc.Flush();
        SDL_RenderFlush(gRenderer);
    }
}
BENCHMARK(BM_WarpRaysDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
