// The music and ambient scheme on the real mixer (the dummy audio driver),
// read back through the music interface.
#include "menu/SoundScheme.h"

#include "IntroFixture.h"
#include "ToneWriter.h"
#include "app/Board.h"
#include "base/Random.h"
#include "menu/MainMenu.h"
#include "script/LuaHost.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"
#include "sound/SoundInstance.h"
#include "sound/SoundTestSupport.h"
#include "support/TempGameDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Tracks = std::vector<std::string>;

// Each test gets its own game folder, app and scheme. Tests write their files first, call Make,
// then drive the scheme by hand with OnEvent and Update and look at its public state or at the
// mixer.
class SoundSchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the app is constructed, so that the file is in place for start-up.
        dir.Write("data/lua/common.lua", "");
        app = std::make_unique<Kite::GameApp>();
        ASSERT_TRUE(app->mMusicInterface->IsAudioOpen()) << SDL_GetError();
        // A root widget without a main menu: no title-screen rule.
        app->mBoard = std::make_unique<Kite::Board>(app.get());
    }
    // Runs even when the assertion in SetUp has failed, so the app may exist here without a board.
    void TearDown() override
    {
        // The scheme is uninstalled before the menu and the scheme itself are destroyed, so no
        // event sent during tear-down reaches a scheme that is going away.
        Kite::SoundEvents::Install(nullptr);
        if (app && app->mBoard)
            app->mBoard->mMainMenu.reset();
        scheme.reset();
        Mix_HaltMusic();
        app.reset();
    }

    // A music track "sounds/music/<name>.ogg" of that many seconds.
    void Track(const std::string& name, double seconds = 1.0)
    {
        // The default second outlasts a few updates. A test that waits for the end of a track
        // passes a shorter length.
        makeclip::ToneSettings tone;
        tone.seconds = seconds;
        dir.Write("sounds/music/" + name + ".ogg", makeclip::MakeOggTone(tone));
    }
    // With an empty text no file is written, so in a fresh folder the scheme starts without a
    // scheme.xml. Files the scheme is to find must be written before this call. It may be called
    // again in one test: the file is overwritten and a new scheme replaces the old one.
    void Make(const std::string& xml)
    {
        if (!xml.empty())
            dir.Write("sounds/scheme.xml", xml);
        scheme = std::make_unique<SoundScheme>();
        // The installer and the board both get a plain pointer while the fixture keeps ownership,
        // so both must be set again whenever the scheme is replaced.
        Kite::SoundEvents::Install(scheme.get());
        app->mBoard->SetSoundScheme(scheme.get());
    }
    SDLMixerMusicInterface& Music() { return *app->mMusicInterface; }
    // Gives -1 for a name that is not registered; otherwise the number is also the index into
    // mTracks.
    int Id(const std::string& name) { return scheme->FindTrack(name, false); }
    // The range check comes first so that -1 is never passed to the music interface.
    bool Playing(const std::string& name) { return Id(name) >= 0 && Music().IsPlaying(Id(name)); }

    // Updates until the condition holds; false after a generous deadline.
    template <typename F>
    bool UpdateUntil(F condition)
    {
        // The mixer plays in real time, so the wait is measured on the steady clock, which does
        // not jump when the system time is set. The full twenty seconds pass only when a test is
        // failing.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            // The update comes before the check, so at least one frame has run when this returns
            // true.
            scheme->Update(1);
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Members are destroyed in reverse order, so the folder outlives the app and the scheme that
    // use its files.
    TempGameDir dir;
    std::unique_ptr<Kite::GameApp> app;
    std::unique_ptr<SoundScheme> scheme;
};

TEST_F(SoundSchemeTest, AnEnterEntryPlaysItsTrackAgainAndAgain)
{
    // A tenth of a second, so the test soon reaches the end of the track.
    Track("theme_a", 0.1);
    Make(R"(<scheme><entry event="enter" name="hall" music="theme_a"/></scheme>)");
    scheme->OnEvent("enter", "hall");
    EXPECT_EQ(scheme->mPlayList, Tracks{"theme_a"});
    scheme->Update(1);
    ASSERT_TRUE(Playing("theme_a"));
    EXPECT_EQ(Music().GetCurrentSong(), Id("theme_a"));
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_TRUE(scheme->mTracks[static_cast<size_t>(Id("theme_a"))].bPlayed);
    // Once it has ended, the next pick from the list starts it again.
    ASSERT_TRUE(UpdateUntil([&] { return !Mix_PlayingMusic(); }));
    ASSERT_TRUE(UpdateUntil([&] { return Playing("theme_a"); }));
}

TEST_F(SoundSchemeTest, TwoEntriesMakeAListToChooseFrom)
{
    Track("a");
    Track("b");
    // No file is written for "c", so the cellar entry names a track that cannot be loaded.
    Make(R"(<scheme><e event="enter" name="hall" music="a"/><e event="enter" name="hall" music="b"/>
            <e event="enter" name="cellar" music="c"/></scheme>)");
    scheme->OnEvent("enter", "hall");
    EXPECT_EQ(scheme->mPlayList, (Tracks{"a", "b"}));
    // The pick is random. The generator is seeded, one number is drawn to work out the expected
    // index, and the same seed is set again so that Update draws that number too. An even number
    // gives index 0 and "a", an odd one gives 1 and "b". This holds only while the pick is the
    // first number Update draws.
    Kite::SetRandState(7);
    const int expected = Kite::Rand() % 2;
    Kite::SetRandState(7);
    scheme->Update(1);
    EXPECT_EQ(scheme->mPlayIndex, expected);
    EXPECT_TRUE(Playing(expected == 0 ? "a" : "b"));
    // A track that cannot be loaded stands as the empty text: choosing it
    // fades the music out.
    scheme->OnEvent("enter", "cellar");
    EXPECT_EQ(scheme->mPlayList, Tracks{""});
    scheme->Update(1);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
}

TEST_F(SoundSchemeTest, EventNamesAreExactButMusicAndResetIgnoreCase)
{
    Track("theme_a");
    Track("theme_b");
    Make(R"(<scheme><e event="enter" name="hall" music="theme_a" ambient="wind"/></scheme>)");
    // Three near misses: a capital in the event, a capital in the name, and no event at all. Each
    // must leave the list empty.
    scheme->OnEvent("Enter", "hall");
    scheme->OnEvent("enter", "Hall");
    scheme->OnEvent(nullptr, "hall");
    EXPECT_TRUE(scheme->mPlayList.empty());
    scheme->OnEvent("enter", "hall");
    EXPECT_EQ(scheme->mAmbientName, "wind");

    // "MUSIC" registers a track it does not know yet.
    scheme->OnEvent("MUSIC", "theme_b");
    // The event replaces the list taken from the hall entry; it does not add to it.
    EXPECT_EQ(scheme->mPlayList, Tracks{"theme_b"});
    EXPECT_GE(Id("theme_b"), 0);
    scheme->Update(1);
    EXPECT_TRUE(Playing("theme_b"));
    scheme->OnEvent("music", "theme_b"); // the same first entry: nothing changes
    // Still 0, not the -1 that stands for no pick, so the running track is not chosen afresh.
    EXPECT_EQ(scheme->mPlayIndex, 0);
    // A music event without a name is ignored and does not clear the list.
    scheme->OnEvent("music", nullptr);
    EXPECT_EQ(scheme->mPlayList, Tracks{"theme_b"});

    // Reset needs no name. The fade-out is checked without an Update in between, so the event
    // itself must start it.
    scheme->OnEvent("Reset", nullptr);
    EXPECT_TRUE(scheme->mPlayList.empty());
    EXPECT_EQ(scheme->mPlayIndex, -1);
    EXPECT_EQ(scheme->mAmbientName, "");
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
}

TEST_F(SoundSchemeTest, ScriptsSendTheirEventsThroughAction)
{
    Track("theme_b");
    Make("");
    RunLuaString("action('music', 'theme_b')");
    EXPECT_EQ(scheme->mPlayList, Tracks{"theme_b"});
    RunLuaString("action(3)"); // no entry matches: nothing changes
    EXPECT_EQ(scheme->mPlayList, Tracks{"theme_b"});
}

TEST_F(SoundSchemeTest, MissingOrBrokenFilesGiveNoEntriesAndAreNamed)
{
    // Capturing starts before Make because the messages are written while the scheme is being set
    // up.
    LogCapture log(LogCapture::Written::Forgotten);
    Make("");
    EXPECT_TRUE(scheme->mEntries.empty());
    EXPECT_TRUE(log.Contains("sounds/scheme.xml: missing"));
    // One file cut off in the middle, one that is not XML, and one that is well formed but has the
    // wrong root: its entry must not be taken, since entries count only under "scheme".
    for (const char* bad : {"<scheme><e event=\"enter\"", "\x01\x02garbage", "<other><e event=\"x\"/></other>"}) {
        Make(bad);
        EXPECT_TRUE(scheme->mEntries.empty()) << bad;
    }
    EXPECT_GE(log.mLines.size(), 3u);
}

TEST_F(SoundSchemeTest, MusicAndAmbientNamesThatLeaveTheGameFolderAreRefusedAndNamed)
{
    // Files the refused names would reach, outside the music and ambient
    // folders.
    Track("../secret");
    // The music name "../secret" leads from sounds/music to sounds/secret.ogg, and the ambient
    // name leads here in the same way. Both files exist, so silence shows a refusal and not a
    // missing file.
    dir.Write("sounds/secret.wav", MakeWav(2205));
    Make("");
    LogCapture log(LogCapture::Written::Forgotten);
    scheme->OnEvent("music", "../secret");
    scheme->mAmbientName = "../secret";
    // Updated twice because an ambient sound that did not start is tried again on the next frame;
    // the refusal has to hold then too.
    scheme->Update(1);
    scheme->Update(1);
    // A refused name is not registered as a track either.
    EXPECT_EQ(Id("../secret"), -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(scheme->mAmbientSound, nullptr);
    EXPECT_TRUE(log.Contains("../secret: the music name leaves the game folder")) << log.mLines.size();
    EXPECT_TRUE(log.Contains("../secret: the ambient sound name leaves the game folder"));
}

TEST_F(SoundSchemeTest, TheMusicSettingTakesEffectAtOnce)
{
    Track("theme_a");
    Make("");
    scheme->OnEvent("music", "theme_a");
    scheme->Update(1);
    // The fade-in must be over first, so that the volume read below comes from the setting alone.
    ASSERT_TRUE(UpdateUntil([] { return Mix_FadingMusic() == MIX_NO_FADING; }));
    app->SetMusicVolume(0.5f);
    scheme->Update(1);
    // The setting is both the interface's master volume and the song's.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

TEST_F(SoundSchemeTest, AnAmbientSoundIsTriedEveryFrameAndLoops)
{
    Make("");
    // No track of this name exists, so no music takes part in this test.
    scheme->OnEvent("music", "none");
    scheme->mAmbientName = "rain";
    scheme->Update(1);
    EXPECT_EQ(scheme->mAmbientSound, nullptr);
    // A second failed try: the missing file must not stop later frames from trying again, as the
    // file written next shows.
    scheme->Update(1);
    EXPECT_EQ(scheme->mAmbientSound, nullptr);
    dir.Write("sounds/ambient/rain.wav", MakeWav(2205));
    app->fEnvironmentVolume = 0.5f;
    scheme->Update(1);
    ASSERT_NE(scheme->mAmbientSound, nullptr);
    EXPECT_TRUE(scheme->mAmbientSound->IsPlaying());
    // The environment volume goes to this one sound, while the manager's master volume stays at
    // the saved effects volume.
    EXPECT_FLOAT_EQ(scheme->mAmbientSound->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(app->mSoundManager->GetMasterVolume(), app->fSavedSfxVolume);
    EXPECT_EQ(scheme->mAmbientCache.size(), 1u);

    // When it has ended it is forgotten, and started again the next frame.
    std::weak_ptr<Kite::SoundInstance> first = scheme->mAmbientSound;
    ASSERT_TRUE(UpdateUntil([&] { return scheme->mAmbientSound && scheme->mAmbientSound != first.lock(); }));
    // The second start uses the sound already in the cache and adds no entry.
    EXPECT_EQ(scheme->mAmbientCache.size(), 1u);

    // Losing or gaining the focus forgets it as well.
    app->mBoard->SetPaused(true);
    EXPECT_EQ(scheme->mAmbientSound, nullptr);
}

// The title screen with its opening video (a cut-scene that silences the
// music), then the title's own music.
TEST_F(SoundSchemeTest, TheTitleScreenSilencesThenPlaysItsOwnMusic)
{
    Track("menu");
    Track("theme_a");
    dir.Write("sounds/ambient/menu_ambient.wav", MakeWav(44100));
    dir.Write("video/preintro.ogv", cliptest::MakeSolidClip(16, 16, 10, std::vector<makeclip::Rgb>(20, kRed)));
    Make("");
    // The scheme registers "menu" by itself as its first track, although there is no scheme file.
    EXPECT_EQ(Id("menu"), 0);
    EXPECT_EQ(scheme->FindTrack("menu_ambient", true), -1);
    scheme->OnEvent("music", "theme_a");
    scheme->Update(1);
    ASSERT_TRUE(Playing("theme_a"));

    // From here on the title-screen rule applies. The video file written above is what gives the
    // menu an opening video.
    app->mBoard->mMainMenu = std::make_unique<Kite::MainMenu>(app.get());
    ASSERT_NE(app->mBoard->mMainMenu->GetOpeningVideo(), nullptr);
    scheme->Update(1);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    ASSERT_TRUE(UpdateUntil([] { return !Mix_PlayingMusic(); }));
    // A request made during the video must not bring the music back.
    scheme->OnEvent("music", "theme_a");
    scheme->Update(1);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(scheme->mAmbientSound, nullptr);

    // Stop only ends the video; the menu lets go of it in its next Update, and until then it would
    // still count as present.
    app->mBoard->mMainMenu->GetOpeningVideo()->Stop();
    app->mBoard->mMainMenu->Update(1);
    ASSERT_EQ(app->mBoard->mMainMenu->GetOpeningVideo(), nullptr);
    scheme->OnEvent("music", "theme_a");
    scheme->Update(1);
    // The title's own track wins over the "theme_a" just asked for.
    EXPECT_EQ(scheme->mPlayList, Tracks{"menu"});
    EXPECT_EQ(scheme->mAmbientName, "menu_ambient");
    EXPECT_TRUE(Playing("menu"));
    ASSERT_NE(scheme->mAmbientSound, nullptr);
    EXPECT_TRUE(scheme->mAmbientSound->IsPlaying());
}

} // namespace

namespace {

// A game runs (no title-screen rule): its cut-scene silences the music unless
// the video's settings say MUTE 0; when it is gone the play list resumes.
TEST_F(SoundSchemeTest, TheGamesCutSceneSilencesTheMusicUnlessItsSettingsSayNot)
{
    Track("theme_a");
    const std::string clip = cliptest::MakeSolidClip(16, 16, 10, std::vector<makeclip::Rgb>(20, kRed));
    dir.Write("video/muted.ogv", clip);
    // The same clip under two names, so only the settings file beside this one can make a
    // difference.
    dir.Write("video/withmusic.ogv", clip);
    dir.Write("video/withmusic.xml", R"(<settings><int name="MUTE" val="0"/></settings>)");
    Make("");
    app->mBoard->mMainMenu = std::make_unique<Kite::MainMenu>(app.get());
    Kite::MainMenu& menu = *app->mBoard->mMainMenu;
    menu.Update(1); // no opening video file: it ends at once
    menu.Update(1);
    ASSERT_EQ(menu.GetOpeningVideo(), nullptr);
    // With a player in the menu a game is running, and the title's music no longer replaces the
    // list.
    menu.mPlayer = std::make_unique<Kite::Player>(app.get(), &menu);
    scheme->OnEvent("music", "theme_a");
    scheme->Update(1);
    ASSERT_TRUE(Playing("theme_a"));

    menu.mPlayer->mIntro = Kite::OwnCutScene(Kite::MakeCutScene("withmusic", true, false, false, true));
    scheme->Update(1);
    EXPECT_TRUE(Playing("theme_a"));
    // Music that is fading out still counts as playing, so the check above would not notice a fade
    // that has just begun.
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_OUT);

    menu.mPlayer->mIntro = Kite::OwnCutScene(Kite::MakeCutScene("muted", true, false, false, true));
    scheme->Update(1);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    ASSERT_TRUE(UpdateUntil([] { return !Mix_PlayingMusic(); }));

    menu.mPlayer->mIntro.reset();
    // No new event is sent: the list has survived the cut-scene, and Update picks from it again.
    ASSERT_TRUE(UpdateUntil([&] { return Playing("theme_a"); }));
    // The player was given the menu's address, so it is destroyed while the menu still exists.
    menu.mPlayer.reset();
}

} // namespace
