/*
 * Plays the menu together with a real game: making it, loading its scripts, saving, continuing and
 * returning to the title. "playgame" starts a transition, the update that brings it to 1 makes the
 * Player, and the draws after that load the screens until bStarting clears. Most tests call Update
 * and Draw by hand; those with modal dialogs run the whole frame loop, where the fixture's hook
 * can act inside the dialog's nested frames. References to the Player hold only until the menu
 * drops it.
 */
#include "MenuFixture.h"

#include "base/SoundEvents.h"
#include "game/PlayerCall.h"

#include <lua.hpp>

#include <algorithm>

namespace {

using Kite::MainMenu;

// A function registered with Lua has a plain C signature and can capture nothing, so the menu and
// the answer pass through these globals.
Kite::MainMenu* gSavingMenu = nullptr;
bool gSaveAnswer = true;
// Called from Lua to try a save at a moment the test cannot reach from outside. It returns 0
// because it leaves no result on the Lua stack.
int TrySave(lua_State*)
{
    gSaveAnswer = gSavingMenu && gSavingMenu->SaveCurrentProfile();
    return 0;
}

// A menu over a game of four screens; the start runs as frames do: the
// update, then the draw (which loads the scripts while starting).
class MenuGameTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        for (const char* screen : {"hall", "cellar", "attic", "yard"})
            WriteScene(screen, Obj(R"(name="door")") + Obj(R"(name="box")"));
        WriteScene("items", Obj(R"(name="key")"));
        dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
        // Screens are loaded in the order of this list, and the four entries are what the loading
        // percentage counts against.
        dir.Write("data/xml/res.xml", "<scripts><script name=\"hall\"/><script name=\"cellar\"/>"
                                      "<script name=\"attic\"/><script name=\"yard\"/></scripts>");
    }
    // Drawing with no target still does the loading, so a start can be played through without a
    // renderer.
    void Frame(float step = 1)
    {
        menu->Update(step);
        menu->Draw(nullptr);
    }
    // Starts a game for a new player and plays the start through.
    Kite::Player& Play(MainMenu& m)
    {
        m.Command("playgame", "");
        // Four steps of 25 bring the transition to 1. The last of them makes the game and its draw
        // already loads the first screens.
        for (int i = 0; i < 4; ++i)
            Frame(25);
        // The bound keeps a loading that never ends from hanging the test; the check after the
        // loop reports it.
        for (int i = 0; i < 5 && m.bStarting; ++i)
            Frame();
        EXPECT_FALSE(m.bStarting);
        return *m.mPlayer;
    }
};

TEST_F(MenuGameTest, TheGameIsMadeOneSecondAfterTheStart)
{
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "Ned");
    m.Command("playgame", "");
    for (int i = 0; i < 3; ++i)
        Frame(25);
    EXPECT_EQ(m.mPlayer, nullptr);
    // An update without its draw, so the game can be seen made but still without screens.
    m.Update(25);
    ASSERT_NE(m.mPlayer, nullptr);
    EXPECT_EQ(m.mPlayer->mScriptFolder, "xml");
    EXPECT_EQ(m.mPlayer->mScreenSelect->ScreenCount(), 0); // scripts load on the loading screen
    EXPECT_EQ(m.mLoadingPercent, 0);
    // Defined before the draws that load, since the last of them calls it. It counts its calls to
    // show a repeat.
    ASSERT_TRUE(RunLuaString("function loadcomplete() completed = (completed or 0) + 1 end"));
    // One draw loads two of the four screens: 50 percent. The second loads the rest and ends the
    // start.
    m.Draw(nullptr);
    EXPECT_EQ(m.mLoadingPercent, 50);
    EXPECT_EQ(m.mPlayer->mScreenSelect->ScreenCount(), 2);
    EXPECT_TRUE(m.bStarting);
    m.Draw(nullptr);
    EXPECT_EQ(m.mLoadingPercent, 100);
    EXPECT_FALSE(m.bStarting);
    EXPECT_EQ(m.mPlayer->mScreenSelect->ScreenCount(), 4);
    EXPECT_EQ(GetLuaNumber("completed"), 1);
    m.Draw(nullptr);
    EXPECT_EQ(GetLuaNumber("completed"), 1);
}

// A screen's script opens a modal dialog while the game loads: its nested
// frames show the loading screen with the dialog over it and load nothing;
// once the dialog has its answer the loading goes on, each screen once, and
// "loadcomplete" runs once, after the last.
TEST_F(MenuGameTest, ADialogOpenedWhileLoadingHoldsTheLoadingUntilItsAnswer)
{
    WriteScene("ask", Obj(R"(name="yes")"));
    // domodal returns only when the dialog has its answer, so this _init, and the loading that
    // called it, stay suspended through all the nested frames.
    dir.Write("data/lua/cellar.lua", "class_cellar = {} function class_cellar._init() asked = domodal('ask') end");
    StartGameLoop();
    MainMenu& m = *Menu();
    // Copies "asked" as it stands at that moment; had loadcomplete run before the answer,
    // askedBefore would not be 1.
    ASSERT_TRUE(RunLuaString("function loadcomplete() completed = (completed or 0) + 1 askedBefore = asked end"));
    int highest = 0, waited = 0;
    float dialogFade = 0;
    hook.hook = [&](float) {
        // A nested frame that loaded screens as well would count some twice and could push the
        // percentage past 100.
        highest = std::max(highest, m.mLoadingPercent);
        // Every dialog is answered ten frames after it is seen first.
        if (Kite::DialogModal* top = Kite::TopDialog()) {
            dialogFade = std::max(dialogFade, top->fFade);
            // Counts only frames in which the dialog still waits, and answers on each tenth. A
            // total of 10 therefore means one dialog; a second would make it 20.
            if (top->mPendingResult == -1 && ++waited % 10 == 0)
                top->mPendingResult = 1;
        }
        // A guard: a loading that never ends fails instead of waiting.
        if (hook.frames > 3000)
            app->bQuit = true;
    };
    m.Command("newprofile", "Ned");
    m.Command("playgame", "");
    for (int i = 0; i < 1000 && (m.bStarting || !m.mPlayer); ++i)
        ASSERT_TRUE(RunFrame());
    ASSERT_FALSE(m.bStarting);
    ASSERT_NE(m.mPlayer, nullptr);
    std::vector<std::string> screens;
    for (const auto& screen : m.mPlayer->mScreenSelect->Screens)
        screens.push_back(screen.mName);
    // The names come back in capitals. Comparing the whole list shows that no screen was skipped,
    // repeated or moved by the interruption.
    EXPECT_EQ(screens, std::vector<std::string>({"HALL", "CELLAR", "ATTIC", "YARD"}));
    EXPECT_EQ(m.mLoadingPercent, 100);
    EXPECT_LE(highest, 100);
    EXPECT_EQ(waited, 10) << "one dialog";
    EXPECT_GT(dialogFade, 0) << "the dialog faded in over the loading screen";
    EXPECT_EQ(GetLuaNumber("asked"), 1);
    EXPECT_EQ(GetLuaNumber("completed"), 1);
    EXPECT_EQ(GetLuaNumber("askedBefore"), 1) << "loadcomplete ran after the dialog's answer";
    // The hook refers to locals of this test, so it is taken out before they go.
    hook.hook = nullptr;
}

// A new game starts the music and ambient scheme afresh.
class ResetRecorder : public Kite::SoundEvents {
public:
    // Either text may be null and is then logged as "-", so a reset without a name reads
    // "reset:-".
    void OnEvent(const char* event, const char* name) override
    {
        log += std::string(event ? event : "-") + ":" + (name ? name : "-") + " ";
    }
    std::string log;
};

TEST_F(MenuGameTest, MakingTheGameResetsTheSoundScheme)
{
    MainMenu& m = MakeMenu();
    // Kept so that it can be installed again before the local recorder goes out of scope.
    Kite::SoundEvents* previous = Kite::SoundEvents::Installed();
    ResetRecorder events;
    Kite::SoundEvents::Install(&events);
    m.Command("newprofile", "Ned");
    m.Command("playgame", "");
    for (int i = 0; i < 3; ++i)
        Frame(25);
    EXPECT_EQ(events.log, "");
    // Only this step brings the transition to 1, so the reset must come from making the game and
    // from none of the frames before.
    m.Update(25);
    ASSERT_NE(m.mPlayer, nullptr);
    EXPECT_EQ(events.log, "reset:- ");
    Kite::SoundEvents::Install(previous);
}

TEST_F(MenuGameTest, ASavedGameIsContinuedAtTheEndOfLoading)
{
    {
        // The block ends the life of these references: the next MakeMenu destroys this menu and
        // its game.
        MainMenu& m = MakeMenu();
        m.Command("newprofile", "Ned");
        Kite::Player& game = Play(m);
        game.mStoryFlags = {"TOOK_KEY"};
        ASSERT_TRUE(game.SpawnItem("key"));
        m.mProfile.fGlobalTime = 125;
        m.Command("savegame", "");
    }
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Ned");
    EXPECT_EQ(written.ReadNumber("mScreenSelect->mID"), 4);
    EXPECT_EQ(written.ReadString("SF_0"), "TOOK_KEY");

    // The next run: the last player continues.
    MainMenu& m = MakeMenu();
    // The new menu was given no name; it found Ned through the last-profile store.
    EXPECT_EQ(m.mProfileName, "Ned");
    const std::string before = ReadTestFile(UserFile("0.profile"));
    Kite::Player& game = Play(m);
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), before) << "a chosen difficulty saves nothing at the start";
    // Play has loaded the screens afresh, so the flag and the item can only have come from the
    // saved profile.
    EXPECT_TRUE(game.IsFlagSet("TOOK_KEY"));
    EXPECT_NE(game.FindItem("key", nullptr), nullptr);
    EXPECT_EQ(game.mItems.size(), 3u);
    EXPECT_FLOAT_EQ(m.mProfile.fGlobalTime, 125);
}

TEST_F(MenuGameTest, ReturnToTheMenuSavesTheGameAndKeepsTheFinishedMark)
{
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "Fay");
    Kite::Player& game = Play(m);
    game.mStoryFlags = {"DONE"};
    Events();
    {
        // QUIT while the game runs a command: nothing happens until it ends.
        Kite::PlayerCall call(game);
        Kite::CommandList quit;
        Kite::Player::ParseCommands("QUIT=1", quit);
        game.RunCommands(quit, nullptr, false);
        EXPECT_TRUE(m.bReturnToMenu);
        EXPECT_TRUE(m.mProfile.bRestart);
        m.Update(1);
        EXPECT_NE(m.mPlayer, nullptr);
    }
    // With the call over, one update saves the game, deletes it and enters the menu. The reference
    // "game" must not be used after this.
    m.Update(1);
    EXPECT_EQ(m.mPlayer, nullptr);
    EXPECT_EQ(Events(), "_enter ");
    EXPECT_TRUE(m.mProfile.bRestart);
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("SF_0"), "DONE");
    EXPECT_EQ(written.ReadNumber("bRestart"), 1);
    m.Command("canplay", "");
    EXPECT_EQ(Events(), "_finishedgame ");
}

TEST_F(MenuGameTest, NoSaveRunsWhileTheGameIsBeingLoaded)
{
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "Gus");
    Play(m);
    m.Command("savegame", "");
    gSavingMenu = &m;
    // Set to true first, so that false afterwards proves both that the script tried to save and
    // that it was refused.
    gSaveAnswer = true;
    lua_register(gLuaState, "trysave", TrySave);
    // LoadGame runs the global function "load", which places the attempt in the middle of loading.
    ASSERT_TRUE(RunLuaString("function load() trysave() end"));
    const std::string before = ReadTestFile(UserFile("0.profile"));
    // The lower-case name still finds the profile saved as "Gus".
    EXPECT_TRUE(m.LoadGame("gus"));
    EXPECT_FALSE(gSaveAnswer);
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), before);
    EXPECT_EQ(gCurrentStore, nullptr);
    EXPECT_TRUE(m.SaveCurrentProfile()); // and afterwards it saves again
    gSavingMenu = nullptr;
}

TEST_F(MenuGameTest, ExitSavesTheRunningGameButNothingWhileStarting)
{
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "Hal");
    m.Command("playgame", "");
    // Half way through the transition: the menu is starting and there is no game yet to save.
    Frame(50);
    std::remove(UserFile("last.profile").c_str());
    m.SaveAtExit();
    EXPECT_EQ(ReadTestFile(UserFile("last.profile")), "");
    Play(m);
    m.mPlayer->mStoryFlags = {"SEEN"};
    m.SaveAtExit();
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("SF_0"), "SEEN");
    EXPECT_NE(ReadTestFile(UserFile("last.profile")).find("Hal"), std::string::npos);
}

TEST_F(MenuGameTest, DelayedCommandsStandStillWhileAModalDialogWaits)
{
    WriteScene("ask", Obj(R"(name="yes")"));
    StartGameLoop();
    Kite::MainMenu& m = *Menu();
    // Gives the menu a game directly, without the start and its loading.
    m.mPlayer = std::make_unique<Kite::Player>(app.get(), &m);
    Kite::Player& game = *m.mPlayer;
    game.NewSession(true, false);
    Kite::CommandList list;
    // The delay holds back the SET after it, so the flag stays unset until enough time has been
    // counted.
    Kite::Player::ParseCommands("DELAY=1 SET=late", list);
    game.RunCommands(list, nullptr, false);
    ASSERT_EQ(game.DelayedCommandCount(), 1);
    bool ranDuringWait = false;
    hook.frames = 0;
    hook.hook = [&](float) {
        // One such step already exceeds the delay, so if the flag stays unset during the wait,
        // only the dialog can be the reason.
        game.UpdateDelayedCommands(200); // two seconds a frame
        ranDuringWait = ranDuringWait || game.IsFlagSet("late");
        if (hook.frames == 5)
            Kite::EndDialog("ask", 1);
    };
    // With true as its second argument the call runs nested frames until the hook ends the dialog
    // in the fifth, and returns the value given there.
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), 1);
    EXPECT_FALSE(ranDuringWait);
    hook.hook = nullptr;
    // The same step that did nothing during the wait now runs the command, so it was held and not
    // lost.
    game.UpdateDelayedCommands(200);
    EXPECT_TRUE(game.IsFlagSet("late"));
}

} // namespace
