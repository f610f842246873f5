// Drawing throughput on the software and the accelerated renderer
// (--renderer=software|accelerated|both): triangles through the drawing
// context's batch against a bare geometry loop with the same vertices, and
// glyphs of DrawStringEx with the sample game's small font against bare SDL
// issuing the same calls (recorded and replayed). Each frame is flushed and
// waited for; the two alternate in the same rounds and the figures are
// medians; each run checks that pixels were drawn. Goal: within 1.1 x the
// bare SDL frame (the batch and the font's own work at most a tenth of the
// drawing).
#include "BenchRenderer.h"
#include "SdlRecorder.h"
#include "app/AppBase.h"
#include "base/FileUtil.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageFont.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTrianglesPerFrame = 2000;

// An application base and a drawing context on a stage, a 16 x 16 sprite
// with soft alpha and 1000 small quads spread over the screen.
struct Scene {
    explicit Scene(bench::Stage& stage)
    {
        gRenderer = stage.Renderer();
        app = std::make_unique<Kite::AppBase>();
        app->mRenderer = stage.Renderer();
        dc = std::make_unique<DrawContext>();
        dc->SetRenderer(stage.Renderer());
        dc->SetWindowSize(1366, 768);
        gDrawContext = dc.get();

        sprite = std::make_unique<Kite::MemoryImage>();
        sprite->SetSize(16, 16);
        uint32_t* bits = sprite->GetBits();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                bits[y * 16 + x] = (static_cast<uint32_t>((x + y) * 8) << 24) | 0xFFC080u;
        sprite->CommitBits();

        for (int i = 0; i < kTrianglesPerFrame / 2; ++i) {
            float x = static_cast<float>((i * 97) % 1340), y = static_cast<float>((i * 61) % 740);
            TriVertex a{x, y, 0, 0xFFFFFFFF, 0, 0}, b{x + 24, y, 0, 0xFFFFFFFF, 1, 0},
                c{x + 24, y + 24, 0, 0xFFFFFFFF, 1, 1}, d{x, y + 24, 0, 0xFFFFFFFF, 0, 1};
            for (const TriVertex& v : {a, b, c, a, c, d}) {
                triangles.push_back(v);
                bare.push_back(SDL_Vertex{SDL_FPoint{v.x, v.y}, SDL_Color{255, 255, 255, 255}, SDL_FPoint{v.u, v.v}});
            }
        }
    }
    ~Scene()
    {
        gDrawContext = nullptr;
        sprite.reset();
        dc.reset();
        app.reset();
        gRenderer = nullptr;
    }
    std::unique_ptr<Kite::AppBase> app;
    std::unique_ptr<DrawContext> dc;
    std::unique_ptr<Kite::MemoryImage> sprite;
    std::vector<TriVertex> triangles;
    std::vector<SDL_Vertex> bare;
};

void Clear(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

// Triangles handed to the batch in calls of `range(0)` triangles; every
// frame is also drawn by one bare geometry call, interleaved, for the ratio.
void BatchTriangles(benchmark::State& state, bench::RendererKind kind)
{
    bench::Stage stage(kind);
    if (!stage.ReadyFor(state))
        return;
    Scene s(stage);
    SDL_Renderer* renderer = stage.Renderer();
    SDL_Texture* texture = s.sprite->GetTexture();
    const int perCall = static_cast<int>(state.range(0));
    std::vector<double> engine, bare;
    for (auto _ : state) {
        const double t0 = bench::Now();
        for (int first = 0; first < kTrianglesPerFrame; first += perCall)
            s.dc->DrawTriangles(s.sprite.get(), s.triangles.data() + first * 3,
                                std::min(perCall, kTrianglesPerFrame - first));
        s.dc->Flush();
        bench::FinishDrawing(renderer);
        const double t1 = bench::Now();
        SDL_RenderGeometry(renderer, texture, s.bare.data(), static_cast<int>(s.bare.size()), nullptr, 0);
        bench::FinishDrawing(renderer);
        const double t2 = bench::Now();
        engine.push_back(t1 - t0);
        bare.push_back(t2 - t1);
        state.SetIterationTime(t1 - t0);
    }
    Clear(renderer);
    s.dc->DrawTriangles(s.sprite.get(), s.triangles.data(), kTrianglesPerFrame);
    s.dc->Flush();
    stage.CheckDrawn(state);
    state.SetItemsProcessed(state.iterations() * kTrianglesPerFrame);
    bench::ReportRatioToBaseline(state, "2000 triangles through the batch on " + stage.DriverName() + " (medians)",
                                 bench::Median(engine) * 1e3, "ms", "one bare geometry call of the same vertices",
                                 bench::Median(bare) * 1e3, 1.1);
}

void DrawStringEx(benchmark::State& state, bench::RendererKind kind)
{
    bench::Stage stage(kind);
    if (!stage.ReadyFor(state))
        return;
    Scene s(stage);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(KITE_GAME_SOURCE_DIR);
    Kite::ImageFont font(s.app.get(), "data/fonts/small.txt");
    std::filesystem::current_path(previous);
    if (!font.IsInitialized()) {
        state.SkipWithError("the sample font did not load");
        return;
    }
    const std::string text = "The lantern flickered as the clock in the hall struck twelve.";
    bench::SdlRecording recording;
    std::vector<double> engine, bare;
    for (auto _ : state) {
        const bench::FrameTimes times = bench::TimeAgainstBareSdl(stage.Renderer(), recording, [&] {
            font.DrawStringEx(s.dc.get(), 20, 100, text, Color(255, 255, 255), nullptr, nullptr, nullptr);
            s.dc->Flush();
        });
        engine.push_back(times.engine);
        bare.push_back(times.bare);
        state.SetIterationTime(times.engine);
    }
    Clear(stage.Renderer());
    font.DrawStringEx(s.dc.get(), 20, 100, text, Color(255, 255, 255), nullptr, nullptr, nullptr);
    s.dc->Flush();
    stage.CheckDrawn(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["draws"] = static_cast<double>(recording.Draws());
    bench::ReportRatioToBaseline(state, "a line of " + std::to_string(text.size()) + " glyphs (two layers each) on " + stage.DriverName() + " (medians)",
                                 bench::Median(engine) * 1e6, "us", "bare SDL issuing the same calls",
                                 bench::Median(bare) * 1e6, 1.1);
}

} // namespace

int main(int argc, char** argv)
{
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv)) {
        const std::string suffix = std::string("/") + bench::KindName(kind);
        benchmark::RegisterBenchmark(("BatchTriangles" + suffix).c_str(), BatchTriangles, kind)
            ->ArgName("per_call")
            ->Arg(2)
            ->Arg(100)
            ->Arg(2000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DrawStringEx" + suffix).c_str(), DrawStringEx, kind)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
