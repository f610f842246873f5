// Cost of one scene event that reaches a script handler, and of one that
// finds none (cached and uncached slots).
#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class EventBench {
public:
    EventBench()
    {
        mDir = (std::filesystem::temp_directory_path() / "kite-bench-XXXXXX").string();
        if (!mkdtemp(mDir.data()))
            std::abort();
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mDir);
        Write("data/lua/common.lua", "function CheckGlobal(c, h) local t = rawget(_G, c) "
                                     "if type(t) ~= 'table' then return 0 end local f = t[h] "
                                     "if type(f) ~= 'function' then return 0 end f() return 1 end");
        Write("data/lua/ev.lua", "class_ev = {} n = 0 function class_ev._click_door() n = n + 1 end");
        Write("data/xml/ev.xml", "<resource><object><properties name=\"door\"/></object>"
                                 "<object><properties name=\"wall\"/></object></resource>");
        InitLua();
        mScene = std::make_unique<Kite::McfFile>("ev", false);
    }
    ~EventBench()
    {
        mScene.reset();
        CloseLua();
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mDir);
    }
    Kite::McfFile& Scene() { return *mScene; }

private:
    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string mDir;
    std::filesystem::path mPrevious;
    std::unique_ptr<Kite::McfFile> mScene;
};

void EventToHandler(benchmark::State& state)
{
    EventBench bench;
    McfObject* door = bench.Scene().FindObject("door");
    std::string event = "_click";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Scene().SendEvent(event, door));
}
BENCHMARK(EventToHandler);

void EventWithoutHandler(benchmark::State& state)
{
    EventBench bench;
    McfObject* wall = bench.Scene().FindObject("wall");
    std::string event = "_click";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Scene().SendEvent(event, wall));
}
BENCHMARK(EventWithoutHandler);

void UpdateEventCachedAsMissing(benchmark::State& state)
{
    EventBench bench;
    McfObject* wall = bench.Scene().FindObject("wall");
    std::string event = "_update";
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Scene().SendEvent(event, wall, false, kSlotUpdate));
}
BENCHMARK(UpdateEventCachedAsMissing);

} // namespace

BENCHMARK_MAIN();
