// Drawing cost of the heaviest object effects on the software and the
// accelerated renderer (--renderer=software|accelerated|both):
// 30 energy bolts across the screen, all visible at once (five strands of
// about 40 segments each, with glows), and the rays of the warp effect after
// one second (about a hundred textured bands).
#include "AppView.h"
#include "BenchRenderer.h"
#include "app/AppBase.h"
#include "base/Globals.h"
#include "effects/FxEnergyBolts.h"
#include "effects/FxWarp.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "scene/McfObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The application view in the sample game's folder, with its fireworks
// picture as the glow image.
struct Screen : bench::AppView {
    explicit Screen(bench::RendererKind kind) : AppView(kind)
    {
        if (!stage.Ok())
            return;
        std::filesystem::current_path(KITE_GAME_SOURCE_DIR);
        fireworks.reset(app->GetImage("data/images/fireworks"));
        gImageFireworks = fireworks.get();
    }
    ~Screen()
    {
        gImageFireworks = nullptr;
        fireworks.reset();
    }
    // Clears, draws one frame and checks that pixels were drawn.
    template <typename Draw>
    void Check(benchmark::State& state, Draw draw)
    {
        SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
        SDL_RenderClear(gRenderer);
        draw();
        dc.Flush();
        stage.CheckDrawn(state);
        state.SetLabel(stage.DriverName());
    }
    std::unique_ptr<Kite::Image> fireworks;
};

// Argument: 1 with the glow image, 0 with lines and no glows.
void EnergyBoltsDraw(benchmark::State& state, bench::RendererKind kind)
{
    Screen screen(kind);
    if (!screen.stage.ReadyFor(state))
        return;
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
    screen.Check(state, [&] { amulet.Draw(&screen.dc); });
}

void WarpRaysDraw(benchmark::State& state, bench::RendererKind kind)
{
    Screen screen(kind);
    if (!screen.stage.ReadyFor(state))
        return;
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
    screen.Check(state, [&] { warp.DrawBehind(&screen.dc); });
}

} // namespace

int main(int argc, char** argv)
{
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv)) {
        const std::string suffix = std::string("/") + bench::KindName(kind);
        benchmark::RegisterBenchmark(("EnergyBoltsDraw" + suffix).c_str(), EnergyBoltsDraw, kind)
            ->ArgName("glow")
            ->Arg(1)
            ->Arg(0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WarpRaysDraw" + suffix).c_str(), WarpRaysDraw, kind)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
