// Scripts that never end, run by the frame loop where the game runs them: a
// scene's handler, a function the engine calls by name, a delayed script
// and a dialog's handler in the frames nested in a script's wait. Each is
// stopped in every frame, named in the log once, the frames go on and a
// quit request (a window close) ends the loop.
// Each case runs in a child that must end in time, so that a script that
// is not stopped fails instead of hanging.
#include "MenuFixture.h"

#include "script/LuaWorkBudget.h"
#include "support/BoundedChild.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

class EndlessScriptFrameTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        WriteScene("hall", Obj(R"(name="door")"));
        dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
        dir.Write("data/xml/res.xml", "<scripts><script name=\"hall\"/></scripts>");
        // The dialog spins while "spinning" is set.
        WriteScene("ask", Obj(R"(name="yes")"));
        dir.Write("data/lua/ask.lua", "class_ask = {} function class_ask._update() while spinning do end end");
    }

    // Starts a game from the menu and waits until it runs.
    void PlayGame()
    {
        Kite::MainMenu& m = *Menu();
        m.Command("newprofile", "Ned");
        m.Command("playgame", "");
        for (int i = 0; i < 1000 && (m.bStarting || !m.mPlayer); ++i)
            ASSERT_TRUE(RunFrame());
        ASSERT_NE(m.mPlayer, nullptr);
    }
};

TEST_F(EndlessScriptFrameTest, EachIsStoppedInEveryFrameAndLoggedOnceAndQuitEndsTheLoop)
{
    struct Case {
        const char* what;
        std::function<void()> start;
        const char* logged;
    };
    const Case cases[] = {
        {"a scene's handler",
         [] { ASSERT_TRUE(RunLuaString("function class_mainmenu._update() while true do end end")); },
         "class_mainmenu._update"},
        {"a function called by name",
         [this] {
             PlayGame();
             ASSERT_TRUE(RunLuaString("function globalupdate() while true do end end"));
         },
         "globalupdate"},
        {"a function called by name while drawing",
         [this] {
             PlayGame();
             ASSERT_TRUE(RunLuaString("function globaldraw() while true do end end"));
         },
         "globaldraw"},
        {"a delayed script",
         [] {
             // Queued by the menu's handler, and again by itself every time.
             ASSERT_TRUE(RunLuaString("function again() delay(0, 'again() while true do end') end "
                                      "function class_mainmenu._update() if not queued then queued = 1 again() end end"));
         },
         "delay"},
        {"a dialog's handler in a script's wait",
         [this] {
             // The menu's handler waits for the dialog, which spins in the
             // first two frames of the wait and then ends.
             ASSERT_TRUE(RunLuaString("spinning = true function class_mainmenu._update() "
                                      "if not asked then asked = 1 answer = domodal('ask') end end"));
             hook.hook = [this](float) {
                 if (hook.frames == 4) {
                     RunLuaString("spinning = false");
                     Kite::EndDialog("ask", 7);
                 }
             };
         },
         "class_ask._update"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(EndsWithin(120s, [&] {
            StartGameLoop();
            ASSERT_NO_FATAL_FAILURE(c.start());
            LogCapture log(LogCapture::Written::Forgotten);
            hook.frames = 0;
            for (int frame = 0; frame < 3; ++frame)
                ASSERT_TRUE(RunFrame()) << c.what << ": frame " << frame;
            EXPECT_GE(hook.frames, 3) << c.what;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            EXPECT_FALSE(RunFrame()) << c.what;
            EXPECT_EQ(log.Count({c.logged, ": ran " + std::to_string(kLuaInstructionBudget) +
                                               " Lua instructions in one call"}),
                      1)
                << c.what << "\n"
                << log.All();
        })) << c.what;
    }
}

TEST_F(EndlessScriptFrameTest, TheWaitingScriptGoesOnWhenTheDialogEnds)
{
    EXPECT_TRUE(EndsWithin(120s, [&] {
        StartGameLoop();
        // The waiting script runs less than a budget; the dialog's frames
        // run more.
        const std::string part = std::to_string(kLuaInstructionBudget * 2 / 5);
        ASSERT_TRUE(RunLuaString("spinning = true function class_mainmenu._update() "
                                 "if not asked then asked = 1 for i = 1, " + part +
                                 " do end answer = domodal('ask') for i = 1, " + part + " do end done = 1 end end"));
        hook.hook = [this](float) {
            if (hook.frames == 4) {
                RunLuaString("spinning = false");
                Kite::EndDialog("ask", 7);
            }
        };
        ASSERT_TRUE(RunFrame());
        EXPECT_GT(hook.frames, 3) << "the frames nested in the wait";
        EXPECT_EQ(GetLuaNumber("answer"), 7);
        EXPECT_EQ(GetLuaNumber("done"), 1) << "the frames of the wait are not the waiting script's";
        EXPECT_TRUE(Kite::gDialogStack.empty());
        ASSERT_TRUE(RunFrame());
    }));
}

} // namespace
