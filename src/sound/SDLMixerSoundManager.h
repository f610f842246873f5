#pragma once
#include "sound/SDLMixerSoundInstance.h"
#include "sound/SoundManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>

// Sound effects on the mixer: up to 256 loaded chunks by id and 8 live
// instances, one per mixer channel (the instance in slot i plays on channel
// i). Slots and callers share the instances: dropping one from its slot
// never invalidates a caller's handle, and a released instance no longer
// refers to any chunk.
class SDLMixerSoundManager : public Kite::SoundManager {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxInstances = 8;

    SDLMixerSoundManager();
    ~SDLMixerSoundManager() override;
    SDLMixerSoundManager(const SDLMixerSoundManager&) = delete;
    SDLMixerSoundManager& operator=(const SDLMixerSoundManager&) = delete;

    void ReleaseSound(int id) override;
    std::shared_ptr<Kite::SoundInstance> GetSoundInstance(int id) override;
    int LoadSound(const std::string& path) override;
    void SetVolume(float volume) override;
    void StopAllSounds() override;

    float GetMasterVolume() const { return fMasterVolume; }
    bool IsAudioOpen() const { return bAudioOpen; }
    // The chunk loaded under an id (null when free or out of range).
    Mix_Chunk* GetChunk(int id) const;
    // The live instance of a slot (null when the slot is free).
    const SDLMixerSoundInstance* GetSlot(int slot) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct Sound {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> mChunk;
        float fVolume = 1.0f;
        float fPan = 0.0f;
        float fFactor = 1.0f;
    };

    // Drops released instances from their slots, at most once a second.
    void ReapReleased();
    // The slot for a new instance: the first empty one, else the first whose
    // instance reports released (that one is stopped and let go); -1 if none.
    int FindFreeSlot();

    std::array<Sound, kMaxSounds> mSounds;
    std::array<std::shared_ptr<SDLMixerSoundInstance>, kMaxInstances> mInstances;
    float fMasterVolume = 1.0f;
    Uint32 mLastReap = 0;
    bool bAudioOpen = false;
};

namespace Kite {
// Whether a file exists under one of the names LoadSound tries for the path
// (as given, then with ".wav", ".ogg" and ".mp3").
bool SoundFileExists(const std::string& path);
} // namespace Kite
