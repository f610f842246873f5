// The virus trap: counts by difficulty, bubbles, popping, the collision
// sound, and a player that walls every virus in.
#include "BoardScene.h"

#include "base/Random.h"
#include "puzzles/board/Virus.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Kite::CVirus;
using Kite::VirusBody;

// The fixture drives a real CVirus puzzle through the fake host. Tests place bodies by hand with
// Virus() and PressAt(), then advance time with Step() and read the result back from Bodies(), the
// host's sounds and its fired actions.
class BoardVirusTest : public BoardTest {
protected:
    void WriteField()
    {
        BoardScene s("virus");
        s.Disc("VIDEO_VIRUS_3", 320, 240, 48, 0xFFFFFFFF);
        s.Disc("VIDEO_BACILA", 320, 240, 48, 0xFF4040FF);
        s.Disc("SELECTION", 320, 240, 48, 0xFF8080FF);
        s.Write();
    }
    // The difficulty must be in the host before the puzzle is made, because the number of viruses
    // is settled at creation. The returned pointer belongs to the puzzle member, so another
    // StartField makes it stale.
    CVirus* StartField(int difficulty = 0)
    {
        host.difficulty = difficulty;
        WriteField();
        LoadScene("virus");
        puzzle = Kite::MakeScreenPuzzle("Virus", scene, host);
        return As<CVirus>();
    }
    // Runs updates only (the field needs no picture to play).
    void Step(float dt = 2) { puzzle->Update(dt); }
    // Builds a body 50 across, standing still unless a speed is given. Kind and scale keep their
    // VirusBody defaults, and the tests below rely on that default kind being kVirus.
    static VirusBody Virus(float x, float y, float vx = 0, float vy = 0)
    {
        VirusBody v;
        v.x = x;
        v.y = y;
        v.vx = vx;
        v.vy = vy;
        v.size = 50;
        return v;
    }
    // Takes scene coordinates and turns them into screen ones. The move comes first so that the
    // pointer is already at the spot when the button goes down.
    void PressAt(float x, float y)
    {
        puzzle->MouseMove(ScreenX(x), ScreenY(y));
        puzzle->MouseDown(ScreenX(x), ScreenY(y), 1);
    }
};

TEST_F(BoardVirusTest, VirusCountFollowsTheDifficultyWithinFiveAndTwenty)
{
    struct Case {
        int difficulty, count;
    };
    // The count is difficulty plus 5, held between 5 and 20: 4 gives 9, 15 gives exactly 20 and 16
    // stays at 20. The two integer limits catch an addition that overflows before it is clamped.
    const Case cases[] = {{INT_MIN, 5}, {-100, 5}, {-1, 5}, {0, 5}, {1, 6}, {4, 9}, {15, 20}, {16, 20}, {INT_MAX, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(CVirus::VirusCount(c.difficulty), c.count) << c.difficulty;
        LogCapture log(LogCapture::Written::Forgotten);
        auto* game = StartField(c.difficulty);
        ASSERT_EQ(static_cast<int>(game->Bodies().size()), c.count) << c.difficulty;
        // A log line about the difficulty is expected exactly when the count was clamped: 15 + 5
        // is 20 and stays quiet, 16 + 5 is 21 and is logged. The sum is done in long long because
        // INT_MAX + 5 would overflow an int.
        EXPECT_EQ(log.Contains("difficulty"), c.count != static_cast<long long>(c.difficulty) + 5) << c.difficulty;
        for (const VirusBody& v : game->Bodies()) {
            EXPECT_EQ(v.kind, VirusBody::kVirus);
            // The direction is free, so only the length of the speed vector is compared.
            EXPECT_NEAR(std::hypot(v.vx, v.vy), 100, 0.01);
            EXPECT_GE(v.x, 50);
            EXPECT_LT(v.x, 600);
        }
    }
    // Never stuck: the hint button always has something to skip.
    EXPECT_TRUE(As<CVirus>()->CanSkip());
}

TEST_F(BoardVirusTest, SecondPressFinishesTheBubbleAndASmallOneVanishes)
{
    auto* game = StartField();
    Step();
    // The starting viruses are replaced by a single motionless one about 519 away from the press,
    // so nothing can pop the bubble and the body counts below are exact.
    game->Bodies() = {Virus(560, 60)};
    PressAt(100, 300);
    EXPECT_EQ(host.Played("ANTIDOT"), 1);
    ASSERT_EQ(game->Bodies().size(), 2u);
    EXPECT_EQ(game->Bodies().back().kind, VirusBody::kGrowing);
    // A step adds 4 to the width, so five steps give 20, which is still too small to keep: the
    // second press removes the bubble instead of finishing it.
    for (int i = 0; i < 5; ++i)
        Step(); // 20 across
    PressAt(100, 300);
    EXPECT_EQ(host.Played("ANTIDOT_FINISH"), 1);
    EXPECT_EQ(game->Bodies().size(), 1u);

    PressAt(100, 300);
    for (int i = 0; i < 20; ++i)
        Step(); // 80 across
    // This point is about 141 from the bubble's centre, well outside its radius of 40, so a second
    // press finishes the bubble wherever it lands.
    PressAt(200, 200); // finishes, does not start a new one
    ASSERT_EQ(game->Bodies().size(), 2u);
    EXPECT_EQ(game->Bodies().back().kind, VirusBody::kBubble);
    // Finishing changes the scale but leaves the size at 80; the width used for distances in
    // PlayField is the product of the two.
    EXPECT_FLOAT_EQ(game->Bodies().back().scale, 0.9f);
    EXPECT_NEAR(game->Bodies().back().size, 80, 0.01);
}

TEST_F(BoardVirusTest, VirusPopsAGrowingBubbleAndABigOneFinishesItself)
{
    auto* game = StartField();
    Step();
    game->Bodies() = {Virus(300, 240)};
    PressAt(360, 240); // 60 away: touches once it is 80 across
    // Fifteen steps make the bubble 60 across, short of touching, so both bodies must still be
    // there. Ten more would take it to 100, past the point of contact, so it must have popped.
    for (int i = 0; i < 15; ++i)
        Step();
    ASSERT_EQ(game->Bodies().size(), 2u);
    for (int i = 0; i < 10; ++i)
        Step();
    ASSERT_EQ(game->Bodies().size(), 1u);
    EXPECT_EQ(game->Bodies().front().kind, VirusBody::kVirus);

    // The virus waits about 433 from the coming bubble, while the bubble's radius ends at 225, so
    // the two never meet and growth runs to its limit.
    game->Bodies() = {Virus(40, 440)};
    PressAt(400, 200);
    // At 4 a step the width passes 450 on step 113, which would make 452. The exact 450 expected
    // below shows that the size is capped as the bubble finishes itself; 118 leaves a few steps to
    // spare.
    for (int i = 0; i < 118; ++i)
        Step();
    bool finished = false;
    for (const VirusBody& b : game->Bodies())
        if (b.kind == VirusBody::kBubble) {
            finished = true;
            EXPECT_FLOAT_EQ(b.size, 450);
        }
    EXPECT_TRUE(finished);
}

TEST_F(BoardVirusTest, CollisionSoundAtMostEveryTwoSecondsAndNeverForCaughtViruses)
{
    auto* game = StartField();
    Step();
    // The pair is put back before every step, so each call is a new collision. With equal centres
    // the distance is zero, and dividing by it to find a direction would give NaN.
    auto collide = [&] {
        // Two viruses on the same centre: they part along x, no NaN.
        game->Bodies() = {Virus(300, 240), Virus(300, 240)};
        Step();
        for (const VirusBody& b : game->Bodies()) {
            EXPECT_TRUE(std::isfinite(b.x));
            EXPECT_TRUE(std::isfinite(b.vx));
        }
    };
    collide();
    EXPECT_EQ(host.Played("COLLISION"), 1);
    // A step is a fiftieth of a second, so 50 calls are one second and the sound must still be
    // held back. The next 60 bring the total to 2.2 seconds, enough for exactly one more.
    for (int i = 0; i < 50; ++i)
        collide();
    EXPECT_EQ(host.Played("COLLISION"), 1);
    for (int i = 0; i < 60; ++i)
        collide();
    EXPECT_EQ(host.Played("COLLISION"), 2);
    host.Forget();
    // 150 steps last three seconds, longer than the two-second pause, so the silence can't be put
    // down to that pause.
    for (int i = 0; i < 150; ++i) {
        game->Bodies() = {Virus(300, 240), Virus(330, 240)};
        // The flag is set before the third virus is added, so that one stays free.
        for (VirusBody& b : game->Bodies())
            b.caught = true;
        game->Bodies().push_back(Virus(40, 40)); // keeps the field unsolved
        Step();
    }
    EXPECT_EQ(host.Played("COLLISION"), 0);
}

TEST_F(BoardVirusTest, SkipSolvesGathersAndFiresSolved)
{
    auto* game = StartField(2);
    EXPECT_TRUE(game->IsUnsolved());
    EXPECT_EQ(host.GetString("VIRUS_INSTRUCTIONS"), game->GetInstructions());
    // Difficulty 2 gives seven viruses and this makes an eighth body. The count of 7 after the
    // skip therefore shows that the bubble went and no virus did.
    game->Bodies().push_back(Virus(100, 100));
    game->Bodies().back().kind = VirusBody::kBubble;
    EXPECT_TRUE(HintButton());
    EXPECT_EQ(host.Played("virus"), 1);
    EXPECT_TRUE(game->Solved());
    EXPECT_FALSE(game->CanSkip());
    EXPECT_EQ(game->Bodies().size(), 7u); // the bubble is gone
    // Gathering merges the viruses until one body is left. The limit of 1500 steps, 30 seconds,
    // keeps a failure from looping for ever.
    for (int i = 0; i < 1500 && game->Bodies().size() > 1; ++i)
        Step();
    ASSERT_EQ(game->Bodies().size(), 1u);
    EXPECT_EQ(host.Fired("SOLVED"), 2); // the skip's and the gathering's
    for (int i = 0; i < 300; ++i)
        Step();
    EXPECT_FLOAT_EQ(game->Bodies().front().size, 480);
    EXPECT_GT(game->Bodies().front().timer, 0);
    EXPECT_EQ(game->GetInstructions(), "");
}

// The player: with a bubble growing, it finishes it when a virus comes
// within 5 of it; otherwise it blows a new one where the nearest virus,
// bubble or wall is farthest (looking again every tenth of a second while
// there is no room).
bool PlayField(BoardVirusTest& test, CVirus& game, std::function<void(float, float)> press,
               std::function<void()> step, int maxFrames, int& frames)
{
    // Starting at 0 makes the first frame without a growing bubble search at once. The countdown
    // runs only on such frames.
    int rest = 0;
    for (frames = 0; frames < maxFrames && !game.Solved(); ++frames) {
        const auto& bodies = game.Bodies();
        // A growing bubble is looked for only at the back, where a press appends it.
        if (!bodies.empty() && bodies.back().kind == VirusBody::kGrowing) {
            const VirusBody& g = bodies.back();
            for (const VirusBody& v : bodies) {
                if (v.kind != VirusBody::kVirus)
                    continue;
                // The gap is measured edge to edge: with centres 100 apart, a bubble 80 across and
                // a virus 50 across at scale 1, it is 100 - 65 = 35.
                const float gap = std::hypot(v.x - g.x, v.y - g.y) - (g.size + v.scale * v.size) / 2;
                if (gap < 5) {
                    press(g.x, g.y);
                    // The press can remove a body from the list being walked, so the loop must end
                    // before v, g or the iterator is used again.
                    break;
                }
            }
        } else if (--rest <= 0) {
            rest = 10;
            // Room for a bubble: the gap to the nearest virus, bubble or wall.
            float bestX = -1, bestY = -1, best = 10;
            for (int y = 20; y <= 450; y += 10)
                for (int x = 25; x <= 610; x += 10) {
                    // The walls are taken as 15 to 620 across and 10 to 460 down. Points on the
                    // rim of the grid, such as 25, 20, have a room of just 10 and are never
                    // chosen, since more than 10 is required.
                    float room = std::min({x - 15.0f, 620.0f - x, y - 10.0f, 460.0f - y});
                    for (const VirusBody& b : bodies) {
                        const float gap = std::hypot(b.x - x, b.y - y) - b.scale * b.size / 2;
                        if (b.kind == VirusBody::kVirus || b.kind == VirusBody::kBubble)
                            room = std::min(room, gap);
                    }
                    // The strict comparison keeps the first of equally good points, so the same
                    // field always gets the same press.
                    if (room > best) {
                        best = room;
                        bestX = static_cast<float>(x);
                        bestY = static_cast<float>(y);
                    }
                }
            // bestX is still -1 when no point has enough room; then nothing is pressed and the
            // search waits for its next turn.
            if (bestX >= 0)
                press(bestX, bestY);
        }
        step();
    }
    (void)test;
    return game.Solved();
}

TEST_F(BoardVirusTest, PlayerWallsInEveryVirusWithinFiveMinutes)
{
    for (int difficulty = 0; difficulty <= 4; ++difficulty)
        for (uint32_t seed : {101u, 7u, 2024u}) {
            host.difficulty = difficulty;
            WriteField();
            LoadScene("virus");
            // The seed is set right before CreatePuzzle, which takes the generator as it stands.
            // MakeScreenPuzzle reseeds it, as CatalogueTest shows with the gears, and could turn
            // the three seeds into one and the same field.
            Kite::SetRandState(seed);
            puzzle = Kite::CreatePuzzle("Virus", scene, host);
            auto* game = As<CVirus>();
            ASSERT_NE(game, nullptr);
            int frames = 0;
            // The limit is 5 * 60 * 50 = 15000 frames, five minutes at 50 steps a second.
            const bool solved = PlayField(
                *this, *game, [&](float x, float y) { PressAt(x, y); }, [&] { Step(); }, 5 * 60 * 50, frames);
            EXPECT_TRUE(solved) << "difficulty " << difficulty << " seed " << seed;
            std::printf("virus: difficulty %d seed %u caught all in %.1f s\n", difficulty, seed, frames / 50.0);
        }
}

} // namespace
