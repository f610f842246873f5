#pragma once

// The sound manager (placeholder until the sound subsystem lands).
class SDLMixerSoundManager {
public:
    void StopAllSounds() {}
    void SetVolume(double) {}
};
