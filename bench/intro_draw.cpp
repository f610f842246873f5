// The cut-scene player's cost per 1366 x 768 frame on the main thread:
//  - the conversion of a decoded frame (RGB, three bytes a pixel) into the
//    image's pixel words, against the plain conversion one pixel at a time
//    in the same run (goal: ratio at most 0.8; the player converts with
//    libyuv's vector code);
//  - the same for the alpha layout (colour above, alpha below), which the
//    player converts in one plain pass (ratio about 1);
//  - a whole Intro::Draw that shows a new frame (take, convert, commit to
//    the texture) on the software renderer, timed only for the draws that
//    show a frame (decoding runs on the library's worker).
// Run by hand: build/bench/bench_intro_draw
#include "ClipWriter.h"
#include "Pictures.h"
#include "base/Globals.h"
#include "app/GameApp.h"
#include "graphics/DrawContext.h"
#include "menu/Intro.h"
#include "menu/IntroFrame.h"
#include "video/VideoClip.h"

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
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double a = median(oursMs), b = median(plainMs);
    state.counters["ms_per_frame"] = a;
    state.counters["plain_ms"] = b;
    state.counters["ratio"] = a / b;
    if (!alphaBelow)
        state.SetLabel("goal: ratio <= " + std::to_string(kGoalRatio).substr(0, 3));
}

// A temporary game folder with a 1366 x 768 clip, removed at exit.
struct Game {
    std::string path;
    std::string previous;
    std::unique_ptr<Kite::GameApp> app;
    Game()
    {
        previous = std::filesystem::current_path().string();
        path = (std::filesystem::temp_directory_path() / "kite-intro-bench-XXXXXX").string();
        if (!mkdtemp(path.data()))
            std::abort();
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
        std::filesystem::current_path(path);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            std::abort();
        gWindow = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        gRenderer = gWindow ? SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!gRenderer)
            std::abort();
        app = std::make_unique<Kite::GameApp>();
        app->mRenderer = gRenderer;
    }
    ~Game()
    {
        app.reset();
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void IntroDraw(benchmark::State& state)
{
    static Game game;
    DrawContext dc;
    dc.SetRenderer(gRenderer);
    dc.SetWindowSize(kWidth, kHeight);
    OwnedPtr<Kite::Intro> intro;
    for (auto _ : state) {
        if (!intro || intro->bEnding)
            intro = Kite::OwnIntro(new Kite::Intro(game.app.get(), "scene", false, false, false, true));
        intro->Update(100.0f / 30.0f);
        const int before = intro->mFrameCount;
        double ms = 0;
        while (intro->mFrameCount == before && !intro->bEnding) {
            auto t0 = std::chrono::steady_clock::now();
            intro->Draw(nullptr, nullptr);
            auto t1 = std::chrono::steady_clock::now();
            if (intro->mFrameCount != before)
                ms = Milliseconds(t1 - t0);
            else
                std::this_thread::yield();
        }
        state.SetIterationTime(ms / 1000.0);
    }
    intro.reset();
}

} // namespace

BENCHMARK_CAPTURE(Convert, opaque, false)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Convert, alpha_layout, true)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(IntroDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
