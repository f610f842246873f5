// Saving and loading a profile with the game of 50 screens of 200 objects
// each (and 40 inventory items), as the menu does: SaveProfile writes the
// profile store, LoadGame reads it back into the running game. Each bench
// times a baseline in the same run and prints the ratio: writing (or
// reading) the same bytes as a plain store. The screens' own state (the
// screen manager's part, every object of every scene) is timed beside it
// as "screens_ms".
#include "base/ValueStore.h"
#include "menu/MainMenu.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kScreens = 50;
constexpr int kObjects = 200;
constexpr int kItems = 40;

void Write(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

template <typename F>
double MillisecondsPerRun(F&& f, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / runs;
}

// A game folder and a per-user folder of their own, the game loaded into a
// menu's running game, with objects moved, hidden and faded and items in
// the inventory, so that the saved game holds many keys.
class BenchGame {
public:
    BenchGame()
    {
        mDir = (fs::temp_directory_path() / "kite-bench-XXXXXX").string();
        if (!mkdtemp(mDir.data()))
            std::abort();
        setenv("XDG_DATA_HOME", (mDir + "/user").c_str(), 1);
        mPrevious = fs::current_path();
        fs::current_path(mDir);
        Write("data/lua/common.lua", "function CheckGlobal(c, h) return 0 end");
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
            Write("data/xml/" + name + ".xml", xml + "</resource>");
        }
        Write("data/xml/res.xml", list + "</scripts>");
        std::string items = "<items><item name=\"INIT\"/>";
        for (int i = 0; i < kItems; ++i)
            items += "<item name=\"item" + std::to_string(i) + "\"/>";
        Write("data/xml/main.xml", items + "</items>");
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
        fs::current_path(mPrevious);
        fs::remove_all(mDir);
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

    std::unique_ptr<Kite::MainMenu> menu;

private:
    std::string mDir;
    fs::path mPrevious;
};

void SaveProfileOf50Screens(benchmark::State& state)
{
    BenchGame bench;
    if (!bench.menu->SaveProfile("Bench", true))
        std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.menu->SaveProfile("Bench", false));

    const std::string file = ValueStore::StorePath("0.profile");
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const double base = MillisecondsPerRun([&] { WriteFileAtomic(file + ".base", bytes); }, 50);
    const double engine = MillisecondsPerRun([&] { bench.menu->SaveProfile("Bench", false); }, 50);
    ValueStore screens;
    const double screensPart = MillisecondsPerRun(
        [&] {
            ValueStore store;
            bench.SaveScreens(store);
            benchmark::DoNotOptimize(store.Serialize());
        },
        20);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["save_ms"] = engine;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = engine / base;
    state.counters["screens_ms"] = screensPart;
    state.SetLabel("ratio: to writing the same bytes; goal: under one frame (16 ms)");
}
BENCHMARK(SaveProfileOf50Screens)->Unit(benchmark::kMillisecond);

void LoadGameOf50Screens(benchmark::State& state)
{
    BenchGame bench;
    if (!bench.menu->SaveProfile("Bench", true))
        std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.menu->LoadGame("Bench"));

    const double base = MillisecondsPerRun(
        [&] {
            ValueStore store;
            benchmark::DoNotOptimize(store.Load("0.profile"));
        },
        50);
    const double engine = MillisecondsPerRun([&] { bench.menu->LoadGame("Bench"); }, 50);
    ValueStore screens;
    bench.SaveScreens(screens);
    ValueStore read;
    read.Parse(screens.Serialize());
    const double screensPart = MillisecondsPerRun([&] { bench.LoadScreens(read); }, 20);
    state.counters["load_ms"] = engine;
    state.counters["baseline_ms"] = base;
    state.counters["ratio"] = engine / base;
    state.counters["screens_ms"] = screensPart;
    state.SetLabel("ratio: to reading the same store; goal: under one frame (16 ms)");
}
BENCHMARK(LoadGameOf50Screens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
