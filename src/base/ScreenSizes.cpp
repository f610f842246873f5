/*
 * Asks the installed provider anew on each call, so installing or removing one takes effect at the
 * next call.
 */
#include "base/ScreenSizes.h"

namespace Kite {

int LogicalWidthOr(int fallback)
{
    const ScreenSizes* screen = ScreenSizes::Installed();
    return screen ? screen->LogicalWidth() : fallback;
}

int LogicalHeightOr(int fallback)
{
    const ScreenSizes* screen = ScreenSizes::Installed();
    return screen ? screen->LogicalHeight() : fallback;
}

} // namespace Kite
