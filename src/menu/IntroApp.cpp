/*
 * Connects the cut-scene player to the application's scene cache, strings, sounds, music, cursor
 * and screen size. The functions keep no state and fetch their service anew at each call, so a
 * service may be installed or removed between two calls. Sounds played by name and the mixer's
 * sounds are stopped through different services.
 */
#include "menu/IntroApp.h"

#include "base/GameCursor.h"
#include "base/ScreenSizes.h"
#include "base/StringSource.h"
#include "scene/SceneCache.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"
#include "sound/SoundDevices.h"
#include "sound/SoundPlayer.h"

namespace Kite::IntroApp {

McfFile* SkipScene()
{
    SceneCache* scenes = SceneCache::Installed();
    return scenes ? scenes->GetScene("introgui") : nullptr;
}

std::string GetString(const std::string& key) { return GetAppString(key); }

void SetString(const std::string& key, const std::string& value)
{
    if (StringSource* strings = StringSource::Installed())
        strings->SetString(key, value);
}

void PlaySound(const std::string& name, bool stop)
{
    if (SoundPlayer* sounds = SoundPlayer::Installed())
        sounds->PlaySound(name, 1.0f, 1.0f, stop, false);
}

void StopSoundsByName()
{
    if (SoundPlayer* sounds = SoundPlayer::Installed())
        sounds->StopAllSounds();
}

void StopMixerSounds()
{
    // Either step can be missing: no devices installed, or devices without a sound manager.
    SoundDevices* devices = SoundDevices::Installed();
    if (SDLMixerSoundManager* manager = devices ? devices->GetSoundManager() : nullptr)
        manager->StopAllSounds();
}

void FadeOutMusic(double speed)
{
    SoundDevices* devices = SoundDevices::Installed();
    if (SDLMixerMusicInterface* music = devices ? devices->GetMusicInterface() : nullptr)
        music->FadeOutAll(true, speed);
}

void RequestCursor(const std::string& name)
{
    if (GameCursor* cursor = GameCursor::Installed())
        cursor->SetCursor(name);
}

// The argument is the width answered when no logical size is known.
int ScreenWidth() { return LogicalWidthOr(1366); }
int ScreenHeight() { return LogicalHeightOr(768); }

} // namespace Kite::IntroApp
