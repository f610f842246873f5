#pragma once
#include "base/Installable.h"

namespace Kite {

// Takes the game's events that choose the music and the ambient sound: a
// screen entered or left, a video finished, a game started, events named by
// the scripts. The application's music and ambient scheme implements it and
// is installed while it exists; lower layers send their events through it.
class SoundEvents : public Installable<SoundEvents> {
public:
    // Either text may be null.
    virtual void OnEvent(const char* event, const char* name) = 0;
};

// Sends an event to the installed receiver; nothing without one.
void SendSoundEvent(const char* event, const char* name);

} // namespace Kite
