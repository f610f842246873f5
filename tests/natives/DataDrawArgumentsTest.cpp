/*
 * Runs one Lua script that calls 21 script functions through pcall and collects each error as
 * text, so that a single run names every failing call. The test first puts real targets in place
 * (an image, an XML file, a file to copy, a scene, fonts, a store and a drawing context), because
 * without them many calls could return before looking at their arguments. Afterwards it checks the
 * side effects and unhooks the globals.
 */
#include "base/ValueStore.h"
#include "natives/LuaBatch.h"
#include "natives/LuaXml.h"
#include "scene/SceneDrawFixture.h"

#include <string>

// Every drawing, image, store, string, XML and file function called with
// every kind of argument, in every position and in excess, while a scene, a
// drawing context, a store and an XML document are there to act on: none
// raises a script error.

namespace {

const char* const kCalls = R"(
local names = { 'draw', 'drawimage', 'drawimagef', 'batchdraw', 'update', 'stringwidth',
  'getimagedata', 'getimagesize', 'read', 'reads', 'write', 'writes', 'getstring', 'setstring',
  'xmlopen', 'xmlfirst', 'xmlvalue', 'xmlnext', 'xmlattribute', 'copyfile', 'xmlclose' }
local kinds = table.pack(nil, true, false, math.maxinteger, math.mininteger, 0/0, 1/0, -1/0,
  'a\0b', string.rep('x', 10240), {}, function() end, 0, -1, 2.5, '3', 1e300)
local bases = {
  { 'data/img/white', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 },
  { 'data/notes.xml', 'notes', 'id', 100, 100, 50, 45, 255, 0, 0, 128 },
  { 'data/copy.txt', 'data/copied.txt', 0, -5, 1e9, 2, 3, 4, 5, 6, 7 },
}
failures = {}
calls = 0
local function try(name, ...)
  calls = calls + 1
  local ok, err = pcall(_G[name], ...)
  if not ok then failures[#failures + 1] = name .. ': ' .. tostring(err) end
end
for _, name in ipairs(names) do
  try(name)
  for i = 1, kinds.n do
    local k = kinds[i]
    try(name, k)
    try(name, k, k, k, k, k, k, k, k, k, k, k, k)
    for _, base in ipairs(bases) do
      for p = 1, 11 do
        local args = { table.unpack(base) }
        args[p] = k
        try(name, table.unpack(args, 1, 11))
      end
    end
  end
  xmlopen('data/notes.xml')
  xmlfirst('notes')
end
failures = table.concat(failures, '\n')
)";

class DataDrawArgumentsTest : public SceneDrawTest {};

} // namespace

TEST_F(DataDrawArgumentsTest, NoArgumentRaisesAScriptError)
{
    WriteImage("data/img/white", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    dir.Write("data/notes.xml", "<notes><item id=\"1\"/><item id=\"2\"/></notes>");
    dir.Write("data/copy.txt", "copy me");
    std::string objects;
    for (int k = 0; k < 4; ++k)
        objects += StripeObject("name=\"o" + std::to_string(k) + "\" x=\"" + std::to_string(20 * k + 10) + "\" y=\"10\"",
                                k % 2);
    WriteScene("args", objects);
    Kite::McfFile* scene = SceneWithStripes("args", {0xFF0000, 0x00FF00});
    app->SetString("SMALL_FONT", "small");
    LoadFonts();
    ValueStore store;
    SetLuaStore(&store);
    SetLuaGraphics(dc.get());
    SetLuaContext(scene, scene->GetObject(1));
    ASSERT_TRUE(RunLuaString(kCalls));
    EXPECT_EQ(GlobalText("failures"), "");
    EXPECT_GT(GetLuaNumber("calls"), 10000);
    EXPECT_LE(gLuaBatch.count, LuaBatch::kMaxTriangles);
    // Rounds that vary only the third or a later argument leave both file names valid, so the copy
    // really takes place.
    EXPECT_EQ(dir.Read("data/copy.txt"), "copy me");
    EXPECT_EQ(dir.Read("data/copied.txt"), "copy me");

    // The store is local to this test, so the globals must let go of it before the body ends.
    SetLuaContext(nullptr, nullptr);
    SetLuaGraphics(nullptr);
    SetLuaStore(nullptr);
    CloseLuaXml();
    gLuaBatch.count = 0;
}
