#pragma once
#include "effects/EventListener.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "scene/McfFile.h"

#include <memory>

namespace Kite {

class GameApp;

// The title screen: a listener and the menu scene "MainMenu" at once. This
// first form shows the menu scene (it updates and draws it and passes the
// pointer to it) and holds the running game; profiles, dialogs and starting
// a game come later.
class MainMenu : public CEventListener, public McfFile, public GameMenu {
public:
    explicit MainMenu(GameApp* app);
    ~MainMenu() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    // True while the running game shows a cut-scene (no game runs yet).
    bool IsPlayingCutScene() const { return false; }
    // The save at exit (nothing to save while no game runs).
    void SaveAtExit() {}

    // What the running game asks of its menu.
    Player* HeldGame() const override { return mPlayer.get(); }
    void RequestReturnToMenu() override { bReturnToMenu = true; }
    // Profiles come later: no profile to mark, every profile at
    // difficulty 0.
    void MarkGameFinished() override {}
    int Difficulty() const override { return 0; }
    void MenuCommand(const std::string& text, const std::string& argument) override;

    GameApp* mApp = nullptr;
    std::unique_ptr<Player> mPlayer;  // the running game, null while none runs
    bool bReturnToMenu = false;       // QUIT asked for the return to the menu
};

// The name of the current player ("%s" in scene labels); empty while no
// profile is chosen.
std::string CurrentPlayerName();

} // namespace Kite
