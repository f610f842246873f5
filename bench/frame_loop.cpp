// The frame loop's own cost per frame with nothing to draw: event drain,
// touch handling, time step, update and draw through an empty widget list,
// clear and present on the software renderer. The pacing sleep is left out
// (the clock does not sleep), so the figure is the CPU work beyond it.
#include "app/AppBase.h"
#include "app/FrameLoop.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class NoSleepClock : public FrameClock {
public:
    uint32_t Ticks() override { return SDL_GetTicks(); }
    void Delay(uint32_t) override {}
};

// With draw = 0 the window counts as hidden: events, touch, time step and
// pacing only. With draw = 1 the update, the clear and the present run too.
void BM_RunFrameNothingToDraw(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    gWindow = SDL_CreateWindow("", 0, 0, 1366, 768, 0);
    gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    gWindowWidth = 1366;
    gWindowHeight = 768;
    auto* app = new Kite::AppBase();
    DrawContext dc;
    dc.SetRenderer(gRenderer);
    gDrawContext = &dc;
    NoSleepClock clock;
    SetFrameClock(&clock);
    gWindowVisible = state.range(0) ? 1 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunFrame());
    gWindowVisible = 1;
    SetFrameClock(nullptr);
    gDrawContext = nullptr;
    delete app;
    SDL_DestroyRenderer(gRenderer);
    SDL_DestroyWindow(gWindow);
    gRenderer = nullptr;
    gWindow = nullptr;
    SDL_Quit();
}
BENCHMARK(BM_RunFrameNothingToDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
