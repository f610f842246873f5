// Cost of the scripts' most frequent pair of calls, "getobject" and then
// "setobject" on the same object, against a baseline of the same work done
// by the interpreter alone (a table made with the same fields, and a table
// walked and written into a plain table), a thousand pairs a round, the two
// alternating in the same rounds; figures are medians. Goal: the pair costs
// at most twice the baseline.
#include "BenchRenderer.h"
#include "support/TempGameDir.h"
#include "natives/SceneBindings.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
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

} // namespace

BENCHMARK_MAIN();
