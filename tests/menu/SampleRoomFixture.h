#pragma once
#include "SampleFixture.h"

#include <string>

// The whole sample game played from the title screen with the pointer, as a
// player would: screens and their objects by name, clicks on the game's
// screen, frames until a screen has settled, and the program closed with
// the game saved at exit and started again.
class SampleRoomTest : public SampleMenuTest {
protected:
    void SetUp() override
    {
        SampleMenuTest::SetUp();
        CopyWholeGame();
    }

    Kite::Player& Game() { return *Menu()->mPlayer; }
    Kite::ScreenSelect& Screens() { return *Game().mScreenSelect; }
    int Screen(const char* name) { return Screens().FindScreen(name); }
    Kite::McfFile& Scene(const char* screen) { return *Screens().Screens[static_cast<size_t>(Screen(screen))].mScene; }
    McfObject& Object(const char* screen, const std::string& name) { return *Scene(screen).FindObject(name); }
    bool Active(const char* screen) { return Screens().ActiveScreenID == Screen(screen); }
    // The active screen's puzzle as its class, or null.
    template <typename Puzzle>
    Puzzle* ActivePuzzle()
    {
        return dynamic_cast<Puzzle*>(Screens().ActiveScreen()->mPuzzle.get());
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(RunFrame());
    }
    // A click on the game's screen: the pointer moves there, a frame finds
    // what lies under it, then the press and the release.
    void ClickAt(int x, int y)
    {
        app->mWidgetManager->MouseMove(x, y);
        ASSERT_TRUE(RunFrame());
        app->mWidgetManager->MouseDown(x, y, 1);
        app->mWidgetManager->MouseUp(x, y, 1);
        ASSERT_TRUE(RunFrame());
    }
    void ClickOn(const char* screen, const std::string& name)
    {
        const McfObject& o = Object(screen, name);
        ClickAt(static_cast<int>(o.fX + o.mScene->fOffsetX), static_cast<int>(o.fY + o.mScene->fOffsetY));
    }
    // A click on the close button of the frame around the open close-up
    // (a click beside a close-up does not close it in the sample).
    void ClickCloseButton()
    {
        ASSERT_TRUE(RunFrame()); // the draw finds the button
        const McfObject* close = Screens().mCloseButton;
        ASSERT_NE(close, nullptr) << "no close button drawn";
        ClickAt(static_cast<int>(close->fX + close->mScene->fOffsetX),
                static_cast<int>(close->fY + close->mScene->fOffsetY));
    }
    // Frames until the screen is active and its fades and zoom are done.
    void Until(const char* screen)
    {
        for (int i = 0; i < 600 && !(Active(screen) && Screens().mPendingScreen == -1 && !Screens().bClosing &&
                                     Screens().fBlackAlpha <= 0 &&
                                     (!Screens().ActiveScreen()->IsCloseUp() || Screens().fZoomProgress >= 1));
             ++i)
            ASSERT_TRUE(RunFrame());
        ASSERT_TRUE(Active(screen)) << screen;
    }

    // The game saved at exit, the program closed and started again at the
    // title.
    void SaveAndRestart()
    {
        Menu()->SaveAtExit();
        app->mWidgetManager->RemoveWidget(&hook);
        SceneTest::TearDown();
        app.reset();
        StartSample();
    }
};
