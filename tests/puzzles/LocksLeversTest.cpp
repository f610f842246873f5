/*
 * Plays the lever box, the colour levers and the token box with simulated mouse input and checks
 * what the boxes then report. The tests hold no fixed solutions: a box's records are read into a
 * small model, a breadth-first search over the model finds the moves, and each move is played back
 * as a drag. The model states the move rules a second time, so a change to a box's rules has to be
 * made in the search helpers too. Time must run between drags, because input is refused while
 * parts still slide. Hiding the target object stands for placing the missing part.
 */
#include "PuzzleFixture.h"

#include "puzzles/locks/LeverBoxes.h"
#include "puzzles/locks/TokenBox.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

namespace {

using Kite::CLeverBox;
using Kite::CLeverBox1;
using Kite::CTokenBox;
using Kite::LeverRecord;

// A lever box as the player reads it: each lever's cell.
using Cells = std::vector<std::pair<int, int>>;

// Uses the target cell and not column and row, and keeps the order of the records, so that entry i
// here is lever i in Levers().
Cells Read(const std::vector<LeverRecord>& levers)
{
    Cells cells;
    for (const LeverRecord& lever : levers)
        cells.emplace_back(static_cast<int>(lever.targetColumn), static_cast<int>(lever.targetRow));
    return cells;
}

// The masks are stored column by column with three rows each: cell (1, 0) is entry 3 and cell (2,
// 1) is entry 7. The bits are 1 right, 2 down, 4 left and 8 up. The cell is passed separately so
// that the search can ask about cells the lever is not in.
bool Allows(const LeverRecord& lever, std::pair<int, int> cell, int direction)
{
    return (lever.moves[static_cast<size_t>(cell.first * 3 + cell.second)] & direction) != 0;
}

// Each comparison counts as 0 or 1, so direction 8 from (1, 2) gives (1, 1). The direction must be
// a single bit, and no bounds are checked: callers ask Allows first.
std::pair<int, int> Step(std::pair<int, int> cell, int direction)
{
    return {cell.first + (direction == 1) - (direction == 4), cell.second + (direction == 2) - (direction == 8)};
}

// Breadth-first over the cells: a move is (lever, direction).
std::vector<std::pair<int, int>> SolveLevers(const std::vector<LeverRecord>& levers, bool shared)
{
    // With shared set, the levers stand on one grid and a pull moves one lever, which needs a free
    // cell. Without it, one pull moves all levers whose cell allows that direction, provided the
    // pulled lever's cell does.
    const Cells start = Read(levers);
    Cells goal;
    for (const LeverRecord& lever : levers)
        goal.emplace_back(lever.goalColumn, lever.goalRow);
    // Maps each reached board to the board before it and the move between them. It doubles as the
    // set of visited boards.
    std::map<Cells, std::pair<Cells, std::pair<int, int>>> from;
    // Lever -1 marks the start and ends the walk back below.
    from[start] = {{}, {-1, 0}};
    std::deque<Cells> queue{start};
    // Boards are found in order of distance, so the path at which this stops is one of the
    // shortest.
    while (!queue.empty() && !from.count(goal)) {
        const Cells s = queue.front();
        queue.pop_front();
        for (size_t i = 0; i < levers.size(); ++i)
            for (int d : {1, 2, 4, 8}) {
                if (!Allows(levers[i], s[i], d))
                    continue;
                Cells next = s;
                if (shared) {
                    next[i] = Step(s[i], d);
                    bool taken = false;
                    for (size_t j = 0; j < s.size(); ++j)
                        taken = taken || (j != i && s[j] == next[i]);
                    if (taken)
                        continue;
                } else {
                    // All levers are tested against s, the board before the pull, so the order of
                    // j does not matter. With three levers at (1, 0) and masks 7, 2 and 7 there, a
                    // pull to the left (4) moves the first and the third.
                    for (size_t j = 0; j < s.size(); ++j)
                        if (Allows(levers[j], s[j], d))
                            next[j] = Step(s[j], d);
                }
                if (!from.count(next)) {
                    from[next] = {s, {static_cast<int>(i), d}};
                    queue.push_back(next);
                }
            }
    }
    // Stays empty when the goal cannot be reached and also when the start is already the goal. The
    // tests assert that it is not empty and so rule out both.
    std::vector<std::pair<int, int>> moves;
    if (!from.count(goal))
        return moves;
    for (Cells s = goal; from[s].second.first >= 0; s = from[s].first)
        moves.insert(moves.begin(), from[s].second);
    return moves;
}

// Shares the scenes and the drag helpers. Box(), Box1() and Tokens() each fit only a puzzle
// started under the matching name.
class LocksLeversTest : public PuzzleTest {
protected:
    // While TARGET_LEVER is visible the box cannot be skipped and gives no instructions, so tests
    // hide it to go on.
    static PuzzleScene LeverScene()
    {
        PuzzleScene written("leverbox");
        written.Add("TARGET_LEVER", 600, 440, 20, 20);
        for (const char* name : {"HANDLER0", "HANDLER90", "HANDLER180", "HANDLER270"})
            written.Add(name, 600, 400, 10, 30);
        written.Add("LEVER", 0, 0, 30, 60, 0xFFA0A0A0);
        written.Add("LEVER_ACTIVE", 0, 0, 30, 60, 0xFFFFFFFF);
        for (int n = 1; n <= 3; ++n)
            written.Add("Lamp_" + std::to_string(n) + "_Glow", 150.0f * n, 30, 20, 20, 0xFFFFFF00);
        return written;
    }
    CLeverBox* Box() const { return As<CLeverBox>(); }
    // Points at a lever, then drags it by the given vector.
    void PullLever(float x, float y, float dx, float dy, int steps = 6)
    {
        // The box picks its lever on this move, before the button goes down: the first test sees
        // Grabbed() at 0 without a press.
        Move(x, y);
        Drag(x, y, x + dx, y + dy, steps);
        // One second lets the slide end; until then the next pull would be refused.
        RunSeconds(1);
    }
    // 60 pixels lies above the 50 that a lever needs before it moves. The colour lever test halves
    // the vector and drags by 30.
    static void Vector(int direction, float& dx, float& dy)
    {
        dx = direction == 1 ? 60.0f : direction == 4 ? -60.0f : 0.0f;
        dy = direction == 2 ? 60.0f : direction == 8 ? -60.0f : 0.0f;
    }

    static PuzzleScene ColourScene()
    {
        PuzzleScene written("leverbox1");
        for (const char* name : {"LEVER_RED", "LEVER_GREEN", "LEVER_BLUE", "LEVER_YELLOW"})
            written.Add(name, 0, 0, 40, 40, 0xFFC08080);
        return written;
    }
    CLeverBox1* Box1() const { return As<CLeverBox1>(); }

    static PuzzleScene TokenScene()
    {
        PuzzleScene written("tokenbox");
        for (int n = 1; n <= 4; ++n)
            written.Add("LOCK_" + std::to_string(n), 60.0f * n, 420, 30, 30, 0xFF606060);
        // Gives each disc its own shade by shifting 0x30 * n into the second byte. For n = 5 that
        // is 0xF0, the last value of the series that fits into one byte.
        for (int n = 1; n <= 5; ++n)
            written.Add("T" + std::to_string(n), 0, 0, 30, 30, 0xFF000000u | (0x30u * n) << 8,
                        PuzzleScene::Shape::Disc);
        written.Add("TARGET_TOKEN", 600, 440, 30, 30, 0xFFFFFFFF, PuzzleScene::Shape::Disc);
        return written;
    }
    CTokenBox* Tokens() const { return As<CTokenBox>(); }
};

TEST_F(LocksLeversTest, ALeverMovesOnlyPastFiftyPixelsAndTheOthersFollowWhereTheyMay)
{
    Start(LeverScene(), "LeverBox");
    EXPECT_FALSE(puzzle->CanSkip()); // the middle lever is missing
    EXPECT_EQ(puzzle->GetInstructions(), "");
    Object("target_lever")->bHidden = true;
    EXPECT_TRUE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), host.GetString("LEVERBOX_INSTRUCTIONS"));
    Frame();
    // Exactly 50 pixels does nothing.
    const float x = Box()->LeverX(0), y = Box()->LeverY(0);
    Move(x, y);
    EXPECT_EQ(Box()->Grabbed(), 0);
    Press(x, y);
    Move(x, y + 50);
    Release(x, y + 50);
    EXPECT_EQ(Read(Box()->Levers()), (Cells{{1, 0}, {1, 0}, {1, 0}}));
    // A refused pull makes no sound either.
    EXPECT_EQ(host.Played("lever"), 0);
    // Up from row 0 is in no grid: nothing moves, not even the others.
    PullLever(x, y, 0, -60);
    EXPECT_EQ(Read(Box()->Levers()), (Cells{{1, 0}, {1, 0}, {1, 0}}));
    // Down: levers 1 and 2 may (7 and 2 have the bit), lever 3 may too (7).
    // Left from (1, 0): lever 1 and 3 may, lever 2 (2) may not.
    PullLever(x, y, -60, 0);
    EXPECT_EQ(Read(Box()->Levers()), (Cells{{0, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(host.Played("lever"), 1);
    // Input waits while a lever slides.
    const float x3 = Box()->LeverX(2), y3 = Box()->LeverY(2);
    // Calls Drag directly, because PullLever would run a second and let the slide end.
    Move(x3, y3);
    Drag(x3, y3, x3 + 60, y3);
    Move(x3 + 60, y3 + 1);
    // A pull above 0 shows that the slide is still running, which the refused drag below depends
    // on.
    EXPECT_GT(Box()->Levers()[0].pull, 0.0f);
    EXPECT_EQ(host.Played("lever"), 2);
    const Cells afterRight = Read(Box()->Levers());
    Move(x3 + 60, y3);
    Drag(x3 + 60, y3, x3 + 120, y3); // still sliding: refused
    EXPECT_EQ(Read(Box()->Levers()), afterRight);
}

TEST_F(LocksLeversTest, TheLeverBoxIsSolvedByBreadthFirstSearchAndLightsItsLamps)
{
    Start(LeverScene(), "LeverBox");
    Object("target_lever")->bHidden = true;
    Frame();
    const auto moves = SolveLevers(Box()->Levers(), false);
    ASSERT_FALSE(moves.empty());
    for (const auto& [lever, direction] : moves) {
        float dx = 0, dy = 0;
        Vector(direction, dx, dy);
        // The position is asked for again at each move, since earlier pulls may have carried this
        // lever along.
        PullLever(Box()->LeverX(lever), Box()->LeverY(lever), dx, dy);
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Box()->Solved());
    // One sound for each pull, however many levers follow it.
    EXPECT_EQ(host.Played("lever"), static_cast<int>(moves.size()));
    RunSeconds(1);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(Object("lamp_" + std::to_string(n) + "_glow")->bHidden) << n;
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
}

TEST_F(LocksLeversTest, TheLeverBoxSkipsOnlyWithItsMiddleLeverInPlace)
{
    Start(LeverScene(), "LeverBox");
    EXPECT_FALSE(HintButton());
    Object("target_lever")->bHidden = true;
    EXPECT_TRUE(HintButton());
    EXPECT_TRUE(Box()->Solved());
    // The counts cover both presses of the button, so 1 also shows that the refused press fired
    // nothing.
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
    // Solved, the levers rest where they are.
    const Cells before = Read(Box()->Levers());
    PullLever(Box()->LeverX(0), Box()->LeverY(0), -60, 0);
    EXPECT_EQ(Read(Box()->Levers()), before);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(LocksLeversTest, TheColourLeversBlockEachOtherAndAreSolvedBySearch)
{
    // 101 selects the plain Start here; the other value goes through StartFromState.
    for (uint32_t state : {101u, 8u}) {
        // The host keeps its counts from round to round, so they are cleared before each start.
        host.Forget();
        if (state == 101u)
            Start(ColourScene(), "LeverBox1");
        else
            StartFromState(ColourScene(), "LeverBox1", state);
        EXPECT_FALSE(puzzle->CanSkip());
        Frame();
        // Red at (0, 0) right into (1, 0): free. Green at (0, 1) up into
        // (0, 0)? Its cell allows only right. Blue at (2, 0) left into
        // (1, 0), now red's: refused silently.
        const auto place = [](int c, int r) { return std::make_pair(CLeverBox1::PlaceX(c), CLeverBox1::PlaceY(r)); };
        auto [rx, ry] = place(0, 0);
        Move(rx, ry);
        Drag(rx, ry, rx + 30, ry);
        RunSeconds(1);
        EXPECT_EQ(Read(Box1()->Levers())[0], std::make_pair(1, 0));
        auto [bx, by] = place(2, 0);
        Move(bx, by);
        Drag(bx, by, bx - 30, by);
        RunSeconds(1);
        EXPECT_EQ(Read(Box1()->Levers())[2], std::make_pair(2, 0));
        EXPECT_EQ(host.Played("lever"), 1);
        // The search begins from the board as played so far, with red already in (1, 0), so the
        // solution has to work from there.
        const auto moves = SolveLevers(Box1()->Levers(), true);
        ASSERT_FALSE(moves.empty());
        for (const auto& [lever, direction] : moves) {
            // The drag must begin at the lever's present cell, so the record is read after the
            // previous move has come to rest.
            const LeverRecord& record = Box1()->Levers()[static_cast<size_t>(lever)];
            const float x = CLeverBox1::PlaceX(record.column), y = CLeverBox1::PlaceY(record.row);
            float dx = 0, dy = 0;
            Vector(direction, dx, dy);
            Move(x, y);
            Drag(x, y, x + dx / 2, y + dy / 2);
            RunSeconds(1);
            // The lower corners (0, 2) and (2, 2) must stay empty after each move, whichever lever
            // was dragged.
            for (const LeverRecord& l : Box1()->Levers())
                EXPECT_FALSE((l.column == 0 || l.column == 2) && l.row == 2);
        }
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Box1()->Solved());
    }
}

// The token box as the player reads it: what lies on each of the 23
// places (ring places 0..14 by 24 degrees, place 0 being the bar's offset
// 0; then the bar's offsets -4..-1 and 1..4): -1 nothing, 0 an empty
// holder, 1..4 a token.
using Board = std::array<int8_t, 23>;

// The places beside the crossing follow the 15 ring places: -4..-1 become 15..18 and 1..4 become
// 19..22. Offset 0 shares index 0 with the ring, which is how a token passes between ring and bar.
// The offset must lie in -4..4.
int BarIndex(int offset) { return offset == 0 ? 0 : offset < 0 ? 15 + offset + 4 : 18 + offset; }

// Needs a box at rest: a holder caught at 47 degrees would be divided down to place 1 instead of
// 2.
Board ReadBoard(const std::vector<Kite::TokenRecord>& records)
{
    Board board;
    board.fill(-1);
    for (const Kite::TokenRecord& r : records) {
        // Rounding comes before the modulo, so 359.7 becomes 360 and then 0, which counts as on
        // the bar.
        const int angle = static_cast<int>(std::lround(r.angle)) % 360;
        const int offset = static_cast<int>(std::lround(r.offset));
        // The offset matters only at angle 0. An angle of 48 gives place 2, while angle 0 with
        // offset -3 gives index 16.
        const int index = angle != 0 ? angle / 24 : BarIndex(offset);
        board[static_cast<size_t>(index)] = static_cast<int8_t>(r.token);
    }
    return board;
}

// Moves: 0 ring +24, 1 ring -24, 2 bar +1, 3 bar -1. False when refused.
bool Apply(const Board& b, int move, Board& out)
{
    // The loops below read b while they write out, so the two must be different boards. After a
    // refusal out is a plain copy of b.
    out = b;
    if (move < 2) {
        // Adding 14 modulo 15 steps back without a negative index, so place 0 goes to 14. Place 0
        // turns with the others, so what lies at the crossing leaves the bar.
        for (int p = 0; p < 15; ++p)
            out[static_cast<size_t>((p + (move == 0 ? 1 : 14)) % 15)] = b[static_cast<size_t>(p)];
        return true;
    }
    const int shift = move == 2 ? 1 : -1;
    // Only the end towards which the bar moves can refuse. An empty holder (0) blocks it just as a
    // token does; -1 alone means room.
    if (b[static_cast<size_t>(BarIndex(4 * shift))] >= 0)
        return false;
    // Cleared first, because the copy below writes nothing to the place at the trailing end, which
    // must become -1.
    for (int o = -4; o <= 4; ++o)
        out[static_cast<size_t>(BarIndex(o))] = -1;
    // With shift 1 the copy skips offset 4, and nothing is lost, since that place was just found
    // to hold -1.
    for (int o = -4; o <= 4; ++o)
        if (o + shift >= -4 && o + shift <= 4)
            out[static_cast<size_t>(BarIndex(o + shift))] = b[static_cast<size_t>(BarIndex(o))];
    return true;
}

// Packs the board into a string because std::array has no standard hash for the unordered_map. Two
// boards are equal exactly when their keys are.
std::string Key(const Board& b) { return std::string(b.begin(), b.end()); }

// Breadth-first over the boards until tokens 1..k sit in locks 4..5-k.
std::vector<int> SolveStage(const Board& start, int k)
{
    // For k = 2 this asks for token 1 at offset 4 and token 2 at offset 3. Tokens placed in an
    // earlier stage may leave their locks on the way and need only be back at the end.
    const auto done = [k](const Board& b) {
        for (int t = 1; t <= k; ++t)
            if (b[static_cast<size_t>(BarIndex(5 - t))] != t)
                return false;
        return true;
    };
    std::unordered_map<std::string, std::pair<std::string, int>> from;
    std::deque<Board> queue{start};
    from[Key(start)] = {"", -1};
    while (!queue.empty()) {
        const Board s = queue.front();
        queue.pop_front();
        // A start that is already done gives an empty list, as does a search that runs out of
        // boards. The caller plays nothing in either case, and the test's SOLVED count would
        // expose the second.
        if (done(s)) {
            std::vector<int> moves;
            for (std::string key = Key(s); from[key].second >= 0; key = from[key].first)
                moves.insert(moves.begin(), from[key].second);
            return moves;
        }
        for (int m = 0; m < 4; ++m) {
            Board next;
            if (Apply(s, m, next) && !from.count(Key(next))) {
                from[Key(next)] = {Key(s), m};
                queue.push_back(next);
            }
        }
    }
    return {};
}

// Derives from the lever fixture to reuse TokenScene and Tokens().
class LocksTokenTest : public LocksLeversTest {
protected:
    // The ring has its centre at (459, 302) and a radius of 138. Angle 0 is its leftmost point,
    // (321, 302), and angle 90 its lowest, (459, 440), as y grows downwards.
    static std::pair<float, float> RingPoint(float angle)
    {
        const float theta = (angle - 90) * 2 * 3.14159265f / 360;
        return {459 + 138 * std::sin(theta), 302 + 138 * std::cos(theta)};
    }
    // One turn of the ring by a place, dragged along the ring from a
    // holder away from the bar; or one step of the bar, dragged sideways
    // from a holder on it.
    void Play(int move)
    {
        const auto& records = Tokens()->Records();
        if (move < 2) {
            for (const Kite::TokenRecord& r : records) {
                if (r.angle == 0)
                    continue;
                // The end is fixed before the press, so the path arrives there whatever r.angle
                // reads during the drag: at i = 6 the sum below comes to just this value.
                const float to = r.angle + (move == 0 ? 24.0f : -24.0f);
                Press(static_cast<float>(r.screenX), static_cast<float>(r.screenY));
                for (int i = 1; i <= 6; ++i) {
                    const auto [px, py] = RingPoint(r.angle + (to - r.angle) * static_cast<float>(i) / 6);
                    Move(px, py);
                }
                const auto [px, py] = RingPoint(to);
                Release(px, py);
                // Presses are ignored until the box has settled, and 0.6 seconds is enough for
                // that.
                RunSeconds(0.6f);
                return;
            }
        }
        for (const Kite::TokenRecord& r : records) {
            if (r.angle != 0)
                continue;
            const float x = static_cast<float>(r.screenX), y = static_cast<float>(r.screenY);
            // Offsets grow to the left, so the step of +1 is a drag by -68 pixels.
            const float dx = move == 2 ? -68.0f : 68.0f;
            Drag(x, y, x + dx, y, 8);
            RunSeconds(0.6f);
            return;
        }
        FAIL() << "nothing to grab";
    }
    void SolveByPlaying()
    {
        // Each stage searches from the board that the stage before it really left.
        for (int k = 1; k <= 4; ++k) {
            const Board board = ReadBoard(Tokens()->Records());
            const std::vector<int> moves = SolveStage(board, k);
            for (int m : moves) {
                Board expected;
                // The prediction is made from the board just before the move, so a mismatch shows
                // at the move where box and model part. A failed ASSERT leaves only this function,
                // and the calling test goes on.
                ASSERT_TRUE(Apply(ReadBoard(Tokens()->Records()), m, expected));
                Play(m);
                ASSERT_EQ(Key(ReadBoard(Tokens()->Records())), Key(expected)) << "stage " << k;
            }
        }
    }
};

TEST_F(LocksTokenTest, TheTokenBoxIsSolvedByBreadthFirstSearchFromSeveralStarts)
{
    for (uint32_t state : {101u, 12u, 4040u}) {
        host.Forget();
        if (state == 101u)
            Start(TokenScene(), "TokenBox");
        else
            StartFromState(TokenScene(), "TokenBox", state);
        Object("target_token")->bHidden = true;
        Frame();
        // The locks stand 22 pixels above their place in the scene while the box is shut and are
        // back at 420 after it is solved.
        EXPECT_FLOAT_EQ(Object("lock_1")->fY, 420 - 22);
        SolveByPlaying();
        RunSeconds(0.2f);
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Tokens()->Solved());
        RunSeconds(1.2f);
        for (int n = 1; n <= 4; ++n)
            EXPECT_FLOAT_EQ(Object("lock_" + std::to_string(n))->fY, 420) << n;
    }
}

TEST_F(LocksTokenTest, ABarShiftPastTheEndIsRefusedWholeAndReleasesSettleToTheNearerPlace)
{
    Start(TokenScene(), "TokenBox");
    Object("target_token")->bHidden = true;
    Frame();
    const Board start = ReadBoard(Tokens()->Records());
    // The four locks are full: the bar cannot move further left.
    ASSERT_GE(start[static_cast<size_t>(BarIndex(4))], 0);
    Play(2);
    EXPECT_EQ(Key(ReadBoard(Tokens()->Records())), Key(start));
    for (const Kite::TokenRecord& r : Tokens()->Records())
        EXPECT_LE(r.offset, 4.0f);
    // A turn of 10 degrees settles back, one of 14 goes on to the next place.
    struct Case {
        float turn;
        int places;
    };
    // Half a place is 12 degrees, and these turns lie 2 degrees to either side of it in both
    // directions.
    for (const Case c : {Case{10, 0}, Case{14, 1}, Case{-14, -1}, Case{-10, 0}}) {
        const Board before = ReadBoard(Tokens()->Records());
        // Chosen again for each case, since a turn may have brought the last holder to angle 0 and
        // so onto the bar.
        const Kite::TokenRecord* ring = nullptr;
        for (const Kite::TokenRecord& r : Tokens()->Records())
            if (r.angle != 0 && !ring)
                ring = &r;
        const float from = ring->angle;
        Press(static_cast<float>(ring->screenX), static_cast<float>(ring->screenY));
        for (int i = 1; i <= 4; ++i) {
            const auto [px, py] = RingPoint(from + c.turn * static_cast<float>(i) / 4);
            Move(px, py);
        }
        const auto [px, py] = RingPoint(from + c.turn);
        Release(px, py);
        EXPECT_FALSE(Tokens()->Settled());
        // A press while anything settles is ignored.
        Press(static_cast<float>(ring->screenX), static_cast<float>(ring->screenY));
        EXPECT_FALSE(Tokens()->Dragging());
        Release(static_cast<float>(ring->screenX), static_cast<float>(ring->screenY));
        RunSeconds(0.6f);
        EXPECT_TRUE(Tokens()->Settled());
        Board expected = before;
        for (int i = 0; i < std::abs(c.places); ++i) {
            // Apply must not read and write the same board, hence the copy.
            const Board step = expected;
            Apply(step, c.places > 0 ? 0 : 1, expected);
        }
        EXPECT_EQ(Key(ReadBoard(Tokens()->Records())), Key(expected)) << c.turn;
        // ReadBoard takes angles modulo 360 and would hide one left at 360, so the range is
        // checked here.
        for (const Kite::TokenRecord& r : Tokens()->Records())
            EXPECT_LT(r.angle, 360.0f);
    }
    // One long drag clicks at most once a second.
    host.Forget();
    const Kite::TokenRecord* ring = nullptr;
    for (const Kite::TokenRecord& r : Tokens()->Records())
        if (r.angle != 0 && !ring)
            ring = &r;
    const float from = ring->angle;
    Press(static_cast<float>(ring->screenX), static_cast<float>(ring->screenY));
    // Twenty moves of 4 degrees make 80, more than three whole places, and still only one click
    // may be counted.
    for (int i = 1; i <= 20; ++i) {
        const auto [px, py] = RingPoint(from + 4.0f * static_cast<float>(i));
        Move(px, py);
    }
    Release(0, 0);
    EXPECT_EQ(host.Played("gear_click"), 1);
}

TEST_F(LocksTokenTest, TheMissingTokenKeepsTheBoxShutAndTheSkipEndsADrag)
{
    Start(TokenScene(), "TokenBox");
    Frame();
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    // The missing token's place is given to "TARGET_TOKEN".
    for (const Kite::TokenRecord& r : Tokens()->Records())
        if (r.token == 1) {
            EXPECT_NEAR(Object("target_token")->fX, static_cast<float>(r.screenX), 1);
        }
    const Board start = ReadBoard(Tokens()->Records());
    // While the token is missing, a drag that would turn the ring by one place leaves the board as
    // it was.
    Play(0);
    EXPECT_EQ(Key(ReadBoard(Tokens()->Records())), Key(start));
    Object("target_token")->bHidden = true;
    EXPECT_EQ(puzzle->GetInstructions(), host.GetString("TOKENBOX_INSTRUCTIONS"));
    const Kite::TokenRecord* ring = nullptr;
    for (const Kite::TokenRecord& r : Tokens()->Records())
        if (r.angle != 0 && !ring)
            ring = &r;
    Press(static_cast<float>(ring->screenX), static_cast<float>(ring->screenY));
    // The drag must be under way here, or the check after the skip would prove nothing.
    ASSERT_TRUE(Tokens()->Dragging());
    EXPECT_TRUE(HintButton());
    EXPECT_FALSE(Tokens()->Dragging());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
    const Board solved = ReadBoard(Tokens()->Records());
    // The same places that SolveStage aims at for k = 4: token 1 at offset 4 down to token 4 at
    // offset 1.
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(solved[static_cast<size_t>(BarIndex(5 - t))], t);
    RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(Object("lock_4")->fY, 420);
}

} // namespace
