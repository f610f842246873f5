// Frame times of the sample game's own screens, as the game plays them:
// the title, then every screen that the game lists in data/xml/res.xml
// (full screens and close-ups, read from the game folder when the program
// starts, so that the list follows the game's data), each for a few hundred
// frames on the software and the accelerated renderer
// (--renderer=software|accelerated|both; the accelerated one under
// `xvfb-run -a`). The whole game runs from a copy of its folder: the
// application, the Board and the title, a new player's game started from
// the title and skipped past its opening cut-scene, then each screen
// entered as a NAV would enter it and left to settle (fades, zooms) before
// it is timed. A frame is the frame loop's own: events, update, clear,
// draw, present, and a wait until the drawing is done.
//
// Each frame is recorded and replayed as bare SDL (the same drawing calls
// with the same textures and states, cleared and presented the same way);
// engine and bare frames alternate (the recording's copies of vertices are
// taken out of the engine's time). Figures: the median and the 95th
// percentile of each.
// Goals: on the accelerated renderer every screen's 95th percentile at most
// 16 ms; on the software renderer at most 1.1 x bare SDL's 95th percentile
// (noting where bare SDL itself is above 16 ms).
#include "BenchRenderer.h"
#include "SdlRecorder.h"
#include "support/TempGameDir.h"
#include "app/Board.h"
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/WidgetManager.h"
#include "base/FileUtil.h"
#include "base/Globals.h"
#include "game/Player.h"
#include "game/ScreenSelect.h"
#include "graphics/DrawContext.h"
#include "menu/MainMenu.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 240;      // timed frames of each screen
constexpr int kSettleFrames = 40; // frames after a screen has settled, untimed
constexpr int kMaxWaitFrames = 1500;

// The screens the game lists, in its order ("main", the global items, is
// not a screen).
std::vector<std::string> ListedScreens(const fs::path& game)
{
    std::vector<std::string> names;
    pugi::xml_document list;
    if (!list.load_file((game / "data" / "xml" / "res.xml").c_str()))
        return names;
    for (pugi::xml_node script : list.child("scripts").children("script")) {
        const std::string name = script.attribute("name").as_string();
        if (!name.empty() && name != "main")
            names.push_back(name);
    }
    return names;
}

// A clock that stands still: the time step stays one hundredth of a second
// a frame, and the loop never sleeps.
class StillClock : public FrameClock {
public:
    uint32_t Ticks() override { return 1000; }
    void Delay(uint32_t) override {}
};

// The game running on one renderer, from a copy of the sample game's folder
// (without the splash pictures and the title's opening video, which only
// delay the title) with a per-user folder of its own.
class Session {
public:
    explicit Session(bench::RendererKind kind) : mKind(kind), mStage(kind)
    {
        if (!mStage.Ok())
            return;
        const fs::path dir = mFolder.Path();
        fs::copy(KITE_GAME_SOURCE_DIR, dir, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(dir / "data" / "images"))
            if (entry.path().filename().string().rfind("splash", 0) == 0)
                fs::remove(entry.path());
        fs::remove(dir / "video" / "preintro.ogv");
        fs::create_directories(dir / "data" / "lua_auto");
        setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);

        gWindow = mStage.Window();
        gRenderer = mStage.Renderer();
        gWindowWidth = 1366;
        gWindowHeight = 768;
        gWindowVisible = gWindowFocused = 1;
        gFrameMillis = 0;
        gTimeStep = 1.0f;
        SetFrameClock(&mClock);
        mDc = std::make_unique<DrawContext>();
        gDrawContext = mDc.get();
        mApp = std::make_unique<Kite::GameApp>();
        mApp->mWidth = 1366;
        mApp->mHeight = 768;
        mApp->Init();
        mDc->SetWindowSize(1366, 768);
        mDc->SetRenderer(gRenderer);
        mApp->mRenderer = gRenderer;
        for (int i = 0; i < kMaxWaitFrames && !(Menu() && !Menu()->GetOpeningVideo()); ++i)
            Frame();
    }

    ~Session()
    {
        if (!mApp)
            return;
        mApp.reset();
        gDrawContext = nullptr;
        mDc.reset();
        SetFrameClock(nullptr);
        gRenderer = nullptr;
        gWindow = nullptr;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bench::RendererKind Kind() const { return mKind; }
    bench::Stage& Stage() { return mStage; }
    Kite::MainMenu* Menu() const { return mApp && mApp->mBoard ? mApp->mBoard->GetMainMenu() : nullptr; }
    Kite::ScreenSelect* Screens() const
    {
        Kite::MainMenu* menu = Menu();
        return menu && menu->mPlayer ? menu->mPlayer->mScreenSelect.get() : nullptr;
    }

    // One frame of the game's loop; false when the game ended it.
    bool Frame()
    {
        gWindowVisible = gWindowFocused = 1;
        return RunFrame();
    }

    // A new player's game, started from the title, loaded, past its
    // opening cut-scene.
    bool StartGame()
    {
        Kite::MainMenu* menu = Menu();
        if (!menu)
            return false;
        if (!menu->mPlayer) {
            menu->Command("newprofile", "Bench");
            menu->Command("playgame", "");
            for (int i = 0; i < kMaxWaitFrames && (menu->bStarting || !menu->mPlayer); ++i)
                Frame();
        }
        SkipCutScene();
        return Screens() != nullptr;
    }

    // The screen entered as a NAV enters it (a close-up in front of its
    // parent), then frames until it has settled.
    bool GoTo(const std::string& name)
    {
        Kite::ScreenSelect* screens = Screens();
        if (!screens)
            return false;
        const int target = screens->FindScreen(StringToUpper(name));
        if (target < 0)
            return false;
        for (int attempt = 0; attempt < 3 && !Settled(target); ++attempt) {
            if (screens->ActiveScreenID != target && screens->mPendingScreen == -1 && !screens->bClosing)
                screens->ChangeScreen(target);
            for (int i = 0; i < kMaxWaitFrames && !Settled(target); ++i) {
                Frame();
                SkipCutScene();
                if (screens->ActiveScreenID != target && screens->mPendingScreen == -1 && !screens->bClosing)
                    break;
            }
        }
        return Settled(target);
    }

private:
    bool Settled(int target) const
    {
        const Kite::ScreenSelect* screens = Screens();
        if (!screens || screens->ActiveScreenID != target || screens->mPendingScreen != -1 || screens->bClosing ||
            screens->fBlackAlpha > 0 || Menu()->GetGameCutScene())
            return false;
        const Kite::ScreenEntry& active = screens->Screens[static_cast<size_t>(target)];
        return !active.IsCloseUp() || screens->fZoomProgress >= 1;
    }
    void SkipCutScene()
    {
        Kite::MainMenu* menu = Menu();
        for (int i = 0; i < kMaxWaitFrames && menu && menu->GetGameCutScene(); ++i) {
            menu->Command("SKIP", "");
            Frame();
        }
    }

    bench::RendererKind mKind;
    bench::Stage mStage;
    TempGameDir mFolder; // the working directory while the session lasts
    StillClock mClock;
    std::unique_ptr<DrawContext> mDc;
    std::unique_ptr<Kite::GameApp> mApp;
};

// One session at a time, kept from one screen to the next of the same
// renderer.
std::unique_ptr<Session> gSession;

Session& SessionFor(bench::RendererKind kind)
{
    if (!gSession || gSession->Kind() != kind) {
        gSession.reset();
        gSession = std::make_unique<Session>(kind);
    }
    return *gSession;
}

void ScreenFrames(benchmark::State& state, bench::RendererKind kind, const std::string& screen)
{
    Session& session = SessionFor(kind);
    if (!session.Stage().ReadyFor(state))
        return;
    if (!session.Menu()) {
        state.SkipWithError("the title did not come up");
        return;
    }
    const bool title = screen.empty();
    if (!title && (!session.StartGame() || !session.GoTo(screen))) {
        state.SkipWithError(("could not enter " + screen).c_str());
        return;
    }
    // The pointer rests in the middle of the screen.
    gAppBase->mWidgetManager->MouseMove(683, 384);
    for (int i = 0; i < kSettleFrames; ++i)
        session.Frame();

    SDL_Renderer* renderer = session.Stage().Renderer();
    bench::SdlRecording recording;
    std::vector<double> engine, bare;
    for (auto _ : state) {
        const double t0 = bench::Now();
        recording.Start();
        const bool running = session.Frame();
        recording.Stop();
        bench::FinishDrawing(renderer);
        const double t1 = bench::Now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        recording.Replay();
        SDL_RenderPresent(renderer);
        bench::FinishDrawing(renderer);
        const double t2 = bench::Now();
        if (!running) {
            state.SkipWithError("the game ended");
            return;
        }
        engine.push_back(t1 - t0 - recording.CopySeconds());
        bare.push_back(t2 - t1);
        state.SetIterationTime(engine.back());
    }
    if (recording.Draws() == 0) {
        state.SkipWithError("nothing was drawn");
        return;
    }
    const double medianMs = bench::Median(engine) * 1e3, p95Ms = bench::Percentile(engine, 0.95) * 1e3;
    const double bareMedianMs = bench::Median(bare) * 1e3, bareP95Ms = bench::Percentile(bare, 0.95) * 1e3;
    state.counters["median_ms"] = medianMs;
    state.counters["p95_ms"] = p95Ms;
    state.counters["bare_median_ms"] = bareMedianMs;
    state.counters["bare_p95_ms"] = bareP95Ms;
    state.counters["draws"] = static_cast<double>(recording.Draws());
    state.counters["triangles"] = static_cast<double>(recording.Triangles());
    char text[400];
    const std::string what = (title ? std::string("title") : screen) + " on " + session.Stage().DriverName();
    if (kind == bench::RendererKind::Accelerated) {
        std::snprintf(text, sizeof text,
                      "%s: median %.2f ms, p95 %.2f ms (bare SDL %.2f, %.2f); goal p95 <= 16 ms (%s)", what.c_str(),
                      medianMs, p95Ms, bareMedianMs, bareP95Ms, p95Ms <= 16 ? "met" : "NOT met");
        state.counters["of_goal"] = p95Ms / 16;
    } else {
        const double ratio = bareP95Ms > 0 ? p95Ms / bareP95Ms : 0;
        std::snprintf(text, sizeof text,
                      "%s: median %.2f ms, p95 %.2f ms (bare SDL %.2f, %.2f); goal p95 <= 1.1 x bare SDL's: "
                      "ratio %.2f (%s)%s",
                      what.c_str(), medianMs, p95Ms, bareMedianMs, bareP95Ms, ratio, ratio <= 1.1 ? "met" : "NOT met",
                      bareP95Ms > 16 ? "; bare SDL's p95 is above 16 ms" : "");
        state.counters["ratio"] = ratio;
    }
    state.SetLabel(text);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::vector<std::string> screens = ListedScreens(KITE_GAME_SOURCE_DIR);
    for (bench::RendererKind kind : bench::RenderersFromOption(&argc, argv)) {
        const std::string prefix = std::string("SampleScreen/") + bench::KindName(kind) + "/";
        benchmark::RegisterBenchmark((prefix + "title").c_str(), ScreenFrames, kind, std::string())
            ->UseManualTime()
            ->Iterations(kFrames)
            ->Unit(benchmark::kMillisecond);
        for (const std::string& screen : screens)
            benchmark::RegisterBenchmark((prefix + screen).c_str(), ScreenFrames, kind, screen)
                ->UseManualTime()
                ->Iterations(kFrames)
                ->Unit(benchmark::kMillisecond);
    }
    const int result = bench::RunBenchmarks(argc, argv);
    gSession.reset();
    return result;
}
