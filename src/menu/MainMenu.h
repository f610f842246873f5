#pragma once
#include "effects/EventListener.h"
#include "scene/McfFile.h"

namespace Kite {

class GameApp;

// The title screen: a listener and the menu scene "MainMenu" at once. This
// first form only shows the menu scene: it updates and draws it and passes
// the pointer to it; profiles, dialogs and the running game come later.
class MainMenu : public CEventListener, public McfFile {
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
};

// The name of the current player ("%s" in scene labels); empty while no
// profile is chosen.
std::string CurrentPlayerName();

} // namespace Kite
