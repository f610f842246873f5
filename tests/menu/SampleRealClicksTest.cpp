// The sample played by clicks alone, with the game's own script functions
// (no stand-ins): each click has to find its way from the window through
// the menu and the game to the scene that answers it.
#include "SampleFixture.h"

#include "base/FileUtil.h"
#include "game/Player.h"
#include "game/ScreenSelect.h"
#include "menu/Intro.h"
#include "natives/LuaNatives.h"

namespace {

class SampleRealClicks : public SampleMenuTest {
protected:
    void StartWithRealFunctions()
    {
        CopyWholeGame();
        StartSample();
            RegisterLuaNatives(gLuaState);
    }

    // The pointer rests on the point for a few frames before the press, as
    // a player's does: the game finds what lies under it on its update.
    void PointAndClick(int x, int y)
    {
        app->mWidgetManager->MouseMove(x, y);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(RunFrame());
        app->mWidgetManager->MouseDown(x, y, 1);
        app->mWidgetManager->MouseUp(x, y, 0);
        ASSERT_TRUE(RunFrame());
    }
};

TEST_F(SampleRealClicks, ClickingTheSkipButtonEndsTheOpeningCutScene)
{
    StartWithRealFunctions();
    TypeDuringWait("Ann", 5);
    Click(300, 570);
    ASSERT_EQ(Menu()->mProfileName, "Ann");
    hook.hook = nullptr;
    for (int i = 0; i < 100 && Menu()->IsDialogOpen(); ++i)
        ASSERT_TRUE(RunFrame());
    ASSERT_FALSE(Menu()->IsDialogOpen());

    Kite::Player* game = PlayFromTheTitle();
    ASSERT_NE(game, nullptr);
    auto* intro = dynamic_cast<Kite::Intro*>(game->mIntro.get());
    ASSERT_NE(intro, nullptr);
    for (int i = 0; i < 400 && game->mIntro.get() == intro && !intro->IsSkipOffered(); ++i)
        ASSERT_TRUE(RunFrame());
    ASSERT_EQ(game->mIntro.get(), intro);
    ASSERT_TRUE(intro->IsSkipOffered());
    ASSERT_FALSE(intro->bStopped);

    PointAndClick(1256 + 20, 708 + 20); // the button lights up under the pointer first
    EXPECT_TRUE(game->mIntro.get() != intro || intro->bStopped) << "the click on the skip button did not stop it";
    for (int i = 0; i < 400 && game->mIntro; ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_EQ(game->mIntro, nullptr);
}

// The key taken in the cabinet's close-up and used on the hall's door, every
// step a click: the hint button inside the close-up, the carried key
// picked from the inventory row through the interface panel.
TEST_F(SampleRealClicks, TheKeyIsTakenFromTheInventoryAndUsedOnTheDoorByClicks)
{
    StartWithRealFunctions();
    Kite::Player* game = StartNewGame("Ann");
    ASSERT_NE(game, nullptr);
    Kite::ScreenSelect& screens = *game->mScreenSelect;
    auto until = [&](const char* screen) {
        const int target = screens.FindScreen(screen);
        for (int i = 0; i < 400 && (screens.ActiveScreenID != target || screens.bClosing); ++i)
            ASSERT_TRUE(RunFrame());
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(RunFrame());
        ASSERT_EQ(screens.ActiveScreenID, target) << screen;
    };
    // A click on an object of the active screen, at its place.
    auto clickObject = [&](const char* name) {
        Kite::McfFile& scene = *screens.ActiveScreen()->mScene;
        McfObject* object = scene.FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        PointAndClick(static_cast<int>(object->fX + scene.fOffsetX), static_cast<int>(object->fY + scene.fOffsetY));
    };

    until("HALL");
    clickObject("zi_1");
    until("HALL_ZI_1");
    // The hint button answers inside the close-up, which stays open: with
    // its meter full it points at the key; pressed again, empty, it turns
    // red and the panel's strip says it is not ready.
    Kite::McfFile& panel = *app->GetScene("gui_panel");
    McfObject& button = *panel.FindObject("hint");
    game->fHint = 1;
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(button.mFrame, panel.GetFrameIndex(button.mNameIndex, 5)) << "full";
    PointAndClick(1310, 726);
    EXPECT_EQ(screens.ActiveScreenID, screens.FindScreen("HALL_ZI_1"));
    EXPECT_FALSE(screens.bClosing);
    EXPECT_TRUE(screens.ActiveScreen()->mScene->FindObject("key")->bHint);
    EXPECT_LT(game->fHint, 0.01f) << "spent, and charging again";
    EXPECT_EQ(button.mFrame, panel.GetFrameIndex(button.mNameIndex, 0)) << "empty";
    PointAndClick(1310, 726);
    EXPECT_EQ(button.mFrame, panel.GetFrameIndex(button.mNameIndex, 6)) << "refused";
    EXPECT_EQ(app->GetString("BARTEXT"), app->GetString("HINT_RELOAD")) << "the message in the strip";
    EXPECT_EQ(screens.ActiveScreenID, screens.FindScreen("HALL_ZI_1"));
    clickObject("key");
    ASSERT_TRUE(game->IsFlagSet("key_taken"));
    clickObject("nav_back");
    until("HALL");

    PointAndClick(70, 726); // the first slot of the inventory row
    ASSERT_NE(screens.mHeldItem, nullptr) << "the click on the carried key did not take it";
    EXPECT_EQ(StringToLower(screens.mHeldItem->mName), "key");
    clickObject("door");
    EXPECT_TRUE(game->IsFlagSet("door_opened"));
}

} // namespace
