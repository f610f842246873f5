#pragma once
#include "base/Installable.h"

namespace Kite {

// The sizes the game is drawn at, for the layers below the application: the
// logical screen (1366 or 1024 wide by the widescreen setting), the window
// it is stretched to, and the configured game size the art is laid out for.
class ScreenSizes : public Installable<ScreenSizes> {
public:
    virtual int LogicalWidth() const = 0;
    virtual int LogicalHeight() const = 0;
    virtual int WindowWidth() const = 0;
    virtual int WindowHeight() const = 0;
    virtual int GameWidth() const = 0;
    virtual int GameHeight() const = 0;
    // The game width the art is laid out for without widescreen.
    virtual int GameWidthNoWidescreen() const = 0;
};

// The installed logical size, or the fallback without an application.
int LogicalWidthOr(int fallback);
int LogicalHeightOr(int fallback);

} // namespace Kite
