#pragma once
#include "sound/SoundInstance.h"

#include <SDL_mixer.h>

class SDLMixerSoundManager;

// One sound playing on one mixer channel. The chunk belongs to the manager;
// the instance forgets it when released, and the manager releases every
// instance of a chunk before freeing it. An instance without a chunk (the
// audio device is not open, or it was released) is silent.
class SDLMixerSoundInstance : public Kite::SoundInstance {
public:
    SDLMixerSoundInstance(const SDLMixerSoundManager* manager, Mix_Chunk* chunk, int channel);
    ~SDLMixerSoundInstance() override = default;
    SDLMixerSoundInstance(const SDLMixerSoundInstance&) = delete;
    SDLMixerSoundInstance& operator=(const SDLMixerSoundInstance&) = delete;

    void Release() override;
    void SetVolume(float volume) override;
    void SetBasePan(float pan) override;
    void SetBaseFactor(float factor) override;
    void SetBaseVolume(float volume) override;
    void SetPan(float pan) override;
    void SetFactor(float factor) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    float GetVolume() const override { return fBaseVolume; }

    // Sets the chunk volume from this instance's volumes and the manager's
    // master volume.
    void ApplyVolume();

    Mix_Chunk* GetChunk() const { return mChunk; }
    int GetChannel() const { return mChannel; }

private:
    void ApplyPanning();

    const SDLMixerSoundManager* mManager;
    Mix_Chunk* mChunk;
    int mChannel;
    bool bAutoRelease = false;
    bool bReleased = false;
    float fBasePan = 0.0f;
    float fVolume = 1.0f;
    float fBaseFactor = 1.0f;
    float fPan = 0.0f;
    float fBaseVolume = 1.0f;
    float fFactor = 1.0f;
    bool bPlayed = false;
};
