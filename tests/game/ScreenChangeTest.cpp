/*
 * Drives the screen manager through changes between two full screens and a close-up, and checks
 * what each change triggers. A change between full screens waits until a fade reaches black and
 * completes in a later frame, while one into a close-up happens within the call. Closing a
 * close-up toward its parent takes two calls. Tests that are not about the fade set the black
 * level to 255 first, so that the change goes through at once. Scripts, sounds, images, waiting
 * commands and the autosave are then checked against the kind of change that took place.
 */
#include "ScreenFixture.h"

#include "base/SoundEvents.h"
#include "graphics/Image.h"

namespace {

using ScreenChangeTest = ScreenTest;

// These are positions in the fixture's screen list and must follow its order.
constexpr int kRoom = 0, kCloseUp = 1, kCellar = 2;

TEST_F(ScreenChangeTest, FullScreensWaitForTheBlackFade)
{
    Start();
    ASSERT_EQ(Screens().ScreenCount(), 3);
    ASSERT_EQ(Active(), kRoom);
    EXPECT_TRUE(Flag("ROOM_VISITED"));
    // Starting the game has already entered the room, so its flags are cleared to leave only those
    // set by the change below.
    game->mStoryFlags.clear();

    Screens().ChangeScreen(kCellar);
    EXPECT_EQ(Active(), kRoom) << "pending until the screen is black";
    EXPECT_EQ(Screens().mPendingScreen, kCellar);
    EXPECT_FALSE(Flag("room_out")) << "nothing else happens yet";
    int frames = 0;
    // The limit on frames turns a fade that never ends into a failed check instead of a hanging
    // test.
    while (Active() == kRoom && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Active(), kCellar);
    // 0.03 x 2 x 255 a frame: black after 17 frames.
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(Screens().mPendingScreen, -1);
    EXPECT_TRUE(Flag("room_out"));
    EXPECT_TRUE(Flag("cellar_in"));
    EXPECT_TRUE(Flag("CELLAR_VISITED"));
    EXPECT_EQ(Screens().PrevScreenID, kRoom);
    EXPECT_EQ(LuaText("screen"), "CELLAR");
    EXPECT_EQ(LuaText("prevscreen"), "ROOM");
    EXPECT_EQ(Screens().fBlackAlpha, 255);
    Frame();
    // One frame takes off 0.02 x 2 x 255 = 10.2, leaving 244.8. Fading back is slower than fading
    // out, at 25 frames against 17.
    EXPECT_FLOAT_EQ(Screens().fBlackAlpha, 255.0f - 0.02f * 2 * 255) << "then falls back from black";
    Settle();
    EXPECT_EQ(Screens().fBlackAlpha, 0);
}

TEST_F(ScreenChangeTest, TheFadeSpeedSetting)
{
    // The frames a change between full screens takes until black, by
    // "FADESPEED": empty gives 0.03, text that is no number the lowest
    // speed, NaN the default, an infinite value an instant change.
    struct Case {
        // A low number is held at the lowest speed too: "0.5" takes the same 50 frames as "abc".
        const char* text;
        int frames;
    } cases[] = {{"", 17}, {"10", 5}, {"abc", 50}, {"nan", 17}, {"inf", 1}, {"0.5", 50}};
    Start();
    int target = kCellar;
    for (const Case& c : cases) {
        app->SetString("FADESPEED", c.text);
        // The previous case ended at full black. Without this reset the next change would complete
        // at once and its frames would not be counted.
        Screens().fBlackAlpha = 0;
        Screens().ChangeScreen(target);
        int frames = 0;
        while (Active() != target && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.text;
        EXPECT_FALSE(std::isnan(Screens().fBlackAlpha)) << c.text;
        // The target alternates so that each case is a change between two different full screens.
        target = target == kCellar ? kRoom : kCellar;
    }
}

TEST_F(ScreenChangeTest, CloseUpsOpenAndCloseInTwoCalls)
{
    Start();
    Screens().ChangeScreen(kCloseUp);
    EXPECT_EQ(Active(), kCloseUp) << "no fade into a close-up";
    EXPECT_FLOAT_EQ(Screens().fZoomProgress, 0.005f);
    EXPECT_TRUE(Flag("room_out")) << "LEAVE runs into a close-up too";
    Frames(25);
    EXPECT_FLOAT_EQ(Screens().fZoomProgress, 1.0f) << "open in half a second";

    Screens().ChangeScreen(kRoom);
    EXPECT_EQ(Active(), kCloseUp) << "the first call only starts the closing";
    EXPECT_TRUE(Screens().bClosing);
    EXPECT_TRUE(Screens().bZoomClosing);
    Screens().ChangeScreen(kRoom);
    EXPECT_EQ(Active(), kRoom) << "the second call completes it";

    // A close-up left for another screen goes at once and empties the bar.
    Screens().ChangeScreen(kCloseUp);
    Screens().ShowMessage("HELLO", 5);
    // The closing state is set by hand, as if the first call toward the parent had been made, to
    // show that going elsewhere clears it.
    Screens().bClosing = true;
    Screens().ChangeScreen(kCellar);
    EXPECT_EQ(Active(), kCellar);
    EXPECT_FALSE(Screens().bClosing);
    EXPECT_EQ(Bar(), "");
}

TEST_F(ScreenChangeTest, EnteringTheActiveScreenAgainRunsLeaveAndEnter)
{
    Start();
    game->mStoryFlags.clear();
    ClearPanelEvents();
    Screens().ChangeScreen(kRoom);
    EXPECT_TRUE(Flag("room_out"));
    EXPECT_TRUE(Flag("room_in"));
    EXPECT_TRUE(Flag("ROOM_VISITED"));
    EXPECT_NE(PanelEvents().find("_leave"), std::string::npos);
    EXPECT_EQ(Screens().fBlackAlpha, 255) << "a screen with transitions fades in from black";
    EXPECT_EQ(Screens().PrevScreenID, kRoom);
}

TEST_F(ScreenChangeTest, OnlyChangesBetweenFullScreensFreeImages)
{
    Start();
    auto atlas = [this](int screen) { return Scene(screen).mAtlas.get(); };
    // The close-up and the cellar have not been entered yet, so they are drawn once to make their
    // atlases exist.
    Scene(kCloseUp).Draw(nullptr);
    Scene(kCellar).Draw(nullptr);
    ASSERT_TRUE(atlas(kRoom) && atlas(kCloseUp) && atlas(kCellar));
    // Asking for the width makes the room's image decode. The other two atlases exist but stay
    // undecoded, so the memory figure below counts one image of 200 x 200 pixels at 4 bytes, which
    // is 160000.
    atlas(kRoom)->GetWidth();

    Screens().ChangeScreen(kCloseUp);
    EXPECT_TRUE(atlas(kCellar)) << "a change into a close-up frees nothing";
    Screens().ChangeScreen(kRoom);
    Screens().ChangeScreen(kRoom);
    EXPECT_TRUE(atlas(kCellar));
    EXPECT_EQ(LuaNumber("screensmemory"), 200 * 200 * 4) << "only decoded images count";

    Screens().fBlackAlpha = 255;
    Screens().ChangeScreen(kCellar);
    EXPECT_FALSE(atlas(kCloseUp)) << "every screen but the two loses its images";
    EXPECT_TRUE(Scene(kCloseUp).bImagesPending);
    EXPECT_TRUE(atlas(kRoom));
    EXPECT_TRUE(atlas(kCellar));
    Frame();
    Scene(kCloseUp).Draw(nullptr);
    EXPECT_TRUE(atlas(kCloseUp)) << "loaded again when next drawn";
}

TEST_F(ScreenChangeTest, DelayedSoundsLongerThanHalfASecondAreDropped)
{
    Start();
    Sound("gui/ding");
    Run("DELAY=0.5 SFX=gui/ding");
    Run("DELAY=0.6 SFX=gui/ding");
    Run("DELAY=2 SET=later");
    ASSERT_EQ(game->DelayedCommandCount(), 3);
    Screens().ChangeScreen(kCloseUp);
    // The sound at exactly 0.5 seconds stays and the one at 0.6 goes. The SET with two seconds
    // left also stays, because the limit applies to sounds alone, and it moves up to index 1.
    ASSERT_EQ(game->DelayedCommandCount(), 2);
    EXPECT_FLOAT_EQ(game->DelayedCommandAt(0)->fSeconds, 0.5f);
    EXPECT_EQ(game->DelayedCommandAt(1)->mCommand.mCode, Kite::Cmd::Set);
}

TEST_F(ScreenChangeTest, ADelayedNavDropsSoundsOfTheQueueItWalks)
{
    // The change runs inside the pass over the queue: the dropped entry is
    // only marked, and swept when the pass ends.
    Start();
    Run("DELAY=0.1 NAV=ROOM_ZI_1");
    Run("DELAY=3 SFX=gui/late");
    Run("DELAY=0.2 SET=after");
    // 25 frames make half a second, so six make 0.12: past the NAV at 0.1 but short of the SET at
    // 0.2. With the late sound dropped, one command is left.
    Frames(6);
    EXPECT_EQ(Active(), kCloseUp);
    EXPECT_EQ(game->DelayedCommandCount(), 1);
    Frames(10);
    EXPECT_TRUE(Flag("after"));
    EXPECT_EQ(game->DelayedCommandCount(), 0);
}

TEST_F(ScreenChangeTest, TheAutosaveWaitsForTwoFullScreensAndAnEmptyQueue)
{
    int saves = 0;
    // Stands in for the main menu, counting the save requests and answering with a result the test
    // can choose.
    struct CountingMenu : RecordingMenu {
        int* count = nullptr;
        bool written = true;
        bool SaveCurrentProfile() override
        {
            ++*count;
            return written;
        }
    };
    CountingMenu counting;
    counting.count = &saves;
    StartApp();
    Start();
    game->mMainMenu = &counting;
    counting.game = game.get();

    Screens().bSavePending = true;
    Screens().ChangeScreen(kCloseUp);
    EXPECT_EQ(saves, 0) << "never into a close-up";
    Screens().ChangeScreen(kRoom);
    Screens().ChangeScreen(kRoom);
    EXPECT_EQ(saves, 0) << "never out of one";
    Run("DELAY=5 SET=x");
    // The fade is already black here, so the waiting command is the only thing left to hold the
    // save back.
    Screens().fBlackAlpha = 255;
    Screens().ChangeScreen(kCellar);
    EXPECT_EQ(saves, 0) << "not while a command waits";
    EXPECT_TRUE(Screens().bSavePending);
    game->ClearDelayedCommands();
    Screens().fBlackAlpha = 255;
    Screens().ChangeScreen(kRoom);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(Screens().bSavePending);
    EXPECT_FALSE(Screens().bSaving);

    // A save that wrote nothing leaves the flag for a later change.
    counting.written = false;
    Screens().bSavePending = true;
    Screens().fBlackAlpha = 255;
    Screens().ChangeScreen(kCellar);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(Screens().bSavePending);
    EXPECT_FALSE(Screens().bSaving);
    // The counting menu is a local of this test, so the game gets the fixture's menu back before
    // the local is destroyed.
    game->mMainMenu = &menu;
}

TEST_F(ScreenChangeTest, IndicesOutsideTheListChangeNothing)
{
    Start();
    // With three screens, 3 is the first index past the end.
    for (int index : {-1, 3, 1000}) {
        Screens().ChangeScreen(index);
        EXPECT_EQ(Active(), kRoom);
    }
}

} // namespace

namespace {

// The music and ambient scheme's view of the screen changes.
class SchemeEvents : public Kite::SoundEvents {
public:
    void OnEvent(const char* event, const char* name) override
    {
        // A null event or name is logged as "-", because building a string from a null pointer is
        // undefined.
        log += std::string(event ? event : "-") + ":" + (name ? name : "-") + " ";
    }
    std::string log;
};

TEST_F(ScreenChangeTest, TheSoundSchemeHearsEveryScreenLeftAndEntered)
{
    Start();
    SchemeEvents events;
    // Installed after Start, so entering the first room is not in the log.
    Kite::SoundEvents::Install(&events);
    // Into the close-up, its parent first; out of it, the same; then the
    // change between two full screens once it has gone black.
    Screens().ChangeScreen(kCloseUp);
    EXPECT_EQ(events.log, "leave:room enter:room enter:room_zi_1 ");
    events.log.clear();
    LeaveCloseUp();
    EXPECT_EQ(events.log, "leave:room leave:room_zi_1 enter:room ");
    events.log.clear();
    Screens().ChangeScreen(kCellar);
    // The change is still waiting for black, so the scheme has heard nothing. Both events arrive
    // while Settle runs the frames.
    EXPECT_EQ(events.log, "");
    Settle();
    EXPECT_EQ(events.log, "leave:room enter:cellar ");
    // The installed listener is a local, so it is removed before it goes out of scope.
    Kite::SoundEvents::Install(nullptr);
}

} // namespace
