/*
 * Checks the sound manager against a real SDL_mixer device, using WAV files generated into a
 * temporary game folder. Sounds are loaded to integer ids, ids give shared instances, and an
 * instance occupies one of a fixed number of slots until it is released or has finished. The tests
 * follow that chain from both ends: what a load, a play or a volume change does to the slots and
 * chunks, and what a held instance still answers once its sound, its slot or the whole manager is
 * gone.
 */
#include "sound/SDLMixerSoundManager.h"
#include "support/TempGameDir.h"
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The folder has to exist before the manager loads anything, because sound paths are relative to
// the working directory that TempGameDir sets. The manager goes first at the end of a test, while
// the folder is still there.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 5 * 22050 frames at MakeWav's default rate of 22050 last five seconds, so a one-shot
        // does not end by itself in the middle of a check.
        dir.Write("sounds/beep.wav", MakeWav(5 * 22050)); // long enough to outlast a test
        manager = std::make_unique<SDLMixerSoundManager>();
        ASSERT_TRUE(manager->IsAudioOpen()) << SDL_GetError();
    }
    void TearDown() override { manager.reset(); }

    int LoadBeep() { return manager->LoadSound("sounds/beep.wav"); }
    // A volume of -1 makes SDL_mixer report the chunk's volume without changing it.
    static int ChunkVolume(Mix_Chunk* chunk) { return Mix_VolumeChunk(chunk, -1); }

    TempGameDir dir;
    std::unique_ptr<SDLMixerSoundManager> manager;
};

TEST_F(SoundManagerTest, LoadTriesTheNameThenEachExtension)
{
    // The loader reads the content, so a WAV file serves under every name.
    dir.Write("sounds/plain", MakeWav(100));
    dir.Write("sounds/ogg.ogg", MakeWav(100));
    dir.Write("sounds/mp3.mp3", MakeWav(100));
    dir.Write("sounds/Upper.wav", MakeWav(100));
    struct Case { const char* path; bool loads; };
    const Case cases[] = {
        {"sounds/plain", true},  {"sounds/beep", true},     {"sounds/ogg", true},
        {"sounds/mp3", true},    {"sounds\\beep", true},    {"sounds\\\\beep", true},
        {"sounds/missing", false}, {"sounds/upper", false}, // not lower-cased for the file system
        {"sounds", false},
    };
    // Each sound is released again, so a case does not depend on the ids taken by the ones before
    // it.
    for (const Case& c : cases) {
        int id = manager->LoadSound(c.path);
        EXPECT_EQ(id >= 0, c.loads) << c.path;
        if (id >= 0) {
            EXPECT_NE(manager->GetChunk(id), nullptr) << c.path;
            manager->ReleaseSound(id);
        }
    }
}

// The 256 loads take ids 0 to 255 and the next one gets -1. Freeing 17 in the middle then shows
// that a gap is refilled, rather than the numbering going on from the last id.
TEST_F(SoundManagerTest, IdsAreTheLowestFreeAndRunOutAt256)
{
    dir.Write("sounds/tick.wav", MakeWav(10));
    std::vector<int> ids;
    for (int i = 0; i < SDLMixerSoundManager::kMaxSounds; ++i)
        ids.push_back(manager->LoadSound("sounds/tick"));
    EXPECT_EQ(ids.front(), 0);
    EXPECT_EQ(ids.back(), 255);
    EXPECT_EQ(manager->LoadSound("sounds/tick"), -1);
    manager->ReleaseSound(17);
    EXPECT_EQ(manager->GetChunk(17), nullptr);
    EXPECT_EQ(manager->LoadSound("sounds/tick"), 17);
}

TEST_F(SoundManagerTest, OutOfRangeAndFreeIdsGiveNoInstance)
{
    int id = LoadBeep();
    // The first four lie outside 0 to 255; id + 1 is in range but has no sound loaded.
    for (int bad : {-1, -256, 256, 1000, id + 1})
        EXPECT_EQ(manager->GetSoundInstance(bad), nullptr) << bad;
    // Releasing an id outside the range must leave the loaded sound alone, which the last check
    // confirms.
    manager->ReleaseSound(-1);
    manager->ReleaseSound(256);
    EXPECT_NE(manager->GetSoundInstance(id), nullptr);
}

TEST_F(SoundManagerTest, EightBusySlotsRefuseANinthSound)
{
    int id = LoadBeep();
    std::vector<std::shared_ptr<Kite::SoundInstance>> held;
    for (int i = 0; i < SDLMixerSoundManager::kMaxInstances; ++i) {
        held.push_back(manager->GetSoundInstance(id));
        ASSERT_NE(held.back(), nullptr);
        EXPECT_EQ(manager->GetSlot(i), held.back().get());
        // Looping without auto-release keeps the slot busy for as long as the test needs it.
        EXPECT_TRUE(held.back()->Play(true, false));
    }
    EXPECT_EQ(manager->GetSoundInstance(id), nullptr);

    // A released instance gives its slot (and channel) to the next sound.
    held[5]->Release();
    auto next = manager->GetSoundInstance(id);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(manager->GetSlot(5), next.get());
    EXPECT_TRUE(held[5]->IsReleased()); // the old handle stays valid
    EXPECT_FALSE(held[5]->Play(false, false));
}

TEST_F(SoundManagerTest, FinishedOneShotFreesItsSlotWhileALoopKeepsIts)
{
    int id = LoadBeep();
    std::vector<std::shared_ptr<Kite::SoundInstance>> held;
    for (int i = 0; i < SDLMixerSoundManager::kMaxInstances; ++i) {
        held.push_back(manager->GetSoundInstance(id));
        // Instance 2 loops and the other seven play once, all with auto-release, so a slot can
        // come free here only through a sound that ends.
        held.back()->Play(/*looping*/ i == 2, /*autoRelease*/ true);
    }
    // All eight are still playing, so auto-release alone must not give up a slot early.
    EXPECT_EQ(manager->GetSoundInstance(id), nullptr);
    Mix_HaltChannel(4); // the one-shot on channel 4 has finished
    auto next = manager->GetSoundInstance(id);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(manager->GetSlot(4), next.get());
    EXPECT_TRUE(held[4]->IsReleased());
    // The loop also asked for auto-release, yet it keeps slot 2 because it has not ended.
    EXPECT_EQ(manager->GetSlot(2), held[2].get());
    EXPECT_FALSE(held[2]->IsReleased());
    EXPECT_TRUE(held[2]->IsPlaying());
}

// The chunk volume is 128 (SDL_mixer's maximum) times the manager's, the base and the instance's
// own volume: 128 * 0.5 = 64, then * 0.5 = 32, then * 0.75 = 24. Raising the manager's volume to 1
// doubles that to 48.
TEST_F(SoundManagerTest, VolumesMultiplyIntoTheChunkVolume)
{
    int id = LoadBeep();
    Mix_Chunk* chunk = manager->GetChunk(id);
    manager->SetVolume(0.5f);
    auto instance = manager->GetSoundInstance(id);
    EXPECT_EQ(ChunkVolume(chunk), 64);
    instance->SetBaseVolume(0.5f);
    EXPECT_EQ(ChunkVolume(chunk), 32);
    instance->SetVolume(0.75f);
    EXPECT_EQ(ChunkVolume(chunk), 24);
    manager->SetVolume(1.0f);
    EXPECT_EQ(ChunkVolume(chunk), 48);
    // The expected value equals the base volume, not the 0.75 set last nor the product 0.375.
    EXPECT_FLOAT_EQ(instance->GetVolume(), 0.5f);
}

TEST_F(SoundManagerTest, ReleasingASoundReleasesEveryInstanceOfIt)
{
    dir.Write("sounds/other.wav", MakeWav(2205));
    int id = LoadBeep();
    int other = manager->LoadSound("sounds/other");
    auto first = manager->GetSoundInstance(id);
    auto second = manager->GetSoundInstance(id);
    auto third = manager->GetSoundInstance(other);
    first->Play(true, false);
    second->Play(true, false);
    // This file lasts a tenth of a second, so it has to loop to be still playing at the checks
    // below.
    third->Play(true, false);

    manager->ReleaseSound(id);
    EXPECT_EQ(manager->GetChunk(id), nullptr);
    EXPECT_TRUE(first->IsReleased());
    EXPECT_TRUE(second->IsReleased());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FALSE(third->IsReleased());
    EXPECT_TRUE(third->IsPlaying());
    // Volume changes reach only chunks that still exist.
    manager->SetVolume(0.25f);
    // The chunk of this instance went with its sound, so the call must not reach for it. The other
    // chunk stays at 128 * 0.25 = 32.
    second->SetVolume(0.5f);
    EXPECT_EQ(Mix_VolumeChunk(manager->GetChunk(other), -1), 32);
}

TEST_F(SoundManagerTest, StopAllSoundsEmptiesTheSlotsAndKeepsHeldInstancesValid)
{
    int id = LoadBeep();
    auto held = manager->GetSoundInstance(id);
    held->Play(true, true);
    // The handle to this one is dropped at once, so the stop has to cover a sound that the test
    // does not hold as well as one that it does.
    manager->GetSoundInstance(id)->Play(false, true);
    manager->StopAllSounds();
    for (int i = 0; i < SDLMixerSoundManager::kMaxInstances; ++i)
        EXPECT_EQ(manager->GetSlot(i), nullptr);
    EXPECT_TRUE(held->IsReleased());
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_FALSE(held->Play(true, false));
    held->SetVolume(0.3f);
    // The chunk stays loaded until it is released by id.
    EXPECT_NE(manager->GetChunk(id), nullptr);
    EXPECT_NE(manager->GetSoundInstance(id), nullptr);
}

TEST_F(SoundManagerTest, InstancesOutliveTheManager)
{
    int id = LoadBeep();
    auto held = manager->GetSoundInstance(id);
    held->Play(true, false);
    // TearDown resets the pointer once more, which does nothing when it is already empty. The
    // calls below must work without a manager to turn to.
    manager.reset();
    EXPECT_TRUE(held->IsReleased());
    held->SetVolume(0.5f);
    held->Stop();
}

} // namespace
