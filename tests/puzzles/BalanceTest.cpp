/*
 * Plays three carrying puzzles with the mouse: weights sorted on a pair of scales, hanging weights
 * dragged to set heights, and stacks of coloured plates rebuilt one plate at a time. Each fixture
 * writes a small scene, starts the puzzle on it and offers moves made of presses and releases,
 * taking the positions from the puzzle's current state. The solving helpers decide from what the
 * puzzle shows, so they also work for scrambled starts. Moves need the previous one to have ended,
 * and the tests run time where a beam, a cloth or a falling plate has to settle.
 */
#include "PuzzleFixture.h"

#include "base/ValueStore.h"
#include "puzzles/carry/Plates.h"
#include "puzzles/carry/Scales.h"
#include "puzzles/carry/WeightsPuzzle.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- scales

class ScalesTest : public PuzzleTest {
protected:
    void StartScales()
    {
        PuzzleScene written("scales");
        for (int i = 1; i <= 5; ++i) {
            written.Disc("S" + std::to_string(i), 100.0f * i, 400, 40, 0xFF303030);
            written.Add("T" + std::to_string(i), 100.0f * i, 300, 10, 10, 0xFF101010);
        }
        written.Add("BAR", 320, 100, 300, 10);
        written.Add("LEFT", 200, 150, 80, 10);
        written.Add("RIGHT", 440, 150, 80, 10);
        written.Add("SCALES_LOW", 320, 200, 20, 40);
        written.Add("SCALES_UP", 320, 160, 20, 40);
        written.Add("TARGET_MAGNET", 600, 40, 10, 10);
        ASSERT_NE(Start(written, "scales"), nullptr);
        // A shown magnet stops the puzzle, so it is hidden before play begins.
        Object("target_magnet")->bHidden = true;
        Frame();
    }
    Kite::CScales* Balance() const { return As<Kite::CScales>(); }
    const Kite::CScales::Spot& Spot(int i) const { return Balance()->Spots()[static_cast<size_t>(i)]; }
    int SpotOf(int weight) const
    {
        // Twelve spots: 0 to 4 are the weights' first places, 5 to 9 the targets T1 to T5, and the
        // other two the pans.
        for (int i = 0; i < 12; ++i)
            if (Spot(i).weight == weight)
                return i;
        return -1;
    }
    void Move(int weight, int to)
    {
        // The weight must be lying on a spot. For one in the hand SpotOf gives -1, which is no
        // valid index.
        const int from = SpotOf(weight);
        Click(static_cast<float>(Spot(from).x), static_cast<float>(Spot(from).y));
        Click(static_cast<float>(Spot(to).x), static_cast<float>(Spot(to).y));
    }
    // Weighs a against b as a player would: both on the pans, watch the beam.
    bool Heavier(int a, int b)
    {
        // Read before the first move, since both weights must return here and leave the pans free
        // for the next weighing.
        const int homeA = SpotOf(a), homeB = SpotOf(b);
        Move(a, Kite::CScales::kLeftPan);
        Move(b, Kite::CScales::kRightPan);
        RunSeconds(1.5f);
        // A positive angle means the left pan is down. Equal weights would leave the beam at 0 and
        // give false, as a sort's comparison requires.
        const bool leftDown = Object("bar")->fAngle > 0;
        Move(a, homeA);
        Move(b, homeB);
        return leftDown;
    }
};

TEST_F(ScalesTest, SortedByWeighingAndLaidOutHeaviestFirst)
{
    StartScales();
    host.strings["SCALES_INSTRUCTIONS"] = "Weigh";
    EXPECT_EQ(puzzle->GetInstructions(), "Weigh");
    std::vector<int> order = {0, 1, 2, 3, 4};
    // Each comparison is a real weighing in the running puzzle, and the heavier weight sorts
    // first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Heavier(a, b); });
    EXPECT_EQ(order, (std::vector<int>{4, 2, 0, 3, 1}));
    // Spot 5 is T1, so the heaviest weight, S5, goes there and the lightest, S2, ends on T5.
    for (int i = 0; i < 5; ++i)
        Move(order[static_cast<size_t>(i)], 5 + i);
    // The event comes about a second after the last weight is laid down, not at once.
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    RunSeconds(1.1f);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Balance()->Solved());
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    RunSeconds(1);
    // After solving, the whole balance rises and stops 71 pixels above its first place. It must be
    // level by then, or the pans would miss this height.
    for (const char* part : {"bar", "scales_low", "scales_up", "left", "right"})
        EXPECT_FLOAT_EQ(Object(part)->fY, Object(part)->fHomeY - 71) << part;
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_GT(host.Played("scales_squeak"), 0);
}

TEST_F(ScalesTest, TheBeamLevelsAndTipsTowardTheHeavierPan)
{
    StartScales();
    Move(0, Kite::CScales::kLeftPan);  // S1, mass 2
    Move(2, Kite::CScales::kRightPan); // S3, mass 3
    RunSeconds(1.5f);
    // 15 degrees for a difference of one in mass; the sign is negative because the right side is
    // the heavier.
    EXPECT_FLOAT_EQ(Object("bar")->fAngle, -15);
    // Screen y grows downward, so a larger y is a lower pan.
    EXPECT_GT(Object("right")->fY, Object("right")->fHomeY); // the right pan is lower
    EXPECT_LT(Object("left")->fY, Object("left")->fHomeY);
    // A weight put on an occupied spot goes back where it was taken.
    Move(1, Kite::CScales::kLeftPan);
    EXPECT_EQ(SpotOf(1), 1);
    Move(0, 0);
    Move(2, 2);
    RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(Object("bar")->fAngle, 0);
    EXPECT_FLOAT_EQ(Object("left")->fY, Object("left")->fHomeY);
}

TEST_F(ScalesTest, SkipLaysTheWeightsOutAndSolvesASecondLater)
{
    StartScales();
    Click(static_cast<float>(Spot(3).x), static_cast<float>(Spot(3).y)); // S4 in the hand
    ASSERT_EQ(Balance()->Carried(), 3);
    ASSERT_TRUE(HintButton());
    // The skip must take S4 out of the hand, or it could not be laid on its target.
    EXPECT_EQ(Balance()->Carried(), -1);
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    RunSeconds(1.1f);
    EXPECT_EQ(host.Fired("SOLVED"), 2); // the Part's own test fires again
    // The inverse of the sorted order {4, 2, 0, 3, 1}: weight 0 is third there, so its target
    // index is 2 and its spot 7.
    const int targetOf[5] = {2, 4, 1, 3, 0}; // S1 on T3, S2 on T5, ...
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SpotOf(i), 5 + targetOf[i]);
}

TEST_F(ScalesTest, AShownMagnetStopsThePuzzle)
{
    StartScales();
    Object("target_magnet")->bHidden = false;
    EXPECT_FALSE(puzzle->CanSkip());
    Click(static_cast<float>(Spot(0).x), static_cast<float>(Spot(0).y));
    EXPECT_EQ(Balance()->Carried(), -1);
}

// ---------------------------------------------------------------- weights

class WeightsTest : public PuzzleTest {
protected:
    void StartWeights()
    {
        PuzzleScene written("weights");
        float x = 0;
        // x grows by 110 before each use, placing the weights at 110, 220, 330 and 440.
        for (const char* name : {"14", "31", "28", "23"})
            written.Add(name, x += 110, 100, 40, 400, 0xFF606060);
        written.Add("T14", 600, 450, 10, 10);
        ASSERT_NE(Start(written, "Weights"), nullptr);
        Object("t14")->bHidden = true;
        Frame();
    }
    // Drags a weight by its lower part to the height y.
    void DragTo(const char* name, float y)
    {
        McfObject* w = Object(name);
        // 150 below the weight's position keeps the pointer on the screen even at the upper limit:
        // -85 + 150 = 65. Moving \"14\" from 100 to -77 drags the pointer from 250 to 73.
        const float grabY = w->fY + 150;
        Drag(w->fX, grabY, w->fX, grabY + (y - w->fY), 6);
    }
};

TEST_F(WeightsTest, StartsAtSeededHeightsAndSolvesInTheBands)
{
    StartWeights();
    // This weight keeps its height from the scene; the other three get theirs from the random
    // state.
    EXPECT_EQ(Object("14")->fY, 100);
    for (const char* name : {"31", "28", "23"}) {
        EXPECT_GE(Object(name)->fY, -85) << name;
        EXPECT_LE(Object(name)->fY, 236) << name;
    }
    EXPECT_TRUE(puzzle->CanSkip());
    DragTo("14", -77);
    DragTo("31", -77);
    DragTo("28", 20);
    // Three weights in their bands are not enough.
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    DragTo("23", 20);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_FLOAT_EQ(Object("23")->fY, 20);
    // Every release in the bands fires again.
    Click(Object("28")->fX, Object("28")->fY + 150);
    EXPECT_EQ(host.Fired("SOLVED"), 2);
    EXPECT_GT(host.Played("gear_click"), 0);
    Object("t14")->bHidden = false;
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(WeightsTest, OtherStartsAreSolvedAlike)
{
    for (uint32_t state : {5u, 31337u}) {
        // Each start is counted by itself, so the events of the round before are cleared.
        host.Forget();
        PuzzleScene written("weights");
        float x = 0;
        for (const char* name : {"14", "31", "28", "23"})
            written.Add(name, x += 110, 100, 40, 400, 0xFF606060);
        StartFromState(written, "Weights", state);
        DragTo("14", -77);
        DragTo("31", -77);
        DragTo("28", 20);
        DragTo("23", 20);
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
    }
}

TEST_F(WeightsTest, BandEdgesAreOutsideAndDraggingClamps)
{
    StartWeights();
    // The other three end inside their bands, so only this weight at -55 can hold the solution
    // back.
    DragTo("14", -55);
    DragTo("31", -77);
    DragTo("28", 20);
    DragTo("23", 20);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    Press(Object("28")->fX, Object("28")->fY + 150);
    Move(Object("28")->fX, 2000);
    // The pointer goes far beyond the range both ways, and the weight stops at 237 and -85.
    EXPECT_FLOAT_EQ(Object("28")->fY, 237);
    Move(Object("28")->fX, -2000);
    EXPECT_FLOAT_EQ(Object("28")->fY, -85);
    // Letting go ends the carry even though the pointer is nowhere near the weight.
    Release(0, 0);
    EXPECT_EQ(As<Kite::CWeightsPuzzle>()->Carried(), nullptr);
}

TEST_F(WeightsTest, OnlyTheFourWeightsAreCarried)
{
    PuzzleScene written("weights2");
    float x = 0;
    for (const char* name : {"14", "31", "28", "23"})
        written.Add(name, x += 110, 100, 40, 400);
    written.Add("lid", 600, 200, 60, 60);
    Start(written, "Weights");
    Press(600, 200);
    EXPECT_EQ(As<Kite::CWeightsPuzzle>()->Carried(), nullptr);
    Move(600, 100);
    EXPECT_FLOAT_EQ(Object("lid")->fY, 200);
}

// ---------------------------------------------------------------- plates

class PlatesTest : public PuzzleTest {
protected:
    void StartPlates()
    {
        PuzzleScene written("plates");
        written.Add("PLATE_GREEN", 0, 0, 100, 14, 0xFF00C000);
        written.Add("PLATE_RED", 0, 0, 100, 14, 0xFFC00000);
        written.Add("PLATE_BLUE", 0, 0, 100, 14, 0xFF0000C0);
        written.Add("CLOTH", 300, 240, 200, 40, 0xFF806040);
        written.Add("STATIC_2", 320, 470, 40, 10);
        ASSERT_NE(Start(written, "Plates"), nullptr);
        Frame();
    }
    Kite::CPlates* Plates() const { return As<Kite::CPlates>(); }
    const Kite::CPlates::Stack& StackAt(int s) const { return Plates()->Stacks()[static_cast<size_t>(s)]; }
    float TopY(int s) const
    {
        // Plates lie 15 pixels apart, so the top one of three is 30 above the stack's y. An empty
        // stack gives y itself, where its first plate will lie.
        const int n = static_cast<int>(StackAt(s).plates.size());
        return static_cast<float>(StackAt(s).y - 15 * (n > 0 ? n - 1 : 0));
    }
    // One plate from a stack to another: press on the top plate, release
    // with the plate (50 pixels up and left of the pointer) over the other
    // stack, then wait for the drop.
    void MovePlate(int from, int to)
    {
        Press(static_cast<float>(StackAt(from).x), TopY(from));
        Release(static_cast<float>(StackAt(to).x) + 50, TopY(to) + 50);
        // Stops as soon as the drop has ended; the limit of 40 frames keeps a plate that never
        // lands from hanging the test.
        for (int i = 0; i < 40 && Plates()->Dropping(); ++i)
            Frame();
    }
    // A target stack for a plate: not excluded, with room, unfinished
    // stacks first, then finished ones as a place to put plates aside.
    int Aside(const std::vector<bool>& done, std::initializer_list<int> excluded) const
    {
        int best = -1;
        for (int s = 0; s < 6; ++s) {
            // Five plates are the most a stack takes, so a full one is no place to put another.
            if (std::find(excluded.begin(), excluded.end(), s) != excluded.end() || StackAt(s).plates.size() >= 5)
                continue;
            // Unfinished stacks score at least 11 (four plates) and finished ones at most 2 (their
            // three plates), so a finished stack is used only when no other has room. On a tie the
            // lower index wins.
            auto key = [&](int t) { return (done[static_cast<size_t>(t)] ? 0 : 10) + 5 - static_cast<int>(StackAt(t).plates.size()); };
            if (best < 0 || key(s) > key(best))
                best = s;
        }
        return best;
    }
    // Builds the stacks in order, reading them as the player sees them.
    void Solve()
    {
        std::vector<bool> done(6, false);
        for (int s = 0; s < 6; ++s) {
            // Clears the stack first, as plates can only be added on top and the target is built
            // from the bottom up.
            while (!StackAt(s).plates.empty())
                MovePlate(s, Aside(done, {s}));
            for (int p = 0; p < 3; ++p) {
                const int colour = Kite::CPlates::Targets()[static_cast<size_t>(s)][static_cast<size_t>(p)];
                int source = -1, depth = 100;
                for (int t = 0; t < 6; ++t) {
                    if (t == s)
                        continue;
                    const auto& plates = StackAt(t).plates;
                    // The lower three plates of a finished stack are in place and must stay; only
                    // those put aside on top may be taken.
                    const int first = done[static_cast<size_t>(t)] ? 3 : 0;
                    for (int i = static_cast<int>(plates.size()) - 1; i >= first; --i)
                        if (plates[static_cast<size_t>(i)] == colour) {
                            // The number of plates lying above this one: index 2 in a stack of
                            // five gives 5 - 1 - 2 = 2. The source with the fewest is chosen.
                            const int d = static_cast<int>(plates.size()) - 1 - i;
                            if (d < depth) {
                                depth = d;
                                source = t;
                            }
                            // The scan runs from the top, so the first match is the easiest plate
                            // in this stack.
                            break;
                        }
                }
                ASSERT_GE(source, 0);
                // The covering plates may go neither onto the stack being built nor back onto the
                // source.
                for (int k = 0; k < depth; ++k)
                    MovePlate(source, Aside(done, {s, source}));
                MovePlate(source, s);
            }
            done[static_cast<size_t>(s)] = true;
        }
    }
};

TEST_F(PlatesTest, SeededStartIsScrambledAndWaitsForTheCurtain)
{
    StartPlates();
    int inPlace = 0;
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(StackAt(s).plates.size(), 3u);
        for (int p = 0; p < 3; ++p)
            inPlace += StackAt(s).plates[static_cast<size_t>(p)] ==
                       Kite::CPlates::Targets()[static_cast<size_t>(s)][static_cast<size_t>(p)];
    }
    // Six stacks of three make 18, so at least one plate must start out of place.
    EXPECT_LT(inPlace, 18);
    EXPECT_FALSE(puzzle->CanSkip());
    // Until CURTAIN_OPEN is set the plates cannot be picked up, and the cloth keeps its full width
    // of 100 percent.
    Press(static_cast<float>(StackAt(0).x), TopY(0));
    EXPECT_EQ(Plates()->CarriedStack(), -1);
    EXPECT_FLOAT_EQ(Object("cloth")->fScaleX, 100);
}

TEST_F(PlatesTest, SolvedPlateByPlate)
{
    StartPlates();
    host.Set("CURTAIN_OPEN");
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Object("cloth")->fScaleX, 10);
    // At 10 percent the 200 wide cloth measures 20; half of that plus 30 puts it at x = 40.
    EXPECT_FLOAT_EQ(Object("cloth")->fX, 200 * 10 / 200.0f + 30);
    Solve();
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Plates()->Solved());
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_GT(host.Played("plate"), 0);
    // What is drawn: the bottom plate of stack 0 is green at its place.
    Frame();
    EXPECT_EQ(Pixel(ScreenX(136), 156), 0x00C000u);
}

TEST_F(PlatesTest, OtherStartsAreSolvedAlike)
{
    for (uint32_t state : {3u, 4242u}) {
        host.Forget();
        PuzzleScene written("plates");
        written.Add("PLATE_GREEN", 0, 0, 100, 14, 0xFF00C000);
        written.Add("PLATE_RED", 0, 0, 100, 14, 0xFFC00000);
        written.Add("PLATE_BLUE", 0, 0, 100, 14, 0xFF0000C0);
        // This scene has no cloth, so play can begin without waiting for one to draw aside.
        StartFromState(written, "Plates", state);
        host.Set("CURTAIN_OPEN");
        Solve();
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
    }
}

TEST_F(PlatesTest, ASixthPlateIsRefusedAndDropsBack)
{
    StartPlates();
    host.Set("CURTAIN_OPEN");
    // Two extra plates fill stack 0 from three to five, the limit.
    MovePlate(1, 0);
    MovePlate(2, 0);
    ASSERT_EQ(StackAt(0).plates.size(), 5u);
    const std::vector<int> before = StackAt(3).plates;
    MovePlate(3, 0);
    EXPECT_EQ(host.Shown("PLATES_TOOMUCH"), 1);
    EXPECT_EQ(StackAt(0).plates.size(), 5u);
    // The refused plate is back on top of its own stack, in the same order as before.
    EXPECT_EQ(StackAt(3).plates, before);
    EXPECT_EQ(Plates()->CarriedStack(), -1);
}

TEST_F(PlatesTest, SkipWhileCarryingEndsTheCarryAndSetsTheTargets)
{
    StartPlates();
    host.Set("CURTAIN_OPEN");
    Press(static_cast<float>(StackAt(4).x), TopY(4));
    ASSERT_EQ(Plates()->CarriedStack(), 4);
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_EQ(Plates()->CarriedStack(), -1);
    EXPECT_FALSE(Plates()->Dropping());
    for (int s = 0; s < 6; ++s)
        EXPECT_TRUE(std::equal(StackAt(s).plates.begin(), StackAt(s).plates.end(),
                               Kite::CPlates::Targets()[static_cast<size_t>(s)].begin()));
    // The button is still down from the press, but the skip has ended the carry, so this release
    // must neither drop a plate nor fire or sound anything.
    Release(300, 300);
    RunSeconds(1);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Played("plate"), 0);
}

} // namespace
