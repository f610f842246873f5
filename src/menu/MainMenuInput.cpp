#include "menu/Dialogs.h"
#include "menu/MainMenu.h"

// Input passes to the first receiver that exists: the opening video, the
// topmost dialog, the running game, the menu scene.

namespace Kite {

void MainMenu::KeyChar(int) {}

void MainMenu::KeyDown(int) {}

void MainMenu::KeyUp(int) {}

void MainMenu::MouseDown(int x, int y, int)
{
    if (DialogModal* top = TopDialog()) {
        // A closing dialog takes no clicks, and the click goes nowhere else.
        if (top->IsWaiting())
            top->McfFile::MouseDown(x, y);
        return;
    }
    McfFile::MouseDown(x, y);
}

void MainMenu::MouseMove(int x, int y)
{
    if (DialogModal* top = TopDialog()) {
        top->McfFile::MouseMove(x, y);
        return;
    }
    McfFile::MouseMove(x, y);
}

void MainMenu::MouseUp(int x, int y, int)
{
    if (DialogModal* top = TopDialog()) {
        top->McfFile::MouseUp(x, y);
        return;
    }
    McfFile::MouseUp(x, y);
}

void MainMenu::MouseDrag(int x, int y) { MouseMove(x, y); }

} // namespace Kite
