// The cut-scene player's cost per 1366 x 768 frame on the main thread, each
// against its baseline in the same rounds, alternating (medians):
//  - the conversion of a decoded frame (RGB, three bytes a pixel) into the
//    image's pixel words, against the plain conversion one pixel at a time
//    (goal: ratio at most 0.8; the player converts with libyuv's vector
//    code);
//  - the same for the alpha layout (colour above, alpha below), which the
//    player converts in one plain pass like the baseline (goal: within
//    1.1 x of it);
//  - a whole Intro::Draw that shows a new frame (take it from the queue,
//    convert, commit to the texture, draw it over the screen), flushed and
//    waited for, on the software and the accelerated renderer
//    (--renderer=software|accelerated|both; the accelerated one under
//    `xvfb-run -a`), timed only for the draws that show a frame (decoding
//    runs on the library's worker). Baseline: the same steps done plainly,
//    the clip's next picture taken from its queue, converted one pixel at a
//    time, put into the same texture and drawn by bare SDL issuing the
//    player's drawing calls.
//    Goal: within 1.1 x of it (every frame of a cut-scene pays it).
// Run by hand: build/bench/bench_intro_draw
#include "BenchRenderer.h"
#include "SdlRecorder.h"
#include "support/TempGameDir.h"
#include "ClipWriter.h"
#include "Pictures.h"
#include "base/Globals.h"
#include "app/GameApp.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "menu/Intro.h"
#include "menu/IntroFrame.h"
#include "video/VideoClip.h"
#include "video/VideoFrame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr double kGoalRatio = 0.8;

// The conversion written plainly, one pixel at a time: the baseline.
void PlainConvert(const uint8_t* rgb, int width, int height, bool alphaBelow, uint32_t* out)
{
    const int rows = alphaBelow ? height / 2 : height;
    const size_t count = static_cast<size_t>(rows) * width;
    const uint8_t* alpha = rgb + count * 3;
    for (size_t i = 0; i < count; ++i, rgb += 3, alpha += 3)
        out[i] = (alphaBelow ? uint32_t(alpha[0]) << 24 : 0xFF000000u) | uint32_t(rgb[0]) << 16 |
                 uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

std::vector<uint8_t> Frame(int height)
{
    makeclip::Picture p = makeclip::NoisePicture(kWidth, height, 3);
    return std::vector<uint8_t>(p.begin(), p.end());
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Ours and the plain conversion, alternating within one run; the ratio of
// the two medians is printed beside the goal.
void Convert(benchmark::State& state, bool alphaBelow)
{
    const int height = alphaBelow ? kHeight * 2 : kHeight;
    const std::vector<uint8_t> rgb = Frame(height);
    std::vector<uint32_t> ours(static_cast<size_t>(kWidth) * kHeight), plain(ours.size());
    std::vector<double> oursMs, plainMs;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Kite::ConvertVideoFrame(rgb.data(), kWidth, height, alphaBelow, ours.data());
        auto t1 = std::chrono::steady_clock::now();
        PlainConvert(rgb.data(), kWidth, height, alphaBelow, plain.data());
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(plain.data());
        oursMs.push_back(Milliseconds(t1 - t0));
        plainMs.push_back(Milliseconds(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (ours != plain)
        state.SkipWithError("the conversions differ");
    if (alphaBelow)
        bench::ReportRatioToBaseline(state, "alpha layout converted (medians)", bench::Median(oursMs), "ms",
                                     "the plain conversion", bench::Median(plainMs), 1.1);
    else
        bench::ReportRatioToBaseline(state, "frame converted (medians)", bench::Median(oursMs), "ms",
                                     "the plain conversion", bench::Median(plainMs), kGoalRatio);
}

// A temporary game folder with a 1366 x 768 clip and the game application
// on a stage of the renderer's kind, removed at the end of the run.
struct Game {
    bench::Stage stage;
    TempGameDir folder; // the working directory while the run lasts
    std::unique_ptr<Kite::GameApp> app;
    explicit Game(bench::RendererKind kind) : stage(kind)
    {
        if (!stage.Ok())
            return;
        const std::string& path = folder.Path();
        std::filesystem::create_directories(path + "/video");
        std::filesystem::create_directories(path + "/data/lua");
        makeclip::ClipSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.fpsNumerator = 30;
        s.quality = 40;
        makeclip::ClipWriter writer(s);
        for (int k = 0; k < 60; ++k) {
            makeclip::Picture p = makeclip::LanternScene(kWidth, kHeight, k, 60);
            writer.AddFrame(p.data(), kWidth * 3);
        }
        if (!makeclip::SaveFile(path + "/video/scene.ogv", writer.Finish()))
            std::abort();
        gWindow = stage.Window();
        gRenderer = stage.Renderer();
        app = std::make_unique<Kite::GameApp>();
        app->mRenderer = gRenderer;
    }
    ~Game()
    {
        if (!app)
            return;
        app.reset();
        gRenderer = nullptr;
        gWindow = nullptr;
    }
};

void IntroDraw(benchmark::State& state, bench::RendererKind kind)
{
    Game game(kind);
    if (!game.stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = game.stage.Renderer();
    DrawContext dc;
    dc.SetRenderer(renderer);
    dc.SetWindowSize(kWidth, kHeight);
    std::vector<uint32_t> plain(static_cast<size_t>(kWidth) * kHeight);
    bench::SdlRecording recording;
    OwnedPtr<Kite::Intro> intro;
    std::vector<double> engine, baseline;
    for (auto _ : state) {
        double seconds = 0;
        while (seconds == 0) {
            if (!intro || intro->bEnding)
                intro = Kite::OwnIntro(new Kite::Intro(game.app.get(), "scene", false, false, false, true));
            intro->Update(100.0f / 30.0f);
            // Waits for the worker's next picture, then draws it.
            while (!intro->bEnding && !(intro->mClip && intro->mClip->GetNextFrame()))
                std::this_thread::yield();
            bench::ClearAndFinish(renderer);
            const int before = intro->mFrameCount;
            const double t0 = bench::Now();
            recording.Start();
            intro->Draw(&dc, nullptr);
            dc.Flush();
            recording.Stop();
            bench::FinishDrawing(renderer);
            const double t1 = bench::Now();
            if (intro->mFrameCount != before && intro->mImage)
                seconds = t1 - t0 - recording.CopySeconds();
        }
        engine.push_back(seconds);
        state.SetIterationTime(seconds);
        // The baseline takes the clip's next picture too (the worker then
        // starts on another, as it does after the player's take).
        intro->Update(100.0f / 30.0f);
        while (!intro->bEnding && !(intro->mClip && intro->mClip->GetNextFrame()))
            std::this_thread::yield();
        if (intro->bEnding)
            continue;
        bench::ClearAndFinish(renderer);
        const double t0 = bench::Now();
        Kite::Video::VideoFrame* frame = intro->mClip->GetNextFrame();
        PlainConvert(frame->GetBuffer(), kWidth, kHeight, false, plain.data());
        intro->mClip->PopFrame();
        SDL_UpdateTexture(intro->mImage->GetTexture(), nullptr, plain.data(), kWidth * 4);
        recording.Replay();
        bench::FinishDrawing(renderer);
        baseline.push_back(bench::Now() - t0);
    }
    state.counters["draws"] = static_cast<double>(recording.Draws());
    intro->Draw(&dc, nullptr);
    dc.Flush();
    game.stage.CheckDrawn(state);
    intro.reset();
    bench::ReportRatioToBaseline(state, "a new frame shown on " + game.stage.DriverName() + " (medians)",
                                 bench::Median(engine) * 1e3, "ms",
                                 "the next picture taken, converted plainly, put into the texture, drawn by bare SDL",
                                 bench::Median(baseline) * 1e3, 1.1);
}

} // namespace

int main(int argc, char** argv)
{
    const auto kinds = bench::RenderersFromOption(&argc, argv);
    benchmark::RegisterBenchmark("Convert/opaque", Convert, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("Convert/alpha_layout", Convert, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    for (bench::RendererKind kind : kinds)
        benchmark::RegisterBenchmark((std::string("IntroDraw/") + bench::KindName(kind)).c_str(), IntroDraw, kind)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    return bench::RunBenchmarks(argc, argv);
}
