#pragma once
#include "base/Installable.h"

namespace Kite {

// The application's shutdown, for the layers below it.
class AppShutdown : public Installable<AppShutdown> {
public:
    // Saves what is saved at exit and ends the frame loop after this frame.
    virtual void Shutdown() = 0;
};

} // namespace Kite
