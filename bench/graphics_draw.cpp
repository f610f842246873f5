// Drawing throughput on the software renderer: triangles through the
// drawing context's batch against a bare geometry loop with the same
// vertices, and glyphs of DrawStringEx with the sample game's small font.
#include "app/Globals.h"
#include "framework/AppBase.h"
#include "framework/FileUtil.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageFont.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kTrianglesPerFrame = 2000;

// A hidden window with a software renderer, an application base and a
// drawing context, made once for the program.
struct Stage {
    Stage()
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        gRenderer = renderer;
        app = std::make_unique<Kite::AppBase>();
        app->mRenderer = renderer;
        dc = std::make_unique<DrawContext>();
        dc->SetRenderer(renderer);
        dc->SetWindowSize(1366, 768);
        gDrawContext = dc.get();

        // A 16 x 16 sprite with soft alpha.
        sprite = std::make_unique<Kite::MemoryImage>();
        sprite->SetSize(16, 16);
        uint32_t* bits = sprite->GetBits();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                bits[y * 16 + x] = (static_cast<uint32_t>((x + y) * 8) << 24) | 0xFFC080u;
        sprite->CommitBits();

        // Small quads spread over the screen, two triangles each.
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
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Kite::AppBase> app;
    std::unique_ptr<DrawContext> dc;
    std::unique_ptr<Kite::MemoryImage> sprite;
    std::vector<TriVertex> triangles;
    std::vector<SDL_Vertex> bare;
};

Stage& TheStage()
{
    static Stage* stage = new Stage();
    return *stage;
}

// Triangles handed to the batch in calls of `range(0)` triangles.
void BM_BatchTriangles(benchmark::State& state)
{
    Stage& s = TheStage();
    const int perCall = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int first = 0; first < kTrianglesPerFrame; first += perCall)
            s.dc->DrawTriangles(s.sprite.get(), s.triangles.data() + first * 3,
                                std::min(perCall, kTrianglesPerFrame - first));
        s.dc->Flush();
    }
    state.SetItemsProcessed(state.iterations() * kTrianglesPerFrame);
}

// The same triangles straight to the renderer in one geometry call.
void BM_BareGeometry(benchmark::State& state)
{
    Stage& s = TheStage();
    SDL_Texture* texture = s.sprite->GetTexture();
    for (auto _ : state)
        SDL_RenderGeometry(s.renderer, texture, s.bare.data(), static_cast<int>(s.bare.size()), nullptr, 0);
    state.SetItemsProcessed(state.iterations() * kTrianglesPerFrame);
}

void BM_DrawStringEx(benchmark::State& state)
{
    Stage& s = TheStage();
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(KITE_GAME_SOURCE_DIR);
    Kite::ImageFont font(s.app.get(), "data/fonts/small.txt");
    std::filesystem::current_path(previous);
    if (!font.IsInitialized()) {
        state.SkipWithError("the sample font did not load");
        return;
    }
    const std::string text = "The lantern flickered as the clock in the hall struck twelve.";
    for (auto _ : state) {
        font.DrawStringEx(s.dc.get(), 20, 100, text, Color(255, 255, 255), nullptr, nullptr, nullptr);
        s.dc->Flush();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetLabel("items = glyphs (two layers each)");
}

} // namespace

BENCHMARK(BM_BatchTriangles)->Arg(2)->Arg(100)->Arg(2000);
BENCHMARK(BM_BareGeometry);
BENCHMARK(BM_DrawStringEx);

BENCHMARK_MAIN();
