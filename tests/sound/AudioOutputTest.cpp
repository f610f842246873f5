/*
 * Runs the whole application with an audio driver that cannot be opened and checks that sound and
 * music calls still return normally. The driver is chosen before GameApp is constructed, because
 * construction is when the devices are opened and the failures printed.
 */
#include "framework/GameApp.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"
#include "support/TempGameDir.h"
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count: "aa" occurs twice in
    // "aaa".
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
    // One failure for the sound manager and one for the music interface, which open audio
    // separately.
    EXPECT_EQ(CountOf(printed, "Mix_OpenAudio failed: "), 2u) << printed;
    EXPECT_FALSE(app->mSoundManager->IsAudioOpen());
    EXPECT_FALSE(app->mMusicInterface->IsAudioOpen());

    // Loads report success without loading; instances are silent.
    EXPECT_TRUE(app->PlaySound("gui/missed"));
    // Even a missing file reports success here, so callers cannot use the answer to tell whether a
    // file exists.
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
