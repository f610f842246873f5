/*
 * Ties one chunk to one mixer channel: volume goes to the chunk, while panning, play and halt go
 * to the channel. The volume and pan setters store their value and reapply the combined result.
 * Automatic release happens inside IsReleased, so it takes effect only when that is called.
 */
#include "sound/SDLMixerSoundInstance.h"
#include "sound/MixerDevice.h"
#include "sound/SDLMixerSoundManager.h"

#include <algorithm>

SDLMixerSoundInstance::SDLMixerSoundInstance(const SDLMixerSoundManager* manager, Mix_Chunk* chunk,
                                             int channel)
    : mManager(manager), mChunk(chunk), mChannel(channel)
{
}

void SDLMixerSoundInstance::Release()
{
    Stop();
    // Must come before the chunk is cleared: Stop halts the channel only while a chunk is set.
    mChunk = nullptr;
    bReleased = true;
}

void SDLMixerSoundInstance::ApplyVolume()
{
    if (mChunk)
        Mix_VolumeChunk(mChunk, Kite::MixerLevel(fVolume * fBaseVolume * mManager->GetMasterVolume()));
}

void SDLMixerSoundInstance::SetVolume(float volume)
{
    fVolume = volume;
    ApplyVolume();
}

void SDLMixerSoundInstance::SetBaseVolume(float volume)
{
    fBaseVolume = volume;
    ApplyVolume();
}

// Pan -1 is hard left, 1 hard right; the centre gives left 128, right 127.
void SDLMixerSoundInstance::ApplyPanning()
{
    if (!mChunk)
        return;
    float pan = std::clamp(fBasePan + fPan, -1.0f, 1.0f);
    // NaN passes through the clamp, and casting it to Uint8 would be undefined.
    if (!(pan == pan))
        pan = 0.0f;
    // A pan of 0.5 gives 1.5 * 127.5 = 191.25, so right is 191 and left 64.
    auto right = static_cast<Uint8>((pan + 1.0f) * 127.5f);
    Mix_SetPanning(mChannel, static_cast<Uint8>(255 - right), right);
}

void SDLMixerSoundInstance::SetBasePan(float pan)
{
    fBasePan = pan;
    ApplyPanning();
}

void SDLMixerSoundInstance::SetPan(float pan)
{
    fPan = pan;
    ApplyPanning();
}

void SDLMixerSoundInstance::SetBaseFactor(float factor) { fBaseFactor = factor; }
void SDLMixerSoundInstance::SetFactor(float factor) { fFactor = factor; }

bool SDLMixerSoundInstance::Play(bool looping, bool autoRelease)
{
    // Comes first because Stop clears bAutoRelease, which is set next.
    Stop();
    bAutoRelease = autoRelease;
    if (!mChunk)
        return false;
    Mix_PlayChannel(mChannel, mChunk, looping ? -1 : 0);
    bPlayed = true;
    return true;
}

void SDLMixerSoundInstance::Stop()
{
    if (mChunk)
        Mix_HaltChannel(mChannel);
    bAutoRelease = false;
}

bool SDLMixerSoundInstance::IsPlaying() { return Mix_Playing(mChannel) != 0; }

bool SDLMixerSoundInstance::IsReleased()
{
    // bPlayed keeps an instance that has never started from being released here.
    if (!bReleased && bAutoRelease && bPlayed && !IsPlaying())
        Release();
    return bReleased;
}
