/*
 * Runs the frame loop one RunFrame call at a time against an SDL window and checks what reaches
 * the widgets and the global window, touch and zoom state. A test pushes events onto SDL's queue,
 * calls RunFrame, then reads the recording widget's log or the globals. Time comes from a clock
 * that the test and the widget move by hand, so sleeps and frame lengths are exact numbers. The
 * fixture resets the globals before each test because RunFrame carries them from one frame to the
 * next. A second fixture puts a scripted game on the same loop to show that endless scripts cannot
 * hold up a frame.
 */
#include "app/AppBase.h"
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Widget.h"
#include "app/WidgetManager.h"
#include "base/Globals.h"
#include "game/Player.h"
#include "script/LuaHost.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A clock that moves only when the frame sleeps or a test says so.
class FixedClock : public FrameClock {
public:
    uint32_t Ticks() override { return now; }
    // A sleep moves the clock on, so the loop's next reading includes it: 20 ms of work and a
    // sleep of 16 come out as a frame of 36.
    void Delay(uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }
    uint32_t now = 1000;
    std::vector<uint32_t> sleeps;
};

// A widget that records what reaches it.
class RecordingWidget : public Kite::Widget {
public:
    // Plays the part of the frame's work: the clock advances by workMillis in the middle of the
    // frame, which is how a test makes a frame slow or fast. Without a clock, time stands still
    // here.
    void Update(float step) override
    {
        steps.push_back(step);
        if (clock)
            clock->now += workMillis;
        // Raised only after the step is recorded, so a test sees one update and can check that
        // drawing and sleeping were skipped.
        if (quitOnUpdate)
            gAppBase->bQuit = true;
    }
    void Draw(DrawContext*) override { ++draws; }
    void MouseMove(int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseDown(int x, int y, int n) override { log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(n)); }
    void MouseUp(int x, int y, int n) override { log.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(n)); }
    void KeyChar(int c) override { log.push_back("char " + std::to_string(c)); }
    void KeyDown(int k) override { log.push_back("key " + std::to_string(k)); }

    // Not owned; it points at the fixture's clock.
    FixedClock* clock = nullptr;
    uint32_t workMillis = 0;
    bool quitOnUpdate = false;
    std::vector<float> steps;
    int draws = 0;
    std::vector<std::string> log;
};

class FrameLoopTest : public ::testing::Test {
protected:
    // The window is half the logical 1366 x 768 in each direction, so window coordinates double on
    // their way to a widget. MakeApp is called here and not in a constructor, where the virtual
    // call would not reach a derived fixture's override.
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        gWindow = SDL_CreateWindow("", 0, 0, 683, 384, 0);
        ASSERT_NE(gWindow, nullptr);
        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(gRenderer, nullptr);
        gWindowWidth = 683;
        gWindowHeight = 384;
        gWindowVisible = gWindowFocused = 1;
        // The first frame smooths from these two values, which is why its step is 1.02.
        gFrameMillis = 100;
        gTimeStep = 1.0f;
        gTouchPoints.clear();
        gZoomScale = 1.0f;
        gZoomOffsetX = gZoomOffsetY = 0;
        app = MakeApp();
        app->mWidgetManager->AddWidget(&widget);
        widget.clock = &clock;
        SetFrameClock(&clock);
        // Drops whatever is already queued, such as events from creating the window, so that the
        // first frame sees the events the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The clock and the widget are members of the fixture, so the loop and the widget manager must
    // let go of them before they are destroyed. The widget has to leave while the app, through
    // which the manager is reached, still exists.
    void TearDown() override
    {
        SetFrameClock(nullptr);
        app->mWidgetManager->RemoveWidget(&widget);
        delete app;
        SDL_DestroyRenderer(gRenderer);
        SDL_DestroyWindow(gWindow);
        gRenderer = nullptr;
        gWindow = nullptr;
        SDL_Quit();
    }
    virtual Kite::AppBase* MakeApp() { return new Kite::AppBase(); }
    // SDL copies the event into its queue, so the address of the parameter is enough and a caller
    // may change and push the same event again.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    FixedClock clock;
    RecordingWidget widget;
    Kite::AppBase* app = nullptr;
};

} // namespace

// A frame of up to 16 ms is filled up to 16, but a longer one sleeps a full 16 more: 5 gives 11,
// 20 gives 16. The four steps fit a move of one hundredth of the way towards ms / 10, with that
// target held between 1 and 3: from 1.5 at 20 ms, 1.5 + (2.0 - 1.5) / 100 = 1.505. With the target
// held at 3, 36 ms and 100 ms give the same step.
TEST(FramePacing, SleepAndTimeStepArithmetic)
{
    EXPECT_EQ(FrameSleepMillis(5), 11u);
    EXPECT_EQ(FrameSleepMillis(16), 0u);
    EXPECT_EQ(FrameSleepMillis(20), 16u);
    EXPECT_EQ(FrameSleepMillis(0), 16u);
    EXPECT_FLOAT_EQ(SmoothTimeStep(1.0f, 100), 1.02f);
    EXPECT_FLOAT_EQ(SmoothTimeStep(1.0f, 36), 1.02f);
    EXPECT_FLOAT_EQ(SmoothTimeStep(2.0f, 5), 1.99f);
    EXPECT_FLOAT_EQ(SmoothTimeStep(1.5f, 20), 1.505f);
}

TEST_F(FrameLoopTest, SlowFrameSleepsAFurther16AndRecordsItsWholeLength)
{
    widget.workMillis = 20;
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{16});
    EXPECT_EQ(gFrameMillis, 36u);
    EXPECT_FLOAT_EQ(widget.steps.at(0), 1.02f); // first frame uses the 100 ms start value

    // 5 ms of work and 11 of sleep make 16.
    widget.workMillis = 5;
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(clock.sleeps.back(), 11u);
    EXPECT_EQ(gFrameMillis, 16u);
    EXPECT_EQ(widget.draws, 2);
}

// The quit event ends the frame before the widgets update, while the flag, raised during the
// update, ends it before drawing and sleeping. The second RunFrame still updates, so a false
// result does not by itself stop later frames.
TEST_F(FrameLoopTest, QuitEventAndQuitFlagEndTheFrameEarly)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(RunFrame());
    EXPECT_TRUE(widget.steps.empty());

    widget.quitOnUpdate = true;
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(widget.steps.size(), 1u);
    EXPECT_EQ(widget.draws, 0);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FrameLoopTest, MouseIsScaledToTheLogicalScreen)
{
    // The button events leave their own x and y at zero, so the position logged with them comes
    // from the pointer placed here. Each button call is also preceded by a move to the same spot.
    SDL_WarpMouseInWindow(gWindow, 341, 192);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    Push(down);
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    Push(up);
    ASSERT_TRUE(RunFrame());
    // 1366 x 341 / 683 = 682, 768 x 192 / 384 = 384
    const std::vector<std::string> expected = {"move 682,384", "move 682,384", "down 682,384 -1",
                                               "move 682,384", "up 682,384 0"};
    EXPECT_EQ(widget.log, expected);
}

TEST_F(FrameLoopTest, KeysArriveAsCharactersAndTheBackKeyAsKeyDown)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8 and reaches the widget byte by byte, so the accented letter arrives as two
    // characters, 195 and 169.
    std::strcpy(text.text.text, "a\xC3\xA9");
    Push(text);
    // Return, backspace and back have translations of their own. The A key logs nothing, since
    // letters come through the text event; handling both would type them twice.
    for (SDL_Scancode sc : {SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_A}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = sc;
        Push(key);
    }
    SDL_Event release{};
    release.type = SDL_KEYUP;
    release.key.keysym.scancode = SDL_SCANCODE_RETURN;
    Push(release);
    ASSERT_TRUE(RunFrame());
    const std::vector<std::string> expected = {"char 97", "char 195", "char 169", "char 13", "char 8", "key 270"};
    EXPECT_EQ(widget.log, expected);
}

TEST_F(FrameLoopTest, EscapeArrivesAsCharacter27)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(key);
    // The same event is pushed again as a release, which must add no second character.
    key.type = SDL_KEYUP;
    Push(key);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(widget.log, std::vector<std::string>{"char 27"});
}

// At zoom 1 the picture is as large as the window, so the range for the offset shrinks to the
// single value 0. Both events fall in one frame, and prevX still holds the place where the finger
// went down.
TEST_F(FrameLoopTest, FingerPanIsClampedAtZoomOne)
{
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, 7, 0.4f, 0.5f));
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(gZoomOffsetX, 0.0f);
    EXPECT_EQ(gZoomOffsetY, 0.0f);
    ASSERT_EQ(gTouchPoints.size(), 1u);
    EXPECT_FLOAT_EQ(gTouchPoints[0].prevX, 0.5f);
}

TEST_F(FrameLoopTest, FingerPanAtZoomTwoMovesHalfAsFar)
{
    gZoomScale = 2.0f;
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(gZoomOffsetX, 0.0f); // a new finger does not pan
    // A move of -0.1 gives -50 and one of -0.05 gives -25: both axes use the same 500 units per
    // whole window at zoom 2.
    Push(Finger(SDL_FINGERMOTION, 7, 0.4f, 0.45f));
    ASSERT_TRUE(RunFrame());
    EXPECT_NEAR(gZoomOffsetX, -50.0f, 1e-3);
    EXPECT_NEAR(gZoomOffsetY, -25.0f, 1e-3);
    // Panning stops at the zoomed picture's edge: -(1366 - 683).
    gZoomOffsetX = -2000;
    gZoomOffsetY = 10;
    // No finger moves in this frame, yet both offsets are brought back into range, so the limits
    // hold for values set from elsewhere too.
    ASSERT_TRUE(RunFrame());
    EXPECT_FLOAT_EQ(gZoomOffsetX, -683.0f);
    EXPECT_FLOAT_EQ(gZoomOffsetY, 0.0f);
}

TEST_F(FrameLoopTest, PinchZoomsBetweenOneAndTwoAndIgnoresMouseButtons)
{
    // The first frame only sets the starting distance; zoom changes once that distance does.
    Push(Finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
    ASSERT_TRUE(RunFrame());
    EXPECT_FLOAT_EQ(gZoomScale, 1.0f);

    Push(Finger(SDL_FINGERMOTION, 2, 0.6f, 0.5f)); // distance 0.1 -> 0.2
    // With two fingers down, the press must not reach the widget as a click. The check looks for
    // entries that begin with "down", because moves may still be logged.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    Push(down);
    ASSERT_TRUE(RunFrame());
    EXPECT_NEAR(gZoomScale, 2.0f, 1e-4);
    for (const std::string& entry : widget.log)
        EXPECT_EQ(entry.rfind("down", 0), std::string::npos) << entry;

    Push(Finger(SDL_FINGERMOTION, 2, 0.9f, 0.5f)); // spreading further stops at 2
    ASSERT_TRUE(RunFrame());
    EXPECT_FLOAT_EQ(gZoomScale, 2.0f);
    Push(Finger(SDL_FINGERMOTION, 2, 0.41f, 0.5f)); // pinching stops at 1
    ASSERT_TRUE(RunFrame());
    EXPECT_FLOAT_EQ(gZoomScale, 1.0f);

    // A finger is removed by its id; the position in the event plays no part.
    Push(Finger(SDL_FINGERUP, 1, 0, 0));
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gTouchPoints.size(), 1u);
    EXPECT_EQ(gTouchPoints[0].id, 2);
}

TEST_F(FrameLoopTest, FingersOnOneSpotLeaveTheZoomAlone)
{
    gZoomScale = 1.5f;
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, 2, 0.7f, 0.5f));
    ASSERT_TRUE(RunFrame());
    EXPECT_FLOAT_EQ(gZoomScale, 1.5f);
}

TEST_F(FrameLoopTest, HiddenOrUnfocusedWindowDropsInputAndForgetsFingers)
{
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f));
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gTouchPoints.size(), 2u);

    // The focus event is queued ahead of the text, so the window already counts as unfocused when
    // the text is handled. RunFrame still returns true: losing focus pauses the game but does not
    // end the loop.
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a");
    Push(text);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(gWindowFocused, 0);
    EXPECT_TRUE(gTouchPoints.empty());
    EXPECT_TRUE(widget.log.empty());
    EXPECT_EQ(widget.steps.size(), 1u) << "no update while unfocused";

    // Focus alone is not enough: a minimized window gets no update either. Once focus is back,
    // restoring the window resumes updates.
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(gWindowVisible, 0);
    EXPECT_EQ(widget.steps.size(), 1u);
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(widget.steps.size(), 2u);
}

// A game whose scripts run themselves over and over, driven by the frame
// loop: every frame ends, so a window close (the quit event) still ends the
// loop.
namespace {

class GameWidget : public Kite::Widget {
public:
    void Update(float step) override { game->Update(step); }
    // Not owned and not checked for null, so it must be set before the widget joins the manager.
    Kite::Player* game = nullptr;
};

class RunawayFrameLoopTest : public FrameLoopTest {
protected:
    // The files are written first so that the app finds them when it starts.
    Kite::AppBase* MakeApp() override
    {
        dir.Write("data/lua/common.lua", "runs = 0 function count(v) runs = runs + 1 end");
        dir.Write("data/xml/res.xml", "<scripts><script name=\"room\"/></scripts>");
        // tick runs rec, which runs itself twice, and queues itself again
        // for the next frame.
        dir.Write("data/xml/room.xml", "<resource><init script=\"\">"
                                       "<action name=\"tick\" script=\"DELAY=0 ACTION=tick ACTION=rec\"/>"
                                       "<action name=\"rec\" script=\"count=1 ACTION=rec ACTION=rec\"/>"
                                       "</init></resource>");
        return new Kite::GameApp();
    }
    void SetUp() override
    {
        FrameLoopTest::SetUp();
        game = std::make_unique<Kite::Player>(static_cast<Kite::GameApp*>(app), nullptr);
        game->NewSession(true, false);
        gameWidget.game = game.get();
        app->mWidgetManager->AddWidget(&gameWidget);
    }
    // Undoes SetUp in reverse: the widget stops calling the player, the player goes, and only then
    // the app it was given.
    void TearDown() override
    {
        app->mWidgetManager->RemoveWidget(&gameWidget);
        game.reset();
        FrameLoopTest::TearDown();
    }

    TempGameDir dir;
    std::unique_ptr<Kite::Player> game;
    GameWidget gameWidget;
};

} // namespace

TEST_F(RunawayFrameLoopTest, EveryFrameEndsAndAWindowCloseEndsTheLoop)
{
    // Starts tick once by hand; after that it keeps itself going by queuing itself with DELAY=0.
    Kite::CommandList start;
    Kite::Player::ParseCommands("ACTION=tick", start);
    game->RunCommands(start, game->FindItem("INIT", game->mScreenSelect->Screen(0)), false);
    // rec calls itself twice with no end condition, so a frame can finish only if the run is cut
    // short. More than 1000 further counts in each frame show that the cut comes late enough for
    // real work and that the script carries on in the next frame.
    for (int frame = 0; frame < 3; ++frame) {
        const double before = GetLuaNumber("runs");
        ASSERT_TRUE(RunFrame());
        EXPECT_GT(GetLuaNumber("runs"), before + 1000) << "the script runs on in frame " << frame;
    }
    // SDL itself follows the closing of the last window with a quit event; here both are pushed by
    // hand, in that order.
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(RunFrame());
}

// A display of the logical size leaves 768 - 668 = 100 rows free, 50 above and 50 below. On a
// larger display the window keeps its full size and is centred: (1920 - 1366) / 2 = 277 and (1080
// - 768) / 2 = 156. The last display is lower than those 100 rows, and the size must still be at
// least 1.
TEST(WindowFit, FitsTheLogicalScreenToTheDisplay)
{
    SDL_Rect r = Kite::FitWindowToDisplay(1366, 768, 1366, 768);
    EXPECT_EQ(r.w, 1189);
    EXPECT_EQ(r.h, 668);
    EXPECT_EQ(r.x, 89);
    EXPECT_EQ(r.y, 50);
    r = Kite::FitWindowToDisplay(1366, 768, 1920, 1080);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{277, 156, 1366, 768}));
    r = Kite::FitWindowToDisplay(1366, 768, 60, 40); // a tiny display never divides by zero
    EXPECT_GE(r.w, 1);
    EXPECT_GE(r.h, 1);
}
