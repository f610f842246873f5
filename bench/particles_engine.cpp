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
#include "particles/Emitter.h"
#include "particles/ParticleManager.h"
#include "particles/PugiXMLLoader.h"
#include "particles/Rnd.h"
#include "scene/McfEffectsLibrary.h"
#include "scene/McfParticleManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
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

// The same per-particle steps written plainly, one array per field: the
// baseline of the update. Each particle keeps its last values, ages, moves
// by its speed along its direction and falls by its weight, takes its
// rotation and place in the world from its emitter's, reads the emitter's
// over-life curves (sampled into tables of the same curves) for alpha,
// spin, direction, scale, colour, speed and weight, wobbles its direction
// and speed from the same random generator, and when its life is over
// starts again with values drawn from the emitter's ranges. With draw, its
// place, rotation and scale are interpolated and turned to the screen and
// handed to a drawing that does nothing.
class PlainParticles {
public:
    PlainParticles(const Pfx::Emitter& emitter, size_t count)
    {
        using namespace Pfx::EmitterCurve;
        for (int k = 0; k < kCurves; ++k)
            for (int i = 0; i < kTable; ++i)
                mTable[k][i] = emitter.Curve(FirstOverLife + k).LookupAtFraction(static_cast<float>(i) / (kTable - 1));
        for (auto* field : {&x, &y, &oldX, &oldY, &worldX, &worldY, &oldWorldX, &oldWorldY, &rotation, &oldRotation,
                            &worldRotation, &oldWorldRotation, &scaleX, &scaleY, &oldScaleX, &oldScaleY, &zoom,
                            &oldZoom, &frame, &oldFrame, &speed, &baseSpeed, &direction, &baseDirection, &weight,
                            &baseWeight, &gravity, &spin, &sizeFactor, &baseWidth, &birth, &age, &life, &alpha,
                            &directionWobble, &speedWobble, &directionVariation})
            field->assign(count, 0.0f);
        wobbleTimer.assign(count, 0);
        red.assign(count, 0);
        green.assign(count, 0);
        blue.assign(count, 0);
        // Ages spread over a life, as in a pool that has been running.
        for (size_t i = 0; i < count; ++i) {
            Spawn(i, 0.0f);
            birth[i] = -Pfx::Rnd(life[i]);
        }
    }

    // One update of every particle; answers the particles updated.
    size_t Pass(bool draw)
    {
        mClock += Pfx::gUpdateTime;
        const float frequency = Pfx::gUpdateFrequency, now = mClock;
        const int wobbleStep = static_cast<int>(Pfx::gUpdateTime);
        const size_t count = x.size();
        for (size_t i = 0; i < count; ++i) {
            oldX[i] = x[i];
            oldY[i] = y[i];
            oldWorldX[i] = worldX[i];
            oldWorldY[i] = worldY[i];
            oldRotation[i] = rotation[i];
            oldWorldRotation[i] = worldRotation[i];
            oldScaleX[i] = scaleX[i];
            oldScaleY[i] = scaleY[i];
            oldZoom[i] = zoom[i];
            oldFrame[i] = frame[i];
            age[i] = now - birth[i];
            if (speed[i] != 0.0f) {
                const float d = speed[i] / frequency, a = direction[i] * kRadians;
                x[i] += std::sin(a) * d * zoom[i];
                y[i] -= std::cos(a) * d * zoom[i];
            }
            if (weight[i] != 0.0f) {
                gravity[i] += weight[i] / frequency;
                y[i] += gravity[i] / frequency * zoom[i];
            }
            const float r = rotation[i] * kRadians, c = std::cos(r), sn = std::sin(r);
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(sn);
            worldX[i] = mEmitterX + x[i];
            worldY[i] = mEmitterY + y[i];
            worldRotation[i] = rotation[i];
            if (age[i] > life[i]) {
                Spawn(i, now);
                continue;
            }
            const float at = age[i] / life[i];
            const int slot = std::min(static_cast<int>(at * (kTable - 1)), kTable - 1);
            auto overLife = [&](int id) { return mTable[id - Pfx::EmitterCurve::FirstOverLife][slot]; };
            using namespace Pfx::EmitterCurve;
            alpha[i] = overLife(AlphaOvertime);
            rotation[i] += overLife(SpinOvertime) * spin[i] / frequency;
            const float w = overLife(DirectionVariationOT) * directionVariation[i];
            wobbleTimer[i] += wobbleStep;
            if (wobbleTimer[i] > 30) {
                directionWobble[i] += Pfx::Rnd(-w, w) * 22.5f;
                speedWobble[i] += Pfx::Rnd(-w, w) * 30.0f;
                wobbleTimer[i] = 0;
            }
            direction[i] = baseDirection[i] + overLife(Direction) + directionWobble[i];
            scaleX[i] = scaleY[i] = sizeFactor[i] * overLife(ScaleXOvertime) * baseWidth[i] / kShapeSize;
            red[i] = Byte(overLife(RedOvertime));
            green[i] = Byte(overLife(GreenOvertime));
            blue[i] = Byte(overLife(BlueOvertime));
            speed[i] = baseSpeed[i] * overLife(VelocityOvertime) + speedWobble[i];
            weight[i] = baseWeight[i] * overLife(WeightOvertime);
        }
        if (draw)
            for (size_t i = 0; i < count; ++i) {
                if (age[i] == 0.0f)
                    continue;
                const float sx = oldWorldX[i] + (worldX[i] - oldWorldX[i]) + 683.0f;
                const float sy = oldWorldY[i] + (worldY[i] - oldWorldY[i]) + 384.0f;
                const float turn = oldRotation[i] + (rotation[i] - oldRotation[i]);
                const float half = (oldScaleX[i] + (scaleX[i] - oldScaleX[i])) * kShapeSize * 0.5f;
                benchmark::DoNotOptimize(sx + sy + turn + half + alpha[i]);
                benchmark::ClobberMemory();
            }
        return count;
    }

private:
    static constexpr int kCurves = Pfx::EmitterCurve::Count - Pfx::EmitterCurve::FirstOverLife;
    static constexpr int kTable = 2048;
    static constexpr float kRadians = 3.14159265f / 180.0f;
    static constexpr float kShapeSize = 64.0f;

    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

    // A new particle with the swarm emitter's ranges.
    void Spawn(size_t i, float now)
    {
        birth[i] = now;
        age[i] = 0.0f;
        life[i] = 2000.0f + Pfx::Rnd(-300.0f, 300.0f);
        x[i] = Pfx::Rnd(-150.0f, 150.0f);
        y[i] = Pfx::Rnd(-100.0f, 100.0f);
        zoom[i] = 1.0f;
        baseSpeed[i] = 60.0f + Pfx::Rnd(-20.0f, 20.0f);
        baseWeight[i] = 10.0f + Pfx::Rnd(-5.0f, 5.0f);
        spin[i] = 30.0f + Pfx::Rnd(-60.0f, 60.0f);
        baseDirection[i] = Pfx::Rnd(-180.0f, 180.0f);
        baseWidth[i] = 16.0f;
        sizeFactor[i] = 1.0f + Pfx::Rnd(0.0f, 0.5f);
        directionVariation[i] = 1.0f;
        gravity[i] = directionWobble[i] = speedWobble[i] = 0.0f;
        wobbleTimer[i] = 0;
        speed[i] = baseSpeed[i];
        weight[i] = baseWeight[i];
        direction[i] = baseDirection[i];
    }

    std::vector<float> x, y, oldX, oldY, worldX, worldY, oldWorldX, oldWorldY, rotation, oldRotation, worldRotation,
        oldWorldRotation, scaleX, scaleY, oldScaleX, oldScaleY, zoom, oldZoom, frame, oldFrame, speed, baseSpeed,
        direction, baseDirection, weight, baseWeight, gravity, spin, sizeFactor, baseWidth, birth, age, life, alpha,
        directionWobble, speedWobble, directionVariation;
    std::vector<int> wobbleTimer;
    std::vector<uint8_t> red, green, blue;
    float mTable[kCurves][kTable];
    float mClock = 0.0f, mEmitterX = 0.0f, mEmitterY = 0.0f;
};

// The swarm effect's emitter, whose curves the plain particles read.
const Pfx::Emitter& SwarmEmitter(Pfx::EffectsLibrary& library, const char* effect)
{
    return *static_cast<const Pfx::Emitter*>(library.GetEffect(effect)->FirstChild());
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
// baseline, the same number of particles updated plainly over arrays; the
// goal is checked on the median of rounds, the ratio is that median over
// the baseline's.
void TimeUpdates(benchmark::State& state, bool draw)
{
    Pfx::SetUpdateFrequency(80);
    PlainLibrary library;
    library.Load(SaturatingLibraryFile());
    const int count = static_cast<int>(state.range(0));
    auto managers = SaturatedManagers<NullManager>(library, count);
    PlainParticles baseline(SwarmEmitter(library, "busy"), static_cast<size_t>(count) * 1000);
    int64_t particles = 0;
    std::vector<double> perParticle, basePerParticle; // ns, one sample per round
    for (auto _ : state) {
        int64_t live = 0;
        const double ns = PassPerParticle(managers, draw, live);
        state.PauseTiming();
        const double t0 = bench::Now();
        const size_t baseLive = baseline.Pass(draw);
        const double baseNs = (bench::Now() - t0) * 1e9 / static_cast<double>(baseLive);
        state.ResumeTiming();
        particles += live;
        if (live > 0) {
            perParticle.push_back(ns);
            basePerParticle.push_back(baseNs);
        }
    }
    state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
    state.counters["time_per_particle"] =
        benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench::ReportUpperGoalWithBaseline(
        state, std::string(draw ? "update and null draw" : "update") + " per particle (median of rounds)",
        bench::Median(perParticle), !draw && count == 1 ? 60.0 : 100.0, "ns",
        "the same steps over plain arrays", bench::Median(basePerParticle));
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
// timed per particle against the same number of particles taking the same
// steps over plain arrays with a drawing that does nothing, in the same
// rounds; goal: at most 100 ns a particle,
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
        PlainParticles baseline(SwarmEmitter(library, effect), raster ? 0 : static_cast<size_t>(state.range(0)) * 1000);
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
            const int64_t baseLive = static_cast<int64_t>(baseline.Pass(true));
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
                                               bench::Median(engine), 100.0, "ns",
                                               "the same steps over plain arrays",
                                               bench::Median(bare));
        }
        managers.clear();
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
