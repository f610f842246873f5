// Two board puzzles at their heaviest: the maze's draw over a 64 x 64 map
// (the scene's main pass, hedges, the figure in its window and the fog over
// every cell) on the software and the accelerated renderer
// (--renderer=software|accelerated|both; the accelerated one under
// `xvfb-run -a`), with bare SDL issuing the same drawing calls as the
// baseline measured in the same run; and the virus field's update with 200
// bodies (viruses and resting bubbles), with one plain sweep over all pairs
// of bodies as the baseline. Goals: the maze draw under 4 ms (a quarter of
// the 16 ms frame) on both renderers, the virus update under 2 ms.
#include "BenchFiles.h"
#include "BenchPuzzleHost.h"
#include "AppView.h"
#include "BenchRenderer.h"
#include "SdlRecorder.h"
#include "app/AppBase.h"
#include "base/Globals.h"
#include "base/Random.h"
#include "effects/EventListener.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "puzzles/PuzzleCatalogue.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/board/Maze.h"
#include "puzzles/board/Virus.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::WriteFile;

std::string Obj(const std::string& name, int x, int y, int w, int h, int fx = 0, int fy = 0)
{
    return "<object><properties name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><frame x=\"" + std::to_string(fx) + "\" y=\"" + std::to_string(fy) + "\" w=\"" + std::to_string(w) +
           "\" h=\"" + std::to_string(h) + "\"/></object>";
}

using BenchHost = bench::PuzzleHost;

// The game folder: one 128 x 64 atlas whose left half is the 64 x 64 map
// (every fifth cell a hedge, in diagonal rows) and whose right half is
// opaque sprite picture.
struct Folder {
    Folder()
    {
        dir = bench::EnterNewGameFolder("/tmp/kite-bench-board-XXXXXX");
        const std::string tga = bench::Tga(128, 64, [](int x, int y) -> uint32_t {
            if (x >= 64)
                return 0xFF60A040u;
            const bool hedge = (x * 7 + y * 3) % 5 == 0 && !(x == 15 && y == 5);
            return hedge ? 0xFF0000FFu : 0xFF000000u;
        });
        std::string maze = Obj("MAP", 10, 10, 64, 64) + Obj("FRONT", 320, 470, 20, 10, 64) +
                           Obj("BUSH_1", 0, 0, 30, 30, 64) + Obj("SMOKE", 0, 0, 40, 40, 64) +
                           Obj("OK", 600, 40, 20, 20, 64) + Obj("BACKDROP", 320, 240, 64, 64, 64);
        for (int f = 0; f < 3; ++f)
            for (int d = 0; d < 4; ++d)
                maze += Obj("WALK" + std::to_string(f) + "_" + std::to_string(d), 0, 0, 16, 40, 64);
        const std::string virus = Obj("VIDEO_VIRUS_3", 320, 240, 48, 48, 64) +
                                  Obj("VIDEO_BACILA", 320, 240, 48, 48, 64) + Obj("SELECTION", 320, 240, 48, 48, 64);
        for (const auto& [name, objects] : {std::pair<std::string, std::string>{"bench_maze", maze},
                                            std::pair<std::string, std::string>{"bench_virus", virus}}) {
            WriteFile("data/xml/" + name + ".xml", "<resource>" + objects + "</resource>");
            bench::WriteScenePicture(name, tga);
        }
        InitLua();
    }
    fs::path dir;
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

// The maze's draw over a 64 x 64 map on one renderer: with the scene at
// the widescreen offset (the figure's start cell then lies off the screen)
// or, for range(0) 1, moved so that the figure stands in view while the fog
// round it thins. Each frame is recorded and replayed as bare SDL (the same
// calls with the same textures and states, issued straight to SDL), so the
// ratio compares the same drawing; both are flushed and waited for.
void MazeDraw64(benchmark::State& state, bench::RendererKind kind)
{
    const bool figureInView = state.range(0) != 0;
    TheFolder();
    bench::AppView view(kind);
    if (!view.stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = view.stage.Renderer();
    Kite::McfFile scene("bench_maze", false);
    scene.LoadImages();
    scene.fOffsetX = figureInView ? -600 : 171;
    scene.fOffsetY = figureInView ? -610 : 0;
    BenchHost host;
    auto puzzle = Kite::MakeScreenPuzzle("maze", &scene, host);
    auto* maze = dynamic_cast<Kite::CMaze*>(puzzle.get());
    DrawContext& dc = view.dc;
    puzzle->Draw(&dc); // builds the grid
    if (!maze || maze->Cells().size() != 64u * 64u) {
        state.SkipWithError("no 64 x 64 grid");
        return;
    }
    bench::SdlRecording recording;
    std::vector<double> engine, bare;
    for (auto _ : state) {
        puzzle->Update(2);
        const bench::FrameTimes times = bench::TimeAgainstBareSdl(renderer, recording, [&] {
            puzzle->Draw(&dc);
            dc.Flush();
        });
        engine.push_back(times.engine);
        bare.push_back(times.bare);
        state.SetIterationTime(times.engine);
    }
    bench::ClearAndFinish(renderer);
    puzzle->Draw(&dc);
    dc.Flush();
    view.stage.CheckDrawn(state);
    const double engineMs = bench::Median(engine) * 1e3, bareMs = bench::Median(bare) * 1e3;
    state.counters["maze_ms"] = engineMs;
    state.counters["triangles"] = static_cast<double>(recording.Triangles());
    state.counters["draws"] = static_cast<double>(recording.Draws());
    bench::ReportUpperGoalWithBaseline(
        state,
        std::string("maze draw, 4096 cells") + (figureInView ? ", fog thinning in view" : "") + ", on " +
            view.stage.DriverName() + " (medians)",
        engineMs, 4.0, "ms", "bare SDL issuing the same calls", bareMs);
    puzzle.reset();
}

void BM_VirusUpdate200(benchmark::State& state)
{
    TheFolder();
    bench::AppView view(bench::RendererKind::Software);
    if (!view.stage.ReadyFor(state))
        return;
    Kite::McfFile scene("bench_virus", false);
    scene.fOffsetX = 171;
    BenchHost host;
    auto puzzle = Kite::MakeScreenPuzzle("Virus", &scene, host);
    auto* virus = dynamic_cast<Kite::CVirus*>(puzzle.get());
    // 200 bodies: 20 viruses and 180 bubbles, spread over the field.
    auto fill = [&] {
        auto& bodies = virus->Bodies();
        bodies.clear();
        Kite::SRand(7);
        for (int i = 0; i < 200; ++i) {
            Kite::VirusBody b;
            b.x = static_cast<float>(Kite::Rand() % 580 + 30);
            b.y = static_cast<float>(Kite::Rand() % 420 + 30);
            b.size = i < 20 ? 50.0f : static_cast<float>(Kite::Rand() % 40 + 20);
            b.kind = i < 20 ? Kite::VirusBody::kVirus : Kite::VirusBody::kBubble;
            b.scale = i < 20 ? 0.8f : 0.9f;
            b.vx = i < 20 ? 70.0f : 0.0f;
            b.vy = i < 20 ? 70.0f : 0.0f;
            bodies.push_back(b);
        }
    };
    fill();
    Clock::duration updateTime{}, sweepTime{};
    double sink = 0;
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 500 == 0) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        puzzle->Update(2);
        auto t1 = Clock::now();
        // Baseline: one sweep over all pairs, the distance of each.
        const auto& bodies = virus->Bodies();
        for (size_t a = 0; a < bodies.size(); ++a)
            for (size_t b = 0; b < bodies.size(); ++b)
                sink += std::sqrt((bodies[a].x - bodies[b].x) * (bodies[a].x - bodies[b].x) +
                                  (bodies[a].y - bodies[b].y) * (bodies[a].y - bodies[b].y));
        auto t2 = Clock::now();
        updateTime += t1 - t0;
        sweepTime += t2 - t1;
    }
    benchmark::DoNotOptimize(sink);
    const double update_ms = std::chrono::duration<double, std::milli>(updateTime).count() / state.iterations();
    const double sweep_ms = std::chrono::duration<double, std::milli>(sweepTime).count() / state.iterations();
    state.counters["update_ms"] = update_ms;
    state.counters["pair_sweep_ms"] = sweep_ms;
    state.counters["update_vs_sweep"] = sweep_ms > 0 ? update_ms / sweep_ms : 0;
    bench::ReportUpperGoal(state, "virus update, 200 bodies", update_ms, 2.0, "ms");
    puzzle.reset();
}

} // namespace

int main(int argc, char** argv)
{
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv))
        benchmark::RegisterBenchmark((std::string("MazeDraw64/") + bench::KindName(kind)).c_str(), MazeDraw64, kind)
            ->ArgName("figure_in_view")
            ->Arg(0)
            ->Arg(1)
            ->UseManualTime()
            ->Iterations(60)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("VirusUpdate200", BM_VirusUpdate200)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
