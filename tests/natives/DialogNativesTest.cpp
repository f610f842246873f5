#include "menu/MenuFixture.h"

#include <string>

// "domodal", "endmodal" and the dialog test of "findobjectat" on the real
// dialogs, with the application's frame loop running nested frames.
namespace {

class DialogNativesTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        WriteScene("ask", Obj(R"(name="yes" x="683" y="384")"));
        WriteScene("note", Obj(R"(name="text")"));
        WriteScene("desk", Obj(R"(name="pen" x="50" y="50")") + Obj(R"(name="ink" x="70" y="50")"));
    }
    void TearDown() override
    {
        SetLuaContext(nullptr, nullptr);
        desk.reset();
        MenuTest::TearDown();
    }
    // The scene the script calls come from, with "ink" as its object.
    void UseDesk()
    {
        desk = Load("desk");
        desk->bRectHitTest = true;
        SetLuaContext(desk.get(), desk->FindObject("ink"));
    }
    std::unique_ptr<Kite::McfFile> desk;
};

TEST_F(DialogNativesTest, ModalDialogAnswersItsIntegerResultAndTheContextComesBack)
{
    StartGameLoop();
    UseDesk();
    hook.hook = [&](float) {
        if (hook.frames == 5) {
            // A nested frame runs other scripts with other contexts.
            SetLuaContext(nullptr, nullptr);
            ASSERT_TRUE(RunLuaString("endmodal('ask', 3.9)"));
        }
    };
    hook.frames = 0;
    ASSERT_TRUE(RunLuaString("r1 = domodal('ask') r2 = math.type(r1)"));
    EXPECT_EQ(GlobalText("r1"), "3");
    EXPECT_EQ(GlobalText("r2"), "integer");
    EXPECT_EQ(gLuaScene, desk.get());
    EXPECT_EQ(gLuaObject, desk->FindObject("ink"));
    EXPECT_TRUE(Kite::gDialogStack.empty());
}

TEST_F(DialogNativesTest, DialogThatIsNotModalAnswersZeroAndCoversTheScene)
{
    StartGameLoop();
    UseDesk();
    ASSERT_TRUE(RunLuaString("r0 = findobjectat(50, 50) r1 = domodal('note', 0) r2 = domodal('no such dialog', 0)"
                             " r3 = findobjectat(50, 50) r4 = domodal()"));
    EXPECT_EQ(GlobalText("r0"), "0");
    EXPECT_EQ(GlobalText("r1"), "0");
    EXPECT_EQ(GlobalText("r2"), "-1");
    EXPECT_EQ(GlobalText("r3"), "<nil>"); // the dialog is on top
    EXPECT_EQ(GlobalText("r4"), "<nil>");
    ASSERT_EQ(Kite::gDialogStack.size(), 1u);
    Kite::DialogModal* note = Kite::gDialogStack.back();

    // The dialog itself still finds its objects.
    SetLuaContext(note, nullptr);
    ASSERT_TRUE(RunLuaString("r5 = findobjectat(0, 0)"));
    SetLuaContext(desk.get(), nullptr);
    ASSERT_TRUE(RunLuaString("endmodal('NOTE', 1) endmodal('note', 'x')"));
    EXPECT_TRUE(Kite::gDialogStack.empty());
    EXPECT_EQ(note->mPendingResult, 0);
    ASSERT_TRUE(RunLuaString("r6 = findobjectat(50, 50)"));
    EXPECT_EQ(GlobalText("r6"), "0");
}

} // namespace
