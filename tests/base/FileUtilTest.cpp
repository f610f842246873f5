/*
 * Checks how the file helpers turn names from game data into paths and refuse some of them, how
 * text and numbers are parsed, and how XML files load or fail. Tests that need files write them
 * into a TempGameDir first and then open them by relative name. Tests of messages create a
 * LogCapture before the calls under test and count lines by the pieces of text they hold. Much of
 * the rest runs through tables of inputs and expected results, with the input printed on failure.
 */
#include "base/FileUtil.h"
#include "support/LogCapture.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

TEST(FileLayer, LowerCasesRelativePathsOnly)
{
    EXPECT_EQ(GameFilePath("Data\\Images\\A.JPG"), "data/images/a.jpg");
    // An absolute path keeps its case, since folders outside the game data may have capitals in
    // their names.
    EXPECT_EQ(GameFilePath("/Tmp/Some/Folder/Settings"), "/Tmp/Some/Folder/Settings");
    EXPECT_EQ(NormalizePath("Data\\Images\\A"), "data/images/a");
}

TEST(FileLayer, OpensMixedCaseNamesOfLowerCaseFiles)
{
    TempGameDir dir;
    dir.Write("data/xml/scene1.xml", "<a/>");
    dir.Write("data/xml/Upper.xml", "<a/>");
    EXPECT_NE(OpenFile("Data/XML/Scene1.XML", "rb"), nullptr);
    // The name is lowered before the file is opened, so a file stored with a capital is missed on
    // a case-sensitive file system even when the caller spells it exactly.
    EXPECT_EQ(OpenFile("data/xml/Upper.xml", "rb"), nullptr);
    std::string text;
    EXPECT_TRUE(ReadWholeFile("DATA/xml/scene1.xml", text));
    EXPECT_EQ(text, "<a/>");
}

TEST(FileLayer, NamesThatLeaveTheGameFolderAreRefusedAndNamedOnce)
{
    // Only a whole part of two dots counts, so "a..b/c" and "..." pass, while "x/.." is refused
    // although it climbs no higher than the game folder. Backslashes separate parts just as
    // slashes do. The explicit length 3 keeps the zero byte, which would otherwise end the string
    // after "a".
    const std::pair<std::string, bool> cases[] = {
        {"sounds/door", false}, {"a..b/c", false}, {"...", false}, {"", false},
        {"../door", true}, {"sounds/../../door", true}, {"sounds\\..\\x", true}, {"x/..", true},
        {"/etc/passwd", true}, {"\\server\\x", true}, {"c:/x", true}, {std::string("a\0b", 3), true},
    };
    for (const auto& [name, leaves] : cases)
        EXPECT_EQ(LeavesGameFolder(name), leaves) << name;

    LogCapture log(LogCapture::Written::Forgotten);
    EXPECT_FALSE(RefuseOutsideGameFolder("sounds/door", "sound"));
    EXPECT_TRUE(RefuseOutsideGameFolder("../door", "sound"));
    // The repeat is still refused; only its message is left out.
    EXPECT_TRUE(RefuseOutsideGameFolder("../door", "sound"));
    EXPECT_EQ(log.Count({"../door: the sound name leaves the game folder"}), 1) << log.All();
    EXPECT_EQ(log.mLines.size(), 1u);
}

TEST(Text, CompareNoCase)
{
    EXPECT_EQ(CompareNoCase("Shutdown", "shutdown"), 0);
    EXPECT_EQ(CompareNoCase("a", "B"), -1);
    EXPECT_EQ(CompareNoCase("b", "A"), 1);
    EXPECT_EQ(CompareNoCase("ab", "a"), 1);
    // 0xE9 is 233 unsigned and sorts after "a" (97); as a signed char it would be -23 and sort
    // before it.
    EXPECT_EQ(CompareNoCase("\xE9", "a"), 1); // bytes compare unsigned
}

TEST(Text, FormatStringKeepsAtMost511Characters)
{
    std::string exact(511, 'x');
    EXPECT_EQ(FormatString("%s", exact.c_str()), exact);
    std::string longer(700, 'y');
    EXPECT_EQ(FormatString("%s", longer.c_str()).size(), 511u);
    EXPECT_EQ(FormatString("%s", ""), "");
    // A percent sign inside an argument is copied as it is, not expanded a second time.
    EXPECT_EQ(FormatString("%d-%s", 7, "a%s"), "7-a%s");
}

TEST(Numbers, StringToDouble)
{
    struct Case { const char* text; bool ok; double value; };
    // The whole text has to be a number: no exponent, plus sign, blank or second point. A lone "-"
    // is accepted as zero; the comparison below treats -0.0 and 0 as equal, so the sign is not
    // checked.
    const Case cases[] = {
        {"-1.25", true, -1.25}, {"3.", true, 3}, {"42", true, 42}, {"-", true, -0.0},
        {"1e3", false, 0}, {"+1", false, 0}, {" 1", false, 0}, {"1.2.3", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failed parse also writes the result, setting it to 0.
        double v = 99;
        EXPECT_EQ(StringToDouble(c.text, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(Numbers, StringToInt)
{
    struct Case { const char* text; bool ok; int value; };
    // Hex needs its prefix at the very start, so neither a sign nor an extra zero may come before
    // it.
    const Case cases[] = {
        {"0x1F", true, 31}, {"0X1f", true, 31}, {"-12", true, -12}, {"0", true, 0},
        {"-0x10", false, 0}, {"x10", false, 0}, {"12a", false, 0}, {"00x1", false, 0}, {"", false, 0},
        {"4294967297", true, 1}, // wraps in 32 bits
    };
    for (const Case& c : cases) {
        int v = 99;
        EXPECT_EQ(StringToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(Numbers, LenientParsingIgnoresLocaleAndRejectsNonFinite)
{
    // Unlike StringToDouble, this skips leading blanks and stops at the first character that does
    // not fit, so " 2.5px" gives 2.5.
    EXPECT_DOUBLE_EQ(ParseNumber(" 2.5px"), 2.5);
    EXPECT_DOUBLE_EQ(ParseNumber("+4"), 4);
    EXPECT_DOUBLE_EQ(ParseNumber("-1e2"), -100);
    EXPECT_DOUBLE_EQ(ParseNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(ParseNumber("nan"), 0);
    EXPECT_DOUBLE_EQ(ParseNumber("inf"), 0);
    EXPECT_DOUBLE_EQ(ParseNumber("1e999"), 0);
    // 1e300 is finite as a double but beyond the float range, so the narrowed value is replaced by
    // 0 as well.
    EXPECT_FLOAT_EQ(ParseFloat("1e300"), 0);
    EXPECT_EQ(ParseInt(" -42x"), -42);
    // Out-of-range text is clamped to the nearest int here, where StringToInt wraps.
    EXPECT_EQ(ParseInt("99999999999"), 2147483647);
    EXPECT_EQ(ParseInt("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(ParseInt(""), 0);
}

TEST(Xml, LineEndsAreNormalisedAndEmptyFileFailsWithoutError)
{
    TempGameDir dir;
    dir.Write("lf.xml", "<a>\n<b/>\n<c/>\n</a>");
    // A CR LF pair and a lone CR must each count as one line end, which puts c on row 3 in both
    // files.
    dir.Write("crlf.xml", "<a>\r\n<b/>\r<c/>\r\n</a>");
    dir.Write("empty.xml", "");
    TiXmlDocument lf, crlf, empty, missing;
    ASSERT_TRUE(LoadXmlFile(lf, "LF.xml"));
    ASSERT_TRUE(LoadXmlFile(crlf, "crlf.xml"));
    EXPECT_EQ(lf.RootElement()->LastChild()->Row(), crlf.RootElement()->LastChild()->Row());
    EXPECT_FALSE(LoadXmlFile(empty, "empty.xml"));
    // An empty file leaves no error in the document, so callers have to look at the return value
    // and not at Error() alone.
    EXPECT_FALSE(empty.Error());
    EXPECT_FALSE(LoadXmlFile(missing, "missing.xml"));
    EXPECT_EQ(missing.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
}

namespace {
// Elements nested depth deep: <e><e>...</e></e>, with comments, character
// data and quoted '>' between that must not count.
std::string Nested(int depth)
{
    // The comment opens two x elements that are never closed; counting them would push a document
    // at the limit over it. In the same way, the b inside the innermost e sits one level deeper,
    // yet a document of exactly kMaxXmlDepth must load, so self-closed elements do not count
    // either.
    std::string text = "<?xml version=\"1.0\"?><!-- <x><x> -->";
    for (int i = 0; i < depth; ++i)
        text += "<e a=\"1>2\"><![CDATA[<y>]]><b/>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}
} // namespace

TEST(Xml, DocumentsNestedDeeperThanTheLimitAreRefusedAndNamed)
{
    TempGameDir dir;
    struct Case { int depth; bool loads; };
    // The limit itself still loads and one level more does not. TinyXML parses nested elements by
    // recursion, so a depth of 20000 would cost that many levels of calls.
    for (const Case& c : {Case{1, true}, Case{kMaxXmlDepth, true}, Case{kMaxXmlDepth + 1, false}, Case{20000, false}}) {
        dir.Write("deep.xml", Nested(c.depth));
        // A new capture each round lets the same report be counted again: depths 257 and 20000
        // both expect one line for deep.xml.
        LogCapture log(LogCapture::Written::Forgotten);
        TiXmlDocument doc;
        EXPECT_EQ(LoadXmlFile(doc, "deep.xml"), c.loads) << c.depth;
        EXPECT_EQ(log.Count({"deep.xml", "nested deeper than 256"}), c.loads ? 0 : 1) << c.depth << log.All();
        if (c.loads)
            EXPECT_EQ(doc.RootElement()->ValueStr(), "e");
        else
            EXPECT_TRUE(doc.Error());
    }
}

TEST(Xml, FailuresNameTheFileAndTheParsersReasonOnce)
{
    TempGameDir dir;
    dir.Write("broken.xml", "<a>\n<b>\n</a>\n"); // b is not closed where a ends
    dir.Write("empty.xml", "");
    LogCapture log(LogCapture::Written::Forgotten);
    for (int i = 0; i < 3; ++i) {
        TiXmlDocument doc;
        EXPECT_FALSE(LoadXmlFile(doc, "broken.xml"));
        EXPECT_FALSE(LoadXmlFile(doc, "empty.xml"));
        EXPECT_FALSE(LoadXmlFile(doc, "missing.xml"));
    }
    EXPECT_EQ(log.Count({"broken.xml", "Error reading end tag. (line 3)"}), 1) << log.All();
    EXPECT_EQ(log.Count({"empty.xml", "empty file"}), 1) << log.All();
    EXPECT_EQ(log.Count({"missing.xml"}), 0) << "a missing file is the caller's to name";
    // Nine failed loads leave two lines, one each for the broken and the empty file.
    EXPECT_EQ(log.mLines.size(), 2u) << log.All();
}

TEST(Xml, ACharacterCutAtTheEndOfTheTextIsNotReadPastTheEnd)
{
    // The parser takes the length of a multi-byte character from its first
    // byte and steps over the end of the text when the file ends (or holds
    // a zero byte) inside one; what lies beyond must stop it. (The fuzz
    // target of scene files found this with old data past the end.)
    TempGameDir dir;
    // In UTF-8 the lead bytes ED and E2 announce three bytes and F0 four, so each text stops
    // short: the second, for example, has two bytes of four. The last one needs its explicit
    // length to keep the zero byte and what follows it.
    const std::string endings[] = {"<a b=\"\xED", "<a b=\"\xF0\x9F", "<a>\xE2\x82", "<a b=\"\xED\x0F", "<\xF0",
                                   std::string("<a b=\"\xED\x0F\0<b/>", 12)};
    for (const std::string& text : endings) {
        // Declared UTF-8, and longer than a short string's inline buffer,
        // so the text lies in a heap block of its exact size.
        dir.Write("cut.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text);
        TiXmlDocument doc;
        EXPECT_FALSE(LoadXmlFile(doc, "cut.xml")) << text;
    }
}
