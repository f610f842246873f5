#include "SampleFixture.h"

#include "puzzles/kit/Turning.h"
#include "puzzles/turning/PictureTurn.h"

#include <cmath>
#include <numbers>
#include <string>

// The sample game's picture-turning close-up played from the title screen
// with the pointer: the three medallions dragged round until they stand
// upright, the middle one slides up, the lamp over the alcove lights; the
// game is saved at exit and continued, and everything is as it was left.

namespace {

class SamplePictureTurnTest : public SampleMenuTest {
protected:
    Kite::Player& Game() { return *Menu()->mPlayer; }
    Kite::ScreenSelect& Screens() { return *Game().mScreenSelect; }
    int Screen(const char* name) { return Screens().FindScreen(name); }
    Kite::McfFile& Scene(const char* screen) { return *Screens().Screens[static_cast<size_t>(Screen(screen))].mScene; }
    McfObject& Object(const char* screen, const char* name) { return *Scene(screen).FindObject(name); }
    bool Active(const char* screen) { return Screens().ActiveScreenID == Screen(screen); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(RunFrame());
    }
    void ClickAt(int x, int y)
    {
        app->mWidgetManager->MouseMove(x, y);
        ASSERT_TRUE(RunFrame());
        app->mWidgetManager->MouseDown(x, y, 1);
        app->mWidgetManager->MouseUp(x, y, 1);
        ASSERT_TRUE(RunFrame());
    }
    void ClickOn(const char* screen, const char* name)
    {
        const McfObject& o = Object(screen, name);
        ClickAt(static_cast<int>(o.fX + o.mScene->fOffsetX), static_cast<int>(o.fY + o.mScene->fOffsetY));
    }
    void Until(const char* screen)
    {
        for (int i = 0; i < 600 && !(Active(screen) && Screens().mPendingScreen == -1 && !Screens().bClosing &&
                                     Screens().fBlackAlpha <= 0 &&
                                     (!Screens().ActiveScreen()->IsCloseUp() || Screens().fZoomProgress >= 1));
             ++i)
            ASSERT_TRUE(RunFrame());
        ASSERT_TRUE(Active(screen)) << screen;
    }

    // The medallion's angle as it shows, in [0, 360).
    float Shown(const char* name) { return Kite::PuzzleKit::WrapAngle(Object("PICTURETURN", name).fAngle); }

    // Drags a medallion round its centre the shorter way to upright: the
    // pointer presses 50 pixels right of the centre and goes round in
    // steps of a few degrees (the medallion turns against the clock's way
    // of the pointer), then lets go and the medallion settles.
    void TurnUpright(const char* name)
    {
        const McfObject& o = Object("PICTURETURN", name);
        const float cx = o.fX + o.mScene->fOffsetX, cy = o.fY + o.mScene->fOffsetY;
        float delta = -Shown(name);
        if (delta < -180)
            delta += 360;
        const int steps = static_cast<int>(std::ceil(std::fabs(delta) / 4)) + 1;
        auto at = [&](float degrees, int& x, int& y) {
            const float a = degrees * static_cast<float>(std::numbers::pi) / 180;
            x = static_cast<int>(std::lround(cx + 50 * std::cos(a)));
            y = static_cast<int>(std::lround(cy + 50 * std::sin(a)));
        };
        int x = 0, y = 0;
        at(0, x, y);
        app->mWidgetManager->MouseMove(x, y);
        ASSERT_TRUE(RunFrame());
        app->mWidgetManager->MouseDown(x, y, 1);
        ASSERT_TRUE(RunFrame());
        for (int i = 1; i <= steps; ++i) {
            at(-delta * static_cast<float>(i) / static_cast<float>(steps), x, y);
            app->mWidgetManager->MouseMove(x, y);
            ASSERT_TRUE(RunFrame());
        }
        app->mWidgetManager->MouseUp(x, y, 1);
        Frames(60);
    }

    void SetUp() override
    {
        SampleMenuTest::SetUp();
        CopyWholeGame();
    }
};

TEST_F(SamplePictureTurnTest, TurnedUprightByDraggingTheLampStaysLitAfterContinuing)
{
    StartSample();
    ASSERT_NE(StartNewGame("Ida"), nullptr);
    ASSERT_TRUE(Active("HALL"));
    ClickOn("HALL", "to_puzzle_room");
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Object("PUZZLE_ROOM", "lamp_pictureturn").bHidden);
    EXPECT_FALSE(Object("PUZZLE_ROOM", "spot_pictureturn").bHidden);

    ClickOn("PUZZLE_ROOM", "spot_pictureturn");
    Until("PICTURETURN");
    auto* turn = dynamic_cast<Kite::CPictureTurn*>(Screens().ActiveScreen()->mPuzzle.get());
    ASSERT_NE(turn, nullptr);
    const float home = Object("PICTURETURN", "pic_2").fHomeY;
    for (const char* name : {"pic_1", "pic_2", "pic_3"})
        EXPECT_NE(Shown(name), 0) << name << " starts turned";
    for (int pass = 0; pass < 3 && !turn->Solved(); ++pass)
        for (const char* name : {"pic_1", "pic_2", "pic_3"})
            if (!turn->Solved() && Shown(name) != 0) {
                ASSERT_NO_FATAL_FAILURE(TurnUpright(name));
            }
    ASSERT_TRUE(turn->Solved());
    Frames(60);
    for (const char* name : {"pic_1", "pic_2", "pic_3"})
        EXPECT_EQ(Shown(name), 0) << name;
    EXPECT_EQ(Object("PICTURETURN", "pic_2").fY, home - 50);
    EXPECT_TRUE(Game().IsFlagSet("PICTURETURN_SOLVED"));

    ClickAt(100, 700);
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_pictureturn").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);

    Menu()->SaveAtExit();
    app->mWidgetManager->RemoveWidget(&hook);
    SceneTest::TearDown();
    app.reset();

    StartSample();
    EXPECT_EQ(Menu()->mProfileName, "Ida");
    ASSERT_NE(PlayFromTheTitle(), nullptr);
    Until("PUZZLE_ROOM");
    EXPECT_TRUE(Game().IsFlagSet("PICTURETURN_SOLVED"));
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_pictureturn").bHidden);
    ClickOn("PUZZLE_ROOM", "spot_pictureturn");
    Until("PICTURETURN");
    Frames(30);
    for (const char* name : {"pic_1", "pic_2", "pic_3"})
        EXPECT_EQ(Shown(name), 0) << name;
    EXPECT_EQ(Object("PICTURETURN", "pic_2").fY, home - 50);
    EXPECT_EQ(Game().CallDepth(), 0);
}

} // namespace
