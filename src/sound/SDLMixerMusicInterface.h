#pragma once

// The music interface (placeholder until the sound subsystem lands).
class SDLMixerMusicInterface {
public:
    void PauseAllMusic() {}
    void ResumeAllMusic() {}
    void SetVolume(double) {}
};
