// Cost of one scene event that reaches a script handler, and of one that
// finds none (cached and uncached slots), a thousand events a round. In the
// same rounds, alternating: the interpreter asked the same question
// directly through its C interface (the global "this" set to the object, as
// the scene sets it for its handlers, and the scripts' CheckGlobal called
// with the scene's class and the handler's name, its answer read). Figures are
// medians. Goals: an event that asks the interpreter within 1.1 x of asking
// it directly (the scene's own part at most a tenth); an event whose slot
// has cached "no handler" at most 0.1 x of asking (the cache is there
// because every object sends its update and draw events every frame).
#include "BenchRenderer.h"
#include "support/TempGameDir.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class EventBench {
public:
    EventBench()
    {
        mFolder.Write("data/lua/common.lua", "function CheckGlobal(c, h) local t = rawget(_G, c) "
                                             "if type(t) ~= 'table' then return 0 end local f = t[h] "
                                             "if type(f) ~= 'function' then return 0 end f() return 1 end");
        mFolder.Write("data/lua/ev.lua", "class_ev = {} n = 0 function class_ev._click_door() n = n + 1 end");
        mFolder.Write("data/xml/ev.xml", "<resource><object><properties name=\"door\"/></object>"
                                         "<object><properties name=\"wall\"/></object></resource>");
        InitLua();
        mScene = std::make_unique<Kite::McfFile>("ev", false);
    }
    ~EventBench()
    {
        mScene.reset();
        CloseLua();
    }
    Kite::McfFile& Scene() { return *mScene; }

private:
    TempGameDir mFolder;
    std::unique_ptr<Kite::McfFile> mScene;
};

constexpr int kEventsPerRound = 1000;

// The interpreter asked directly whether the scene's class handles the
// event: the call every uncached event makes.
bool AskDirectly(int object, const char* className, const char* handler)
{
    lua_State* L = gLuaState;
    lua_pushinteger(L, object);
    lua_setglobal(L, "this");
    lua_getglobal(L, "CheckGlobal");
    lua_pushstring(L, className);
    lua_pushstring(L, handler);
    bool handled = false;
    if (lua_pcall(L, 2, 1, 0) == LUA_OK)
        handled = lua_tonumber(L, -1) != 0;
    lua_pop(L, 1);
    return handled;
}

// A thousand events to the object against a thousand direct questions.
void TimeEvents(benchmark::State& state, const char* objectName, const std::string& event, int slot,
                const std::string& what, double goal)
{
    EventBench bench;
    McfObject* object = bench.Scene().FindObject(objectName);
    const std::string handler = event + "_" + objectName;
    bool sent = false, asked = false;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            for (int i = 0; i < kEventsPerRound; ++i)
                sent = bench.Scene().SendEvent(event, object, false, slot);
        },
        [&] {
            for (int i = 0; i < kEventsPerRound; ++i)
                asked = AskDirectly(object->mIndex, "class_ev", handler.c_str());
        });
    if (sent != asked) {
        state.SkipWithError("the scene and the interpreter answer differently");
        return;
    }
    bench::ReportRatioToBaseline(state, what + " (medians)", bench::Median(rounds.work) / kEventsPerRound * 1e9, "ns",
                                 "the interpreter asked directly",
                                 bench::Median(rounds.baseline) / kEventsPerRound * 1e9, goal);
}

void EventToHandler(benchmark::State& state)
{
    TimeEvents(state, "door", "_click", kSlotNone, "an event that reaches its handler", 1.1);
}
BENCHMARK(EventToHandler)->UseManualTime()->Unit(benchmark::kMicrosecond);

void EventWithoutHandler(benchmark::State& state)
{
    TimeEvents(state, "wall", "_click", kSlotNone, "an event that finds no handler", 1.1);
}
BENCHMARK(EventWithoutHandler)->UseManualTime()->Unit(benchmark::kMicrosecond);

void UpdateEventCachedAsMissing(benchmark::State& state)
{
    TimeEvents(state, "wall", "_update", kSlotUpdate, "an update event cached as having no handler", 0.1);
}
BENCHMARK(UpdateEventCachedAsMissing)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
