/*
 * Drives the script host from the outside: the tests feed it script text and files, then read Lua
 * globals back through the host or straight from gLuaState. That state is one shared global, so
 * the fixture opens it before a test and closes it afterwards, with game files in a temporary
 * directory written before they are loaded. Scripts queued with delay need a current scene and run
 * from UpdateLua, which also advances script time. Several tests end by checking that the Lua
 * stack is empty, since values left behind by host calls would pile up during a long game.
 */
#include "base/Random.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/LogCapture.h"
#include "support/LuaGlobals.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace {

// Looking the class up with rawget yields nil for a missing one without running a metamethod. The
// last two statements record how often the script ran and what PARAM_FULLSCREEN held at that
// moment.
const char* kCommon = R"(
function CheckGlobal(className, handlerName)
    local class = rawget(_G, className)
    if type(class) ~= "table" then return 0 end
    local handler = class[handlerName]
    if type(handler) ~= "function" then return 0 end
    return handler()
end
commonRuns = (commonRuns or 0) + 1
sawFullscreen = PARAM_FULLSCREEN
)";

class LuaHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InitLua runs this script, so it has to be on disk first.
        dir.Write("data/lua/common.lua", kCommon);
        ASSERT_TRUE(InitLua());
    }
    void TearDown() override
    {
        CloseLua();
        // The query is set apart from the Lua state, and one left in place could hold script time
        // still in a later test.
        SetModalDialogQuery(nullptr);
    }

    std::string GlobalText(const char* name)
    {
        return LuaGlobalText(name);
    }
    bool GlobalIsInteger(const char* name)
    {
        // Comparing values cannot tell 5 from 5.0, while lua_isinteger looks at how Lua stores the
        // number. The answer is taken before the pop, which removes the value it is about.
        lua_getglobal(gLuaState, name);
        bool r = lua_isinteger(gLuaState, -1);
        lua_pop(gLuaState, 1);
        return r;
    }

    TempGameDir dir;
};

TEST_F(LuaHostTest, StateRunsSharedScriptBeforeSettingsArePublished)
{
    EXPECT_EQ(GetLuaNumber("commonRuns"), 1);
    EXPECT_EQ(GlobalText("sawFullscreen"), "<nil>");
    EXPECT_TRUE(GlobalIsInteger("ALL"));
    EXPECT_EQ(GetLuaNumber("ALL"), -1000);
    EXPECT_EQ(GetLuaNumber("POS"), -2000);
    EXPECT_TRUE(GlobalIsInteger("mx"));
    EXPECT_EQ(lua_gettop(gLuaState), 0);
}

TEST_F(LuaHostTest, EveryNativeNameIsAFunction)
{
    const char* names[] = {"write", "read", "writes", "reads", "getitem", "getparam", "getobject", "setobject",
                           "addaction", "getrect", "setrect", "getrectuv", "setrectuv", "findobject", "xmlopen",
                           "xmlclose", "xmlfirst", "xmlvalue", "xmlnext", "xmlattribute", "setmcf", "makemcf",
                           "cursor", "domodal", "endmodal", "findobjectat", "getobjectalpha", "draw", "drawimage",
                           "drawimagef", "getimagedata", "getimagesize", "batchdraw", "update", "stringwidth",
                           "cmd", "executecmd", "action", "console", "delay", "print", "copyfile", "setstring",
                           "getstring"};
    for (const char* name : names) {
        lua_getglobal(gLuaState, name);
        // True for C functions alone, so a script function that took over one of these names would
        // fail here too.
        EXPECT_TRUE(lua_iscfunction(gLuaState, -1)) << name;
        lua_pop(gLuaState, 1);
    }
}

TEST_F(LuaHostTest, NativeModuleLoadingIsOff)
{
    // Standard Lua has four package searchers, and the last two load C libraries. A count of 2, an
    // empty cpath and no loadlib together leave require no route to a native module.
    ASSERT_TRUE(RunLuaString("r1 = package.loadlib == nil; r2 = package.cpath; r3 = #package.searchers"));
    EXPECT_EQ(GlobalText("r1"), "<nil>"); // booleans are not texts
    lua_getglobal(gLuaState, "r1");
    EXPECT_TRUE(lua_toboolean(gLuaState, -1));
    lua_pop(gLuaState, 1);
    EXPECT_EQ(GlobalText("r2"), "");
    EXPECT_EQ(GetLuaNumber("r3"), 2);
}

TEST_F(LuaHostTest, MathRandomDrawsFromTheGameGenerator)
{
    Kite::SRand(77);
    int a = Kite::Rand();
    int b = Kite::Rand();
    Kite::SRand(77);
    // The reseeding replays a and b, so the order of the two calls matters: the ranged one takes
    // a. A draw of 16384 gives 16384 / 32768 * 100 = 50, plus 1 is 51; the largest, 32767, gives
    // 100.
    ASSERT_TRUE(RunLuaString("r1 = math.random(1, 100); r2 = math.random()"));
    EXPECT_EQ(GetLuaNumber("r1"), static_cast<int>(a / 32768.0 * 100) + 1);
    EXPECT_FLOAT_EQ(GetLuaNumber("r2"), static_cast<float>(b / 32768.0));

    ASSERT_TRUE(RunLuaString("math.randomseed(9)"));
    Kite::SRand(9);
    Kite::Rand();
    EXPECT_EQ(Kite::GetRandState(), Kite::GetRandState());
    int next = Kite::Rand();
    // The range is 32768 wide, so the scaling cancels out and r3 is the raw draw. It equals the
    // second draw after SRand(9), which means that math.randomseed itself uses up the first one.
    ASSERT_TRUE(RunLuaString("math.randomseed(9); r3 = math.random(0, 32767)"));
    EXPECT_EQ(GetLuaNumber("r3"), next);
}

TEST_F(LuaHostTest, PrecompiledChunkIsPreferredAndABrokenOneFallsBack)
{
    dir.Write("data/lua/a.lua", "which = 'text'");
    // The compiled file is made by the running interpreter, so its format matches. It sets a
    // different value from the text, which shows which of the two ran.
    ASSERT_TRUE(RunLuaString("local f = io.open('data/lua/a.luac', 'wb') "
                             "f:write(string.dump(load(\"which = 'compiled'\"))) f:close()"));
    RunLuaFile("data/lua/a.lua");
    EXPECT_EQ(GlobalText("which"), "compiled");

    // Begins with the signature of a compiled Lua chunk but has no valid header after it, so
    // loading fails before any of it runs.
    dir.Write("data/lua/a.luac", std::string("\x1bLua garbage", 12));
    RunLuaFile("data/lua/a.lua");
    EXPECT_EQ(GlobalText("which"), "text");

    // A compiled chunk that loads but fails while running is not retried
    // from the text.
    ASSERT_TRUE(RunLuaString("which = 'none' local f = io.open('data/lua/a.luac', 'wb') "
                             "f:write(string.dump(load(\"error('x')\"))) f:close()"));
    // Both files exist here: had the text been tried after the error, which would be 'text'.
    RunLuaFile("data/lua/a.lua");
    EXPECT_EQ(GlobalText("which"), "none");
    EXPECT_EQ(lua_gettop(gLuaState), 0);
}

TEST_F(LuaHostTest, FilesRunEveryTimeAndStopAtZeroByte)
{
    // The explicit length keeps the zero byte and what follows it; a plain literal would end at
    // the zero. The 16 characters before it are a whole statement, and anything compiled beyond
    // them would raise an error.
    dir.Write("data/lua/count.lua", std::string("n = (n or 0) + 1\0 error('after')", 33));
    RunLuaFile("data/lua/count.lua");
    // The other spelling finds the same file, and n reaching 2 shows that the second call ran it
    // again.
    RunLuaFile("Data/Lua/COUNT.lua");
    EXPECT_EQ(GetLuaNumber("n"), 2);
    RunLuaFile("data/lua/missing.lua");
}

TEST_F(LuaHostTest, RunLuaStringRefusesPrecompiledText)
{
    std::string dumped;
    ASSERT_TRUE(RunLuaString("dumped = string.dump(load('x = 1'))"));
    lua_getglobal(gLuaState, "dumped");
    // Compiled chunks contain zero bytes, so the length must come from Lua. The bytes are copied
    // before the pop, because the pointer is guaranteed only while the value is on the stack.
    size_t len = 0;
    const char* p = lua_tolstring(gLuaState, -1, &len);
    dumped.assign(p, len);
    lua_pop(gLuaState, 1);
    EXPECT_FALSE(RunLuaString(dumped));
    EXPECT_FALSE(RunLuaString("error('boom')"));
    EXPECT_FALSE(RunLuaString("this is not lua"));
}

TEST_F(LuaHostTest, CheckGlobalCountsOnlyANonZeroIntegerPart)
{
    struct Case {
        // The result is cut toward zero and then compared with 0: 2.7 becomes 2 and counts, while
        // 0.5 and -0.9 become 0. The text '1' does not count, although Lua arithmetic would
        // convert it.
        const char* result;
        bool handled;
    } cases[] = {{"0.5", false}, {"-1", true}, {"1", true}, {"0", false}, {"'1'", false},
                 {"nil", false}, {"-0.9", false}, {"2.7", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(RunLuaString(std::string("class_t = { h = function() return ") + c.result + " end }"));
        EXPECT_EQ(CallCheckGlobal("class_t", "h"), c.handled) << c.result;
    }
    ASSERT_TRUE(RunLuaString("class_t = { h = function() error('x') end }"));
    EXPECT_FALSE(CallCheckGlobal("class_t", "h"));
    EXPECT_FALSE(CallCheckGlobal("class_none", "h"));
    ASSERT_TRUE(RunLuaString("CheckGlobal = nil"));
    EXPECT_FALSE(CallCheckGlobal("class_t", "h"));
    EXPECT_EQ(lua_gettop(gLuaState), 0);
}

TEST_F(LuaHostTest, CallLuaFunctionReportsOnlyWhetherTheFunctionExists)
{
    ASSERT_TRUE(RunLuaString("function greet(s) got = s end function bad() error('x') end"));
    EXPECT_TRUE(CallLuaFunction("greet", nullptr, nullptr, "hello"));
    EXPECT_EQ(GlobalText("got"), "hello");
    // The function exists, so the answer is true even though it raises an error; callers cannot
    // learn from it whether the call succeeded.
    EXPECT_TRUE(CallLuaFunction("bad"));
    EXPECT_FALSE(CallLuaFunction("absent"));
    ASSERT_TRUE(RunLuaString("notfn = 3"));
    EXPECT_FALSE(CallLuaFunction("notfn"));
}

TEST_F(LuaHostTest, HooksCallOnlyFunctionsTheScriptsDefined)
{
    // The engine calls hooks by name ("save", "load", "CheckGlobal", command
    // words); a standard library function of that name is no hook.
    ASSERT_TRUE(RunLuaString("function save(s) hooked = (hooked or 0) + 1 end altenter = save"));
    struct Case {
        const char* name;
        bool called;
    } cases[] = {{"load", false},    {"dofile", false}, {"print", false},  {"require", false},
                 {"tostring", false}, {"error", false},  {"save", true},    {"altenter", true}};
    for (const Case& c : cases)
        EXPECT_EQ(CallLuaFunction(c.name, nullptr, nullptr, "no_such_file"), c.called) << c.name;
    // altenter holds the same function as save, so the two accepted names bring the count to 2.
    EXPECT_EQ(GetLuaNumber("hooked"), 2);
    // A game that defines its own "load" has it called.
    ASSERT_TRUE(RunLuaString("function load() loaded = 1 end"));
    EXPECT_TRUE(CallLuaFunction("load"));
    EXPECT_EQ(GetLuaNumber("loaded"), 1);
    // math.max is a library function, so it is no hook even when a script stores it under the name
    // the engine calls.
    ASSERT_TRUE(RunLuaString("CheckGlobal = math.max"));
    EXPECT_FALSE(CallCheckGlobal("3", "4"));
    EXPECT_EQ(lua_gettop(gLuaState), 0);
}

TEST_F(LuaHostTest, GlobalQueriesIgnoreAGuardedGlobalTable)
{
    // A script that raises on unknown globals must not break engine queries.
    ASSERT_TRUE(RunLuaString("setmetatable(_G, { __index = function(_, k) error('unknown ' .. k) end, "
                             "__newindex = function(_, k) error('new ' .. k) end })"));
    EXPECT_EQ(GetLuaNumber("NOPE"), 0);
    EXPECT_FALSE(CallLuaFunction("absent"));
    // The name is new, so an ordinary assignment would run __newindex and raise. The host has to
    // write past the metatable, just as the reads above go past __index.
    SetLuaNumber("fresh", 4);
    EXPECT_EQ(GetLuaNumber("fresh"), 4);
}

TEST_F(LuaHostTest, ScriptTimeStandsStillWhileADialogIsModal)
{
    // UpdateLua counts in hundredths of a second: 2 gives a dt of 0.02. During a modal dialog dt
    // is still published, and gt alone stands still.
    UpdateLua(2);
    EXPECT_FLOAT_EQ(GetLuaNumber("dt"), 0.02f);
    float before = GetLuaNumber("gt");
    // Static, so that the lambda can read it without a capture.
    static bool modal = true;
    SetModalDialogQuery([] { return modal; });
    UpdateLua(3);
    EXPECT_FLOAT_EQ(GetLuaNumber("gt"), before);
    EXPECT_FLOAT_EQ(GetLuaNumber("dt"), 0.03f);
    modal = false;
    UpdateLua(3);
    EXPECT_GT(GetLuaNumber("gt"), before);
}

TEST_F(LuaHostTest, DelayedScriptsRunWhenTheirTimeIsUpInOrder)
{
    auto scene = std::make_unique<Kite::McfFile>("holder", false);
    SetLuaContext(scene.get(), nullptr);
    // The later script is queued first, so the result shows that the due time decides the order
    // and not the place in the queue.
    ASSERT_TRUE(RunLuaString("order = '' delay(0.5, \"order = order .. 'a'\") delay(0.1, \"order = order .. 'b'\")"));
    EXPECT_EQ(DelayedScriptCount(), 2u);
    for (int i = 0; i < 5; ++i)
        UpdateLua(3); // 0.15 s
    EXPECT_EQ(GlobalText("order"), "b");
    // 12 more steps of 0.03 s bring the total to 0.51 s, just past the 0.5 s delay.
    for (int i = 0; i < 12; ++i)
        UpdateLua(3);
    EXPECT_EQ(GlobalText("order"), "ba");
    EXPECT_EQ(DelayedScriptCount(), 0u);

    // Without a current scene nothing is queued.
    SetLuaContext(nullptr, nullptr);
    ASSERT_TRUE(RunLuaString("delay(0, 'x = 1')"));
    EXPECT_EQ(DelayedScriptCount(), 0u);
}

TEST_F(LuaHostTest, TheDelayQueueHasABound)
{
    auto scene = std::make_unique<Kite::McfFile>("holder", false);
    SetLuaContext(scene.get(), nullptr);
    LogCapture log(LogCapture::Written::Forgotten);
    // With room for 1000, the other 4000 delays are dropped, yet the log gets a single line. The
    // "=" makes Lua use the rest of the chunk name as it stands, which is how the line can name
    // "queuer".
    ASSERT_TRUE(RunLuaString("n = 0 for i = 1, 5000 do delay(0, 'n = n + 1') end", "=queuer"));
    EXPECT_EQ(DelayedScriptCount(), kMaxDelayedScripts);
    UpdateLua(1);
    EXPECT_EQ(GlobalText("n"), std::to_string(kMaxDelayedScripts));
    // Room again once the queue has run.
    ASSERT_TRUE(RunLuaString("delay(0, 'n = 0')", "=queuer"));
    EXPECT_EQ(DelayedScriptCount(), 1u);
    EXPECT_EQ(log.Count({"queuer", "the queue of delayed scripts holds 1000; further delays are dropped"}), 1)
        << log.All();
    EXPECT_EQ(log.mLines.size(), 1u) << log.All();
}

// Lets a script run a complete update from inside its own call, so that UpdateLua is entered again
// before the outer one has returned.
int NestedFrame(lua_State*)
{
    UpdateLua(1);
    return 0;
}

TEST_F(LuaHostTest, ADueRecordRunsOnceEvenWhenItRunsNestedFrames)
{
    lua_register(gLuaState, "nestedframe", NestedFrame);
    auto scene = std::make_unique<Kite::McfFile>("holder", false);
    SetLuaContext(scene.get(), nullptr);
    // The record has to leave the queue before its script starts. Otherwise the nested update
    // would find it still due and run it again, without end.
    ASSERT_TRUE(RunLuaString("runs = 0 delay(0, 'runs = runs + 1 nestedframe() nestedframe()')"));
    UpdateLua(1);
    EXPECT_EQ(GetLuaNumber("runs"), 1);
}

TEST_F(LuaHostTest, RecordsAddedDuringAPassWaitForTheNextFrame)
{
    auto scene = std::make_unique<Kite::McfFile>("holder", false);
    SetLuaContext(scene.get(), nullptr);
    // The inner delay of 0 is due at once but must wait, or a script that queues itself again
    // could keep one pass from ending.
    ASSERT_TRUE(RunLuaString("step = 0 delay(0, \"step = 1 delay(0, 'step = 2')\")"));
    UpdateLua(1);
    EXPECT_EQ(GetLuaNumber("step"), 1);
    UpdateLua(1);
    EXPECT_EQ(GetLuaNumber("step"), 2);
}

TEST_F(LuaHostTest, DeletingASceneDropsItsRecordsAndTheContext)
{
    auto scene = std::make_unique<Kite::McfFile>("holder", false);
    SetLuaContext(scene.get(), nullptr);
    ASSERT_TRUE(RunLuaString("delay(0, 'ran = 1')"));
    EXPECT_EQ(gLuaScene, scene.get());
    // Deleting the scene has to clear gLuaScene and the queue, since both would otherwise refer to
    // a scene that is gone.
    scene.reset();
    EXPECT_EQ(gLuaScene, nullptr);
    EXPECT_EQ(DelayedScriptCount(), 0u);
    UpdateLua(1);
    EXPECT_EQ(GlobalText("ran"), "<nil>");
}

TEST_F(LuaHostTest, PrintAppendsLinesCharacterForCharacter)
{
    // Five calls leave three lines: percent signs are copied and not read as a format, and the
    // number is written as text. 'CLEAR' and the table add nothing, and the earlier lines stay.
    ASSERT_TRUE(RunLuaString("print('one %d %s') print(42) print('CLEAR') print({}) print('two')"));
    EXPECT_EQ(dir.Read("stdout.txt"), "one %d %s\n42\ntwo\n");
}

TEST_F(LuaHostTest, ContextPublishesSceneGlobalsOnlyOnChange)
{
    auto scene = std::make_unique<Kite::McfFile>("Room", false);
    scene->fOffsetX = 171.9f;
    // Starting from no scene makes the next call a change. The name is then published in lower
    // case and 171.9 is cut to 171.
    SetLuaContext(nullptr, nullptr);
    SetLuaContext(scene.get(), nullptr);
    EXPECT_EQ(GlobalText("scene"), "room");
    EXPECT_TRUE(GlobalIsInteger("offsetx"));
    EXPECT_EQ(GetLuaNumber("offsetx"), 171);
    EXPECT_EQ(GlobalText("this"), "<nil>");
    SetLuaNumber("offsetx", 5);
    // The same scene again is no change, so the value a script stored in offsetx survives.
    SetLuaContext(scene.get(), nullptr);
    EXPECT_EQ(GetLuaNumber("offsetx"), 5);
    SetLuaContext(nullptr, nullptr);
    EXPECT_EQ(GlobalText("scene"), "");
}

TEST_F(LuaHostTest, MouseButtonIsKeptOverReleases)
{
    SetLuaMouse(10, 20, -1);
    // A button value of 0 moves the position but leaves mbtn at the last button pressed.
    SetLuaMouse(11, 21, 0);
    EXPECT_EQ(GetLuaNumber("mx"), 11);
    EXPECT_EQ(GetLuaNumber("mbtn"), -1);
    EXPECT_TRUE(GlobalIsInteger("mbtn"));
}

TEST(LuaHostClosed, EveryOperationIsHarmlessWithoutAState)
{
    // This test has no fixture, so no state is opened for it, and closing must also work when
    // there is nothing to close.
    CloseLua();
    EXPECT_FALSE(IsLuaReady());
    EXPECT_FALSE(RunLuaString("x = 1"));
    EXPECT_FALSE(CallLuaFunction("x"));
    EXPECT_FALSE(CallCheckGlobal("a", "b"));
    EXPECT_EQ(GetLuaNumber("x"), 0);
    SetLuaNumber("x", 1);
    UpdateLua(1);
    RunLuaFile("data/lua/common.lua");
}

} // namespace
