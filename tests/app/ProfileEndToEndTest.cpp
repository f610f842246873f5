// The sample game played through the built program under a virtual display,
// with the pointer and the keyboard: a new player typed on the title, the
// hall's cabinet opened and its key taken, back to the title (the game is
// saved there), the program ended by SIGTERM and started again, and the
// saved game continued where it was left, the key still held.
#include "EndToEndGame.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Blue;
using e2e::Green;
using e2e::Red;

// Points of the sample's layout (1366 x 768) and what shows there.
struct Point {
    int x, y;
};
constexpr Point kMoon{990, 130};        // the title's moon
constexpr Point kNewPlayer{300, 570};   // the title's buttons
constexpr Point kPlay{683, 430};
constexpr Point kPanelLeft{470, 400};   // a dialog's panel, clear of its text
constexpr Point kPanelRight{900, 400};
constexpr Point kDialogYes{603, 450};   // (432, 450) of a dialog, centred
constexpr Point kSkip{1256, 708};       // the cut-scene's skip button
constexpr Point kCabinet{420, 440};     // the hall's cabinet
constexpr Point kHallWall{60, 60};
constexpr Point kKey{640, 432};         // the key on the cabinet's shelf
constexpr Point kFrameWood{350, 384};   // the close-up's frame

bool Near(uint32_t a, uint32_t b, int by = 24)
{
    return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b)) < by;
}
bool TitleShown(uint32_t moon) { return Red(moon) > 200 && Green(moon) > 200 && Blue(moon) > 150; }
bool PanelShown(uint32_t p) { return Near(p, 0x22150C, 16); } // the dialogs' dark wood
bool TitleSky(uint32_t p) { return Near(p, 0x221C3F, 12); }    // the title where dialogs stand
bool SkipShown(uint32_t p) { return Red(p) > 100 && Green(p) > 80 && Red(p) > Blue(p) + 30; }
bool HallShown(uint32_t wall) { return Red(wall) > 70 && Green(wall) > 50 && Red(wall) > Blue(wall) + 20; }

class ProfileEndToEnd : public e2e::TitleRunTest {
protected:
    void SetUp() override
    {
        e2e::TitleRunTest::SetUp();
        if (!Ready())
            return;
        // Straight to the title: no splash screens, no opening video.
        game->Remove("data/images", "splash");
        game->Remove("video/preintro.ogv");
    }

    void Launch()
    {
        ASSERT_TRUE(program.Start(game->Command(), game->Environment(*desktop), dir.Path() + "/game.log", -1,
                                  game->Path().string()));
        ASSERT_TRUE(e2e::WaitUntil([&] { return desktop->FindWindow(program.Pid()) || !program.Running(); }, 20s))
            << "no window";
        ASSERT_TRUE(program.Running()) << "the game ended by itself";
        ASSERT_TRUE(Await(kMoon, TitleShown, 30s)) << "the title did not show";
    }

    // Polls the screen until the pixel at the point passes the check.
    template <typename Check>
    bool Await(Point p, Check check, std::chrono::milliseconds within)
    {
        return e2e::WaitUntil([&] { return check(desktop->PixelAt(p.x, p.y)); }, within, 150ms);
    }
    bool AwaitChange(Point p, uint32_t from, std::chrono::milliseconds within)
    {
        return Await(p, [from](uint32_t now) { return !Near(now, from); }, within);
    }

    // A dialog's panel, both sides of it.
    bool AwaitDialog()
    {
        return Await(kPanelLeft, PanelShown, 10s) && Await(kPanelRight, PanelShown, 2s);
    }
    // The dialog gone from the title: until its fade ends it takes every
    // click.
    bool AwaitNoDialog()
    {
        const bool gone = Await(kPanelLeft, TitleSky, 10s);
        std::this_thread::sleep_for(300ms);
        return gone;
    }
    // The close-up's frame, the screen behind it darkened.
    bool AwaitCloseUp(std::chrono::milliseconds within)
    {
        return Await(kFrameWood, [](uint32_t p) { return Red(p) > Blue(p) + 45; }, within) &&
               Await(kHallWall, [](uint32_t p) { return Red(p) < 60; }, 5s);
    }

    // Escape in the game asks whether to go back to the title; Yes saves
    // the game there.
    void BackToTheTitle()
    {
        ASSERT_TRUE(desktop->Key("Escape"));
        ASSERT_TRUE(AwaitDialog()) << "no dialog on Escape";
        std::this_thread::sleep_for(700ms); // its fade
        ASSERT_TRUE(desktop->Click(kDialogYes.x, kDialogYes.y));
        ASSERT_TRUE(Await(kMoon, TitleShown, 20s)) << "the title did not come back";
        ASSERT_TRUE(AwaitNoDialog()) << "the dialog stayed";
    }

    void Terminate()
    {
        const int status = program.Stop(SIGTERM, 20s);
        EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    e2e::Child program;
};

TEST_F(ProfileEndToEnd, ANewPlayersGameIsSavedAtTheTitleAndContinuedAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    const fs::path profile = game->UserFile("0.profile");

    // A new player, typed in the dialog the title's button opens.
    ASSERT_TRUE(desktop->Click(kNewPlayer.x, kNewPlayer.y));
    ASSERT_TRUE(AwaitDialog()) << "no new player dialog";
    std::this_thread::sleep_for(700ms); // its fade
    ASSERT_TRUE(desktop->Type("Ann"));
    ASSERT_TRUE(desktop->Key("Return"));
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            ValueStore store;
            return store.LoadFromPath(profile.string()) && store.ReadString("PROFILE_NAME") == "Ann";
        },
        10s))
        << "no profile for the new player";
    ASSERT_TRUE(AwaitNoDialog()) << "the dialog stayed";

    // Play: the loading screen, then the hall's opening cut-scene, left
    // through its skip button once it is offered.
    ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
    ASSERT_TRUE(Await(kMoon, [](uint32_t p) { return !TitleShown(p); }, 20s)) << "the game did not start";
    ASSERT_TRUE(Await(kSkip, SkipShown, 30s)) << "no skip button";
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(desktop->Click(kSkip.x, kSkip.y));
    ASSERT_TRUE(Await(kHallWall, HallShown, 20s)) << "the hall did not show";

    // The cabinet's close-up, and the key from its shelf.
    ASSERT_TRUE(desktop->Click(kCabinet.x, kCabinet.y));
    ASSERT_TRUE(AwaitCloseUp(10s)) << "no close-up";
    std::this_thread::sleep_for(700ms); // its zoom
    const uint32_t shelf = desktop->PixelAt(kKey.x, kKey.y);
    ASSERT_TRUE(desktop->Click(kKey.x, kKey.y));
    ASSERT_TRUE(AwaitChange(kKey, shelf, 10s)) << "the key stayed on the shelf";

    ASSERT_NO_FATAL_FAILURE(BackToTheTitle());
    e2e::SavedGame left;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            left = e2e::ReadSavedGame(profile);
            return left.loaded && left.screen >= 0 &&
                   std::find(left.flags.begin(), left.flags.end(), "key_taken") != left.flags.end();
        },
        10s))
        << "the game was not saved at the title";
    EXPECT_NE(std::find(left.inventory.begin(), left.inventory.end(), "key"), left.inventory.end());
    ASSERT_NO_FATAL_FAILURE(Terminate());

    // Started again, the player continues: the close-up is where it was.
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
    ASSERT_TRUE(Await(kMoon, [](uint32_t p) { return !TitleShown(p); }, 20s)) << "the game did not continue";
    EXPECT_TRUE(AwaitCloseUp(20s)) << "the close-up is not shown";
    ASSERT_NO_FATAL_FAILURE(BackToTheTitle());
    e2e::SavedGame again;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            again = e2e::ReadSavedGame(profile);
            return again.loaded && again.bytes != left.bytes;
        },
        10s))
        << "the continued game was not saved at the title";
    ASSERT_NO_FATAL_FAILURE(Terminate());

    EXPECT_EQ(again.screen, left.screen);
    EXPECT_EQ(again.flags, left.flags);
    EXPECT_EQ(again.inventory, left.inventory);
    EXPECT_NE(std::find(again.inventory.begin(), again.inventory.end(), "key"), again.inventory.end());
}

} // namespace
