#pragma once
#include "base/Installable.h"

namespace Kite {

// The application's settings as the scripts see them: the volumes, the
// window mode, widescreen and custom cursors, and the screen sizes. The
// host asks for them when a state is made and at every frame, and has the
// settings the frame's scripts changed read back. The application
// implements and installs it; without it the scripts see none of these.
class ScriptSettings : public Installable<ScriptSettings> {
public:
    // The settings globals, once the shared script has run in a new state.
    virtual void PublishSettings() = 0;
    // The screen and window globals of this frame.
    virtual void PublishFrameGlobals() = 0;
    // Applies the volume and display settings the scripts may have changed
    // (a changed full-screen or widescreen choice switches the window mode).
    virtual void ReadBackSettings() = 0;
};

} // namespace Kite
