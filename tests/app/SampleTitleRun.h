// The sample game's title, dialogs and first steps, as the runs of the built
// program see and click them: points of its 1366 x 768 layout, what shows
// there, and a test fixture that starts the program at the title (no splash
// screens, no opening video) and types a new player.
#pragma once

#include "EndToEndGame.h"

#include "base/ValueStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace e2e::sample {

using namespace std::chrono_literals;

struct Point {
    int x, y;
};
inline constexpr Point kMoon{990, 130};       // the title's moon
inline constexpr Point kNewPlayer{300, 570};  // the title's buttons
inline constexpr Point kPlay{683, 430};
inline constexpr Point kPanelLeft{470, 400};  // a dialog's panel, clear of its text
inline constexpr Point kPanelRight{900, 400};
inline constexpr Point kDialogYes{603, 450};  // (432, 450) of a dialog, centred
inline constexpr Point kSkip{1256, 708};      // the cut-scene's skip button
inline constexpr Point kHallWall{60, 60};
inline constexpr Point kCabinet{420, 440};    // the hall's cabinet
inline constexpr Point kKey{640, 432};        // the key on the cabinet's shelf
inline constexpr Point kFrameWood{350, 384};  // the close-up's frame

inline bool Near(uint32_t a, uint32_t b, int by = 24)
{
    return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b)) < by;
}
inline bool TitleShown(uint32_t moon) { return Red(moon) > 200 && Green(moon) > 200 && Blue(moon) > 150; }
inline bool PanelShown(uint32_t p) { return Near(p, 0x22150C, 16); } // the dialogs' dark wood
inline bool TitleSky(uint32_t p) { return Near(p, 0x221C3F, 12); }    // the title where dialogs stand
inline bool SkipShown(uint32_t p) { return Red(p) > 100 && Green(p) > 80 && Red(p) > Blue(p) + 30; }
inline bool HallShown(uint32_t wall) { return Red(wall) > 70 && Green(wall) > 50 && Red(wall) > Blue(wall) + 20; }

class SampleTitleRun : public TitleRunTest {
protected:
    void SetUp() override
    {
        TitleRunTest::SetUp();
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
        ASSERT_TRUE(WaitUntil([&] { return desktop->FindWindow(program.Pid()) || !program.Running(); }, 20s))
            << "no window";
        ASSERT_TRUE(program.Running()) << "the game ended by itself";
        ASSERT_TRUE(Await(kMoon, TitleShown, 30s)) << "the title did not show";
    }

    // Polls the screen until the pixel at the point passes the check.
    template <typename Check>
    bool Await(Point p, Check check, std::chrono::milliseconds within)
    {
        return WaitUntil([&] { return check(desktop->PixelAt(p.x, p.y)); }, within, 150ms);
    }
    bool AwaitChange(Point p, uint32_t from, std::chrono::milliseconds within)
    {
        return Await(p, [from](uint32_t now) { return !Near(now, from); }, within);
    }

    // A dialog's panel, both sides of it.
    bool AwaitDialog() { return Await(kPanelLeft, PanelShown, 10s) && Await(kPanelRight, PanelShown, 2s); }
    // The dialog gone from the title: until its fade ends it takes every
    // click.
    bool AwaitNoDialog()
    {
        const bool gone = Await(kPanelLeft, TitleSky, 10s);
        std::this_thread::sleep_for(300ms);
        return gone;
    }

    // A new player, typed in the dialog the title's button opens; its
    // profile is written at once.
    void NewPlayer(const std::string& name, const std::filesystem::path& profile)
    {
        ASSERT_TRUE(desktop->Click(kNewPlayer.x, kNewPlayer.y));
        ASSERT_TRUE(AwaitDialog()) << "no new player dialog";
        std::this_thread::sleep_for(700ms); // its fade
        ASSERT_TRUE(desktop->Type(name));
        ASSERT_TRUE(desktop->Key("Return"));
        ASSERT_TRUE(WaitUntil(
            [&] {
                ValueStore store;
                return store.LoadFromPath(profile.string()) && store.ReadString("PROFILE_NAME") == name;
            },
            10s))
            << "no profile for the new player";
        ASSERT_TRUE(AwaitNoDialog()) << "the dialog stayed";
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

    Child program;
};

} // namespace e2e::sample
