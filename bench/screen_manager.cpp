// Costs of the screen manager.
//
// BM_ChangeScreen: a change between two full screens of 300 scripted
// objects each (LEAVE and ENTER actions, story flags, events) in a game of
// four such screens, freeing the images of the two others, which are
// decoded again (untimed) before the next change. Baseline in the same
// run: entering the active screen again, which runs the same steps without
// freeing anything.
//
// BM_ScreenFrame: one frame of the sample game's hall through the running
// game (the screen manager's update and draw: panel, inventory, hover,
// camera, two passes, cursor) at 1366 x 768, CPU time per frame. Baseline
// in the same run: the hall's scene updated and drawn alone. The renderer
// is software unless SDL_RENDER_DRIVER names another (run under xvfb-run
// with SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengl for the accelerated
// one).
#include "BenchFiles.h"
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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
public:
    explicit BenchGame(bool sample)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        mPrevious = fs::current_path();
        char pattern[] = "/tmp/kite-bench-XXXXXX";
        mDir = mkdtemp(pattern);
        const fs::path game = KITE_GAME_SOURCE_DIR;
        if (sample) {
            for (const char* entry : {"default.xml", "en", "sounds", "data"})
                fs::copy(game / entry, mDir / entry, fs::copy_options::recursive);
        } else {
            fs::create_directories(mDir / "data" / "lua");
            fs::copy(game / "data" / "lua" / "common.lua", mDir / "data" / "lua" / "common.lua");
        }
        fs::create_directories(mDir / "data" / "lua_auto");
        fs::current_path(mDir);
        setenv("XDG_DATA_HOME", (mDir / "user").c_str(), 1);
        SDL_Init(SDL_INIT_VIDEO);
        gWindow = SDL_CreateWindow("", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
        gRenderer = SDL_CreateRenderer(gWindow, -1, 0);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(gRenderer, &info);
        renderer = info.name ? info.name : "?";
    }
    void Start()
    {
        app = std::make_unique<Kite::GameApp>();
        app->mWidth = 1366;
        app->mHeight = 768;
        app->mRenderer = gRenderer;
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
        SDL_DestroyRenderer(gRenderer);
        SDL_DestroyWindow(gWindow);
        gRenderer = nullptr;
        gWindow = nullptr;
        SDL_Quit();
        fs::current_path(mPrevious);
        fs::remove_all(mDir);
    }

    std::string renderer;
    NoMenu menu;
    std::unique_ptr<Kite::GameApp> app;
    std::unique_ptr<DrawContext> dc;
    std::unique_ptr<Kite::Player> game;

private:
    fs::path mDir, mPrevious;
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
    BenchGame bench(false);
    WriteBigScreens();
    bench.Start();
    Kite::ScreenSelect& screens = *bench.game->mScreenSelect;
    const bool freeing = state.range(0) != 0;
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        DecodeAll(screens);
        screens.fBlackAlpha = 255;
        state.ResumeTiming();
        screens.ChangeScreen(freeing ? next : screens.ActiveScreenID);
        next = (next + 1) % 4;
    }
    state.counters["screens_mb"] = GetLuaNumber("screensmemory") / 1e6;
    state.SetLabel(freeing ? "between full screens, two others freed" : "baseline: the active screen entered again");
}
// 1: the change with image freeing; 0: the baseline.
BENCHMARK(BM_ChangeScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ScreenFrame(benchmark::State& state)
{
    BenchGame bench(true);
    bench.Start();
    Kite::Player& game = *bench.game;
    Kite::ScreenSelect& screens = *game.mScreenSelect;
    screens.ChangeScreen(0);
    screens.fBlackAlpha = 0;
    game.MouseMove(420, 440);
    Kite::McfFile& hall = *screens.Screens[0].mScene;
    for (int i = 0; i < 60; ++i)
        game.Update(1.6f);

    auto cpu = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    double gameSeconds = 0, sceneSeconds = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
        SDL_RenderClear(gRenderer);
        double t0 = cpu();
        game.Update(1.6f);
        game.Draw(bench.dc.get());
        bench.dc->Flush();
        double t1 = cpu();
        hall.Update(1.6f);
        hall.Draw(bench.dc.get(), 0);
        hall.Draw(bench.dc.get(), 1);
        bench.dc->Flush();
        double t2 = cpu();
        SDL_RenderPresent(gRenderer);
        gameSeconds += t1 - t0;
        sceneSeconds += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = gameSeconds / frames * 1e3;
    state.counters["scene_alone_ms"] = sceneSeconds / frames * 1e3;
    state.counters["ratio"] = gameSeconds / sceneSeconds;
    state.counters["frame_vs_goal"] = gameSeconds / frames / 4e-3;
    state.SetLabel("hall on " + bench.renderer + " (goal: frame_vs_goal < 1, a quarter of a 16 ms frame)");
}
BENCHMARK(BM_ScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
