// The title's opening video "preintro": it plays first, alone, and then
// leaves the title screen to the menu scene.
#include "IntroFixture.h"

#include "menu/MainMenu.h"
#include "script/LuaHost.h"
#include "sound/SoundTestSupport.h"

#include <algorithm>

namespace {

// The Lua handlers count the updates and clicks that reach the menu scene, so a test can tell
// whether the video held them back. Start is kept out of SetUp so that a test can put its clip and
// sound into the game folder before the menu is constructed.
class OpeningVideo : public IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        WriteScene("mainmenu", Obj(R"(name="button" x="100" y="100")"));
        dir.Write("data/lua/mainmenu.lua", "class_mainmenu = {} updates = 0 clicks = 0\n"
                                           "function class_mainmenu._update() updates = updates + 1 end\n"
                                           "function class_mainmenu._mousedown() clicks = clicks + 1 end");
    }
    void TearDown() override
    {
        // The menu was built on a raw pointer to app, so it must go before the base fixture takes
        // its own state down.
        menu.reset();
        IntroTest::TearDown();
    }
    void Start() { menu = std::make_unique<Kite::MainMenu>(app.get()); }
    std::unique_ptr<Kite::MainMenu> menu;
};

TEST_F(OpeningVideo, PlaysAloneThenTheMenuSceneRuns)
{
    WriteClip("preintro.ogv", std::vector<makeclip::Rgb>(6, kRed), 64, 36, 30);
    dir.Write("sounds/preintro.wav", MakeWav(2205));
    Start();
    Kite::Intro* video = menu->GetOpeningVideo();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->bInScene);
    EXPECT_FALSE(video->bCanSkip);

    // Black until its first frame, which starts the sound "preintro".
    Clear(0, 0, 255);
    menu->Draw(dc.get());
    // The target was just cleared to a colour other than black, so a zero pixel proves that Draw
    // painted here and did not merely leave the picture alone.
    EXPECT_EQ(Pixel(683, 384), 0u);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The first frame arrives in real time, so the loop polls; the deadline turns a video that
    // never shows into a failed assertion instead of a hang.
    while (!video->bFrameShown && std::chrono::steady_clock::now() < end) {
        menu->Draw(dc.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(video->bFrameShown);
    EXPECT_NE(std::find(app->mSoundNames.begin(), app->mSoundNames.end(), "preintro"), app->mSoundNames.end());

    // The menu scene runs only while the video is not fully shown.
    menu->Update(100);
    EXPECT_EQ(video->fFade, 1);
    // The count is taken only now, at full fade, because the scene may still have run during the
    // update before.
    const float updates = GetLuaNumber("updates");
    menu->Update(1);
    EXPECT_EQ(GetLuaNumber("updates"), updates);
    menu->MouseDown(100, 100, 1);
    EXPECT_EQ(GetLuaNumber("clicks"), 0);

    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (menu->GetOpeningVideo() && std::chrono::steady_clock::now() < stop) {
        menu->Update(10);
        menu->Draw(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(menu->GetOpeningVideo(), nullptr);
    const float later = GetLuaNumber("updates");
    menu->Update(1);
    EXPECT_GT(GetLuaNumber("updates"), later);
    menu->MouseDown(100, 100, 1);
    // One click, not two: the click made during the video was dropped and not kept for later.
    EXPECT_EQ(GetLuaNumber("clicks"), 1);
}

// Without the file the title would wait for ever: the video ends at once.
TEST_F(OpeningVideo, AMissingVideoLeavesTheTitleAtOnce)
{
    Start();
    ASSERT_NE(menu->GetOpeningVideo(), nullptr);
    menu->Update(1);
    // The first update lets the video end, the second lets the menu drop it.
    menu->Update(1);
    EXPECT_EQ(menu->GetOpeningVideo(), nullptr);
}

TEST_F(OpeningVideo, CommandsReachItFirst)
{
    WriteClip("preintro.ogv", std::vector<makeclip::Rgb>(30, kRed), 64, 36, 10);
    Start();
    menu->Update(10);
    menu->Command("SkIp", "");
    // The command only marks the video as stopped; the menu still holds it until a later update,
    // so the pointer can be used here.
    EXPECT_TRUE(menu->GetOpeningVideo()->bStopped);
}

} // namespace
