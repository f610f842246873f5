/*
 * Covers how turned pieces come to rest on their steps, and how five puzzles build on that with
 * grabs, homing, solving, skipping, sounds and events. The settling tests call SettleAngle
 * directly. The others write a scene of discs, start a puzzle on it, set angles or turn pieces
 * with the pointer, and run frames before they read angles and events back. The fixtures derived
 * from RingsTest share its row of discs and add their own start-up. Start-up must come before any
 * object is looked up, because it loads the scene.
 */
#include "TurningPlayer.h"

#include "base/Random.h"
#include "puzzles/kit/Names.h"
#include "puzzles/turning/DiskJigsaw.h"
#include "puzzles/turning/PictureTurn.h"
#include "puzzles/turning/Radio.h"
#include "puzzles/turning/RingPuzzle.h"
#include "puzzles/turning/TurningRings.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs settling passes of 2 hundredths until the angle stays; answers the
// resting angle and counts the passes in which the piece arrived.
float SettleUntilStill(float angle, float step, float half, bool skip = false, int* arrivals = nullptr)
{
    // The limit keeps a piece that never rests from hanging the test. 2000 passes of 2 degrees are
    // 4000 degrees, far more than the full turn that a wrapped angle can need.
    for (int i = 0; i < 2000; ++i) {
        const float before = angle;
        const bool arrived = Kite::SettleAngle(angle, step, half, 2, skip);
        if (arrived && arrivals)
            ++*arrivals;
        // A pass that arrives does not end the loop even if the angle is unchanged; the loop ends
        // on a pass that neither moves nor arrives.
        if (angle == before && !arrived)
            break;
    }
    return angle;
}

TEST(TurningSettle, AnglesComeToRestOnTheirSteps)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A remainder up to and including half goes down to the lower step, anything above it goes up:
    // 45 with step 30 rests at 30, 46 at 60. Going up from the last step wraps, so 350 ends at 0
    // and not at 360. Huge angles are wrapped first: 1e9 leaves 280, which is 10 above 270, and
    // -1e9 leaves 80, which is 10 below 90. With skip set the target is 0 whatever the step, and a
    // start that is not a number also ends at 0.
    struct Case {
        float start, step, half;
        bool skip;
        float rest;
    } cases[] = {
        {44, 30, 15, false, 30},  {46, 30, 15, false, 60},   {30, 30, 15, false, 30},  {45, 30, 15, false, 30},
        {350, 30, 15, false, 0},  {22, 45, 22, false, 0},    {23, 45, 22, false, 45},  {67, 45, 22, false, 45},
        {18, 36, 18, false, 0},   {19, 36, 18, false, 36},   {300, 36, 18, false, 288}, {100, 30, 15, true, 0},
        {350, 45, 22, true, 0},   {0, 30, 15, true, 0},      {1e9f, 30, 15, false, 270}, {-1e9f, 30, 15, false, 90},
        {nan, 30, 15, false, 0},  {-30, 30, 15, false, 330}, {360, 36, 18, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettleUntilStill(c.start, c.step, c.half, c.skip), c.rest)
            << c.start << " step " << c.step << (c.skip ? " skip" : "");
}

TEST(TurningSettle, OneDegreeAHundredthAndAnArrivalOnlyWhenPassingTheStep)
{
    // 44 is 14 above 30, so it moves down by one degree for each hundredth: 41, then 31. The last
    // 3 hundredths would lead to 28, but the angle stops at the step, and only that call reports
    // an arrival.
    float angle = 44;
    EXPECT_FALSE(Kite::SettleAngle(angle, 30, 15, 3, false));
    EXPECT_EQ(angle, 41);
    EXPECT_FALSE(Kite::SettleAngle(angle, 30, 15, 10, false));
    EXPECT_EQ(angle, 31);
    EXPECT_TRUE(Kite::SettleAngle(angle, 30, 15, 3, false));
    EXPECT_EQ(angle, 30);
    // 58 is 28 above 30, more than half a step, so it rises. 5 hundredths would give 63 and are
    // cut at 60.
    angle = 58;
    EXPECT_TRUE(Kite::SettleAngle(angle, 30, 15, 5, false));
    EXPECT_EQ(angle, 60);
    // The upper step here is 360, which is stored as 0. Code that compares angles can therefore
    // rely on a resting piece being below 360.
    angle = 357;
    EXPECT_TRUE(Kite::SettleAngle(angle, 30, 15, 5, false));
    EXPECT_EQ(angle, 0);
}

class RingsTest : public TurningTest {
protected:
    // Presses at kRadius from the centre land well inside a disc, whose own radius is 60. The
    // centres are at x 120, 300 and 480, so neighbouring discs stay 60 apart.
    static constexpr float kY = 240, kDiameter = 120, kRadius = 40;
    static float X(int n) { return 120.0f + 180.0f * static_cast<float>(n - 1); }

    // Three discs side by side named prefix1..3, plus extras.
    PuzzleScene Discs(const std::string& sceneName, const std::string& prefix, int count = 3)
    {
        // The texts have to be known to the host before the puzzle starts, since several tests
        // compare the instructions by name.
        KnowTurningStrings(host);
        // Scene files are stored lower-case.
        PuzzleScene written(Kite::PuzzleKit::NormalizedName(sceneName));
        for (int n = 1; n <= count; ++n)
            written.Disc(prefix + std::to_string(n), X(n), kY, static_cast<int>(kDiameter), 0xFF8060A0);
        return written;
    }
    std::vector<float> Angles(const std::string& prefix, int count = 3) const
    {
        std::vector<float> out;
        for (int n = 1; n <= count; ++n)
            out.push_back(Object(prefix + std::to_string(n))->fAngle);
        return out;
    }
    void SetAngles(const std::string& prefix, std::vector<float> angles)
    {
        for (size_t i = 0; i < angles.size(); ++i)
            Object(prefix + std::to_string(i + 1))->fAngle = angles[i];
    }
};

// The angles are pinned to the default start, so a change in the number or order of random draws
// shows up here. Three of the puzzles draw multiples of 30, while diskjigsaw1 draws multiples of
// 45.
TEST_F(RingsTest, StartAnglesOfSeed101)
{
    struct Case {
        std::string puzzle, prefix;
        std::vector<float> angles;
    } cases[] = {
        {"diskjigsaw", "ring_", {240, 330, 210}},
        {"diskjigsaw1", "ring_", {180, 315, 315}},
        {"PictureTurn", "pic_", {240, 330, 210}},
        {"ring", "ring_", {240, 330, 210}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Start(Discs("start_" + c.prefix + c.puzzle, c.prefix), c.puzzle), nullptr);
        EXPECT_EQ(Angles(c.prefix), c.angles) << c.puzzle;
        for (float a : Angles(c.prefix))
            EXPECT_EQ(Object(c.prefix + "1")->bPiece, 1) << a;
    }
}

TEST_F(RingsTest, PiecesAtAnotherAngleKeepItAndDrawNothing)
{
    PuzzleScene written("kept");
    written.Add("RING_1", 100, 100, 60, 60, 0xFFFFFFFF, PuzzleScene::Shape::Disc, "a=\"-60\"");
    written.Add("RING_2", 300, 100, 60, 60, 0xFFFFFFFF, PuzzleScene::Shape::Disc, "a=\"-90\"");
    written.Write();
    LoadScene("kept");
    // The state is set just before creation, so a single random draw by the puzzle would change it
    // from 7. The angles written as -60 and -90 are read as 60 and 90: the scene file counts the
    // other way round.
    Kite::SetRandState(7);
    puzzle = Kite::CreatePuzzle("diskjigsaw", scene, host);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(Object("ring_1")->fAngle, 60);
    EXPECT_EQ(Object("ring_2")->fAngle, 90);
    EXPECT_EQ(Kite::GetRandState(), 7u);
}

TEST_F(RingsTest, GrabKeepsItsOffsetAndReleaseWraps)
{
    // Angles grow against the clock while y grows downwards. Moving the pointer from the right of
    // the centre to above it therefore adds 90, from 60 to 150, and moving it back takes the same
    // 90 away.
    ASSERT_NE(Start(Discs("grab", "pic_"), "PictureTurn"), nullptr);
    auto* turn = As<Kite::CPictureTurn>();
    SetAngles("pic_", {60, 90, 120});
    Press(X(1) + kRadius, kY);
    ASSERT_EQ(turn->Grabbed(), Object("pic_1"));
    // A quarter turn of the pointer the other way round the clock.
    Move(X(1), kY - kRadius);
    EXPECT_NEAR(Object("pic_1")->fAngle, 150, 0.01);
    Move(X(1) + kRadius, kY);
    EXPECT_NEAR(Object("pic_1")->fAngle, 60, 0.01);
    Release(X(1) + kRadius, kY);
    EXPECT_EQ(turn->Grabbed(), nullptr);
    // Turned below 0 and let go: the angle comes back into [0, 360).
    SetAngles("pic_", {10, 90, 120});
    Press(X(1) + kRadius, kY);
    // The pointer goes down from the right, with the clock, so 40 degrees are taken from 10. Its
    // positions are rounded to whole pixels, which is why the angle is compared with a tolerance
    // of half a degree.
    for (int deg = 10; deg <= 40; deg += 10)
        Move(std::round(X(1) + kRadius * std::cos(deg * 3.14159265f / 180)),
             std::round(kY + kRadius * std::sin(deg * 3.14159265f / 180)));
    // While a piece is held its angle may leave the range and go below 0. It is wrapped on
    // release, so code that reads a held piece has to cope with both.
    EXPECT_NEAR(Object("pic_1")->fAngle, -30, 0.5);
    Release(X(1) + kRadius * std::cos(40 * 3.14159265f / 180), kY + kRadius * std::sin(40 * 3.14159265f / 180),
            false);
    EXPECT_NEAR(Object("pic_1")->fAngle, 330, 0.5);
    // 330 is a multiple of 30, so settling removes the rounding error of the drag and the
    // comparison can be exact.
    RunSeconds(0.5f);
    EXPECT_EQ(Object("pic_1")->fAngle, 330);
}

TEST_F(RingsTest, ManySnapsInOneUpdatePlayOneSoundAndAtMostOneASecond)
{
    ASSERT_NE(Start(Discs("snaps", "ring_"), "diskjigsaw"), nullptr);
    Frame();
    // With 2 hundredths per frame, 31 and 59 reach their steps in this frame, while 100 only gets
    // to 98 on its way to 90. Two arrivals share one sound.
    SetAngles("ring_", {31, 59, 100});
    Frame();
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{30, 60, 98}));
    EXPECT_EQ(host.Played("wood_slide"), 1);
    // Two more arrivals come a frame later, within a second of the first sound, and stay silent.
    SetAngles("ring_", {151, 209, 98});
    Frame();
    EXPECT_EQ(host.Played("wood_slide"), 1);
    // During this wait the third ring reaches 90 after a few frames, still inside the silent
    // second, so it adds no sound to the count either.
    RunSeconds(1);
    SetAngles("ring_", {151, 209, 100});
    Frame();
    EXPECT_EQ(host.Played("wood_slide"), 2);
}

TEST_F(RingsTest, DiskJigsawAlignedRingsTurnHomeTogetherThenSolve)
{
    ASSERT_NE(Start(Discs("aligned", "ring_"), "diskjigsaw"), nullptr);
    auto* jigsaw = As<Kite::CDiskJigsaw>();
    // 120 is a step, so rings that were not aligned would stay there. Their move to 118 in the
    // next frame shows that alignment has replaced settling by the turn home.
    SetAngles("ring_", {120, 120, 120});
    Frame();
    EXPECT_TRUE(jigsaw->Aligned());
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{118, 118, 118}));
    // Press and Release run a frame each. Together with the one before and the 57 after they make
    // the 60 frames for 120 degrees, so a change in the number of frames here has to be matched in
    // the Run below.
    Press(X(2) + kRadius, kY);
    EXPECT_EQ(jigsaw->Grabbed(), nullptr);
    Release(X(2) + kRadius, kY);
    // 120 degrees take 60 frames of 2 hundredths; the frame after them
    // finds the first ring home.
    Run(57);
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    Frame();
    // The event comes with the frame that finds the rings at 0, not with the one that brings them
    // there. Only from then on are the skip and the instructions gone.
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(jigsaw->Solved());
    EXPECT_FALSE(jigsaw->CanSkip());
    EXPECT_EQ(jigsaw->GetInstructions(), "");
}

// The player turns every piece upright, one after the other, until solved.
TEST_F(RingsTest, PlayerSolvesDiskJigsawAndPictureTurnFromSeveralStarts)
{
    struct Case {
        std::string puzzle, prefix, sound;
    } cases[] = {{"diskjigsaw", "ring_", "wood_slide"}, {"PictureTurn", "pic_", "slide"}};
    for (const Case& c : cases)
        for (uint32_t state : {0u, 101u, 5u, 77777u}) {
            SCOPED_TRACE(c.puzzle + " " + std::to_string(state));
            // The host outlives each round, so the events of the last start must be dropped. A
            // SOLVED left over would end both loops before the first turn.
            host.Forget();
            const PuzzleScene written = Discs("play_" + c.prefix + std::to_string(state), c.prefix);
            if (state == 0)
                ASSERT_NE(Start(written, c.puzzle), nullptr);
            else
                ASSERT_NE(StartFromState(written, c.puzzle, state), nullptr);
            // The condition is checked before every turn because a solved puzzle takes no more
            // grabs. Further passes pick up pieces that did not stay upright after the first one.
            for (int pass = 0; pass < 3 && host.Fired("SOLVED") == 0; ++pass)
                for (int n = 1; n <= 3 && host.Fired("SOLVED") == 0; ++n)
                    TurnTo(c.prefix + std::to_string(n), 0, kRadius);
            // At one degree a hundredth a full turn takes 3.6 seconds, so 4 seconds bring the
            // rings home from whatever angle they lined up at.
            RunSeconds(4);
            EXPECT_EQ(host.Fired("SOLVED"), 1);
            EXPECT_EQ(Angles(c.prefix), (std::vector<float>{0, 0, 0}));
            EXPECT_GE(host.Played(c.sound), 1);
        }
}

TEST_F(RingsTest, PictureTurnSlidesThePictureUpOnceSolved)
{
    PuzzleScene written = Discs("slide", "pic_");
    ASSERT_NE(Start(written, "PictureTurn"), nullptr);
    // Upright pieces solve this puzzle in the very next frame; there is no turn home first as in
    // the disk jigsaw.
    SetAngles("pic_", {0, 0, 0});
    Frame();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    // These ten frames add up to 50 hundredths, by which time the slide has reached its full 50
    // units. The second that follows shows that it stops there and that SOLVED is not fired again.
    for (int i = 0; i < 10; ++i)
        Frame(5);
    EXPECT_EQ(Object("pic_2")->fY, kY - 50);
    EXPECT_FLOAT_EQ(As<Kite::CPictureTurn>()->SlideOffset(), 50);
    RunSeconds(1);
    EXPECT_EQ(Object("pic_2")->fY, kY - 50);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    Press(X(1) + kRadius, kY);
    EXPECT_EQ(As<Kite::CPictureTurn>()->Grabbed(), nullptr);
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(RingsTest, DiskJigsawSkipFiresNowAndAgainWhenTheRingsArrive)
{
    // A skip reports SOLVED and SKIP at once, while the rings are still turning, and the arrival
    // reports SOLVED again. Whatever listens to this puzzle has to bear the event twice.
    ASSERT_NE(Start(Discs("jskip", "ring_"), "diskjigsaw"), nullptr);
    Frame();
    EXPECT_EQ(puzzle->GetInstructions(), "DISKJIGSAW");
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    RunSeconds(4);
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP", "SOLVED"}));
}

// How far beside a piece's edge a press still takes it: the ring puzzles
// search a small square round the pointer.
TEST_F(RingsTest, HitSquaresReachBesideTheEdge)
{
    // The reach differs by puzzle: 3 pixels beside the edge for diskjigsaw, 1 for ring and none
    // for PictureTurn. Each limit is pinned by a pair of rows, the last pixel that takes the piece
    // and the first that does not.
    struct Case {
        std::string puzzle, prefix;
        int beyond; // pixels right of the disc's last column
        bool grabbed;
    } cases[] = {
        {"diskjigsaw", "ring_", 0, true},  {"diskjigsaw", "ring_", 3, true},   {"diskjigsaw", "ring_", 4, false},
        {"ring", "ring_", 1, true},        {"ring", "ring_", 2, false},        {"PictureTurn", "pic_", 0, true},
        {"PictureTurn", "pic_", 1, false}, {"diskjigsaw1", "ring_", 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_NE(Start(Discs("square" + std::to_string(n++), c.prefix), c.puzzle), nullptr);
        // The ring puzzle refuses grabs while its second ring is invisible, so the ring is shown
        // before the press. For the other puzzles this line does not decide the outcome.
        Object(c.prefix + "2")->bInvisible = false;
        Frame();
        auto* rings = dynamic_cast<Kite::CTurningRings*>(puzzle.get());
        ASSERT_NE(rings, nullptr);
        // The disc of 120 at x 120 reaches x 180 on its middle row.
        Press(180.0f + static_cast<float>(c.beyond), kY);
        EXPECT_EQ(rings->Grabbed() != nullptr, c.grabbed) << c.puzzle << " " << c.beyond;
        Release(180.0f + static_cast<float>(c.beyond), kY);
    }
}

class RingPuzzleTest : public RingsTest {
protected:
    void StartRing(bool secondShown = true, uint32_t state = 0)
    {
        // Both parameters go into the scene name, so no two set-ups share a scene file. The second
        // ring is hidden only after the start, as this needs the loaded object.
        PuzzleScene written = Discs("rings" + std::to_string(secondShown) + "_" + std::to_string(state), "ring_");
        if (state == 0)
            ASSERT_NE(Start(written, "ring"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "ring", state), nullptr);
        Object("ring_2")->bInvisible = !secondShown;
        Frame();
    }
};

TEST_F(RingPuzzleTest, WaitsForTheSecondRing)
{
    StartRing(false);
    auto* ring = As<Kite::CRingPuzzle>();
    EXPECT_EQ(ring->GetInstructions(), "");
    EXPECT_FALSE(ring->CanSkip());
    Press(X(1) + kRadius, kY);
    EXPECT_EQ(ring->Grabbed(), nullptr);
    Release(X(1) + kRadius, kY);
    // Showing the ring is enough to wake the puzzle: instructions and skip answer at once, without
    // a frame in between.
    Object("ring_2")->bInvisible = false;
    EXPECT_EQ(ring->GetInstructions(), "RING_PUZZLE_INSTRUCTIONS");
    EXPECT_TRUE(ring->CanSkip());
    Press(X(1) + kRadius, kY);
    EXPECT_EQ(ring->Grabbed(), Object("ring_1"));
}

TEST_F(RingPuzzleTest, RingsTurningHomeRefuseGrabsUntilSolved)
{
    StartRing();
    auto* ring = As<Kite::CRingPuzzle>();
    SetAngles("ring_", {120, 120, 120});
    Frame();
    EXPECT_TRUE(ring->TurningHome());
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{118, 118, 118}));
    // Still above 0: the flag stays and the rings stay out of reach.
    Frame();
    EXPECT_TRUE(ring->TurningHome());
    Press(X(1) + kRadius, kY);
    EXPECT_EQ(ring->Grabbed(), nullptr);
    Release(X(1) + kRadius, kY);
    // The rings have at most 116 degrees left after two frames, which take 1.16 seconds. Unlike
    // the disk jigsaw, this puzzle plays one sound for each ring and can still be skipped once
    // solved.
    RunSeconds(1.3f);
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(host.Played("wood_slide"), 3);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(ring->Solved());
    EXPECT_TRUE(ring->CanSkip());
}

TEST_F(RingPuzzleTest, SkipTurnsEveryRingHomeAndFiresSolvedAlone)
{
    StartRing();
    // Ring 1 has 30 degrees to go and is home in 0.3 seconds, so its sound is the only one in the
    // first second. Together with the next 3 seconds there is time for all 300 degrees of ring 2.
    SetAngles("ring_", {30, 300, 150});
    ASSERT_TRUE(HintButton());
    // Here a skip reports nothing at once, neither SOLVED nor SKIP. The only event comes when all
    // rings are home.
    EXPECT_TRUE(host.fired.empty());
    RunSeconds(1);
    EXPECT_EQ(Object("ring_1")->fAngle, 0);
    EXPECT_EQ(host.Played("wood_slide"), 1);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    RunSeconds(3);
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(host.Played("wood_slide"), 3);
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED"}));
}

TEST_F(RingPuzzleTest, PlayerLinesTheRingsUp)
{
    for (uint32_t state : {0u, 3u, 4242u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartRing(true, state);
        // Every ring to the angle of the first: then they turn home.
        const float first = Shown("ring_1");
        for (int n = 2; n <= 3; ++n)
            TurnTo("ring_" + std::to_string(n), first, kRadius);
        RunSeconds(4);
        EXPECT_EQ(Angles("ring_"), (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(host.Fired("SOLVED"), 1);
    }
}

class DiskJigsaw1Test : public RingsTest {
protected:
    void StartSymbols()
    {
        PuzzleScene written = Discs("symbols", "ring_");
        // The separator is placed away from the rings and serves as a picture to draw from; the
        // puzzle hides the object itself. The two signs differ in spelling, with and without the
        // underscore, and both have to follow the ring of their leading digit.
        written.Add("SEPARATOR", 600, 40, 6, 6, 0xFFFF0000);
        // A follower riding on ring 1, 40 to the right of its centre.
        written.Add("1_sign", X(1) + 40, kY, 4, 4, 0xFF00FF00);
        written.Add("2sign", X(2), kY - 30, 4, 4, 0xFF00FF00);
        ASSERT_NE(Start(written, "diskjigsaw1"), nullptr);
        Frame();
    }
};

TEST_F(DiskJigsaw1Test, EveryNewAlignmentFiresItsAngleOnce)
{
    StartSymbols();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(Object("ring_" + std::to_string(n))->bInvisible);
    EXPECT_TRUE(Object("separator")->bHidden);
    // TurnTo answers the angle at which the ring came to rest. The event fires once the third ring
    // joins the other two at 90.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(TurnTo("ring_" + std::to_string(n), 90, kRadius), 90);
    EXPECT_EQ(host.Fired("ANG90"), 1);
    RunSeconds(1);
    EXPECT_EQ(host.Fired("ANG90"), 1);
    // Leaving the alignment arms the event again. 135 is the next step of 45 degrees, so the ring
    // really rests elsewhere before it returns.
    EXPECT_EQ(TurnTo("ring_2", 135, kRadius), 135);
    EXPECT_EQ(TurnTo("ring_2", 90, kRadius), 90);
    EXPECT_EQ(host.Fired("ANG90"), 2);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    EXPECT_TRUE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "DISKJIGSAW1");
}

TEST_F(DiskJigsaw1Test, SkipPullsToZeroAndFiresItsAngle)
{
    StartSymbols();
    SetAngles("ring_", {45, 90, 315});
    Frame();
    ASSERT_TRUE(HintButton());
    RunSeconds(4);
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(host.Fired("ANG0"), 1);
    // The request stays: a ring turned away comes back.
    TurnBy("ring_1", 40, kRadius);
    RunSeconds(1);
    EXPECT_EQ(Object("ring_1")->fAngle, 0);
    EXPECT_EQ(host.Fired("ANG0"), 2);
}

TEST_F(DiskJigsaw1Test, FollowersRideOnTheirRing)
{
    StartSymbols();
    const McfObject* sign = Object("1_sign");
    const McfObject* ring = Object("ring_1");
    // All three angles are multiples of 45, so the frame does not settle ring 1 away from the
    // value under test. The others stay at 45 to keep the rings out of alignment.
    for (float angle : {0.0f, 90.0f, 225.0f}) {
        SetAngles("ring_", {angle, 45, 45});
        Frame();
        const float dx = sign->fX - ring->fHomeX, dy = sign->fY - ring->fHomeY;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 40, 0.01) << angle;
        const float b = DirectionToDegrees(40, 0, 0);
        // The angle is negated because ring angles grow against the clock while y runs down. With
        // b = 0, a ring at 90 gives a = 270: cosine 0, sine -1, and the sign sits 40 above the
        // centre.
        const float a = Kite::PuzzleKit::WrapAngle(-b - angle) * 3.14159265f / 180;
        EXPECT_NEAR(sign->fX, std::cos(a) * 40 + ring->fHomeX, 0.01) << angle;
        EXPECT_NEAR(sign->fY, std::sin(a) * 40 + ring->fHomeY, 0.01) << angle;
    }
    const McfObject* other = Object("2sign");
    const float dx = other->fX - Object("ring_2")->fHomeX, dy = other->fY - Object("ring_2")->fHomeY;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 30, 0.01);
}

class RadioTest : public RingsTest {
protected:
    static constexpr float kHandleX = 560, kHandleY = 400, kHandleRadius = 35;

    void StartRadio(uint32_t state = 0)
    {
        PuzzleScene written = Discs("radio" + std::to_string(state), "DISK_");
        written.Disc("HANDLE", kHandleX, kHandleY, 100, 0xFF404040);
        if (state == 0)
            ASSERT_NE(Start(written, "radio"), nullptr);
        else
            ASSERT_NE(StartFromState(written, "radio", state), nullptr);
        radio = As<Kite::CRadio>();
        ASSERT_NE(radio, nullptr);
        Frame();
    }
    void Select(int n) { Click(X(n) + kRadius, kY); }

    Kite::CRadio* radio = nullptr;
};

TEST_F(RadioTest, APressSelectsADiskAndTheHandleTurnsIt)
{
    StartRadio();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(Object("disk_" + std::to_string(n))->IsLocked()) << n;
    EXPECT_FALSE(Object("handle")->IsLocked());
    // Nothing selected: the handle is not taken.
    Press(kHandleX + kHandleRadius, kHandleY);
    EXPECT_EQ(radio->Grabbed(), nullptr);
    Release(kHandleX + kHandleRadius, kHandleY);
    const std::vector<float> disks = Angles("disk_");
    const float handle = Object("handle")->fAngle;
    Select(2);
    EXPECT_EQ(radio->Selected(), 2);
    Run(5);
    EXPECT_EQ(Angles("disk_"), disks);
    EXPECT_EQ(Object("handle")->fAngle, handle);
    // A quarter of a step each way leaves both where they were; a whole
    // step turns the disk by one.
    TurnBy("handle", 36, kHandleRadius);
    RunSeconds(1);
    // The handle starts at 324, so 36 more make 360, which has to be compared as 0. Disk 2 goes
    // from 144 to 180.
    EXPECT_EQ(Shown("handle"), Kite::PuzzleKit::WrapAngle(handle + 36));
    EXPECT_EQ(Shown("disk_2"), Kite::PuzzleKit::WrapAngle(disks[1] + 36));
    EXPECT_EQ(Object("disk_1")->fAngle, disks[0]);
    EXPECT_EQ(Object("disk_3")->fAngle, disks[2]);
    EXPECT_GE(host.Played("radio_tune"), 1);
    Select(3);
    // 9 degrees are less than half of a 36-degree step, so the disk returns to where it was.
    TurnBy("handle", -9, kHandleRadius);
    RunSeconds(1);
    EXPECT_EQ(Shown("disk_3"), disks[2]);
    EXPECT_FALSE(radio->CanSkip());
    EXPECT_EQ(radio->GetInstructions(), "");
}

TEST_F(RadioTest, PlayerTunesTheCombination)
{
    for (uint32_t state : {0u, 11u, 999u}) {
        SCOPED_TRACE(state);
        host.Forget();
        StartRadio(state);
        host.Set("12_CABIN_ZI_1");
        for (int n = 1; n <= 3 && host.Fired("SOLVED") == 0; ++n) {
            const auto target = static_cast<float>(Kite::CRadio::kCombination[static_cast<size_t>(n - 1)]);
            // A disk is selected and turned again until it shows its target. The second of waiting
            // lets it settle first; read earlier, its angle could lie between two steps.
            for (int attempt = 0; attempt < 4 && Shown("disk_" + std::to_string(n)) != target; ++attempt) {
                Select(n);
                // The handle turns the disk by the same amount, so the difference between the
                // angles is what to turn: from 144 to 252 it is 108, three steps of 36.
                const float delta = Shorter(Shown("disk_" + std::to_string(n)), target);
                TurnBy("handle", delta, kHandleRadius);
                RunSeconds(1);
            }
        }
        RunSeconds(1);
        EXPECT_EQ(host.Fired("SOLVED"), 1);
        EXPECT_EQ(std::count(host.imagesAsked.begin(), host.imagesAsked.end(), "Data/pics/Calendar_hint") > 0, true);
        // Solved: no more grabs, no more selections.
        Select(1);
        Press(kHandleX + kHandleRadius, kHandleY);
        EXPECT_EQ(radio->Grabbed(), nullptr);
        Release(kHandleX + kHandleRadius, kHandleY);
    }
}

TEST_F(RadioTest, SeedStartDiffersFromTheCombination)
{
    StartRadio();
    std::vector<float> start = Angles("disk_");
    start.push_back(Object("handle")->fAngle);
    EXPECT_EQ(start, (std::vector<float>{288, 144, 324, 324}));
    // The last value is the handle's and has no target, so only the first three are compared.
    EXPECT_NE(std::vector<float>(start.begin(), start.begin() + 3), (std::vector<float>{108, 252, 36}));
}

TEST_F(RingsTest, TheRadioSelectsTheTopmostDiskUnderThePress)
{
    // Concentric disks, the smallest on top; the handle aside.
    PuzzleScene written("radio_stack");
    written.Disc("DISK_1", 300, 240, 300, 0xFF404080);
    written.Disc("DISK_2", 300, 240, 200, 0xFF4080C0);
    written.Disc("DISK_3", 300, 240, 100, 0xFF80C0FF);
    written.Disc("HANDLE", 560, 400, 100, 0xFF404040);
    ASSERT_NE(Start(written, "radio"), nullptr);
    auto* radio = As<Kite::CRadio>();
    Frame();
    struct Case {
        float x;
        // The radii are 150, 100 and 50 round x 300. 340 is 40 out and hits all three disks, 360
        // misses the smallest, 420 only hits the largest. 460 is outside them all and keeps the
        // selection of the click before, which is why the row order matters.
        int selected;
    } cases[] = {{300, 3}, {340, 3}, {360, 2}, {420, 1}, {460, 0}};
    for (const Case& c : cases) {
        Click(c.x, 240);
        EXPECT_EQ(radio->Selected(), c.selected == 0 ? 1 : c.selected) << c.x;
    }
}

TEST_F(RingsTest, MissingPiecesAndBadAnglesNeverCrash)
{
    PuzzleScene written("empty_rings");
    written.Add("STATIC_1", 100, 100, 10, 10);
    written.Write();
    for (const char* name : {"diskjigsaw", "diskjigsaw1", "PictureTurn", "radio", "ring"}) {
        LoadScene("empty_rings");
        puzzle = Kite::CreatePuzzle(name, scene, host);
        ASSERT_NE(puzzle, nullptr) << name;
        Run(3);
        Click(100, 100);
        Drag(90, 100, 100, 90);
        puzzle->Skip();
        Run(3);
        puzzle->GetInstructions();
        // The count is not reset between the names, so an event from one puzzle would also fail
        // the rounds after it. Even Skip must not report a solve when there are no pieces.
        EXPECT_EQ(host.Fired("SOLVED"), 0) << name;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_NE(Start(Discs("bad_angles", "ring_"), "diskjigsaw"), nullptr);
    // One frame has to bring all three into range. The check also catches an angle that is still
    // not a number, because both comparisons are then false.
    SetAngles("ring_", {1e9f, -1e9f, nan});
    Frame();
    for (float a : Angles("ring_"))
        EXPECT_TRUE(a >= 0 && a < 360) << a;
    RunSeconds(1);
    EXPECT_EQ(Angles("ring_"), (std::vector<float>{270, 90, 0}));
}

} // namespace
