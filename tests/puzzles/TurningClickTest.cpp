/*
 * Tests three puzzles in which a click turns a part: the beetle's legs, the spider's legs and the
 * wheel with its cams. Each fixture writes a scene, starts the puzzle from the fixed seed or from
 * a given generator state, and keeps a pointer to it for reading its records. The tests then click
 * parts, let time pass where a part turns slowly, and compare angles, sounds and fired actions.
 * Beetle and wheel keep a wanted state that the drawing follows, so their checks wait for the
 * movement; the spider's legs jump to their new angle at the click.
 */
#include "TurningPlayer.h"

#include "base/Random.h"
#include "puzzles/turning/BugPuzzle.h"
#include "puzzles/turning/Spider.h"
#include "puzzles/turning/Wheel.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- The beetle ---------------------------------------------------------

class BugTest : public PuzzleTest {
protected:
    static float LegX(int i) { return 60.0f + 100.0f * static_cast<float>(i); }
    static constexpr float kUpperY = 150, kLowerY = 210;

    // State 0 means the normal start from the fixed seed; another value sets the generator itself.
    // The state is part of the scene's name, so each start has a scene of its own.
    void StartBug(uint32_t state = 0)
    {
        KnowTurningStrings(host);
        PuzzleScene written("bug" + std::to_string(state));
        written.Add("BUG", 320, 60, 100, 40, 0xFF604020);
        written.Add("LEAF", 320, 420, 200, 40, 0xFF20A020);
        // Capitals as an author writes them; the scene stores them lower-cased.
        for (int i = 0; i < 6; ++i) {
            written.Disc("Leg_2_" + std::to_string(i + 1), LegX(i), kUpperY, 30, 0xFF8080FF);
            written.Disc("Leg_1_" + std::to_string(i + 1), LegX(i), kLowerY, 30, 0xFFFF8080);
        }
        if (state == 0)
            ASSERT_NE(Start(written, "bug"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "bug", state), nullptr);
        bug = As<Kite::CBugPuzzle>();
        ASSERT_NE(bug, nullptr);
    }
    McfObject* Leg(int record) const
    {
        // Records 0 to 5 are the lower segments "leg_1_1" to "leg_1_6" and 6 to 11 the upper ones
        // "leg_2_1" to "leg_2_6", so record 8 is "leg_2_3". An upper segment is the record of its
        // lower one plus 6.
        return Object(record < 6 ? "leg_1_" + std::to_string(record + 1) : "leg_2_" + std::to_string(record - 5));
    }
    void ClickLeg(int record)
    {
        const McfObject* leg = Leg(record);
        // A lower segment swings with its upper one and may stand between pixels, so the click
        // goes to the nearest whole ones.
        Click(std::round(leg->fX), std::round(leg->fY));
    }
    // What the player sees of a segment's own swing: a lower segment's
    // angle taken relative to its upper segment.
    float OwnAngle(int record) const
    {
        // The drawn angle of a lower segment is its own plus that of the upper: 30 under an upper
        // segment at -30 is drawn at 0, and 0 - (-30) gives the 30 back.
        return record < 6 ? Leg(record)->fAngle - Leg(record + 6)->fAngle : Leg(record)->fAngle;
    }

    Kite::CBugPuzzle* bug = nullptr;
};

TEST(BugSwing, ALegSwingsThroughZeroEachWay)
{
    int set = 0, direction = 0;
    const int expected[][2] = {{-30, 0}, {0, 1}, {30, 1}, {0, 0}, {-30, 0}, {0, 1}};
    for (const auto& e : expected) {
        // Swing changes both arguments, so each step goes on from the last one. Direction 0 takes
        // 30 away and 1 adds 30; at either end the direction turns and the step goes back. The
        // settings therefore repeat after four steps.
        Kite::CBugPuzzle::Swing(set, direction);
        EXPECT_EQ(set, e[0]);
        EXPECT_EQ(direction, e[1]);
    }
}

TEST_F(BugTest, StartsInItsSetPoseAndTheClickSwingsALeg)
{
    StartBug();
    for (int r = 0; r < 12; ++r) {
        const int set = bug->LegRecord(r).set;
        EXPECT_TRUE(set == -30 || set == 0 || set == 30) << r;
        EXPECT_FLOAT_EQ(OwnAngle(r), static_cast<float>(set)) << r;
    }
    Frame();
    // Record 8 starts at 30 from this seed. The swing leads to 0 from there whichever way the leg
    // was going, so a direction of 0 is good enough for the comparison below.
    const int before = bug->LegRecord(8).set;
    ClickLeg(8);
    EXPECT_EQ(host.Played("BTN"), 1);
    int set = before, direction = 0;
    Kite::CBugPuzzle::Swing(set, direction);
    EXPECT_EQ(bug->LegRecord(8).set, set);
    // The segment turns a degree a hundredth and carries its lower one.
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Leg(8)->fAngle, static_cast<float>(set));
    const float h = Leg(8)->fAngle * 3.14159265f / 180;
    const float dy = kLowerY - kUpperY;
    // The lower segment hangs 60 below the pivot of the upper one. The seed's swing ends at 0
    // degrees, where the sine is 0 and the cosine 1, so it stands straight below at 260, 210.
    EXPECT_NEAR(Leg(2)->fX, std::sin(h) * dy + LegX(2), 0.01);
    EXPECT_NEAR(Leg(2)->fY, std::cos(h) * dy + kUpperY, 0.01);
    EXPECT_FLOAT_EQ(Leg(2)->fAngle, static_cast<float>(bug->LegRecord(2).set + set));
}

TEST_F(BugTest, PlayerSetsThePoseAndTheBeetleFliesOff)
{
    for (uint32_t state : {0u, 9u, 31337u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartBug(state);
        Frame();
        for (int pass = 0; pass < 3 && host.Fired("SOLVED") == 0; ++pass)
            for (int r = 0; r < 12 && host.Fired("SOLVED") == 0; ++r)
                for (int click = 0; click < 4 && OwnAngle(r) != Kite::CBugPuzzle::kTargets[static_cast<size_t>(r)];
                     ++click) {
                    ClickLeg(r);
                    // The angle read by the loop is the drawn one, which reaches the new setting
                    // some time after the click. Without the wait the loop would click on past the
                    // target.
                    RunSeconds(1);
                }
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        const float bugY = Object("bug")->fY, leafY = Object("leaf")->fY, legY = Leg(11)->fY;
        // The flight begins within the second waited after the last click, so what is already
        // flown is taken off the distance still expected.
        const float flown = bug->Flown();
        RunSeconds(4);
        EXPECT_FLOAT_EQ(Object("bug")->fY, bugY - (Kite::CBugPuzzle::kFlight - flown));
        EXPECT_FLOAT_EQ(bug->Flown(), Kite::CBugPuzzle::kFlight);
        EXPECT_LT(Object("leaf")->fY, leafY);
        EXPECT_LT(Leg(11)->fY, legY);
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        const int clicks = host.Played("BTN");
        ClickLeg(5);
        EXPECT_EQ(host.Played("BTN"), clicks);
    }
}

TEST_F(BugTest, TheSolveTestWaitsForTheLegsAndTheSkipFliesOff)
{
    StartBug();
    Frame();
    // Every segment but one in the pose, that one turning into it.
    for (int r = 0; r < 12; ++r) {
        // The settings are written past the const reference, which leaves the drawn angles behind
        // them.
        auto& leg = const_cast<Kite::CBugPuzzle::Leg&>(bug->LegRecord(r));
        leg.set = leg.target;
    }
    // After one short update the segments are still on their way, and the settings alone do not
    // solve the puzzle.
    Frame(1);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    // The longest way is from -30 to 30, 60 degrees or 0.6 seconds, so after one second the legs
    // rest in the pose.
    RunSeconds(1);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FALSE(bug->CanSkip());
    EXPECT_EQ(bug->GetInstructions(), "");

    StartBug(12);
    EXPECT_EQ(bug->GetInstructions(), "BUG_PUZZLE_INSTRUCTIONS");
    // The first half has fired SOLVED already. Forget clears it, so the list below holds just what
    // the skip fires.
    host.Forget();
    // The height is read before the skip, so here the whole flight of 265 pixels is measured.
    const float y = Object("bug")->fY;
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    RunSeconds(4);
    EXPECT_FLOAT_EQ(Object("bug")->fY, y - 265);
    EXPECT_EQ(host.fired.size(), 2u);
}

TEST_F(BugTest, TheHandShowsOverALeg)
{
    StartBug();
    Frame();
    host.Forget();
    // An upper segment turns about its own centre, so this point is on the leg whatever angle the
    // start gave it.
    Move(LegX(3), kUpperY);
    EXPECT_FALSE(host.cursors.empty());
    EXPECT_EQ(host.cursors.back(), "hand");
    host.Forget();
    Move(600, 460);
    EXPECT_TRUE(host.cursors.empty());
}

// ---- The spider ---------------------------------------------------------

class SpiderTest : public PuzzleTest {
protected:
    static float LegX(int p) { return 60.0f + 70.0f * static_cast<float>(p); }

    void StartSpider(uint32_t state = 0)
    {
        KnowTurningStrings(host);
        PuzzleScene written("spider" + std::to_string(state));
        written.Add("BODY", 320, 100, 200, 40, 0xFF303030);
        for (int p = 0; p < 8; ++p)
            written.Disc("LEG_" + std::to_string(p + 1), LegX(p), 240, 50, 0xFFC0C0C0);
        if (state == 0)
            ASSERT_NE(Start(written, "spider"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "spider", state), nullptr);
        spider = As<Kite::CSpider>();
        ASSERT_NE(spider, nullptr);
    }
    McfObject* Leg(int p) const { return Object("leg_" + std::to_string(p + 1)); }
    // Angles are written straight to the objects, where the puzzle reads them. The directions are
    // kept apart and need SetDirection.
    void SetLegs(const std::array<float, 8>& angles)
    {
        for (int p = 0; p < 8; ++p)
            Leg(p)->fAngle = angles[static_cast<size_t>(p)];
    }
    std::array<float, 8> Legs() const
    {
        std::array<float, 8> out{};
        for (int p = 0; p < 8; ++p)
            out[static_cast<size_t>(p)] = Leg(p)->fAngle;
        return out;
    }

    Kite::CSpider* spider = nullptr;
};

TEST_F(SpiderTest, LegsStopOnTheirNeighboursAndSwingBack)
{
    StartSpider();
    // A turn adds or takes 30 degrees and is held by a limit. A leg over its limit stays on it,
    // turns its direction and tries once the other way; held there too, it has not moved and
    // TurnLeg returns false. The angles keep an order: legs 0 to 3 rise from -60 up to 30, and
    // legs 4 to 7 fall from 60 down to -30, with equal neighbours allowed.
    struct Case {
        std::array<float, 8> legs;
        int leg, direction;
        float after;
        int directionAfter;
        bool changed;
    } cases[] = {
        // Leg 3 up from 30: stops at 30, turns back down, held by leg 2.
        {{-60, -30, 0, 30, 30, 30, -30, -30}, 3, 1, 0, 0, true},
        {{-60, -30, 30, 30, 30, 30, -30, -30}, 3, 1, 30, 1, false},
        // Leg 0 down at -60 with leg 1 at -60: held both ways.
        {{-60, -60, 0, 30, 30, 30, -30, -30}, 0, 0, -60, 0, false},
        {{-60, 0, 0, 30, 30, 30, -30, -30}, 0, 0, -30, 1, true},
        {{-30, 0, 0, 30, 30, 30, -30, -30}, 0, 0, -60, 0, true},
        // Leg 4 up to its own bound of 60, leg 7 down to -30.
        {{0, 0, 0, 0, 30, 0, 0, 0}, 4, 1, 60, 1, true},
        {{0, 0, 0, 0, 60, 0, 0, 0}, 4, 1, 30, 0, true},
        {{0, 0, 0, 0, 0, 0, 0, -30}, 7, 0, 0, 1, true},
        // Leg 5 up, held by leg 4; leg 6 down, held by leg 7.
        {{0, 0, 0, 0, 30, 30, 0, 0}, 5, 1, 0, 0, true},
        {{0, 0, 0, 0, 30, 30, 0, 0}, 6, 0, 30, 1, true},
    };
    for (const Case& c : cases) {
        SetLegs(c.legs);
        spider->SetDirection(c.leg, c.direction);
        EXPECT_EQ(spider->TurnLeg(c.leg, false), c.changed) << c.leg << " from " << c.legs[c.leg];
        EXPECT_EQ(Leg(c.leg)->fAngle, c.after) << c.leg << " from " << c.legs[c.leg];
        EXPECT_EQ(spider->Direction(c.leg), c.directionAfter) << c.leg << " from " << c.legs[c.leg];
    }
}

TEST_F(SpiderTest, AClickOnAHeldLegIsSilentAndThePoseSolvesOnce)
{
    StartSpider();
    Frame();
    SetLegs({-60, -60, 0, 30, 30, 30, -30, -30});
    // Leg 0 is at its lower bound with leg 1 on the same angle, so neither try moves it and no
    // sound is played.
    spider->SetDirection(0, 0);
    Click(LegX(0), 240);
    EXPECT_EQ(host.Played("metal_click"), 0);
    // Leg 1 from -60 up to -30 completes the pose.
    spider->SetDirection(1, 1);
    Click(LegX(1), 240);
    EXPECT_EQ(host.Played("metal_click"), 1);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(spider->Solved());
    Click(LegX(2), 240);
    EXPECT_EQ(host.Played("metal_click"), 1);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FALSE(spider->CanSkip());
    EXPECT_EQ(spider->GetInstructions(), "");
}

TEST_F(SpiderTest, APoseReachedByTheScrambleFiresAtTheFirstUpdate)
{
    // Search generator states for a scramble that ends solved.
    uint32_t found = 0;
    for (uint32_t state = 1; state < 200000 && !found; ++state) {
        Kite::SetRandState(state);
        std::array<float, 8> legs{};
        std::array<int, 8> dirs{};
        bool solved = false;
        auto angle = [&](int i) { return legs[static_cast<size_t>(i)]; };
        // This is the puzzle's turn rebuilt on plain arrays: the same limits and the same single
        // second try. It draws no random number itself, so the sequence stays in step with one
        // draw for each of the twenty turns.
        std::function<void(int, bool)> turn = [&](int p, bool repeat) {
            float& l = legs[static_cast<size_t>(p)];
            int& d = dirs[static_cast<size_t>(p)];
            if (d == 1) {
                const float limit = p <= 2 ? angle(p + 1) : p == 3 ? 30.0f : p == 4 ? 60.0f : angle(p - 1);
                l += 30;
                if (l > limit) {
                    l = limit;
                    d = 0;
                    if (!repeat)
                        turn(p, true);
                }
            } else {
                const float limit = p == 0 ? -60.0f : p <= 3 ? angle(p - 1) : p <= 6 ? angle(p + 1) : -30.0f;
                l -= 30;
                if (l < limit) {
                    l = limit;
                    d = 1;
                    if (!repeat)
                        turn(p, true);
                }
            }
            // The flag stays set once the pose is met, so a scramble that passes through the pose
            // and leaves it again counts as well.
            solved = solved || legs == Kite::CSpider::kPose;
        };
        for (int n = 0; n < 20; ++n)
            turn(Kite::Rand() % 8, false);
        if (solved)
            found = state;
    }
    ASSERT_NE(found, 0u);
    StartSpider(found);
    EXPECT_TRUE(spider->Solved());
    // The start already counts as solved but has fired nothing; the first update fires SOLVED.
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    Frame();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    Click(LegX(3), 240);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(SpiderTest, PlayerPushesTheLegsIntoThePose)
{
    for (uint32_t state : {0u, 2u, 555u, 90210u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartSpider(state);
        Frame();
        // The front legs from the lowest, the back legs from the last; each
        // clicked until it shows its place in the pose.
        const int order[] = {0, 3, 1, 2, 7, 4, 6, 5};
        for (int pass = 0; pass < 6 && host.Fired("SOLVED") == 0; ++pass)
            for (int p : order)
                for (int click = 0;
                     click < 8 && host.Fired("SOLVED") == 0 && Leg(p)->fAngle != Kite::CSpider::kPose[p]; ++click)
                    Click(LegX(p), 240);
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        EXPECT_EQ(Legs(), Kite::CSpider::kPose);
    }
}

// ---- The wheel ----------------------------------------------------------

class WheelTest : public PuzzleTest {
protected:
    static constexpr float kRX = 500, kRY = 240;

    void StartWheel(uint32_t state = 0)
    {
        KnowTurningStrings(host);
        PuzzleScene written("wheel" + std::to_string(state));
        written.Add("STATIC_1", 40, 40, 20, 20, 0xFF404040);
        written.Add("PBIG", 311, 244, 20, 40, 0xFF0000FF);
        written.Add("PSMALL", 311, 244, 16, 30, 0xFF00FFFF);
        written.Disc("CENTRAL_PART", 311, 244, 60, 0xFF808080);
        written.Disc("R", kRX, kRY, 60, 0xFFFF0000);
        if (state == 0)
            ASSERT_NE(Start(written, "Wheel"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "Wheel", state), nullptr);
        wheel = As<Kite::CWheel>();
        ASSERT_NE(wheel, nullptr);
    }
    bool CamsMatch() const
    {
        // The shown values are compared, not the cams, so a match is reported after the slide has
        // ended and not at the click.
        for (int k = 0; k < 8; ++k)
            if (wheel->At(k).shown != wheel->At(k).target)
                return false;
        return true;
    }

    Kite::CWheel* wheel = nullptr;
};

TEST_F(WheelTest, OneTurnMovesEveryCamOnAndTheShownCamsSlide)
{
    StartWheel();
    // The scene's own pictures are hidden because the puzzle draws these parts itself, some of
    // them more than once round the ring.
    for (const char* name : {"pbig", "psmall", "central_part", "r", "static_1"})
        EXPECT_TRUE(Object(name)->bHidden) << name;
    EXPECT_TRUE(Object("r")->bInvisible);
    Frame();
    std::array<float, 8> cams{};
    for (int k = 0; k < 8; ++k)
        cams[static_cast<size_t>(k)] = wheel->At(k).cam;
    host.Set("WHEELSOLUTION");
    Move(kRX, kRY);
    EXPECT_FALSE(Object("r")->bInvisible);
    const float target = wheel->Target();
    Click(kRX, kRY);
    EXPECT_EQ(host.Played("gear_click"), 1);
    EXPECT_EQ(wheel->Target(), target + 45);
    // A cam moves on to the next position and the last one comes round: position 0 takes the cam
    // of (0 + 7) % 8 = 7. From the seed 0, 0, 1, 0, 1, 0, 1, 1 becomes 1, 0, 0, 1, 0, 1, 0, 1.
    // This holds at once, while the shown values still slide.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(wheel->At(k).cam, cams[static_cast<size_t>((k + 7) % 8)]) << k;
    // Turning: further clicks do nothing.
    Click(kRX, kRY);
    EXPECT_EQ(host.Played("gear_click"), 1);
    Run(16);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(wheel->At(k).shown, wheel->At(k).cam) << k;
    RunSeconds(0.5f);
    EXPECT_EQ(wheel->Current(), wheel->Target());
    EXPECT_LE(wheel->Current(), 360);
}

TEST_F(WheelTest, ThePuzzlePlacesTheCamsRoundTheRing)
{
    StartWheel();
    Frame();
    // The last big position drawn is 4, straight below the centre: the
    // frame of 20 x 40 stands (shown x 0.39 + 0.61) x -20 from it.
    const McfObject* big = Object("pbig");
    EXPECT_EQ(big->fAngle, -180);
    EXPECT_EQ(big->fScaleX, 100);
    // The cast cuts towards zero: with a shown value of 0 the product is -12.2, r is -12 and the
    // frame stands at 244 + 12 = 256. The test has to cut in the same way to get whole pixels.
    const int r = static_cast<int>((wheel->At(4).shown * 0.39 + 0.61) * -20);
    // The 10 is half the frame's width of 20, which the turn by 180 degrees puts on the right of
    // the centre.
    EXPECT_NEAR(big->fX, 311 + 10, 1e-3);
    EXPECT_NEAR(big->fY, 244 - r, 1e-3);
    EXPECT_EQ(Object("central_part")->fAngle, -wheel->Current());
}

TEST_F(WheelTest, AClickAwayFromRShowsTheMessageAndTurnsNothing)
{
    StartWheel();
    Frame();
    Move(100, 400);
    EXPECT_TRUE(Object("r")->bInvisible);
    const float target = wheel->Target();
    Click(100, 400);
    EXPECT_EQ(host.Shown("NEED_WHEELSOLUTION"), 1);
    EXPECT_EQ(wheel->Target(), target);
    EXPECT_EQ(host.Played("gear_click"), 0);
    EXPECT_FALSE(wheel->CanSkip());
    EXPECT_EQ(wheel->GetInstructions(), "");
    // Without the flag a click on "R" still turns, with the message.
    Click(kRX, kRY);
    // The message comes with any click while the flag is unset, so the count goes on from the
    // first one; the turn needs just the pointer on "R".
    EXPECT_EQ(host.Shown("NEED_WHEELSOLUTION"), 2);
    EXPECT_EQ(wheel->Target(), target + 45);
}

TEST_F(WheelTest, RIsDrawnTurnedByThePuzzleWhileThePointerIsAway)
{
    StartWheel();
    Move(100, 400);
    // The scene object is hidden, so this red comes from the puzzle's own drawing. With the
    // pointer on "R" it is left out, and the same pixel is black.
    EXPECT_EQ(Pixel(ScreenX(kRX), ScreenY(kRY)), 0xFF0000u);
    Move(kRX, kRY);
    EXPECT_EQ(Pixel(ScreenX(kRX), ScreenY(kRY)), 0u);
}

TEST_F(WheelTest, PlayerTurnsUntilTheCamsMatchTheSheet)
{
    for (uint32_t state : {0u, 8u, 1234u}) {
        SCOPED_TRACE(state);
        host.Forget();
        // The flag is set before the wheel starts, so a match counts in the first update that sees
        // it. A start that matches at once needs no click.
        host.Set("WHEELSOLUTION");
        StartWheel(state);
        Frame();
        EXPECT_EQ(wheel->GetInstructions(), "WHEEL_INSTRUCTIONS");
        // Eight turns of 45 degrees bring the ring round to where it began, so each arrangement it
        // can take is seen at most once.
        for (int click = 0; click < 8 && host.Fired("SOLVED") == 0; ++click) {
            Click(kRX, kRY);
            // Clicks are ignored while the wheel turns, so each turn is given time to end.
            RunSeconds(1);
        }
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        EXPECT_TRUE(CamsMatch());
        EXPECT_FALSE(wheel->CanSkip());
    }
}

TEST_F(WheelTest, AMatchBeforeTheFlagSolvesAtTheFirstUpdateAfterIt)
{
    StartWheel();
    Frame();
    for (int click = 0; click < 8 && !CamsMatch(); ++click) {
        // Without the flag this click still turns the wheel and shows the message, which does not
        // matter here.
        Click(kRX, kRY);
        RunSeconds(1);
    }
    ASSERT_TRUE(CamsMatch());
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    host.Set("WHEELSOLUTION");
    Frame();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(WheelTest, SkipWithTheSheet)
{
    StartWheel();
    // The skip is refused until the flag is set, so this first press fires nothing and the list
    // below holds one SOLVED and one SKIP.
    EXPECT_FALSE(HintButton());
    host.Set("WHEELSOLUTION");
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_TRUE(wheel->Solved());
}

TEST_F(WheelTest, MissingPartsAndClickPuzzlesWithoutLegsNeverCrash)
{
    PuzzleScene written("no_parts");
    written.Add("STATIC_2", 100, 100, 10, 10);
    written.Write();
    for (const char* name : {"bug", "spider", "Wheel"}) {
        LoadScene("no_parts");
        // The puzzles are made straight on a scene that has none of their parts, without the
        // fixtures' Start.
        puzzle = Kite::CreatePuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr) << name;
        Run(3);
        Click(100, 100);
        // Skip is called directly, past the check of the button. The host is not cleared between
        // the names, so the last line covers the three puzzles together.
        puzzle->Skip();
        Run(3);
    }
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

} // namespace

namespace {

// The game's starts (seed 101) of the click puzzles, none of them solved.
TEST_F(BugTest, SeedStartIsNotThePose)
{
    StartBug();
    std::vector<int> sets;
    for (int r = 0; r < 12; ++r)
        sets.push_back(bug->LegRecord(r).set);
    // The first six values are the lower segments and the last six the upper ones, each the
    // segment's own setting and not its drawn angle.
    EXPECT_EQ(sets, (std::vector<int>{30, -30, 30, 0, 30, 0, 0, -30, 30, 30, 0, 30}));
    EXPECT_NE(sets, std::vector<int>(Kite::CBugPuzzle::kTargets.begin(), Kite::CBugPuzzle::kTargets.end()));
}

TEST_F(SpiderTest, SeedStartIsNotThePose)
{
    StartSpider();
    // The angles keep the order the limits demand: -60, -30, 0, 0 rising and then four times 30.
    // Legs 3, 6 and 7 are away from the pose.
    EXPECT_EQ(Legs(), (std::array<float, 8>{-60, -30, 0, 0, 30, 30, 30, 30}));
    EXPECT_NE(Legs(), Kite::CSpider::kPose);
    EXPECT_FALSE(spider->Solved());
}

TEST_F(WheelTest, SeedStartIsNotTheSheet)
{
    StartWheel();
    std::vector<float> cams;
    for (int k = 0; k < 8; ++k)
        cams.push_back(wheel->At(k).cam);
    // Two turns from 1, 0, 1, 0, 1, 1, 0, 0.
    EXPECT_EQ(cams, (std::vector<float>{0, 0, 1, 0, 1, 0, 1, 1}));
    // Two turns of 45 degrees were made at the start, and the wheel already stands at their sum.
    EXPECT_EQ(wheel->Current(), 90);
    EXPECT_FALSE(CamsMatch());
}

} // namespace
