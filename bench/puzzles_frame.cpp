// Per-frame cost of each puzzle of the carry-and-drop family and of the
// scene controllers: one frame is the scene's update, the puzzle's update,
// DrawUnderPanel, the scene's main pass, the puzzle's Draw, the overlay
// pass and DrawOverlay, flushed. The baseline, measured in the same run, is
// the scene's own part of the same frame ("scene_us"); "puzzle_us" is the
// puzzle's part and "puzzle_share" its share of the frame. Goal: the whole
// frame under 2 ms, an eighth of the 16 ms frame (puzzles that draw all
// their pieces themselves, like the gear train and the plates, have a high
// share by nature). A second set measures CGears::UpdateDrive with
// every loose gear on a rod in one long chain from the driver to the
// target. Frames run on the software and the accelerated renderer
// (--renderer=software|accelerated|both; the accelerated one under
// `xvfb-run -a`), and each run checks that pixels were drawn.
#include "BenchFiles.h"
#include "BenchPuzzleHost.h"
#include "AppView.h"
#include "BenchRenderer.h"
#include "app/AppBase.h"
#include "base/Globals.h"
#include "effects/EventListener.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "puzzles/PuzzleCatalogue.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/carry/Gears.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

struct Case {
    const char* puzzle;
    std::string objects;
};

std::vector<Case> Cases()
{
    std::string goo, wires, gears, scales, weights, plates, net;
    for (int n = 1; n <= 12; ++n)
        goo += Obj("F" + std::to_string(n), 100 + 25 * n, 150) + Obj("STATIC_T" + std::to_string(n), 100 + 30 * n, 300);
    for (int n = 1; n <= 19; ++n)
        wires += Obj("P" + std::to_string(n), 40 + 28 * n, 200);
    wires += Obj("HANDLE_LEFT", 114, 100) + Obj("HANDLE_RIGHT", 533, 100) + Obj("MAP", 300, 60) +
             Obj("MAP_EMPTY", 300, 60) + Obj("EFFECT_GLOW", 300, 400);
    for (int n = 1; n <= 17; ++n)
        if (n != 13)
            gears += Obj("ROD_" + std::to_string(n), 36 * n, 420, 10, 10);
    for (const char* g : {"GEAR_RED", "GEAR_GREEN", "GEAR_BIG_1", "GEAR_BIG_2", "GEAR_BIG_3"})
        gears += Obj(g, 100, 240, 64, 64);
    for (int n = 1; n <= 4; ++n)
        gears += Obj("GEAR_SMALL_" + std::to_string(n), 60, 60, 52, 52);
    gears += Obj("STATIC", 300, 450) + Obj("PANEL", 300, 20, 40, 40, "t=\"0\"") + Obj("MESSAGE_PART", 300, 240);
    for (int n = 1; n <= 5; ++n)
        scales += Obj("S" + std::to_string(n), 100 * n, 400) + Obj("T" + std::to_string(n), 100 * n, 300);
    scales += Obj("LEFT", 200, 150) + Obj("RIGHT", 440, 150) + Obj("BAR", 320, 100) + Obj("SCALES_LOW", 320, 200) +
              Obj("SCALES_UP", 320, 160);
    int x = 0;
    for (const char* w : {"14", "31", "28", "23"})
        weights += Obj(w, x += 110, 100, 40, 64);
    weights += Obj("T14", 600, 450);
    plates = Obj("PLATE_GREEN", 0, 0, 64, 14) + Obj("PLATE_RED", 0, 0, 64, 14) + Obj("PLATE_BLUE", 0, 0, 64, 14) +
             Obj("CLOTH", 300, 240, 64, 40) + Obj("STATIC_2", 320, 470);
    for (int n = 1; n <= 12; ++n)
        net += Obj("rope_" + std::to_string(n), 300, 60 + 30 * n, 64, 12);
    return {{"Goo", goo},
            {"SwapWires", wires},
            {"FireBox", Obj("EAGLE", 200, 200)},
            {"gears", gears},
            {"scales", scales},
            {"Weights", weights},
            {"Plates", plates},
            {"Net", net},
            {"Monkeys", Obj("B_1_2", 300, 300)},
            {"tubes", Obj("TUBE", 300, 300)},
            {"MechanismFX", Obj("SKELETON_HAND_FIRE", 300, 300) + Obj("SKELETON_HAND_FIRE_FX", 300, 280)},
            // These two show nothing of their own (the fuse box is
            // invisible, the page scrolls away): a backdrop that the
            // controllers do not know makes the frame draw something (below
            // the page, where the scroll ends).
            {"02_corridor_spark",
             Obj("STATIC_FuseBoxe_Closed", 300, 300, 40, 40, "t=\"0\"") + Obj("BACKDROP", 600, 500)},
            {"VScroll", Obj("PAGE", 300, 300) + Obj("BACKDROP", 600, 1100)}};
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

// The game folder, screen and drawing context, made once.
struct Screen {
    Screen()
    {
        dir = bench::EnterNewGameFolder("/tmp/kite-bench-puzzles-XXXXXX");
        // One 64 x 64 opaque atlas for every scene.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 64;
        tga[14] = 64;
        tga[16] = 32;
        tga[17] = 0x28;
        for (int i = 0; i < 64 * 64; ++i)
            tga += std::string("\x60\xA0\x40\xFF", 4);
        for (const Case& c : Cases()) {
            const std::string name = "bench_" + std::to_string(index++);
            WriteFile("data/xml/" + name + ".xml", "<resource>" + c.objects + "</resource>");
            WriteFile("data/" + name + "/" + name + ".tga", tga);
            WriteFile("data/" + name + "/" + name + ".gif", "placeholder");
        }
        WriteFile("data/pics/freq_hint.tga", tga);
        WriteFile("data/pics/freq_hint.gif", "placeholder");
        WriteFile("data/pics/monkeys_hint.tga", tga);
        WriteFile("data/pics/monkeys_hint.gif", "placeholder");
        InitLua();
    }
    int index = 0;
    fs::path dir;
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

using View = bench::AppView;

using Clock = std::chrono::steady_clock;

void PuzzleFrame(benchmark::State& state, bench::RendererKind kind)
{
    TheScreen();
    View view(kind);
    if (!view.stage.ReadyFor(state))
        return;
    const std::vector<Case> cases = Cases();
    const Case& c = cases[static_cast<size_t>(state.range(0))];
    Kite::McfFile scene("bench_" + std::to_string(state.range(0)), false);
    scene.LoadImages();
    scene.fOffsetX = 171;
    BenchHost host;
    auto puzzle = Kite::MakeScreenPuzzle(c.puzzle, &scene, host);
    if (!puzzle) {
        state.SkipWithError("no puzzle");
        return;
    }
    DrawContext& dc = view.dc;
    Clock::duration puzzleTime{}, sceneTime{};
    int frame = 0;
    for (auto _ : state) {
        // Some input now and then, as a player gives it.
        const int x = 171 + 100 + (frame * 37) % 400, y = 100 + (frame * 53) % 300;
        auto t0 = Clock::now();
        puzzle->MouseMove(x, y);
        if (frame % 25 == 0)
            puzzle->MouseDown(x, y, 1);
        if (frame % 25 == 12)
            puzzle->MouseUp(x, y, 1);
        auto t1 = Clock::now();
        scene.Update(2);
        auto t2 = Clock::now();
        puzzle->Update(2);
        dc.SetClipRect(0, 0, 1366, 768);
        puzzle->DrawUnderPanel(&dc);
        auto t3 = Clock::now();
        scene.Draw(&dc, 0);
        auto t4 = Clock::now();
        puzzle->Draw(&dc);
        auto t5 = Clock::now();
        scene.Draw(&dc, 1);
        auto t6 = Clock::now();
        puzzle->DrawOverlay(&dc);
        dc.Flush();
        auto t7 = Clock::now();
        puzzleTime += (t1 - t0) + (t3 - t2) + (t5 - t4) + (t7 - t6);
        sceneTime += (t2 - t1) + (t4 - t3) + (t6 - t5);
        ++frame;
    }
    const double puzzleSeconds = std::chrono::duration<double>(puzzleTime).count();
    const double sceneSeconds = std::chrono::duration<double>(sceneTime).count();
    state.counters["puzzle_us"] = benchmark::Counter(puzzleSeconds * 1e6 / state.iterations());
    state.counters["scene_us"] = benchmark::Counter(sceneSeconds * 1e6 / state.iterations());
    state.counters["puzzle_share"] = puzzleSeconds / (puzzleSeconds + sceneSeconds);
    state.counters["frame_vs_goal"] = (puzzleSeconds + sceneSeconds) / state.iterations() / 2e-3;
    state.SetLabel(std::string(c.puzzle) + " on " + view.stage.DriverName() + " (goal: frame_vs_goal < 1)");

    // One more frame, checked for drawn pixels.
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    puzzle->DrawUnderPanel(&dc);
    scene.Draw(&dc, 0);
    puzzle->Draw(&dc);
    scene.Draw(&dc, 1);
    puzzle->DrawOverlay(&dc);
    dc.Flush();
    view.stage.CheckDrawn(state);
    puzzle.reset(); // before the view's application base goes
}

void BM_GearsUpdateDrive(benchmark::State& state)
{
    TheScreen();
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
    for (auto _ : state) {
        gears->UpdateDrive();
        benchmark::DoNotOptimize(gears->Target()->fSpeed);
    }
    state.SetLabel("9 gears, 7 on rods in one chain");
}

} // namespace

int main(int argc, char** argv)
{
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv))
        benchmark::RegisterBenchmark((std::string("PuzzleFrame/") + bench::KindName(kind)).c_str(), PuzzleFrame, kind)
            ->DenseRange(0, 12)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GearsUpdateDrive", BM_GearsUpdateDrive)->Unit(benchmark::kNanosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
