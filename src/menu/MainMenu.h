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

// The title screen and the top of the game's screen stack: a listener and
// the menu scene "MainMenu" at once. It plays the opening video "preintro",
// keeps the player profiles, starts a game (fade, loading screen), holds the
// running game and passes it every frame and input, and takes the return to
// the menu. The menu's screens are
// scripted: the scene's handlers react to the events it sends ("_enter",
// "_startgame", "_finishedgame", "_obbloading", "_difficultyselected") and
// drive it through Command.
//
// Files by job: construction, update and draw (MainMenu.cpp), input
// (MainMenuInput.cpp), commands (MainMenuCommands.cpp), profiles
// (MainMenuProfiles.cpp).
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
    void MouseDrag(int x, int y) override;
    // The menu's words (case ignored): "canplay", "playgame", "playgamece",
    // "restartgame", "savegame", "deleteprofile", "selectprofile",
    // "newprofile". Every command goes first to the opening video and to the
    // running game's cut-scene (so that the skip scene's "SKIP" reaches
    // them) and last to the running game.
    void Command(const std::string& text, const std::string& argument) override;

    // --- Profiles -----------------------------------------------------------
    // Lists 0.profile to 4.profile, publishes the list to the scripts and
    // answers the current profile's 1-based position, or -1.
    int ListProfiles();
    // Writes the named profile with the current summary (and the running
    // game). False for an empty or overlong name, when no profile number is
    // free, while a save or load of the game runs, or when writing fails.
    // The file is chosen and written under a lock on the per-user folder, so
    // that game processes sharing it never take one file for two names.
    bool SaveProfile(const std::string& name, bool relist);
    // Makes the listed profile of that name (case ignored) current and
    // loads its saved game into the running game.
    bool LoadGame(const std::string& name);
    // Reads "last.profile": the name to set and the DISABLERATE flag.
    void LoadLastProfile(std::string& name);
    void SaveLastProfile(const std::string& name);
    // The save at the end of the program.
    void SaveAtExit();

    // The opening video while it plays, else null.
    Intro* GetOpeningVideo() const { return mOpeningVideo.get(); }
    // The running game's cut-scene, or null.
    CutScene* GetGameCutScene() const { return mPlayer ? mPlayer->mIntro.get() : nullptr; }
    // True while a game runs.
    bool IsGameRunning() const { return mPlayer != nullptr; }
    // True while the running game shows a cut-scene.
    bool IsPlayingCutScene() const { return GetGameCutScene() != nullptr; }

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
    McfFile* mLoadingScene = nullptr;   // the cached scene "loading"
    bool bStarting = false;             // a game is being started
    bool bBonusChapter = false;         // started with "playgamece"
    float fTransition = 0;              // seconds since the start, up to 1
    int32_t mLoadingPercent = 0;        // last answer of the script loading
    bool bDisableRate = false;          // kept in "last.profile"
    std::unique_ptr<Player> mPlayer;    // the running game, null while none runs
    bool bReturnToMenu = false;         // the return to the menu was asked for
    OwnedPtr<Intro> mOpeningVideo;      // "preintro" until it has finished
    float fMenuFade = 1;                // black over the menu scene, 1..0
    std::string mProfileName;
    ProfileSummary mProfile;
    std::vector<ProfileSummary> mProfiles;

private:
    bool StartGame(const std::string& text);
    void MakeGame();
    // True while the running game runs a command or a script call: it
    // must not be deleted or replaced then.
    bool GameBusy() const { return mPlayer && mPlayer->CallDepth() > 0; }
    void ReturnToMenu();
    void DrawMenu(DrawContext* dc);
    void DrawOpeningVideo(DrawContext* dc);
    void DrawLoadingScreen(DrawContext* dc);
    void DrawDialogs(DrawContext* dc);
    void DrawLogo(DrawContext* dc);
    void NewProfile(const std::string& argument);
    // Empties the file of the listed profile at that position; a deleted
    // current profile gives way to the first one left.
    void DeleteProfile(const std::string& position);
    // The listed profile at a 1-based position given as text, or null.
    ProfileSummary* ListedProfile(const std::string& position);
    // The first listed profile of that name, case ignored, or null.
    ProfileSummary* FindListedProfile(const std::string& name);
    // The file for a new profile: the lowest of 0.profile to 4.profile that
    // is missing or empty; empty when all five are in use.
    std::string FreeProfileFile() const;
    // The file a save of that name writes: the listed one while it still
    // holds that name (or no profile), else the file another process gave
    // that name meanwhile, else a free one; empty when none is free.
    std::string ProfileFileFor(const std::string& name);

    bool bGameStoreBusy = false;        // a save or load of the game runs
};

// The name of the current player ("%s" in scene labels); empty while no
// menu exists.
std::string CurrentPlayerName();

} // namespace Kite
