#pragma once
#include "menu/MainMenu.h"

// Lets a title screen whose game folder has no opening video pass it: the
// video ends at once, and the menu drops it at its next update. No time
// passes for the menu scene.
inline void PassOpeningVideo(Kite::MainMenu& menu)
{
    for (int i = 0; i < 4 && menu.GetOpeningVideo(); ++i)
        menu.Update(0);
}
