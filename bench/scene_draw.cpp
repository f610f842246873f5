// Frame time of a heavy scene on the software renderer at 1366 x 768: 300
// sprites (a third of them animated, some turned or scaled so that they go
// through the triangle batch), 10 small emitters with their particles and
// 5 particle effects of the sample library; one frame is the scene's update,
// both drawing passes, the emitters, the flush, clear and present. A second
// run measures the update alone.
#include "app/Globals.h"
#include "framework/GameApp.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The game folder of the bench: the shared script, the particle library and
// a scene file of 300 objects cut from a 32-frame atlas.
fs::path MakeGameFolder()
{
    char pattern[] = "/tmp/kite-bench-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    const fs::path game = KITE_GAME_SOURCE_DIR;
    fs::create_directories(dir / "data" / "lua");
    fs::copy(game / "data" / "lua" / "common.lua", dir / "data" / "lua" / "common.lua");
    fs::copy(game / "data" / "particles", dir / "data" / "particles", fs::copy_options::recursive);
    fs::create_directories(dir / "data" / "lua_auto");

    std::string xml = "<resource>";
    for (int i = 0; i < 300; ++i) {
        const int frame = i % 32;
        std::string props = "name=\"o" + std::to_string(i) + "\" x=\"" + std::to_string(40 + (i * 37) % 940) +
                            "\" y=\"" + std::to_string(40 + (i * 53) % 690) + "\"";
        if (i % 7 == 0)
            props += " a=\"25\"";
        if (i % 11 == 0)
            props += " sx=\"130\"";
        if (i < 5) {
            static const char* effects[] = {"common/fire", "common/smoke", "common/sparkle", "common/fire",
                                            "common/smoke"};
            props += std::string(" effect=\"") + effects[i] + "\"";
        }
        xml += "<object><properties " + props + "/><frame x=\"" + std::to_string((frame % 8) * 64) + "\" y=\"" +
               std::to_string((frame / 8) * 64) + "\" w=\"64\" h=\"64\"/>";
        if (i % 3 == 0)
            xml += "<animation loop=\"1\"><y curve=\"1\"><key frame=\"0\">" + std::to_string(100 + i % 500) +
                   "</key><key frame=\"24\">" + std::to_string(140 + i % 500) + "</key><key frame=\"48\">" +
                   std::to_string(100 + i % 500) + "</key></y></animation>";
        xml += "</object>";
    }
    xml += "</resource>";
    WriteFile(dir / "data" / "xml" / "heavy.xml", xml);
    return dir;
}

Kite::Image* MakeAtlas(int width, int height)
{
    auto* image = new Kite::MemoryImage();
    image->SetSize(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x % 64 - 32, dy = y % 64 - 32;
            const uint32_t alpha = dx * dx + dy * dy < 900 ? 0xFF000000u : 0;
            bits[y * width + x] = alpha | (static_cast<uint32_t>(x * 255 / width) << 16) |
                                  (static_cast<uint32_t>(y * 255 / height) << 8) | 0x40;
        }
    image->CommitBits();
    return image;
}

void BM_HeavySceneFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path previous = fs::current_path();
    const fs::path dir = MakeGameFolder();
    fs::current_path(dir);
    setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);

    SDL_Init(SDL_INIT_VIDEO);
    gWindow = SDL_CreateWindow("", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
    gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    {
        auto app = std::make_unique<Kite::GameApp>();
        app->mWidth = 1366;
        app->mHeight = 768;
        app->mRenderer = gRenderer;
        DrawContext dc;
        dc.SetRenderer(gRenderer);
        dc.SetWindowSize(1366, 768);
        gDrawContext = &dc;

        auto scene = std::make_unique<Kite::McfFile>("heavy", false);
        scene->bImagesPending = false;
        scene->mAtlas.reset(MakeAtlas(512, 256));
        scene->fOffsetX = 171;
        for (auto& object : scene->mObjects)
            if (!object->mAnimations.empty())
                object->mAnimations.front().bPlaying = true;
        std::unique_ptr<Kite::Image> dot(MakeAtlas(16, 16));
        std::vector<std::unique_ptr<SimpleEmitter>> emitters;
        for (int i = 0; i < 10; ++i)
            emitters.push_back(std::make_unique<SimpleEmitter>(100.0f + i * 110, 600, 0, -80, 40, 50, 0.02f, true, 0,
                                                               true, 200, 20, 5));
        // Let the effects and emitters fill up before measuring.
        for (int i = 0; i < 120; ++i) {
            scene->Update(1.6f);
            for (auto& e : emitters)
                e->Update(0.016f);
        }

        const bool draw = state.range(0) != 0;
        for (auto _ : state) {
            if (!draw) {
                scene->Update(1.6f);
                for (auto& e : emitters)
                    e->Update(0.016f);
                continue;
            }
            SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
            SDL_RenderClear(gRenderer);
            scene->Update(1.6f);
            scene->Draw(&dc, 0);
            scene->Draw(&dc, 1);
            dc.SetDrawMode(1);
            for (auto& e : emitters) {
                e->Update(0.016f);
                e->Draw(&dc, nullptr, dot.get(), scene.get(), 0);
            }
            dc.SetDrawMode(0);
            dc.Flush();
            SDL_RenderPresent(gRenderer);
        }
        size_t particles = 0;
        for (auto& e : emitters)
            particles += e->mParticles.size();
        state.counters["emitter_particles"] = static_cast<double>(particles);

        gDrawContext = nullptr;
        scene.reset();
        dot.reset();
        app.reset();
    }
    SDL_DestroyRenderer(gRenderer);
    SDL_DestroyWindow(gWindow);
    gRenderer = nullptr;
    gWindow = nullptr;
    SDL_Quit();
    fs::current_path(previous);
    fs::remove_all(dir);
}
// Argument 1: the whole frame; 0: the update alone.
BENCHMARK(BM_HeavySceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
