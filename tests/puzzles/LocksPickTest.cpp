#include "PuzzleFixture.h"

#include "puzzles/kit/Pieces.h"
#include "puzzles/locks/PickLocks.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kite::CLockPuzzle;
using Kite::CPicklock;

class LocksPickTest : public PuzzleTest {
protected:
    static PuzzleScene PickScene()
    {
        PuzzleScene written("picklock");
        for (int n = 1; n <= 5; ++n)
            written.Add("BAR" + std::to_string(n), 200.0f + 60.0f * static_cast<float>(n - 1), 300, 20, 80,
                        0xFFB0B0B0);
        written.Add("picklock", 0, 0, 100, 20, 0xFF806020);
        return written;
    }
    CPicklock* Pick() const { return As<CPicklock>(); }
    McfObject* Bar(int i) const { return Object("bar" + std::to_string(i + 1)); }
    // The bar drawn bright is the one to lift.
    int BrightBar() const
    {
        for (int i = 0; i < 5; ++i)
            if (Bar(i)->mRed == 255)
                return i;
        return -1;
    }
    // Lifts a bar by whole levels from its rest and lets it go.
    void Lift(int i, float pixels)
    {
        const float x = Bar(i)->fX, y = Bar(i)->fY;
        Press(x, y);
        for (int step = 1; step <= 4; ++step)
            Move(x, y - pixels * static_cast<float>(step) / 4);
        Release(x, y - pixels);
        RunSeconds(1);
    }
    void SetLevel(int i, int level) { Lift(i, 30.0f * static_cast<float>(4 - level)); }

    static PuzzleScene LockScene(int variant)
    {
        PuzzleScene written(variant == 0 ? "lock1" : "lock2");
        written.Add("BULLET_HOLE", 0, 0, 20, 20, 0xFF202020, PuzzleScene::Shape::Disc);
        written.Add("BIG_0", 0, 0, 80, 80, 0xFF4040A0);
        if (variant == 1)
            written.Add("BIG_270", 0, 0, 80, 80, 0xFF40A040);
        written.Add("SMALL_0", 0, 0, 50, 50, 0xFFA04040);
        written.Add("BULLET", 0, 0, 20, 20, 0xFFFFD040, PuzzleScene::Shape::Disc);
        written.Add("OK_HIGHLIGHT", 560, 430, 40, 20);
        written.Add("OK", 560, 430, 40, 20, 0xFF00FF00);
        written.Add("OK_PRESSED", 560, 430, 40, 20);
        return written;
    }
    CLockPuzzle* Lock() const { return As<CLockPuzzle>(); }
    McfObject* BulletObject() const { return Object("bullet"); }
    // One drag of the bullet as the player makes it, then the wait until
    // everything rests.
    void DragBullet(char direction)
    {
        const float x = BulletObject()->fX, y = BulletObject()->fY;
        const float dx = direction == 'R' ? 40.0f : direction == 'L' ? -40.0f : 0.0f;
        const float dy = direction == 'D' ? 40.0f : direction == 'U' ? -40.0f : 0.0f;
        Drag(x, y, x + dx, y + dy);
        RunSeconds(0.5f);
    }
    std::pair<int, int> CellOf(const char* name) const
    {
        const Kite::PieceRecord* piece = Lock()->Piece(name);
        return {piece->column, piece->row};
    }
};

TEST_F(LocksPickTest, ThePickIsSetBarByBarByTrying)
{
    for (uint32_t state : {101u, 11u}) {
        host.Forget();
        if (state == 101u)
            Start(PickScene(), "picklock");
        else
            StartFromState(PickScene(), "picklock", state);
        EXPECT_FLOAT_EQ(Object("picklock")->fX, -43);
        EXPECT_EQ(puzzle->GetInstructions(), host.GetString("PICKLOCK_INSTRUCTIONS"));
        RunSeconds(1); // the bars rest on the floor
        EXPECT_FLOAT_EQ(Bar(0)->fY, 320);
        // The player tries each height of the bright bar; a wrong one drops
        // every bar and the known heights are set again.
        std::vector<int> known;
        int tries = 0;
        while (!Pick()->Solved() && tries < 40) {
            for (size_t i = 0; i < known.size(); ++i)
                SetLevel(static_cast<int>(i), known[i]);
            const int bar = BrightBar();
            ASSERT_EQ(bar, static_cast<int>(known.size()));
            bool found = false;
            for (int level = 0; level <= 3 && !found; ++level) {
                ++tries;
                const int fallsBefore = host.Played("metalbar_fall");
                SetLevel(bar, level);
                if (host.Played("metalbar_fall") == fallsBefore) {
                    known.push_back(level);
                    found = true;
                } else {
                    for (size_t i = 0; i < known.size(); ++i)
                        SetLevel(static_cast<int>(i), known[i]);
                }
            }
            ASSERT_TRUE(found);
        }
        EXPECT_EQ(known, std::vector<int>(CPicklock::kTargets.begin(), CPicklock::kTargets.end()));
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_FALSE(puzzle->CanSkip());
        EXPECT_EQ(puzzle->GetInstructions(), "");
    }
}

TEST_F(LocksPickTest, AReleaseAtRestDropsAllAndSetBarsDoNotFall)
{
    Start(PickScene(), "picklock");
    RunSeconds(1);
    SetLevel(0, CPicklock::kTargets[0]);
    EXPECT_EQ(Pick()->Current(), 1);
    const float held = Bar(0)->fY;
    EXPECT_LT(held, 320);
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Bar(0)->fY, held); // a set bar stays up
    // A bar lifted beyond the top stays at the top level.
    const float x = Bar(1)->fX, y = Bar(1)->fY;
    Press(x, y);
    Move(x, y - 400);
    EXPECT_FLOAT_EQ(Pick()->Level(1), 0.5f);
    // Back at rest and let go: level 4.5 counts as wrong, every bar drops.
    Move(x, y);
    EXPECT_FLOAT_EQ(Pick()->Level(1), 4.5f);
    Release(x, y);
    EXPECT_EQ(host.Played("metalbar_fall"), 1);
    EXPECT_EQ(Pick()->Current(), 0);
    EXPECT_EQ(Pick()->SetLevel(0), -1);
    RunSeconds(2);
    EXPECT_FLOAT_EQ(Bar(0)->fY, 320);
    // Only the bright bar can be taken.
    Press(Bar(3)->fX, Bar(3)->fY);
    EXPECT_EQ(Pick()->Lifted(), nullptr);
    Release(Bar(3)->fX, Bar(3)->fY);
    EXPECT_TRUE(HintButton());
    EXPECT_EQ(host.Fired("SKIP"), 1);
    EXPECT_TRUE(Pick()->Solved());
}

TEST_F(LocksPickTest, TheNestingLocksAreSolvedByTheirDragLists)
{
    struct Case {
        const char* name;
        int variant;
        const char* moves;
    };
    const Case cases[] = {{"lock1", 0, "RULLDRRDULURDD"}, {"lock2", 1, "RDLURRDDLUULDRULDDRRUULD"}};
    for (const Case& c : cases) {
        host.Forget();
        Start(LockScene(c.variant), c.name);
        EXPECT_EQ(puzzle->mKind, 1004);
        EXPECT_EQ(puzzle->GetPanelOffsetY(), -20);
        EXPECT_TRUE(puzzle->CanSkip());
        EXPECT_EQ(puzzle->GetInstructions(), host.GetString("LOCK_PUZZLE_INSTRUCTIONS"));
        for (const char* m = c.moves; *m; ++m) {
            ASSERT_FALSE(Lock()->Aligned()) << c.name << " before " << (m - c.moves);
            DragBullet(*m);
            EXPECT_EQ(Lock()->RefusedTimer() <= 0, true);
        }
        EXPECT_TRUE(Lock()->Aligned()) << c.name;
        EXPECT_EQ(CellOf("BULLET"), CellOf("SMALL_0")) << c.name;
        EXPECT_EQ(CellOf("BULLET"), CellOf("BIG_0")) << c.name;
        if (c.variant == 1) {
            EXPECT_NE(CellOf("BULLET"), CellOf("BIG_270")); // free in lock2
        }
        EXPECT_EQ(host.Played("SAFE_BUTTON"), static_cast<int>(std::string(c.moves).size())) << c.name;
        RunSeconds(1.0f);
        EXPECT_EQ(host.Fired("SOLVED"), 1) << c.name;
        DragBullet('L'); // aligned: input is off
        EXPECT_EQ(host.Played("SAFE_BUTTON"), static_cast<int>(std::string(c.moves).size()));
    }
}

TEST_F(LocksPickTest, BorderDragsDoNothingAndRefusedMovesAreTakenBack)
{
    Start(LockScene(1), "lock2");
    // The bullet starts in the corner (0, 0): left and up lead nowhere, and
    // a drag that moved nothing goes on until the next press.
    for (char m : {'L', 'U'}) {
        DragBullet(m);
        EXPECT_TRUE(Lock()->Dragging()) << m;
        Click(BulletObject()->fX, BulletObject()->fY);
        EXPECT_FALSE(Lock()->Dragging()) << m;
    }
    EXPECT_EQ(host.Played("SAFE_BUTTON"), 0);
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(0, 0));
    // A drag within 30 pixels does nothing either.
    const float x = BulletObject()->fX, y = BulletObject()->fY;
    Drag(x, y, x + 25, y);
    Click(x, y);
    EXPECT_EQ(host.Played("SAFE_BUTTON"), 0);
    // Down into (0, 1), then down again onto "SMALL_0" at (0, 2), which is
    // open at its top: allowed. Then right onto "BIG_0" at (1, 2)? It lies
    // at (1, 1): the stack goes up to (0, 1) first.
    DragBullet('D');
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(0, 1));
    DragBullet('D');
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(0, 2));
    // The small piece with the bullet goes right into the free (1, 2);
    // then up into "BIG_0" at (1, 1), whose opening is at its top, not at
    // its bottom: played and taken back.
    DragBullet('R');
    EXPECT_EQ(CellOf("SMALL_0"), std::make_pair(1, 2));
    Press(BulletObject()->fX, BulletObject()->fY);
    Move(BulletObject()->fX, BulletObject()->fY - 40);
    EXPECT_GT(Lock()->RefusedTimer(), 0);
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(1, 1)); // played...
    Release(BulletObject()->fX, BulletObject()->fY);
    RunSeconds(0.8f);
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(1, 2)); // ...and taken back
    EXPECT_EQ(CellOf("SMALL_0"), std::make_pair(1, 2));
    EXPECT_FLOAT_EQ(BulletObject()->fX, CLockPuzzle::PlaceX(1));
    EXPECT_FLOAT_EQ(BulletObject()->fY, CLockPuzzle::PlaceY(2));
    EXPECT_FLOAT_EQ(Object("bullet_hole")->fY, CLockPuzzle::PlaceY(2));
}

TEST_F(LocksPickTest, OkRestartsAndALockedBulletLeavesTheLockInert)
{
    Start(LockScene(0), "lock1");
    DragBullet('R');
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(2, 1));
    Move(560, 430);
    Press(560, 430);
    EXPECT_EQ(host.Played("BUTTON"), 1);
    Release(560, 430);
    EXPECT_EQ(CellOf("BULLET"), std::make_pair(1, 1));
    EXPECT_FLOAT_EQ(BulletObject()->fX, CLockPuzzle::PlaceX(1));
    // The hint button's skip answers false: SOLVED and SKIP from the caller.
    EXPECT_TRUE(HintButton());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
    // The solved scene locks the bullet: no input, no drawing, no skip.
    Kite::PuzzleKit::Lock(BulletObject());
    Start(LockScene(0), "lock1");
    Kite::PuzzleKit::Lock(BulletObject());
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    EXPECT_EQ(puzzle->GetPanelOffsetY(), -20);
    Kite::PuzzleKit::Unlock(BulletObject());
    Kite::PuzzleKit::Lock(BulletObject());
    host.Forget();
    DragBullet('R');
    EXPECT_EQ(host.Played("SAFE_BUTTON"), 0);
    RunSeconds(2);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

} // namespace
