/*
 * Keeps the one installed menu in a plain pointer it does not own, through which the running game
 * is found.
 */
#include "game/GameMenu.h"

#include "game/Player.h"

namespace Kite {

namespace {
GameMenu* gInstalledMenu = nullptr;
}

void InstallGameMenu(GameMenu* menu) { gInstalledMenu = menu; }

void RemoveGameMenu(GameMenu* menu)
{
    // A departing menu must not unregister another installed since.
    if (gInstalledMenu == menu)
        gInstalledMenu = nullptr;
}

GameMenu* InstalledGameMenu() { return gInstalledMenu; }

Player* RunningGame()
{
    Player* game = gInstalledMenu ? gInstalledMenu->HeldGame() : nullptr;
    return game && game->mScreenSelect ? game : nullptr;
}

} // namespace Kite
