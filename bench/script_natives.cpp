// Cost of the scripts' most frequent pair of calls, "getobject" and then
// "setobject" on the same object, against a baseline of the same work done
// by the interpreter alone (a table made with the same fields, and a table
// walked and written into a plain table), a thousand pairs a round, the two
// alternating in the same rounds; figures are medians. Goal: the pair costs
// at most twice the baseline.
//
// Cost of the work bound on script calls: the same script function called
// as the engine calls every script (the count hook on, one bounded call),
// against the same calls with the hook off, alternating in the same rounds,
// for the pair of natives above (what scripts mostly do), for plain script
// logic (tables, loops and texts, the interpreter's worst case) and for
// short calls that do next to nothing (a scene event that finds no handler,
// where the bound's own cost per call shows most). Goal: at most 5 % more
// time.
#include "BenchRenderer.h"
#include "support/TempGameDir.h"
#include "natives/SceneBindings.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "script/LuaWorkBudget.h"
#include "script/ScriptBindings.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double kGoal = 2.0;
constexpr int kCallsPerRun = 1000;
constexpr double kHookGoal = 1.05;

const char* const kScripts = R"(
    function pair()
        for i = 1, 1000 do
            local t = getobject(1)
            setobject(1, { x = t.x + 1, y = t.y, alpha = 200, rotation = 5 })
        end
    end
    local plain = { x = 0, y = 0, rotation = 0, scale = 100, alpha = 255, ox = 0, oy = 0 }
    local function get()
        return { x = plain.x, y = plain.y, rotation = plain.rotation, scale = plain.scale, width = 10, height = 10,
                 ox = plain.ox, oy = plain.oy, alpha = plain.alpha, invisible = 0, hidden = 0, locked = 0, id = 1,
                 name = 'lamp' }
    end
    local function set(values)
        for k, v in pairs(values) do plain[k] = v end
    end
    function baseline()
        for i = 1, 1000 do
            local t = get()
            set({ x = t.x + 1, y = t.y, alpha = 200, rotation = 5 })
        end
    end
    local names = { 'door', 'box', 'lamp', 'key', 'coin', 'gem', 'map', 'note' }
    function logic()
        local count = 0
        for i = 1, 1000 do
            local t = {}
            for j, name in ipairs(names) do t[name] = j * i % 7 end
            for _, v in pairs(t) do
                if v > 3 then count = count + 1 end
            end
            count = count + #(names[i % #names + 1] .. i)
        end
        return count
    end
    -- The engine's most frequent call: a scene event that finds no handler.
    function CheckGlobal(className, handlerName)
        local class = rawget(_G, className)
        if type(class) ~= 'table' then return 0 end
        local handler = class[handlerName]
        if type(handler) ~= 'function' then return 0 end
        handler()
        return 1
    end
    function short()
        return CheckGlobal('class_bench', '_mousemove')
    end
)";

class NativesBench {
public:
    NativesBench()
    {
        mFolder.Write("data/lua/common.lua", "function CheckGlobal() return 0 end");
        mFolder.Write("data/xml/bench.xml", "<resource><object><properties name=\"front\"/></object>"
                                            "<object><properties name=\"lamp\"/></object></resource>");
        Kite::ScriptBindings::Install(&Kite::SceneScriptBindings());
        InitLua();
        mScene = std::make_unique<Kite::McfFile>("bench", false);
        SetLuaContext(mScene.get(), nullptr);
        if (!RunLuaString(kScripts))
            std::abort();
    }
    ~NativesBench()
    {
        SetLuaContext(nullptr, nullptr);
        mScene.reset();
        CloseLua();
        Kite::ScriptBindings::Uninstall(&Kite::SceneScriptBindings());
    }

    // One call of the global function.
    static void Call(const char* function) { CallLuaFunction(function, gLuaScene); }

    // A number of calls of the global function, straight through the
    // interpreter: as the engine calls it (each call bounded), or with the
    // count hook off.
    static void RunCalls(const char* function, bool bounded, int calls)
    {
        lua_State* L = gLuaState;
        if (bounded)
            InstallLuaWorkBudget(L);
        else
            lua_sethook(L, nullptr, 0, 0);
        for (int i = 0; i < calls; ++i) {
            if (bounded) {
                LuaCall call(function);
                lua_getglobal(L, function);
                lua_pcall(L, 0, 0, 0);
            } else {
                lua_getglobal(L, function);
                lua_pcall(L, 0, 0, 0);
            }
        }
    }

private:
    TempGameDir mFolder;
    std::unique_ptr<Kite::McfFile> mScene;
};

void GetObjectSetObjectPair(benchmark::State& state)
{
    NativesBench bench;
    const bench::Rounds rounds = bench::TimeRounds(
        state, [] { NativesBench::Call("pair"); }, [] { NativesBench::Call("baseline"); });
    bench::ReportRatioToBaseline(state, "getobject and setobject (medians)",
                                 bench::Median(rounds.work) / kCallsPerRun * 1e6, "us",
                                 "the interpreter alone doing the same work",
                                 bench::Median(rounds.baseline) / kCallsPerRun * 1e6, kGoal);
}
BENCHMARK(GetObjectSetObjectPair)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same calls with the work bound and without it, alternating; the
// ratio of the medians against the goal.
void HookOverhead(benchmark::State& state, const char* function, int calls, const char* what)
{
    NativesBench bench;
    const bench::Rounds rounds = bench::TimeRounds(
        state, [&] { NativesBench::RunCalls(function, true, calls); },
        [&] { NativesBench::RunCalls(function, false, calls); });
    // Long calls in milliseconds, short ones in microseconds.
    const double scale = calls > 1 ? 1e6 : 1e3;
    bench::ReportRatioToBaseline(state, std::string(what) + " with the work bound (medians)",
                                 bench::Median(rounds.work) / calls * scale, calls > 1 ? "us" : "ms",
                                 "the same calls without it", bench::Median(rounds.baseline) / calls * scale,
                                 kHookGoal);
}
BENCHMARK_CAPTURE(HookOverhead, natives, "pair", 1, "getobject/setobject pairs")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HookOverhead, logic, "logic", 1, "plain script logic")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HookOverhead, short_calls, "short", 1000, "handler tests that find none")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
