// The whole sample game played through the built program under a virtual
// display, every step a click or a key as a player makes it: a new player
// and the options on the title, the opening cut-scene skipped, the key from
// the cabinet on the hall's door, the letter read in the garden, the
// mantel's letter at the hearth, the potion mixed at the alchemist's
// table, three of the puzzle room's close-ups skipped through the hint
// button once its meter is full, the picture medallions dragged upright by
// the arrowheads read from the screen, Escape to the title from their
// close-up, the program ended and started again, the game continued where
// it was, the maze skipped, and the ending back to the title. Every wait is
// for something the screen shows or a file holds; the screens are kept as
// pictures in the run's folder.
#include "SampleMedallions.h"
#include "support/Digest.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace e2e::sample;

// Points of the sample's layout (1366 x 768).
constexpr Point kOptionsMusicDown{731, 250}; // the options dialog, centred
constexpr Point kOptionsOk{683, 565};
constexpr Point kDoor{720, 400};             // the hall
constexpr Point kArchway{900, 455};
constexpr Point kCloseUpBack{683, 590};      // the cabinet's close-up
constexpr Point kCloseButton{1003, 144};     // the frame around close-ups
constexpr Point kFirstSlot{70, 726};         // the inventory row
constexpr Point kSecondSlot{170, 726};
constexpr Point kHint{1310, 726};            // the hint button
constexpr Point kHintRim{1310, 698};         // its rim, light once its meter is full
constexpr Point kBenchLetter{660, 548};      // the garden
constexpr Point kToHearth{1275, 520};
constexpr Point kBack{683, 636};             // the arrow back, on the full screens
constexpr Point kSheet{400, 200};            // the letter's close-up, beside its words
constexpr Point kLetterBack{683, 580};
constexpr Point kMantelLetter{771, 222};     // the hearth
constexpr Point kOverlaySkip{1256, 638};     // the skip button over the screens
constexpr Point kToAlchemy{1230, 420};
constexpr Point kBook{420, 540};             // the alchemist's table
constexpr Point kVial{683, 420};
constexpr Point kPotionGlow{683, 250};
constexpr Point kToTitle{683, 620};          // the ending
constexpr Point kEndingWindow{458, 405};
constexpr Point kRest{1340, 20};             // where the pointer rests out of the way
struct Ingredient {
    const char* name;
    Point at;
};
constexpr std::array<Ingredient, 3> kIngredients{{{"herb", {870, 560}}, {"crystal", {970, 590}}, {"feather", {1050, 540}}}};
struct Puzzle {
    const char* family;
    int x;           // its spot (at y 440) and its lamp (at y 220)
    bool flagAtLeave; // its flag is set as its close-up is left (else once it is solved)
};
constexpr std::array<Puzzle, 5> kPuzzles{{{"gears", 283, true},
                                          {"tiles", 483, false},
                                          {"pictureturn", 683, false},
                                          {"maze", 883, false},
                                          {"valves", 1083, false}}};

// Points clear of the screens' objects and moving pictures, where one screen
// is told from the next.
constexpr std::array<Point, 3> kBackdrop{{{60, 60}, {300, 180}, {1000, 110}}};

bool Dark(uint32_t p) { return Red(p) + Green(p) + Blue(p) < 30; }
bool Lit(uint32_t p) { return Red(p) > 200 && Green(p) > 160; }
bool MeterFull(uint32_t p) { return Red(p) > 225 && Green(p) > 210 && Blue(p) > 160; }
bool FrameWood(uint32_t p) { return Red(p) > Blue(p) + 45; }
bool PaleSheet(uint32_t p) { return Red(p) > 200 && Green(p) > 190 && Blue(p) > 160; }

bool HasFlag(const e2e::SavedGame& saved, const std::string& flag)
{
    return std::find(saved.flags.begin(), saved.flags.end(), flag) != saved.flags.end();
}

class SampleWalkEndToEnd : public SampleTitleRun {
protected:
    void SetUp() override
    {
        SampleTitleRun::SetUp();
        if (!Ready())
            return;
        // The puzzles' skip meters (and the hint meter) fill in two seconds
        // of play instead of a minute.
        const std::string common = (game->Path() / "data/lua/common.lua").string();
        std::string text = ReadTestFile(common);
        const std::string from = "SKIPTIME = 60";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << "no SKIPTIME in the sample's common.lua";
        text.replace(at, from.size(), "SKIPTIME = 2");
        WriteTestFile(common, text);
        // The screens are kept in the run's folder, or where
        // KITE_E2E_SCREENS names a folder to look at them after the run.
        const char* keep = std::getenv("KITE_E2E_SCREENS");
        shots = keep && *keep ? fs::path(keep) : fs::path(dir.Path()) / "screens";
        fs::create_directories(shots);
    }

    // The pixels at the backdrop's points, as one look at the screen shows
    // them.
    using BackdropLook = std::array<uint32_t, kBackdrop.size()>;
    BackdropLook Backdrop()
    {
        e2e::Screenshot shot;
        BackdropLook at{};
        if (desktop->Grab(shot))
            for (size_t i = 0; i < kBackdrop.size(); ++i)
                at[i] = shot.At(kBackdrop[i].x, kBackdrop[i].y);
        return at;
    }
    static bool Same(const BackdropLook& a, const BackdropLook& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i], 12))
                return false;
        return true;
    }

    // The screen holding still: the backdrop the same between two looks a
    // poll apart, and not black (the fades and zooms over); when given, the
    // backdrop also passes the check.
    bool AwaitSettled(std::chrono::milliseconds within = 30s,
                      const std::function<bool(const BackdropLook&)>& check = nullptr)
    {
        std::optional<BackdropLook> last;
        return e2e::WaitUntil(
            [&] {
                const auto now = Backdrop();
                const bool settled = last && Same(now, *last) && !std::all_of(now.begin(), now.end(), Dark) &&
                                     (!check || check(now));
                last = now;
                return settled;
            },
            within, 400ms);
    }

    // A click that leads to another screen: the backdrop has to change from
    // what it was, and then hold still (the fades over) and not be black.
    bool ClickOnTo(Point p, std::chrono::milliseconds within = 30s)
    {
        const auto before = Backdrop();
        return desktop->Click(p.x, p.y) &&
               AwaitSettled(within, [&](const BackdropLook& now) { return !Same(now, before); });
    }

    // A click on an object that is taken away or changes: with the pointer
    // (and the game's cursor) moved aside, the pixel under it changes, and
    // then holds still (a fade over).
    bool ClickAway(Point p)
    {
        const uint32_t before = desktop->PixelAt(p.x, p.y);
        return desktop->Click(p.x, p.y) && desktop->MoveTo(kRest.x, kRest.y) && AwaitChange(p, before, 15s) &&
               AwaitSteady(p, [](uint32_t) { return true; }, 15s);
    }

    // A close-up opened from a spot of the screen: its frame, zoomed in.
    bool ClickIntoCloseUp(Point p)
    {
        return desktop->Click(p.x, p.y) && AwaitSteady({350, 384}, FrameWood, 15s);
    }

    // The close-up shown as the game continues: its frame, zoomed in.
    bool ClickIntoCloseUpShown() { return AwaitSteady({350, 384}, FrameWood, 30s); }

    // The skip button over the screens: its face, and its dark chevrons.
    bool OverlaySkipShown()
    {
        e2e::Screenshot shot;
        return desktop->Grab(shot) && SkipShown(shot.At(kOverlaySkip.x + 20, kOverlaySkip.y)) &&
               Red(shot.At(kOverlaySkip.x + 38, kOverlaySkip.y)) < 90;
    }

    // A digest of the hint button's word: "Skip" on an unsolved puzzle,
    // "Hint" elsewhere.
    uint64_t HintWord()
    {
        e2e::Screenshot shot;
        Digest digest;
        if (desktop->Grab(shot))
            for (int y = 720; y < 746; ++y)
                for (int x = 1200; x < 1262; ++x)
                    digest.Add(Red(shot.At(x, y)) > 160);
        return digest.Value();
    }

    // The hint button pressed once its meter shows full: on a puzzle it
    // skips the puzzle.
    bool HintWhenFull()
    {
        return AwaitSteady(kHintRim, MeterFull, 60s) && desktop->Click(kHint.x, kHint.y);
    }

    // The screen kept as a picture (PPM) in the run's folder, and what it
    // shows checked: no black band on the right of the 1366-wide screen.
    void Keep(const std::string& name)
    {
        e2e::Screenshot shot;
        ASSERT_TRUE(desktop->Grab(shot));
        std::ofstream out(shots / (name + ".ppm"), std::ios::binary);
        out << "P6 " << shot.width << " " << shot.height << " 255\n";
        for (uint32_t p : shot.rgb)
            out << static_cast<char>(Red(p)) << static_cast<char>(Green(p)) << static_cast<char>(Blue(p));
        // The same look is checked: one picture of the screen is enough.
        int lit = 0;
        for (int y = 0; y < 680; y += 8) {
            int sx = 0, sy = 0;
            desktop->ToScreen(1340, y, sx, sy);
            lit += !Dark(shot.At(sx, sy)) ? 1 : 0;
        }
        EXPECT_GT(lit, 10) << name << ": a black band on the right";
    }

    // Back at the title, the saved game read once it differs from before.
    e2e::SavedGame SavedAtTheTitle(const fs::path& profile)
    {
        const std::string before = e2e::ReadSavedGame(profile).bytes;
        BackToTheTitle();
        e2e::SavedGame saved;
        EXPECT_TRUE(e2e::WaitUntil(
            [&] {
                saved = e2e::ReadSavedGame(profile);
                return saved.loaded && saved.screen >= 0 && saved.bytes != before;
            },
            15s))
            << "awaited the game saved at the title";
        return saved;
    }

    using Marks = std::array<std::optional<double>, kMedallions.size()>;

    // The arrowheads of the medallions at the given centres as one look at
    // the screen shows them, and whether the gem shows in its niche.
    Marks UpMarks(const std::array<Point, kMedallions.size()>& centres, bool* gem = nullptr)
    {
        Marks marks;
        e2e::Screenshot shot;
        if (!desktop->Grab(shot))
            return marks;
        for (size_t i = 0; i < centres.size(); ++i)
            marks[i] = UpMarkAngle(shot, *desktop, centres[i]);
        if (gem) {
            int x = 0, y = 0;
            desktop->ToScreen(kGem.x, kGem.y, x, y);
            *gem = GemShown(shot.At(x, y));
        }
        return marks;
    }
    static bool AllRead(const Marks& marks)
    {
        return std::all_of(marks.begin(), marks.end(), [](const auto& m) { return m.has_value(); });
    }
    static bool SameMarks(const Marks& a, const Marks& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i] || !b[i] || std::fabs(TurnToUp(std::fmod(*a[i] - *b[i] + 360, 360))) > 1)
                return false;
        return true;
    }

    // The arrowheads read and holding still between two looks running; the
    // last look in marks.
    bool AwaitMarks(Marks& marks, std::chrono::milliseconds within,
                    const std::array<Point, kMedallions.size()>& centres = kMedallions)
    {
        Marks last;
        return e2e::WaitUntil(
            [&] {
                marks = UpMarks(centres);
                const bool still = AllRead(marks) && SameMarks(marks, last);
                last = marks;
                return still;
            },
            within);
    }

    // The medallions turned upright as a player turns them: each one's
    // arrowhead read from the screen, the medallion dragged round by its
    // face toward the board's pointer above it and let go a few degrees
    // short, where it settles the rest of the way by itself. That settling
    // shows the game has taken the release; only then does the pointer
    // move on (the game takes a release where its pointer is as it takes
    // it: a pointer moved on sooner would turn the medallion after it).
    // Done once the middle one has slid away and the gem shows in its
    // niche.
    void TurnMedallionsUpright()
    {
        constexpr double kUpright = 2; // degrees off straight up a settled medallion reads at most
        constexpr double kShort = 6;   // degrees short of upright the drag lets go
        constexpr double kGrip = 45;   // where the drag holds a medallion, from its centre
        constexpr int kMostDrags = 9;  // each turns one medallion; three do it
        Marks marks;
        ASSERT_TRUE(AwaitMarks(marks, 15s)) << "awaited the three medallions' arrowheads read from the screen, holding still";
        for (int drag = 0;; ++drag) {
            size_t off = 0;
            while (off < marks.size() && std::fabs(TurnToUp(*marks[off])) <= kUpright)
                ++off;
            if (off == marks.size()) {
                // The last one settled upright a moment before the middle
                // one began to slide.
                ASSERT_TRUE(AwaitSteady(kGem, GemShown, 20s)) << "awaited the gem, the three medallions upright";
                return;
            }
            ASSERT_LT(drag, kMostDrags) << "the medallions still not upright after " << kMostDrags << " drags";
            const double from = *marks[off], turn = TurnToUp(from);
            ASSERT_TRUE(desktop->Drag(ArcPath(kMedallions[off], kGrip, from, turn - std::copysign(kShort, turn))));
            // Settled upright and holding still, or, after the last one, the
            // gem shown.
            bool gem = false;
            Marks last;
            const bool settled = e2e::WaitUntil(
                [&] {
                    marks = UpMarks(kMedallions, &gem);
                    const bool still = AllRead(marks) && SameMarks(marks, last);
                    last = marks;
                    return gem || (still && std::fabs(TurnToUp(*marks[off])) <= kUpright);
                },
                20s);
            if (gem) {
                ASSERT_TRUE(AwaitSteady(kGem, GemShown, 20s)) << "awaited the middle medallion slid away from the gem";
                return;
            }
            // A drag the game missed or took elsewhere: read again, and drag
            // again.
            if (!settled) {
                ASSERT_TRUE(AwaitMarks(marks, 15s)) << "awaited the arrowheads read, holding still, after a drag";
            }
        }
    }

    fs::path shots;
};

TEST_F(SampleWalkEndToEnd, TheWholeGameIsPlayedByClicksFromTheTitleToItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    const fs::path profile = game->UserFile("0.profile");
    ASSERT_NO_FATAL_FAILURE(NewPlayer("Ann", profile));
    ASSERT_NO_FATAL_FAILURE(Keep("title"));

    // The options: the music a step quieter, kept in the settings store
    // when the program ends.
    ASSERT_TRUE(desktop->Click(kOptions.x, kOptions.y));
    ASSERT_TRUE(AwaitDialog()) << "awaited the options dialog";
    ASSERT_NO_FATAL_FAILURE(Keep("options"));
    ASSERT_TRUE(desktop->Click(kOptionsMusicDown.x, kOptionsMusicDown.y));
    ASSERT_TRUE(desktop->Click(kOptionsOk.x, kOptionsOk.y));
    ASSERT_TRUE(AwaitNoDialog()) << "awaited the title's sky where the options stood";

    // Play: the opening cut-scene, left through its skip button.
    ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
    ASSERT_TRUE(AwaitSteady(kSkip, SkipShown, 40s)) << "awaited the cut-scene's skip button";
    ASSERT_TRUE(desktop->Click(kSkip.x, kSkip.y));
    ASSERT_TRUE(AwaitSteady(kHallWall, HallShown, 30s)) << "awaited the hall after the skip";
    ASSERT_NO_FATAL_FAILURE(Keep("hall"));

    // The cabinet's close-up: the key from its shelf, the way back.
    ASSERT_TRUE(ClickIntoCloseUp(kCabinet)) << "awaited the cabinet's close-up";
    ASSERT_NO_FATAL_FAILURE(Keep("cabinet"));
    ASSERT_TRUE(ClickAway(kKey)) << "awaited the key gone from the shelf";
    ASSERT_TRUE(desktop->Click(kCloseUpBack.x, kCloseUpBack.y));
    ASSERT_TRUE(AwaitSteady(kHallWall, HallShown, 15s)) << "awaited the hall after the close-up";

    // The key from the inventory row on the door; the open door leads to
    // the garden.
    ASSERT_TRUE(desktop->Click(kFirstSlot.x, kFirstSlot.y));
    ASSERT_TRUE(ClickAway(kDoor)) << "awaited the door opened by the key";
    ASSERT_TRUE(ClickOnTo(kDoor)) << "awaited the garden through the open door";
    ASSERT_NO_FATAL_FAILURE(Keep("garden"));
    const auto garden = Backdrop();

    // The letter from the bench, read from the inventory, and put away.
    ASSERT_TRUE(ClickAway(kBenchLetter)) << "awaited the letter gone from the bench";
    ASSERT_TRUE(desktop->Click(kFirstSlot.x, kFirstSlot.y));
    ASSERT_TRUE(AwaitSteady(kSheet, PaleSheet, 15s)) << "awaited the letter's sheet";
    ASSERT_NO_FATAL_FAILURE(Keep("letter"));
    ASSERT_TRUE(desktop->Click(kLetterBack.x, kLetterBack.y));
    ASSERT_TRUE(Await(kSheet, [](uint32_t p) { return !PaleSheet(p); }, 15s)) << "awaited the letter put away";
    ASSERT_TRUE(AwaitSettled(30s, [&](const BackdropLook& now) { return Same(now, garden); }))
        << "awaited the garden as it was before the letter, its close-up closed";

    // The hearth: the letter on the mantel unfolds, its clip skipped.
    ASSERT_TRUE(ClickOnTo(kToHearth)) << "awaited the hearth";
    ASSERT_NO_FATAL_FAILURE(Keep("hearth"));
    // (A click lost on a busy machine is made again, a bounded number of
    // times.)
    bool letterShown = false;
    for (int attempt = 0; attempt < 3 && !letterShown; ++attempt) {
        ASSERT_TRUE(desktop->Click(kMantelLetter.x, kMantelLetter.y));
        letterShown = e2e::WaitUntil([&] { return OverlaySkipShown(); }, 10s);
    }
    if (!letterShown)
        Keep("hearth_no_letter");
    ASSERT_TRUE(letterShown) << "awaited the skip button of the mantel's letter";
    ASSERT_NO_FATAL_FAILURE(Keep("hearth_letter"));
    ASSERT_TRUE(desktop->Click(kOverlaySkip.x, kOverlaySkip.y));
    ASSERT_TRUE(desktop->MoveTo(kRest.x, kRest.y));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !OverlaySkipShown(); }, 15s)) << "awaited the mantel's letter gone";
    ASSERT_TRUE(AwaitSettled()) << "awaited the hearth after the letter";

    // The alchemist's table: the recipe, the three ingredients into the
    // vial, and the potion's golden glow once its spell is cast.
    ASSERT_TRUE(ClickOnTo(kToAlchemy)) << "awaited the alchemist's table";
    const uint32_t beforeGlow = desktop->PixelAt(kPotionGlow.x, kPotionGlow.y);
    ASSERT_FALSE(Lit(beforeGlow));
    ASSERT_TRUE(desktop->Click(kBook.x, kBook.y));
    for (const Ingredient& ingredient : kIngredients)
        ASSERT_TRUE(ClickAway(ingredient.at)) << "awaited the " << ingredient.name << " picked up";
    // The letter stays first in the inventory row; each ingredient comes
    // second in its turn.
    for (const Ingredient& ingredient : kIngredients) {
        const uint32_t slot = desktop->PixelAt(kSecondSlot.x, kSecondSlot.y);
        ASSERT_TRUE(desktop->Click(kSecondSlot.x, kSecondSlot.y));
        ASSERT_TRUE(desktop->Click(kVial.x, kVial.y));
        ASSERT_TRUE(AwaitChange(kSecondSlot, slot, 15s)) << "awaited the " << ingredient.name << " gone into the vial";
    }
    ASSERT_TRUE(desktop->MoveTo(kRest.x, kRest.y));
    ASSERT_TRUE(AwaitSteady(kPotionGlow, Lit, 90s)) << "awaited the potion's glow once its spell is cast";
    ASSERT_NO_FATAL_FAILURE(Keep("alchemy"));

    // Back through the hearth, the garden and the hall to the puzzle room.
    for (const char* screen : {"hearth", "garden", "hall"})
        ASSERT_TRUE(ClickOnTo(kBack)) << "awaited the " << screen << " through the arrow back";
    ASSERT_TRUE(ClickOnTo(kArchway)) << "awaited the puzzle room";
    ASSERT_NO_FATAL_FAILURE(Keep("puzzle_room"));
    std::array<uint32_t, kPuzzles.size()> darkLamps{};
    for (size_t i = 0; i < kPuzzles.size(); ++i) {
        darkLamps[i] = desktop->PixelAt(kPuzzles[i].x, 220);
        ASSERT_FALSE(Lit(darkLamps[i])) << kPuzzles[i].family;
    }
    auto lampLit = [&](size_t i) {
        return Await({kPuzzles[i].x, 220},
                     [&](uint32_t p) { return Green(p) > Green(darkLamps[i]) + 60; }, 20s);
    };

    // Three close-ups, each skipped through the hint button once its meter
    // is full, left through the frame's close button; their lamps burn.
    for (size_t i : {0u, 1u, 4u}) {
        const Puzzle& puzzle = kPuzzles[i];
        ASSERT_TRUE(ClickIntoCloseUp({puzzle.x, 440})) << "awaited the " << puzzle.family << " close-up";
        ASSERT_NO_FATAL_FAILURE(Keep(puzzle.family));
        const uint64_t skipWord = HintWord();
        ASSERT_TRUE(HintWhenFull()) << "awaited the full skip meter on the " << puzzle.family;
        if (!puzzle.flagAtLeave) {
            ASSERT_TRUE(e2e::WaitUntil([&] { return HintWord() != skipWord; }, 30s))
                << "awaited the button's word turned from Skip to Hint, the " << puzzle.family << " solved";
        }
        ASSERT_TRUE(desktop->Click(kCloseButton.x, kCloseButton.y));
        ASSERT_TRUE(lampLit(i)) << "awaited the lamp over the " << puzzle.family;
    }

    // The picture medallions, which cannot be skipped, dragged upright by
    // their arrowheads until the middle one slides away from the gem.
    // Escape to the title from inside the close-up saves the game there;
    // the program ends.
    ASSERT_TRUE(ClickIntoCloseUp({kPuzzles[2].x, 440})) << "awaited the pictureturn close-up";
    ASSERT_TRUE(desktop->MoveTo(kRest.x, kRest.y));
    ASSERT_NO_FATAL_FAILURE(Keep("pictureturn"));
    ASSERT_NO_FATAL_FAILURE(TurnMedallionsUpright());
    ASSERT_TRUE(desktop->MoveTo(kRest.x, kRest.y));
    ASSERT_NO_FATAL_FAILURE(Keep("pictureturn_solved"));
    const e2e::SavedGame left = SavedAtTheTitle(profile);
    if (HasFatalFailure())
        return;
    for (const char* flag : {"GEARS_SOLVED", "TILES_SOLVED", "VALVES_SOLVED", "PICTURETURN_SOLVED", "SPELL_DONE"})
        EXPECT_TRUE(HasFlag(left, flag)) << flag;
    EXPECT_FALSE(HasFlag(left, "MAZE_SOLVED"));
    EXPECT_NE(std::find(left.inventory.begin(), left.inventory.end(), "letter"), left.inventory.end());
    ASSERT_NO_FATAL_FAILURE(Terminate());
    ValueStore settings;
    ASSERT_TRUE(settings.LoadFromPath(game->UserFile("settings").string())) << "no settings store";
    EXPECT_NEAR(settings.ReadNumber("MUSIC"), 0.9, 0.01) << "the options' music volume was not kept";

    // Started again, the player continues in the close-up as it was; back
    // in the room, four lamps burn.
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(desktop->Click(kPlay.x, kPlay.y));
    ASSERT_TRUE(ClickIntoCloseUpShown()) << "awaited the pictureturn close-up after continuing";
    ASSERT_TRUE(desktop->MoveTo(kRest.x, kRest.y));
    ASSERT_TRUE(AwaitSteady(kGem, GemShown, 15s)) << "awaited the gem, the middle medallion slid away as it was left";
    Marks kept;
    EXPECT_TRUE(AwaitMarks(kept, 15s, kMedallionsSolved))
        << "awaited the medallions' arrowheads read after continuing";
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i] && std::fabs(TurnToUp(*kept[i])) <= 3) << "medallion " << i << " kept upright";
    ASSERT_TRUE(desktop->Click(kCloseButton.x, kCloseButton.y));
    for (size_t i : {0u, 1u, 2u, 4u})
        EXPECT_TRUE(lampLit(i)) << "awaited the lamp over the " << kPuzzles[i].family << " after continuing";

    // The maze, a screen of its own: skipped once its meter is full, it
    // leads back to the room, where the fifth lamp burns, and on to the end.
    ASSERT_TRUE(ClickOnTo({kPuzzles[3].x, 440})) << "awaited the maze";
    ASSERT_NO_FATAL_FAILURE(Keep("maze"));
    ASSERT_TRUE(HintWhenFull()) << "awaited the full skip meter in the maze";
    ASSERT_TRUE(lampLit(3)) << "awaited the room again, the lamp over the maze burning";
    ASSERT_TRUE(AwaitSteady(kEndingWindow, Lit, 30s)) << "awaited the ending's lit windows";
    ASSERT_NO_FATAL_FAILURE(Keep("ending"));

    // The ending's button returns to the title; the profile records the
    // finished game.
    ASSERT_TRUE(desktop->Click(kToTitle.x, kToTitle.y));
    ASSERT_TRUE(Await(kMoon, TitleShown, 30s)) << "awaited the title after the ending";
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            ValueStore store;
            return store.LoadFromPath(profile.string()) && store.ReadNumber("bRestart") > 0;
        },
        15s))
        << "awaited the profile marked as finished";
    Terminate();
}

} // namespace
