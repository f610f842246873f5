#pragma once

namespace Kite {

// Takes the game's events that choose the music and the ambient sound: a
// screen entered or left, a video finished, a game started, events named by
// the scripts. The application's music and ambient scheme implements it and
// is installed while it exists; lower layers send their events through it.
class SoundEvents {
public:
    virtual ~SoundEvents() = default;
    // Either text may be null.
    virtual void OnEvent(const char* event, const char* name) = 0;
};

// The installed receiver, or null.
SoundEvents* GetSoundEvents();
void SetSoundEvents(SoundEvents* events);

} // namespace Kite
