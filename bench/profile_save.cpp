// Saving and loading a profile with the game of 50 screens of 200 objects
// each (and 40 inventory items), as the menu does: SaveProfile writes the
// profile store, LoadGame reads it back into the running game. Goals: a
// save within 8 ms, a load within 16 ms (one frame). Each bench times its
// baseline in the same rounds, alternating, and prints the medians, the
// ratio and the verdict: writing (or reading) the same bytes as a plain
// store. The CPU time of the engine's side is shown beside its wall time
// (a save waits for the disk), and the screens' own state (every object of
// every scene, in memory) as "screens_ms".
#include "BenchRenderer.h"
#include "support/TempGameDir.h"
#include "base/ValueStore.h"
#include "menu/MainMenu.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kScreens = 50;
constexpr int kObjects = 200;
constexpr int kItems = 40;

// A game folder and a per-user folder of their own, the game loaded into a
// menu's running game, with objects moved, hidden and faded and items in
// the inventory, so that the saved game holds many keys.
class BenchGame {
public:
    BenchGame()
    {
        setenv("XDG_DATA_HOME", (mFolder.Path() + "/user").c_str(), 1);
        mFolder.Write("data/lua/common.lua", "function CheckGlobal(c, h) return 0 end");
        fs::create_directories("data/lua_auto");
        std::string list = "<scripts>";
        for (int s = 0; s < kScreens; ++s) {
            const std::string name = "screen" + std::to_string(s);
            list += "<script name=\"" + name + "\"/>";
            std::string xml = "<resource>";
            for (int o = 0; o < kObjects; ++o)
                xml += "<object><properties name=\"object " + std::to_string(o) + "\" x=\"" + std::to_string(o * 5) +
                       "\" y=\"" + std::to_string(o * 3) + "\"><script script=\"\"/></properties>"
                       "<frame x=\"0\" y=\"0\" w=\"8\" h=\"8\"/></object>";
            mFolder.Write("data/xml/" + name + ".xml", xml + "</resource>");
        }
        mFolder.Write("data/xml/res.xml", list + "</scripts>");
        std::string items = "<items><item name=\"INIT\"/>";
        for (int i = 0; i < kItems; ++i)
            items += "<item name=\"item" + std::to_string(i) + "\"/>";
        mFolder.Write("data/xml/main.xml", items + "</items>");
        InitLua();

        menu = std::make_unique<Kite::MainMenu>(nullptr);
        menu->mProfileName = "Bench";
        menu->mPlayer = std::make_unique<Kite::Player>(nullptr, menu.get());
        Kite::Player& game = *menu->mPlayer;
        game.NewSession(true, false);
        for (int s = 0; s < kScreens; ++s) {
            Kite::McfFile& scene = *game.mScreenSelect->Screens[static_cast<size_t>(s)].mScene;
            for (int o = 0; o < kObjects; o += 2) {
                McfObject* object = scene.GetObject(o);
                object->bHidden = o % 4 == 0;
                object->fAlpha = 100;
                object->fX += 7;
            }
        }
        for (int i = 0; i < kItems; ++i) {
            if (!game.SpawnItem("item" + std::to_string(i)))
                std::abort();
            game.mStoryFlags.push_back("flag_" + std::to_string(i));
        }
    }
    ~BenchGame()
    {
        menu.reset();
        CloseLua();
    }

    // The screen manager's part of a saved game: every scene's state.
    void SaveScreens(ValueStore& store)
    {
        auto& screens = menu->mPlayer->mScreenSelect->Screens;
        for (size_t s = 0; s < screens.size(); ++s)
            screens[s].mScene->SaveState(store, static_cast<int>(s));
    }
    void LoadScreens(const ValueStore& store)
    {
        auto& screens = menu->mPlayer->mScreenSelect->Screens;
        for (size_t s = 0; s < screens.size(); ++s)
            screens[s].mScene->LoadState(store, static_cast<int>(s));
    }

private:
    TempGameDir mFolder; // made first, removed last

public:
    std::unique_ptr<Kite::MainMenu> menu;
};

// Wall and CPU time of one call, in milliseconds.
struct Timed {
    double wall, cpu;
};
template <typename F>
Timed Time(F&& f)
{
    const double w0 = bench::Now(), c0 = bench::ThreadCpuSeconds();
    f();
    const double c1 = bench::ThreadCpuSeconds(), w1 = bench::Now();
    return {(w1 - w0) * 1e3, (c1 - c0) * 1e3};
}

// The goal and verdict of the engine's median, its CPU time, and its
// baseline's median from the same rounds with the ratio.
void Report(benchmark::State& state, const std::string& what, const std::vector<double>& engine,
            const std::vector<double>& engineCpu, const std::string& baselineWhat,
            const std::vector<double>& baseline, double goalMs)
{
    state.counters["cpu_ms"] = bench::Median(engineCpu);
    bench::ReportUpperGoalWithBaseline(state, what + " (wall, median of " + std::to_string(engine.size()) + ")",
                                       bench::Median(engine), goalMs, "ms", baselineWhat, bench::Median(baseline));
}

// Saving: the menu's SaveProfile, which builds the store (profile, game,
// 50 scenes) and writes it safely (temporary file, synced, renamed).
// Baseline: the same bytes written by the same safe write, which is the
// floor of any save that keeps the file safe.
void SaveProfileOf50Screens(benchmark::State& state)
{
    BenchGame bench;
    if (!bench.menu->SaveProfile("Bench", true))
        std::abort();
    const std::string file = ValueStore::StorePath("0.profile");
    const std::string bytes = ReadTestFile(file);
    std::vector<double> engine, engineCpu, baseline;
    for (auto _ : state) {
        const Timed save = Time([&] { benchmark::DoNotOptimize(bench.menu->SaveProfile("Bench", false)); });
        const Timed base = Time([&] { benchmark::DoNotOptimize(WriteFileAtomic(file + ".base", bytes)); });
        engine.push_back(save.wall);
        engineCpu.push_back(save.cpu);
        baseline.push_back(base.wall);
        state.SetIterationTime(save.wall / 1e3);
    }
    // The screens' own part, built in memory without writing.
    std::vector<double> screens;
    for (int i = 0; i < 10; ++i)
        screens.push_back(Time([&] {
                              ValueStore store;
                              bench.SaveScreens(store);
                              benchmark::DoNotOptimize(store.Serialize());
                          }).wall);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["screens_ms"] = bench::Median(screens);
    Report(state, "SaveProfile", engine, engineCpu, "(the same bytes written and synced)", baseline, 8.0);
}
BENCHMARK(SaveProfileOf50Screens)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// Loading: the menu's LoadGame, which reads the profile store and loads the
// game from it (every scene's objects, the screens, the items). Baseline:
// reading the same store and nothing more.
void LoadGameOf50Screens(benchmark::State& state)
{
    BenchGame bench;
    if (!bench.menu->SaveProfile("Bench", true))
        std::abort();
    std::vector<double> engine, engineCpu, baseline;
    for (auto _ : state) {
        const Timed load = Time([&] { benchmark::DoNotOptimize(bench.menu->LoadGame("Bench")); });
        const Timed base = Time([&] {
            ValueStore store;
            benchmark::DoNotOptimize(store.Load("0.profile"));
        });
        engine.push_back(load.wall);
        engineCpu.push_back(load.cpu);
        baseline.push_back(base.wall);
        state.SetIterationTime(load.wall / 1e3);
    }
    ValueStore written;
    bench.SaveScreens(written);
    ValueStore read;
    read.Parse(written.Serialize());
    std::vector<double> screens;
    for (int i = 0; i < 10; ++i)
        screens.push_back(Time([&] { bench.LoadScreens(read); }).wall);
    state.counters["screens_ms"] = bench::Median(screens);
    Report(state, "LoadGame", engine, engineCpu, "(reading the same store)", baseline, 16.0);
}
BENCHMARK(LoadGameOf50Screens)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
