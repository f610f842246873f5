#pragma once
#include "base/Installable.h"

namespace Kite {

// The application's frame loop, for the layers below it: a modal dialog
// runs nested frames while it waits for its answer.
class FrameRunner : public Installable<FrameRunner> {
public:
    // Runs one whole frame (events, update, draw); false once the program
    // is quitting.
    virtual bool RunOneFrame() = 0;
};

} // namespace Kite
