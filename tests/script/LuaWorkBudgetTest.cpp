// Scripts that never end: every engine call into the interpreter is stopped
// once it has run its frame's budget of instructions, the stop is named in
// the log once, and the host goes on. Each case runs in a child that must
// end in time, so that a script the bound misses fails instead of hanging.
#include "base/DataLog.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "script/LuaWorkBudget.h"
#include "support/BoundedChild.h"
#include "support/LogCapture.h"
#include "support/LuaGlobals.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Generous: a stop takes about a second of interpretation, more on a busy
// machine.
constexpr std::chrono::seconds kLimit = 120s;

const char* const kScripts = R"(
function CheckGlobal(className, handlerName)
    local class = rawget(_G, className)
    if type(class) ~= "table" or type(class[handlerName]) ~= "function" then return 0 end
    class[handlerName]()
    return 1
end
function spin() while true do end end
class_room = { _update = function() local n = 0 while true do n = n + 1 end end }
)";

// A native that calls a script function by name, as natives that update or
// draw a scene do.
int CallByName(lua_State* L)
{
    CallLuaFunction(lua_tostring(L, 1));
    return 0;
}

// A native that runs a whole frame whose script is its argument, as a modal
// dialog's wait does.
int NestedFrame(lua_State* L)
{
    const std::string script = lua_tostring(L, 1);
    LuaWorkFrame frame;
    RunLuaString(script, "=nested frame");
    return 0;
}

class LuaWorkBudgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("data/lua/common.lua", kScripts);
        ASSERT_TRUE(InitLua());
        lua_register(gLuaState, "callbyname", CallByName);
        lua_register(gLuaState, "nestedframe", NestedFrame);
        ForgetLoggedBadData();
    }
    void TearDown() override
    {
        SetLuaContext(nullptr, nullptr);
        scene.reset();
        CloseLua();
    }

    // A script that marks that it ran, run as the next engine call.
    void ExpectTheNextCallRuns(const char* what)
    {
        EXPECT_TRUE(RunLuaString("after = (after or 0) + 1")) << what;
        EXPECT_EQ(LuaGlobalText("after"), "1") << what;
    }

    TempGameDir dir;
    std::unique_ptr<Kite::McfFile> scene;
};

std::string StopLine(const std::string& script)
{
    return script + ": ran " + std::to_string(kLuaInstructionBudget) + " Lua instructions in one call";
}

TEST_F(LuaWorkBudgetTest, EveryWayIntoTheInterpreterStopsAScriptThatNeverEnds)
{
    struct Case {
        const char* what;
        std::function<bool()> run; // the engine's answer
        bool answer;
        const char* logged;
    };
    const Case cases[] = {
        {"a text", [] { return RunLuaString("while true do end", "=endless"); }, false, "endless"},
        {"a function called by name", [] { return CallLuaFunction("spin"); }, true, "spin"},
        {"a scene's handler", [] { return CallCheckGlobal("class_room", "_update"); }, false, "class_room._update"},
        {"a delayed script",
         [this] {
             scene = std::make_unique<Kite::McfFile>("holder", false);
             SetLuaContext(scene.get(), nullptr);
             RunLuaString("delay(0, 'spin()')");
             UpdateLua(1);
             return DelayedScriptCount() == 0;
         },
         true, "delay"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(EndsWithin(kLimit, [&] {
            LogCapture log;
            EXPECT_EQ(c.run(), c.answer) << c.what;
            EXPECT_EQ(lua_gettop(gLuaState), 0) << c.what;
            ExpectTheNextCallRuns(c.what);
            // Stopped again, and not logged again.
            EXPECT_EQ(c.run(), c.answer) << c.what;
            EXPECT_EQ(log.Count({StopLine(c.logged), "the script is stopped"}), 1) << c.what << "\n" << log.All();
            EXPECT_EQ(log.mLines.size(), 1u) << c.what << "\n" << log.All();
        })) << c.what;
    }
}

TEST_F(LuaWorkBudgetTest, TheStopCannotBeCaughtOrSwitchedOff)
{
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"pcall", "while true do pcall(spin) end"},
        {"xpcall with a handler that never ends", "while true do xpcall(spin, spin) end"},
        {"a coroutine", "while true do coroutine.resume(coroutine.create(spin)) end"},
        {"a wrapped coroutine", "while true do pcall(coroutine.wrap(spin)) end"},
        {"the hook switched off", "pcall(debug.sethook) spin()"},
        // Trees of coroutines that each run a few instructions, fewer than
        // the count hook's step.
        {"short wrapped coroutines", "local function tree(depth) for i = 1, 3 do "
                                     "if depth > 0 then coroutine.wrap(tree)(depth - 1) end end end "
                                     "while true do coroutine.wrap(tree)(20) end"},
        {"short resumed coroutines", "local function tree(depth) for i = 1, 3 do "
                                     "if depth > 0 then coroutine.resume(coroutine.create(tree), depth - 1) end end end "
                                     "while true do coroutine.resume(coroutine.create(tree), 20) end"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(EndsWithin(kLimit, [&] {
            LogCapture log;
            EXPECT_FALSE(RunLuaString(std::string(c.script) + " finished = 1", "=catcher")) << c.what;
            EXPECT_EQ(LuaGlobalText("finished"), "<nil>") << c.what;
            EXPECT_EQ(log.mLines.size(), 1u) << c.what << "\n" << log.All();
            ExpectTheNextCallRuns(c.what);
        })) << c.what;
    }
}

TEST_F(LuaWorkBudgetTest, TheInnermostCallIsNamedAndItsCallerStopsToo)
{
    EXPECT_TRUE(EndsWithin(kLimit, [&] {
        LogCapture log;
        EXPECT_FALSE(RunLuaString("callbyname('spin') outerRan = 1", "=outer"));
        EXPECT_EQ(LuaGlobalText("outerRan"), "<nil>");
        EXPECT_EQ(log.Count({StopLine("spin")}), 1) << log.All();
        EXPECT_EQ(log.mLines.size(), 1u) << log.All();
    }));
}

TEST_F(LuaWorkBudgetTest, LongFiniteScriptsAreNotStopped)
{
    LogCapture log;
    // Five million turns of a loop, some 20 million instructions.
    ASSERT_TRUE(RunLuaString("n = 0 for i = 1, 5000000 do n = n + i % 3 end"));
    EXPECT_EQ(LuaGlobalText("n"), "5000001");
    // Calls that together run more than a budget, each less: every call
    // counts afresh.
    SetLuaNumber("turns", static_cast<double>(kLuaInstructionBudget * 2 / 5));
    ASSERT_TRUE(RunLuaString("calls = 0 function work() for i = 1, turns do end calls = calls + 1 end"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(CallLuaFunction("work"));
    EXPECT_EQ(LuaGlobalText("calls"), "3");
    // Coroutines work as before, and one call may resume them many times.
    ASSERT_TRUE(RunLuaString("local gen = coroutine.wrap(function() for i = 1, 20000 do coroutine.yield(i) end end) "
                             "sum = 0 for i = 1, 20000 do sum = sum + gen() end "
                             "local co = coroutine.create(function(a) return 2 * coroutine.yield(a + 1) end) "
                             "ok1, first = coroutine.resume(co, 1) ok2, second = coroutine.resume(co, 5) "
                             "ended = tostring(coroutine.resume(co)) "
                             "ok, message = pcall(coroutine.wrap(function() error('boom', 0) end)) ok = tostring(ok)"));
    for (const auto& [name, value] : {std::pair{"sum", "200010000"}, {"first", "2"}, {"second", "10"},
                                      {"ended", "false"}, {"ok", "false"}, {"message", "boom"}})
        EXPECT_EQ(LuaGlobalText(name), value) << name;
    EXPECT_TRUE(log.mLines.empty()) << log.All();
}

// A frame nested in a script call counts for itself: the waiting caller is
// charged nothing for it, and a script in it that never ends is stopped
// there while the caller goes on.
TEST_F(LuaWorkBudgetTest, ANestedFrameCountsForItself)
{
    // Each loop turn is one instruction: together the three parts run more
    // than a budget, and each part alone less.
    const long long part = kLuaInstructionBudget * 3 / 5;
    const long long rest = kLuaInstructionBudget * 3 / 10;
    SetLuaNumber("part", static_cast<double>(part));
    SetLuaNumber("rest", static_cast<double>(rest));
    LogCapture log;
    ASSERT_TRUE(RunLuaString("for i = 1, part do end "
                             "nestedframe('for i = 1, part do end inner = 1') "
                             "for i = 1, rest do end outer = 1"));
    EXPECT_EQ(LuaGlobalText("inner"), "1");
    EXPECT_EQ(LuaGlobalText("outer"), "1");
    EXPECT_TRUE(log.mLines.empty()) << log.All();

    EXPECT_TRUE(EndsWithin(kLimit, [&] {
        EXPECT_TRUE(RunLuaString("nestedframe('spin()') nestedframe('spin()') waited = 1", "=waiting"));
        EXPECT_EQ(LuaGlobalText("waited"), "1");
        EXPECT_EQ(log.Count({StopLine("nested frame")}), 1) << log.All();
        EXPECT_EQ(log.mLines.size(), 1u) << log.All();
    }));
}

// The calls of one frame together: once they have run the frame's budget,
// the frame's other calls are stopped at their first instruction, and the
// next frame runs as usual.
TEST_F(LuaWorkBudgetTest, AFrameOfManyScriptsThatNeverEndEnds)
{
    EXPECT_TRUE(EndsWithin(kLimit, [&] {
        scene = std::make_unique<Kite::McfFile>("holder", false);
        SetLuaContext(scene.get(), nullptr);
        LogCapture log;
        {
            LuaWorkFrame frame;
            ASSERT_TRUE(RunLuaString("for i = 1, 500 do delay(0, 'spin()') end delay(0, 'late = 1')"));
            UpdateLua(1);
            EXPECT_EQ(DelayedScriptCount(), 0u);
            EXPECT_EQ(LuaGlobalText("late"), "<nil>");
            EXPECT_FALSE(RunLuaString("late = 1", "=late"));
            EXPECT_EQ(LuaGlobalText("late"), "<nil>");
        }
        {
            LuaWorkFrame frame;
            ExpectTheNextCallRuns("the next frame");
        }
        const std::string frameLine = ": the scripts of one frame ran " +
                                      std::to_string(kLuaFrameInstructionBudget) + " Lua instructions together";
        EXPECT_EQ(log.Count({StopLine("delay")}), 1) << log.All();
        EXPECT_EQ(log.Count({"delay" + frameLine}), 1) << log.All();
        EXPECT_EQ(log.Count({"late" + frameLine}), 1) << log.All();
        EXPECT_EQ(log.mLines.size(), 3u) << log.All();
    }));
}

// Finalizers run with the count hook off: no script code ever runs as one,
// during play or when the state closes.
TEST_F(LuaWorkBudgetTest, ScriptsGetNoFinalizers)
{
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"a table's", "setmetatable({}, { __gc = spin }) collectgarbage()"},
        {"an open file's", "local m = io.stdout.__index if type(m) == 'table' then m.__gc = spin end "
                           "io.open('file.txt', 'w') collectgarbage()"},
        {"through the file's metatable", "local m = getmetatable(io.stdout) if m then m.__gc = spin end "
                                         "io.open('file.txt', 'w') collectgarbage()"},
        {"through the registry", "local r = debug.getregistry and debug.getregistry()['FILE*'] "
                                 "if r then r.__gc = spin end io.open('file.txt', 'w') collectgarbage()"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(EndsWithin(kLimit, [&] {
            EXPECT_TRUE(RunLuaString(c.script)) << c.what;
            CloseLua();
        })) << c.what;
    }
    // Metatables work as before otherwise; the finalizer is kept in its
    // metatable, and never runs.
    ASSERT_TRUE(RunLuaString("local function mark() finalized = 1 end "
                             "local t = setmetatable({}, { __index = function() return 7 end, __gc = mark }) "
                             "seven = t.anything kept = getmetatable(t).__gc == mark and 1 t = nil collectgarbage() "
                             "ok, message = pcall(setmetatable, setmetatable({}, { __metatable = 1 }), {})"));
    EXPECT_EQ(LuaGlobalText("seven"), "7");
    EXPECT_EQ(LuaGlobalText("kept"), "1");
    EXPECT_EQ(LuaGlobalText("message"), "cannot change a protected metatable");
    EXPECT_EQ(LuaGlobalText("finalized"), "<nil>");
    ASSERT_TRUE(RunLuaString("local f = io.open('file.txt', 'w') f:write('kept') f:close()"));
    EXPECT_EQ(dir.Read("file.txt"), "kept");
}

} // namespace
