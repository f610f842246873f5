#pragma once
#include "app/Widget.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

class SoundScheme;
struct McfObject;

namespace Kite {

class GameApp;
class Image;
class McfFile;
class MainMenu;

// Has no operations; the root widget listens to buttons through it.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
};

// The root widget: shows the splash images in turn, then loads the
// "cursors" scene and makes the main menu, to which it passes every update,
// draw and input event. It publishes the mouse and typed characters to the
// scripts, runs the script host's frame step and the sound scheme, and
// draws the cursor.
class Board : public Widget, public ButtonListener {
public:
    explicit Board(GameApp* app);
    ~Board() override;

    void SetSoundScheme(SoundScheme* scheme) { mSoundScheme = scheme; }
    // Requests the object of that name of the "cursors" scene as the cursor
    // for the next drawn frame.
    void SetCursor(const std::string& name);
    void SetCursorObject(McfObject* object);
    void SetPaused(bool paused);
    void SaveProfileAtExit();
    void UpdateCursor(float step);

    void Draw(DrawContext* dc) override;
    void ResizeToScreen() override {}
    void Update(float step) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void KeyChar(int c) override;
    void KeyDown(int key) override;
    virtual void Reserved() {}
    virtual void KeyUp(int key);
    virtual void MouseDrag(int x, int y);

    MainMenu* GetMainMenu() const { return mMainMenu.get(); }
    bool InSplash() const { return mSplash != nullptr; }

    SoundScheme* mSoundScheme = nullptr;
    GameApp* mApp = nullptr;
    int mMouseX = 0, mMouseY = 0;
    McfObject* mPreviousCursor = nullptr;
    McfObject* mCurrentCursor = nullptr;
    McfObject* mRequestedCursor = nullptr;
    McfFile* mCursors = nullptr;
    std::unique_ptr<Image> mSplash;
    float fSplashTimer = 0;
    int mSplashIndex = 1;
    std::unique_ptr<MainMenu> mMainMenu;

private:
    bool CutScenePlaying() const;
    // Hands the next waiting typed character to "keychar" (one a frame).
    void PassTypedChar();

    // Characters typed faster than one a frame wait here, up to a limit
    // (more than anyone types between two frames).
    static constexpr size_t kTypedCharLimit = 32;
    std::deque<int> mTypedChars;
    bool bKeyCharFresh = false; // "keychar" got a character since the last update
};

// The text that the script string "keychar" gets for a typed character.
std::string KeyCharText(int c);

} // namespace Kite
