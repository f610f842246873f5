/*
 * Checks the script functions for stored values, application strings, XML files and file copies by
 * what they return to Lua and what they leave behind. Most tests are tables of Lua expressions
 * with the expected result as text, run in order by Check, so a row may depend on the state left
 * by the rows before it. The copy test calls its function through the Lua C API instead, because
 * its arguments may hold zero bytes.
 */
#include "base/DataLog.h"
#include "base/ValueStore.h"
#include "natives/LuaXml.h"
#include "scene/SceneFixture.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

// Lua helper: every result of a call as "kind:value", joined by commas
// (nothing returned gives the empty text).
const char* const kShow =
    "function show(...)"
    " local parts = {}"
    " for i = 1, select('#', ...) do"
    "  local v = select(i, ...)"
    "  parts[#parts + 1] = (math.type(v) or type(v)) .. ':' .. tostring(v)"
    " end"
    " return table.concat(parts, ',')"
    " end";

// An empty expected text means that the call returned nothing, while "string:" means that it
// returned an empty string.
struct Call {
    const char* expression;
    const char* expected;
};

class DataFunctionsTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        StartApp();
        ASSERT_TRUE(IsLuaReady());
        ASSERT_TRUE(RunLuaString(kShow));
    }
    void TearDown() override
    {
        // Both are global and would carry over into the next test. The store belongs to a test
        // body that has already ended.
        CloseLuaXml();
        SetLuaStore(nullptr);
        SceneTest::TearDown();
    }

    void Check(const std::vector<Call>& calls)
    {
        for (const Call& call : calls) {
            // The expression becomes the argument list of show, so every result counts, not just
            // the first. A script error stops the table, since later rows may build on this one.
            ASSERT_TRUE(RunLuaString(std::string("r = show(") + call.expression + ")")) << call.expression;
            EXPECT_EQ(GlobalText("r"), call.expected) << call.expression;
        }
    }
};

// Parses a store's queued writes as a saved and loaded store would hold them.
ValueStore Reloaded(const ValueStore& store)
{
    // Queued writes cannot be read from the store itself; they show only after being serialized
    // and parsed again.
    ValueStore loaded;
    loaded.Parse(store.Serialize());
    return loaded;
}

} // namespace

TEST_F(DataFunctionsTest, StoreReadsAndQueuedWrites)
{
    ValueStore saved;
    saved.WriteNumber("seven", 7.8f);
    saved.WriteNumber("minus", -7.8f);
    saved.WriteNumber("inf", std::numeric_limits<float>::infinity());
    saved.WriteNumber("nan", std::numeric_limits<float>::quiet_NaN());
    saved.WriteString("name", "Ann");
    ValueStore store;
    ASSERT_TRUE(store.Parse(saved.Serialize()));

    // Without a store even a read returns nothing. With one, an absent key gives 0.0 or an empty
    // string instead.
    Check({{"read('seven')", ""}, {"reads('name')", ""}, {"write('a', 1)", ""}});
    SetLuaStore(&store);
    // Fractions are cut towards zero: 7.8 gives 7 and -7.8 gives -7, not -8. Infinity and NaN read
    // as 0.
    Check({
        {"read('seven')", "float:7.0"},
        {"read('minus')", "float:-7.0"},
        {"read('inf')", "float:0.0"},
        {"read('nan')", "float:0.0"},
        {"read('absent')", "float:0.0"},
        {"read(7)", "float:0.0"},
        {"read()", ""},
        {"read({})", ""},
        {"reads('name')", "string:Ann"},
        {"reads('absent')", "string:"},
        {"reads('na\\0me')", ""},
        // Writes are queued: reading again still gives the loaded value.
        {"write('seven', 3)", ""},
        {"read('seven')", "float:7.0"},
        {"write('a', 2.9)", ""},
        {"write('b', -0.5)", ""},
        {"write('c', '4.7')", ""},
        {"write('d', 1e300)", ""},
        {"write('e', 0/0)", ""},
        {"write('f')", ""},
        {"write(string.rep('k', 254), 6)", ""},
        {"write(string.rep('l', 255), 6)", ""},
        {"writes('s', 'hi')", ""},
        {"writes('t', '')", ""},
        {"writes('u')", ""},
        {"writes('v', 12)", ""},
        {"writes(string.rep('w', 255), 'x')", ""},
        {"writes('x', string.rep('y', 255))", ""},
        {"writes('z', 'a\\0b')", ""},
    });

    const ValueStore written = Reloaded(store);
    // 2.9 is cut to 2, the text '4.7' counts as 4, and 1e300 is held at the largest int. Nothing
    // is left of -0.5, NaN or a missing value. A key of 254 characters is kept, one of 255 is
    // dropped.
    const std::map<std::string, float> numbers{
        {"seven", 3}, {"a", 2}, {"c", 4}, {"d", 2147483647.0f}, {std::string(254, 'k'), 6}};
    EXPECT_EQ((std::map<std::string, float>(written.Numbers().begin(), written.Numbers().end())), numbers);
    // The number 12 is stored as text. An empty or missing value, a key or value of 255
    // characters, and a value with a zero byte leave no entry.
    const std::map<std::string, std::string> strings{{"s", "hi"}, {"v", "12"}};
    EXPECT_EQ((std::map<std::string, std::string>(written.Strings().begin(), written.Strings().end())), strings);
}

TEST_F(DataFunctionsTest, ApplicationStrings)
{
    // Keys are case-sensitive, and setting a key without a value empties it. Numbers are taken as
    // their Lua text, so 2.0 comes back as "2.0". Without a key both functions do nothing.
    Check({
        {"getstring('NO_SUCH_KEY')", "string:"},
        {"setstring('GREETING', 'Hello')", ""},
        {"getstring('GREETING')", "string:Hello"},
        {"getstring('greeting')", "string:"},
        {"setstring('GREETING')", ""},
        {"getstring('GREETING')", "string:"},
        {"setstring(5, 2.0)", ""},
        {"getstring(5)", "string:2.0"},
        {"getstring()", ""},
        {"setstring(nil, 'x')", ""},
    });
}

TEST_F(DataFunctionsTest, XmlWalk)
{
    dir.Write("data/xml/notes.xml", "<?xml version=\"1.0\"?>\n<!-- notes -->\n"
                                    "<notes>\n"
                                    "  <item id=\"1\" text=\"Hello\">content</item>\n"
                                    "  text between\n"
                                    "  <empty a=\"\"/>\n"
                                    "  <item id=\"2\"/>\n"
                                    "</notes>\n"
                                    "<other>only text</other>\n");
    dir.Write("data/xml/truncated.xml", "<notes><item id=\"1\"/><item id=");
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    dir.Write("data/xml/garbage.xml", std::string("\x01\xff<<>>&&\0\0", 10));
    // File names ignore case but element and attribute names do not. xmlfirst goes to the first
    // child element of the named top-level element, so "other", which holds only text, gives
    // nothing; xmlnext skips text in the same way. An empty attribute reads like a missing one. A
    // failed open also ends access to the document opened before, yet the final xmlclose still
    // returns 1.0: a failed open can leave something to close.
    Check({
        {"xmlfirst('notes')", ""},
        {"xmlclose()", ""},
        {"xmlopen('DATA/XML/Notes.xml')", "float:1.0"},
        {"xmlvalue()", ""},
        {"xmlfirst('Notes')", ""},
        {"xmlnext()", ""},
        {"xmlfirst('notes')", "float:1.0"},
        {"xmlvalue()", "string:item"},
        {"xmlattribute('text')", "string:Hello"},
        {"xmlattribute('TEXT')", ""},
        {"xmlattribute()", ""},
        {"xmlnext()", "float:1.0"},
        {"xmlvalue()", "string:empty"},
        {"xmlattribute('a')", ""},
        {"xmlnext()", "float:1.0"},
        {"xmlattribute('id')", "string:2"},
        {"xmlnext()", ""},
        {"xmlvalue()", ""},
        {"xmlattribute('id')", ""},
        {"xmlnext()", ""},
        {"xmlfirst('other')", ""},
        {"xmlnext()", ""},
        {"xmlfirst(' notes')", ""},
        {"xmlfirst('notes')", "float:1.0"},
        {"xmlclose()", "float:1.0"},
        {"xmlclose()", ""},
        {"xmlvalue()", ""},
        {"xmlfirst('notes')", ""},
        {"xmlopen('data/xml/notes.xml')", "float:1.0"},
        {"xmlopen('data/xml/missing.xml')", ""},
        {"xmlfirst('notes')", ""},
        {"xmlopen('data/xml/truncated.xml')", ""},
        {"xmlfirst('notes')", ""},
        {"xmlvalue()", ""},
        {"xmlopen('data/xml/garbage.xml')", ""},
        {"xmlfirst('notes')", ""},
        {"xmlopen('data/xml/notes.xml\\0x')", ""},
        {"xmlopen()", ""},
        {"xmlclose()", "float:1.0"},
    });
    // After closing, none of the three globals may point into the freed document.
    EXPECT_EQ(gLuaXmlDocument, nullptr);
    EXPECT_EQ(gLuaXmlRoot, nullptr);
    EXPECT_EQ(gLuaXmlElement, nullptr);
}

TEST_F(DataFunctionsTest, CopyFileStaysInTheGameFolder)
{
    namespace fs = std::filesystem;
    // The checked path is looked up as it stands, so the game folder must be the working
    // directory.
    struct Case {
        const char* what;
        std::string source, destination;
        std::string checked;  // file looked at afterwards
        const char* expected; // its content; null when it must not exist
    };
    const std::string outside = fs::path(dir.Path()).parent_path().string();
    // The parent folder is shared with others, so the name is built from this game folder's own
    // name to keep it from clashing there.
    const std::string escaped = fs::path(dir.Path()).filename().string() + "_escaped.txt";
    const std::vector<Case> cases = {
        {"copy", "data/a.txt", "data/Copy.txt", "data/Copy.txt", "alpha\0beta"},
        {"self-copy", "data/a.txt", "data/a.txt", "data/a.txt", "alpha\0beta"},
        {"missing source", "data/none.txt", "data/keep.txt", "data/keep.txt", "old"},
        {"missing source, new name", "data/none.txt", "data/new.txt", "data/new.txt", nullptr},
        {"unwritable destination", "data/a.txt", "no/such/folder/x.txt", "no/such/folder/x.txt", nullptr},
        {"folder as destination", "data/a.txt", "data", "data/keep.txt", "old"},
        {"dot-dot", "data/a.txt", "data/../../" + escaped, "../" + escaped, nullptr},
        {"dot-dot source", "../" + fs::path(dir.Path()).filename().string() + "/data/a.txt", "data/dd.txt",
         "data/dd.txt", nullptr},
        {"absolute", "data/a.txt", dir.Path() + "/abs.txt", "abs.txt", nullptr},
        {"absolute source", dir.Path() + "/data/a.txt", "data/abs.txt", "data/abs.txt", nullptr},
        {"folder as source", "data", "data/folder.txt", "data/folder.txt", nullptr},
        {"backslashes", "data\\a.txt", "data\\Back.txt", "data/Back.txt", "alpha\0beta"},
        {"zero byte", std::string("data/a.txt\0x", 12), "data/zero.txt", "data/zero.txt", nullptr},
        {"empty", "", "data/empty.txt", "data/empty.txt", nullptr},
    };
    const std::string alpha("alpha\0beta", 10);
    for (const Case& c : cases) {
        // Both files are written afresh for each case, so an earlier copy cannot influence a later
        // one. Each file that must not exist has a name no other case uses.
        dir.Write("data/a.txt", alpha);
        dir.Write("data/keep.txt", "old");
        lua_State* L = gLuaState;
        lua_getglobal(L, "copyfile");
        // Pushed with their lengths, so that zero bytes reach the function and backslashes are not
        // taken as Lua escapes.
        lua_pushlstring(L, c.source.data(), c.source.size());
        lua_pushlstring(L, c.destination.data(), c.destination.size());
        ASSERT_EQ(lua_pcall(L, 2, LUA_MULTRET, 0), LUA_OK) << c.what;
        // copyfile returns nothing whether it copied or refused, so only the files can show the
        // outcome.
        EXPECT_EQ(lua_gettop(L), 0) << c.what;
        lua_settop(L, 0);
        const std::string& checked = c.checked;
        if (!c.expected) {
            EXPECT_FALSE(fs::exists(checked)) << c.what;
        } else {
            // "alpha" stands for the source's bytes, a zero byte among them.
            const std::string want = std::string(c.expected) == "alpha" ? alpha : c.expected;
            ASSERT_TRUE(fs::is_regular_file(checked)) << c.what;
            EXPECT_EQ(dir.Read(checked), want) << c.what;
        }
        // The source must survive each case, above all the copy onto itself, where opening the
        // destination for writing first would empty it.
        EXPECT_EQ(dir.Read("data/a.txt"), alpha) << c.what;
        // Checked after every case, not just the dot-dot ones: nothing may appear beside the game
        // folder.
        EXPECT_FALSE(fs::exists(fs::path(outside) / escaped)) << c.what;
    }
    // The case that names the folder as destination must not have replaced it with a file.
    EXPECT_TRUE(fs::is_directory("data"));
}
