/*
 * Builds a GameApp on a temporary game folder and checks what it takes from its files: the string
 * table, the language file, the settings store, scenes, images and the resource list. The string
 * table and the store are read while the app is constructed, so a test writes them first, then
 * creates the app and looks at its members. Settings live in a per-user folder found through
 * XDG_DATA_HOME, which the fixture points into the temporary folder and puts back afterwards. The
 * store tests go both ways, saving through one app and loading through another, or writing the
 * store's bytes by hand.
 */
#include "app/GameApp.h"
#include "base/ValueStore.h"
#include "graphics/Image.h"
#include "graphics/ResourceRegistry.h"
#include "scene/McfFile.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// A game folder and a per-user folder of its own for each test.
class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = getenv("XDG_DATA_HOME");
        // Copied before setenv, which may invalidate the pointer from getenv. The separate flag
        // tells a variable that was unset from one that was set but empty, so that TearDown can
        // restore either state.
        mSavedHome = home ? home : "";
        mHadHome = home != nullptr;
        setenv("XDG_DATA_HOME", (dir.Path() + "/user").c_str(), 1);
    }
    void TearDown() override
    {
        if (mHadHome)
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Replaces the whole string table, so a loop over cases starts each one without entries from
    // the last. An app that already exists does not pick up the change.
    void Strings(const std::string& entries) const
    {
        dir.Write("default.xml", "<variables>" + entries + "</variables>");
    }

    TempGameDir dir;
    std::string mSavedHome;
    bool mHadHome = false;
};

} // namespace

TEST_F(GameAppTest, SizesFallBackTogetherWhenOneIsMissingOrNotPositive)
{
    struct Case { const char* entries; int w, nw, h; };
    // The three sizes count only as a set. The first case has a valid width of 1600 but lacks the
    // other two, and the third has a single negative value; both end with all three defaults.
    const Case cases[] = {
        {R"(<string name="GAMEWIDTH" val="1600"/>)", 1366, 1024, 768},
        {R"(<string name="GAMEWIDTH" val="1600"/><string name="GAMEWIDTHNOWIDESCREEN" val="1200"/><string name="GAMEHEIGHT" val="900"/>)", 1600, 1200, 900},
        {R"(<string name="GAMEWIDTH" val="-5"/><string name="GAMEWIDTHNOWIDESCREEN" val="1200"/><string name="GAMEHEIGHT" val="900"/>)", 1366, 1024, 768},
    };
    for (const Case& c : cases) {
        Strings(c.entries);
        Kite::GameApp app;
        EXPECT_EQ(app.mGameWidth, c.w) << c.entries;
        EXPECT_EQ(app.mGameWidthNoWidescreen, c.nw) << c.entries;
        EXPECT_EQ(app.mGameHeight, c.h) << c.entries;
        EXPECT_EQ(app.mWidth, c.w) << "no settings: widescreen";
        EXPECT_FALSE(app.bWindowed) << "no settings: desktop full screen";
    }
}

TEST_F(GameAppTest, LanguageFileAndCustomCursorSwitch)
{
    // The language file wins where it has an entry, so the title becomes "Titre"; PROD_NAME is
    // missing there and keeps its value from default.xml.
    dir.Write("fr/lang.xml", R"(<variables><string name="GAME_TITLE" val="Titre"/></variables>)");
    struct Case { const char* value; bool custom; };
    // Only the exact text "OFF" turns the custom cursors off; lower case or a trailing space
    // leaves them on.
    for (const Case& c : {Case{"OFF", false}, Case{"off", true}, Case{"OFF ", true}}) {
        Strings(std::string(R"(<string name="LOCALE" val="fr"/><string name="GAME_TITLE" val="Title"/>)") +
                R"(<string name="PROD_NAME" val="Test Game"/><string name="CUSTOM_CURSOR_DEFAULT" val=")" + c.value + "\"/>");
        Kite::GameApp app;
        EXPECT_EQ(app.mLanguage, "fr");
        EXPECT_EQ(app.mTitle, "Titre");
        EXPECT_EQ(app.mProdName, "Test Game");
        EXPECT_EQ(app.bCustomCursors, c.custom) << '"' << c.value << '"';
    }
}

TEST_F(GameAppTest, SettingsRoundTrip)
{
    Strings(R"(<string name="PROD_NAME" val="Round Trip"/><string name="CUSTOM_CURSOR_DEFAULT" val="OFF"/>)");
    {
        Kite::GameApp app;
        app.bWindowed = true;
        app.bWidescreen = false;
        app.bCustomCursors = true;
        app.SetMusicVolume(0.25f);
        app.SetSfxVolume(0.0f);
        app.fVoiceVolume = 0.5f;
        app.SaveSettings();
        EXPECT_NE(app.GetUserDataFolder().find("/user/Amber Kite Studio/Round Trip/"), std::string::npos);
    }
    // A zero is not written at all: windowed mode makes FULLSCREEN 0, and the effects volume is 0.
    // When a store exists, a missing number reads as 0 and not as its default, so both values
    // still survive the round trip.
    ValueStore raw("settings");
    EXPECT_EQ(raw.Numbers().count("FULLSCREEN"), 0u);
    EXPECT_EQ(raw.Numbers().count("SFX"), 0u);

    Kite::GameApp again;
    EXPECT_TRUE(again.bWindowed);
    EXPECT_FALSE(again.bWidescreen);
    EXPECT_TRUE(again.bCustomCursors) << "the store overrides the string table";
    EXPECT_FLOAT_EQ(again.fMusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(again.fSfxVolume, 0.0f);
    EXPECT_FLOAT_EQ(again.fVoiceVolume, 0.5f);
    EXPECT_FLOAT_EQ(again.fEnvironmentVolume, 0.75f);
    // The string table gives no sizes, so this is the default width for a screen that is not wide.
    EXPECT_EQ(again.mWidth, 1024);
}

TEST_F(GameAppTest, ShutdownSavesSettingsAndSetsTheQuitFlag)
{
    Strings(R"(<string name="PROD_NAME" val="Quit"/>)");
    Kite::GameApp app;
    app.bWindowed = true;
    app.Shutdown();
    EXPECT_TRUE(app.bQuit);
    ValueStore saved("settings");
    EXPECT_EQ(saved.ReadNumber("MUSIC"), 1.0f);
    // Windowed mode is stored as FULLSCREEN 0, and a missing number reads as 0 as well.
    EXPECT_EQ(saved.ReadNumber("FULLSCREEN"), 0.0f);
}

// A scene that cannot be found comes back as the shared gNullScene, never as null, so callers tell
// it apart by bLoaded. It is kept out of mScenes, since it belongs to no single name.
TEST_F(GameAppTest, MissingSceneGivesTheSharedEmptySceneEveryTime)
{
    Strings("");
    Kite::GameApp app;
    Kite::McfFile* first = app.GetScene("nowhere");
    Kite::McfFile* second = app.GetScene("NOWHERE");
    EXPECT_EQ(first, gNullScene);
    EXPECT_EQ(second, gNullScene);
    EXPECT_FALSE(first->bLoaded);
    EXPECT_TRUE(app.mScenes.empty());
}

TEST_F(GameAppTest, CachedImagesAreFoundByThePathAskedFor)
{
    Strings("");
    // These files hold no picture data and are still found, so the lookup depends on the file
    // being there and not on decoding it. The extension is left out of the request; both .gif and
    // .jpg are found.
    dir.Write("data/images/hint.gif", "placeholder");
    dir.Write("en/data/images/flag.jpg", "placeholder");
    dir.Write("data/images/other.gif", "placeholder");
    Kite::GameApp app;
    Kite::Image* hint = app.GetCachedImage("Data/Images/hint");
    Kite::Image* flag = app.GetCachedImage("data/images/flag");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->mPath, "en/data/images/flag") << "the localised file";
    // The cache is keyed by the path asked for, with case and slashes evened out, not by the path
    // of the file found. The flag shows the difference: it is stored under "data/images/flag"
    // although its mPath begins with "en/".
    struct Case {
        const char* path;
        Kite::Image* expected;
    } cases[] = {
        {"Data/Images/hint", hint},   {"DATA/IMAGES/HINT", hint}, {"data\\images\\hint", hint},
        {"data/images/flag", flag},   {"Data\\Images\\FLAG", flag}, {"data/images/missing", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.GetCachedImage(c.path), c.expected) << c.path;
    EXPECT_EQ(app.mImageCache.size(), 2u) << "a missing image is not cached";
    Kite::Image* other = app.GetCachedImage("data/images/other");
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, hint);
    EXPECT_EQ(app.mImageCache.size(), 3u);
}

TEST_F(GameAppTest, ResourceListIsReadFromItsFile)
{
    Strings("");
    Kite::GameApp app;
    // A failed load is not remembered: the same app succeeds once the file exists.
    EXPECT_FALSE(app.LoadResourceList()) << "no file";
    dir.Write("properties/resources.xml", R"(<variables><Image id="SMOKE" path="fx/smoke"/></variables>)");
    EXPECT_TRUE(app.LoadResourceList());
    // The id gains the prefix IMAGE_ and the path is taken relative to data/images.
    Kite::Image* smoke = app.mResources->GetImage("IMAGE_SMOKE");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->mPath, "data/images/fx/smoke");
}

namespace {
// Builds the string byte by byte because a string made from a literal would end at its first zero.
std::string StoreBytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// A store of numbers only.
std::string NumberStore(const std::vector<std::pair<std::string, float>>& numbers)
{
    // After four zero bytes comes the count, low byte first, and then for each entry a length
    // byte, the name and the four bytes of the float as they lie in memory. One MUSIC entry takes
    // 8 + 1 + 5 + 4 = 18 bytes. Only the low byte of the count is filled in, so this serves fewer
    // than 256 entries.
    std::string s = StoreBytes({0, 0, 0, 0, static_cast<int>(numbers.size()), 0, 0, 0});
    for (const auto& [name, value] : numbers) {
        s.push_back(static_cast<char>(name.size()));
        s += name;
        s.append(reinterpret_cast<const char*>(&value), 4);
    }
    return s;
}
} // namespace

// Separates a store that yields nothing because it is damaged from one that is whole but empty.
// The first counts as a first start and gives the defaults. The second is a valid store in which
// every number is missing and so reads as 0: silent, windowed and not wide.
TEST_F(GameAppTest, ADamagedSettingsStoreOfWhichNothingReadsKeepsTheFirstStartDefaults)
{
    Strings(R"(<string name="PROD_NAME" val="Damaged"/>)");
    const std::string folder = dir.Path() + "/user/Amber Kite Studio/Damaged/";
    // Cutting two of its 18 bytes leaves the name whole and the float incomplete, so not even one
    // entry can be read.
    const std::string music = NumberStore({{"MUSIC", 0.25f}});
    struct Case { const char* what; std::string bytes; bool defaults; };
    const Case cases[] = {
        {"truncated count", StoreBytes({0, 0, 0}), true},
        {"garbage", "\xff\xff\xff\xff garbage", true},
        {"a count past the end", StoreBytes({0, 0, 0, 0, 9, 0, 0, 0}), true},
        {"cut inside the first number", music.substr(0, music.size() - 2), true},
        {"no entries, whole", StoreBytes({0, 0, 0, 0, 0, 0, 0, 0}), false},
    };
    for (const Case& c : cases) {
        WriteTestFile(folder + "settings", c.bytes);
        Kite::GameApp app;
        EXPECT_FLOAT_EQ(app.fMusicVolume, c.defaults ? 1.0f : 0.0f) << c.what;
        EXPECT_FLOAT_EQ(app.fSfxVolume, c.defaults ? 1.0f : 0.0f) << c.what;
        EXPECT_FLOAT_EQ(app.fEnvironmentVolume, c.defaults ? 0.75f : 0.0f) << c.what;
        EXPECT_FLOAT_EQ(app.fVoiceVolume, c.defaults ? 0.75f : 0.0f) << c.what;
        EXPECT_EQ(app.bWindowed, !c.defaults) << c.what;
        EXPECT_EQ(app.bWidescreen, c.defaults) << c.what;
    }
}

// Each bad volume falls back to its own default, 1 for music and effects and 0.75 for the other
// two, and not to 0. FULLSCREEN is stored as 1 to show that a bad volume does not discard the
// other entries.
TEST_F(GameAppTest, StoredVolumesThatAreNotFiniteOrOutsideZeroToOneReadAsTheirDefaults)
{
    Strings(R"(<string name="PROD_NAME" val="Volumes"/>)");
    const std::string folder = dir.Path() + "/user/Amber Kite Studio/Volumes/";
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case { float stored; bool kept; };
    for (const Case& c : {Case{0.5f, true}, Case{1.0f, true}, Case{nan, false}, Case{inf, false}, Case{-inf, false},
                          Case{-0.25f, false}, Case{1.5f, false}, Case{1e30f, false}}) {
        WriteTestFile(folder + "settings", NumberStore({{"MUSIC", c.stored}, {"SFX", c.stored},
                                                        {"ENVIRONMENT", c.stored}, {"VOICE", c.stored},
                                                        {"FULLSCREEN", 1}}));
        Kite::GameApp app;
        // For the NaN case the expected value is the default; a comparison with NaN itself would
        // fail whatever the app did.
        EXPECT_FLOAT_EQ(app.fMusicVolume, c.kept ? c.stored : 1.0f) << c.stored;
        EXPECT_FLOAT_EQ(app.fSfxVolume, c.kept ? c.stored : 1.0f) << c.stored;
        EXPECT_FLOAT_EQ(app.fEnvironmentVolume, c.kept ? c.stored : 0.75f) << c.stored;
        EXPECT_FLOAT_EQ(app.fVoiceVolume, c.kept ? c.stored : 0.75f) << c.stored;
        EXPECT_FALSE(app.bWindowed) << "the rest of the store still counts";
    }
}
