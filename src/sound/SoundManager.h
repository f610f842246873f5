#pragma once
#include <memory>
#include <string>

namespace Kite {

class SoundInstance;

// Loaded sound effects by id and the instances that play them. An instance
// is shared between the manager's playing slots and whoever asked for it:
// it stays valid for its holder after the manager has let it go.
class SoundManager {
public:
    virtual ~SoundManager() = default;

    virtual void ReleaseSound(int id) = 0;
    virtual std::shared_ptr<SoundInstance> GetSoundInstance(int id) = 0;
    virtual int LoadSound(const std::string& path) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void StopAllSounds() = 0;
};

} // namespace Kite
