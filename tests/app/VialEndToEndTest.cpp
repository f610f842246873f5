// The sample game played through the built program to the alchemist's
// table, every step a click as a player makes it: a new player, the key
// from the cabinet used on the hall's door, the garden, the hearth, the
// table; there the recipe is read and the three ingredients are picked up
// and put into the vial one by one. The vial mixes them and casts its
// spell, and the game saved at the title holds the spell's flag.
#include "SampleTitleRun.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Points of the sample's layout (1366 x 768) beyond the title's and the
// cabinet's.
constexpr Point kDoor{720, 400};        // the hall
constexpr Point kCloseUpBack{683, 590}; // the cabinet's close-up
constexpr Point kToHearth{940, 600};    // the garden
constexpr Point kToAlchemy{960, 640};   // the hearth
constexpr Point kBook{250, 540};        // the alchemist's table
constexpr Point kVial{512, 420};
constexpr Point kFirstSlot{360, 716};   // the inventory row
struct Ingredient {
    const char* name;
    Point at;
};
constexpr std::array<Ingredient, 3> kIngredients{{{"herb", {700, 560}}, {"crystal", {800, 590}}, {"feather", {880, 540}}}};

// Points clear of the scenes' objects and moving pictures, where one screen
// is told from the next.
constexpr std::array<Point, 3> kBackdrop{{{60, 60}, {300, 180}, {1000, 110}}};

bool Dark(uint32_t p) { return Red(p) + Green(p) + Blue(p) < 30; }

class VialEndToEnd : public SampleTitleRun {
protected:
    std::array<uint32_t, kBackdrop.size()> Backdrop()
    {
        e2e::Screenshot shot;
        std::array<uint32_t, kBackdrop.size()> at{};
        if (desktop->Grab(shot))
            for (size_t i = 0; i < kBackdrop.size(); ++i)
                at[i] = shot.At(kBackdrop[i].x, kBackdrop[i].y);
        return at;
    }
    static bool Same(const std::array<uint32_t, kBackdrop.size()>& a, const std::array<uint32_t, kBackdrop.size()>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i], 12))
                return false;
        return true;
    }

    // A click that leads to another screen: the backdrop has to change from
    // what it was, and then hold still (the fades over) and not be black.
    bool ClickOnTo(Point p, std::chrono::milliseconds within = 20s)
    {
        const auto before = Backdrop();
        if (!desktop->Click(p.x, p.y))
            return false;
        auto last = before;
        return e2e::WaitUntil(
            [&] {
                const auto now = Backdrop();
                const bool settled = !Same(now, before) && Same(now, last) &&
                                     !std::all_of(now.begin(), now.end(), Dark);
                last = now;
                return settled;
            },
            within, 400ms);
    }

    // A click on an object that is taken away: the pixel under it changes.
    bool ClickAway(Point p)
    {
        const uint32_t before = desktop->PixelAt(p.x, p.y);
        return desktop->Click(p.x, p.y) && AwaitChange(p, before, 10s);
    }

};

TEST_F(VialEndToEnd, TheVialMixedByClicksCastsItsSpellAndTheSavedGameHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    const fs::path profile = game->UserFile("0.profile");

    // A new player, then Play, past the opening cut-scene.
    ASSERT_NO_FATAL_FAILURE(NewPlayer("Ann", profile));
    ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
    ASSERT_TRUE(Await(kMoon, [](uint32_t p) { return !TitleShown(p); }, 20s)) << "the game did not start";
    ASSERT_TRUE(Await(kSkip, SkipShown, 30s)) << "no skip button";
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(desktop->Click(kSkip.x, kSkip.y));
    ASSERT_TRUE(Await(kHallWall, HallShown, 20s)) << "the hall did not show";
    std::this_thread::sleep_for(500ms);

    // The key from the cabinet's close-up, then back to the hall.
    ASSERT_TRUE(desktop->Click(kCabinet.x, kCabinet.y));
    ASSERT_TRUE(Await(kFrameWood, [](uint32_t p) { return Red(p) > Blue(p) + 45; }, 10s)) << "no close-up";
    ASSERT_TRUE(Await(kHallWall, [](uint32_t p) { return Red(p) < 60; }, 5s)) << "the hall was not darkened";
    std::this_thread::sleep_for(700ms); // its zoom
    ASSERT_TRUE(ClickAway(kKey)) << "the key stayed on the shelf";
    ASSERT_TRUE(desktop->Click(kCloseUpBack.x, kCloseUpBack.y));
    ASSERT_TRUE(Await(kHallWall, HallShown, 10s)) << "the close-up stayed";
    std::this_thread::sleep_for(700ms);

    // The key taken from the inventory row and used on the door; the open
    // door leads to the garden.
    ASSERT_TRUE(desktop->Click(kFirstSlot.x, kFirstSlot.y));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(ClickAway(kDoor)) << "the key did not open the door";
    std::this_thread::sleep_for(1500ms); // the door's own step after it opens
    ASSERT_TRUE(ClickOnTo(kDoor)) << "the open door did not lead on";
    ASSERT_TRUE(ClickOnTo(kToHearth)) << "the garden did not lead to the hearth";
    ASSERT_TRUE(ClickOnTo(kToAlchemy)) << "the hearth did not lead to the alchemist's table";
    std::this_thread::sleep_for(500ms);

    // The recipe, then each ingredient picked up, taken from the inventory
    // row and put into the vial.
    ASSERT_TRUE(desktop->Click(kBook.x, kBook.y));
    std::this_thread::sleep_for(500ms);
    for (const Ingredient& ingredient : kIngredients) {
        ASSERT_TRUE(ClickAway(ingredient.at)) << ingredient.name << " was not picked up";
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(desktop->Click(kFirstSlot.x, kFirstSlot.y));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(desktop->Click(kVial.x, kVial.y));
        std::this_thread::sleep_for(500ms);
    }

    // The spell takes its seconds on the table's clock; then back to the
    // title, which saves the game. Should the spell not be cast yet (a slow
    // machine's clock), the game is continued at the table and saved again,
    // a bounded number of times.
    auto spellDone = [](const e2e::SavedGame& saved) {
        return std::find(saved.flags.begin(), saved.flags.end(), "SPELL_DONE") != saved.flags.end();
    };
    e2e::SavedGame saved;
    for (int round = 0; round < 3 && !spellDone(saved); ++round) {
        if (round > 0) {
            ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
            ASSERT_TRUE(Await(kMoon, [](uint32_t p) { return !TitleShown(p); }, 20s)) << "the game did not continue";
        }
        std::this_thread::sleep_for(8s);
        const std::string before = e2e::ReadSavedGame(profile).bytes;
        ASSERT_NO_FATAL_FAILURE(BackToTheTitle());
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                saved = e2e::ReadSavedGame(profile);
                return saved.loaded && saved.screen >= 0 && saved.bytes != before;
            },
            10s))
            << "the game was not saved at the title";
    }
    ASSERT_TRUE(spellDone(saved)) << "the saved game does not hold the spell's flag";
    Terminate();

    // The vial took all three: none is carried any more, and its own
    // marks were cleared when the spell was cast.
    for (const Ingredient& ingredient : kIngredients)
        EXPECT_EQ(std::find(saved.inventory.begin(), saved.inventory.end(), ingredient.name), saved.inventory.end())
            << ingredient.name;
    EXPECT_NE(std::find(saved.flags.begin(), saved.flags.end(), "VIAL_RECIPE"), saved.flags.end());
    EXPECT_EQ(std::find(saved.flags.begin(), saved.flags.end(), "VIAL_USED_3"), saved.flags.end());
}

} // namespace
