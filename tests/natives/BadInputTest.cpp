#include "scene/SceneFixture.h"

#include <string>

// Every script function with every kind of argument returns without a
// script error and without a crash.
namespace {

class BadInputTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        WriteScene("room", Obj("name=\"front\" x=\"5\" y=\"6\"") + Obj("name=\"lamp\" x=\"100\" y=\"100\""));
        StartRenderer();
        scene = Load("room");
        ASSERT_TRUE(scene->bLoaded);
    }
    void TearDown() override
    {
        SetLuaContext(nullptr, nullptr);
        scene.reset();
        SceneTest::TearDown();
    }
    std::unique_ptr<Kite::McfFile> scene;
};

// The natives by name, the kinds of argument, and the calls made with
// them: each kind alone, twice, as the second argument after a valid index,
// in a long list, and in a table of values; reset() (set by the test) runs
// after each kind. "console" is kept from
// "shutdown" by the kinds themselves.
const char* const kSweep = R"(
    local names = { 'write', 'read', 'writes', 'reads', 'getitem', 'getparam', 'getobject', 'setobject',
        'addaction', 'getrect', 'setrect', 'getrectuv', 'setrectuv', 'findobject', 'xmlopen', 'xmlclose',
        'xmlfirst', 'xmlvalue', 'xmlnext', 'xmlattribute', 'setmcf', 'makemcf', 'cursor', 'domodal',
        'endmodal', 'findobjectat', 'getobjectalpha', 'draw', 'drawimage', 'drawimagef', 'getimagedata',
        'getimagesize', 'batchdraw', 'update', 'stringwidth', 'cmd', 'executecmd', 'action', 'console',
        'delay', 'print', 'copyfile', 'setstring', 'getstring' }
    local kinds = { nil, true, false, 0, 1, -1, 2.5, 3.0, math.maxinteger, math.mininteger, 0/0, 1/0, -1/0,
        'a\0b', string.rep('x', 10240), '12', '1e999', {}, { x = 0/0, y = 1/0, x1 = 'q', [1] = {} },
        function() end, 'ALL', 'current', '_mousedown', 'play', 'url99999999999999', 'wallpaper-1' }
    local count = #names
    failures = 0
    calls = 0
    local function try(f, ...)
        calls = calls + 1
        local ok, err = pcall(f, ...)
        if not ok then failures = failures + 1 lasterror = tostring(err) end
    end
    for i = 1, count do
        local f = _G[names[i] ]
        if type(f) ~= 'function' then failures = failures + 1 lasterror = 'missing ' .. names[i] end
        try(f)
        for k = 1, 26 do
            local v = kinds[k]
            try(f, v)
            try(f, v, v)
            try(f, 0, v)
            try(f, 0, v, v, v)
            try(f, 'lamp', v, v)
            try(f, v, v, v, v, v, v, v, v, v, v, v, v)
            try(f, 0, { x = v, y = v, scale = v, scaley = v, rotation = v, alpha = v, rows = v, columns = v,
                        color = v, frame = v, cmd = v, play = v, stop = v, fx = v, x1 = v, y3 = v })
            reset()
        end
    end
)";

TEST_F(BadInputTest, EveryNativeTakesEveryKindOfArgument)
{
    SetLuaContext(scene.get(), scene->FindObject("lamp"));
    ASSERT_TRUE(RunLuaString("reset = function() setmcf('room') end"));
    ASSERT_TRUE(RunLuaString(kSweep));
    EXPECT_EQ(GlobalText("failures"), "0") << GlobalText("lasterror");
    EXPECT_EQ(GlobalText("calls"), std::to_string(44 * (1 + 26 * 7)));
}

TEST_F(BadInputTest, EveryNativeWithoutAScene)
{
    SetLuaContext(nullptr, nullptr);
    ASSERT_TRUE(RunLuaString("reset = function() end"));
    ASSERT_TRUE(RunLuaString(kSweep));
    EXPECT_EQ(GlobalText("failures"), "0") << GlobalText("lasterror");
}

} // namespace
