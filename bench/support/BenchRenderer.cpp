/*
 * Gives benchmarks a hidden SDL window with a renderer, clocks, order statistics and reports
 * against goals. Building a Stage never throws on an SDL failure: it keeps the reason as text,
 * which ReadyFor turns into a skipped benchmark. After the drawing, FinishDrawing waits for the
 * renderer and CheckDrawn reads the picture back to prove that something was drawn. The collected
 * samples go through Median or Percentile into a report function, which leaves its verdict in the
 * state's label and counters.
 */
#include "BenchRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace bench {

std::vector<RendererKind> RenderersFromOption(int* argc, char** argv)
{
    // Both kinds run by default. When the option is repeated the last known value wins, and an
    // unknown value leaves the choice as it was.
    std::vector<RendererKind> kinds{RendererKind::Software, RendererKind::Accelerated};
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--renderer=", 11) == 0) {
            const std::string value = a + 11;
            if (value == "software")
                kinds = {RendererKind::Software};
            else if (value == "accelerated")
                kinds = {RendererKind::Accelerated};
            else if (value == "both")
                kinds = {RendererKind::Software, RendererKind::Accelerated};
            else
                std::fprintf(stderr, "unknown --renderer=%s (software, accelerated or both)\n", value.c_str());
            continue;
        }
        // Kept arguments slide down over the removed ones: {"bench", "--renderer=software", "x"}
        // becomes {"bench", "x"} with a count of 2. This has to happen before RunBenchmarks, which
        // refuses arguments that the library does not know.
        argv[out++] = argv[i];
    }
    *argc = out;
    argv[out] = nullptr;
    return kinds;
}

int RunBenchmarks(int argc, char** argv)
{
    // Initialize takes its own flags out of argv, so whatever remains afterwards is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

const char* KindName(RendererKind kind) { return kind == RendererKind::Software ? "software" : "accelerated"; }

Stage::Stage(RendererKind kind, int width, int height) : mWidth(width), mHeight(height)
{
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (kind == RendererKind::Software && !display)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    else if (kind == RendererKind::Accelerated) {
        if (!display) {
            mError = "the accelerated renderer needs a display: run under xvfb-run -a";
            return;
        }
        // A dummy driver inherited from the environment would keep SDL off the real display.
        unsetenv("SDL_VIDEODRIVER");
    }
    // Hints are read when the renderer is created, so they come first; the override priority also
    // beats environment variables of the same names.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, kind == RendererKind::Software ? "software" : "",
                            SDL_HINT_OVERRIDE);
    // With vsync on, presenting would wait for the screen's refresh and the timings would measure
    // that wait.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mError = SDL_GetError();
        return;
    }
    mWindow = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!mWindow) {
        mError = SDL_GetError();
        return;
    }
    mRenderer = SDL_CreateRenderer(mWindow, -1,
                                   kind == RendererKind::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!mRenderer) {
        mError = SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mRenderer, &info);
    // Asking for acceleration is not taken as proof: the flags of the renderer actually obtained
    // decide. Clearing mRenderer makes the other methods treat the stage as having none.
    if (kind == RendererKind::Accelerated && !(info.flags & SDL_RENDERER_ACCELERATED)) {
        mError = std::string("no accelerated renderer (got ") + info.name + ")";
        SDL_DestroyRenderer(mRenderer);
        mRenderer = nullptr;
    }
}

Stage::~Stage()
{
    // The renderer draws into the window, so it goes first.
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Stage::DriverName() const
{
    SDL_RendererInfo info{};
    if (!mRenderer || SDL_GetRendererInfo(mRenderer, &info) != 0)
        return "none";
    return info.name;
}

bool Stage::ReadyFor(benchmark::State& state) const
{
    if (Ok())
        return true;
    // The caller still has to leave the benchmark when this returns false.
    state.SkipWithError(mError.c_str());
    return false;
}

// Reads the current target, so call it before presenting, after which the back buffer's content is
// undefined. A failed read counts as 0 lit pixels.
long Stage::LitPixels() const
{
    if (!mRenderer)
        return 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), mWidth * 4) != 0)
        return 0;
    // The mask drops alpha, so opaque black (0xFF000000) counts as unlit.
    return static_cast<long>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; }));
}

void Stage::CheckDrawn(benchmark::State& state) const
{
    const long lit = LitPixels();
    state.counters["lit_pixels"] = static_cast<double>(lit);
    if (lit == 0)
        state.SkipWithError("nothing was drawn");
}

void FinishDrawing(SDL_Renderer* renderer)
{
    // Flushing only hands over the queued commands; reading one pixel back makes the call wait
    // until they have been carried out.
    SDL_RenderFlush(renderer);
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

double Now()
{
    // The steady clock has an arbitrary origin, so only differences between two calls mean
    // anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {
double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
} // namespace

double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// Sorts its own copy, leaving the caller's order alone. An even count averages the middle two: {4,
// 1, 3, 2} gives 2.5.
double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double Percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Interpolates between neighbours: for {10, 20, 30, 40, 50} and share 0.9, the position is
    // 3.6, giving 40 + 10 * 0.6 = 46.
    const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(samples.size() - 1);
    const size_t below = static_cast<size_t>(at);
    // At share 1 there is no next sample, so the index stays on the last one.
    const size_t above = std::min(below + 1, samples.size() - 1);
    return samples[below] + (samples[above] - samples[below]) * (at - static_cast<double>(below));
}

namespace {
std::string UpperGoalText(const std::string& what, double figure, double goal, const std::string& unit)
{
    char text[500];
    std::snprintf(text, sizeof text, "%s: %.3g %s, goal <= %.3g %s (%.2f of the goal, %s)", what.c_str(), figure,
                  unit.c_str(), goal, unit.c_str(), figure / goal, figure <= goal ? "met" : "NOT met");
    return text;
}
} // namespace

void ReportUpperGoal(benchmark::State& state, const std::string& what, double figure, double goal,
                     const std::string& unit)
{
    state.SetLabel(UpperGoalText(what, figure, goal, unit));
    state.counters["of_goal"] = figure / goal;
}

void ReportUpperGoalWithBaseline(benchmark::State& state, const std::string& what, double figure, double goal,
                                 const std::string& unit, const std::string& baselineWhat, double baseline)
{
    char text[500];
    std::snprintf(text, sizeof text, "; baseline %s: %.3g %s, ratio %.2f", baselineWhat.c_str(), baseline,
                  unit.c_str(), figure / baseline);
    // A later label replaces an earlier one, so both parts are joined and set once.
    state.SetLabel(UpperGoalText(what, figure, goal, unit) + text);
    state.counters["of_goal"] = figure / goal;
    state.counters["baseline"] = baseline;
    state.counters["vs_baseline"] = figure / baseline;
}

void ReportRatio(benchmark::State& state, const std::string& what, double ratio, double goal, bool atLeast)
{
    char text[600];
    // A ratio equal to the goal meets it either way; 1.8 against 2 is met only when atLeast is
    // false.
    const bool met = atLeast ? ratio >= goal : ratio <= goal;
    std::snprintf(text, sizeof text, "%s: ratio %.2f, goal %s %.2f (%s)", what.c_str(), ratio, atLeast ? ">=" : "<=",
                  goal, met ? "met" : "NOT met");
    state.SetLabel(text);
    state.counters["ratio"] = ratio;
}

void ReportRatioToBaseline(benchmark::State& state, const std::string& what, double figure, const std::string& unit,
                           const std::string& baselineWhat, double baseline, double goal, bool atLeast)
{
    char text[500];
    std::snprintf(text, sizeof text, "%s: %.3g %s; baseline %s: %.3g %s", what.c_str(), figure, unit.c_str(),
                  baselineWhat.c_str(), baseline, unit.c_str());
    // A figure of 3 against a baseline of 2 reports 1.5; a baseline of zero or less reports 0
    // instead of dividing.
    ReportRatio(state, text, baseline > 0 ? figure / baseline : 0, goal, atLeast);
    state.counters["baseline"] = baseline;
}

} // namespace bench
