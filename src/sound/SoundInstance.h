/*
 * Declares the abstract interface through which a sound is played, adjusted and stopped without
 * knowing the mixer behind it; the virtual destructor lets an owner delete an implementation
 * through this base.
 */
#pragma once

namespace Kite {

// One playing sound. Volumes are factors 0..1; pans are -1 (left) .. 1 (right).
class SoundInstance {
public:
    virtual ~SoundInstance() = default;

    virtual void Release() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetBasePan(float pan) = 0;
    virtual void SetBaseFactor(float factor) = 0;
    virtual void SetBaseVolume(float volume) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetFactor(float factor) = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual float GetVolume() const = 0;
};

} // namespace Kite
