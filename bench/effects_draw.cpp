// Drawing cost of the heaviest object effects on the software and the
// accelerated renderer (--renderer=software|accelerated|both):
// 30 energy bolts across the screen, all visible at once (five strands of
// about 40 segments each, with glows), and the rays of the warp effect after
// one second (about a hundred textured bands). Each frame is drawn, flushed
// and waited for, then replayed as bare SDL (the same drawing calls with the
// same textures and states) in the same round; figures are medians. Goal:
// the effect within 1.1 x bare SDL issuing the same calls on both renderers
// (building the strands and bands is at most a tenth of drawing them: an
// effect is drawn every frame beside the rest of the screen).
#include "AppView.h"
#include "BenchRenderer.h"
#include "SdlRecorder.h"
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
#include <vector>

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
    }
    // Times frames of draw() against their replay as bare SDL and reports
    // the medians against the goal.
    template <typename Draw>
    void TimeFrames(benchmark::State& state, const std::string& what, Draw draw)
    {
        bench::SdlRecording recording;
        std::vector<double> engine, bare;
        for (auto _ : state) {
            const bench::FrameTimes times = bench::TimeAgainstBareSdl(stage.Renderer(), recording, [&] {
                draw();
                dc.Flush();
            });
            engine.push_back(times.engine);
            bare.push_back(times.bare);
            state.SetIterationTime(times.engine);
        }
        state.counters["draws"] = static_cast<double>(recording.Draws());
        state.counters["triangles"] = static_cast<double>(recording.Triangles());
        Check(state, draw);
        bench::ReportRatioToBaseline(state, what + " on " + stage.DriverName() + " (medians)",
                                     bench::Median(engine) * 1e3, "ms", "bare SDL issuing the same calls",
                                     bench::Median(bare) * 1e3, 1.1);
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
    screen.TimeFrames(state, state.range(0) ? "30 bolts with glows" : "30 bolts as lines",
                      [&] { amulet.Draw(&screen.dc); });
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
    screen.TimeFrames(state, "warp rays", [&] { warp.DrawBehind(&screen.dc); });
}

} // namespace

int main(int argc, char** argv)
{
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv)) {
        const std::string suffix = std::string("/") + bench::KindName(kind);
        // The glows make a frame long on the software renderer: fewer
        // rounds, still a median.
        for (const int glow : {1, 0})
            benchmark::RegisterBenchmark(("EnergyBoltsDraw" + suffix).c_str(), EnergyBoltsDraw, kind)
                ->ArgName("glow")
                ->Arg(glow)
                ->UseManualTime()
                ->Iterations(glow ? 7 : 40)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WarpRaysDraw" + suffix).c_str(), WarpRaysDraw, kind)
            ->UseManualTime()
            ->Iterations(40)
            ->Unit(benchmark::kMillisecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
