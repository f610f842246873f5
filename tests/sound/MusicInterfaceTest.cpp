/*
 * Plays real songs through the music interface and compares its own record of what is playing with
 * the state SDL_mixer reports. Songs are loaded under an id before they are played. The mixer has
 * a single music channel, so pausing, stopping and fading out act on the current music whatever id
 * is passed, while starting a song depends on the id.
 */
#include "sound/SDLMixerMusicInterface.h"
#include "support/TempGameDir.h"
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MusicInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("sounds/music/a.wav", MakeWav(22050));
        dir.Write("sounds/music/b.wav", MakeWav(22050));
        music = std::make_unique<SDLMixerMusicInterface>();
        ASSERT_TRUE(music->IsAudioOpen()) << SDL_GetError();
    }
    void TearDown() override
    {
        // The channel belongs to the whole process, so it is silenced before the interface and its
        // songs go away.
        Mix_HaltMusic();
        music.reset();
    }

    // Passing -1 reads the volume without changing it.
    static int MusicVolume() { return Mix_VolumeMusic(-1); }

    TempGameDir dir;
    std::unique_ptr<SDLMixerMusicInterface> music;
};

TEST_F(MusicInterfaceTest, LoadingASecondSongUnderAnIdKeepsTheFirst)
{
    ASSERT_TRUE(music->LoadMusic(3, "sounds\\music\\a.wav"));
    Mix_Music* first = music->GetMusic(3);
    ASSERT_NE(first, nullptr);
    // An id already in use counts as success and the new file is not taken, so replacing a song
    // means unloading it first.
    EXPECT_TRUE(music->LoadMusic(3, "sounds/music/b.wav"));
    EXPECT_EQ(music->GetMusic(3), first);
    EXPECT_FALSE(music->LoadMusic(4, "sounds/music/missing.ogg"));
    EXPECT_EQ(music->GetMusic(4), nullptr);
}

TEST_F(MusicInterfaceTest, PlayingMarksOneSongAndSetsItsVolume)
{
    ASSERT_TRUE(music->LoadMusic(0, "sounds/music/a.wav"));
    ASSERT_TRUE(music->LoadMusic(1, "sounds/music/b.wav"));
    music->SetSongVolume(1, 0.5f);
    music->SetVolume(0.5f);
    music->PlayMusic(1, 0, false);
    EXPECT_TRUE(music->IsPlaying(1));
    EXPECT_FALSE(music->IsPlaying(0));
    EXPECT_EQ(music->GetCurrentSong(), 1);
    // Song volume and overall volume multiply: 0.5 * 0.5 * 128 = 32. Below, 0.5 * 1.0 * 128 gives
    // 64 and 0.25 * 1.0 * 128 gives 32 again.
    EXPECT_EQ(MusicVolume(), 32);

    music->SetVolume(1.0f);
    EXPECT_EQ(MusicVolume(), 64);
    music->SetSongVolume(1, 0.25f);
    EXPECT_EQ(MusicVolume(), 32);
    music->SetSongVolume(0, 1.0f); // not the playing song
    EXPECT_EQ(MusicVolume(), 32);

    // An unknown id clears the playing marks and leaves the music alone.
    music->PlayMusic(9, 0, false);
    EXPECT_FALSE(music->IsPlaying(1));
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(music->GetCurrentSong(), 1);
}

TEST_F(MusicInterfaceTest, PauseResumeAndStopActOnWhateverPlays)
{
    ASSERT_TRUE(music->LoadMusic(0, "sounds/music/a.wav"));
    music->PlayMusic(0, 0, false);
    // No song has the id 7, yet the call pauses the music.
    music->PauseMusic(7);
    EXPECT_TRUE(Mix_PausedMusic());
    music->ResumeMusic(7);
    EXPECT_FALSE(Mix_PausedMusic());
    music->PauseAllMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    music->ResumeAllMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    music->StopMusic(7);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(music->IsPlaying(0));
}

TEST_F(MusicInterfaceTest, FadesInAndOut)
{
    ASSERT_TRUE(music->LoadMusic(0, "sounds/music/a.wav"));
    // A speed of 0.001 makes a fade of 1000 ms, long enough to be still under way at the check.
    music->FadeIn(0, 0, 0.001, false);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_TRUE(music->IsPlaying(0));
    music->FadeOut(5, false, 0.004);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);

    // A speed of 0 or less starts at once.
    for (double speed : {0.0, -0.5}) {
        // Stops the music of the previous round, which could otherwise satisfy the check that
        // something is playing.
        Mix_HaltMusic();
        music->FadeIn(0, 0, speed, false);
        EXPECT_TRUE(Mix_PlayingMusic()) << speed;
        EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING) << speed;
    }
    music->FadeIn(8, 0, 0.001, false); // unknown: nothing starts, marks cleared
    EXPECT_FALSE(music->IsPlaying(0));
}

TEST_F(MusicInterfaceTest, UnloadedSongsAreForgotten)
{
    ASSERT_TRUE(music->LoadMusic(0, "sounds/music/a.wav"));
    ASSERT_TRUE(music->LoadMusic(1, "sounds/music/b.wav"));
    music->PlayMusic(0, 0, false);
    music->UnloadMusic(0);
    EXPECT_EQ(music->GetMusic(0), nullptr);
    EXPECT_FALSE(music->IsPlaying(0));
    // The id is free again after unloading, so a different file can be loaded under it.
    EXPECT_TRUE(music->LoadMusic(0, "sounds/music/b.wav"));
    music->UnloadAllMusic();
    EXPECT_EQ(music->GetMusic(0), nullptr);
    EXPECT_EQ(music->GetMusic(1), nullptr);
}

} // namespace
