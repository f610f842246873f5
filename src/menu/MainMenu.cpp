#include "menu/MainMenu.h"

#include "base/ScreenSizes.h"

namespace Kite {

std::string CurrentPlayerName() { return std::string(); }

MainMenu::MainMenu(GameApp* app) : CEventListener(0, nullptr), McfFile("mainmenu", true), mApp(app)
{
    mScene = this;
    InstallGameMenu(this);
    SendEvent("_enter");
}

MainMenu::~MainMenu()
{
    mPlayer.reset();
    RemoveGameMenu(this);
}

void MainMenu::MenuCommand(const std::string& text, const std::string& argument)
{
    // The menu's own command operation, which passes commands on to the
    // running game.
    Command(text, argument);
}

void MainMenu::Update(float elapsed) { McfFile::Update(elapsed); }

void MainMenu::Draw(DrawContext* dc)
{
    // Centred and bottom-aligned on the logical screen.
    if (const ScreenSizes* screen = ScreenSizes::Installed()) {
        fOffsetX = static_cast<float>((screen->LogicalWidth() - screen->GameWidth()) / 2);
        fOffsetY = static_cast<float>(screen->LogicalHeight() - screen->GameHeight());
    }
    McfFile::Draw(dc, 0);
    McfFile::Draw(dc, 1);
}

void MainMenu::MouseMove(int x, int y) { McfFile::MouseMove(x, y); }
void MainMenu::MouseDown(int x, int y, int) { McfFile::MouseDown(x, y); }
void MainMenu::MouseUp(int x, int y, int) { McfFile::MouseUp(x, y); }

} // namespace Kite
