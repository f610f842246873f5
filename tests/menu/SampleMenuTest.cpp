#include "SampleFixture.h"
#include "support/SampleScreens.h"

#include "scene/ObjectDraw.h"
#include "script/LuaHost.h"

namespace {

namespace fs = std::filesystem;

TEST_F(SampleMenuTest, NewPlayerIsTypedInItsDialogAndListedWithItsPlayTime)
{
    StartSample();
    EXPECT_TRUE(Hidden("slot1"));
    EXPECT_FALSE(Hidden("newplayer"));

    TypeDuringWait("Ann", 5);
    Click(300, 570); // "New player": the dialog waits inside this click
    EXPECT_TRUE(Kite::gDialogStack.empty());
    EXPECT_EQ(Menu()->mProfileName, "Ann");
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Ann");
    EXPECT_FALSE(Hidden("slot1"));
    const McfObject* slot = Menu()->FindObject("slot1");
    EXPECT_EQ(slot->mFrame, Menu()->GetFrameIndex(slot->mNameIndex, 1)); // marked as current
    EXPECT_EQ(app->GetString("SLOT1"), "Ann   00:00");
    EXPECT_TRUE(Hidden("slot2"));
}

TEST_F(SampleMenuTest, DeletingAsksFirst)
{
    StartMenuApp();
    WriteProfile(0, "Bob", 3725);
    WriteProfile(1, "Cid", 60);
    SceneTest::TearDown(); // the sample starts afresh with these profiles
    app.reset();
    StartSample();
    ASSERT_EQ(Menu()->mProfiles.size(), 2u);
    EXPECT_EQ(app->GetString("SLOT1"), "Bob   01:02");

    // No: nothing changes.
    hook.frames = 0;
    hook.hook = [this](float) {
        if (hook.frames == 30)
            Click(DialogX(592), 450);
    };
    Click(506, 300);
    EXPECT_EQ(app->GetString("DELETEASK"), "Delete Bob?");
    EXPECT_EQ(Menu()->mProfiles.size(), 2u);

    // Yes: the profile goes.
    hook.frames = 0;
    hook.hook = [this](float) {
        if (hook.frames == 30)
            Click(DialogX(432), 450);
    };
    Click(506, 300);
    ASSERT_EQ(Menu()->mProfiles.size(), 1u);
    EXPECT_EQ(Menu()->mProfiles[0].mName, "Cid");
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), "");
    EXPECT_FALSE(Hidden("slot1"));
    EXPECT_TRUE(Hidden("slot2"));
}

TEST_F(SampleMenuTest, PlayStartsTheGameAndQuitShutsDown)
{
    StartSample();
    Click(683, 430);
    EXPECT_TRUE(Menu()->bStarting);
    EXPECT_EQ(Menu()->mProfileName, "Player");
    EXPECT_TRUE(Menu()->mProfile.bDifficultySelected);
    Menu()->bStarting = false;
    EXPECT_FALSE(app->bQuit);
    Click(683, 590);
    EXPECT_TRUE(app->bQuit);
}

// The title's welcome names the current player, from the string
// WELCOME_PLAYER; without a player it is not shown.
TEST_F(SampleMenuTest, TheWelcomeNamesTheCurrentPlayer)
{
    StartSample();
    ASSERT_TRUE(RunFrame());
    EXPECT_TRUE(Hidden("#2welcome_player"));
    TypeDuringWait("Ann", 5);
    Click(300, 570);
    hook.hook = nullptr;
    ASSERT_TRUE(RunFrame());
    EXPECT_FALSE(Hidden("#2welcome_player"));
    EXPECT_EQ(app->GetString("WELCOME_PLAYER"), "Welcome, %s");
    EXPECT_EQ(FormatLabelText(app->GetString("WELCOME_PLAYER"), Menu()->mProfileName), "Welcome, Ann");
    // Its line stands clear of the players' rows and their delete buttons.
    const McfObject& welcome = *Menu()->FindObject("#2welcome_player");
    for (int i = 1; i <= 5; ++i) {
        const McfObject& del = *Menu()->FindObject("del" + std::to_string(i));
        EXPECT_GT(std::abs(del.fY - welcome.fY), 40) << "del" << i;
    }
}

// Escape dismisses the title's dialogs as their No or Cancel does.
TEST_F(SampleMenuTest, EscapeDismissesTheTitlesDialogs)
{
    StartSample();
    hook.frames = 0;
    hook.hook = [this](float) {
        if (hook.frames == 5)
            app->mWidgetManager->KeyChar('Z');
        if (hook.frames == 30)
            app->mWidgetManager->KeyChar(27);
        if (hook.frames == 300) // unheard, the dialog is ended otherwise
            Kite::EndDialog("newplayer", 9);
    };
    Click(300, 570);
    EXPECT_TRUE(Kite::gDialogStack.empty());
    EXPECT_TRUE(Menu()->mProfiles.empty()) << "no player made";
    EXPECT_LT(hook.frames, 300);
}

// The title's options: the volumes and screen choices go through the
// script globals the engine reads back, and are kept in the settings store.
TEST_F(SampleMenuTest, TheOptionsChangeTheSettingsAndKeepThem)
{
    StartSample();
    double music = 0, sound = 0;
    GetLuaNumber("MUSICVOLUME", music);
    GetLuaNumber("SOUNDVOLUME", sound);
    hook.frames = 0;
    hook.hook = [this](float) {
        if (hook.frames == 30)
            Click(DialogX(560), 250); // music down
        if (hook.frames == 32)
            Click(DialogX(560), 300); // sound down, twice
        if (hook.frames == 34)
            Click(DialogX(560), 300);
        if (hook.frames == 36)
            Click(DialogX(512), 565); // OK
        if (hook.frames == 300)
            Kite::EndDialog("options", 9);
    };
    Click(683, 510);
    EXPECT_TRUE(Kite::gDialogStack.empty());
    ASSERT_TRUE(RunFrame()); // the engine reads the settings back
    EXPECT_NEAR(app->GetMusicVolume() * 100, music - 10, 0.5);
    EXPECT_NEAR(app->GetSfxVolume() * 100, sound - 20, 0.5);
    app->SaveSettings();
    ValueStore settings;
    ASSERT_TRUE(settings.Load("settings"));
    EXPECT_NEAR(settings.ReadNumber("MUSIC") * 100, music - 10, 0.5);
    EXPECT_NEAR(settings.ReadNumber("SFX") * 100, sound - 20, 0.5);
}

TEST_F(SampleMenuTest, EscapeInTheGameAsksBeforeGoingBackToTheMenu)
{
    CopyWholeGame();
    StartSample();
    ASSERT_NE(StartNewGame("Ann"), nullptr);
    Kite::McfFile* panel = app->GetScene("gui_panel");
    ASSERT_TRUE(panel->bLoaded);
    bool askedModal = false;
    hook.frames = 0;
    hook.hook = [&](float) {
        if (hook.frames == 2)
            askedModal = Kite::IsModalDialogOpen() && Kite::TopDialog()->mDialogName == "backtomenu";
        if (hook.frames == 30)
            Click(DialogX(372), 450); // Yes
    };
    EXPECT_TRUE(panel->SendEvent("_menupressed"));
    EXPECT_TRUE(askedModal);
    EXPECT_TRUE(Kite::gDialogStack.empty());
    // Yes quit the game: the menu takes it back on the next frame.
    EXPECT_TRUE(Menu()->bReturnToMenu);
    for (int i = 0; i < 10 && Menu()->mPlayer; ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_EQ(Menu()->mPlayer, nullptr);
}

// A new player typed on the title screen starts the game: the loading
// screen, the hall with its opening cut-scene (skipped), the key from the
// cabinet on the door, the garden behind the black fade and the path on to
// the hearth, saved as the game goes.
TEST_F(SampleMenuTest, ANewPlayerWalksFromTheTitleThroughTheHallToTheHearth)
{
    CopyWholeGame(); // straight to the title: no splash screens, no opening video
    StartSample();
    TypeDuringWait("Ann", 5);
    Click(300, 570);
    ASSERT_EQ(Menu()->mProfileName, "Ann");
    hook.hook = nullptr;

    Click(683, 430); // Play
    ASSERT_TRUE(Menu()->bStarting);
    for (int i = 0; i < 400 && (Menu()->bStarting || !Menu()->mPlayer); ++i)
        ASSERT_TRUE(RunFrame());
    ASSERT_NE(Menu()->mPlayer, nullptr);
    ASSERT_FALSE(Menu()->bStarting);
    Kite::Player& game = *Menu()->mPlayer;
    Kite::ScreenSelect& screens = *game.mScreenSelect;
    ASSERT_EQ(screens.ScreenCount(), SampleScreenCount());
    EXPECT_EQ(screens.ActiveScreenID, screens.FindScreen("HALL"));
    EXPECT_TRUE(game.IsFlagSet("HALL_VISITED")) << "loadcomplete entered the hall";
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "HALL_WELCOME") << "the hall's welcome";

    // The opening cut-scene of the first entry, skipped as its skip button
    // does.
    ASSERT_NE(game.mIntro, nullptr);
    EXPECT_EQ(game.mIntro->GetVideoName(), "intro");
    Menu()->Command("SKIP", "");
    for (int i = 0; i < 400 && game.mIntro; ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_EQ(game.mIntro, nullptr);

    // Runs an item's action of the active screen as a click would.
    auto act = [&](const char* itemName, const char* action) {
        Kite::ScriptItem* item = game.FindItem(itemName, screens.ActiveScreen());
        ASSERT_NE(item, nullptr) << itemName;
        const int index = item->FindActionByName(action);
        ASSERT_GE(index, 0) << itemName << " " << action;
        game.RunCommands(item->mActions[static_cast<size_t>(index)].mCommands, item, false);
    };
    auto until = [&](const char* screen) {
        const int target = screens.FindScreen(screen);
        for (int i = 0; i < 400 && screens.ActiveScreenID != target; ++i)
            ASSERT_TRUE(RunFrame());
        EXPECT_EQ(screens.ActiveScreenID, target) << screen;
    };

    act("zi_1", "CLICK");
    until("HALL_ZI_1");
    act("key", "CLICK");
    act("nav_back", "CLICK");
    until("HALL");
    act("key", "APPLY");
    EXPECT_TRUE(game.IsFlagSet("door_opened"));
    for (int i = 0; i < 400 && !game.IsFlagSet("hall_done"); ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_TRUE(game.IsFlagSet("hall_done"));
    act("door_open", "CLICK");
    until("GARDEN");
    EXPECT_TRUE(game.IsFlagSet("GARDEN_VISITED"));
    act("to_hearth", "CLICK");
    until("HEARTH");
    EXPECT_TRUE(game.IsFlagSet("HEARTH_VISITED"));

    // The change between the full screens saved the game into Ann's profile.
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Ann");
    EXPECT_GT(written.ReadNumber("mItems.size"), 0);
    EXPECT_EQ(game.CallDepth(), 0);
}

} // namespace
