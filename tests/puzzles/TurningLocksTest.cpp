/*
 * Plays four lock puzzles through clicks at screen positions and checks what the puzzle, the
 * scene's objects and the recording host show afterwards. Each fixture writes a small scene,
 * starts its puzzle by name, fresh for state 0 or else from the given state, and runs one frame
 * before the test acts. Safe and panel clicks use the coordinates the scene was written with,
 * cryptex clicks the puzzle's own dial positions. The host's record grows with each event, so
 * tests clear it or compare it with an earlier count. One further test runs the four puzzles on a
 * scene without their objects.
 */
#include "TurningPlayer.h"

#include "puzzles/turning/SafePuzzles.h"
#include "puzzles/turning/Suitcase.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// ---- Six digit wheels ---------------------------------------------------

class SafeTest : public PuzzleTest {
protected:
    static float WheelX(int n) { return 80.0f + 80.0f * static_cast<float>(n - 1); }
    static constexpr float kUpY = 120, kDownY = 320;

    // The ASSERT macros leave a function with a plain return, so this helper has to stay void. The
    // state is part of the scene name, which gives each start in a loop over states its own scene.
    void StartSafe(uint32_t state = 0)
    {
        PuzzleScene written("safe" + std::to_string(state));
        written.Add("SAFE_DOOR", 320, 240, 600, 400, 0xFF202020);
        for (int n = 1; n <= 6; ++n) {
            written.Add(std::to_string(n) + "_up", WheelX(n), kUpY, 40, 40, 0xFF00A000);
            written.Add(std::to_string(n) + "_DOWN", WheelX(n), kDownY, 40, 40, 0xFFA00000);
        }
        // These two look like buttons but belong to no wheel: the number 7 is past the last wheel,
        // and the other name has no number. They stand at x 580, clear of wheel 6 at 480.
        written.Add("7_up", 580, kUpY, 40, 40);
        written.Add("_glow", 580, kDownY, 40, 40);
        if (state == 0)
            ASSERT_NE(Start(written, "safe"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "safe", state), nullptr);
        safe = As<Kite::CSafePuzzle>();
        ASSERT_NE(safe, nullptr);
        Frame();
    }
    std::array<int, 6> Digits() const
    {
        std::array<int, 6> out{};
        for (int i = 0; i < 6; ++i)
            out[static_cast<size_t>(i)] = safe->Digit(i);
        return out;
    }

    Kite::CSafePuzzle* safe = nullptr;
};

TEST_F(SafeTest, ButtonsShowWhilePressedAndEveryPressReports)
{
    StartSafe();
    EXPECT_TRUE(Object("1_up")->bInvisible);
    EXPECT_TRUE(Object("_glow")->bInvisible);
    EXPECT_FALSE(Object("safe_door")->bInvisible);
    // Walk wheel 2 to 9, then up to 0, then down to 9 again.
    while (safe->Digit(1) != 9)
        Click(WheelX(2), kUpY);
    // The walk to 9 has already reported once per click; without clearing it the exact list and
    // the sound count below would not hold.
    host.Forget();
    Press(WheelX(2), kUpY);
    EXPECT_FALSE(Object("2_up")->bInvisible);
    // The digit wraps from 9 to 0 on the press itself, before the button is released.
    EXPECT_EQ(safe->Digit(1), 0);
    Release(WheelX(2), kUpY);
    EXPECT_TRUE(Object("2_up")->bInvisible);
    Click(WheelX(2), kDownY);
    EXPECT_EQ(safe->Digit(1), 9);
    EXPECT_EQ(host.fired, (std::vector<std::string>{"UNSOLVED", "UNSOLVED"}));
    EXPECT_EQ(host.Played("SAFE_BUTTON"), 2);
    // Buttons of no wheel change nothing.
    const auto before = Digits();
    Click(580, kUpY);
    Click(580, kDownY);
    EXPECT_EQ(Digits(), before);
    EXPECT_EQ(host.fired.size(), 2u);
    EXPECT_FALSE(safe->CanSkip());
}

TEST_F(SafeTest, PlayerDialsTheCombination)
{
    for (uint32_t state : {0u, 6u, 4711u}) {
        SCOPED_TRACE(state);
        // Clears the reports of the previous state's run, so that the count of SOLVED below is for
        // this start alone.
        host.Forget();
        StartSafe(state);
        // Going up alone reaches every digit because 9 wraps to 0: from 8 to 1 takes three clicks,
        // through 9 and 0. No wheel needs more than nine.
        for (int n = 1; n <= 6; ++n)
            while (safe->Digit(n - 1) != Kite::CSafePuzzle::kCombination[static_cast<size_t>(n - 1)])
                Click(WheelX(n), kUpY);
        ASSERT_FALSE(host.fired.empty());
        EXPECT_EQ(host.fired.back(), "SOLVED");
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        // Nothing locks it: a further press reports again.
        Click(WheelX(1), kUpY);
        // The up press takes wheel 1 off its digit and the down press brings it back, so just the
        // second one completes the combination again.
        Click(WheelX(1), kDownY);
        EXPECT_EQ(host.Fired("SOLVED"), 2);
    }
}

// ---- Letter wheels ------------------------------------------------------

class Safe1Test : public PuzzleTest {
protected:
    // Button n (0 to 5) of wheel index 5 - n, from the left.
    static float ButtonX(int n) { return 90.0f + 80.0f * static_cast<float>(5 - n); }

    void StartSafe1(uint32_t state = 0)
    {
        PuzzleScene written("safe1_" + std::to_string(state));
        written.Add("DOOR_CLOSED", 320, 240, 600, 400, 0xFF202020);
        for (int n = 0; n <= 5; ++n) {
            // The last part of the name gives the direction: 1 is the upper row at y 100 and steps
            // the letter up, 0 is the lower row at y 380 and steps it down.
            written.Add("button_" + std::to_string(n) + "_1", ButtonX(n), 100, 40, 40, 0xFF00A000);
            written.Add("Button_" + std::to_string(n) + "_0", ButtonX(n), 380, 40, 40, 0xFFA00000);
        }
        // Three near misses of the button pattern: a number past 5, an ending of two digits, and
        // no number at all.
        written.Add("button_6_1", 600, 440, 20, 20);
        written.Add("button_1_12", 620, 440, 20, 20);
        written.Add("buttonx", 580, 440, 20, 20);
        if (state == 0)
            ASSERT_NE(Start(written, "safe1"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "safe1", state), nullptr);
        safe = As<Kite::CSafe1Puzzle>();
        ASSERT_NE(safe, nullptr);
        Frame();
    }
    // A count of 5 leaves out the sixth wheel, which is not part of the word.
    std::string Letters(int count = 6) const
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += static_cast<char>(safe->Letter(i));
        return out;
    }

    Kite::CSafe1Puzzle* safe = nullptr;
};

TEST_F(Safe1Test, LettersWrapBothWaysAndTheSixthWheelTakesNoPart)
{
    StartSafe1();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(safe->Letter(i) >= 'A' && safe->Letter(i) < 'Z') << i;
    // The leftmost wheel (buttons 5) round to 'Z', then up to 'A'.
    while (safe->Letter(0) != 'Z')
        Click(ButtonX(5), 100);
    Press(ButtonX(5), 100);
    EXPECT_EQ(safe->Letter(0), 'A');
    // The reverse of the digit safe: here the button's picture disappears while it is held and
    // returns on release.
    EXPECT_TRUE(Object("button_5_1")->bHidden);
    Release(ButtonX(5), 100);
    EXPECT_FALSE(Object("button_5_1")->bHidden);
    Click(ButtonX(5), 380);
    EXPECT_EQ(safe->Letter(0), 'Z');
    host.Forget();
    const std::string shown = Letters(5);
    // Button 0 turns wheel index 5, the sixth. The five letters of the word stay as they were, yet
    // the press still reports the lock's state.
    Click(ButtonX(0), 100);
    EXPECT_EQ(Letters(5), shown);
    EXPECT_EQ(host.fired, (std::vector<std::string>{"UNSOLVED"}));
    // Names beside the pattern are not buttons.
    const std::string all = Letters();
    for (float x : {600.0f, 620.0f, 580.0f})
        Click(x, 440);
    EXPECT_EQ(Letters(), all);
    EXPECT_EQ(host.fired.size(), 1u);
}

TEST_F(Safe1Test, PlayerSpellsTheWord)
{
    for (uint32_t state : {0u, 17u, 2024u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartSafe1(state);
        for (int i = 0; i < 5; ++i) {
            const int button = 5 - i;
            // Steps straight towards the wanted letter without wrapping: with S shown and L
            // wanted, it clicks the lower button seven times.
            while (safe->Letter(i) != safe->Word()[static_cast<size_t>(i)])
                Click(ButtonX(button), safe->Letter(i) < safe->Word()[static_cast<size_t>(i)] ? 100 : 380);
        }
        ASSERT_FALSE(host.fired.empty());
        EXPECT_EQ(host.fired.back(), "SOLVED");
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        // The sixth wheel turns without undoing it.
        Click(ButtonX(0), 100);
        EXPECT_EQ(host.Fired("SOLVED"), 2);
    }
}

// ---- The cryptex --------------------------------------------------------

class SuitcaseTest : public PuzzleTest {
protected:
    void StartSuitcase(uint32_t state = 0)
    {
        // Makes each instruction key its own text, which is why the instructions can later be
        // compared with the key itself.
        KnowTurningStrings(host);
        PuzzleScene written("suitcase" + std::to_string(state));
        written.Add("CASE", 320, 270, 600, 200, 0xFF302010);
        for (int d = 0; d < 8; ++d)
            written.Add("DIAL_" + std::to_string(d), 40 + 10 * d, 440, 30, 40, 0xFF000000u | (0x20u * (d + 1)));
        written.Add("DIAL_BLUR", 20, 440, 30, 40, 0xFFFFFFFF);
        if (state == 0)
            ASSERT_NE(Start(written, "suitcase"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "suitcase", state), nullptr);
        cryptex = As<Kite::CSuitcasePuzzle>();
        ASSERT_NE(cryptex, nullptr);
        Frame();
    }
    std::array<int, 7> Shown() const
    {
        std::array<int, 7> out{};
        for (int i = 0; i < 7; ++i)
            out[static_cast<size_t>(i)] = cryptex->Shown(i);
        return out;
    }
    static float DialX(int i) { return static_cast<float>(Kite::CSuitcasePuzzle::kDialX[static_cast<size_t>(i)]); }

    Kite::CSuitcasePuzzle* cryptex = nullptr;
};

TEST_F(SuitcaseTest, OnlyTheDialWindowCounts)
{
    StartSuitcase();
    EXPECT_TRUE(Object("dial_3")->bHidden);
    EXPECT_TRUE(Object("dial_blur")->bHidden);
    // The edges of the area that takes a click, tried on dial 1: y from 192 to 350 inclusive, and
    // x up to 19 to either side of the dial's centre. At 20, or midway between two dials, nothing
    // turns.
    struct Case {
        float x, y;
        bool turns;
    } cases[] = {
        {DialX(1), 191, false}, {DialX(1), 351, false}, {DialX(1), 192, true},      {DialX(1), 350, true},
        {DialX(1) + 20, 274, false}, {DialX(1) - 20, 274, false}, {DialX(1) + 19, 274, true},
        {DialX(1) - 19, 274, true},  {(DialX(1) + DialX(2)) / 2, 274, false},
    };
    for (const Case& c : cases) {
        host.Forget();
        const int next = cryptex->Next(1);
        Click(c.x, c.y);
        EXPECT_EQ(cryptex->Turning(), c.turns) << c.x << "," << c.y;
        EXPECT_EQ(host.Played("SUITCASE_BUTTON"), c.turns ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(cryptex->Next(1), c.turns ? (next + 1) % 8 : next) << c.x << "," << c.y;
        // Half a second is well beyond the length of a turn, so the next case starts with the
        // dials at rest; a click during a turn would be ignored.
        RunSeconds(0.5f);
        EXPECT_FALSE(cryptex->Turning());
    }
}

TEST_F(SuitcaseTest, ATurnLastsAnEighthOfASecondAndIgnoresClicks)
{
    StartSuitcase();
    while (cryptex->Shown(2) != 7) {
        Click(DialX(2), 274);
        RunSeconds(0.5f);
    }
    Press(DialX(2), 274);
    // The target changes as soon as the press lands, 7 wrapping to 0, while the face shown stays
    // the old one until the turn is over.
    EXPECT_EQ(cryptex->Next(2), 0);
    EXPECT_EQ(cryptex->Shown(2), 7);
    Release(DialX(2), 274);
    const int sounds = host.Played("SUITCASE_BUTTON");
    // Another dial is clicked in the middle of the turn: no sound is added and dial 2 remains the
    // one turning.
    Click(DialX(4), 274);
    EXPECT_EQ(host.Played("SUITCASE_BUTTON"), sounds);
    EXPECT_EQ(cryptex->TurningDial(), 2);
    // Press frame, release frame, two click frames: 4 of the 7 frames.
    Run(2);
    // Six frames have passed by now, and the seventh ends the turn.
    EXPECT_TRUE(cryptex->Turning());
    Frame();
    EXPECT_FALSE(cryptex->Turning());
    EXPECT_EQ(cryptex->Shown(2), 0);
}

TEST_F(SuitcaseTest, FixedDialsBlurAndStay)
{
    StartSuitcase();
    // Dials 0, 3 and 6 are fixed and stand at their combination values from the start.
    for (int i : {0, 3, 6})
        EXPECT_EQ(cryptex->Shown(i), Kite::CSuitcasePuzzle::kCombination[static_cast<size_t>(i)]);
    Click(DialX(3), 274);
    EXPECT_EQ(host.Shown("CRYPTEX_FIXED"), 1);
    EXPECT_TRUE(cryptex->Turning());
    EXPECT_EQ(cryptex->TurningDial(), 3);
    // The fixed dial goes through a turn like the others, but its target is the 5 it already
    // shows, so it comes to rest unchanged.
    EXPECT_EQ(cryptex->Next(3), 5);
    RunSeconds(0.5f);
    EXPECT_EQ(cryptex->Shown(3), 5);
    EXPECT_TRUE(cryptex->CanSkip());
    EXPECT_EQ(cryptex->GetInstructions(), "CRYPTEX_INSTRUCTIONS");
}

TEST_F(SuitcaseTest, PlayerSetsTheDialsAndTheLastTurnSolves)
{
    for (uint32_t state : {0u, 23u, 8080u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartSuitcase(state);
        // Eight faces to a dial, so eight clicks are enough to meet each one. The fixed dials
        // already match and get no click. Each turn is waited out before the next click.
        for (int i = 0; i < 7; ++i)
            for (int n = 0; n < 8 && cryptex->Shown(i) != Kite::CSuitcasePuzzle::kCombination[static_cast<size_t>(i)];
                 ++n) {
                Click(DialX(i), 274);
                RunSeconds(0.5f);
            }
        EXPECT_EQ(Shown(), Kite::CSuitcasePuzzle::kCombination);
        // Unlike the two safes, which report UNSOLVED on a press that does not open them, the
        // cryptex reports nothing until the combination is complete.
        EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED"}));
    }
}

TEST_F(SuitcaseTest, SkipLeavesSolvedAndSkipToTheCaller)
{
    StartSuitcase();
    ASSERT_TRUE(HintButton());
    // The order matters in this comparison: SOLVED is reported before SKIP.
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
}

// ---- The TV panel -------------------------------------------------------

class TVPanelTest : public PuzzleTest {
protected:
    static float DialX(int n) { return 150.0f * static_cast<float>(n); }

    void StartPanel(uint32_t state = 0)
    {
        PuzzleScene written("tvpanel" + std::to_string(state));
        written.Add("CLOSED", 320, 400, 200, 40, 0xFF404040);
        for (int n = 1; n <= 3; ++n)
            written.Disc("DIAL_" + std::to_string(n), DialX(n), 200, 80, 0xFFC0C000);
        if (state == 0)
            ASSERT_NE(Start(written, "tvpanel"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "tvpanel", state), nullptr);
        Frame();
    }
    float Angle(int n) const { return Object("dial_" + std::to_string(n))->fAngle; }
};

TEST_F(TVPanelTest, DialsRunFrom30To360AndTheMessageComesWithEveryClick)
{
    StartPanel();
    for (int n = 1; n <= 3; ++n) {
        const float a = Angle(n);
        EXPECT_TRUE(a >= 0 && a <= 330 && static_cast<int>(a) % 30 == 0) << n;
    }
    // Set by hand to reach the wrap: 330 plus 30 stays 360 instead of becoming 0, and the next
    // click goes on to 30.
    Object("dial_1")->fAngle = 330;
    Click(DialX(1), 200);
    EXPECT_EQ(Angle(1), 360);
    Click(DialX(1), 200);
    EXPECT_EQ(Angle(1), 30);
    EXPECT_EQ(host.Shown("TVSIGNS_COMBINATION"), 2);
    EXPECT_EQ(host.Played("TVCLICK"), 2);
    host.Set("TVSIGNS");
    Click(DialX(1), 200);
    EXPECT_EQ(Angle(1), 60);
    // With TVSIGNS set the dial still turns and clicks, but the message is no longer shown, so its
    // count stays at 2.
    EXPECT_EQ(host.Shown("TVSIGNS_COMBINATION"), 2);
    // A click beside the dials turns nothing; with "CLOSED" hidden nothing
    // is taken at all.
    Click(600, 40);
    EXPECT_EQ(host.Played("TVCLICK"), 3);
    Object("closed")->bHidden = true;
    host.Set("TVSIGNS", false);
    Click(DialX(2), 200);
    EXPECT_EQ(host.Played("TVCLICK"), 3);
    EXPECT_EQ(host.Shown("TVSIGNS_COMBINATION"), 2);
    // Bad angles from a saved scene come back into (0, 360].
    Object("closed")->bHidden = false;
    // Near this value neighbouring floats lie 64 apart, so a step of 30 can vanish in the
    // addition; the check is therefore on the range, not on an exact angle.
    Object("dial_3")->fAngle = 1e9f;
    Click(DialX(3), 200);
    EXPECT_TRUE(Angle(3) > 0 && Angle(3) <= 360);
}

TEST_F(TVPanelTest, PlayerTurnsTheDialsToThePanelAngles)
{
    for (uint32_t state : {0u, 44u, 31u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartPanel(state);
        host.Set("TVSIGNS");
        // Twelve steps of 30 make a full turn, so 13 tries cover every start. From 240 to 90 takes
        // seven clicks, passing through 360 and 30.
        for (int n = 1; n <= 3; ++n)
            for (int i = 0; i < 13 && static_cast<int>(Angle(n)) != Kite::CTVPanelPuzzle::kTargets[static_cast<size_t>(n - 1)];
                 ++i)
                Click(DialX(n), 200);
        EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED"}));
        EXPECT_FALSE(puzzle->CanSkip());
    }
}

TEST_F(TVPanelTest, SeedStartsDifferFromTheCombinations)
{
    // The game's starts (seed 101) of the four locks.
    StartPanel();
    std::vector<int> panel;
    for (int n = 1; n <= 3; ++n)
        panel.push_back(static_cast<int>(Angle(n)));
    EXPECT_EQ(panel, (std::vector<int>{240, 0, 330}));
    EXPECT_NE(panel, (std::vector<int>{90, 300, 150}));
}

TEST_F(SafeTest, SeedStartDiffersFromTheCombination)
{
    StartSafe();
    // Exact values tie the test to the sequence of random draws: drawing in another order or
    // number would change them.
    EXPECT_EQ(Digits(), (std::array<int, 6>{8, 4, 9, 9, 1, 1}));
    EXPECT_NE(Digits(), Kite::CSafePuzzle::kCombination);
}

TEST_F(Safe1Test, SeedStartDiffersFromTheWord)
{
    StartSafe1();
    EXPECT_EQ(Letters(), "SOEYBG");
    EXPECT_NE(Letters(5), "LUMEN");
}

TEST_F(SuitcaseTest, SeedStartDiffersFromTheCombination)
{
    StartSuitcase();
    // The fixed dials 0, 3 and 6 already hold their final 2, 5 and 4, so the start can differ from
    // the combination in the other four alone.
    EXPECT_EQ(Shown(), (std::array<int, 7>{2, 4, 7, 5, 3, 5, 4}));
    EXPECT_NE(Shown(), Kite::CSuitcasePuzzle::kCombination);
}

TEST_F(SafeTest, LocksWithoutTheirObjectsNeverCrash)
{
    PuzzleScene written("no_locks");
    written.Add("STATIC_2", 100, 100, 10, 10);
    written.Write();
    for (const char* name : {"safe", "safe1", "suitcase", "tvpanel"}) {
        // Loaded anew for each name, so no puzzle meets a scene the one before it has run on.
        LoadScene("no_locks");
        puzzle = Kite::CreatePuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr) << name;
        Run(3);
        Click(100, 100);
        // This height is inside the band where the cryptex dials take clicks. The 30 frames after
        // it outlast a turn of seven.
        Click(213, 274);
        Run(30);
    }
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

} // namespace
