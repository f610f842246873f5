/*
 * Loads small XML string files from a temporary game folder and checks how a later file overrides
 * an earlier one, and what failed loads leave behind.
 */
#include "base/StringTable.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

TEST(StringTable, LanguageFileReplacesDefaultsAndKeepsPositions)
{
    TempGameDir dir;
    dir.Write("default.xml", R"(<variables>
        <string name="A" val="default-a"/>
        <string name="B" val="default-b"/>
        <string name="a" val="lower"/>
        <String name="C" val="skipped"/>
        <string name="NOVAL"/>
    </variables>)");
    dir.Write("en/lang.xml", R"(<variables><string name="A" val="lang-a"/><string name="D" val="d"/></variables>)");
    Kite::StringTable app;
    EXPECT_TRUE(app.LoadStrings("default.xml"));
    // The folder was written as "en", so the lookup must ignore the case of the path, although
    // string names stay case-sensitive.
    EXPECT_TRUE(app.LoadStrings("EN/lang.xml"));
    EXPECT_EQ(app.GetString("A"), "lang-a");
    EXPECT_EQ(app.GetString("B"), "default-b");
    EXPECT_EQ(app.GetString("a"), "lower");
    EXPECT_EQ(app.GetString("C"), "");
    EXPECT_EQ(app.GetString("NOVAL"), "");
    // GetString gives "" both for an absent name and for one without a value; only FindString
    // tells them apart.
    ASSERT_NE(app.FindString("NOVAL"), nullptr);
    EXPECT_EQ(app.mStrings[0].first, "A");
    EXPECT_EQ(app.mStrings.back().first, "D");
    app.SetString("B", "x");
    EXPECT_EQ(app.mStrings[1], (std::pair<std::string, std::string>("B", "x")));
}

TEST(StringTable, MissingOrBrokenFilesChangeNothing)
{
    TempGameDir dir;
    dir.Write("broken.xml", "<variables><string name=\"A\" val=\"1\"></variables");
    dir.Write("noroot.xml", "<other><string name=\"A\" val=\"1\"/></other>");
    Kite::StringTable app;
    EXPECT_FALSE(app.LoadStrings("missing.xml"));
    EXPECT_FALSE(app.LoadStrings("broken.xml"));
    // Well-formed XML with another root counts as loaded but adds nothing.
    EXPECT_TRUE(app.LoadStrings("noroot.xml"));
    EXPECT_TRUE(app.mStrings.empty());
}
