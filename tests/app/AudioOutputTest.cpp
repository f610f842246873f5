#include "app/GameApp.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"
#include "sound/SoundTestSupport.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <string>

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(AudioOutput, WithoutADeviceTheGameRunsSilently)
{
    TempGameDir dir;
    dir.Write("sounds/gui/missed.wav", MakeWav(100));
    dir.Write("sounds/music/menu.wav", MakeWav(100));
    AudioDriverScope driver("no-such-audio-driver");

    testing::internal::CaptureStdout();
    auto app = std::make_unique<Kite::GameApp>();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountOf(printed, "Mix_OpenAudio failed: "), 2u) << printed;
    EXPECT_FALSE(app->mSoundManager->IsAudioOpen());
    EXPECT_FALSE(app->mMusicInterface->IsAudioOpen());

    // Loads report success without loading; instances are silent.
    EXPECT_TRUE(app->PlaySound("gui/missed"));
    EXPECT_TRUE(app->PlaySound("gui/no-such-file"));
    EXPECT_EQ(app->mSoundManager->GetChunk(0), nullptr);
    auto instance = app->mSoundManager->GetSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(true, false));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_TRUE(app->PlaySound("gui/missed", 1.0f, 1.0f, true));

    // Music does not load; every music call is harmless.
    EXPECT_FALSE(app->mMusicInterface->LoadMusic(0, "sounds/music/menu.wav"));
    app->mMusicInterface->FadeIn(0, 0, 0.005, true);
    app->mMusicInterface->FadeOutAll(true, 0.004);
    EXPECT_FALSE(app->mMusicInterface->IsPlaying(0));
    app->SetMusicVolume(0.5f);
    app->SetSfxVolume(0.5f);
    app->LostFocus();
    app->GotFocus();
    app->StopAllSounds();
    app.reset();
}

} // namespace

namespace {

// Reads back what the disk audio driver wrote: the loudest left and right
// samples of 16-bit stereo frames.
std::pair<int, int> LoudestFrame(const std::string& raw)
{
    int left = 0, right = 0;
    for (size_t at = 0; at + 4 <= raw.size(); at += 4) {
        auto sample = [&](size_t i) {
            return static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        };
        left = std::max(left, std::abs(static_cast<int>(sample(at))));
        right = std::max(right, std::abs(static_cast<int>(sample(at + 2))));
    }
    return {left, right};
}

TEST(AudioOutput, ASoundReachesTheOutputAtItsLevelAndCentredPanning)
{
    TempGameDir dir;
    // 0.1 s of a constant sample in the mixer's own format.
    dir.Write("sounds/tone.wav", MakeWav(4410, 16000, 2, 44100));
    AudioDriverScope driver("disk");
    setenv("SDL_DISKAUDIOFILE", (dir.Path() + "/out.raw").c_str(), 1);

    auto app = std::make_unique<Kite::GameApp>();
    ASSERT_TRUE(app->mSoundManager->IsAudioOpen()) << SDL_GetError();
    app->fSavedSfxVolume = 0.5f;
    ASSERT_TRUE(app->PlaySound("tone"));
    // Wait (boundedly) for the mixer to play it through.
    for (int i = 0; i < 1000 && Mix_Playing(-1); ++i)
        SDL_Delay(10);
    ASSERT_EQ(Mix_Playing(-1), 0);
    app.reset(); // closes the device, which closes the file
    unsetenv("SDL_DISKAUDIOFILE");

    // Chunk volume 64 of 128, then the centred panning (128 and 127 of 255)
    // that keeps every effect about 6 dB below full level.
    auto [left, right] = LoudestFrame(dir.Read("out.raw"));
    EXPECT_NEAR(left, 16000 * 128 / 255 / 2, 2);
    EXPECT_NEAR(right, 16000 * 127 / 255 / 2, 2);
}

} // namespace
