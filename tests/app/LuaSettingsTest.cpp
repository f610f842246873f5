/*
 * Checks the two-way link between the app's settings and the Lua globals of the same meaning, and
 * the context in which delayed scripts run. Creating the app runs common.lua and then publishes
 * the settings; later changes to the globals reach the app when UpdateLua runs. The last two tests
 * work on the scene and object that scripts see as current.
 */
#include "app/GameApp.h"
#include "base/ValueStore.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class LuaSettingsTest : public ::testing::Test {
protected:
    // The settings store lives in a per-user folder of this test alone, so
    // that tests running in parallel never see each other's settings.
    void SetUp() override
    {
        const char* previous = std::getenv("XDG_DATA_HOME");
        hadPrevious = previous != nullptr;
        if (previous)
            previousDataHome = previous;
        setenv("XDG_DATA_HOME", (dir.Path() + "/user").c_str(), 1);
        dir.Write("data/lua/common.lua", "seenVolume = MUSICVOLUME");
        app = std::make_unique<Kite::GameApp>();
    }
    // The app goes first, while XDG_DATA_HOME still points at this test's folder.
    void TearDown() override
    {
        app.reset();
        if (hadPrevious)
            setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    TempGameDir dir;
    std::unique_ptr<Kite::GameApp> app;
    bool hadPrevious = false;
    std::string previousDataHome;
};

TEST_F(LuaSettingsTest, SettingsArePublishedAfterTheSharedScript)
{
    // common.lua copied MUSICVOLUME before it was set, and an unset global reads as 0. Volumes are
    // published as percentages, so 0.75 becomes 75.
    EXPECT_EQ(GetLuaNumber("seenVolume"), 0);
    EXPECT_EQ(GetLuaNumber("MUSICVOLUME"), 100);
    EXPECT_EQ(GetLuaNumber("ENVIRONMENTVOLUME"), 75);
    EXPECT_EQ(GetLuaNumber("PARAM_FULLSCREEN"), app->bWindowed ? 0 : 1);
}

TEST_F(LuaSettingsTest, ScriptsChangeSettingsThroughTheirGlobals)
{
    ASSERT_TRUE(RunLuaString("SOUNDVOLUME = 50 VOICEVOLUME = 20 MUSICVOLUME = nil PARAM_CUSTOM_CURSOR = 0"));
    // Assigning a global changes nothing in the app until this call, which turns 50 back into 0.5.
    UpdateLua(1);
    EXPECT_FLOAT_EQ(app->fSfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(app->fSavedSfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(app->fVoiceVolume, 0.2f);
    EXPECT_FLOAT_EQ(app->fMusicVolume, 0); // a deleted volume silences it
    EXPECT_FALSE(app->bCustomCursors);

    ASSERT_TRUE(RunLuaString("PARAM_FULLSCREEN = 0 PARAM_WIDESCREEN = 0"));
    UpdateLua(1);
    EXPECT_TRUE(app->bWindowed);
    EXPECT_FALSE(app->bWidescreen);
    EXPECT_EQ(app->mWidth, app->mGameWidthNoWidescreen);
    // The app changed its mode in the update before; the globals that describe the screen are
    // checked after one more.
    UpdateLua(1);
    EXPECT_EQ(GetLuaNumber("windowed"), 1);
    EXPECT_EQ(GetLuaNumber("widescreen"), 0);
    EXPECT_EQ(GetLuaNumber("screen_width"), app->mGameWidthNoWidescreen);

    app->SaveSettings();
    ValueStore saved("settings");
    EXPECT_FLOAT_EQ(saved.ReadNumber("SFX"), 0.5f);
}

TEST_F(LuaSettingsTest, DelayWithAnObjectIndexUsesThatObject)
{
    dir.Write("data/xml/two.xml", "<resource><object><properties name=\"a\"/></object>"
                                  "<object><properties name=\"b\"/></object></resource>");
    auto scene = std::make_unique<Kite::McfFile>("two", false);
    SetLuaContext(scene.get(), scene->GetObject(0));
    // The scene has two objects, so index 7 is out of range and 1 is the last valid one. Nothing
    // runs until UpdateLua.
    ASSERT_TRUE(RunLuaString("delay('0.0', 'seen = this') delay(0, 7) delay(0, 1)"));
    EXPECT_EQ(DelayedScriptCount(), 3u);
    UpdateLua(1);
    // The first record keeps the current object; an index out of range keeps
    // it too; an index in range selects that object (its text, "1", does
    // not compile, but the context was set for it).
    EXPECT_EQ(GetLuaNumber("seen"), 0);
    EXPECT_EQ(GetLuaNumber("this"), 1);
    EXPECT_EQ(DelayedScriptCount(), 0u);
}

TEST_F(LuaSettingsTest, ARestoredContextIsChecked)
{
    auto scene = std::make_unique<Kite::McfFile>("gone", false);
    // Created while the first scene is still alive, so the two cannot share an address. Otherwise
    // the stale pointer might match a live scene.
    auto other = std::make_unique<Kite::McfFile>("other", false);
    Kite::McfFile* saved = scene.get();
    scene.reset();
    // The saved pointer now refers to a destroyed scene, so it must be recognized by its address
    // alone and never followed.
    RestoreLuaContext(saved, nullptr);
    EXPECT_EQ(gLuaScene, nullptr);
    RestoreLuaContext(other.get(), nullptr);
    EXPECT_EQ(gLuaScene, other.get());
}

} // namespace
