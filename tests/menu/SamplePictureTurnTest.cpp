#include "SampleRoomFixture.h"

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

class SamplePictureTurnTest : public SampleRoomTest {
protected:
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

    ClickCloseButton();
    Until("PUZZLE_ROOM");
    EXPECT_FALSE(Object("PUZZLE_ROOM", "lamp_pictureturn").bHidden);
    EXPECT_EQ(Game().CallDepth(), 0);

    SaveAndRestart();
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
