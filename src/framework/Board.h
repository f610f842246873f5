#pragma once
#include "framework/Widget.h"

#include <string>

class SoundScheme;

namespace Kite {

class GameApp;

// The root widget. For now it only holds its place in the widget list; the
// splash sequence, cursors and the main menu are added on top of this.
class Board : public Widget {
public:
    explicit Board(GameApp* app);
    ~Board() override;

    void SetSoundScheme(SoundScheme* scheme) { mSoundScheme = scheme; }
    void SetCursor(const std::string& name);
    void SetPaused(bool paused);
    void SaveProfileAtExit();

    void Update(float step) override;
    void Draw(DrawContext* dc) override;

    SoundScheme* mSoundScheme = nullptr;
    GameApp* mApp = nullptr;
    int mMouseX = 0, mMouseY = 0;
};

} // namespace Kite
