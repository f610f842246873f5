/*
 * Drives a menu through its text commands and updates, then checks its fields, the profile stores
 * on disk and the events its scene received. The scene's Lua handlers append their names to one
 * string, and Events() returns and empties it, so a bare call to Events() throws away what came
 * before the step under test. Profiles are written before the menu is made, because its
 * constructor lists them. Time passes only through Update, where a step of 100 moves a fade or
 * transition by 1.
 */
#include "MenuFixture.h"

namespace {

using Kite::MainMenu;
using MainMenuTest = MenuTest;

TEST_F(MainMenuTest, ConstructionListsProfilesAndIsAdoptedBeforeEnter)
{
    StartMenuApp();
    WriteProfile(0, "Ada", 61);
    dir.Write("last.profile", "");
    // The marker differs from an empty log, so the test cannot pass if the callback is never run.
    std::string eventsAtAdoption = "<none>";
    MainMenu* adopted = nullptr;
    auto* made = new MainMenu(app.get(), [&](MainMenu* m) {
        adopted = m;
        eventsAtAdoption = GlobalText("events");
    });
    // The fixture takes ownership here; the raw pointer is kept only to compare it with the one
    // the callback received.
    menu.reset(made);
    EXPECT_EQ(adopted, made);
    EXPECT_EQ(eventsAtAdoption, "");
    EXPECT_EQ(Events(), "_enter ");
    EXPECT_EQ(made->mKind, 7);
    EXPECT_EQ(made->mProfiles.size(), 1u);
    EXPECT_FLOAT_EQ(made->fMenuFade, 1);
    EXPECT_TRUE(made->bImagesPending); // built without preloading
}

TEST_F(MainMenuTest, BoardMakesOneMenuAfterTheSplash)
{
    StartGameLoop();
    Kite::MainMenu* first = Menu();
    // StartGameLoop has already run the frame that made the menu. A further frame must keep the
    // same object, and "_enter" must have been logged once over both.
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(Menu(), first);
    EXPECT_EQ(Events(), "_enter ");
}

TEST_F(MainMenuTest, CanPlayAnswersByTheFinishedMarkAndTheBonusChapter)
{
    StartMenuApp();
    WriteProfile(0, "Fin", 0, true);
    MainMenu& m = MakeMenu();
    Events();
    m.Command("canplay", "");
    EXPECT_EQ(Events(), "_startgame ");
    // The summary of the selected profile carries the finished mark, which turns the answer from
    // "_startgame" to "_finishedgame".
    m.Command("selectprofile", "1");
    m.Command("CanPlay", "");
    EXPECT_EQ(Events(), "_finishedgame ");
    // WriteProfile sets the difficulty mark together with the finished one, so this start logs no
    // "_difficultyselected". With the bonus chapter on, "canplay" then answers "_startgame" in
    // spite of the finished mark.
    m.Command("playgamece", "");
    EXPECT_TRUE(m.bBonusChapter);
    m.Command("canplay", "");
    EXPECT_EQ(Events(), "_startgame ");
}

TEST_F(MainMenuTest, RestartOfAFinishedProfileStartsFresh)
{
    StartMenuApp();
    WriteProfile(0, "Fin", 500, true);
    MainMenu& m = MakeMenu();
    m.Command("selectprofile", "1");
    Events();
    m.Command("restartgame", "");
    EXPECT_EQ(Events(), "_difficultyselected ");
    EXPECT_TRUE(m.bStarting);
    EXPECT_FALSE(m.mProfile.bRestart);
    EXPECT_TRUE(m.mProfile.bDifficultySelected);
    EXPECT_FLOAT_EQ(m.mProfile.fGlobalTime, 0);
    // No update has run since the command, so what is read here was saved by the command itself:
    // the name stays, while the time and the finished mark are gone.
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Fin");
    EXPECT_EQ(written.ReadNumber("bRestart"), 0);
    EXPECT_EQ(written.ReadNumber("fGlobalTime"), 0);
    EXPECT_EQ(written.ReadNumber("bDifficultySelected"), 1);
    EXPECT_EQ(written.ReadNumber("mScreenSelect->mID"), 0);
}

TEST_F(MainMenuTest, PlayWithTheDifficultyChosenWritesNothing)
{
    StartMenuApp();
    WriteProfile(0, "Old", 42, true);
    // The whole file is compared, so even a save that changed a single value would be noticed.
    const std::string before = ReadTestFile(UserFile("0.profile"));
    MainMenu& m = MakeMenu();
    m.Command("selectprofile", "1");
    Events();
    m.Command("playgame", "");
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(m.bStarting);
    EXPECT_FALSE(m.bBonusChapter);
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), before);

    // The first start of a profile marks the difficulty and saves it.
    m.Command("newprofile", "New");
    Events();
    m.Command("playgame", "");
    EXPECT_EQ(Events(), "_difficultyselected ");
    ValueStore written;
    // Number 0 belongs to "Old", so the new profile went to 1.profile.
    ASSERT_TRUE(written.Load("1.profile"));
    EXPECT_EQ(written.ReadNumber("bDifficultySelected"), 1);
}

TEST_F(MainMenuTest, StartingTakesOneSecondBeforeTheGameIsMade)
{
    StartMenuApp();
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "Ned");
    // "newprofile" has written this store already; removing it lets the test see when it is
    // written again.
    std::remove(UserFile("last.profile").c_str());
    m.Command("playgame", "");
    for (int i = 0; i < 3; ++i)
        m.Update(25);
    // Each step of 25 adds 0.25, so three make 0.75 and the fourth reaches 1, the point where the
    // game is made.
    EXPECT_FLOAT_EQ(m.fTransition, 0.75f);
    EXPECT_EQ(ReadTestFile(UserFile("last.profile")), "");
    m.Update(25);
    EXPECT_FLOAT_EQ(m.fTransition, 1);
    // The last-profile store is written as the game is made.
    EXPECT_NE(ReadTestFile(UserFile("last.profile")).find("Ned"), std::string::npos);
    m.Update(5);
    // The transition is not held at 1: a step of 5 takes it on to 1.05.
    EXPECT_FLOAT_EQ(m.fTransition, 1.05f);
}

TEST_F(MainMenuTest, ReturnToTheMenuWaitsForTheLastDialog)
{
    WriteScene("note", Obj(R"(name="text")"));
    StartMenuApp();
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "Ret");
    // Set in memory only, so finding 77 in the file later proves that the return saved the
    // profile.
    m.mProfile.fGlobalTime = 77;
    m.bReturnToMenu = true;
    m.fMenuFade = 0;
    // With false as its second argument ShowDialog returns at once and leaves the dialog open, so
    // the test can go on.
    ASSERT_EQ(Kite::ShowDialog("note", false, true), 0);
    Events();
    m.Update(1);
    EXPECT_TRUE(m.bReturnToMenu);
    EXPECT_EQ(Events(), "");
    Kite::EndDialog("note", 0);
    m.Update(1); // deletes the dialog first, then returns
    EXPECT_FALSE(m.bReturnToMenu);
    EXPECT_EQ(Events(), "_enter ");
    // The return sets the fade back to 1 and the same update already takes off 0.01.
    EXPECT_NEAR(m.fMenuFade, 0.99f, 1e-4);
    // Saved, and the summary kept (it was not reset: the name was set).
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_FLOAT_EQ(written.ReadNumber("fGlobalTime"), 77);
}

TEST_F(MainMenuTest, ReturnWithoutANameTakesTheDefaultAndResetsTheSummary)
{
    dir.Write("default.xml", R"(<variables><string name="DEFAULT_PLAYER" val="Guest"/></variables>)");
    StartMenuApp();
    MainMenu& m = MakeMenu();
    m.mProfileName.clear();
    // A time left over from no named player: it must not be carried into the default player's
    // profile.
    m.mProfile.fGlobalTime = 30;
    m.bReturnToMenu = true;
    m.Update(1);
    EXPECT_EQ(m.mProfileName, "Guest");
    EXPECT_FLOAT_EQ(m.mProfile.fGlobalTime, 0);
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Guest");
}

TEST_F(MainMenuTest, ClicksGoToTheTopDialogOnlyWhileItWaits)
{
    WriteScene("ask", Obj(R"(name="yes" x="50" y="50")"));
    dir.Write("data/lua/ask.lua", R"(
        class_ask = {}
        function class_ask._mousedown() events = events .. 'ask ' end
        function class_ask._mousemove() moves = (moves or 0) + 1 end
    )");
    // Replaces the fixture's script, which has no mouse handler. Both scripts append to the same
    // string, so one read shows who got the click. It must be written before MakeMenu loads the
    // scene.
    dir.Write("data/lua/mainmenu.lua", R"(
        class_mainmenu = {}
        events = ''
        function class_mainmenu._mousedown() events = events .. 'menu ' end
    )");
    MainMenu& m = MakeMenu();
    m.MouseDown(10, 10, 1);
    EXPECT_EQ(Events(), "menu ");
    ASSERT_EQ(Kite::ShowDialog("ask", false, true), 0);
    m.MouseDown(10, 10, 1);
    EXPECT_EQ(Events(), "ask ");
    // A result other than -1 means the dialog has its answer. From then on a click is swallowed:
    // it reaches neither the dialog nor the menu beneath.
    Kite::gDialogStack.back()->mPendingResult = 1; // closing
    m.MouseDown(10, 10, 1);
    EXPECT_EQ(Events(), "");
    m.MouseMove(10, 10); // moves still reach it
    EXPECT_EQ(GetLuaNumber("moves"), 1);
}

} // namespace
