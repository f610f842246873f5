// The sample game's videos, their settings, the skip scene, the hearth with
// its VIDEO_ fireplace, the alchemist's vial and the sound scheme, as the
// game folder holds them.
#include "IntroFixture.h"

#include "effects/FxVial.h"
#include "base/FileUtil.h"
#include "menu/SoundScheme.h"
#include "script/LuaHost.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SampleCutScenes : public IntroTest {
protected:
    void SetUp() override
    {
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "video", "sounds", "data/xml", "data/lua", "data/hearth",
                                  "data/alchemy", "data/introgui", "data/images"}) {
            fs::create_directories((target / entry).parent_path());
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        IntroTest::SetUp();
    }
    bool HasSound(const std::string& name)
    {
        return std::find(app->mSoundNames.begin(), app->mSoundNames.end(), name) != app->mSoundNames.end();
    }
};

TEST_F(SampleCutScenes, TheOpeningCutSceneIsSubtitledVoicedAndSkippable)
{
    Kite::Intro* intro = FullScreen("intro");
    ASSERT_TRUE(intro->HasClip());
    EXPECT_FALSE(intro->bAlphaBelow);
    EXPECT_TRUE(intro->bCanSkip);
    EXPECT_EQ(intro->mBorder, 60);
    ASSERT_NE(intro->mSubtitle, nullptr);
    EXPECT_STREQ(intro->mSubtitle->Attribute("name"), "WELCOME");
    ASSERT_NE(intro->mSubtitle->NextSiblingElement(), nullptr);
    EXPECT_FALSE(app->GetString("INTRO_2").empty());
    EXPECT_TRUE(FileExists("sounds/video/intro.ogg"));

    intro->Update(100);
    EXPECT_FALSE(intro->IsSkipOffered());
    intro->Update(100);
    EXPECT_TRUE(intro->IsSkipOffered()); // after two seconds
    intro->Update(100);
    intro->Draw(nullptr, nullptr);
    EXPECT_EQ(app->GetString("SUBTITLE"), app->GetString("WELCOME"));
    EXPECT_TRUE(HasSound("voiceovers/welcome"));
}

TEST_F(SampleCutScenes, EveryVideoOpens)
{
    for (const char* name : {"preintro", "intro"})
        EXPECT_TRUE(FullScreen(name)->HasClip()) << name;
    Kite::Intro* letter = Overlay("letter");
    EXPECT_TRUE(letter->HasClip());
    EXPECT_EQ(letter->mOffsetX, 352);
    EXPECT_FALSE(letter->bMute);
}

TEST_F(SampleCutScenes, TheHearthsFireplaceIsALoopingAlphaLayoutVideo)
{
    Kite::McfFile* hearth = Scene("hearth");
    ASSERT_TRUE(hearth->bLoaded);
    hearth->LoadImages();
    hearth->Draw(dc.get(), 0);
    McfObject* fireplace = hearth->FindObject("video_fireplace");
    ASSERT_NE(fireplace, nullptr);
    auto* fire = dynamic_cast<Kite::Intro*>(fireplace->mVideo.get());
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->bAlphaBelow);
    EXPECT_TRUE(fire->bLoop);
    fire->Play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fire->HasShownFrame() && std::chrono::steady_clock::now() < end) {
        hearth->Update(1);
        hearth->Draw(dc.get(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fire->HasShownFrame());
    EXPECT_EQ(fire->mImage->mWidth, 240);
    EXPECT_EQ(fire->mImage->mHeight, 180);
}

TEST_F(SampleCutScenes, TheAlchemistsTableAttachesTheVial)
{
    Kite::McfFile* alchemy = Scene("alchemy");
    ASSERT_TRUE(alchemy->bLoaded);
    alchemy->SendEvent("_enter");
    McfObject* vial = alchemy->FindObject("vial");
    ASSERT_NE(vial, nullptr);
    auto* effect = dynamic_cast<CFxVial*>(vial->mFx.get());
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->mRecipeImage, nullptr);
    EXPECT_EQ(effect->mRecipeImage->GetWidth(), 128);
    for (const char* name : {"book", "herb", "crystal", "feather", "nav_back"})
        EXPECT_NE(alchemy->FindObject(name), nullptr) << name;
    EXPECT_TRUE(FileExists("sounds/vial.ogg"));
}

TEST_F(SampleCutScenes, TheSkipSceneFollowsTheScreenWidth)
{
    Kite::McfFile* gui = app->GetScene("introgui");
    ASSERT_TRUE(gui->bLoaded);
    ASSERT_NE(gui->FindObject("#2subtitle"), nullptr);
    SetLuaNumber("screen_width", 1024);
    SetLuaNumber("screen_height", 768);
    gui->SendEvent("_start");
    EXPECT_EQ(gui->FindObject("skip")->fX, 914);
    EXPECT_EQ(gui->FindObject("#2subtitle")->fX, 512);
}

TEST_F(SampleCutScenes, TheSchemeNamesSoundsThatExist)
{
    SoundScheme scheme;
    ASSERT_EQ(scheme.mEntries.size(), 5u);
    for (const SoundSchemeEntry& entry : scheme.mEntries) {
        if (!entry.music.empty()) {
            EXPECT_TRUE(scheme.FindTrack(entry.music, false) >= 0 || scheme.RegisterTrack(entry.music, false))
                << entry.music;
        }
        if (!entry.ambient.empty()) {
            EXPECT_TRUE(FileExists("sounds/ambient/" + entry.ambient + ".ogg")) << entry.ambient;
        }
    }
    // The track the hearth's window starts from its script.
    EXPECT_TRUE(scheme.RegisterTrack("night", false));
    EXPECT_TRUE(FileExists("sounds/ambient/menu_ambient.ogg"));
    EXPECT_GE(scheme.FindTrack("menu", false), 0);
}

} // namespace
