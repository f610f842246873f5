#pragma once
#include "base/Installable.h"

class SDLMixerMusicInterface;
class SDLMixerSoundManager;

namespace Kite {

// The application's mixer and its volumes, for the music and ambient scheme
// and the cut-scene player, which drive the music and the sounds
// themselves. The application implements it and installs it while it
// exists.
class SoundDevices : public Installable<SoundDevices> {
public:
    // Null while the mixer is not open.
    virtual SDLMixerMusicInterface* GetMusicInterface() = 0;
    virtual SDLMixerSoundManager* GetSoundManager() = 0;
    // The settings' volumes (0..1): music, environment (ambient sounds) and
    // the effect volume to go back to after an ambient sound's own levels.
    virtual float GetMusicVolume() const = 0;
    virtual float GetEnvironmentVolume() const = 0;
    virtual float GetSavedSfxVolume() const = 0;
    // Sets the effect volume of the sound manager.
    virtual void SetSfxVolume(float volume) = 0;
};

} // namespace Kite
