/*
 * Plays sounds by name, loading a file on first use and keeping its id for later calls.
 * mSoundNames and mSoundIds run in parallel, so an entry must be added to or erased from both at
 * the same position. PlaySound searches them, loads on a miss and starts the sound through
 * StartInstance; StopAllSounds releases the ids and empties both.
 */
#include "app/GameApp.h"
#include "base/FileUtil.h"
#include "base/Random.h"
#include "sound/SDLMixerSoundManager.h"

#include <string_view>

namespace Kite {

namespace {
constexpr std::string_view kVoicePrefix = "voiceovers/";

// Starts an instance at level x factor of the player's effect volume: the
// volumes are set with the manager at full volume, then the saved effect
// volume is applied to every live instance again.
void StartInstance(GameApp& app, SoundInstance& instance, float low, float high, float factor,
                   bool loop)
{
    // The remainder is at most 254, so the level stays just short of high: between 0.5 and 1.0 the
    // top is about 0.998. Equal levels give that level exactly.
    float level = low + static_cast<float>(Rand() % 255) * (high - low) / 255.0f;
    app.SetSfxVolume(1.0f);
    instance.SetVolume(1.0f);
    instance.SetBaseVolume(level * factor);
    instance.Play(loop, true);
    app.SetSfxVolume(app.fSavedSfxVolume);
}
} // namespace

bool GameApp::PlaySound(const std::string& name, float lowLevel, float highLevel, bool stop, bool loop)
{
    if (!mSoundManager)
        return false;
    std::string key = StringToLower(name);
    // Tested on the lower-cased key, so the prefix counts in whatever case the caller wrote it.
    float factor = std::string_view(key).starts_with(kVoicePrefix) ? fVoiceVolume : 1.0f;

    for (size_t i = 0; i < mSoundNames.size(); ++i) {
        if (CompareNoCase(mSoundNames[i], key) != 0)
            continue;
        int id = mSoundIds[i];
        if (stop) {
            mSoundManager->ReleaseSound(id);
            mSoundNames.erase(mSoundNames.begin() + static_cast<std::ptrdiff_t>(i));
            mSoundIds.erase(mSoundIds.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        if (std::shared_ptr<SoundInstance> instance = mSoundManager->GetSoundInstance(id))
            StartInstance(*this, *instance, lowLevel, highLevel, factor, loop);
        return true;
    }

    // Stopping a sound that is not loaded counts as done, and must not load it.
    if (stop)
        return true;
    if (RefuseOutsideGameFolder(key, "sound"))
        return false;
    int id = mSoundManager->LoadSound("sounds/" + key);
    // A failed load is not recorded, so the next request tries the file again.
    if (id < 0)
        return false;
    mSoundNames.push_back(key);
    mSoundIds.push_back(id);
    std::shared_ptr<SoundInstance> instance = mSoundManager->GetSoundInstance(id);
    if (!instance)
        return false;
    StartInstance(*this, *instance, lowLevel, highLevel, factor, loop);
    return true;
}

void GameApp::StopAllSounds()
{
    if (!mSoundManager)
        return;
    mSoundManager->StopAllSounds();
    for (int id : mSoundIds)
        mSoundManager->ReleaseSound(id);
    mSoundNames.clear();
    mSoundIds.clear();
}

} // namespace Kite
