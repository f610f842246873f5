/*
 * Runs single script commands against a small game of three screens and checks what each one
 * changes in objects, screens, sounds and animations. The fixture writes the scenes, starts the
 * game on them, and each test then drives it through one helper that parses, binds and executes a
 * command text. Commands within a test build on each other: the state one leaves behind is the
 * starting point of the next, so their order matters. Effects are read straight after the command;
 * only the close-up that shrinks back to its parent needs updates in between.
 */
#include "GameFixture.h"

#include <filesystem>

namespace {

// Both presets move x from 0 to 10 over frames 0 to 24. The tests count on their order: "open" is
// mAnimations[0] and "idle", the default, is mAnimations[1].
const char* kOpenAnimations =
    "<animation preset=\"open\"><x><key frame=\"0\">0</key><key frame=\"24\">10</key></x></animation>"
    "<animation preset=\"idle\" default=\"1\"><x><key frame=\"0\">0</key><key frame=\"24\">10</key></x></animation>";

class ObjectsScreensTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // lamp_shadow is there to show that HIDE and INVISIBLE on lamp reach it too; door and
        // chest are the two objects with animations.
        WriteScene("room", Obj("box", "", Act("touch", "NAV=HALL")) + Obj("lamp") + Obj("lamp_shadow") +
                               "<object><properties name=\"door\" x=\"10\" y=\"20\"/><frame x=\"0\" y=\"0\" "
                               "w=\"4\" h=\"4\"/>" + kOpenAnimations + "</object>"
                               "<object><properties name=\"chest\" x=\"30\" y=\"20\"/><frame x=\"0\" y=\"0\" "
                               "w=\"4\" h=\"4\"/>" + kOpenAnimations + "</object>",
                   "<init script=\"\"/>");
        WriteScene("hall", Obj("nav_back", "", Act("click", "NAV=PREV")));
        WriteScene("hall_zoom", Obj("note", "PARENT=hall"));
        // The order of this list gives the screen numbers used below: room 0, hall 1, hall_zoom 2.
        WriteList({"room", "hall", "hall_zoom"});
        std::filesystem::create_directories(dir.Path() + "/sounds/gui");
        std::filesystem::copy_file(std::string(KITE_GAME_SOURCE_DIR) + "/sounds/gui/click.ogg",
                                   dir.Path() + "/sounds/gui/click.ogg");
        StartGame();
        // With transitions off, NAV changes ActiveScreenID within the command, and the navigation
        // checks read it right after.
        for (Kite::ScreenEntry& screen : Screens().Screens)
            screen.bTransition = false;
    }
    // Executes just the first command of the text, so the text must parse to at least one. Binding
    // comes before execution because ExecuteCommand is handed the bound mTarget. Without an item
    // the own object is null as well.
    bool Test(const std::string& text, Kite::ScriptItem* item = nullptr, bool init = false, int screen = 0)
    {
        Kite::CommandList list;
        Kite::Player::ParseCommands(text, list);
        game->BindCommandTargets(list, screen);
        return game->ExecuteCommand(list[0].mCode, list[0].mArgument, item ? item->mObject : nullptr,
                                    list[0].mTarget, item, init);
    }
};

TEST_F(ObjectsScreensTest, HideAndShowWithAndWithoutFade)
{
    McfObject& lamp = Object("lamp");
    // In init mode HIDE skips the fade and leaves alpha at 0 at once; the same command without
    // init, further down, only starts a fade.
    Test("HIDE=lamp", nullptr, true);
    EXPECT_TRUE(lamp.bHidden);
    EXPECT_EQ(lamp.fAlpha, 0);
    EXPECT_TRUE(Object("lamp_shadow").bHidden);
    EXPECT_EQ(LuaNumber("ITEM_X"), 100);
    // SHOW clears bHidden when the fade starts, while HIDE leaves it clear until the fade has
    // ended.
    Test("SHOW=lamp");
    EXPECT_TRUE(lamp.mFlags & kObjectFadingIn);
    EXPECT_FALSE(lamp.bHidden);
    Test("SHOWNOW=lamp");
    EXPECT_EQ(lamp.fAlpha, 255);
    Test("HIDE=lamp");
    EXPECT_TRUE(lamp.mFlags & kObjectFadingOut);
    EXPECT_FALSE(lamp.bHidden) << "the fade hides it later";
    Test("HIDENOW=lamp");
    EXPECT_TRUE(lamp.bHidden);
    // An argument that names nothing does nothing, the empty one acts on
    // the item's own object.
    Kite::ScriptItem* box = Item("box");
    Test("HIDENOW=nothing", box);
    EXPECT_FALSE(box->mObject->bHidden);
    Test("HIDENOW", box);
    EXPECT_TRUE(box->mObject->bHidden);
    Test("INVISIBLE=lamp");
    EXPECT_TRUE(lamp.bInvisible);
    EXPECT_TRUE(Object("lamp_shadow").bInvisible);
}

TEST_F(ObjectsScreensTest, LockingAndLook)
{
    Kite::ScriptItem* box = Item("box");
    McfObject& object = *box->mObject;
    // APPLY locks two objects: the item's own and the one it names.
    Test("APPLY=lamp", box);
    EXPECT_TRUE(object.IsLocked());
    EXPECT_TRUE(Object("lamp").IsLocked());
    // Raised by hand so that the check after DISABLE has something to find cleared.
    box->bNavBack = true;
    Test("ENABLE", box);
    EXPECT_FALSE(object.IsLocked());
    Test("DISABLE=lamp", box);
    EXPECT_TRUE(Object("lamp").IsLocked());
    EXPECT_FALSE(box->bNavBack);
    Test("FORCECENTER", box);
    EXPECT_TRUE(object.bCenterX);

    // Offsets count from the home position: DX without a number puts fX back to fHomeX, and DY=-5
    // takes fY from 50 to 45.
    Test("DX=10", box);
    EXPECT_EQ(object.fX, object.fHomeX + 10);
    EXPECT_EQ(object.fY, 50);
    Test("DY=-5", box);
    EXPECT_EQ(object.fY, 45);
    Test("DX", box);
    EXPECT_EQ(object.fX, object.fHomeX);

    // Colour names match in upper, lower or mixed case, and purple and pink share one value.
    const std::tuple<const char*, int, int, int> colors[] = {
        {"COLOR=purple", 255, 0, 255}, {"COLOR=pink", 255, 0, 255}, {"COLOR=Green", 0, 255, 0},
        {"COLOR=BLACK", 0, 0, 0},      {"COLOR=yellow", 255, 255, 0}, {"COLOR=red", 255, 0, 0},
        {"COLOR=blue", 0, 0, 255},
    };
    for (const auto& [text, r, g, b] : colors) {
        Test(text, box);
        EXPECT_EQ(object.mRed, r) << text;
        EXPECT_EQ(object.mGreen, g) << text;
        EXPECT_EQ(object.mBlue, b) << text;
    }
    EXPECT_EQ(object.fAlpha, 255);

    // The argument becomes the blink phase; without one, blinking stops.
    Test("BLINK=3", box);
    EXPECT_TRUE(object.bBlink);
    EXPECT_EQ(object.fBlinkPhase, 3);
    EXPECT_EQ(object.fTimer, 5);
    Test("BLINK", box);
    EXPECT_FALSE(object.bBlink);
    // STARS takes its argument three ways: 0 switches the item's own object off, none switches it
    // on, and a name switches that object on.
    Test("STARS=0", box);
    EXPECT_FALSE(object.bSparkle);
    Test("STARS", box);
    EXPECT_TRUE(object.bSparkle);
    Test("STARS=lamp", box);
    EXPECT_TRUE(Object("lamp").bSparkle);
    Test("ALPHASPEED=0.5", box);
    EXPECT_FLOAT_EQ(object.fFadeSpeed, 0.5f);
}

TEST_F(ObjectsScreensTest, Navigation)
{
    ASSERT_EQ(Screens().ScreenCount(), 3);
    Kite::ScriptItem* box = Item("box");
    Test("NAV=hall", box);
    EXPECT_EQ(Screens().ActiveScreenID, 1);
    EXPECT_EQ(Screens().mZoomOriginX, 100);
    EXPECT_EQ(Screens().mZoomOriginY, 50);
    // PREV goes to the screen in PrevScreenID, which is pinned to the room here.
    Screens().PrevScreenID = 0;
    Test("NAV=PREV");
    EXPECT_EQ(Screens().ActiveScreenID, 0);
    Test("NAV=cellar");
    Test("NAV=PARENT");
    EXPECT_EQ(Screens().ActiveScreenID, 0) << "no such screen, no parent";
    Test("NAV=HALL_ZOOM");
    EXPECT_EQ(Screens().ActiveScreenID, 2);
    EXPECT_EQ(Screens().Screens[2].mParentName, "HALL") << "PARENT ran as an init command";
    EXPECT_EQ(Scene(2).mScreenWidth, 640);
    EXPECT_EQ(Scene(2).mScreenHeight, 480);
    // Back to the parent: the close-up first shrinks; the screen manager's
    // update enters the parent once it has closed.
    Test("NAV=parent");
    EXPECT_EQ(Screens().ActiveScreenID, 2);
    EXPECT_TRUE(Screens().bClosing);
    EXPECT_TRUE(Screens().bZoomClosing);
    // The cap of 60 updates turns a close-up that never closes into a failed check instead of a
    // hang.
    for (int i = 0; i < 60 && Screens().ActiveScreenID == 2; ++i)
        Screens().Update(2);
    EXPECT_EQ(Screens().ActiveScreenID, 1);
    EXPECT_FALSE(Screens().bClosing);

    // Ignored while a close-up closes and while another NAV runs.
    Screens().bClosing = true;
    Test("NAV=ROOM");
    EXPECT_EQ(Screens().ActiveScreenID, 1);
    Screens().bClosing = false;
    // Set by hand to stand for a NAV still in progress. The same text works once both flags are
    // clear, so it was the flags that held it back.
    game->bNavRunning = true;
    Test("NAV=ROOM");
    EXPECT_EQ(Screens().ActiveScreenID, 1);
    game->bNavRunning = false;
    Test("NAV=ROOM");
    EXPECT_EQ(Screens().ActiveScreenID, 0);
}

TEST_F(ObjectsScreensTest, ScreenSwitches)
{
    Kite::ScriptItem* box = Item("box");
    // These switches act on the screen of the item that runs them; the box is in the room, so
    // Screens[0] changes.
    Test("TRANSITION=1", box);
    EXPECT_TRUE(Screens().Screens[0].bTransition);
    Test("TELEPORT=0", box);
    EXPECT_FALSE(Screens().Screens[0].bTeleport);
    Test("TOP", box);
    EXPECT_TRUE(box->bTop);
    Test("FADE=1");
    EXPECT_TRUE(Screens().bFadeHold);
    Test("GUI=0");
    EXPECT_FALSE(Screens().bPanelShown);
    Test("GUI=room");
    EXPECT_TRUE(Screens().bPanelShown) << "a scene that loads";
    EXPECT_EQ(Screens().mGuiPanel->mName, "room");
    Test("GUI=1");
    EXPECT_EQ(Screens().mGuiPanel->mName, "null") << "gui_panel does not exist here";

    Test("QUAKE=hall", box, true);
    EXPECT_EQ(Scene(1).fShakeTime, 0) << "not in init mode";
    // An offset other than 0 makes it visible that QUAKE stores the current offset as the rest
    // position.
    Scene(1).fOffsetX = 12;
    Test("QUAKE=HALL", box);
    EXPECT_FLOAT_EQ(Scene(1).fShakeTime, 0.3f);
    EXPECT_EQ(Scene(1).fRestOffsetX, 12);
    Test("QUAKE", box);
    EXPECT_FLOAT_EQ(Scene(0).fShakeTime, 0.3f);
}

TEST_F(ObjectsScreensTest, Sounds)
{
    // click.ogg is the one sound SetUp copies, so gui/none has no file behind it.
    EXPECT_TRUE(Test("SFX=gui/click"));
    EXPECT_TRUE(Test("SFX=!gui/click"));
    EXPECT_TRUE(Test("SFXSTOP=gui/click"));
    EXPECT_FALSE(Test("SFX=gui/none"));
    EXPECT_TRUE(Test("SFX=gui/none", nullptr, true)) << "silent in init mode";
}

TEST_F(ObjectsScreensTest, Animations)
{
    McfObject& door = Object("door");
    McfObject& chest = Object("chest");
    // "open" names a preset, so both objects that have it start playing.
    Test("PLAY=open");
    EXPECT_TRUE(door.mAnimations[0].bPlaying);
    EXPECT_TRUE(chest.mAnimations[0].bPlaying);
    EXPECT_TRUE(Object("lamp").mAnimations.empty());
    // A time other than 0 tells PAUSE from STOP: the chest keeps its 0.5, while STOP below takes
    // the door's 0.7 back to 0.
    chest.mAnimations[0].fTime = 0.5f;
    Test("PAUSE=chest");
    EXPECT_FALSE(chest.mAnimations[0].bPlaying);
    EXPECT_FLOAT_EQ(chest.mAnimations[0].fTime, 0.5f);
    // "door" names an object, so its default animation starts and the "open" one stops.
    Test("PLAY=door");
    EXPECT_FALSE(door.mAnimations[0].bPlaying);
    EXPECT_TRUE(door.mAnimations[1].bPlaying) << "the default animation";
    door.mAnimations[1].fTime = 0.7f;
    Test("STOP=door");
    EXPECT_FALSE(door.mAnimations[1].bPlaying);
    EXPECT_EQ(door.mAnimations[1].fTime, 0);
    // Neither command starts an animation that is stopped.
    Test("LOOP=door");
    Test("CYCLE=door");
    EXPECT_FALSE(door.mAnimations[1].bPlaying);
}

} // namespace
