#include "menu/Dialogs.h"
#include "menu/MainMenu.h"

// Input passes to the first receiver that exists: the opening video, the
// topmost dialog, the running game, the menu scene.

namespace Kite {

void MainMenu::KeyChar(int c)
{
    if (mOpeningVideo) {
        mOpeningVideo->KeyChar(c);
        return;
    }
    // Escape is for the topmost dialog: its scene hears "_menupressed", as
    // the game's panel does when no dialog is open. A closing dialog hears
    // nothing more.
    DialogModal* top = TopDialog();
    if (c == 27 && top) {
        if (top->IsWaiting())
            top->SendEvent("_menupressed", nullptr, false);
        return;
    }
    if (mPlayer)
        static_cast<CEventListener&>(*mPlayer).KeyChar(c);
}

void MainMenu::KeyDown(int key)
{
    if (mOpeningVideo)
        mOpeningVideo->KeyDown(key);
    else if (mPlayer)
        static_cast<CEventListener&>(*mPlayer).KeyDown(key);
}

void MainMenu::KeyUp(int key)
{
    if (mPlayer)
        static_cast<CEventListener&>(*mPlayer).KeyUp(key);
}

void MainMenu::MouseDown(int x, int y, int button)
{
    if (mOpeningVideo) {
        mOpeningVideo->MouseDown(x, y, button);
        return;
    }
    if (DialogModal* top = TopDialog()) {
        // A closing dialog takes no clicks, and the click goes nowhere else.
        if (top->IsWaiting())
            top->McfFile::MouseDown(x, y);
        return;
    }
    if (mPlayer) {
        static_cast<CEventListener&>(*mPlayer).MouseDown(x, y, button);
        return;
    }
    McfFile::MouseDown(x, y);
}

void MainMenu::MouseMove(int x, int y)
{
    if (mOpeningVideo) {
        mOpeningVideo->MouseMove(x, y);
        return;
    }
    if (DialogModal* top = TopDialog()) {
        top->McfFile::MouseMove(x, y);
        return;
    }
    if (mPlayer) {
        static_cast<CEventListener&>(*mPlayer).MouseMove(x, y);
        return;
    }
    McfFile::MouseMove(x, y);
}

void MainMenu::MouseUp(int x, int y, int button)
{
    if (mOpeningVideo) {
        mOpeningVideo->MouseUp(x, y, button);
        return;
    }
    if (DialogModal* top = TopDialog()) {
        top->McfFile::MouseUp(x, y);
        return;
    }
    if (mPlayer) {
        static_cast<CEventListener&>(*mPlayer).MouseUp(x, y, button);
        return;
    }
    McfFile::MouseUp(x, y);
}

void MainMenu::MouseDrag(int x, int y)
{
    if (mPlayer)
        static_cast<CEventListener&>(*mPlayer).MouseDrag(x, y);
    else
        MouseMove(x, y);
}

} // namespace Kite
