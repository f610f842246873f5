#pragma once
#include "effects/EventListener.h"
#include "game/ScreenEntry.h"

#include <deque>
#include <string>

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
// the screen change (ScreenChange.cpp), the held item (HeldItem.cpp), hints
// and messages (ScreenMessages.cpp).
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
    // Clicks on scene objects are locked wherever they land.
    bool IsPointBlocked(int, int) override { return bLocked; }

    // Puts the held item back.
    void ReleaseHeldItem();
    // The message bar: the message goes to "BLACKBARTEXT" and the panel
    // gets "_bbt"; the panel's script decides how long it shows.
    void ShowMessage(const std::string& message, float seconds);
    // Clears the active scene's hint-to-panel mark and, with all, the hint
    // mark of each of its objects.
    void ClearHints(bool all);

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
};

} // namespace Kite
