#pragma once
#include "effects/EventListener.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/ProfileSummary.h"
#include "menu/Intro.h"
#include "scene/McfFile.h"
#include "scene/OwnedPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kite {

class GameApp;

// The title screen: a listener and the menu scene "MainMenu" at once. This
// first form plays the opening video "preintro", then shows the menu scene
// (it updates and draws them and passes the input to them) and holds the
// running game; profiles, dialogs and starting a game come later.
class MainMenu : public CEventListener, public McfFile, public GameMenu {
public:
    // Called with the menu once it is far enough built to be reached: its
    // owner keeps it from then on, so that frames run by its "_enter"
    // handlers find it and make no second one.
    using Adopter = std::function<void(MainMenu*)>;

    explicit MainMenu(GameApp* app, const Adopter& adopt = {});
    ~MainMenu() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void KeyChar(int c) override;
    void KeyDown(int key) override;
    void KeyUp(int key) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void KeyChar(int character) override;
    void KeyDown(int key) override;
    // Every command goes first to the opening video and to the running
    // game's cut-scene (so the skip scene's "SKIP" reaches them).
    void Command(const std::string& text, const std::string& argument) override;

    // The opening video while it plays, else null.
    Intro* GetOpeningVideo() const { return mOpeningVideo.get(); }
    // The running game's cut-scene, or null.
    CutScene* GetGameCutScene() const { return mPlayer ? mPlayer->mIntro.get() : nullptr; }
    // True while a game runs.
    bool IsGameRunning() const { return mPlayer != nullptr; }
    // True while the running game shows a cut-scene.
    bool IsPlayingCutScene() const { return GetGameCutScene() != nullptr; }
    // The save at exit (nothing to save while no game runs).
    void SaveAtExit() {}

    // What the running game asks of its menu.
    Player* HeldGame() const override { return mPlayer.get(); }
    void RequestReturnToMenu() override { bReturnToMenu = true; }
    void MarkGameFinished() override { mProfile.bRestart = true; }
    int Difficulty() const override { return mProfile.mDifficulty; }
    void MenuCommand(const std::string& text, const std::string& argument) override { Command(text, argument); }
    bool SaveCurrentProfile() override { return SaveProfile(mProfileName, false); }
    ProfileSummary* CurrentProfile() override { return &mProfile; }
    bool IsDialogOpen() const override;

    GameApp* mApp = nullptr;
    std::unique_ptr<Player> mPlayer;  // the running game, null while none runs
    bool bReturnToMenu = false;       // QUIT asked for the return to the menu
    OwnedPtr<Intro> mOpeningVideo;
};

// The name of the current player ("%s" in scene labels); empty while no
// menu exists.
std::string CurrentPlayerName();

} // namespace Kite
