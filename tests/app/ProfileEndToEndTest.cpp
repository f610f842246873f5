// The sample game played through the built program under a virtual display,
// with the pointer and the keyboard: a new player typed on the title, the
// hall's cabinet opened and its key taken, back to the title (the game is
// saved there), the program ended by SIGTERM and started again, and the
// saved game continued where it was left, the key still held.
#include "SampleTitleRun.h"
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
using namespace e2e::sample;



class ProfileEndToEnd : public SampleTitleRun {
protected:
    // The close-up's frame, the screen behind it darkened.
    bool AwaitCloseUp(std::chrono::milliseconds within)
    {
        return Await(kFrameWood, [](uint32_t p) { return Red(p) > Blue(p) + 45; }, within) &&
               Await(kHallWall, [](uint32_t p) { return Red(p) < 60; }, 5s);
    }

};

TEST_F(ProfileEndToEnd, ANewPlayersGameIsSavedAtTheTitleAndContinuedAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    const fs::path profile = game->UserFile("0.profile");

    // A new player, typed in the dialog the title's button opens.
    ASSERT_NO_FATAL_FAILURE(NewPlayer("Ann", profile));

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
