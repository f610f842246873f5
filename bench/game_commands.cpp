// Costs of the command language: parsing 10,000 command texts, running a
// 20-command list 100,000 times and loading a screen of 300 scripted
// objects. Each bench also times a baseline in the same run and prints the
// ratio: plain splitting of the same texts at blanks, the same 20 commands
// (conditions included) made by direct calls, and loading the same scene
// without its scripts.
#include "base/FileUtil.h"
#include "base/Random.h"
#include "game/Player.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A temporary game folder for the life of a bench.
class BenchFolder {
public:
    BenchFolder()
    {
        mDir = (fs::temp_directory_path() / "kite-bench-XXXXXX").string();
        if (!mkdtemp(mDir.data()))
            std::abort();
        mPrevious = fs::current_path();
        fs::current_path(mDir);
        Write("data/lua/common.lua", "function CheckGlobal(c, h) return 0 end");
        fs::create_directories("data/lua_auto");
        InitLua();
    }
    ~BenchFolder()
    {
        CloseLua();
        fs::current_path(mPrevious);
        fs::remove_all(mDir);
    }
    static void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::string mDir;
    fs::path mPrevious;
};

template <typename F>
double NanosecondsPerRun(F&& f, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / runs;
}

std::vector<std::string> Texts(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        texts.push_back("IFSET=flag_" + n + " IFHAVE=key_" + n + " HIDE=door_" + n + " ELSE SHOW=door_" + n +
                        ";SFX=gui/click #NAV=HALL_" + n + " DELAY=RND13 ACTION=open_" + n + " score=" + n);
    }
    return texts;
}

void ParseTenThousandTexts(benchmark::State& state)
{
    const std::vector<std::string> texts = Texts(10000);
    Kite::CommandList list;
    for (auto _ : state)
        for (const std::string& text : texts) {
            Kite::Player::ParseCommands(text, list);
            benchmark::DoNotOptimize(list.data());
        }
    // Baseline: the same texts cut at blanks into strings, nothing more.
    std::vector<std::string> words;
    const double base = NanosecondsPerRun(
        [&] {
            for (const std::string& text : texts) {
                words.clear();
                size_t start = 0;
                while (start < text.size()) {
                    size_t end = text.find(' ', start);
                    if (end == std::string::npos)
                        end = text.size();
                    words.emplace_back(text, start, end - start);
                    start = end + 1;
                }
                benchmark::DoNotOptimize(words.data());
            }
        },
        20);
    state.counters["baseline_ms"] = base / 1e6;
    state.counters["texts"] = static_cast<double>(texts.size());
    state.SetLabel("ratio: to plain splitting at blanks");
    const double engine = NanosecondsPerRun(
        [&] {
            for (const std::string& text : texts)
                Kite::Player::ParseCommands(text, list);
        },
        20);
    state.counters["ratio"] = engine / base;
}
BENCHMARK(ParseTenThousandTexts)->Unit(benchmark::kMillisecond);

const char* kTwentyCommands = "IFSET=a SET=b CLEAR=b IFCLEAR=b SET=c HIDENOW=o1 SHOWNOW=o1 IFVISIBLE=o1 DX=3 DY=4 "
                              "COLOR=red IFHAVE=gem SET=x ELSE CLEAR=c IFENABLED=o2 ENABLE=o2 HIDENOW=o2 SHOWNOW=o2 "
                              "IFRND=50";

void RunTwentyCommands(benchmark::State& state)
{
    BenchFolder folder;
    BenchFolder::Write("data/xml/res.xml", "<scripts><script name=\"room\"/></scripts>");
    BenchFolder::Write("data/xml/room.xml",
                       "<resource><object><properties name=\"o1\"><script script=\"\"/></properties>"
                       "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object><object><properties name=\"o2\"/>"
                       "<frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></object></resource>");
    BenchFolder::Write("data/xml/main.xml", "<items><item name=\"gem\"/></items>");
    Kite::Player game(nullptr, nullptr);
    game.NewSession(true, false);
    Kite::ScriptItem* item = &game.mScreenSelect->Screens[0].mScreenItems[0];
    Kite::CommandList list;
    Kite::Player::ParseCommands(kTwentyCommands, list);
    game.BindCommandTargets(list, 0);
    constexpr int kRuns = 100000;
    for (auto _ : state)
        for (int i = 0; i < kRuns; ++i)
            game.RunCommands(list, item, true);

    // Baseline: the same list written as direct calls, condition by
    // condition: the flags as the story flags are kept (SET adds a missing
    // flag, CLEAR removes the first), IFHAVE as a look-up of the item by
    // name among the global items, IFRND as a drawn number.
    McfObject* o1 = game.mScreenSelect->Screens[0].mScene->FindObject("o1");
    McfObject* o2 = game.mScreenSelect->Screens[0].mScene->FindObject("o2");
    std::vector<std::string> flags;
    auto has = [&flags](const char* f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
    auto set = [&](const char* f) {
        if (!has(f))
            flags.push_back(f);
    };
    auto clear = [&flags](const char* f) {
        auto found = std::find(flags.begin(), flags.end(), f);
        if (found != flags.end())
            flags.erase(found);
    };
    auto inInventory = [&game](const char* name) {
        for (const Kite::ScriptItem& i : game.mItems)
            if (EqualsNoCase(i.mName, name) && i.InInventory())
                return true;
        return false;
    };
    const double base = NanosecondsPerRun(
        [&] {
            if (has("a")) // IFSET=a SET=b
                set("b");
            clear("b");
            if (!has("b")) // IFCLEAR=b SET=c
                set("c");
            HideObject(o1, false);
            ShowObject(o1, false);
            if (!o1->bHidden && !o1->bInvisible) { // IFVISIBLE=o1 DX DY COLOR
                o1->fX = o1->fHomeX + 3;
                o1->fY = o1->fHomeY + 4;
                o1->mRed = 255, o1->mGreen = 0, o1->mBlue = 0;
            }
            if (inInventory("gem")) // IFHAVE=gem SET=x ELSE CLEAR=c
                set("x");
            else
                clear("c");
            if (!o2->IsLocked()) // IFENABLED=o2 ENABLE=o2
                o2->mFlags &= ~kObjectLocked;
            HideObject(o2, false);
            ShowObject(o2, false);
            benchmark::DoNotOptimize(Kite::Rand() % 100 > 50); // IFRND=50
            benchmark::DoNotOptimize(flags.data());
        },
        kRuns);
    const double engine = NanosecondsPerRun([&] { game.RunCommands(list, item, true); }, kRuns);
    state.counters["list_ns"] = engine;
    state.counters["baseline_ns"] = base;
    state.counters["ratio"] = engine / base;
    state.SetLabel("100,000 runs of 20 commands; ratio: to direct calls");
}
BENCHMARK(RunTwentyCommands)->Unit(benchmark::kMillisecond);

std::string ScriptedScene(int objects)
{
    std::string xml = "<resource><init script=\"SET=ready\"><action name=\"ENTER\" script=\"TIP=HELLO\"/></init>";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        const std::string other = std::to_string((i + 1) % objects);
        xml += "<object><properties name=\"object " + n + "\" x=\"" + std::to_string(i % 1000) + "\" y=\"" +
               std::to_string(i % 700) + "\"><script script=\"IFSET=open_" + n + " HIDENOW\">"
               "<action name=\"CLICK\" script=\"IFHAVE=key SHOW=object-" + other + " ELSE TIP=LOCKED_" + n +
               " SFX=gui/click SET=clicked_" + n + "\"/>"
               "<action name=\"APPLY\" target=\"object_" + other + "\" script=\"REMOVE=key HIDE=object-" + other +
               "\"/><action name=\"_mousedown\" script=\"x = " + n + "\"/></script></properties>"
               "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\"/></object>";
    }
    return xml + "</resource>";
}

void LoadScreenOf300ScriptedObjects(benchmark::State& state)
{
    BenchFolder folder;
    BenchFolder::Write("data/xml/res.xml", "<scripts><script name=\"big\"/></scripts>");
    BenchFolder::Write("data/xml/big.xml", ScriptedScene(300));
    BenchFolder::Write("data/xml/main.xml", "<items><item name=\"key\"/></items>");
    for (auto _ : state) {
        Kite::Player game(nullptr, nullptr);
        game.NewSession(true, false);
        benchmark::DoNotOptimize(game.mScreenSelect->Screens[0].mScreenItems.size());
    }
    // Baseline: the scene alone, as the screen's scene is built.
    const double base = NanosecondsPerRun(
        [] {
            Kite::McfFile scene("big", false);
            benchmark::DoNotOptimize(scene.mObjects.data());
        },
        10);
    const double engine = NanosecondsPerRun(
        [] {
            Kite::Player game(nullptr, nullptr);
            game.NewSession(true, false);
        },
        10);
    state.counters["scene_only_ms"] = base / 1e6;
    state.counters["ratio"] = engine / base;
    state.SetLabel("ratio: to loading the scene alone");
}
BENCHMARK(LoadScreenOf300ScriptedObjects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
