// Two board puzzles at their heaviest: the maze's draw over a 64 x 64 map
// (the scene's main pass, hedges, the figure in its window and the fog over
// every cell) on the software and the accelerated renderer
// (--renderer=software|accelerated|both; the accelerated one under
// `xvfb-run -a`), with bare SDL issuing the same drawing calls as the
// baseline measured in the same run; and the virus field's update with 200
// bodies (viruses and resting bubbles), with the same steps written plainly
// over arrays as the baseline (checked to move every body to the same place
// before the timing starts). Goals: the maze draw under 4 ms (a quarter of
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

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    const bench::GameFolder game; // entered before the files below are written
    Folder()
    {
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

// The virus field's update written plainly over arrays: the steps the
// puzzle takes for viruses and finished bubbles (no bubble growing, no
// sounds), three passes of the walls, the moves and the catch timer (first
// pass only) and every pair in contact pushed apart. The baseline of the
// virus bench: it leaves the bodies where the puzzle leaves them.
class PlainVirusField {
public:
    explicit PlainVirusField(const std::vector<Kite::VirusBody>& bodies)
    {
        for (const Kite::VirusBody& b : bodies) {
            mX.push_back(b.x);
            mY.push_back(b.y);
            mVx.push_back(b.vx);
            mVy.push_back(b.vy);
            mHalf.push_back(b.size / 2);
            mExtent.push_back(b.scale * b.size);
            mBubble.push_back(b.kind == Kite::VirusBody::kBubble);
            mSettled.push_back(b.settled);
            mCaught.push_back(b.caught);
            mTimer.push_back(b.timer);
            mStay.push_back(b.stay);
            mSampleX.push_back(b.sampleX);
            mSampleY.push_back(b.sampleY);
        }
    }

    // One update of `elapsed` hundredths; true while a virus is free.
    bool Update(float elapsed)
    {
        const float seconds = elapsed * 0.01f;
        mCollisionTimer -= seconds;
        size_t free = 0;
        for (int pass = 0; pass < 3; ++pass) {
            free = 0;
            for (size_t m = 0; m < mX.size(); ++m) {
                free += !mBubble[m] && !mCaught[m];
                if (!mSettled[m])
                    Move(m, pass, elapsed, seconds);
            }
        }
        return free > 0;
    }

    bool SamePlaces(const std::vector<Kite::VirusBody>& bodies) const
    {
        if (bodies.size() != mX.size())
            return false;
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].x != mX[i] || bodies[i].y != mY[i])
                return false;
        return true;
    }

private:
    static constexpr float kLeft = 15, kRight = 620, kTop = 10, kFloor = 460;

    void Move(size_t m, int pass, float elapsed, float seconds)
    {
        if (pass == 0 && mBubble[m])
            mVy[m] += elapsed;
        const float stepX = pass == 0 ? mVx[m] * seconds : 0, stepY = pass == 0 ? mVy[m] * seconds : 0;
        const float half = mHalf[m];
        bool moveX = true, moveY = true;
        if (mX[m] + stepX - half < kLeft || mX[m] + stepX + half > kRight) {
            const bool left = mX[m] + stepX - half < kLeft;
            mVx[m] = left ? std::fabs(mVx[m]) : -std::fabs(mVx[m]);
            moveX = false;
            if (!mBubble[m])
                mX[m] = left ? kLeft + half : kRight - half;
        }
        if (mY[m] + stepY - half < kTop || mY[m] + stepY + half > kFloor) {
            const bool top = mY[m] + stepY - half < kTop;
            mVy[m] = top ? std::fabs(mVy[m]) : mBubble[m] ? 0 : -std::fabs(mVy[m]);
            moveY = false;
            if (!mBubble[m])
                mY[m] = top ? kTop + half : kFloor - half;
        }
        if (pass == 0) {
            const float fromX = mX[m], fromY = mY[m];
            if (moveX)
                mX[m] += mVx[m] * seconds;
            if (moveY)
                mY[m] += mVy[m] * seconds;
            if (mBubble[m])
                Rest(m, fromX, fromY, seconds);
            else if (!mCaught[m])
                Sample(m, seconds);
        }
        for (size_t i = 0; i < mX.size(); ++i)
            if (i != m)
                Push(m, i, pass);
    }

    void Rest(size_t m, float fromX, float fromY, float seconds)
    {
        if (std::fabs(mX[m] - fromX) < 0.1f && std::fabs(mY[m] - fromY) < 0.1f) {
            mTimer[m] += seconds;
            mSettled[m] = mTimer[m] > 1;
        } else {
            mTimer[m] = 0;
        }
    }

    void Sample(size_t m, float seconds)
    {
        mTimer[m] -= seconds;
        if (mTimer[m] > 0)
            return;
        mTimer[m] = 0.5f;
        const float dx = mX[m] - mSampleX[m], dy = mY[m] - mSampleY[m];
        mStay[m] = dx * dx + dy * dy < 625 ? mStay[m] + 1 : 0;
        if (mStay[m] > 20) {
            mCaught[m] = true;
            mVx[m] *= 0.1f;
            mVy[m] *= 0.1f;
        }
        mSampleX[m] = mX[m];
        mSampleY[m] = mY[m];
    }

    // Body m pushed out of body i when they overlap (a bubble does not give
    // way to a virus), its speed turned away in the first pass.
    void Push(size_t m, size_t i, int pass)
    {
        const float reach = (mExtent[m] + mExtent[i]) / 2;
        const float dx = mX[i] - mX[m], dy = mY[i] - mY[m];
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (!(distance < reach) || (mBubble[m] && !mBubble[i]))
            return;
        const float nx = distance > 0 ? dx / distance : 1.0f, ny = distance > 0 ? dy / distance : 0.0f;
        if (pass == 0) {
            const float along = mVx[m] * nx + mVy[m] * ny;
            const float bounce = mBubble[m] && mBubble[i] ? 1.5f : 2.0f;
            mVx[m] -= bounce * along * nx;
            mVy[m] -= bounce * along * ny;
            if (!mBubble[m] && !mCaught[m] && !(mCollisionTimer > 0))
                mCollisionTimer = 2;
        }
        mX[m] = mX[i] - reach * nx;
        mY[m] = mY[i] - reach * ny;
    }

    std::vector<float> mX, mY, mVx, mVy, mHalf, mExtent, mTimer, mSampleX, mSampleY;
    std::vector<int> mStay;
    std::vector<char> mBubble, mSettled, mCaught;
    float mCollisionTimer = 0;
};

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
    // The baseline must leave every body where the puzzle leaves it.
    fill();
    PlainVirusField check(virus->Bodies());
    for (int i = 0; i < 200; ++i) {
        puzzle->Update(2);
        check.Update(2);
    }
    if (!check.SamePlaces(virus->Bodies())) {
        state.SkipWithError("the plain update does not move the bodies as the puzzle does");
        return;
    }
    fill();
    PlainVirusField plain(virus->Bodies());
    std::vector<double> update, baseline;
    bool free = true;
    int frames = 0;
    for (auto _ : state) {
        // The field starts again before everything rests.
        if (++frames % 500 == 0) {
            fill();
            plain = PlainVirusField(virus->Bodies());
        }
        const double t0 = bench::Now();
        puzzle->Update(2);
        const double t1 = bench::Now();
        free = plain.Update(2);
        const double t2 = bench::Now();
        update.push_back(t1 - t0);
        baseline.push_back(t2 - t1);
        state.SetIterationTime(t1 - t0);
    }
    benchmark::DoNotOptimize(free);
    const double updateMs = bench::Median(update) * 1e3, plainMs = bench::Median(baseline) * 1e3;
    state.counters["update_ms"] = updateMs;
    bench::ReportUpperGoalWithBaseline(state, "virus update, 200 bodies (medians)", updateMs, 2.0, "ms",
                                       "the same steps written plainly over arrays", plainMs);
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
    benchmark::RegisterBenchmark("VirusUpdate200", BM_VirusUpdate200)->UseManualTime()->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
