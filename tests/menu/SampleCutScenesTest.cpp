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

// Runs the sample game's own files through the engine: selected folders are copied into the test's
// directory, then each test opens a video or scene from there and checks what was loaded. Some
// tests also step Update, draw or send a scene event first, because the state they read is only
// checked after that. Expected names, sizes and positions are those of the shipped data, so
// editing the sample's XML, scripts or media can fail a test here with no engine change.
class SampleCutScenes : public IntroTest {
protected:
    void SetUp() override
    {
        // The copy comes before IntroTest::SetUp so that whatever the base opens from the
        // directory is already the sample's. It follows that dir must have a usable path before
        // the base set-up runs.
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "video", "sounds", "data/xml", "data/lua", "data/hearth",
                                  "data/alchemy", "data/introgui", "data/images"}) {
            // A recursive copy creates only the last folder of its target, so an entry such as
            // data/xml needs data to exist first. For en or video the parent is the test directory
            // itself, and the call does nothing.
            fs::create_directories((target / entry).parent_path());
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        IntroTest::SetUp();
    }
    bool HasSound(const std::string& name)
    {
        // The match is exact, on names written like voiceovers/welcome, without the sounds folder
        // or an extension.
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

    // A hundred steps make one second: the offer is still absent after 100 and must be there after
    // 200.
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
    EXPECT_EQ(letter->mOffsetX, 523); // the 320-wide clip centred on the hearth's 683
    EXPECT_FALSE(letter->bMute);
    EXPECT_TRUE(letter->FadesIn()) << "the hearth is not blacked out until its first picture";
}

TEST_F(SampleCutScenes, TheHearthsFireplaceIsALoopingAlphaLayoutVideo)
{
    Kite::McfFile* hearth = Scene("hearth");
    ASSERT_TRUE(hearth->bLoaded);
    hearth->LoadImages();
    hearth->Draw(dc.get(), 0);
    McfObject* fireplace = hearth->FindObject("video_fireplace");
    ASSERT_NE(fireplace, nullptr);
    // The cast gives null both for a missing video and for one of another type, so the one
    // assertion below covers both.
    auto* fire = dynamic_cast<Kite::Intro*>(fireplace->mVideo.get());
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->bAlphaBelow);
    EXPECT_TRUE(fire->bLoop);
    fire->Play();
    // The wait is bounded by real time, not by a count of frames, and ends at the first picture
    // shown. After 20 seconds the loop gives up and the assertion after it fails.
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

// The skip button stands at the screen's right: for a full-screen
// cut-scene inside its lower letterbox band (60 high), for one over the
// game's screens above the panel's strip (from y 684), clear of the hint
// button; its word stands on its left.
TEST_F(SampleCutScenes, TheSkipSceneFollowsTheScreenWidth)
{
    Kite::McfFile* gui = app->GetScene("introgui");
    ASSERT_TRUE(gui->bLoaded);
    ASSERT_NE(gui->FindObject("#2subtitle"), nullptr);
    ASSERT_NE(gui->FindObject("#2skip_button"), nullptr);
    EXPECT_EQ(app->GetString("SKIP_BUTTON"), "Skip");
    // The x values keep the button 110 from the right edge: 1024 - 110 = 914 and 1366 - 110 =
    // 1256. The y of 738 is the middle of the lower band, which runs from 708 to 768.
    struct Case {
        int width;
        const char* event;
        float x, y;
    } cases[] = {{1024, "_start", 914, 738}, {1366, "_start", 1256, 738}, {1366, "_init", 1256, 638}};
    for (const Case& c : cases) {
        // One scene serves all the cases, so the size is set before each event; otherwise the
        // handler would run with the previous case's width.
        SetLuaNumber("screen_width", c.width);
        SetLuaNumber("screen_height", 768);
        gui->SendEvent(c.event);
        const McfObject& skip = *gui->FindObject("skip");
        EXPECT_EQ(skip.fX, c.x) << c.width << " " << c.event;
        EXPECT_EQ(skip.fY, c.y) << c.width << " " << c.event;
        EXPECT_EQ(gui->FindObject("#2subtitle")->fX, c.width / 2);
        EXPECT_LT(gui->FindObject("#2skip_button")->fX, skip.fX);
        // The object's position is its centre, so half the height goes to each side. At y 738 a
        // button up to 60 high fits the band; at 638 one up to 92 high stays above 684.
        const float top = skip.fY - gui->GetObjectHeight(skip.mIndex) / 2.0f;
        const float bottom = skip.fY + gui->GetObjectHeight(skip.mIndex) / 2.0f;
        if (std::string(c.event) == "_start")
            EXPECT_TRUE(top >= 768 - 60 && bottom <= 768) << "inside the letterbox band";
        else
            EXPECT_LE(bottom, 684) << "above the panel's strip";
    }
}

TEST_F(SampleCutScenes, TheSchemeNamesSoundsThatExist)
{
    SoundScheme scheme;
    ASSERT_EQ(scheme.mEntries.size(), 5u);
    for (const SoundSchemeEntry& entry : scheme.mEntries) {
        if (!entry.music.empty()) {
            // A track already known is accepted as it is, and registering is tried only when the
            // lookup fails, so entries may share a track.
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
    // Unlike night, this track is only looked up, so it must have been registered by this point.
    EXPECT_GE(scheme.FindTrack("menu", false), 0);
}

} // namespace
