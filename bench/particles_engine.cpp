// Particle engine speed: updates per particle, alone and with drawing that
// does nothing, for managers of 1000 particles (1k, 10k, 50k and 100k
// particles; goals: an update at most 60 ns per particle with one manager
// and at most 100 ns with more, an update and null draw at most 100 ns; the
// baseline, passed over in the same rounds, is one more manager of the same
// effect), updates plus
// drawing into a 1366 x 768 software or accelerated renderer
// (--renderer=software|accelerated|both) against bare SDL issuing the same
// calls, and loading a library of 200 emitters (goal: one 16 ms frame)
// against pugixml reading the same file.
#include "BenchRenderer.h"
#include "support/TempGameDir.h"
#include "SdlRecorder.h"
#include "SwarmEffect.h"
#include "app/AppBase.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/EffectsLibrary.h"
#include "particles/ParticleManager.h"
#include "particles/PugiXMLLoader.h"
#include "scene/McfEffectsLibrary.h"
#include "scene/McfParticleManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class PlainShape : public Pfx::AnimImage {
public:
    bool Load(const std::string&) override { return true; }
};

class PlainLibrary : public Pfx::EffectsLibrary {
public:
    Pfx::XMLLoader* CreateLoader() override { return new Pfx::PugiXMLLoader; }
    Pfx::AnimImage* CreateImage() override { return new PlainShape; }
};

class NullManager : public Pfx::ParticleManager {
public:
    NullManager() : ParticleManager(1000, 1) {}
    void DrawSprite(Pfx::AnimImage*, float, float, float, float, float, float, float, float, int, int, int, float,
                    bool) override
    {
        benchmark::ClobberMemory();
    }
};

std::string EmitterXml(const std::string& name, int shape, int amount, bool rotated = true)
{
    return bench::SwarmEmitterXml(name, shape, amount, rotated);
}

std::string EffectXml(const std::string& name, const std::string& emitters)
{
    return bench::SwarmEffectXml(name, emitters);
}

const char* kShapes = R"(<SHAPES><IMAGE URL="particles/spark.png" WIDTH="64" HEIGHT="64" FRAMES="1" INDEX="0"/></SHAPES>)";

// Writes text to a temporary file whose path is returned (absolute: the file
// layer takes it as written).
std::string WriteTemp(const std::string& name, const std::string& text)
{
    const std::string path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".xml");
    WriteTestFile(path, text);
    return path;
}

const std::string& SaturatingLibraryFile()
{
    static const std::string path =
        WriteTemp("kite-bench-particles", std::string("<EFFECTS>") + kShapes
                                              + EffectXml("busy", EmitterXml("spark", 0, 4000))
                                              + EffectXml("upright", EmitterXml("spark", 0, 4000, false)) + "</EFFECTS>");
    return path;
}

// Runs managers until their pools are full.
template <typename Manager>
std::vector<std::unique_ptr<Manager>> SaturatedManagers(Pfx::EffectsLibrary& library, int count,
                                                        const char* effect = "busy")
{
    std::vector<std::unique_ptr<Manager>> managers;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<Manager>();
        m->SetScreenSize(1366, 768);
        m->SetOrigin(-683.0f + static_cast<float>(i % 5) * 60.0f, -384.0f, 1.0f);
        m->AddEffect(new Pfx::Effect(*library.GetEffect(effect), m.get()), 0);
        for (int k = 0; k < 200; ++k)
            m->Update();
        managers.push_back(std::move(m));
    }
    return managers;
}

// ns per live particle of one pass (update, and with draw set the drawing
// pass) over the managers.
template <typename Managers>
double PassPerParticle(Managers& managers, bool draw, int64_t& live)
{
    const double t0 = bench::Now();
    int64_t round = 0;
    for (auto& m : managers) {
        m->Update();
        if (draw)
            m->DrawParticles(1.0f, -1);
        round += m->PoolSize() - m->FreeCount();
    }
    const double t1 = bench::Now();
    live = round;
    return round > 0 ? (t1 - t0) * 1e9 / static_cast<double>(round) : 0.0;
}

// Update alone, or (draw = true) update and the drawing pass with a draw
// that does nothing. Each round passes over the managers and then over the
// baseline, one more manager of the same effect; the goal is checked on the
// median of rounds, the ratio is that median over the baseline's.
void TimeUpdates(benchmark::State& state, bool draw)
{
    Pfx::SetUpdateFrequency(80);
    PlainLibrary library;
    library.Load(SaturatingLibraryFile());
    const int count = static_cast<int>(state.range(0));
    auto managers = SaturatedManagers<NullManager>(library, count);
    auto baseline = SaturatedManagers<NullManager>(library, 1);
    int64_t particles = 0;
    std::vector<double> perParticle, basePerParticle; // ns, one sample per round
    for (auto _ : state) {
        int64_t live = 0, baseLive = 0;
        const double ns = PassPerParticle(managers, draw, live);
        state.PauseTiming();
        const double baseNs = PassPerParticle(baseline, draw, baseLive);
        state.ResumeTiming();
        particles += live;
        if (live > 0 && baseLive > 0) {
            perParticle.push_back(ns);
            basePerParticle.push_back(baseNs);
        }
    }
    state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
    state.counters["time_per_particle"] =
        benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench::ReportUpperGoalWithBaseline(
        state, std::string(draw ? "update and null draw" : "update") + " per particle (median of rounds)",
        bench::Median(perParticle), !draw && count == 1 ? 60.0 : 100.0, "ns", "one more manager",
        bench::Median(basePerParticle));
}

void UpdateWithNullDraw(benchmark::State& state) { TimeUpdates(state, true); }
void UpdateOnly(benchmark::State& state) { TimeUpdates(state, false); }

class ManagerForScreen : public Kite::McfParticleManager {
public:
    ManagerForScreen() : McfParticleManager(1000, 1) {}
};

// Updates and draws every manager into the renderer, flushing each
// manager's batch as the scene does, and finishes the frame's drawing.
// Rasterised, each frame is replayed as bare SDL (the same drawing calls
// with the same textures and states) in the same round; goal: within
// 1.1 x of it on both renderers (the update, the quads and the batch at
// most a tenth of the frame). Without rasterising, the drawing context
// takes no triangles: what remains is the update and the sprite batch's
// queueing (the batch builds its quads only into a context that draws),
// timed per particle against one more manager of the same effect passed
// over the same way in the same rounds; goal: at most 100 ns a particle,
// as the update with a null draw.
void UpdateAndDraw(benchmark::State& state, bench::RendererKind kind)
{
    bench::Stage stage(kind);
    if (!stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = stage.Renderer();
    std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(KITE_GAME_SOURCE_DIR); // for the sprite images
    {
        gRenderer = renderer;
        gWindow = stage.Window();
        auto app = std::make_unique<Kite::AppBase>();
        app->mWidth = app->mWindowWidth = 1366;
        app->mHeight = app->mWindowHeight = 768;
        app->mRenderer = renderer;
        DrawContext dc;
        const bool raster = state.range(2) != 0;
        dc.SetRenderer(raster ? renderer : nullptr);
        dc.SetWindowSize(1366, 768);
        gDrawContext = &dc;
        Kite::SetParticleBatchContext(&dc);
        Pfx::SetUpdateFrequency(80);
        Kite::McfEffectsLibrary library;
        library.Load(SaturatingLibraryFile());
        const char* effect = state.range(1) ? "busy" : "upright";
        auto managers = SaturatedManagers<ManagerForScreen>(library, static_cast<int>(state.range(0)), effect);
        auto baseline = SaturatedManagers<ManagerForScreen>(library, raster ? 0 : 1, effect);
        // One pass over the managers: the particles it updated.
        auto pass = [&dc](auto& list) {
            int64_t n = 0;
            for (auto& m : list) {
                m->Update();
                m->DrawParticles(1.0f, -1);
                Kite::FlushParticleBatch();
                n += m->PoolSize() - m->FreeCount();
            }
            dc.Flush();
            return n;
        };
        bench::SdlRecording recording;
        std::vector<double> engine, bare;
        int64_t particles = 0;
        for (auto _ : state) {
            if (raster) {
                const bench::FrameTimes times =
                    bench::TimeAgainstBareSdl(renderer, recording, [&] { particles += pass(managers); });
                engine.push_back(times.engine);
                bare.push_back(times.bare);
                state.SetIterationTime(times.engine);
                continue;
            }
            const double t0 = bench::Now();
            const int64_t live = pass(managers);
            const double t1 = bench::Now();
            const int64_t baseLive = pass(baseline);
            const double t2 = bench::Now();
            particles += live;
            if (live > 0 && baseLive > 0) {
                engine.push_back((t1 - t0) * 1e9 / static_cast<double>(live));
                bare.push_back((t2 - t1) * 1e9 / static_cast<double>(baseLive));
            }
            state.SetIterationTime(t1 - t0);
        }
        state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
        if (raster) {
            bench::ClearAndFinish(renderer);
            pass(managers);
            stage.CheckDrawn(state);
            state.counters["triangles"] = static_cast<double>(recording.Triangles());
            bench::ReportRatioToBaseline(state, "frame on " + stage.DriverName() + " (medians)",
                                         bench::Median(engine) * 1e3, "ms", "bare SDL issuing the same calls",
                                         bench::Median(bare) * 1e3, 1.1);
        } else {
            bench::ReportUpperGoalWithBaseline(state, "update and queueing per particle (medians)",
                                               bench::Median(engine), 100.0, "ns", "one more manager",
                                               bench::Median(bare));
        }
        managers.clear();
        baseline.clear();
        library.ClearAll();
        Kite::SetParticleBatchContext(nullptr);
        gDrawContext = nullptr;
    }
    gRenderer = nullptr;
    gWindow = nullptr;
    std::filesystem::current_path(previous);
}

// Loading a library of 200 emitters (40 effects of 5) from its file, as the
// game loads its particle library when it starts. Floor in the same rounds:
// pugixml reading the same file into a document, the XML part of the load.
// Goal: within one 16 ms frame, so that a library larger than the sample's
// costs the start at most a frame.
void BM_LoadLibraryOf200Emitters(benchmark::State& state)
{
    std::string text = std::string("<EFFECTS>") + kShapes + "<FOLDER NAME=\"bench\">";
    for (int e = 0; e < 40; ++e) {
        std::string emitters;
        for (int k = 0; k < 5; ++k)
            emitters += EmitterXml("emitter" + std::to_string(k), 0, 30);
        text += EffectXml("effect" + std::to_string(e), emitters);
    }
    text += "</FOLDER></EFFECTS>";
    std::string path = WriteTemp("kite-bench-library", text);
    bool loaded = true;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            PlainLibrary library;
            library.Load(path);
            loaded = loaded && library.EmitterCount() == 200;
        },
        [&] {
            pugi::xml_document document;
            loaded = loaded && document.load_file(path.c_str());
        });
    std::remove(path.c_str());
    if (!loaded) {
        state.SkipWithError("the library did not load 200 emitters");
        return;
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    bench::ReportUpperGoalWithBaseline(state, "200 emitters loaded (medians)", bench::Median(rounds.work) * 1e3, 16.0,
                                       "ms", "floor: pugixml reading the file", bench::Median(rounds.baseline) * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    const auto kinds = bench::RenderersFromOption(&argc, argv);
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"UpdateWithNullDraw", UpdateWithNullDraw}, {"UpdateOnly", UpdateOnly}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)
            ->ArgName("managers")
            ->Arg(1)
            ->Arg(10)
            ->Arg(50)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond);
    // Second argument: 1 for spinning sprites, 0 for upright ones; third: 1
    // to rasterise, 0 to stop at the triangle batch.
    for (bench::RendererKind kind : kinds)
        benchmark::RegisterBenchmark((std::string("UpdateAndDraw/") + bench::KindName(kind)).c_str(), UpdateAndDraw,
                                     kind)
            ->ArgsProduct({{1, 10, 50}, {1, 0}, {1, 0}})
            ->ArgNames({"managers", "rotated", "raster"})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadLibraryOf200Emitters", BM_LoadLibraryOf200Emitters)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
