#pragma once
#include <string>

namespace Kite {

class Player;
struct ProfileSummary;

// What the menu that holds the running game offers to it: the game itself,
// the return to the menu, the current profile, and the menu's commands. The
// main menu implements it and installs itself; the game layer reaches the
// menu only through here.
class GameMenu {
public:
    virtual ~GameMenu() = default;

    // The running game the menu holds, or null.
    virtual Player* HeldGame() const = 0;
    // Asks for the return to the menu (QUIT).
    virtual void RequestReturnToMenu() = 0;
    // Marks the current profile as having finished the game (QUIT with a
    // positive number).
    virtual void MarkGameFinished() = 0;
    // The current profile's difficulty.
    virtual int Difficulty() const = 0;
    // A text command for the menu (CMD), which passes it on to the game.
    virtual void MenuCommand(const std::string& text, const std::string& argument) = 0;
    // Saves the current profile with the running game (the autosave of a
    // change between two full screens). False when nothing was written.
    virtual bool SaveCurrentProfile() { return false; }
    // The current profile's summary (its play time grows while a game
    // plays); null without a profile.
    virtual ProfileSummary* CurrentProfile() { return nullptr; }
    // Whether any dialog (modal or not) is open over the game.
    virtual bool IsDialogOpen() const { return false; }
};

// The menu installed for the program (the main menu installs itself when it
// is made and removes itself when it goes); null when there is none.
void InstallGameMenu(GameMenu* menu);
void RemoveGameMenu(GameMenu* menu);
GameMenu* InstalledGameMenu();

// The running game: the installed menu's game, when that game has its
// screen manager; null otherwise.
Player* RunningGame();

} // namespace Kite
