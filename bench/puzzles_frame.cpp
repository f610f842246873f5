// Per-frame cost of every puzzle of the catalogue, one row of it after
// another (its name as PUZZLE gives it), on the software and the
// accelerated renderer (--renderer=software|accelerated|both; the
// accelerated one under `xvfb-run -a`). Each puzzle plays on the scene that
// the puzzle fuzz seeds give its class (fuzz/corpus/puzzle_play, written by
// tools/make-puzzle-fuzz-seeds.py; the shortest-named seed of the row); a
// row without a seed ("empty") gets an empty scene. Every object's frame is
// cut from one 1366 x 768 opaque picture.
//
// One frame is some input as a player gives it, the scene's update, the
// puzzle's update, a full-screen backdrop (as the screen behind a
// close-up), DrawUnderPanel, the scene's main pass, the puzzle's Draw, the
// overlay pass and DrawOverlay, flushed and waited for. Each frame is
// recorded and replayed as bare SDL (the same drawing calls), the baseline
// measured in the same run; "puzzle_us" and "scene_us" split the frame's
// calls between the puzzle's and the rest (the wait for the drawing is in
// neither). Goal: the frame within 1.1 x bare SDL's (the engine's own work
// at most a tenth of the drawing); the frame itself is printed beside it
// (the full-screen backdrop is most of it on the software renderer). A
// second set measures CGears::UpdateDrive with every loose gear on a rod in
// one long chain from the driver to the target, against the same meshing
// steps written plainly over arrays (checked to give every gear the same
// speed) in the same rounds; goal: at most 16 us, a thousandth of a frame,
// as it runs on every press and drop beside the frame's drawing.
#include "BenchFiles.h"
#include "BenchPuzzleHost.h"
#include "AppView.h"
#include "BenchRenderer.h"
#include "SdlRecorder.h"
#include "app/AppBase.h"
#include "base/Globals.h"
#include "base/TruncToInt.h"
#include "effects/EventListener.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "puzzles/PuzzleCatalogue.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/carry/Gears.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "script/LuaHost.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using bench::WriteFile;

std::string Obj(const std::string& name, int x, int y, int w = 40, int h = 40, const std::string& extra = "")
{
    return "<object><properties name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" " + extra + "/><frame x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) +
           "\"/></object>";
}

constexpr int kOffsetX = 171; // the widescreen offset of a 1024-wide layout

struct Case {
    std::string puzzle;
    std::string scene; // the scene file
};

// Every catalogue row with the scene of its fuzz seed (row byte, flags
// byte, 16-bit length, the scene file, then operations that are not used
// here).
std::vector<Case> Cases()
{
    const auto rows = Kite::PuzzleCatalogue();
    std::vector<std::string> scenes(rows.size()), seedNames(rows.size());
    for (const auto& entry : fs::directory_iterator(KITE_PUZZLE_SEEDS_DIR)) {
        const std::string data = ReadTestFile(entry.path().string());
        if (data.size() < 4)
            continue;
        const size_t row = static_cast<unsigned char>(data[0]) % rows.size();
        const size_t length = static_cast<unsigned char>(data[2]) | static_cast<size_t>(static_cast<unsigned char>(data[3])) << 8;
        const std::string name = entry.path().filename().string();
        if (length > data.size() - 4 ||
            (!seedNames[row].empty() && (seedNames[row].size() < name.size() ||
                                         (seedNames[row].size() == name.size() && seedNames[row] < name))))
            continue;
        seedNames[row] = name;
        scenes[row] = data.substr(4, length);
    }
    std::vector<Case> cases;
    for (size_t row = 0; row < rows.size(); ++row)
        cases.push_back({rows[row].name, scenes[row].empty() ? "<resource></resource>" : scenes[row]});
    return cases;
}

class BenchHost : public bench::PuzzleHost {
public:
    bool IsFlagSet(const std::string& flag) override
    {
        static const std::set<std::string> on = {"HAVE_FREQ", "RADAR_FIXED", "PLAY_SWAP_WIRES", "CURTAIN_OPEN",
                                                 "MONKEYS",   "MONKEY_HAND", "VIRUS_FOUND"};
        return on.count(flag) != 0;
    }
    std::unique_ptr<Kite::Image> LoadImage(const std::string& path) override
    {
        return std::unique_ptr<Kite::Image>(gAppBase->GetImage(path));
    }
    int Difficulty() override { return 1; }
};

// An opaque gradient over the whole screen.
uint32_t Gradient(int x, int y)
{
    return 0xFF000000u | static_cast<uint32_t>(x * 255 / 1366) << 16 | static_cast<uint32_t>(y * 255 / 768) << 8 | 0x40u;
}

// The game folder: the picture every scene's frames are cut from, the clue
// pictures, made once.
struct Folder {
    const bench::GameFolder game; // entered before the files below are written
    Folder()
    {
        const std::string picture = bench::Tga(1366, 768, Gradient);
        bench::WriteScenePicture("bench_puzzle", picture);
        bench::WriteScenePicture("bench_backdrop", picture);
        const std::string clue = bench::Tga(64, 64, [](int, int) { return 0xFF40A060u; });
        WriteFile("data/pics/freq_hint.tga", clue);
        WriteFile("data/pics/freq_hint.gif", "placeholder");
        WriteFile("data/pics/monkeys_hint.tga", clue);
        WriteFile("data/pics/monkeys_hint.gif", "placeholder");
        InitLua();
    }
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

using View = bench::AppView;

void PuzzleFrame(benchmark::State& state, bench::RendererKind kind, const Case& c)
{
    TheFolder();
    View view(kind);
    if (!view.stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = view.stage.Renderer();
    WriteFile("data/xml/bench_puzzle.xml", c.scene);
    Kite::McfFile scene("bench_puzzle", false);
    scene.LoadImages();
    scene.fOffsetX = kOffsetX;
    BenchHost host;
    auto puzzle = Kite::MakeScreenPuzzle(c.puzzle, &scene, host);
    if (!puzzle) {
        state.SkipWithError("no puzzle");
        return;
    }
    DrawContext& dc = view.dc;
    std::unique_ptr<Kite::Image> backdrop(gAppBase->GetImage("data/bench_backdrop/bench_backdrop"));
    bench::SdlRecording recording;
    std::vector<double> engine, bare, puzzleTimes, sceneTimes;
    int frame = 0;
    for (auto _ : state) {
        // Some input now and then, as a player gives it.
        const int x = kOffsetX + 100 + (frame * 37) % 400, y = 100 + (frame * 53) % 300;
        double puzzleSeconds = 0, sceneSeconds = 0;
        const bench::FrameTimes times = bench::TimeAgainstBareSdl(renderer, recording, [&] {
            const double t0 = bench::Now();
            puzzle->MouseMove(x, y);
            if (frame % 25 == 0)
                puzzle->MouseDown(x, y, 1);
            if (frame % 25 == 12)
                puzzle->MouseUp(x, y, 1);
            const double t1 = bench::Now();
            scene.Update(2);
            const double t2 = bench::Now();
            puzzle->Update(2);
            const double t3 = bench::Now();
            dc.SetClipRect(0, 0, 1366, 768);
            dc.DrawImage(backdrop.get(), 0, 0);
            const double t4 = bench::Now();
            puzzle->DrawUnderPanel(&dc);
            const double t5 = bench::Now();
            scene.Draw(&dc, 0);
            const double t6 = bench::Now();
            puzzle->Draw(&dc);
            const double t7 = bench::Now();
            scene.Draw(&dc, 1);
            const double t8 = bench::Now();
            puzzle->DrawOverlay(&dc);
            dc.Flush();
            const double t9 = bench::Now();
            puzzleSeconds = (t1 - t0) + (t3 - t2) + (t5 - t4) + (t7 - t6) + (t9 - t8);
            sceneSeconds = (t2 - t1) + (t4 - t3) + (t6 - t5) + (t8 - t7);
        });
        engine.push_back(times.engine);
        bare.push_back(times.bare);
        puzzleTimes.push_back(puzzleSeconds);
        sceneTimes.push_back(sceneSeconds);
        state.SetIterationTime(times.engine);
        ++frame;
    }
    const double engineMs = bench::Median(engine) * 1e3, bareMs = bench::Median(bare) * 1e3;
    state.counters["puzzle_us"] = bench::Median(puzzleTimes) * 1e6;
    state.counters["scene_us"] = bench::Median(sceneTimes) * 1e6;
    state.counters["draws"] = static_cast<double>(recording.Draws());
    state.counters["frame_ms"] = engineMs;
    state.counters["bare_sdl_ms"] = bareMs;
    char what[200];
    std::snprintf(what, sizeof what, "%s frame on %s (medians): %.3g ms, bare SDL issuing the same calls %.3g ms",
                  c.puzzle.c_str(), view.stage.DriverName().c_str(), engineMs, bareMs);
    bench::ReportRatio(state, what, bareMs > 0 ? engineMs / bareMs : 0, 1.1, false);

    // One more frame, checked for drawn pixels.
    bench::ClearAndFinish(renderer);
    dc.DrawImage(backdrop.get(), 0, 0);
    puzzle->DrawUnderPanel(&dc);
    scene.Draw(&dc, 0);
    puzzle->Draw(&dc);
    scene.Draw(&dc, 1);
    puzzle->DrawOverlay(&dc);
    dc.Flush();
    view.stage.CheckDrawn(state);
    puzzle.reset(); // before the view's application base goes
}

// The gear train's drive written plainly over arrays: the same meshing
// steps as the puzzle (each mesh sets one still gear turning the other way
// and starts the search again).
class PlainGearTrain {
public:
    explicit PlainGearTrain(const Kite::CGears& gears)
    {
        for (const Kite::Gear* gear : gears.Gears()) {
            if (gear == gears.Driver())
                mDriver = mX.size();
            mX.push_back(gear->mObject->fX);
            mY.push_back(gear->mObject->fY);
            mRadius.push_back(gear->fRadius);
        }
        mSpeed.resize(mX.size());
        mPhase.resize(mX.size());
    }

    void Drive()
    {
        std::fill(mSpeed.begin(), mSpeed.end(), 0.0f);
        mSpeed[mDriver] = 1;
        while (MeshOne()) {
        }
    }

    bool SameSpeeds(const Kite::CGears& gears) const
    {
        for (size_t i = 0; i < mSpeed.size(); ++i)
            if (gears.Gears()[i]->fSpeed != mSpeed[i])
                return false;
        return true;
    }

private:
    bool MeshOne()
    {
        for (size_t d = 0; d < mX.size(); ++d) {
            if (mSpeed[d] != 0)
                continue;
            for (size_t i = 0; i < mX.size(); ++i) {
                if (mSpeed[i] == 0)
                    continue;
                const double dx = static_cast<double>(mX[i]) - mX[d], dy = static_cast<double>(mY[i]) - mY[d];
                const long long h = TruncToInt(dx * dx + dy * dy);
                const long long l = TruncToInt(static_cast<double>(mRadius[d]) + mRadius[i] - 2);
                if (h < l * l && TruncToInt(std::sqrt(static_cast<double>(h))) > l - 15) {
                    mSpeed[d] = -mSpeed[i];
                    mPhase[d] = std::fmod(DirectionToDegrees(static_cast<float>(dx), static_cast<float>(dy), 0), 10.0f);
                    return true;
                }
            }
        }
        return false;
    }

    std::vector<float> mX, mY, mRadius, mSpeed, mPhase;
    size_t mDriver = 0;
};

void BM_GearsUpdateDrive(benchmark::State& state)
{
    TheFolder();
    View view(bench::RendererKind::Software);
    if (!view.stage.ReadyFor(state))
        return;
    // Rods in one line: each loose gear meshes with the next, the driver
    // starts the chain and the target ends it.
    std::string xml = "<resource>";
    const int chain[7] = {180, 260, 340, 400, 442, 484, 526};
    for (int n = 1, i = 0; n <= 17; ++n) {
        if (n == 13)
            continue;
        const int x = i < 7 ? chain[i] : 40 * i, y = i < 7 ? 240 : 420;
        xml += Obj("ROD_" + std::to_string(n), x, y, 10, 10);
        ++i;
    }
    xml += Obj("GEAR_RED", 100, 240, 64, 64) + Obj("GEAR_GREEN", 586, 240, 64, 64);
    for (const char* g : {"GEAR_BIG_1", "GEAR_BIG_2", "GEAR_BIG_3", "GEAR_SMALL_1", "GEAR_SMALL_2", "GEAR_SMALL_3",
                          "GEAR_SMALL_4"})
        xml += Obj(g, 50, 50, 40, 40);
    WriteFile("data/xml/bench_chain.xml", xml + "</resource>");
    Kite::McfFile scene("bench_chain", false);
    BenchHost host;
    auto puzzle = Kite::MakeScreenPuzzle("gears", &scene, host);
    auto* gears = dynamic_cast<Kite::CGears*>(puzzle.get());
    const char* order[7] = {"GEAR_BIG_1", "GEAR_BIG_2", "GEAR_BIG_3", "GEAR_SMALL_1", "GEAR_SMALL_2", "GEAR_SMALL_3",
                            "GEAR_SMALL_4"};
    for (int i = 0; i < 7; ++i)
        gears->PutGearOnRod(order[i], "ROD_" + std::to_string(i + 1));
    gears->UpdateDrive();
    if (gears->Target()->fSpeed == 0) {
        state.SkipWithError("the chain does not reach the target");
        return;
    }
    PlainGearTrain plain(*gears);
    plain.Drive();
    if (!plain.SameSpeeds(*gears)) {
        state.SkipWithError("the plain drive turns the gears otherwise");
        return;
    }
    // A round is a thousand drives: one is well under a microsecond.
    constexpr int kDrives = 1000;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            for (int i = 0; i < kDrives; ++i)
                gears->UpdateDrive();
        },
        [&] {
            for (int i = 0; i < kDrives; ++i)
                plain.Drive();
        });
    benchmark::DoNotOptimize(gears->Target()->fSpeed);
    bench::ReportUpperGoalWithBaseline(state, "drive of 9 gears, 7 on rods in one chain (medians)",
                                       bench::Median(rounds.work) / kDrives * 1e6, 16.0, "us",
                                       "the same steps over arrays", bench::Median(rounds.baseline) / kDrives * 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    static const std::vector<Case> cases = Cases();
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv))
        for (const Case& c : cases)
            benchmark::RegisterBenchmark(
                (std::string("PuzzleFrame/") + bench::KindName(kind) + "/" + c.puzzle).c_str(), PuzzleFrame, kind, c)
                ->UseManualTime()
                ->Iterations(100)
                ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GearsUpdateDrive", BM_GearsUpdateDrive)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return bench::RunBenchmarks(argc, argv);
}
