/*
 * Loads sound files into numbered chunks and hands out instances that play them, each tied to one
 * mixer channel. LoadSound fills the first id without a chunk, and GetSoundInstance pairs that
 * chunk with a free slot, whose index becomes the channel. The slot and the caller share the
 * instance, so instances must let go of a chunk before it is freed; ReleaseSound and the
 * destructor keep that order. Without an audio device ids and instances are still given out, but
 * no chunk stands behind them.
 */
#include "sound/SDLMixerSoundManager.h"
#include "base/DataLog.h"
#include "base/SdlHandles.h"
#include "sound/MixerDevice.h"

namespace {
constexpr Uint32 kReapInterval = 1000; // milliseconds
const char* const kSoundExtensions[] = {"", ".wav", ".ogg", ".mp3"};
} // namespace

SDLMixerSoundManager::SDLMixerSoundManager()
{
    bAudioOpen = Kite::OpenMixerDevice();
    if (bAudioOpen)
        Mix_AllocateChannels(kMaxInstances);
    mLastReap = SDL_GetTicks();
}

SDLMixerSoundManager::~SDLMixerSoundManager()
{
    // Holders of instances keep valid, silent objects; the chunks go after.
    for (auto& slot : mInstances) {
        if (slot)
            slot->Release();
        slot.reset();
    }
    // Left to the members' own destruction, the chunks would be freed after this body and so after
    // the mixer is closed; they have to go while it is still open.
    for (Sound& sound : mSounds)
        sound.mChunk.reset();
    if (bAudioOpen)
        Kite::CloseMixerDevice();
}

Mix_Chunk* SDLMixerSoundManager::GetChunk(int id) const
{
    if (id < 0 || id >= kMaxSounds)
        return nullptr;
    return mSounds[id].mChunk.get();
}

const SDLMixerSoundInstance* SDLMixerSoundManager::GetSlot(int slot) const
{
    if (slot < 0 || slot >= kMaxInstances)
        return nullptr;
    return mInstances[slot].get();
}

void SDLMixerSoundManager::ReleaseSound(int id)
{
    Mix_Chunk* chunk = GetChunk(id);
    if (!chunk)
        return;
    // Every instance that plays the chunk lets go of it before it is freed.
    for (auto& slot : mInstances) {
        if (slot && slot->GetChunk() == chunk) {
            slot->Stop();
            slot->Release();
        }
    }
    mSounds[id].mChunk.reset();
}

void SDLMixerSoundManager::ReapReleased()
{
    Uint32 now = SDL_GetTicks();
    // Unsigned subtraction survives the wrap of the tick counter: with mLastReap at 4294967000 and
    // now at 500 the difference is 796, so the reap still waits.
    if (now - mLastReap <= kReapInterval)
        return;
    mLastReap = now;
    for (auto& slot : mInstances) {
        if (slot && slot->IsReleased())
            slot.reset();
    }
}

int SDLMixerSoundManager::FindFreeSlot()
{
    for (int i = 0; i < kMaxInstances; ++i) {
        if (!mInstances[i])
            return i;
    }
    for (int i = 0; i < kMaxInstances; ++i) {
        // No null test is needed: the loop above returns on an empty slot, so here every slot
        // holds an instance. This pass also finds those released since the last reap.
        if (mInstances[i]->IsReleased()) {
            mInstances[i]->Stop();
            mInstances[i].reset();
            return i;
        }
    }
    return -1;
}

std::shared_ptr<Kite::SoundInstance> SDLMixerSoundManager::GetSoundInstance(int id)
{
    if (id < 0 || id >= kMaxSounds)
        return nullptr;
    ReapReleased();
    int slot = FindFreeSlot();
    if (slot < 0)
        return nullptr;

    const Sound& sound = mSounds[id];
    std::shared_ptr<SDLMixerSoundInstance> instance;
    if (bAudioOpen) {
        // An id without a chunk gives null only while the device is open; without a device, any id
        // in range gets a silent instance if a slot is free.
        if (!sound.mChunk)
            return nullptr;
        Mix_VolumeChunk(sound.mChunk.get(), Kite::MixerLevel(fMasterVolume));
        instance = std::make_shared<SDLMixerSoundInstance>(this, sound.mChunk.get(), slot);
    } else {
        instance = std::make_shared<SDLMixerSoundInstance>(this, nullptr, slot);
    }
    mInstances[slot] = instance;
    instance->SetBasePan(sound.fPan);
    instance->SetVolume(sound.fVolume);
    instance->SetBaseFactor(sound.fFactor);
    return instance;
}

int SDLMixerSoundManager::LoadSound(const std::string& path)
{
    int id = 0;
    while (id < kMaxSounds && mSounds[id].mChunk)
        ++id;
    if (id == kMaxSounds)
        return -1;
    ReleaseSound(id);
    // Without a device nothing is loaded, yet the load counts as done.
    if (!bAudioOpen)
        return id;

    std::string base = Kite::MixerPath(path);
    for (const char* extension : kSoundExtensions) {
        std::string name = base + extension;
        SDL_RWops* file = SDL_RWFromFile(name.c_str(), "rb");
        if (!file)
            continue;
        // The 1 hands the file over to the mixer, which closes it on failure too, so the loop can
        // go on to the next extension without closing it.
        if (Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1)) {
            mSounds[id].mChunk.reset(chunk);
            return id;
        }
        // There, but not a sound the mixer reads.
        LogBadData(name, std::string("the sound does not load: ") + Mix_GetError());
    }
    return -1;
}

void SDLMixerSoundManager::SetVolume(float volume)
{
    fMasterVolume = volume;
    for (auto& slot : mInstances) {
        if (slot)
            slot->ApplyVolume();
    }
}

void SDLMixerSoundManager::StopAllSounds()
{
    for (auto& slot : mInstances) {
        if (slot)
            slot->Stop();
    }
    for (auto& slot : mInstances) {
        if (!slot)
            continue;
        slot->Release();
        slot.reset();
    }
}

namespace Kite {

bool SoundFileExists(const std::string& path)
{
    const std::string base = MixerPath(path);
    for (const char* extension : kSoundExtensions)
        if (RWopsPtr file{SDL_RWFromFile((base + extension).c_str(), "rb")})
            return true;
    return false;
}

} // namespace Kite
