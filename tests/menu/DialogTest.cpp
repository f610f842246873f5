/*
 * Checks how dialogs open, fade, give their answer and get deleted, mostly through the running
 * frame loop. A modal ShowDialog runs frames itself and returns only when the dialog has a result,
 * so the tests act from hook.hook, which is called during those frames and picks its moment by
 * hook.frames. Open dialogs stand on gDialogStack, and an ended non-modal one waits on
 * gClosedDialogs until a later frame deletes it. The counter is set to zero just before the call
 * under test, so frame numbers count from there.
 */
#include "MenuFixture.h"

#include <SDL.h>

namespace {

using Kite::gClosedDialogs;
using Kite::gDialogStack;

class DialogTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        WriteScene("ask", Obj(R"(name="yes")"));
        WriteScene("note", Obj(R"(name="text")"));
    }
};

TEST_F(DialogTest, ModalDialogAnswersItsResultAfterHalfASecondOfFade)
{
    StartGameLoop();
    int endedAt = -1;
    float fadeAtEnd = 0, timeToAnswer = 0;
    // At frame 80 the fade is read before the dialog is ended. Later frames add up their steps
    // until ShowDialog returns, which gives the time the answer took.
    hook.hook = [&](float step) {
        if (hook.frames == 80) {
            fadeAtEnd = Kite::TopDialog()->fFade;
            Kite::EndDialog("ask", 3);
            endedAt = hook.frames;
        } else if (endedAt > 0) {
            timeToAnswer += step;
        }
    };
    hook.frames = 0;
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), 3);
    EXPECT_FLOAT_EQ(fadeAtEnd, 1.0f); // faded in within the first 50 frames
    // 0.02 per hundredth of a second: fifty hundredths to fade out.
    EXPECT_NEAR(timeToAnswer, 50, 1.5);
    EXPECT_TRUE(gDialogStack.empty());
}

TEST_F(DialogTest, NonModalDialogAnswersZeroAndLeavesInTheSameFrame)
{
    StartGameLoop();
    EXPECT_EQ(Kite::ShowDialog("note", false, true), 0);
    ASSERT_EQ(gDialogStack.size(), 1u);
    // The pointer is kept to show that the same object moves from one list to the other. It may be
    // used only until the RunFrame below, which deletes the dialog.
    Kite::DialogModal* note = gDialogStack.back();
    EXPECT_FALSE(Kite::IsModalDialogOpen());
    Kite::EndDialog("note", 4);
    EXPECT_TRUE(gDialogStack.empty());
    ASSERT_EQ(gClosedDialogs.size(), 1u);
    EXPECT_EQ(gClosedDialogs.back(), note);
    EXPECT_EQ(note->mPendingResult, 4);
    ASSERT_TRUE(RunFrame()); // the menu's next update deletes it
    EXPECT_TRUE(gClosedDialogs.empty());
}

TEST_F(DialogTest, PendingResultBeforeTheFirstUpdateEndsItOnThatUpdate)
{
    StartGameLoop();
    hook.hook = [&](float) {
        // The fade is still 0 here, so there is nothing to fade out and the answer comes in this
        // very frame.
        if (hook.frames == 1)
            Kite::EndDialog("ask", 5);
    };
    hook.frames = 0;
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), 5);
    EXPECT_EQ(hook.frames, 1);
}

TEST_F(DialogTest, ScriptTimeStandsStillWhileAModalDialogWaits)
{
    StartGameLoop();
    double gtBefore = 0, gtDuring = 0, dtDuring = 0;
    GetLuaNumber("gt", gtBefore);
    hook.hook = [&](float) {
        if (hook.frames == 30) {
            GetLuaNumber("gt", gtDuring);
            GetLuaNumber("dt", dtDuring);
            Kite::EndDialog("ask", 1);
        }
    };
    hook.frames = 0;
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), 1);
    // The script clock gt must not move at all during the wait, while dt stays above zero because
    // the nested frames still have a step.
    EXPECT_DOUBLE_EQ(gtDuring, gtBefore);
    EXPECT_GT(dtDuring, 0);
}

TEST_F(DialogTest, QuitWhileAModalDialogWaitsAnswersMinusOneAndEndsTheOuterFrame)
{
    StartGameLoop();
    // The dialog is opened from inside a frame's update, as a script does.
    int answer = 0, afterAnswer = 0;
    // The hook is entered again while its first call is still waiting: frame 1 is the outer frame,
    // and frame 4 is one of those ShowDialog runs inside it.
    hook.hook = [&](float) {
        if (hook.frames == 1) {
            answer = Kite::ShowDialog("ask", true, true);
            ++afterAnswer;
        } else if (hook.frames == 4) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    hook.frames = 0;
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(afterAnswer, 1); // the outer frame finished its update
    // The nested frame takes the quit event off the queue, so the request has to be kept for the
    // outer frame to return false as well.
    EXPECT_TRUE(QuitRequestKept());
    EXPECT_FALSE(app->bQuit); // the program's shutdown has not run: it runs once, after the loop
    // A dialog opened after the quit answers at once.
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), -1);
    EXPECT_TRUE(gDialogStack.empty());
}

TEST_F(DialogTest, DialogWithoutSceneOrScriptIsNotShown)
{
    StartGameLoop();
    EXPECT_EQ(Kite::ShowDialog("nothing", true, true), -1);
    EXPECT_TRUE(gDialogStack.empty());
    // Its script alone can end it, so it is shown.
    dir.Write("data/lua/scripted.lua", "class_scripted = {}");
    EXPECT_EQ(Kite::ShowDialog("scripted", false, true), 0);
    EXPECT_EQ(gDialogStack.size(), 1u);
}

TEST_F(DialogTest, ModalDialogsNestAtMostSixteenDeep)
{
    StartGameLoop();
    std::vector<int> answers;
    int deepest = 0;
    hook.hook = [&](float) {
        deepest = std::max(deepest, Kite::ModalWaitDepth());
        // Every nested frame opens one more dialog until ShowDialog refuses with -1. That refusal
        // is stored first, and from then on the hook opens no more.
        if (answers.empty() && Kite::ModalWaitDepth() < 17) {
            const int answer = Kite::ShowDialog("ask", true, true);
            if (answer == -1 || !answers.empty()) {
                // As each wait ends, its own result is added too and the dialogs still open are
                // given theirs again, until the stack is empty.
                answers.push_back(answer);
                // End them all from the top down.
                for (Kite::DialogModal* open : gDialogStack)
                    open->mPendingResult = 2;
            }
        }
    };
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(deepest, Kite::kMaxModalDepth);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.front(), -1);
    EXPECT_TRUE(gDialogStack.empty());
}

TEST_F(DialogTest, DialogEndedDuringANestedWaitIsDeletedByTheOutermostFrame)
{
    StartGameLoop();
    ASSERT_EQ(Kite::ShowDialog("note", false, true), 0);
    bool keptDuringWait = false;
    hook.hook = [&](float) {
        if (hook.frames == 2)
            Kite::EndDialog("note", 0);
        if (hook.frames == 5) {
            // The note ended in frame 2, and the nested frames since then must not have deleted
            // it. That is left to the RunFrame below, outside the wait.
            keptDuringWait = gClosedDialogs.size() == 1;
            Kite::EndDialog("ask", 1);
        }
    };
    hook.frames = 0;
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), 1);
    EXPECT_TRUE(keptDuringWait);
    EXPECT_EQ(gClosedDialogs.size(), 1u);
    ASSERT_TRUE(RunFrame());
    EXPECT_TRUE(gClosedDialogs.empty());
}

// Escape reaches the topmost dialog's script as "_menupressed", once the
// dialog waits for an answer; other characters do not.
TEST_F(DialogTest, EscapeReachesTheTopmostDialogsScript)
{
    // The handler both counts and answers, so the result tells who ended the dialog: 5 is the
    // script, 9 the fallback in the hook.
    dir.Write("data/lua/ask.lua", R"(
        class_ask = {}
        heard = 0
        function class_ask._menupressed()
            heard = heard + 1
            endmodal("ask", 5)
        end
    )");
    StartGameLoop();
    hook.hook = [&](float) {
        if (hook.frames == 10)
            app->mWidgetManager->KeyChar('x');
        if (hook.frames == 20 || hook.frames == 21)
            app->mWidgetManager->KeyChar(27);
        if (hook.frames == 200) // unheard, the dialog is ended otherwise
            Kite::EndDialog("ask", 9);
    };
    hook.frames = 0;
    EXPECT_EQ(Kite::ShowDialog("ask", true, true), 5);
    double heard = 0;
    GetLuaNumber("heard", heard);
    EXPECT_EQ(heard, 1) << "the second Escape came while it closed";
    EXPECT_TRUE(gDialogStack.empty());
}

TEST_F(DialogTest, UpdateAndDrawFollowTheFade)
{
    StartMenuApp();
    // The dialog is updated by hand here, so the steps are exact and no frame loop takes part.
    Kite::DialogModal dialog("ask", true, true);
    dialog.Update(5); // 0.02 of fade per hundredth of a second
    EXPECT_FLOAT_EQ(dialog.fFade, 0.1f);
    dialog.Draw(nullptr);
    // A fade of 0.1 of 255 is 25.5, cut down to 25.
    EXPECT_EQ(dialog.mAlpha, 25);
    EXPECT_FLOAT_EQ(dialog.fOffsetX, static_cast<float>(app->mWidth / 2 - app->mGameWidthNoWidescreen / 2));
    dialog.mPendingResult = 6;
    // With a result pending the fade runs backwards: 0.1 less 2 x 0.02 leaves 0.06, and mResult
    // stays -1 as long as some fade is left.
    dialog.Update(2);
    EXPECT_FLOAT_EQ(dialog.fFade, 0.06f);
    EXPECT_EQ(dialog.mResult, -1);
    // 4 x 0.02 is more than the 0.06 left, so the fade stops at exactly 0 and the pending 6
    // becomes the result.
    dialog.Update(4);
    EXPECT_EQ(dialog.mResult, 6);
    EXPECT_EQ(dialog.fFade, 0.0f);
}

} // namespace
