#include "game/ScreenSelect.h"

namespace Kite {

// The change between screens: for now the requested screen simply becomes
// the active one. The whole change (fades, close-up zoom, LEAVE and ENTER,
// image freeing, the autosave) replaces this with the running game's
// screens and navigation.
void ScreenSelect::ChangeScreen(int index)
{
    if (index < 0 || index >= ScreenCount())
        return;
    ActiveScreenID = index;
}

} // namespace Kite
