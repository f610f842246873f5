#pragma once
#include "base/Installable.h"

#include <string>

namespace Kite {

// Sound playback by name for the layers below the application.
class SoundPlayer : public Installable<SoundPlayer> {
public:
    // Plays "sounds/" followed by the name at a level drawn between the two
    // levels; with stop set the sound of that name is released instead.
    // False when the sound cannot be loaded.
    virtual bool PlaySound(const std::string& name, float lowLevel = 1.0f, float highLevel = 1.0f,
                           bool stop = false, bool loop = false) = 0;
    // Stops and releases every sound loaded by name.
    virtual void StopAllSounds() = 0;
};

} // namespace Kite
