// The game's opening cut-scene skipped by a click on its skip button, with
// the game's own script functions (no stand-ins): the click has to find its
// way from the window through the menu and the game to the skip scene.
#include "SampleFixture.h"

#include "menu/Intro.h"
#include "natives/LuaNatives.h"

namespace {

class SampleSkipClick : public SampleMenuTest {
protected:
    void StartWithRealFunctions()
    {
        CopyWholeGame();
        StartSample();
            RegisterLuaNatives(gLuaState);
    }
};

TEST_F(SampleSkipClick, ClickingTheSkipButtonEndsTheOpeningCutScene)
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

    Click(1256 + 20, 708 + 20);
    EXPECT_TRUE(game->mIntro.get() != intro || intro->bStopped) << "the click on the skip button did not stop it";
    for (int i = 0; i < 400 && game->mIntro; ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_EQ(game->mIntro, nullptr);
}

} // namespace
