/*
 * Tests three puzzles by playing them: flower pots whose digits must match, a piano whose melody
 * is repeated key by key, and a telescope that pans a wall image to a spot. Each has a fixture
 * that turns the puzzle's terms (pot, key, arrow) into clicks at the right places. The pots and
 * the piano are played from what the puzzle shows or sounds, not from a fixed solution. Timing
 * counts throughout: a default frame is 0.02 s, and several checks sit just before and just after
 * the frame on which something must happen.
 */
#include "ExchangeScenes.h"
#include "ExchangeTest.h"

#include "puzzles/exchange/FlowersPuzzle.h"
#include "puzzles/exchange/Piano.h"
#include "puzzles/exchange/Telescope.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace ExchangeScenes;

std::string N(int n) { return std::to_string(n); }

class FlowersTest : public ExchangeTest {
protected:
    Kite::CFlowersPuzzle* Flowers() const { return As<Kite::CFlowersPuzzle>(); }
    void ClickPot(int i) { Click(static_cast<float>(Kite::CFlowersPuzzle::PotX(i)), static_cast<float>(Kite::CFlowersPuzzle::PotY(i))); }

    // The player finds two pots with the same digits and clicks them.
    void MatchOnePair()
    {
        // This refers to the puzzle's own list, which is why the function returns right after the
        // second click instead of searching on.
        const auto& pots = Flowers()->Pots();
        for (int i = 0; i < 20; ++i)
            for (int j = i + 1; j < 20; ++j)
                if (Kite::CFlowersPuzzle::SameDigits(pots[static_cast<size_t>(i)].number,
                                                     pots[static_cast<size_t>(j)].number)) {
                    ClickPot(i);
                    ClickPot(j);
                    return;
                }
        // A stage without a pair could not be finished, so this is a failure and not a case to
        // pass over.
        FAIL() << "no pair in stage " << Flowers()->Stage();
    }
};

TEST_F(FlowersTest, TheFirstStageIsDrawnAsListed)
{
    Start(Pots("flowers"), "flowers");
    // Repeats the puzzle's draws with a generator of the same seed. The random calls must come in
    // the same number and order as in the puzzle: one draw too many or too few would shift every
    // later pot.
    GameRandom random(101);
    std::vector<Kite::CFlowersPuzzle::Pot> expected;
    for (int i = 0; i < 20; ++i) {
        Kite::CFlowersPuzzle::Pot pot;
        pot.angle = random.Next() % 40 - 20;
        for (int t = 0; t < 3; ++t) {
            // Separate variables fix the order of the draws as units, tens, hundreds; inside one
            // sum the compiler could call them in another order. Draws of 3, 1 and 2 give 213.
            const int u = random.Next() % 5, te = random.Next() % 5, h = random.Next() % 5;
            pot.number = u + 10 * te + 100 * h;
            bool unique = true;
            for (const auto& other : expected)
                unique = unique && !Kite::CFlowersPuzzle::SameDigits(other.number, pot.number);
            // After the third try the number stays even if it repeats an earlier pot's digits.
            if (unique)
                break;
        }
        expected.push_back(pot);
    }
    // Four times one pot takes another's number, and equal indices are drawn again. A later copy
    // may break up an earlier pair, but the last one leaves at least one match.
    for (int p = 0; p < 4; ++p) {
        int a = 0, b = 0;
        do {
            a = random.Next() % 20;
            b = random.Next() % 20;
        } while (a == b);
        expected[static_cast<size_t>(a)].number = expected[static_cast<size_t>(b)].number;
    }
    ASSERT_EQ(Flowers()->Pots().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Flowers()->Pots()[static_cast<size_t>(i)].number, expected[static_cast<size_t>(i)].number) << i;
        EXPECT_EQ(Flowers()->Pots()[static_cast<size_t>(i)].angle, expected[static_cast<size_t>(i)].angle) << i;
    }
    EXPECT_EQ(Flowers()->Stage(), 1);
    EXPECT_EQ(Flowers()->SelectedPot(), -1);
    EXPECT_TRUE(Object("pot")->bHidden);
    EXPECT_TRUE(Object("flower_1")->bHidden);
}

TEST_F(FlowersTest, DigitsMatchAsAMultisetAndTheTitleIsNoFormat)
{
    struct Case {
        int a, b;
        bool same;
    };
    // Numbers count as three digits with leading zeros: 5 is 005 and matches 500, and 44 is 044
    // and matches 404. How often a digit occurs matters too, so 112 and 122 differ although both
    // use just 1 and 2.
    for (const Case& c : {Case{123, 312, true}, Case{112, 122, false}, Case{5, 500, true}, Case{0, 0, true},
                          Case{44, 404, true}, Case{10, 11, false}})
        EXPECT_EQ(Kite::CFlowersPuzzle::SameDigits(c.a, c.b), c.same) << c.a << " " << c.b;
    // Only the first %d is replaced; whatever else looks like a format stays in the title as plain
    // text.
    EXPECT_EQ(Kite::CFlowersPuzzle::RoundTitle("Round %d of 3", 2), "Round 2 of 3");
    EXPECT_EQ(Kite::CFlowersPuzzle::RoundTitle("%d: %d %s %n", 1), "1: %d %s %n");
    EXPECT_EQ(Kite::CFlowersPuzzle::RoundTitle("Round", 3), "Round");
}

TEST_F(FlowersTest, PotsAreHitAtTheirDrawnPlacesAndMissesDoNothing)
{
    Start(Pots("flowers"), "flowers");
    RunSeconds(1);
    // The hundreds flower of pot 0 is drawn 30 below its centre (angle 0),
    // at the scene's offset.
    const int hundreds = Flowers()->Pots()[0].number / 100;
    const uint32_t seen = Pixel(ScreenX(212), ScreenY(149 + 30)), drawn = FlowerColour(hundreds);
    // Compares red, green and blue one by one, with 3 levels of tolerance for drawing; alpha is
    // left out.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>(seen >> shift & 0xFF), static_cast<int>(drawn >> shift & 0xFF), 3) << shift;
    Click(212 + 80, 149); // between pots
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(Flowers()->SelectedPot(), -1);
    Click(212 + 39, 149); // within 40 of pot 0
    EXPECT_EQ(host.Played("FLOWER"), 1);
    EXPECT_EQ(Flowers()->SelectedPot(), 0);
    ClickPot(0); // the selected pot again: nothing
    EXPECT_EQ(host.Played("FLOWER"), 1);
}

TEST_F(FlowersTest, ThreeStagesOfPairsThenSolvedAtEveryUpdate)
{
    // State 0 is a marker for the plain Start, not a generator state.
    for (uint32_t state : {0u, 21u, 999u}) {
        host.Forget();
        if (state == 0)
            Start(Pots("flowers_0"), "flowers");
        else
            StartFromState(Pots("flowers_" + N(static_cast<int>(state))), "flowers", state);
        host.strings["FLOWERS_PUZZLE_INSTRUCTIONS"] = "Pots";
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_EQ(Flowers()->Stage(), stage);
            RunSeconds(1);
            MatchOnePair();
            EXPECT_TRUE(Flowers()->Matched());
            // Presses while the pair shrinks are ignored.
            ClickPot(19);
            // Two sounds a stage come from the matched pair; a third would mean the click on pot
            // 19 was taken during the shrinking.
            EXPECT_EQ(host.Played("FLOWER"), 2 * stage) << state;
            RunSeconds(1.1f);
        }
        // SOLVED is fired on every update from here on, so the count so far depends on when the
        // last pair finished shrinking. Only the growth is exact: three more frames, three more
        // times.
        const int fired = host.Fired("SOLVED");
        EXPECT_GE(fired, 1) << state;
        Run(3);
        EXPECT_EQ(host.Fired("SOLVED"), fired + 3);
        // Skipping stays allowed and changes nothing.
        EXPECT_TRUE(puzzle->CanSkip());
        EXPECT_EQ(puzzle->GetInstructions(), "Pots");
        Frame(); // the shrunk pair is drawn at size 0, not mirrored
    }
}

TEST_F(FlowersTest, TheBaseGrowsWithTheStage)
{
    // The limits are upper bounds, since a random stage need not contain its highest digit. The
    // hundreds need no % 10 because the numbers have at most three digits.
    Start(Pots("flowers"), "flowers");
    auto maxDigit = [&] {
        int m = 0;
        for (const auto& pot : Flowers()->Pots())
            m = std::max({m, pot.number % 10, pot.number / 10 % 10, pot.number / 100});
        return m;
    };
    EXPECT_LE(maxDigit(), 4);
    Flowers()->NewRound();
    EXPECT_LE(maxDigit(), 5);
    Flowers()->NewRound();
    EXPECT_LE(maxDigit(), 7);
    EXPECT_EQ(Flowers()->Stage(), 3);
}

TEST_F(FlowersTest, ATitleWithOtherFormatsIsLoggedAndDrawnAsWritten)
{
    LogCapture log;
    Start(Pots("flowers_title"), "flowers");
    host.strings["ROUND"] = "Round %d %s%n";
    app->SetString("SMALL_FONT", "small");
    LoadFonts();
    ASSERT_NE(gSmallFont, nullptr);
    // Two frames draw the title twice, but the odd format may be logged only once.
    Frame();
    Frame();
    EXPECT_EQ(log.Count({"ROUND", "%s"}), 1);
    // The title is written at the top of the logical screen, from x 512.
    EXPECT_GT(Lit(512, 10, 200, 40), 20);
    // The strip to the left stays dark, which shows that the title begins at x 512 and is not
    // centred.
    EXPECT_EQ(Lit(300, 10, 200, 40), 0);
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_EQ(Flowers()->Stage(), 1);
}

class PianoTest : public ExchangeTest {
protected:
    Kite::CPiano* Piano() const { return As<Kite::CPiano>(); }
    McfObject* Key(int k) const { return Object(N(k)); }
    // Presses and releases in one go. In this class it hides the fixture's Press(x, y), so a test
    // that needs a key held down calls MouseDown and MouseUp itself.
    void Press(int key) { Click(Key(key)->fX, Key(key)->fY); }
    // The notes heard since the last call.
    std::vector<std::string> Heard()
    {
        // mHeard marks how far the sounds have been read; host.sounds must not be shortened
        // between calls, or the range would start past its end.
        std::vector<std::string> notes(host.sounds.begin() + static_cast<long>(mHeard), host.sounds.end());
        mHeard = host.sounds.size();
        return notes;
    }
    // Waits while the piano plays, then plays back what it heard.
    void RepeatTheDemo()
    {
        while (Piano()->DemoPlaying())
            Frame();
        const std::vector<std::string> notes = Heard();
        ASSERT_FALSE(notes.empty());
        RunSeconds(0.5f);
        // "piano_" is six characters long, so the rest is the key number.
        for (const std::string& note : notes)
            Press(std::stoi(note.substr(6)));
        // Drops the sounds of the test's own key presses so that they are not taken for part of
        // the next demo.
        Heard();
    }
    size_t mHeard = 0;
};

TEST_F(PianoTest, TheMelodyStartsWithFiveNotesAtThreeQuartersANoteASecond)
{
    EXPECT_EQ(Kite::CPiano::KeyOfNote(0), 5); // 'e'
    EXPECT_EQ(Kite::CPiano::KeyOfNote(5), 1); // 'a'
    EXPECT_EQ(Kite::CPiano::KeyOfNote(11), 4);
    Start(Keys("piano"), "piano");
    // 66 frames make 0.99 of a note and the 67th makes 1.005, so the silence and the first note
    // are checked on neighbouring frames.
    Run(66); // 0.015 of a note per frame: the first whole note at frame 67
    EXPECT_TRUE(host.sounds.empty());
    Frame();
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"piano_5"}));
    EXPECT_TRUE(Key(5)->bInvisible);
    Run(19);
    EXPECT_TRUE(Key(5)->bInvisible);
    // 0.4 s is 20 frames: the key is still lit after 19 more and goes out on the 20th.
    Frame(); // lit for 0.4 s
    EXPECT_FALSE(Key(5)->bInvisible);
    while (Piano()->DemoPlaying())
        Frame();
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"piano_5", "piano_3", "piano_4", "piano_7", "piano_5"}));
}

TEST_F(PianoTest, NothingHappensWhileTheWindRoseIsHiddenAndKeysWaitForTheDemo)
{
    Start(Keys("piano"), "piano");
    Object("wind_rose")->bHidden = true;
    host.strings["PIANO_PUZZLE"] = "Piano";
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    RunSeconds(10);
    EXPECT_TRUE(host.sounds.empty());
    Object("wind_rose")->bHidden = false;
    EXPECT_EQ(puzzle->GetInstructions(), "Piano");
    // The key must neither sound nor light up, as the demo has the piano to itself.
    Press(5); // the demo plays: ignored
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_FALSE(Key(5)->bInvisible);
}

TEST_F(PianoTest, AWrongKeyWaitsTwoSecondsThenRestartsAtFiveNotes)
{
    Start(Keys("piano"), "piano");
    RepeatTheDemo(); // five notes: the demo of six begins
    // Length() is the index of the last demo note, not the number of notes: 4 stands for five
    // notes and 5 for six.
    EXPECT_EQ(Piano()->Length(), 5);
    while (Piano()->DemoPlaying())
        Frame();
    Heard();
    puzzle->MouseDown(ScreenX(Key(8)->fX), ScreenY(Key(8)->fY), 1); // 'e' is key 5
    EXPECT_TRUE(Key(8)->bInvisible);
    puzzle->MouseUp(ScreenX(Key(8)->fX), ScreenY(Key(8)->fY), 1);
    EXPECT_FALSE(Key(8)->bInvisible);
    // Two seconds are 100 frames, so nothing may show after 98, while 101 are enough.
    Run(98); // the wrong timer falls 0.01 a frame: 2 s
    EXPECT_EQ(host.Shown("WRONG"), 0);
    Run(3);
    EXPECT_EQ(host.Shown("WRONG"), 1);
    EXPECT_EQ(host.Played("piano_wrong"), 1);
    EXPECT_EQ(Piano()->Length(), 4);
    EXPECT_TRUE(Piano()->DemoPlaying());
    // Takes "piano_wrong" out of the list before the notes are counted. No demo note is lost,
    // because the first one sounds more than a second after the demo begins.
    Heard();
    while (Piano()->DemoPlaying())
        Frame();
    EXPECT_EQ(Heard().size(), 5u);
}

TEST_F(PianoTest, RepeatingEveryDemoEndsWithTheWholeMelodyAndSolves)
{
    Start(Keys("piano"), "piano");
    // The demos grow from five to eight notes; repeating the last one leads to the final play
    // instead of a ninth.
    for (int length = 4; length <= 7; ++length) {
        EXPECT_EQ(Piano()->Length(), length);
        RepeatTheDemo();
    }
    EXPECT_EQ(Piano()->Length(), Kite::CPiano::kFinalPlay);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    Heard();
    // Longer than the 11.2 s the final play takes, so all twelve notes and the SOLVED at its end
    // fall within it.
    RunSeconds(12);
    std::vector<std::string> melody;
    for (int i = 0; i < 12; ++i)
        melody.push_back("piano_" + N(Kite::CPiano::KeyOfNote(i)));
    EXPECT_EQ(Heard(), melody);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Piano()->Solved());
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    RunSeconds(3);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(PianoTest, SkippingStartsTheFinalPlayWhichFiresSolved)
{
    Start(Keys("piano"), "piano");
    // The skip comes while the first demo is running, and the notes heard so far are dropped so
    // that only the final play is counted.
    RunSeconds(2);
    Heard();
    ASSERT_TRUE(HintButton());
    EXPECT_TRUE(host.fired.empty()); // Skip answers true: no SOLVED from the caller
    EXPECT_TRUE(Piano()->Solved());
    EXPECT_EQ(Piano()->Length(), Kite::CPiano::kFinalPlay);
    // From -1, 1.25 notes a second: the first note after 1.6 s, the end
    // after 14 notes' time (11.2 s).
    RunSeconds(1.5f);
    EXPECT_TRUE(Heard().empty());
    // Together with the 1.5 s above this makes 11.5 s, just past the end at 11.2 s.
    RunSeconds(10);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(Heard().size(), 12u);
}

class TelescopeTest : public ExchangeTest {
protected:
    static constexpr int kWallW = 1920, kWallH = 760;

    // A scene without an atlas: every object draws its own image.
    void WriteTelescope(const std::string& name, bool wallImage = true)
    {
        std::string objects;
        auto add = [&](const std::string& object, int x, int y) {
            objects += "<object><properties name=\"" + object + "\" x=\"" + N(x) + "\" y=\"" + N(y) + "\"/></object>";
        };
        add("WALL", 320, 240);
        const std::array<std::pair<const char*, std::pair<int, int>>, 4> buttons{
            {{"U", {320, 40}}, {"D", {320, 440}}, {"R", {600, 240}}, {"L", {40, 240}}}};
        // Each button is two objects at one place, the normal frame ending in U and the pressed
        // one in P. So "uu" is the up arrow to press, while "up" is only its pressed picture.
        for (const auto& [b, at] : buttons) {
            add(std::string(b) + "U", at.first, at.second);
            add(std::string(b) + "P", at.first, at.second);
        }
        WriteScene(name, objects);
        if (wallImage)
            WriteImage("data/" + name + "/wall", kWallW, kWallH, std::vector<uint32_t>(kWallW * kWallH, 0xFF406080));
        for (const auto& [b, at] : buttons) {
            // Adding 32 turns an ASCII capital into its small letter, which the image file names
            // use.
            WriteImage("data/" + name + "/" + char(b[0] + 32) + "u", 40, 40, std::vector<uint32_t>(1600, 0xFFFFFFFF));
            WriteImage("data/" + name + "/" + char(b[0] + 32) + "p", 40, 40, std::vector<uint32_t>(1600, 0xFF808080));
        }
        LoadScene(name);
        puzzle = Kite::MakeScreenPuzzle("telescope", scene, host);
        Frame();
    }
    McfObject* Wall() const { return Object("wall"); }
    // Holds a button for whole seconds, in frames of a tenth of a second.
    void Hold(const char* button, int seconds)
    {
        McfObject* b = Object(button);
        Press(b->fX, b->fY);
        Run(seconds * 10, 10);
        Release(b->fX, b->fY);
    }
};

TEST_F(TelescopeTest, AHeldArrowPansTheWallAndShowsThePressedFrame)
{
    WriteTelescope("telescope");
    for (const char* pressed : {"up", "dp", "rp", "lp"})
        EXPECT_TRUE(Object(pressed)->bHidden) << pressed;
    McfObject* ru = Object("ru");
    Press(ru->fX, ru->fY);
    EXPECT_EQ(host.Played("telescope"), 1);
    EXPECT_EQ(As<Kite::CTelescope>()->Held(), Kite::CTelescope::kRight);
    EXPECT_TRUE(ru->bHidden);
    EXPECT_FALSE(Object("rp")->bHidden);
    // The right arrow moves the wall to the left, and the press already includes one frame of two
    // hundredths: 3 pixels.
    EXPECT_EQ(Wall()->fX, 320 - 3); // 1.5 a hundredth
    // A second button while one is held is ignored.
    puzzle->MouseDown(ScreenX(Object("uu")->fX), ScreenY(Object("uu")->fY), 1);
    EXPECT_EQ(host.Played("telescope"), 1);
    Frame();
    EXPECT_EQ(Wall()->fX, 320 - 6);
    EXPECT_EQ(Wall()->fY, 240);
    Release(ru->fX, ru->fY);
    EXPECT_EQ(As<Kite::CTelescope>()->Held(), Kite::CTelescope::kNone);
    EXPECT_FALSE(ru->bHidden);
    EXPECT_TRUE(Object("rp")->bHidden);
    Frame();
    // Unchanged since the release, although another frame has passed.
    EXPECT_EQ(Wall()->fX, 314);
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
}

TEST_F(TelescopeTest, TheWallNeverUncoversTheView)
{
    // The wall is placed by its centre, so its edge meets the view's at half its size: x runs from
    // 640 - 960 = -320 to 960, and y from 480 - 380 = 100 to 380. Each hold lasts longer than the
    // way needs, for example 5 s or 750 pixels for the 640 from x 320 to -320, so the wall must be
    // stopped by the limit.
    WriteTelescope("telescope_edges");
    Hold("ru", 5);
    EXPECT_EQ(Wall()->fX, 640 - kWallW / 2);
    Hold("du", 2);
    EXPECT_EQ(Wall()->fY, 480 - kWallH / 2);
    Hold("uu", 3);
    EXPECT_EQ(Wall()->fY, kWallH / 2);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    Hold("lu", 9);
    EXPECT_EQ(Wall()->fX, kWallW / 2);
    EXPECT_EQ(host.Fired("SOLVED"), 1); // (960, 380) is within 100 of the spot
}

TEST_F(TelescopeTest, ThePlayerHoldsTheArrowsToTheSpot)
{
    WriteTelescope("telescope_spot");
    // The spot is at (958, 367) of the wall's placement: hold up, then left.
    McfObject* up = Object("uu");
    Press(up->fX, up->fY);
    // The up arrow moves the wall down, so fY grows from 240. SOLVED is not due yet at the end of
    // this, because x is still 638 away from the spot.
    while (Wall()->fY < 367)
        Frame();
    Release(up->fX, up->fY);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    McfObject* left = Object("lu");
    Press(left->fX, left->fY);
    while (host.Fired("SOLVED") == 0 && Wall()->fX < 958)
        Frame();
    Release(left->fX, left->fY);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    // 858 is the spot's x less the 100 pixels within which the wall counts as on it.
    EXPECT_GT(Wall()->fX, 858);
    // Panning on near the spot must not fire SOLVED a second time.
    Hold("lu", 1);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(As<Kite::CTelescope>()->Solved());
}

TEST_F(TelescopeTest, AWallWithoutAnImageIsLoggedAndNotClamped)
{
    LogCapture log;
    WriteTelescope("telescope_bare", false);
    // Ten seconds are 1500 pixels, well past the 960 at which a wall with its image would stop. fY
    // stays at 240, 127 from the spot's 367, so passing x 958 does not bring the wall within 100
    // of it.
    Hold("lu", 10);
    EXPECT_EQ(log.Count({"telescope_bare", "WALL"}), 1);
    EXPECT_GT(Wall()->fX, 1000); // moved, never clamped, never solved
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

} // namespace
