#include "ScreenFixture.h"

#include "ClipFixtures.h"
#include "base/ValueStore.h"
#include "game/GameMenu.h"
#include "scene/CutScene.h"

#include <cmath>

namespace {

using ScreenDrawTest = ScreenTest;
using ScreenStateTest = ScreenTest;

constexpr int kRoom = 0, kCloseUp = 1, kCellar = 2;

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

TEST_F(ScreenDrawTest, TheParentDarkensBehindAnOpenCloseUp)
{
    Background("room", 0xC8C8C8, 1366, 768);
    Start();
    EXPECT_NEAR(Channel(Pixel(1300, 20), 8), 200, 3);
    Screens().ChangeScreen(kCloseUp);
    Frame();
    const int early = Channel(Pixel(1300, 20), 8);
    Settle();
    Frame();
    // Black of alpha 150 over the parent once the close-up is open.
    EXPECT_NEAR(Channel(Pixel(1300, 20), 8), 200 * 105 / 255, 3);
    EXPECT_GT(early, Channel(Pixel(1300, 20), 8)) << "it darkens as the close-up grows";
    EXPECT_GT(Channel(Pixel(320, 240), 8), 150) << "the close-up's box, green";
}

// A full-screen cut-scene at full fade hides the screen; an overlay (a
// small clip at the scene's corner) leaves the rest of it drawn.
TEST_F(ScreenDrawTest, AnOverlayCutSceneLeavesTheScreenDrawn)
{
    Background("room", 0xC8C8C8, 1366, 768);
    dir.Write("video/long.ogv", cliptest::MakeSolidClip(16, 16, 10, std::vector<makeclip::Rgb>(40, {255, 0, 0})));
    Start();
    for (const bool inScene : {true, false}) {
        game->mIntro = Kite::OwnCutScene(Kite::MakeCutScene("long", true, inScene, false, true));
        ASSERT_NE(game->mIntro, nullptr);
        game->mIntro->SetFade(1);
        Frame();
        EXPECT_EQ(Channel(Pixel(1300, 400), 8) > 150, inScene) << (inScene ? "overlay" : "full screen");
        game->mIntro.reset();
    }
}

TEST_F(ScreenDrawTest, TheBlackFadeCoversEverything)
{
    Start();
    EXPECT_NE(Pixel(100, 100), 0u);
    Screens().bFadeHold = true;
    Frames(20);
    EXPECT_EQ(Screens().fBlackAlpha, 255);
    EXPECT_EQ(Pixel(100, 100), 0u);
    Frames(20);
    EXPECT_EQ(Screens().fBlackAlpha, 255) << "held until FADE clears it";
    Screens().bFadeHold = false;
    Settle();
    EXPECT_NE(Pixel(100, 100), 0u);
}

TEST_F(ScreenDrawTest, TheWidePanelShiftsOnceForTheNarrowScreen)
{
    Start();
    McfObject& hint = *app->GetScene("gui_panel")->FindObject("hint");
    hint.mAnimations.emplace_back();
    hint.mAnimations.back().mKeys.push_back({0, 0, 0, 1300});
    app->SetString("PARAM_GUI_WIDE", "ON");
    app->mWidth = 1024;
    Frame();
    EXPECT_EQ(hint.fX, 958);
    EXPECT_EQ(hint.fHomeX, 958);
    EXPECT_EQ(hint.mAnimations.back().mKeys[0].fValue, 958);
    Frames(3);
    EXPECT_EQ(hint.fX, 958) << "once";
    EXPECT_EQ(app->GetScene("gui_panel")->fOffsetX, 0) << "the wide panel spans the screen";
    app->mWidth = 1366;
    Frames(2);
    EXPECT_EQ(hint.fX, 1300);
    EXPECT_FALSE(hint.bShifted);
    app->SetString("PARAM_GUI_WIDE", "");
    app->mWidth = 1024;
    Frame();
    EXPECT_EQ(app->GetScene("gui_panel")->fOffsetX, -171) << "centred without the wide panel";
    EXPECT_EQ(hint.fX, 1300);
}

TEST_F(ScreenDrawTest, ACameraWithoutAUsableScaleShowsNoView)
{
    WriteScene("room", At("door", 400, 100, 40, 40) + At("#camera", 683, 384, 10, 10, "", "", "sx=\"50\""));
    Start();
    EXPECT_NE(Screens().mCameraObject, nullptr);
    EXPECT_FLOAT_EQ(gZoomScale, 2.0f) << "the camera state is kept after the draw";
    for (float scale : {0.0f, -10.0f, NAN, INFINITY}) {
        Scene(kRoom).FindObject("#camera")->fScaleX = scale;
        gZoomScale = 1;
        gZoomOffsetX = gZoomOffsetY = 0;
        Frame();
        EXPECT_EQ(gZoomScale, 1.0f) << scale;
        EXPECT_TRUE(std::isfinite(gZoomOffsetX) && std::isfinite(gZoomOffsetY)) << scale;
    }
}

TEST_F(ScreenDrawTest, TheProbeUnderAHeldPictureIsBounded)
{
    Start();
    Run("ADD=key");
    game->Command("item", "key");
    ASSERT_NE(Screens().mHeldItem, nullptr);
    McfObject* cursor = Screens().mHeldItem->mCursorObject;
    // The pointer rests where the last frame put the picture; the clicks
    // below come without a frame between, as the picture is not drawn at
    // these scales.
    game->MouseMove(700, 400);
    Frame();
    auto press = [this](int x, int y) {
        game->MouseDown(x, y, 1);
        game->MouseUp(x, y, 1);
    };
    for (float scale : {NAN, INFINITY}) {
        cursor->fScaleX = scale;
        press(700, 400);
        EXPECT_EQ(Screens().mHeldItem, nullptr) << scale << ": a miss";
        game->Command("item", "key");
    }
    // A picture of any size probes at most half the screen each way: here
    // it covers the zoom spot.
    for (float scale : {1e9f, -1e9f}) {
        cursor->fScaleX = scale;
        press(700, 400);
        EXPECT_EQ(Active(), kCloseUp) << scale;
        LeaveCloseUp();
        cursor->fScaleX = 100;
        Settle();
        game->Command("item", "key");
    }
    cursor->fScaleX = 200;
    Click(450, 130);  // the door lies under the picture, beside the pointer
    EXPECT_TRUE(Flag("door_open"));
}

TEST_F(ScreenDrawTest, HoverActionsAndCursors)
{
    WriteScene("room", At("lamp2", 200, 100, 40, 40, "CURSOR=magnify",
                          Act("CLICK", "TIP=LAMP") + Act("MOUSEIN", "SET=in") + Act("MOUSEOUT", "SET=out")));
    Start();
    SetLuaNumber("PARAM_6", 1);
    game->MouseMove(200, 100);
    Frames(2);
    EXPECT_TRUE(Flag("in"));
    EXPECT_EQ(Screens().mHoverCursor, app->GetScene("cursors")->FindObject("magnify"));
    menu.difficulty = 2;
    Frames(2);
    EXPECT_EQ(Screens().mHoverCursor, nullptr) << "a tip at difficulty 2 is no magnify";
    menu.difficulty = 0;
    SetLuaNumber("PARAM_6", 0);
    Frames(2);
    EXPECT_EQ(Screens().mHoverCursor, nullptr) << "PARAM_6 0 hides magnify and hand";
    game->MouseMove(900, 600);
    Frames(2);
    EXPECT_TRUE(Flag("out"));
}

// "globaldraw" runs while an overlay fades in and starts a full-screen
// cut-scene, which releases the overlay: the rest of the frame draws what
// plays now and touches nothing of the released player (the sanitizer
// build catches any touch).
TEST_F(ScreenDrawTest, ACutSceneStartedByTheDrawReplacesTheOverlayAtOnce)
{
    for (const char* name : {"long", "other"})
        dir.Write(std::string("video/") + name + ".ogv",
                  cliptest::MakeSolidClip(16, 16, 10, std::vector<makeclip::Rgb>(40, {255, 0, 0})));
    // executecmd reaches the game through its menu.
    struct Installed {
        explicit Installed(Kite::GameMenu& m) : menu(m) { Kite::InstallGameMenu(&menu); }
        ~Installed() { Kite::RemoveGameMenu(&menu); }
        Kite::GameMenu& menu;
    } installed(menu);
    Start();
    ASSERT_TRUE(Run("OVERLAY=long"));
    ASSERT_TRUE(RunLuaString("function globaldraw() if not replaced then replaced = 1 "
                             "executecmd('INTRO', 'other') end end"));
    Frame();
    EXPECT_EQ(GetLuaNumber("replaced"), 1);
    ASSERT_NE(game->mIntro, nullptr);
    EXPECT_EQ(game->mIntro->GetVideoName(), "other");
    EXPECT_FALSE(game->mIntro->IsInScene());
    Frame();
}

TEST_F(ScreenStateTest, TheStoreOfATwoScreenGame)
{
    WriteList({"room", "room_zi_1"});
    Start();
    Screens().ChangeScreen(kCloseUp);
    Kite::ScreenEntry& closeUp = Screens().Screens[kCloseUp];
    closeUp.mHOSceneItems = {3, 0, 5};
    closeUp.mHOItem = "vase";
    closeUp.bAllFound = true;
    Screens().bQuit2Menu = true;
    Run("ADD=key");
    game->Command("item", "key");

    ValueStore saved;
    Screens().Save(saved);
    EXPECT_EQ(Screens().mHeldItem, nullptr) << "a held item is put back first";

    ValueStore expected;
    expected.WriteInt("ActiveScreenID", 1);
    expected.WriteInt("PrevScreenID", 0);
    expected.WriteFlag("Quit2Menu", true);
    expected.WriteInt("Screens.size", 2);
    Scene(kRoom).SaveState(expected, 0);
    expected.WriteFlag("AllFound_1", true);
    expected.WriteString("HOItem_1", "vase");
    expected.WriteInt("HOSceneItemsSize_1", 3);
    expected.WriteNumber("HOSceneItems_1_0", 3);
    expected.WriteNumber("HOSceneItems_1_2", 5);
    Scene(kCloseUp).SaveState(expected, 1);
    EXPECT_EQ(saved.Serialize(), expected.Serialize());

    // Loaded into a fresh game: the close-up is entered again.
    game.reset();
    Start();
    ValueStore load;
    ASSERT_TRUE(load.Parse(saved.Serialize()));
    Screens().Load(load);
    EXPECT_EQ(Active(), kCloseUp);
    EXPECT_EQ(Screens().PrevScreenID, 0);
    EXPECT_TRUE(Screens().bQuit2Menu);
    EXPECT_EQ(Screens().Screens[kCloseUp].mHOSceneItems, (std::vector<int>{3, 0, 5}));
    EXPECT_EQ(Screens().Screens[kCloseUp].mHOItem, "vase");
    EXPECT_TRUE(Screens().Screens[kCloseUp].bHOScene);
    EXPECT_TRUE(Screens().Screens[kRoom].mHOSceneItems.empty());
}

TEST_F(ScreenStateTest, BadStoresKeepTheScreensSafe)
{
    Start();
    struct Case {
        float size, active, previous, hoSize;
        int activeAfter;
        size_t hoAfter;
    } cases[] = {
        {2, 1, 0, 2, 0, 0},            // another set of screens: nothing read
        {3, 2, 0, 2, 2, 2},            // a good store
        {3, 7, 9, 2, 0, 2},            // indices outside the list
        {3, -1, -5, 70000, 0, 0},      // a list too long to read
        {3, NAN, INFINITY, -3, 0, 0},  // numbers that are no index
    };
    for (const Case& c : cases) {
        Screens().ActiveScreenID = 0;
        Screens().PrevScreenID = -1;
        Screens().Screens[kCellar].mHOSceneItems.clear();
        ValueStore store;
        store.WriteNumber("Screens.size", c.size);
        store.WriteNumber("ActiveScreenID", c.active);
        store.WriteNumber("PrevScreenID", c.previous);
        store.WriteNumber("HOSceneItemsSize_2", c.hoSize);
        ValueStore read;
        read.Parse(store.Serialize());
        Screens().fBlackAlpha = 255;
        Screens().Load(read);
        EXPECT_EQ(Active(), c.activeAfter) << c.size << " " << c.active;
        // The final change leaves a full screen: the one just entered again.
        EXPECT_EQ(Screens().PrevScreenID, c.size == 3 ? c.activeAfter : -1) << c.previous;
        EXPECT_EQ(Screens().Screens[kCellar].mHOSceneItems.size(), c.hoAfter) << c.hoSize;
        EXPECT_EQ(Screens().mPendingScreen, -1);
    }
}

} // namespace
