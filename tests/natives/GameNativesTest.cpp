/*
 * Runs the script functions that need a running game and checks the flags, screens, items and Lua
 * globals they change. The fixture installs its menu as the game menu, starts the game and makes
 * scene 0 with its object "door" current. Game calls reach the game through the installed menu, so
 * they answer nil once it is removed. Some calls send events to scenes while they run, and the
 * tests check that the script's own scene and object are current again afterwards.
 */
#include "game/ScreenFixture.h"

#include "base/SoundEvents.h"
#include "game/GameMenu.h"

#include <string>
#include <vector>

// The script functions against a real running game: the test's menu holds
// it, so that the game is reached as the application reaches it.
namespace {

class GameNativesTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Kite::InstallGameMenu(&menu);
        Start();
        SetLuaContext(&Scene(0), Scene(0).FindObject("door"));
    }
    // The held item is let go while the game still exists; the check on game covers a SetUp that
    // stopped before there was one.
    void TearDown() override
    {
        if (game)
            Screens().mHeldItem = nullptr;
        SetLuaContext(nullptr, nullptr);
        Kite::RemoveGameMenu(&menu);
        ScreenTest::TearDown();
    }
    bool Lua(const std::string& text) { return RunLuaString(text); }
};

TEST_F(GameNativesTest, ExecuteCmdRunsOneCommandAndAnswersAFloat)
{
    ASSERT_TRUE(Lua("r1 = executecmd('SET', 'bell') r2 = math.type(r1) r3 = executecmd('ifset', 'nothing')"));
    EXPECT_EQ(LuaText("r1"), "1.0");
    EXPECT_EQ(LuaText("r2"), "float");
    // A condition that does not hold answers 0.0, which differs from the nil given without a game.
    EXPECT_EQ(LuaText("r3"), "0.0");
    EXPECT_TRUE(Flag("bell"));
    EXPECT_EQ(gLuaScene, &Scene(0));

    // Without a running game there is no answer.
    Kite::RemoveGameMenu(&menu);
    ASSERT_TRUE(Lua("r4 = executecmd('SET', 'other') r5 = getparam('location') r6 = getitem()"));
    EXPECT_EQ(LuaText("r4"), "<nil>");
    EXPECT_EQ(LuaText("r5"), "<nil>");
    EXPECT_EQ(LuaText("r6"), "<nil>");
    EXPECT_FALSE(Flag("other"));
}

TEST_F(GameNativesTest, GetParamLocationAndHint)
{
    // The expected answer is asked of the game itself, so the test does not depend on whether the
    // cellar has a hint. Screen 2 is the cellar.
    const bool cellarHint = Screens().FindHint(2, false);
    ASSERT_TRUE(Lua("r1 = getparam('LOCATION') r2 = getparam('hint', 'cellar') r3 = math.type(r2)"
                    " r4 = getparam('hint', 'nowhere') r5 = getparam('weather') r6 = getparam()"));
    EXPECT_EQ(LuaText("r1"), "ROOM");
    EXPECT_EQ(LuaText("r2"), cellarHint ? "1.0" : "0.0");
    EXPECT_EQ(LuaText("r3"), "float");
    EXPECT_EQ(LuaText("r4"), "<nil>");
    EXPECT_EQ(LuaText("r5"), "<nil>");
    EXPECT_EQ(LuaText("r6"), "<nil>");

    // A close-up answers its parent screen.
    Screens().ChangeScreen(1);
    Settle();
    // Makes sure that screen 1 is a close-up; otherwise "ROOM" below would prove nothing about
    // parents.
    ASSERT_TRUE(ActiveIsCloseUp());
    ASSERT_TRUE(Lua("r1 = getparam('location')"));
    EXPECT_EQ(LuaText("r1"), "ROOM");
}

TEST_F(GameNativesTest, CmdWordsReachTheScreensAndThenTheMenu)
{
    ASSERT_TRUE(Lua("cmd('LOCK') r1 = 1"));
    EXPECT_TRUE(Screens().bLocked);
    ASSERT_TRUE(Lua("cmd('unlock') cmd('NavBack')"));
    EXPECT_FALSE(Screens().bLocked);
    EXPECT_TRUE(Screens().bNavBack);
    ASSERT_TRUE(Lua("cmd('nonavback') cmd('itemlocation', 5.9, '7') cmd('mine', 3)"));
    EXPECT_FALSE(Screens().bNavBack);
    // 5.9 is truncated to 5 and the text '7' is read as a number.
    EXPECT_EQ(game->mSpawnX, 5);
    EXPECT_EQ(game->mSpawnY, 7);
    // The menu hears the words as the script wrote them, including those the screens acted on. It
    // gets the first argument as untruncated text, empty if there is none, and not the second.
    EXPECT_EQ(menu.commands, std::vector<std::string>({"LOCK|", "unlock|", "NavBack|", "nonavback|",
                                                       "itemlocation|5.9", "mine|3"}));
}

TEST_F(GameNativesTest, ConsoleRunsCommandTextAndPutsTheContextBack)
{
    ASSERT_TRUE(Lua("console('SET=f2 SET=f3') r1 = scene"));
    EXPECT_TRUE(Flag("f2"));
    EXPECT_TRUE(Flag("f3"));
    EXPECT_EQ(gLuaScene, &Scene(0));
    EXPECT_EQ(gLuaObject, Scene(0).FindObject("door"));
    // Without a current scene the console does nothing.
    SetLuaContext(nullptr, nullptr);
    ASSERT_TRUE(Lua("console('SET=f4')"));
    EXPECT_FALSE(Flag("f4"));
}

// The hint search of another screen, SPAWN actions and the game commands
// of the menu's words send scene events (which make their scene current):
// afterwards the script works on its own scene and object again.
TEST_F(GameNativesTest, GetParamAndCmdPutTheContextBack)
{
    Kite::ScriptAction spawn;
    spawn.mName = "SPAWN";
    // The commands are filled in before push_back, which stores a copy of the action.
    Kite::Player::ParseCommands("ACTION=_ping", *spawn.mCommands);
    ASSERT_NE(Item("INIT"), nullptr);
    Item("INIT")->mActions.push_back(spawn);
    // The menu answers "mine" by running a game command while cmd is still at work, which changes
    // the context underneath the calling script.
    menu.onCommand = [this](const std::string& text) {
        if (text == "mine")
            Run("ACTION=_ping");
    };
    McfObject* door = Scene(0).FindObject("door");
    for (const char* call : {"getparam('hint', 'cellar')", "cmd('itemlocation', 3, 4)", "cmd('mine')"}) {
        SCOPED_TRACE(call);
        // Set again for each call, so that a context lost by one does not spoil the next.
        SetLuaContext(&Scene(0), door);
        // The lookup runs in the same chunk, so it shows that the context is back before the
        // script's next statement, not just after the script ends.
        ASSERT_TRUE(Lua(std::string(call) + " r1 = findobject('door')"));
        EXPECT_EQ(gLuaScene, &Scene(0));
        EXPECT_EQ(gLuaObject, door);
        EXPECT_EQ(LuaText("r1"), std::to_string(door->mIndex));
    }
}

TEST_F(GameNativesTest, SetMcfFindsTheActiveScreenAndScreensByName)
{
    // Starting with no scene, the one found below can only come from setmcf.
    SetLuaContext(nullptr, nullptr);
    ASSERT_TRUE(Lua("setmcf('Current')"));
    EXPECT_EQ(gLuaScene, &Scene(0));
    EXPECT_EQ(gLuaObject, nullptr);
    ASSERT_TRUE(Lua("setmcf('cellar')"));
    EXPECT_EQ(gLuaScene, &Scene(2));
}

TEST_F(GameNativesTest, ActionWithoutUnderscoreRunsTheGamesAction)
{
    ASSERT_TRUE(Lua("action('CLICK')"));
    EXPECT_TRUE(Flag("bottle")); // the first item of the screen with the action
    EXPECT_EQ(gLuaScene, &Scene(0));
    EXPECT_EQ(gLuaObject, Scene(0).FindObject("door"));
}

TEST_F(GameNativesTest, GetItemGivesTheHeldNameOrAnItemsCounters)
{
    ASSERT_TRUE(Lua("r1 = getitem()"));
    EXPECT_EQ(LuaText("r1"), "<nil>");
    Screens().mHeldItem = Item("key");
    ASSERT_NE(Screens().mHeldItem, nullptr);
    ASSERT_FALSE(game->mItems.empty());
    const Kite::ScriptItem& first = game->mItems[0];
    // 2.0 is a float and no index, so it gives the held name like a call without arguments; the
    // integer 0 gives a table. An index past the end gives nil, not the held name.
    ASSERT_TRUE(Lua("r1 = getitem() r2 = getitem(2.0) local t = getitem(0)"
                    " r3 = t.name r4 = t.use r5 = math.type(t.max) r6 = t.plus r7 = t.ce r8 = getitem(999)"));
    EXPECT_EQ(LuaText("r1"), "key");
    EXPECT_EQ(LuaText("r2"), "key");
    EXPECT_EQ(LuaText("r3"), first.mName);
    EXPECT_EQ(LuaText("r4"), std::to_string(first.mUseCount) + ".0");
    EXPECT_EQ(LuaText("r5"), "float");
    // plus packs two facts into one number: 0 without a zoom screen, 1 with one, and 2 if mPlus is
    // set as well.
    EXPECT_EQ(LuaText("r6"), first.mZoomScreen < 0 ? "0.0" : (first.mPlus ? "2.0" : "1.0"));
    EXPECT_EQ(LuaText("r7"), first.bBonus ? "1.0" : "0.0");
    EXPECT_EQ(LuaText("r8"), "<nil>");
}

TEST_F(GameNativesTest, SetObjectFxGoesThroughTheGamesCommand)
{
    McfObject& bottle = Object("bottle_2");
    ASSERT_EQ(bottle.mFx, nullptr);
    ASSERT_TRUE(Lua("setobject('bottle_2', { fx = 'GLOW' })"));
    // The effect may end up in either field, so one of them is enough here, while both must be
    // empty after "NULL".
    EXPECT_TRUE(bottle.mFx != nullptr || bottle.mEffect != nullptr);
    // The command's own words: "NULL" takes the effect away.
    ASSERT_TRUE(Lua("setobject('bottle_2', { fx = 'NULL' })"));
    EXPECT_EQ(bottle.mFx, nullptr);
    EXPECT_EQ(bottle.mEffect, nullptr);
}

} // namespace
