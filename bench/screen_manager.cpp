// Costs of the screen manager.
//
// BM_ChangeScreen: a change between two full screens of 300 scripted
// objects each (LEAVE and ENTER actions, story flags, events) in a game of
// four such screens, freeing the images of the two others, which are
// decoded again (untimed) before each change. Floor in the same rounds,
// alternating: entering the active screen again, which runs the same steps
// without freeing anything. Goal: a quarter of a 16 ms frame, so that the
// frame of a click that changes the screen still has room to draw.
//
// BM_ScreenFrame: one whole frame of the sample game's hall through the
// running game (clear, the scripts' frame globals, the screen manager's
// update and draw: panel, inventory, hover, camera, two passes, cursor; the
// batch flushed, the frame presented and waited for) at 1366 x 768 on the software and the
// accelerated renderer (--renderer=software|accelerated|both; the
// accelerated one under xvfb-run -a). Goal: a quarter of a 16 ms frame.
// Baseline in the same rounds, alternating: bare SDL issuing the frame's
// drawing calls (recorded and replayed with the same textures and states),
// cleared and presented the same way. Figures are medians of wall time per
// frame; the process's CPU time (a renderer's worker threads included) is
// shown beside them.
#include "BenchFiles.h"
#include "BenchRenderer.h"
#include "SdlRecorder.h"
#include "base/Globals.h"
#include "app/GameApp.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "script/LuaHost.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using bench::WriteFile;

class NoMenu : public Kite::GameMenu {
public:
    Kite::Player* HeldGame() const override { return game; }
    void RequestReturnToMenu() override {}
    void MarkGameFinished() override {}
    int Difficulty() const override { return 0; }
    void MenuCommand(const std::string&, const std::string&) override {}
    Kite::Player* game = nullptr;
};

// A game folder, the window, the renderer, the drawing context and the
// application for the life of one bench.
class BenchGame {
    TempGameDir mFolder; // the working directory while the bench lasts

public:
    BenchGame(bool sample, bench::RendererKind kind)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const fs::path dir = mFolder.Path();
        const fs::path game = KITE_GAME_SOURCE_DIR;
        if (sample) {
            for (const char* entry : {"default.xml", "en", "sounds", "data"})
                fs::copy(game / entry, dir / entry, fs::copy_options::recursive);
        } else {
            fs::create_directories(dir / "data" / "lua");
            fs::copy(game / "data" / "lua" / "common.lua", dir / "data" / "lua" / "common.lua");
        }
        fs::create_directories(dir / "data" / "lua_auto");
        setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);
        // The renderer of the kind asked for, made with the driver hint as
        // every drawing bench makes it.
        stage = std::make_unique<bench::Stage>(kind);
        gWindow = stage->Window();
        gRenderer = stage->Renderer();
        renderer = stage->DriverName();
    }
    void Start()
    {
        app = std::make_unique<Kite::GameApp>();
        app->mWidth = 1366;
        app->mHeight = 768;
        app->mRenderer = gRenderer;
        // The scripts see the screen's size before the first scene loads,
        // as after the title's frames in the game.
        UpdateLua(0.0f);
        dc = std::make_unique<DrawContext>();
        dc->SetRenderer(gRenderer);
        dc->SetWindowSize(1366, 768);
        gDrawContext = dc.get();
        game = std::make_unique<Kite::Player>(app.get(), &menu);
        menu.game = game.get();
        Kite::InstallGameMenu(&menu);
        game->NewSession(true, false);
    }
    ~BenchGame()
    {
        Kite::RemoveGameMenu(&menu);
        game.reset();
        gDrawContext = nullptr;
        dc.reset();
        app.reset();
        gRenderer = nullptr;
        gWindow = nullptr;
        stage.reset();
        SDL_Quit();
    }

    std::unique_ptr<bench::Stage> stage;
    std::string renderer;
    NoMenu menu;
    std::unique_ptr<Kite::GameApp> app;
    std::unique_ptr<DrawContext> dc;
    std::unique_ptr<Kite::Player> game;
};

// Four full screens of 300 scripted objects, each with the hall's atlas as
// its own.
void WriteBigScreens()
{
    const fs::path atlas = fs::path(KITE_GAME_SOURCE_DIR) / "data" / "hall" / "hall.jpg";
    std::string list = "<scripts>";
    for (int s = 0; s < 4; ++s) {
        const std::string name = "screen" + std::to_string(s);
        list += "<script name=\"" + name + "\"/>";
        std::string xml = "<resource><init script=\"TRANSITION=1\"><action name=\"ENTER\" script=\"SET=" + name +
                          "_in\"/><action name=\"LEAVE\" script=\"CLEAR=" + name + "_in\"/></init>";
        for (int i = 0; i < 300; ++i) {
            const std::string n = std::to_string(i);
            xml += "<object><properties name=\"o" + n + "\" x=\"" + std::to_string(20 + (i * 37) % 980) + "\" y=\"" +
                   std::to_string(20 + (i * 53) % 700) + "\"><script script=\"IFSET=f" + n + " HIDENOW\">"
                   "<action name=\"CLICK\" script=\"SET=f" + n + " HIDE\"/></script></properties>"
                   "<frame x=\"0\" y=\"0\" w=\"60\" h=\"60\"/></object>";
        }
        WriteFile(fs::path("data/xml") / (name + ".xml"), xml + "</resource>");
        fs::create_directories(fs::path("data") / name);
        fs::copy_file(atlas, fs::path("data") / name / (name + ".jpg"));
    }
    WriteFile("data/xml/res.xml", list + "</scripts>");
    WriteFile("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
}

void DecodeAll(Kite::ScreenSelect& screens)
{
    for (Kite::ScreenEntry& screen : screens.Screens) {
        screen.mScene->Draw(nullptr);
        if (screen.mScene->mAtlas)
            screen.mScene->mAtlas->GetWidth();
    }
}

void BM_ChangeScreen(benchmark::State& state)
{
    BenchGame bench(false, bench::RendererKind::Software);
    if (!bench.stage->ReadyFor(state))
        return;
    WriteBigScreens();
    bench.Start();
    Kite::ScreenSelect& screens = *bench.game->mScreenSelect;
    // The change is timed after every screen's images are decoded again.
    auto change = [&screens](int to) {
        DecodeAll(screens);
        screens.fBlackAlpha = 255;
        const double t0 = bench::Now();
        screens.ChangeScreen(to);
        return bench::Now() - t0;
    };
    std::vector<double> changes, again;
    int next = 1;
    for (auto _ : state) {
        changes.push_back(change(next));
        next = (next + 1) % 4;
        again.push_back(change(screens.ActiveScreenID));
        state.SetIterationTime(changes.back());
    }
    state.counters["screens_mb"] = GetLuaNumber("screensmemory") / 1e6;
    bench::ReportUpperGoalWithBaseline(state, "a change between full screens, two others freed (medians)",
                                       bench::Median(changes) * 1e3, 4.0, "ms",
                                       "floor: the active screen entered again", bench::Median(again) * 1e3);
}

// Wall and process CPU seconds of one call.
template <typename F>
std::pair<double, double> Timed(F&& f)
{
    const double w0 = bench::Now(), c0 = bench::ProcessCpuSeconds();
    f();
    const double c1 = bench::ProcessCpuSeconds(), w1 = bench::Now();
    return {w1 - w0, c1 - c0};
}

void BM_ScreenFrame(benchmark::State& state, bench::RendererKind kind)
{
    BenchGame bench(true, kind);
    if (!bench.stage->ReadyFor(state))
        return;
    bench.Start();
    Kite::Player& game = *bench.game;
    Kite::ScreenSelect& screens = *game.mScreenSelect;
    screens.ChangeScreen(0);
    screens.fBlackAlpha = 0;
    game.MouseMove(420, 440);
    // The scripts' frame globals and delayed scripts first, as the board
    // updates them before the game.
    for (int i = 0; i < 60; ++i) {
        UpdateLua(1.6f);
        game.Update(1.6f);
    }

    // A whole frame as the frame loop makes it: cleared, drawn, the batch
    // flushed to the renderer, presented and waited for, so that the
    // renderer's own drawing is inside the time. The present alone is kept
    // apart too: on a real display it is the window system's copy of the
    // picture.
    bench::SdlRecording recording;
    std::vector<double> presents;
    auto frame = [&presents](auto draw) {
        return Timed([&] {
            SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
            SDL_RenderClear(gRenderer);
            draw();
            const double before = bench::Now();
            SDL_RenderPresent(gRenderer);
            bench::FinishDrawing(gRenderer);
            presents.push_back(bench::Now() - before);
        });
    };
    std::vector<double> gameWall, gameCpu, bareWall;
    for (auto _ : state) {
        const auto [wall, cpu] = frame([&] {
            recording.Start();
            UpdateLua(1.6f);
            game.Update(1.6f);
            game.Draw(bench.dc.get());
            bench.dc->Flush();
            recording.Stop();
        });
        // The recording's own copies of the vertices are not the game's.
        const double copying = recording.CopySeconds();
        const auto [bare, bareCpu] = frame([&] { recording.Replay(); });
        gameWall.push_back(wall - copying);
        gameCpu.push_back(cpu - copying);
        bareWall.push_back(bare);
        state.SetIterationTime(wall - copying);
    }
    // The last frame drawn again and read back: the hall is on the screen.
    SDL_RenderClear(gRenderer);
    game.Draw(bench.dc.get());
    bench.dc->Flush();
    bench.stage->CheckDrawn(state);

    state.counters["present_ms"] = bench::Median(presents) * 1e3;
    state.counters["frame_cpu_ms"] = bench::Median(gameCpu) * 1e3;
    state.counters["draws"] = static_cast<double>(recording.Draws());
    bench::ReportUpperGoalWithBaseline(state, "hall frame on " + bench.renderer + " (wall, medians)",
                                       bench::Median(gameWall) * 1e3, 4.0, "ms", "bare SDL issuing the same calls",
                                       bench::Median(bareWall) * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<bench::RendererKind> kinds = bench::RenderersFromOption(&argc, argv);
    benchmark::RegisterBenchmark("BM_ChangeScreen", BM_ChangeScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);
    for (bench::RendererKind kind : kinds)
        benchmark::RegisterBenchmark((std::string("BM_ScreenFrame/") + bench::KindName(kind)).c_str(), BM_ScreenFrame,
                                     kind)
            ->UseManualTime()
            ->MinTime(2.0)
            ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
