#include "GameFixture.h"

#include "menu/MainMenu.h"
#include "support/SampleScreens.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The sample game's hall and its close-up, loaded with load-all into a game
// held by the main menu and played through their actions as the screen
// manager runs them.
class SampleGameTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "sounds", "video", "data/xml", "data/lua", "data/hall",
                                  "data/hall_zi_1", "data/items", "data/cursors", "data/hearth", "data/alchemy",
                                  "data/introgui", "data/images", "data/garden", "data/letter_zoom",
                                  "data/puzzle_room", "data/gears", "data/tiles", "data/maze", "data/valves", "data/pictureturn"}) {
            fs::create_directories((target / entry).parent_path());
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        StartApp();
        mainMenu = std::make_unique<Kite::MainMenu>(app.get());
        mainMenu->mPlayer = std::make_unique<Kite::Player>(app.get(), mainMenu.get());
        mainMenu->mPlayer->NewSession(true, false);
    }
    void TearDown() override
    {
        mainMenu.reset();
        GameTest::TearDown();
    }

    Kite::Player& Game() { return *mainMenu->mPlayer; }
    Kite::ScreenSelect& Manager() { return *Game().mScreenSelect; }
    McfObject& ObjectOf(int screen, const char* name) { return *Manager().Screens[static_cast<size_t>(screen)].mScene->FindObject(name); }
    // Runs an item's named action as the screen manager does for a click.
    void Act(int screen, const char* itemName, const char* action)
    {
        Kite::ScriptItem* item = Game().FindItem(itemName, Manager().Screen(screen));
        ASSERT_NE(item, nullptr) << itemName;
        const int index = item->FindActionByName(action);
        ASSERT_GE(index, 0) << itemName << " " << action;
        Game().RunCommands(item->mActions[static_cast<size_t>(index)].mCommands, item, false);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Game().UpdateDelayedCommands(2);
    }
    bool Has(const char* flag) { return Game().IsFlagSet(flag); }

    std::unique_ptr<Kite::MainMenu> mainMenu;
};

TEST_F(SampleGameTest, TheHallIsPlayedToItsOpenDoor)
{
    Kite::Player& game = Game();
    EXPECT_EQ(Kite::RunningGame(), &game);
    ASSERT_EQ(Manager().ScreenCount(), SampleScreenCount());
    EXPECT_EQ(Manager().Screens[0].mName, "HALL");
    EXPECT_EQ(Manager().Screens[1].mName, "HALL_ZI_1");
    EXPECT_EQ(Manager().Screens[2].mName, "HEARTH");
    EXPECT_EQ(Manager().Screens[3].mName, "ALCHEMY");
    EXPECT_EQ(Manager().Screens[1].mParentName, "HALL");
    EXPECT_TRUE(Has("HALL_READY"));
    EXPECT_TRUE(ObjectOf(0, "glow").bHidden);
    EXPECT_TRUE(ObjectOf(0, "door_open").bHidden);
    ASSERT_NE(game.FindItem("key", nullptr), nullptr);
    EXPECT_EQ(game.FindItem("INIT", nullptr)->FindActionByName("SPAWN"), 0);

    // The lamp toggles its glow through ELSE and ACTION.
    Act(0, "lamp", "CLICK");
    EXPECT_TRUE(Has("lamp_on"));
    EXPECT_FALSE(ObjectOf(0, "glow").bHidden);
    Act(0, "lamp", "CLICK");
    EXPECT_FALSE(Has("lamp_on"));
    EXPECT_TRUE(ObjectOf(0, "glow").mFlags & kObjectFadingOut);

    // The door is locked; the hint points at the cabinet.
    Act(0, "door", "CLICK");
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "HALL_DOOR_LOCKED");
    Act(0, "INIT", "HINT");
    EXPECT_TRUE(ObjectOf(0, "zi_1").bHint);
    EXPECT_FALSE(ObjectOf(0, "door").bHint);

    // Into the cabinet, take the key, back to the hall.
    Act(0, "zi_1", "CLICK");
    EXPECT_EQ(Manager().ActiveScreenID, 1);
    Act(1, "key", "CLICK");
    EXPECT_TRUE(Has("key_taken"));
    EXPECT_TRUE(ObjectOf(1, "key").mFlags & kObjectFadingOut);
    EXPECT_TRUE(game.ExecuteCommand(Kite::Cmd::IfHave, "KEY", nullptr, nullptr, nullptr, false));
    EXPECT_TRUE(Manager().bSavePending);
    Act(1, "nav_back", "CLICK");
    EXPECT_TRUE(Manager().bClosing) << "the close-up shrinks back first";
    for (int i = 0; i < 60 && Manager().ActiveScreenID == 1; ++i)
        Manager().Update(2);
    EXPECT_EQ(Manager().ActiveScreenID, 0);
    Act(0, "INIT", "HINT");
    EXPECT_TRUE(ObjectOf(0, "door").bHint);

    // The key opens the door; a second later the hall is done.
    Act(0, "key", "APPLY");
    EXPECT_TRUE(Has("door_opened"));
    EXPECT_FALSE(game.ExecuteCommand(Kite::Cmd::IfHave, "KEY", nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(ObjectOf(0, "door_open").bHidden);
    EXPECT_FALSE(Has("hall_done"));
    Frames(45);
    EXPECT_FALSE(Has("hall_done"));
    Frames(10);
    EXPECT_TRUE(Has("hall_done"));
    Act(0, "door_open", "CLICK");
    EXPECT_EQ(app->GetString("BLACKBARTEXT"), "HALL_THE_END");
    // On to the garden behind the black fade.
    const int garden = Manager().FindScreen("GARDEN");
    EXPECT_EQ(Manager().mPendingScreen, garden);
    for (int i = 0; i < 200 && Manager().ActiveScreenID != garden; ++i)
        Manager().Update(2);
    EXPECT_EQ(Manager().ActiveScreenID, garden);
    Act(garden, "to_hearth", "CLICK");
    for (int i = 0; i < 200 && Manager().ActiveScreenID != 2; ++i)
        Manager().Update(2);
    EXPECT_EQ(Manager().ActiveScreenID, 2); // on to the hearth
    EXPECT_EQ(ReadTestFile(dir.Path() + "/stdout.txt"), "hall: hello, open_door\nhall: hello, traveller\n");
    EXPECT_EQ(game.CallDepth(), 0);
}

// The opening cut-scene plays at the first entry of the hall only.
TEST_F(SampleGameTest, TheFirstEntryPlaysTheOpeningCutScene)
{
    Act(0, "INIT", "ENTER");
    ASSERT_NE(Game().mIntro, nullptr);
    EXPECT_EQ(Game().mIntro->GetVideoName(), "intro");
    EXPECT_FALSE(Game().mIntro->IsInScene());
    EXPECT_TRUE(Game().mIntro->HasClip());
    Game().mIntro.reset();
    Act(0, "INIT", "ENTER");
    EXPECT_EQ(Game().mIntro, nullptr);
}

// The hearth lights its fire (an object video in the alpha layout) and
// unfolds the letter over the screen.
TEST_F(SampleGameTest, TheHearthPlaysItsFireAndTheLetter)
{
    Act(2, "INIT", "ENTER");
    McfObject& fire = ObjectOf(2, "video_fireplace");
    ASSERT_NE(fire.mVideo, nullptr);
    EXPECT_TRUE(fire.mVideo->IsClipPlaying());
    Act(2, "letter", "CLICK");
    ASSERT_NE(Game().mIntro, nullptr);
    EXPECT_EQ(Game().mIntro->GetVideoName(), "letter");
    EXPECT_TRUE(Game().mIntro->IsInScene());
}

// The alchemist's table: the recipe, three ingredients put into the vial,
// which mixes and, after seven seconds, casts its spell.
TEST_F(SampleGameTest, TheVialMixesTheIngredientsAndCastsTheSpell)
{
    Kite::McfFile& table = *Manager().Screens[3].mScene;
    table.SendEvent("_enter"); // attaches the vial's effect
    Act(3, "book", "CLICK");
    EXPECT_TRUE(Has("VIAL_RECIPE"));
    for (const char* ingredient : {"herb", "crystal", "feather"}) {
        Act(3, ingredient, "CLICK");
        EXPECT_TRUE(Game().ExecuteCommand(Kite::Cmd::IfHave, ingredient, nullptr, nullptr, nullptr, false));
        Act(3, ingredient, "APPLY");
    }
    EXPECT_TRUE(Has("VIAL_USED_3"));
    for (int i = 0; i < 8; ++i)
        table.Update(100);
    EXPECT_TRUE(Has("SPELL_DONE"));
    EXPECT_FALSE(Has("VIAL_USED_1"));
}

TEST_F(SampleGameTest, QuitAsksTheMenuToTakeBackTheGame)
{
    EXPECT_FALSE(mainMenu->bReturnToMenu);
    EXPECT_FALSE(Game().ExecuteCommand(Kite::Cmd::Quit, "1", nullptr, nullptr, nullptr, false));
    EXPECT_TRUE(mainMenu->bReturnToMenu);
    mainMenu->mPlayer.reset();
    EXPECT_EQ(Kite::RunningGame(), nullptr);
}

} // namespace
