// A player's clock: fades, delay, speed, cross-fades, subtitles, the game's
// events and the end.
#include "IntroFixture.h"

#include "sound/SoundTestSupport.h"
#include "video/VideoClip.h"

#include <algorithm>

namespace {

FakeScreens* gScreens = nullptr;
Kite::VideoScreens* TheScreens() { return gScreens; }

bool HasSound(const Kite::GameApp& app, const std::string& name)
{
    return std::find(app.mSoundNames.begin(), app.mSoundNames.end(), name) != app.mSoundNames.end();
}

class IntroPlayback : public IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        gScreens = &screens;
        Kite::SetVideoScreensQuery(&TheScreens);
    }
    void TearDown() override
    {
        IntroTest::TearDown();
        gScreens = nullptr;
    }
    FakeScreens screens;
};

TEST_F(IntroPlayback, WithoutFadesThePictureHasTheAlphaAloneFromFirstToLast)
{
    WriteClip("plain.ogv", {kRed, kRed, kRed});
    WriteSettings("plain", R"(<settings><int name="FADEIN" val="0"/><int name="FADEOUT" val="0"/></settings>)");
    Kite::Intro* intro = FullScreen("plain");
    intro->fAlpha = 128;
    ASSERT_TRUE(DrawNextFrame(intro));
    EXPECT_EQ(intro->fFade, 0);
    EXPECT_TRUE(Near(Pixel(600, 300), 0x800000)) << std::hex << Pixel(600, 300);
    ASSERT_TRUE(UpdateUntilEnding(intro));
    EXPECT_TRUE(intro->bEnded);
    Clear();
    intro->Draw(dc.get(), nullptr);
    EXPECT_TRUE(Near(Pixel(600, 300), 0x800000)) << std::hex << Pixel(600, 300);

    // With the fades the same picture starts invisible.
    WriteClip("faded.ogv", {kRed, kRed, kRed});
    Kite::Intro* faded = FullScreen("faded");
    ASSERT_TRUE(DrawNextFrame(faded));
    Clear();
    faded->Draw(dc.get(), nullptr);
    EXPECT_EQ(Pixel(600, 300), 0u);
}

TEST_F(IntroPlayback, TheDelayRunsOnlyWhileTheClipPlays)
{
    WriteClip("waiting.ogv", {kRed, kRed});
    WriteSettings("waiting", R"(<settings><int name="DELAY" val="3"/></settings>)");
    Kite::Intro* intro = Make("waiting", false, true, false, false);
    for (int i = 0; i < 5; ++i)
        intro->Update(100);
    EXPECT_EQ(intro->fDelay, 3);
    EXPECT_EQ(intro->fFade, 0);
    intro->Play();
    intro->Update(100);
    EXPECT_FLOAT_EQ(intro->fDelay, 2);
    EXPECT_EQ(intro->fFade, 0);
}

TEST_F(IntroPlayback, ASpeedOfFiftyHalvesEveryClock)
{
    WriteClip("half.ogv", std::vector<makeclip::Rgb>(40, kRed), 16, 16, 10);
    WriteSettings("half", R"(<settings><int name="SPEED" val="50"/><int name="DELAY" val="2"/>
                           <int name="SKIP" val="3"/></settings>)");
    Kite::Intro* intro = FullScreen("half");
    intro->Update(100);
    EXPECT_FLOAT_EQ(intro->fDelay, 1.5f);
    EXPECT_FLOAT_EQ(intro->fSkipDelay, 1.5f);
    intro->Update(300); // the delay ends, the fade starts
    EXPECT_EQ(intro->fDelay, 0);
    EXPECT_FLOAT_EQ(intro->mClip->GetTimePosition(), 1.5f);
    intro->fFade = 0;
    intro->Update(50);
    EXPECT_FLOAT_EQ(intro->fFade, 0.25f);
    EXPECT_FLOAT_EQ(intro->mClip->GetTimePosition(), 1.75f);
}

TEST_F(IntroPlayback, TheOldPictureFadesOutAfterTheNextVideosFirstFrame)
{
    WriteClip("red.ogv", std::vector<makeclip::Rgb>(10, kRed));
    WriteClip("blue.ogv", std::vector<makeclip::Rgb>(10, kBlue));
    Kite::Intro* intro = Overlay("red");
    intro->Update(100);
    ASSERT_TRUE(DrawNextFrame(intro));
    ASSERT_TRUE(intro->Open("blue"));
    intro->fFade = 1;
    ASSERT_NE(intro->mPrevImage, nullptr);
    intro->Update(50);
    EXPECT_EQ(intro->fPrevFade, 1); // the new video shows nothing yet
    ASSERT_TRUE(DrawNextFrame(intro));
    intro->Update(50);
    EXPECT_FLOAT_EQ(intro->fPrevFade, 0.5f);
    // The old picture is drawn over the new one at half strength.
    Clear();
    intro->Draw(dc.get(), nullptr);
    const uint32_t mixed = Pixel(10, 10);
    EXPECT_TRUE(Near(mixed, 0x800080, 20)) << std::hex << mixed;
    intro->Update(60);
    EXPECT_EQ(intro->mPrevImage, nullptr);
}

class IntroSubtitles : public IntroPlayback {
protected:
    Kite::Intro* Start(const char* keep)
    {
        // Sixteen pictures at two a second: eight seconds.
        WriteClip("talk.ogv", std::vector<makeclip::Rgb>(16, kGreen), 16, 16, 2);
        WriteSettings("talk", std::string("<settings><int name=\"KEEPSUBTITLE\" val=\"") + keep +
                                  "\"/></settings><subtitles><s name=\"HELLO\" start=\"2\" end=\"5\"/></subtitles>");
        dir.Write("sounds/voiceovers/hello.wav", MakeWav(44100));
        app->SetString("HELLO", "Hello there");
        return FullScreen("talk");
    }
    // Advances the clip to t seconds (from where it is) and draws.
    void At(Kite::Intro* intro, float seconds)
    {
        intro->Update((seconds - intro->mClip->GetTimePosition()) * 100);
        intro->Draw(nullptr, nullptr);
    }
    std::string Subtitle() { return app->GetString("SUBTITLE"); }
};

TEST_F(IntroSubtitles, AnEntryShowsItsTextAndStartsItsVoiceOnce)
{
    Kite::Intro* intro = Start("0");
    At(intro, 1);
    EXPECT_EQ(Subtitle(), "");
    EXPECT_FALSE(HasSound(*app, "voiceovers/hello"));
    At(intro, 2.5f);
    EXPECT_EQ(Subtitle(), "Hello there");
    EXPECT_TRUE(HasSound(*app, "voiceovers/hello"));
    EXPECT_EQ(intro->mVoice, "HELLO");
    app->PlaySound("voiceovers/hello", 1, 1, true);
    At(intro, 4);
    EXPECT_EQ(Subtitle(), "Hello there");
    EXPECT_FALSE(HasSound(*app, "voiceovers/hello")); // not started again
    At(intro, 5.5f);
    EXPECT_EQ(Subtitle(), "");
    EXPECT_EQ(intro->mSubtitle, nullptr);
}

TEST_F(IntroSubtitles, KeepSubtitleLeavesTheTextAfterItsEnd)
{
    Kite::Intro* intro = Start("1");
    At(intro, 2.5f);
    At(intro, 5.5f);
    EXPECT_EQ(Subtitle(), "Hello there");
}

// A skip rewinds the clip: its time would go back to 0 and replay the voice.
TEST_F(IntroSubtitles, TheTimeStandsWhenTheClipIsStopped)
{
    Kite::Intro* intro = Start("0");
    At(intro, 2.5f);
    At(intro, 3.5f);
    intro->Command("skip", "");
    EXPECT_FALSE(HasSound(*app, "voiceovers/hello"));
    for (int i = 0; i < 3; ++i)
        intro->Draw(nullptr, nullptr);
    EXPECT_FALSE(HasSound(*app, "voiceovers/hello"));
    EXPECT_FLOAT_EQ(intro->fLastSubtitleTime, 3.5f);
    intro->Update(10);
    intro->Draw(nullptr, nullptr);
    EXPECT_EQ(Subtitle(), ""); // ending
    EXPECT_FALSE(HasSound(*app, "voiceovers/hello"));
}

TEST_F(IntroPlayback, TheEndEventsRunOnceAndOnlyForAScreensScene)
{
    WriteClip("brief.ogv", {kRed, kRed, kRed}, 16, 16, 30);
    dir.Write("data/xml/hall.xml", "<resource/>");
    Kite::McfFile* hall = Scene("hall");
    screens.screens = {hall};

    Kite::Intro* intro = FullScreen("brief");
    ASSERT_TRUE(UpdateUntilEnding(intro, &screens, hall));
    for (int i = 0; i < 5; ++i)
        intro->UpdateAndFireEvents(50, &screens, hall);
    EXPECT_TRUE(intro->IsFinished());
    EXPECT_EQ(screens.actions, std::vector<std::string>{"FINISH_BRIEF (global too)"});
    EXPECT_EQ(screens.ended, std::vector<bool>{true});
    ASSERT_EQ(sounds.events.size(), 1u);
    EXPECT_EQ(sounds.events[0], (std::pair<std::string, std::string>{"finish", "brief"}));

    // Without an "INIT" item only the save and the sound event remain.
    screens.actions.clear();
    screens.initItem = false;
    Kite::Intro* second = FullScreen("brief");
    ASSERT_TRUE(UpdateUntilEnding(second, &screens, hall));
    EXPECT_TRUE(screens.actions.empty());
    EXPECT_EQ(screens.ended.size(), 2u);

    // A scene that belongs to no screen, or no game: no events.
    screens.ended.clear();
    sounds.events.clear();
    Kite::McfFile* other = Scene("hall");
    ASSERT_TRUE(UpdateUntilEnding(FullScreen("brief"), &screens, other));
    ASSERT_TRUE(UpdateUntilEnding(FullScreen("brief"), nullptr, hall));
    EXPECT_TRUE(screens.ended.empty());
    EXPECT_TRUE(sounds.events.empty());
}

TEST_F(IntroPlayback, ALoopingVideoFiresItsLoopActionAndNeverEnds)
{
    WriteClip("round.ogv", {kRed, kRed, kRed}, 16, 16, 30);
    WriteSettings("round", R"(<settings><int name="LOOP" val="1"/></settings>)");
    dir.Write("data/xml/hall.xml", "<resource/>");
    Kite::McfFile* hall = Scene("hall");
    screens.screens = {hall};
    Kite::Intro* intro = Overlay("round");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (screens.actions.size() < 2 && std::chrono::steady_clock::now() < end) {
        intro->UpdateAndFireEvents(5, &screens, hall);
        intro->Draw(nullptr, hall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(screens.actions, (std::vector<std::string>{"LOOP_ROUND", "LOOP_ROUND"}));
    EXPECT_FALSE(intro->bEnding);
    EXPECT_TRUE(screens.ended.empty());
}

TEST_F(IntroPlayback, AnInCutSceneIsFinishedOnlyOnceFadedOut)
{
    WriteClip("long.ogv", std::vector<makeclip::Rgb>(20, kRed));
    Kite::Intro* overlay = Overlay("long");
    overlay->Update(100);
    EXPECT_EQ(overlay->fFade, 1);
    overlay->Stop();
    EXPECT_TRUE(overlay->bEnded);
    EXPECT_FALSE(overlay->HasClip());
    EXPECT_FALSE(overlay->IsFinished());
    overlay->Update(50);
    EXPECT_FALSE(overlay->IsFinished());
    overlay->Update(60);
    EXPECT_TRUE(overlay->IsFinished());

    Kite::Intro* full = FullScreen("long");
    full->Update(100);
    full->Stop();
    EXPECT_TRUE(full->IsFinished());
}

TEST_F(IntroPlayback, OpenKeepsTheFrameCountSoTheSecondVideoFiresNoFirstFrame)
{
    WriteClip("one.ogv", std::vector<makeclip::Rgb>(5, kRed));
    WriteClip("two.ogv", std::vector<makeclip::Rgb>(5, kBlue));
    dir.Write("sounds/video/one.ogg", MakeWav(4410));
    dir.Write("sounds/video/two.ogg", MakeWav(4410));
    dir.Write("data/xml/hall.xml", "<resource/>");
    Kite::McfFile* hall = Scene("hall");
    screens.screens = {hall};
    Kite::Intro* intro = Overlay("one");
    ASSERT_TRUE(DrawNextFrame(intro, hall));
    EXPECT_EQ(screens.actions, std::vector<std::string>{"FRAME_1_ONE"});
    EXPECT_TRUE(HasSound(*app, "video/one"));
    ASSERT_TRUE(intro->Open("two"));
    ASSERT_TRUE(DrawNextFrame(intro, hall));
    EXPECT_EQ(intro->mFrameCount, 2);
    EXPECT_EQ(screens.actions, std::vector<std::string>{"FRAME_1_ONE"});
    EXPECT_FALSE(HasSound(*app, "video/two"));
}

// The game deletes a player from inside one of its own events: the player
// is deleted when the call returns, and does nothing more meanwhile.
TEST_F(IntroPlayback, APlayerDeletedByItsOwnEventLivesUntilTheCallReturns)
{
    WriteClip("gone.ogv", {kRed, kRed, kRed}, 16, 16, 30);
    dir.Write("data/xml/hall.xml", "<resource/>");
    Kite::McfFile* hall = Scene("hall");
    screens.screens = {hall};

    for (const char* when : {"FRAME_1_GONE", "FINISH_GONE"}) {
        screens.actions.clear();
        screens.onAction = [&](const std::string& action) {
            if (action == when)
                players.clear();
        };
        Kite::Intro* intro = Overlay("gone");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!players.empty() && std::chrono::steady_clock::now() < end) {
            intro->UpdateAndFireEvents(10, &screens, hall);
            if (!players.empty())
                intro->Draw(dc.get(), hall);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(players.empty()) << when;
        EXPECT_EQ(screens.actions.back(), std::string(when) + (std::string(when) == "FINISH_GONE" ? " (global too)" : ""));
    }
}

TEST_F(IntroPlayback, SkipFadesOutAndEnds)
{
    WriteClip("skipme.ogv", std::vector<makeclip::Rgb>(50, kRed));
    dir.Write("sounds/gui/click.wav", MakeWav(4410));
    Kite::Intro* intro = FullScreen("skipme");
    intro->Update(100);
    app->PlaySound("gui/click");
    intro->Command("Skip", "");
    EXPECT_TRUE(intro->bStopped);
    EXPECT_TRUE(app->mSoundNames.empty());
    intro->Command("other", ""); // nothing
    intro->Update(50);
    EXPECT_TRUE(intro->bEnding);
    EXPECT_FALSE(intro->bEnded);
    intro->Update(60);
    EXPECT_TRUE(intro->IsFinished());
}

} // namespace
