#pragma once
#include "effects/EventListener.h"
#include "game/ScreenEntry.h"

#include <deque>
#include <string>
#include <vector>

class DrawContext;
class ValueStore;
struct McfObject;

namespace Kite {

class GameApp;
class McfFile;
class Player;

// The screen manager of the running game: the screens with their scenes,
// script items and puzzles, the active screen, fades and close-up zooms,
// the held item, the interface panel and the message bar.
//
// Files by job: construction and the screen list here (ScreenSelect.cpp),
// the screen change and videos (ScreenChange.cpp, ScreenVideos.cpp), the
// held item (HeldItem.cpp), clicks and keys (ScreenClicks.cpp,
// ScreenApply.cpp), text commands (ScreenCommands.cpp), messages
// (ScreenMessages.cpp), hints and skips (ScreenHints.cpp), the frame's
// update and draw (ScreenUpdate.cpp, ScreenDraw.cpp) and the saved state
// (ScreenState.cpp).
class ScreenSelect : public CEventListener {
public:
    ScreenSelect(GameApp* app, Player* game);
    ~ScreenSelect() override;
    ScreenSelect(const ScreenSelect&) = delete;
    ScreenSelect& operator=(const ScreenSelect&) = delete;

    // Loads data/xml/<name>.xml as the scene of a new screen; null (and no
    // screen) when the scene does not load.
    ScreenEntry* AddScreen(const std::string& name, const std::string& parentName);
    // The first screen whose name equals the text exactly; -1 when none.
    int FindScreen(const std::string& name) const;
    // The first screen whose scene is that scene; -1 when none.
    int FindScreenOfScene(const McfFile* scene) const;
    void ChangeScreen(int index);
    // The videos a save cannot hold (ScreenVideos.cpp), both doing nothing
    // while the screen change saves: the running game's overlay cut-scene
    // stops and its end events run at once; every screen's object videos
    // that play stop and fire their end events, and every object video is
    // deleted.
    void StopGameVideo();
    void StopSceneVideos();
    // The download progress of the game's data in percent: always whole.
    int DownloadProgress() const { return 100; }
    // Clicks on scene objects are locked wherever they land.
    bool IsPointBlocked(int, int) override { return bLocked; }

    // --- The frame ------------------------------------------------------
    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;

    // --- Input ----------------------------------------------------------
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void KeyChar(int character) override;
    void KeyDown(int key) override;
    // Whether the pointer is over the close-up frame's close button.
    void UpdateCloseHover(int x, int y);
    // "item", "forceitem", "clearitem" and "hint"; other texts do nothing.
    void Command(const std::string& text, const std::string& argument) override;

    // --- Saved state ----------------------------------------------------
    bool Save(ValueStore& store) override;
    bool Load(ValueStore& store) override;

    // Puts the held item back.
    void ReleaseHeldItem();
    // The message bar: the message goes to "BLACKBARTEXT" and the panel
    // gets "_bbt"; the panel's script decides how long it shows.
    void ShowMessage(const std::string& message, float seconds);
    // Clears the active scene's hint-to-panel mark and, with all, the hint
    // mark of each of its objects.
    void ClearHints(bool all);

    // --- Hints ----------------------------------------------------------
    // Whether the screen's scripts mark something on it now (the marks are
    // taken off again); false for -1.
    bool QueryHint(int screen);
    // Something to do on the screen or on its close-ups and sub-screens;
    // with show the find is marked for the player.
    bool FindHint(int screen, bool show);
    // The depth of the nearest screen with something to do along the
    // navigation items, at most 8 deep; 1000 when none. outItem gets the
    // item to use on the screen, outScreen the screen found.
    int FindHintPath(int screen, int depth, int* outItem, int* outScreen, int from);
    // The first navigation item of the screen whose CLICK action leads to
    // the target; -1 when none.
    int FindNavItem(int screen, int target);

    // The active screen, null while there are no screens.
    ScreenEntry* ActiveScreen();
    ScreenEntry* Screen(int index);
    int ScreenCount() const { return static_cast<int>(Screens.size()); }

    float fZoomProgress = 0;
    bool bZoomClosing = false;
    int mZoomOriginX = 0, mZoomOriginY = 0;
    bool bZoomOut = false;
    bool bSaving = false;
    std::deque<ScreenEntry> Screens;  // indices stay valid: screens are never removed
    McfFile* mItemsScene = nullptr;   // the inventory scene "items" (shared)
    int ActiveScreenID = 0;
    McfObject* mCameraObject = nullptr;
    int PrevScreenID = -1;
    int mPendingScreen = -1;
    McfObject* mHoverCursor = nullptr;
    int mHoverObject = -1;
    bool bCloseRequested = false, bCloseHover = false;
    bool bPanelShown = true;
    bool bFadeHold = false;
    McfObject* mCloseButton = nullptr;
    McfFile* mFrameScene = nullptr;   // "frame_big" (shared)
    bool bSavePending = false;
    bool bLocked = false;
    bool bNavBack = false;
    float fBlackAlpha = 0;
    bool bClosing = false;
    bool bQuit2Menu = false;
    float fClock = 0;
    int mMouseX = 0, mMouseY = 0;
    GameApp* mApp = nullptr;
    Player* mGame = nullptr;
    McfFile* mGuiPanel = nullptr;     // the interface panel "gui_panel" (shared)
    ScriptItem* mHeldItem = nullptr;  // the item held on the cursor
    float fFreeze = 0;

private:
    // Clicks (ScreenClicks.cpp, ScreenApply.cpp).
    bool IsOutsideCloseUp(ScreenEntry& active, int x, int y);
    // Whether a click outside a close-up's frame closes it: not while the
    // script number "DISABLEOUTSIDECLICK" is 1.
    static bool OutsideClickCloses();
    void ObjectStage(int x, int y, bool& panelClick);
    std::vector<int> ApplyCandidates(int x, int y);
    void ClickItem(int x, int y);
    void ApplyHeldItem(const std::vector<int>& candidates, bool& panelClick);
    bool OpenZoomSpot(const std::vector<int>& candidates);
    void ShowMissMessage();
    void OpenItem(const std::string& name, bool force);
    // Hints and skips (ScreenHints.cpp).
    void UpdateSkipMeter(float elapsed);
    void PressHint();
    bool IsNavItem(const ScriptItem& item) const;
    int NavTarget(const ScriptItem& item) const;
    void RunInitAction(ScreenEntry& screen, const std::string& action, bool init);
    // The frame (ScreenUpdate.cpp, ScreenDraw.cpp).
    void UpdatePanelLayout();
    void UpdateFade(float elapsed);
    void UpdateHover();
    void DrawParentBackdrop(DrawContext* dc, ScreenEntry& active, bool clearView);
    void DrawCloseUpFrame(DrawContext* dc, McfFile& scene);
    void DrawBackCursor(ScreenEntry& active, McfFile& scene);
    // The screen-change steps that free far screens' images
    // (ScreenChange.cpp).
    void PublishImageMemory();
    void FreeImagesExcept(int keepA, int keepB);
};

} // namespace Kite
