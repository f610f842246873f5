// The frame loop's own cost per frame with nothing to draw, on the software
// and the accelerated renderer (--renderer=software|accelerated|both; the
// accelerated one under `xvfb-run -a`): event drain, touch handling, time
// step, update and draw through an empty widget list, clear and present,
// the drawing waited for. The pacing sleep is left out (the clock does not
// sleep), so the figure is the work beyond it. With draw = 0 the window
// counts as hidden: events, touch, time step and pacing only.
//
// Baseline in the same rounds, alternating: bare SDL making the same calls
// (the clock, the event drain and, when drawing, the clip, target and
// colour reset, the clear, the hint and the present, waited for the same
// way). Figures are medians. Goal: the loop within 1.1 x bare SDL, its own
// steps at most a tenth of SDL's part of a frame (every frame of the game
// pays them).
#include "BenchRenderer.h"
#include "app/AppBase.h"
#include "app/FrameLoop.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A hidden window's frames are short: they are timed a hundred at a time.
constexpr int kHiddenFramesPerRound = 100;

class NoSleepClock : public FrameClock {
public:
    uint32_t Ticks() override { return SDL_GetTicks(); }
    void Delay(uint32_t) override {}
};

// The SDL calls of one frame of the loop, made straight to SDL.
void BareSdlFrame(SDL_Renderer* renderer, bool draw)
{
    const uint32_t t0 = SDL_GetTicks();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (draw) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetHint("#", "1");
        SDL_RenderPresent(renderer);
    }
    benchmark::DoNotOptimize(SDL_GetTicks() - t0);
    benchmark::DoNotOptimize(SDL_GetTicks());
}

void RunFrameNothingToDraw(benchmark::State& state, bench::RendererKind kind)
{
    bench::Stage stage(kind);
    if (!stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = stage.Renderer();
    gWindow = stage.Window();
    gRenderer = renderer;
    gWindowWidth = 1366;
    gWindowHeight = 768;
    auto app = std::make_unique<Kite::AppBase>();
    DrawContext dc;
    dc.SetRenderer(renderer);
    gDrawContext = &dc;
    NoSleepClock clock;
    SetFrameClock(&clock);
    const bool draw = state.range(0) != 0;
    gWindowVisible = draw ? 1 : 0;
    const int frames = draw ? 1 : kHiddenFramesPerRound;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            for (int i = 0; i < frames; ++i)
                benchmark::DoNotOptimize(RunFrame());
            if (draw)
                bench::FinishDrawing(renderer);
        },
        [&] {
            for (int i = 0; i < frames; ++i)
                BareSdlFrame(renderer, draw);
            if (draw)
                bench::FinishDrawing(renderer);
        });
    gWindowVisible = 1;
    SetFrameClock(nullptr);
    gDrawContext = nullptr;
    app.reset();
    gRenderer = nullptr;
    gWindow = nullptr;
    bench::ReportRatioToBaseline(state,
                                 std::string(draw ? "a frame with nothing to draw" : "a hidden window's frame") +
                                     " on " + stage.DriverName() + " (medians)",
                                 bench::Median(rounds.work) / frames * 1e6, "us",
                                 "bare SDL making the same calls", bench::Median(rounds.baseline) / frames * 1e6, 1.1);
}

} // namespace

int main(int argc, char** argv)
{
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv))
        benchmark::RegisterBenchmark((std::string("RunFrameNothingToDraw/") + bench::KindName(kind)).c_str(),
                                     RunFrameNothingToDraw, kind)
            ->ArgName("draw")
            ->Arg(0)
            ->Arg(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return bench::RunBenchmarks(argc, argv);
}
