// Frame time of a heavy scene at 1366 x 768 on the software and on the
// accelerated renderer (--renderer=software|accelerated|both): 300 sprites
// (a third of them animated, some turned or scaled so that they go through
// the triangle batch), 10 small emitters, the 5 particle effects of the
// sample library and 10 effects of 1000 particles each (10,000 particles).
// One frame is the scene's update, both drawing passes, the emitters, the
// flush, clear and present, waited for until the drawing is done.
//
// Each engine frame is followed by its replay as bare SDL: the drawing calls
// the engine made in that frame (same textures, vertices and states), issued
// straight to SDL; engine and bare frames alternate and the figures are
// medians; the ratio is the median of the ratios of the frame pairs (the
// machine's load changes less within a pair). Both frames are also timed up
// to the present: what the engine
// takes beyond issuing the same calls (its update, its vertex building and
// copies) is the difference of the two, printed as "engine_own_ms".
// Goals: the frame at most 1.05 x the bare frame on the accelerated renderer
// and at most 1.1 x on the software one. Scaling: 100, 300 and 1000 objects.
// A second benchmark measures the update alone against the same particle
// effects and emitters updated alone (the particle engine's calls the scene
// makes), in the same rounds; goal: within 1.1 x of them, the scene's own
// walk over its objects (events, animations, fades) at most a tenth of its
// particles' update.
#include "BenchFiles.h"
#include "BenchRenderer.h"
#include "GameFolderView.h"
#include "SdlRecorder.h"
#include "SwarmEffect.h"
#include "app/GameApp.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "particles/Clock.h"
#include "scene/McfParticleManager.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int kSwarms = std::getenv("KITE_BENCH_SWARMS") ? std::atoi(std::getenv("KITE_BENCH_SWARMS")) : 10; // effects of 1000 particles

using bench::WriteFile;

// The game folder of the bench: the shared script, the sample particle
// library with the swarm effect added, and a scene file of `objects`
// objects cut from a 32-frame atlas.
fs::path MakeGameFolder(int objects)
{
    char pattern[] = "/tmp/kite-bench-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    const fs::path game = KITE_GAME_SOURCE_DIR;
    fs::create_directories(dir / "data" / "lua");
    fs::copy(game / "data" / "lua" / "common.lua", dir / "data" / "lua" / "common.lua");
    fs::copy(game / "data" / "particles", dir / "data" / "particles", fs::copy_options::recursive);
    fs::create_directories(dir / "data" / "lua_auto");
    std::string library = ReadTestFile((dir / "data" / "particles" / "data.xml").string());
    const size_t end = library.rfind("</EFFECTS>");
    if (end != std::string::npos) {
        library.insert(end, "<FOLDER NAME=\"bench\">" +
                                bench::SwarmEffectXml("swarm", bench::SwarmEmitterXml("spark", 0, 4000)) +
                                "</FOLDER>");
        fs::remove(dir / "data" / "particles" / "data.xml");
        WriteFile(dir / "data" / "particles" / "data.xml", library);
    }

    std::string xml = "<resource>";
    for (int i = 0; i < objects; ++i) {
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
        } else if (i < 5 + kSwarms) {
            props += " effect=\"bench/swarm\"";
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

// The heavy scene on a stage: application, drawing context, scene,
// emitters; filled up before measuring.
class HeavyScene {
public:
    HeavyScene(SDL_Window* window, SDL_Renderer* renderer, int objects)
        : mView(window, renderer, MakeGameFolder(objects))
    {
        mScene = std::make_unique<Kite::McfFile>("heavy", false);
        mScene->bImagesPending = false;
        mScene->mAtlas.reset(MakeAtlas(512, 256));
        mScene->fOffsetX = 171;
        for (auto& object : mScene->mObjects)
            if (!object->mAnimations.empty())
                object->mAnimations.front().bPlaying = true;
        mDot.reset(MakeAtlas(16, 16));
        for (int i = 0; i < 10; ++i)
            mEmitters.push_back(std::make_unique<SimpleEmitter>(100.0f + i * 110, 600, 0, -80, 40, 50, 0.02f, true, 0,
                                                                true, 200, 20, 5));
        // Let the effects and emitters fill up (the swarms take two seconds).
        for (int i = 0; i < 200; ++i)
            Update();
    }

    ~HeavyScene()
    {
        gDrawContext = nullptr;
        mEmitters.clear();
        mScene.reset();
        mDot.reset();
    }

    void Update()
    {
        mScene->Update(1.6f);
        for (auto& e : mEmitters)
            e->Update(0.016f);
    }

    // The particle engine's part of Update: the objects' effects and the
    // emitters advanced by the same calls, nothing else of the scene.
    void UpdateParticlesAlone()
    {
        for (auto& object : mScene->mObjects)
            if (object->mEffect && object->mParticles) {
                Pfx::SetUpdateFrequency(80.0f);
                object->mParticles->Update();
            }
        for (auto& e : mEmitters)
            e->Update(0.016f);
    }

    // One frame without the present.
    void Frame(SDL_Renderer* renderer)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        mScene->Update(1.6f);
        mScene->Draw(&mView.dc, 0);
        mScene->Draw(&mView.dc, 1);
        mView.dc.SetDrawMode(1);
        for (auto& e : mEmitters) {
            e->Update(0.016f);
            e->Draw(&mView.dc, nullptr, mDot.get(), mScene.get(), 0);
        }
        mView.dc.SetDrawMode(0);
        mView.dc.Flush();
    }

    size_t EmitterParticles() const
    {
        size_t n = 0;
        for (auto& e : mEmitters)
            n += e->mParticles.size();
        return n;
    }

private:
    bench::GameFolderView mView;
    std::unique_ptr<Kite::McfFile> mScene;
    std::unique_ptr<Kite::Image> mDot;
    std::vector<std::unique_ptr<SimpleEmitter>> mEmitters;
};

void HeavySceneFrame(benchmark::State& state, bench::RendererKind kind)
{
    const int objects = static_cast<int>(state.range(0));
    bench::Stage stage(kind);
    if (!stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = stage.Renderer();
    HeavyScene heavy(stage.Window(), renderer, objects);

    // Each engine frame is recorded and then replayed as bare SDL, so both
    // draw exactly the same primitives; the time the recording spends
    // copying vertices is taken out of the engine's.
    bench::SdlRecording recording;
    std::vector<double> engine, bare, own, ratios, copies;
    for (auto _ : state) {
        const double t0 = bench::Now();
        recording.Start();
        heavy.Frame(renderer);
        recording.Stop();
        const double issued = bench::Now();
        SDL_RenderPresent(renderer);
        bench::FinishDrawing(renderer);
        const double t1 = bench::Now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        recording.Replay();
        const double replayed = bench::Now();
        SDL_RenderPresent(renderer);
        bench::FinishDrawing(renderer);
        const double t2 = bench::Now();
        const double copying = recording.CopySeconds();
        copies.push_back(copying);
        engine.push_back(t1 - t0 - copying);
        bare.push_back(t2 - t1);
        own.push_back((issued - t0 - copying) - (replayed - t1));
        ratios.push_back((t1 - t0 - copying) / (t2 - t1));
        state.SetIterationTime(t1 - t0 - copying);
    }
    heavy.Frame(renderer);
    stage.CheckDrawn(state);
    SDL_RenderPresent(renderer);

    const double engineMs = bench::Median(engine) * 1000, bareMs = bench::Median(bare) * 1000;
    state.counters["engine_ms"] = engineMs;
    state.counters["bare_sdl_ms"] = bareMs;
    state.counters["engine_own_ms"] = bench::Median(own) * 1000;
    state.counters["recording_copy_ms"] = bench::Median(copies) * 1000;
    state.counters["emitter_particles"] = static_cast<double>(heavy.EmitterParticles());
    state.counters["sdl_calls"] = static_cast<double>(recording.Calls());
    state.counters["triangles"] = static_cast<double>(recording.Triangles());
    state.counters["draws"] = static_cast<double>(recording.Draws());
    state.counters["state_changes"] = static_cast<double>(recording.StateChanges());
    char what[200];
    std::snprintf(what, sizeof what, "%s, engine %.3g ms / bare SDL %.3g ms (medians), median of frame pairs",
                  stage.DriverName().c_str(), engineMs, bareMs);
    bench::ReportRatio(state, what, bench::Median(ratios), kind == bench::RendererKind::Accelerated ? 1.05 : 1.1,
                       false);
}

// The scene's update alone (no renderer needed; the software one is made).
void HeavySceneUpdate(benchmark::State& state)
{
    bench::Stage stage(bench::RendererKind::Software);
    if (!stage.ReadyFor(state))
        return;
    HeavyScene heavy(stage.Window(), stage.Renderer(), static_cast<int>(state.range(0)));
    const bench::Rounds rounds = bench::TimeRounds(
        state, [&] { heavy.Update(); }, [&] { heavy.UpdateParticlesAlone(); });
    bench::ReportRatioToBaseline(state, "scene update (medians)", bench::Median(rounds.work) * 1e3, "ms",
                                 "its particle effects and emitters updated alone",
                                 bench::Median(rounds.baseline) * 1e3, 1.1);
}

} // namespace

int main(int argc, char** argv)
{
    const auto kinds = bench::RenderersFromOption(&argc, argv);
    for (bench::RendererKind kind : kinds)
        benchmark::RegisterBenchmark((std::string("HeavySceneFrame/") + bench::KindName(kind)).c_str(),
                                     HeavySceneFrame, kind)
            ->ArgName("objects")
            ->Arg(100)
            ->Arg(300)
            ->Arg(1000)
            ->UseManualTime()
            ->Iterations(40)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HeavySceneUpdate", HeavySceneUpdate)
        ->ArgName("objects")
        ->Arg(300)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
