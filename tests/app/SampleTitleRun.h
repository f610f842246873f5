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

namespace e2e::sample {

using namespace std::chrono_literals;
using e2e::Blue;
using e2e::Green;
using e2e::Red;

struct Point {
    int x, y;
};
inline constexpr Point kMoon{990, 130};       // the title's moon
inline constexpr Point kNewPlayer{300, 570};  // the title's buttons
inline constexpr Point kPlay{683, 430};
inline constexpr Point kOptions{683, 510};
inline constexpr Point kPanelLeft{470, 400};  // a dialog's panel, clear of its text
inline constexpr Point kPanelRight{900, 400};
inline constexpr Point kDialogYes{543, 450};  // (372, 450) of a dialog, centred
inline constexpr Point kSkip{1256, 738};      // the cut-scene's skip button, in the letterbox band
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

// The runs of the sample game, without its splash screens: the waits on
// what the screen shows, the new player, the way back to the title and the
// end of the program.
class SampleRun : public TitleRunTest {
protected:
    void SetUp() override
    {
        TitleRunTest::SetUp();
        if (Ready())
            game->Remove("data/images", "splash");
    }

    // Polls the screen until the pixel at the point passes the check.
    template <typename Check>
    bool Await(Point p, Check check, std::chrono::milliseconds within)
    {
        return WaitUntil([&] { return check(desktop->PixelAt(p.x, p.y)); }, within, 150ms);
    }
    // The same, until the pixel also holds still between two looks: a fade
    // or a zoom through it has ended.
    template <typename Check>
    bool AwaitSteady(Point p, Check check, std::chrono::milliseconds within)
    {
        uint32_t last = 0;
        bool passed = false;
        return WaitUntil(
            [&] {
                const uint32_t now = desktop->PixelAt(p.x, p.y);
                const bool steady = passed && Near(now, last, 6);
                passed = check(now);
                last = now;
                return steady && passed;
            },
            within, 150ms);
    }
    bool AwaitChange(Point p, uint32_t from, std::chrono::milliseconds within)
    {
        return Await(p, [from](uint32_t now) { return !Near(now, from); }, within);
    }

    // A dialog's panel, both sides of it, faded in.
    bool AwaitDialog()
    {
        return AwaitSteady(kPanelLeft, PanelShown, 10s) && AwaitSteady(kPanelRight, PanelShown, 5s);
    }
    // The dialog gone from the title: until its fade ends it takes every
    // click.
    bool AwaitNoDialog() { return AwaitSteady(kPanelLeft, TitleSky, 10s); }

    // A new player, typed in the dialog the title's button opens; its
    // profile is written at once.
    void NewPlayer(const std::string& name, const std::filesystem::path& profile)
    {
        ASSERT_TRUE(desktop->Click(kNewPlayer.x, kNewPlayer.y));
        ASSERT_TRUE(AwaitDialog()) << "awaited the new player dialog's panel, faded in";
        ASSERT_TRUE(desktop->Type(name));
        ASSERT_TRUE(desktop->Key("Return"));
        ASSERT_TRUE(WaitUntil(
            [&] {
                ValueStore store;
                return store.LoadFromPath(profile.string()) && store.ReadString("PROFILE_NAME") == name;
            },
            10s))
            << "awaited the new player's profile";
        ASSERT_TRUE(AwaitNoDialog()) << "awaited the title's sky where the dialog stood";
    }

    // Escape in the game asks whether to go back to the title; Yes saves
    // the game there.
    void BackToTheTitle()
    {
        ASSERT_TRUE(desktop->Key("Escape"));
        ASSERT_TRUE(AwaitDialog()) << "awaited the dialog that Escape opens";
        ASSERT_TRUE(desktop->Click(kDialogYes.x, kDialogYes.y));
        ASSERT_TRUE(Await(kMoon, TitleShown, 30s)) << "awaited the title's moon after Yes";
        ASSERT_TRUE(AwaitNoDialog()) << "awaited the title's sky where the dialog stood";
    }

    void Terminate()
    {
        const int status = program.Stop(SIGTERM, 20s);
        EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    Child program;
};

// A run that starts the program straight at the title: no opening video
// either.
class SampleTitleRun : public SampleRun {
protected:
    void SetUp() override
    {
        SampleRun::SetUp();
        if (Ready())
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

};

} // namespace e2e::sample
