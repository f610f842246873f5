#pragma once
// What the drawing benchmarks share: the renderer named on the command line
// (--renderer=software, --renderer=accelerated or --renderer=both, the
// default), a hidden 1366 x 768 window with that renderer, a check that
// pixels were drawn, medians of interleaved rounds and the goal printed
// beside a figure.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

enum class RendererKind { Software, Accelerated };

// Runs the registered benchmarks with the program's other arguments; the
// program's exit status.
int RunBenchmarks(int argc, char** argv);

// Reads and removes --renderer=... from the arguments.
std::vector<RendererKind> RenderersFromOption(int* argc, char** argv);
const char* KindName(RendererKind kind);

// SDL video started for the kind (the dummy video driver for the software
// renderer when there is no display), a hidden window and the renderer;
// everything is shut down again by the destructor. The accelerated renderer
// is what the game asks for (SDL_RENDERER_ACCELERATED): OpenGL on Mesa under
// `xvfb-run -a`.
class Stage {
public:
    explicit Stage(RendererKind kind, int width = 1366, int height = 768);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // False with a reason in Error() when the renderer could not be made
    // (the accelerated one needs a display).
    bool Ok() const { return mRenderer != nullptr; }
    const std::string& Error() const { return mError; }
    SDL_Window* Window() const { return mWindow; }
    SDL_Renderer* Renderer() const { return mRenderer; }
    // The driver SDL chose ("software", "opengl", ...).
    std::string DriverName() const;
    // Skips the benchmark with the reason when the stage is not usable.
    bool ReadyFor(benchmark::State& state) const;
    // Pixels of the target that are not black, read back now (call before
    // presenting).
    long LitPixels() const;
    // Sets the "lit" counter; skips with an error when nothing was drawn.
    void CheckDrawn(benchmark::State& state) const;

private:
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::string mError;
    int mWidth, mHeight;
};

// Draws everything queued and waits until it is on the target: a flush
// and one pixel read back (an accelerated renderer draws asynchronously).
void FinishDrawing(SDL_Renderer* renderer);

// Seconds on the monotonic clock.
double Now();
// CPU seconds of the calling thread, and of the whole process (every
// thread: a renderer's own workers included).
double ThreadCpuSeconds();
double ProcessCpuSeconds();
// The value below which the given share (0..1) of the samples lie.
double Percentile(std::vector<double> samples, double share);
// The median of a list of samples (0 for none).
double Median(std::vector<double> samples);

// Seconds of the work and of its baseline, one sample of each per round.
struct Rounds {
    std::vector<double> work, baseline;
};
// Runs the work and then its baseline once in every round of the state,
// alternating, so that both see the same load on the machine; the work's
// seconds are the round's manual time.
template <typename Work, typename Baseline>
Rounds TimeRounds(benchmark::State& state, Work work, Baseline baseline)
{
    Rounds rounds;
    for (auto _ : state) {
        const double t0 = Now();
        work();
        const double t1 = Now();
        baseline();
        const double t2 = Now();
        rounds.work.push_back(t1 - t0);
        rounds.baseline.push_back(t2 - t1);
        state.SetIterationTime(t1 - t0);
    }
    return rounds;
}

// Label of a result with its goal, e.g. "goal <= 8 ms: 6.1 ms (0.76 of the
// goal)"; the ratio is also set as the counter "ratio".
void ReportUpperGoal(benchmark::State& state, const std::string& what, double figure, double goal,
                     const std::string& unit);
// ReportUpperGoal for a median figure, followed by the median of its
// baseline from the same rounds and the ratio of the two (the counters
// "baseline" and "vs_baseline").
void ReportUpperGoalWithBaseline(benchmark::State& state, const std::string& what, double figure, double goal,
                                 const std::string& unit, const std::string& baselineWhat, double baseline);
// A ratio against a baseline that must reach at least (or at most) goal.
void ReportRatio(benchmark::State& state, const std::string& what, double ratio, double goal, bool atLeast);
// A figure whose goal is its ratio to the baseline from the same rounds, at
// most (or at least) goal: "what: 4.1 ms; baseline <baselineWhat>: 3.9 ms:
// ratio 1.05, goal <= 1.1 (met)"; the counters "baseline" and "ratio".
void ReportRatioToBaseline(benchmark::State& state, const std::string& what, double figure, const std::string& unit,
                           const std::string& baselineWhat, double baseline, double goal, bool atLeast = false);

} // namespace bench
