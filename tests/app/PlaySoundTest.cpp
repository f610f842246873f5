/*
 * Plays, stops and re-levels sounds by name through a Kite::GameApp, then checks the result in the
 * app's own name list and in the sound manager's chunks and slots. Each test starts with a new app
 * over a temporary game folder holding two generated sounds. A chunk is the loaded sample for one
 * name, while a slot is one playing instance, so several slots can share a chunk. Stopping
 * releases both, and the tests look for the freed entries as well as for silence.
 */
#include "app/GameApp.h"
#include "base/Random.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"
#include "sound/SoundTestSupport.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Long enough to be still playing when a test counts the busy channels and slots.
        dir.Write("sounds/gui/missed.wav", MakeWav(5 * 22050));
        dir.Write("sounds/voiceovers/hello.ogg", MakeWav(5 * 22050));
        app = std::make_unique<Kite::GameApp>();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(Manager().IsAudioOpen()) << SDL_GetError();
    }
    void TearDown() override { app.reset(); }

    SDLMixerSoundManager& Manager() { return *app->mSoundManager; }
    // The chunk volume of the sound loaded under a name (-2 when none).
    int ChunkVolumeOf(const std::string& key)
    {
        // mSoundNames and mSoundIds run in parallel: the same index gives a sound's name and its
        // chunk id.
        for (size_t i = 0; i < app->mSoundNames.size(); ++i) {
            if (app->mSoundNames[i] == key)
                return Mix_VolumeChunk(Manager().GetChunk(app->mSoundIds[i]), -1);
        }
        // Differs from the -1 that Mix_VolumeChunk returns for a null chunk.
        return -2;
    }
    // The player's effect volume, as the script settings leave it.
    void SetEffectVolume(float v)
    {
        app->fSavedSfxVolume = v;
        app->SetSfxVolume(v);
    }

    // Declared before app, so the folder outlives the app on destruction.
    TempGameDir dir;
    std::unique_ptr<Kite::GameApp> app;
};

TEST_F(PlaySoundTest, ANameInTwoCasesLoadsOnce)
{
    EXPECT_TRUE(app->PlaySound("Gui/Missed"));
    EXPECT_TRUE(app->PlaySound("gui/missed"));
    ASSERT_EQ(app->mSoundNames.size(), 1u);
    EXPECT_EQ(app->mSoundNames[0], "gui/missed");
    EXPECT_EQ(Manager().GetChunk(1), nullptr);
    EXPECT_NE(Manager().GetSlot(1), nullptr); // two instances of the one chunk
}

TEST_F(PlaySoundTest, StoppingAnUnknownNameLoadsNothing)
{
    // The fourth argument asks for a stop instead of a play; having nothing to stop still counts
    // as success.
    EXPECT_TRUE(app->PlaySound("gui/missed", 1.0f, 1.0f, true));
    EXPECT_TRUE(app->mSoundNames.empty());
    EXPECT_EQ(Manager().GetChunk(0), nullptr);
}

TEST_F(PlaySoundTest, AMissingFileAnswersFalse)
{
    EXPECT_FALSE(app->PlaySound("gui/nothing"));
    EXPECT_TRUE(app->mSoundNames.empty());
}

TEST_F(PlaySoundTest, LevelsFollowTheEffectAndVoiceVolumes)
{
    SetEffectVolume(0.5f);
    app->fVoiceVolume = 0.75f;
    ASSERT_TRUE(app->PlaySound("gui/missed"));
    ASSERT_TRUE(app->PlaySound("VoiceOvers/Hello"));
    EXPECT_EQ(ChunkVolumeOf("gui/missed"), 64);
    // Voice-overs are scaled by both volumes: 128 * 0.75 * 0.5 = 48, against 128 * 0.5 = 64 for
    // the plain effect.
    EXPECT_EQ(ChunkVolumeOf("voiceovers/hello"), 48);
    // Playing the voice-over must not leave its own level behind as the effect volume.
    EXPECT_FLOAT_EQ(app->GetSfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 0.5f);
    // A later change of the effect volume reaches the playing sounds.
    app->SetSfxVolume(0.25f);
    EXPECT_EQ(ChunkVolumeOf("gui/missed"), 32);
}

TEST_F(PlaySoundTest, TheLevelIsDrawnBetweenTheTwoBounds)
{
    SetEffectVolume(1.0f);
    Kite::SRand(7);
    for (int i = 0; i < 20; ++i) {
        uint32_t before = Kite::GetRandState();
        ASSERT_TRUE(app->PlaySound("gui/missed", 0.25f, 0.75f));
        // A moved state shows that the level was drawn from the game's own generator.
        EXPECT_NE(Kite::GetRandState(), before);
        int volume = ChunkVolumeOf("gui/missed");
        // With the effect volume at 1, the bounds are 128 * 0.25 = 32 and 128 * 0.75 = 96.
        EXPECT_GE(volume, 32);
        EXPECT_LE(volume, 96);
        // Frees the slot each round; twenty overlapping plays would run out of the eight slots.
        app->StopAllSounds();
    }
}

TEST_F(PlaySoundTest, OverlappingInstancesThenAStopByName)
{
    ASSERT_TRUE(app->PlaySound("gui/missed", 1.0f, 1.0f, false, true));
    ASSERT_TRUE(app->PlaySound("gui/missed", 1.0f, 1.0f, false, false));
    const SDLMixerSoundInstance* first = Manager().GetSlot(0);
    const SDLMixerSoundInstance* second = Manager().GetSlot(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetChunk(), second->GetChunk());

    EXPECT_TRUE(app->PlaySound("gui/missed", 1.0f, 1.0f, true));
    EXPECT_TRUE(app->mSoundNames.empty());
    EXPECT_EQ(Manager().GetChunk(0), nullptr);
    // The instances outlive the stop and only drop their chunk, so the pointers taken above can
    // still be read.
    EXPECT_EQ(first->GetChunk(), nullptr);
    EXPECT_EQ(second->GetChunk(), nullptr);
    EXPECT_FALSE(Mix_Playing(-1));
    // Volume changes after the release touch no freed chunk.
    app->SetSfxVolume(0.3f);
    // The next play loads the file again and reuses the released slots.
    EXPECT_TRUE(app->PlaySound("gui/missed"));
    EXPECT_NE(Manager().GetChunk(0), nullptr);
}

TEST_F(PlaySoundTest, ALoopStaysUntilStopped)
{
    ASSERT_TRUE(app->PlaySound("gui/missed", 1.0f, 1.0f, false, true));
    // One loop above and seven here fill all eight slots.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(app->PlaySound("voiceovers/hello", 1.0f, 1.0f, false, true));
    // Every slot is busy: the sound is not played, the answer is still true.
    EXPECT_TRUE(app->PlaySound("voiceovers/hello"));
    EXPECT_EQ(Mix_Playing(-1), 8);
    app->StopAllSounds();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(app->mSoundNames.empty());
    EXPECT_EQ(Manager().GetChunk(0), nullptr);
    EXPECT_EQ(Manager().GetChunk(1), nullptr);
}

TEST_F(PlaySoundTest, ANewlyLoadedSoundStaysRecordedWhenNoSlotIsFree)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(app->PlaySound("voiceovers/hello", 1.0f, 1.0f, false, true));
    // Unlike a name that is already loaded, a first play that finds no slot answers false, though
    // its load is kept.
    EXPECT_FALSE(app->PlaySound("gui/missed"));
    ASSERT_EQ(app->mSoundNames.size(), 2u);
    EXPECT_EQ(app->mSoundNames[1], "gui/missed");
}

TEST_F(PlaySoundTest, TheSampleGameSoundsLoad)
{
    app.reset();
    TempGameDir other; // keeps the fixture's folder out of the way
    std::filesystem::current_path(KITE_GAME_SOURCE_DIR);
    app = std::make_unique<Kite::GameApp>();
    for (const char* name : {"gui/missed", "gui/click", "gui/pickup", "voiceovers/welcome", "ambient/menu_ambient"})
        EXPECT_TRUE(app->PlaySound(name)) << name;
    EXPECT_TRUE(app->mMusicInterface->LoadMusic(0, "sounds/music/menu.ogg"));
    app->StopAllSounds();
    // Ends the app while the sample's folder is still current and before other is destroyed.
    app.reset();
}

} // namespace
