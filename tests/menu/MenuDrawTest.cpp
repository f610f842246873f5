/*
 * Renders the menu, its loading scene and its dialogs, and reads single pixels back. Each scene
 * gets a hand-made atlas of plain stripes, so a fade shows as a simple blend of a known colour
 * with black. The tests set the fade fields directly or move them with Update, then call DrawMenu,
 * which clears the target first so that nothing is left from the draw before.
 */
#include "menu/Dialogs.h"
#include "menu/MainMenu.h"
#include "OpeningVideoSupport.h"
#include "scene/SceneDrawFixture.h"

#include <filesystem>

namespace {

// The menu scene: a red square at (100, 100) and the green "LOGO" at
// (200, 100); the loading scene: a blue square at (300, 300) and the bar.
class MenuDrawTest : public SceneDrawTest {
protected:
    void SetUp() override
    {
        SceneDrawTest::SetUp();
        dir.Write("default.xml", "<variables><string name=\"SMALL_FONT\" val=\"small\"/>"
                                 "<string name=\"MED_FONT\" val=\"medium\"/></variables>");
        WriteScene("mainmenu", StripeObject(R"(name="back" x="100" y="100")", 0) +
                                   StripeObject(R"(name="LOGO" x="200" y="100")", 1));
        WriteScene("loading", StripeObject(R"(name="lbg" x="300" y="300")", 2) +
                                  StripeObject(R"(name="lbarstatus" x="400" y="300")", 0));
        StartDrawingApp();
        // The name of the test's temporary folder makes the per-user folder unique, so TearDown
        // can delete it whole.
        app->mProdName = "menudraw-" + std::filesystem::path(dir.Path()).filename().string();
        menu = std::make_unique<Kite::MainMenu>(app.get());
        PassOpeningVideo(*menu);
        // Marks the images as already loaded, so that the atlas put in by hand is the one drawn.
        menu->bImagesPending = false;
        menu->mAtlas.reset(MakeStripes(kColours, 10));
        Kite::McfFile* loading = app->GetScene("loading");
        loading->bImagesPending = false;
        loading->mAtlas.reset(MakeStripes(kColours, 10));
    }
    void TearDown() override
    {
        menu.reset();
        Kite::CloseAllDialogs();
        std::error_code ec;
        // The folder's path comes from app, so this has to happen before the base fixture's
        // TearDown.
        std::filesystem::remove_all(app->GetUserDataFolder(), ec);
        SceneDrawTest::TearDown();
    }
    void DrawMenu()
    {
        Clear();
        menu->Draw(dc.get());
    }

    static inline const std::vector<uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF};
    std::unique_ptr<Kite::MainMenu> menu;
};

TEST_F(MenuDrawTest, TheMenuFadesInFromBlackUnderTheLogo)
{
    DrawMenu();
    EXPECT_EQ(Pixel(100, 100), 0u);
    EXPECT_PRED2(NearRgb, Pixel(200, 100), 0x00FF00u);
    // The fade drops from 1 to 0.5, an alpha of 127, which leaves 128 of red's 255: 0x80.
    menu->Update(50);
    DrawMenu();
    EXPECT_PRED2(NearRgb, Pixel(100, 100), 0x800000u); // black at alpha 127
    // More than the 0.5 that remains, so the fade must stop at clear and not run below zero.
    menu->Update(60);
    DrawMenu();
    EXPECT_PRED2(NearRgb, Pixel(100, 100), 0xFF0000u);
}

TEST_F(MenuDrawTest, StartingFadesToBlackWithTheLogoThenFadesTheLoadingSceneIn)
{
    menu->fMenuFade = 0;
    menu->Command("newprofile", "Pat");
    menu->Command("playgame", "");
    // The transition stands at 0.25, half way through its first half, in which the menu goes to
    // black; the logo is not darkened.
    menu->Update(25);
    DrawMenu();
    EXPECT_PRED2(NearRgb, Pixel(100, 100), 0x800000u);
    EXPECT_PRED2(NearRgb, Pixel(200, 100), 0x00FF00u);
    EXPECT_EQ(Pixel(300, 300), 0u);

    // Now at 0.75, half way through the second half: menu and logo are gone and the loading scene
    // is at half strength, 0x7F of blue.
    menu->Update(50);
    DrawMenu();
    EXPECT_EQ(Pixel(100, 100), 0u);
    EXPECT_EQ(Pixel(200, 100), 0u);
    EXPECT_PRED2(NearRgb, Pixel(300, 300), 0x00007Fu); // loading scene at alpha 127
    // No script has loaded yet: the bar is cropped away whole.
    EXPECT_EQ(Pixel(400, 300), 0u);
    EXPECT_EQ(menu->mLoadingPercent, 0);
}

TEST_F(MenuDrawTest, DialogsDrawOverTheMenuAtTheirFade)
{
    WriteScene("ask", StripeObject(R"(name="box" x="100" y="100")", 2));
    menu->fMenuFade = 0;
    ASSERT_EQ(Kite::ShowDialog("ask", false, true), 0);
    Kite::DialogModal* ask = Kite::gDialogStack.back();
    ask->bImagesPending = false;
    ask->mAtlas.reset(MakeStripes(kColours, 10));
    // No update runs here to fade the dialog in, so it is set to fully shown.
    ask->fFade = 1;
    DrawMenu();
    // Laid out for the narrow screen and centred: (1366 - 1024) / 2 further right.
    EXPECT_PRED2(NearRgb, Pixel(100 + 171, 100), 0x0000FFu);
    EXPECT_PRED2(NearRgb, Pixel(100, 100), 0xFF0000u);
}

TEST_F(MenuDrawTest, VersionTextInTheBottomRightCorner)
{
    LoadFonts();
    ASSERT_NE(gMedFont, nullptr);
    menu->fMenuFade = 0;
    DrawMenu();
    EXPECT_GT(Lit(app->mWidth - 100, app->mHeight - 60, 100, 60), 0);
    // The second area ends 105 pixels from the right edge, 5 short of the first, so the text must
    // fit in the corner.
    EXPECT_EQ(Lit(app->mWidth - 200, app->mHeight - 60, 95, 60), 0);
}

} // namespace
