/*
 * Checks how a line of commands is run: which commands conditions, ELSE, BREAK and '#' let
 * through, what DELAY puts off, and what becomes of words that are no keyword. Most checks use
 * SET, because the list of story flags then shows which commands ran and in what order.
 */
#include "GameFixture.h"

namespace {

class CommandRunnerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The object b is disabled so that IFENABLED=b fails.
        WriteScene("room", Obj("x") + Obj("y") + Obj("b", "", "", "disabled=\"true\""));
        WriteList({"room"});
        StartGame();
    }
};

struct RunCase {
    std::vector<std::string> flagsBefore;
    std::string text;
    std::vector<std::string> flagsAfter;
};

TEST_F(CommandRunnerTest, ConditionsElseBreakAndStop)
{
    // A failed condition skips the next command that is not a condition, so conditions in a row
    // must all hold. ELSE right after a failed one runs the next command and skips the one after
    // it. BREAK and '#' have no effect when they are skipped.
    const RunCase cases[] = {
        {{}, "SET=x", {"x"}},
        {{}, "IFSET=a IFENABLED=b SET=x SET=y", {"y"}},
        {{"a"}, "IFSET=a IFCLEAR=c SET=x SET=y", {"a", "x", "y"}},
        {{}, "IFRND=0 SET=x SET=y", {"y"}},
        {{}, "IFSET=a ELSE SET=x SET=y", {"x"}},
        {{"a"}, "IFSET=a ELSE SET=x SET=y", {"a", "y"}},
        {{}, "IFSET=a SET=x ELSE SET=y SET=z", {"y", "z"}},
        {{}, "BREAK SET=x", {}},
        {{}, "IFSET=a BREAK SET=x", {"x"}},
        {{}, "#SET=x SET=y", {"x"}},
        {{}, "IFSET=a #SET=x SET=y", {"y"}},
        {{}, "IFSET=a ELSE #SET=x SET=y SET=z", {"x", "z"}},
        // A command that is no condition but fails skips the next one.
        {{}, "SFX=no_such_sound SET=x SET=y", {"y"}},
        {{}, "QUIT SET=x SET=y", {"y"}},
        // A skipped ELSE branch leaves the runner running.
        {{"a"}, "IFSET=a ELSE BREAK SET=y", {"a", "y"}},
    };
    for (const RunCase& c : cases) {
        game->mStoryFlags = c.flagsBefore;
        EXPECT_TRUE(Run(c.text)) << c.text;
        EXPECT_EQ(game->mStoryFlags, c.flagsAfter) << c.text;
    }
    EXPECT_FALSE(Run(""));
}

TEST_F(CommandRunnerTest, ElseBranchOnObjects)
{
    for (bool set : {false, true}) {
        game->mStoryFlags.clear();
        if (set)
            game->mStoryFlags.push_back("a");
        // Starts with x hidden and y shown. Without the flag x is shown and HIDENOW=y is skipped,
        // so both end visible; with it SHOWNOW=x is skipped and y is hidden, so both end hidden.
        Run("HIDENOW=x SHOWNOW=y");
        Run("IFSET=a ELSE SHOWNOW=x HIDENOW=y");
        EXPECT_EQ(Object("x").bHidden, set);
        EXPECT_EQ(Object("y").bHidden, set);
    }
}

TEST_F(CommandRunnerTest, DelayQueuesTheNextCommandInEveryState)
{
    Run("IFSET=a DELAY=2 SET=x SET=y");
    EXPECT_TRUE(game->mStoryFlags.empty()) << "SET=y is skipped: IFSET failed";
    ASSERT_EQ(game->DelayedCommandCount(), 1);
    EXPECT_FLOAT_EQ(game->DelayedCommandAt(0)->fSeconds, 2);
    EXPECT_EQ(game->DelayedCommandAt(0)->mCommand.mArgument, "x");
    // 150 hundredths leave half a second of the two; the next 60 use it up.
    game->UpdateDelayedCommands(150);
    EXPECT_FALSE(Flag("x"));
    game->UpdateDelayedCommands(60);
    EXPECT_TRUE(Flag("x"));
    EXPECT_EQ(game->DelayedCommandCount(), 0);

    // A pending ELSE stays pending past the queued command.
    game->mStoryFlags.clear();
    // The delay takes q, y runs as the ELSE branch and z is skipped.
    Run("IFSET=a ELSE DELAY=1 SET=q SET=y SET=z");
    EXPECT_EQ(game->mStoryFlags, (std::vector<std::string>{"y"}));
    EXPECT_EQ(game->DelayedCommandCount(), 1);
    game->ClearDelayedCommands();

    // A DELAY that is the last command queues nothing.
    Run("SET=w DELAY=3");
    EXPECT_EQ(game->DelayedCommandCount(), 0);
    EXPECT_TRUE(Flag("w"));
}

TEST_F(CommandRunnerTest, PlainWordsCallScriptFunctionsOrSetStrings)
{
    ASSERT_TRUE(RunLuaString("function score(v) scored = v end"));
    Run("SCORE=12 MOOD=calm NOVALUE");
    EXPECT_EQ(LuaText("scored"), "12");
    EXPECT_EQ(app->GetString("MOOD"), "calm");
    EXPECT_EQ(app->GetString("SCORE"), "");
    EXPECT_EQ(app->GetString("NOVALUE"), "");
    // Joining nil would be a Lua error, so "[]" proves that the function gets an empty string.
    ASSERT_TRUE(RunLuaString("function novalue(v) got = '[' .. v .. ']' end"));
    Run("novalue");
    EXPECT_EQ(LuaText("got"), "[]");
    // The value keeps further '=' characters.
    Run("MOOD=a=b");
    EXPECT_EQ(app->GetString("MOOD"), "a=b");
}

} // namespace
