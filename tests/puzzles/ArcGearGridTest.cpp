/*
 * Plays three exchange puzzles through their scenes: ring pieces that trade angles, stones carried
 * by a turning gear, and a grid of sliding tokens. The fixtures read a puzzle from what it shows
 * (angles, places, pixels), work out the clicks that lead to the goal and send them as a player
 * would; the tests then check fired events, sounds and the puzzle's own state. The start tests
 * replay the random draws with a second GameRandom of the same state, so the number and order of
 * draws matter. The gear and the tokens ignore clicks while they move, so their helpers run time
 * between moves.
 */
#include "ExchangeScenes.h"
#include "ExchangeTest.h"

#include "puzzles/exchange/ArcSwap.h"
#include "puzzles/exchange/StoneSwap.h"
#include "puzzles/exchange/TokenSwap1.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <string>

namespace {

using namespace ExchangeScenes;

// Piece(3, 2) gives PIECE_3_2, place 3 of ring 2. That is nine characters, the shortest name
// Exchange accepts.
std::string Piece(int p, int r) { return "PIECE_" + std::to_string(p) + "_" + std::to_string(r); }

// A ring has eight places 45 degrees apart, and a piece's angle decides which part it shows. At
// angle 0 piece p shows its own part, (p - 1) * 45, and counts as placed.
class ArcSwapTest : public ExchangeTest {
protected:
    McfObject* Arc(int p, int r) const { return Object(Piece(p, r)); }
    static int Shown(int p, float angle)
    {
        // The remainder keeps the sign of the dividend, so a negative result is lifted by 360.
        // Piece 2 at angle 90 gives 45 - 90 = -45, which becomes part 315.
        int l = static_cast<int>((p - 1) * 45 - angle) % 360;
        return l < 0 ? l + 360 : l;
    }

    // The player reads the part each piece shows and gives each place the
    // piece that shows its part.
    void PlaceAll()
    {
        for (int r = 1; r <= 2; ++r)
            for (int p = 1; p <= 8; ++p) {
                McfObject* piece = Arc(p, r);
                // A hidden piece is already placed, perhaps as the second half of an earlier
                // exchange, and no longer takes clicks.
                if (piece->bHidden)
                    continue;
                for (int q = 1; q <= 8; ++q) {
                    McfObject* other = Arc(q, r);
                    // After the two clicks piece p shows its own part and is done, while q takes
                    // over what p showed. If q is still wrong, the outer loop reaches it later,
                    // because the places before p are already settled.
                    if (q != p && !other->bHidden && Shown(q, other->fAngle) == (p - 1) * 45) {
                        Click(piece->fX, piece->fY);
                        Click(other->fX, other->fY);
                        break;
                    }
                }
            }
    }
};

TEST_F(ArcSwapTest, TheStartTurnsEveryPieceAwayFromItsPart)
{
    Start(Rings("arcs"), "ArcSwap");
    // Replayed on the parts shown: an exchange swaps the parts of two
    // pieces of one ring; the scene's list holds 18 objects.
    std::map<int, int> part; // list position -> part shown
    // Positions 0 to 7 are ring 1 and 8 to 15 ring 2, each piece starting on its own part:
    // position 10 is PIECE_3_2 with part 90.
    for (int i = 0; i < 16; ++i)
        part[i] = (i % 8) * 45;
    // Positions 16 and 17 are the pin and the frame. They belong to no ring, so a draw that hits
    // them exchanges nothing.
    auto ring = [](int i) { return i < 16 ? i / 8 : -1; };
    auto exchange = [&](int a, int b) {
        if (ring(a) >= 0 && ring(a) == ring(b))
            std::swap(part[a], part[b]);
    };
    auto atZero = [&](int i) { return i < 16 && part[i] == (i % 8) * 45; };
    GameRandom random(101);
    for (int n = 0; n < 10; ++n) {
        // Both numbers are drawn even when the pair turns out useless (equal, or from different
        // rings). Skipping a draw would shift the ones after it and the replay would part from the
        // puzzle.
        const int a = random.Next() % 18;
        const int b = random.Next() % 18;
        if (a != b)
            exchange(a, b);
    }
    // The draws can leave pieces on their own parts, which would count as placed at once. The two
    // passes move such pieces away.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 18; ++i) {
            // Tested once per i, before the inner loop. Once i has been moved off its part, the
            // loop still goes on exchanging it with the remaining j, and the replay has to do the
            // same to end on the same parts.
            if (i < 16 && !atZero(i))
                continue;
            for (int j = 0; j < 18; ++j)
                if (j != i && ring(i) >= 0 && ring(i) == ring(j)) {
                    exchange(i, j);
                    // An exchange that puts either piece on its own part is undone by repeating
                    // it.
                    if (atZero(i) || atZero(j))
                        exchange(i, j);
                }
        }
    for (int i = 0; i < 16; ++i) {
        // Turns the list position back into a name: i = 10 gives p = 3, r = 2.
        const int p = i % 8 + 1, r = i / 8 + 1;
        McfObject* piece = Arc(p, r);
        EXPECT_EQ(Shown(p, piece->fAngle), part[i]) << piece->mName;
        // Angle 0 would mean a piece that is placed before the player has done anything.
        EXPECT_NE(piece->fAngle, 0) << piece->mName;
        EXPECT_GE(piece->fAngle, 0);
        EXPECT_LT(piece->fAngle, 360);
        EXPECT_FALSE(piece->bHidden);
    }
    EXPECT_EQ(Object("pin")->fAngle, 0);
    EXPECT_EQ(Object("frame")->fAngle, 0);
}

TEST_F(ArcSwapTest, ExchangingTwiceGivesBackTheAnglesAndOtherRingsOnlyEndTheSelection)
{
    Start(Rings("arcs"), "ArcSwap");
    auto* arcs = As<Kite::CArcSwap>();
    const float a = Arc(2, 1)->fAngle, b = Arc(5, 1)->fAngle;
    arcs->Exchange(Arc(2, 1)->mIndex, Arc(5, 1)->mIndex, false);
    // Compared through Shown, since the angles themselves are not swapped: each one is measured
    // from its piece's own place.
    EXPECT_EQ(Shown(2, Arc(2, 1)->fAngle), Shown(5, b));
    EXPECT_EQ(Shown(5, Arc(5, 1)->fAngle), Shown(2, a));
    arcs->Exchange(Arc(2, 1)->mIndex, Arc(5, 1)->mIndex, false);
    // Exact equality: two exchanges may not leave even a rounding error in the angle.
    EXPECT_EQ(Arc(2, 1)->fAngle, a);
    EXPECT_EQ(Arc(5, 1)->fAngle, b);

    const float inner = Arc(3, 1)->fAngle, outer = Arc(3, 2)->fAngle;
    Click(Arc(3, 1)->fX, Arc(3, 1)->fY);
    EXPECT_EQ(arcs->Selected(), Arc(3, 1)->mIndex);
    Click(Arc(3, 2)->fX, Arc(3, 2)->fY);
    // One sound for each click. The direct Exchange calls above added none.
    EXPECT_EQ(host.Played("wood_click"), 2);
    EXPECT_EQ(arcs->Selected(), -1);
    EXPECT_EQ(Arc(3, 1)->fAngle, inner);
    EXPECT_EQ(Arc(3, 2)->fAngle, outer);
    // Names shorter than nine characters are never exchanged.
    const float pin = Object("pin")->fAngle;
    EXPECT_FALSE(arcs->Exchange(Object("pin")->mIndex, Arc(1, 1)->mIndex, true));
    EXPECT_EQ(Object("pin")->fAngle, pin);
}

TEST_F(ArcSwapTest, APlacedPieceIsHiddenAndLockedAtOnce)
{
    Start(Rings("arcs"), "ArcSwap");
    McfObject* piece = Arc(4, 2);
    McfObject* holder = nullptr;
    // Piece 4's own part is 3 * 45 = 135. No piece starts on its own part, so the holder found
    // here is a different piece.
    for (int q = 1; q <= 8; ++q)
        if (Shown(q, Arc(q, 2)->fAngle) == 3 * 45)
            holder = Arc(q, 2);
    ASSERT_NE(holder, nullptr);
    Click(piece->fX, piece->fY);
    Click(holder->fX, holder->fY);
    EXPECT_EQ(piece->fAngle, 0);
    EXPECT_TRUE(piece->bHidden);
    EXPECT_TRUE(piece->IsLocked());
    // A placed piece no longer answers the hit test, so later clicks cannot pick it up again.
    EXPECT_EQ(Under(piece->fX, piece->fY), nullptr);
}

TEST_F(ArcSwapTest, ThePlayerPlacesEveryPieceFromSeveralStarts)
{
    for (uint32_t state : {101u, 9u, 31337u}) {
        // Clears the events counted in the previous round; without it the count of one SOLVED
        // below would fail from the second state on.
        host.Forget();
        if (state == 101)
            Start(Rings("arcs_101"), "ArcSwap");
        else
            StartFromState(Rings("arcs_" + std::to_string(state)), "ArcSwap", state);
        Frame();
        PlaceAll();
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(As<Kite::CArcSwap>()->Solved()) << state;
        // The sixteen ring pieces come first in the scene's list, before the pin and the frame.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(scene->GetObject(i)->fAngle, 0);
        EXPECT_FALSE(puzzle->CanSkip());
    }
}

TEST_F(ArcSwapTest, SkipChangesNothingAndTheSelectionPulses)
{
    Start(Rings("arcs"), "ArcSwap");
    host.strings["ARCSWAP_INSTRUCTIONS"] = "Arcs";
    EXPECT_EQ(puzzle->GetInstructions(), "Arcs");
    McfObject* piece = Arc(1, 1);
    Click(piece->fX, piece->fY);
    // Taken after the click, so the comparison covers the skip alone.
    const std::string before = Fingerprint();
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_EQ(Fingerprint(), before);
    // The skip fires its events but leaves this puzzle unsolved and still skippable, unlike the
    // gear and the token grid.
    EXPECT_FALSE(As<Kite::CArcSwap>()->Solved());
    EXPECT_TRUE(puzzle->CanSkip());
    // The selected piece glows: it is drawn a second time, additive.
    Frame(20); // t = 0.2 s: alpha |150 sin 1|
    // The second draw borrows the piece's alpha and blend flag (150 sin 1 is about 126), so both
    // must be back to normal once the frame is over.
    EXPECT_EQ(piece->fAlpha, 255);
    EXPECT_FALSE(piece->bAdditive);
}

// Four slots lie 160 pixels from the gear's centre, and a carried stone rides at 100. The gear's
// step, 0 to 3, names the slot it points at. Slot 0 is below the centre, 1 left, 2 above and 3
// right.
class StoneSwapTest : public ExchangeTest {
protected:
    static constexpr float kGearX = 321, kGearY = 238;

    McfObject* Stone(int i) const
    {
        static const std::array<const char*, 3> names{"orange", "green", "blue"};
        return Object(names[static_cast<size_t>(i)]);
    }
    Kite::CStoneSwap* Stones() const { return As<Kite::CStoneSwap>(); }

    // What the player sees: the gear's step and each stone's slot (-1 on
    // the gear), from the gear's turn and the stones' places.
    struct Seen {
        // Both fields take part in the order below, which lets Seen serve as a map key in the
        // search.
        int step;
        std::array<int, 3> slots;
        bool operator<(const Seen& o) const { return std::tie(step, slots) < std::tie(o.step, o.slots); }
        bool operator==(const Seen& o) const { return step == o.step && slots == o.slots; }
    };
    Seen Look() const
    {
        Seen seen{};
        // Each step turns the gear by -90 degrees, so an angle of -180 reads as step 2. Rounding
        // makes this meaningful at rest, not halfway through a turn.
        seen.step = static_cast<int>(std::lround(-Object("gear")->fAngle / 90)) % 4;
        for (int i = 0; i < 3; ++i) {
            const double dx = Stone(i)->fX - kGearX, dy = Stone(i)->fY - kGearY;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // 130 is midway between the carried radius of 100 and the slot radius of 160.
            if (distance < 130) {
                seen.slots[static_cast<size_t>(i)] = -1;
                continue;
            }
            // Slot k lies at the gear's angle -90 k: (sin, cos) of it.
            const double degrees = std::atan2(dx, dy) * 180 / 3.14159265;
            // Adding 4 keeps the number from going negative before the remainder. A stone at (481,
            // 238) has dx = 160, dy = 0, so 90 degrees, and -1 + 4 gives slot 3.
            seen.slots[static_cast<size_t>(i)] = static_cast<int>(std::lround(-degrees / 90 + 4)) % 4;
        }
        return seen;
    }
    // The moves the player can make: 0 turns the gear, 1 to 3 click stone i.
    static bool Apply(Seen& s, int move)
    {
        if (move == 0) {
            s.step = (s.step + 1) % 4;
            return true;
        }
        // A move that is not allowed returns false and leaves the state as it was.
        const int i = move - 1;
        int carried = -1;
        for (int k = 0; k < 3; ++k)
            if (s.slots[static_cast<size_t>(k)] == -1)
                carried = k;
        int& slot = s.slots[static_cast<size_t>(i)];
        // A stone can be lifted only from the slot the gear points at, and only while the gear is
        // empty.
        if (slot == s.step && carried < 0) {
            slot = -1;
            return true;
        }
        if (slot == -1) {
            // Putting down needs a free slot at the gear's step.
            for (int k = 0; k < 3; ++k)
                if (k != i && s.slots[static_cast<size_t>(k)] == s.step)
                    return false;
            slot = s.step;
            return true;
        }
        return false;
    }
    // A breadth-first search from what is seen to the goal.
    std::vector<int> Plan(const Seen& from) const
    {
        // Orange goes to slot 1, green to 0 and blue to 3. The step in this value is not compared,
        // so the search may end with the gear pointing anywhere.
        const Seen goal{0, {1, 0, 3}};
        std::map<Seen, std::pair<Seen, int>> came;
        std::queue<Seen> open;
        open.push(from);
        // The start is entered as its own predecessor with move -1, which keeps it from being
        // visited again and ends the walk back.
        came[from] = {from, -1};
        while (!open.empty()) {
            Seen s = open.front();
            open.pop();
            if (s.slots == goal.slots) {
                std::vector<int> moves;
                // Walks from the goal to the start, putting each move in front so that the list
                // comes out in playing order.
                for (Seen at = s; !(at == from); at = came[at].first)
                    moves.insert(moves.begin(), came[at].second);
                return moves;
            }
            for (int move = 0; move < 4; ++move) {
                Seen next = s;
                // The first time a state is reached is also the shortest way to it, so later
                // arrivals are dropped. With 4 steps and 5 values per stone there are at most 500
                // states, and the search ends.
                if (Apply(next, move) && !came.count(next)) {
                    came[next] = {s, move};
                    open.push(next);
                }
            }
        }
        // An empty plan means no route here, but a start already at the goal gives one too; the
        // caller asserts that the plan is not empty.
        return {};
    }
    void Play(const std::vector<int>& moves)
    {
        for (int move : moves) {
            if (move == 0)
                Click(kGearX, kGearY);
            else
                Click(Stone(move - 1)->fX, Stone(move - 1)->fY);
            // Waits until the stone or gear has come to rest, as clicks during a move are ignored
            // and the next one must find the stone at its new place.
            RunSeconds(2);
        }
    }
};

TEST_F(StoneSwapTest, TheStonesStartInTheirSlotsWhateverTheSceneSays)
{
    Start(Gear("stones"), "StoneSwap");
    EXPECT_EQ(Stone(0)->fX, 481);
    EXPECT_EQ(Stone(0)->fY, 238);
    EXPECT_EQ(Stone(0)->fAngle, -180);
    // The timer field holds the stone's slot: 3, 2 and 0 for the three stones, matching the places
    // checked beside it.
    EXPECT_EQ(Stone(0)->fTimer, 3);
    EXPECT_EQ(Stone(1)->fX, 321);
    EXPECT_EQ(Stone(1)->fY, 78);
    EXPECT_EQ(Stone(1)->fAngle, -180);
    EXPECT_EQ(Stone(1)->fTimer, 2);
    EXPECT_EQ(Stone(2)->fX, 321);
    EXPECT_EQ(Stone(2)->fY, 398);
    EXPECT_EQ(Stone(2)->fAngle, -90);
    EXPECT_EQ(Stone(2)->fTimer, 0);
    EXPECT_EQ(Stones()->Step(), 0);
    EXPECT_EQ(Look(), (Seen{0, {3, 2, 0}}));
}

TEST_F(StoneSwapTest, StonesAreTakenOnlyFromTheSlotTheGearPointsAt)
{
    Start(Gear("stones"), "StoneSwap");
    Click(Stone(1)->fX, Stone(1)->fY); // GREEN in slot 2, the gear at 0
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_FALSE(Stones()->Moving());
    Click(Stone(2)->fX, Stone(2)->fY); // BLUE in slot 0
    EXPECT_EQ(host.Played("stonegear_click"), 1);
    EXPECT_EQ(Stones()->Carried(), 2);
    RunSeconds(1);
    EXPECT_EQ(Stone(2)->fX, 321);
    EXPECT_EQ(Stone(2)->fY, 338); // 100 from the centre, on the gear
    EXPECT_FALSE(Stones()->Moving());

    // Turning, the stone rides on the gear at radius 100 and turns with it.
    Click(kGearX, kGearY);
    EXPECT_EQ(host.Played("gear_click"), 1);
    // That is 2 degrees a frame, so a quarter turn takes 45 frames and the gear is one frame short
    // of its stop.
    Run(20); // with the click's two frames, 44 degrees
    const double a = Object("gear")->fAngle * 3.14159265 / 180;
    EXPECT_NEAR(Object("gear")->fAngle, -44, 0.01);
    // The place is cut to whole pixels: at -44 degrees x is 251.53 and y 309.93, giving (251,
    // 309).
    EXPECT_EQ(Stone(2)->fX, static_cast<int>(std::sin(a) * 100 + kGearX));
    EXPECT_EQ(Stone(2)->fY, static_cast<int>(std::cos(a) * 100 + kGearY));
    // The stone lay at -90 in slot 0 and has turned with the gear: -90 - 44 = -134.
    EXPECT_NEAR(Stone(2)->fAngle, -134, 0.01);
    // Clicks while the gear turns do nothing.
    Click(Stone(2)->fX, Stone(2)->fY);
    EXPECT_EQ(host.Played("stonegear_click"), 1);
    RunSeconds(1);
    EXPECT_EQ(Object("gear")->fAngle, -90);
    EXPECT_EQ(Stones()->Step(), 1);
    EXPECT_NEAR(Stone(2)->fAngle, -180, 0.01);
    Click(Stone(2)->fX, Stone(2)->fY); // down into slot 1
    RunSeconds(2);
    EXPECT_EQ(Look(), (Seen{1, {3, 2, 1}}));
    EXPECT_EQ(Stones()->Carried(), -1);
}

TEST_F(StoneSwapTest, AStoneOnTheGearCannotBePutIntoAFullSlot)
{
    Start(Gear("stones"), "StoneSwap");
    Click(Stone(2)->fX, Stone(2)->fY); // BLUE up from slot 0
    RunSeconds(2);
    for (int turn = 0; turn < 2; ++turn) {
        Click(kGearX, kGearY);
        RunSeconds(1.5f);
    }
    ASSERT_EQ(Stones()->Step(), 2); // GREEN's slot
    Click(Stone(2)->fX, Stone(2)->fY);
    // The refused click is silent, so the count stays at the one sound from lifting the stone.
    EXPECT_EQ(host.Played("stonegear_click"), 1);
    EXPECT_EQ(Stones()->Carried(), 2);
    // A full turn brings the gear back to 0.
    for (int turn = 0; turn < 2; ++turn) {
        Click(kGearX, kGearY);
        RunSeconds(1.5f);
    }
    EXPECT_EQ(Stones()->Step(), 0);
    // Four quarter turns end at 0 and not at -360, so the angle does not grow with the number of
    // turns.
    EXPECT_EQ(Object("gear")->fAngle, 0);
}

TEST_F(StoneSwapTest, ThePlayerSearchesTheGearStepsToTheGoal)
{
    Start(Gear("stones"), "StoneSwap");
    host.strings["STONE_SWAP_INSTRUCTIONS"] = "Stones";
    EXPECT_EQ(puzzle->GetInstructions(), "Stones");
    const std::vector<int> moves = Plan(Look());
    ASSERT_FALSE(moves.empty());
    Play(moves);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(Stones()->Solved());
    EXPECT_EQ(Look().slots, (std::array<int, 3>{1, 0, 3}));
    // Once solved, the gear no longer answers clicks and the instructions are gone.
    Click(kGearX, kGearY);
    EXPECT_FALSE(Stones()->Turning());
    EXPECT_EQ(puzzle->GetInstructions(), "");
}

TEST_F(StoneSwapTest, AnInvisibleGearWaitsAndASkipLeavesTheStones)
{
    Start(Gear("stones"), "StoneSwap");
    // While the gear is invisible the puzzle is not in play: no skip, no instructions, no reaction
    // to clicks.
    Object("gear")->bInvisible = true;
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    Click(Stone(2)->fX, Stone(2)->fY);
    Click(kGearX, kGearY);
    EXPECT_TRUE(host.sounds.empty());
    Object("gear")->bInvisible = false;
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_EQ(Look(), (Seen{0, {3, 2, 0}}));
    EXPECT_FALSE(puzzle->CanSkip());
}

class TokenGridTest : public ExchangeTest {
protected:
    // One colour per kind, in kind order; KindSeen turns a pixel back into an index of this table.
    static constexpr std::array<uint32_t, 5> kKinds{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};

    Kite::CTokenSwap1* Tokens() const { return As<Kite::CTokenSwap1>(); }
    static float CellX(int c) { return 175.0f + 71 * c; }
    static float CellY(int r) { return 100.0f + 71 * r; }
    // The kind the player sees in a cell (-1: none of the five colours).
    int KindSeen(int c, int r)
    {
        const uint32_t pixel = Pixel(ScreenX(CellX(c) + 10), ScreenY(CellY(r)));
        for (int k = 0; k < 5; ++k)
            if (pixel == kKinds[static_cast<size_t>(k)])
                return k;
        return -1;
    }
    // Kinds by cell, with a Latin square as the goal: kind (c + r) mod 5.
    void SortIntoLatinSquare()
    {
        Frame();
        // The screen is read once. After that the array follows the clicks by swapping its own
        // entries, and the pixels are compared again at the end.
        std::array<std::array<int, 5>, 5> seen{};
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                seen[c][r] = KindSeen(c, r);
        // Goes through the grid row by row: cell 7 is column 2, row 1, and its goal is kind 3.
        for (int cell = 0; cell < 25; ++cell) {
            const int c = cell % 5, r = cell / 5, goal = (c + r) % 5;
            if (seen[c][r] == goal)
                continue;
            // Cells before this one are settled, so only later ones are searched. One will match,
            // because the grid holds five tokens of each kind and the square needs five of each.
            for (int other = cell + 1; other < 25; ++other) {
                const int oc = other % 5, orow = other / 5;
                if (seen[oc][orow] == goal) {
                    Click(CellX(c), CellY(r));
                    Click(CellX(oc), CellY(orow));
                    // The tokens must come to rest first, or the next pair of clicks would be
                    // lost.
                    RunSeconds(0.5f);
                    std::swap(seen[c][r], seen[oc][orow]);
                    break;
                }
            }
        }
        RunSeconds(0.2f);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(KindSeen(c, r), (c + r) % 5) << c << "," << r;
    }
};

TEST_F(TokenGridTest, KindsStartFromTwentyDrawnExchanges)
{
    Start(Grid("grid"), "TokenSwap1");
    std::array<int, 25> kinds{};
    // Token n stands in column n / 5, row n % 5, so before the exchanges each row holds a single
    // kind.
    for (int n = 0; n < 25; ++n)
        kinds[static_cast<size_t>(n)] = n % 5;
    GameRandom random(101);
    for (int i = 0; i < 20; ++i) {
        // Four draws per exchange, taken left to right: row then column for each of the two cells.
        // With a = 7 and b = 3 the first is row 2, column 3, token 17.
        const int a = random.Next(), b = random.Next(), c = random.Next(), d = random.Next();
        std::swap(kinds[static_cast<size_t>(c % 5 + 5 * (d % 5))], kinds[static_cast<size_t>(a % 5 + 5 * (b % 5))]);
    }
    for (int n = 0; n < 25; ++n) {
        const auto& t = Tokens()->Tokens()[static_cast<size_t>(n)];
        EXPECT_EQ(t.kind, kinds[static_cast<size_t>(n)]) << n;
        EXPECT_EQ(t.column, n / 5);
        EXPECT_EQ(t.row, n % 5);
        // Drawn places are known before the first draw.
        EXPECT_EQ(t.x, CellX(n / 5));
        EXPECT_EQ(t.y, CellY(n % 5));
    }
    // The five items and the selection frame are patterns for drawing, so the scene itself must
    // not show them.
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(Object("item_" + std::to_string(k))->bHidden);
    EXPECT_TRUE(Object("selection")->bHidden);
    Frame();
    for (int n = 0; n < 25; ++n)
        EXPECT_EQ(KindSeen(n / 5, n % 5), kinds[static_cast<size_t>(n)]) << n;
}

TEST_F(TokenGridTest, AClickBeforeTheFirstDrawFindsItsToken)
{
    Start(Grid("grid"), "TokenSwap1");
    // Sent straight to the puzzle, because Click also runs frames and would draw the tokens before
    // the test could ask.
    puzzle->MouseDown(ScreenX(CellX(2)), ScreenY(CellY(3)), 1);
    EXPECT_EQ(Tokens()->SelectedColumn(), 2);
    EXPECT_EQ(Tokens()->SelectedRow(), 3);
    Frame();
    // The selection frame is drawn on the token.
    EXPECT_EQ(Object("selection")->fX, CellX(2));
    EXPECT_EQ(Object("selection")->fY, CellY(3));
}

TEST_F(TokenGridTest, TwoTokensSlideAFifthAtATimeAndClicksWaitForRest)
{
    Start(Grid("grid"), "TokenSwap1");
    Frame();
    Click(CellX(0), CellY(0));
    Click(CellX(4), CellY(4));
    EXPECT_EQ(Tokens()->SelectedColumn(), -1);
    const auto& moving = Tokens()->Tokens()[0];
    EXPECT_EQ(moving.targetColumn, 4);
    EXPECT_EQ(moving.targetRow, 4);
    // Two updates (the press's frame and the release's): 0.8, then a fifth
    // of the remaining 3.2 more.
    EXPECT_NEAR(moving.column, 1.44f, 1e-5);
    Click(CellX(1), CellY(1));
    EXPECT_EQ(Tokens()->SelectedColumn(), -1);
    EXPECT_EQ(host.Played("wood_click"), 2);
    RunSeconds(1);
    // Exact equality: the slide must finish on the cell itself, not merely close to it.
    EXPECT_EQ(moving.column, 4);
    // Just outside 35 pixels nothing is hit, and nothing sounds.
    Click(CellX(1) + 35, CellY(1));
    EXPECT_EQ(host.Played("wood_click"), 2);
}

TEST_F(TokenGridTest, ALatinSquareIsFoundFromSeveralStartsAndTestedOnceAtRest)
{
    for (uint32_t state : {101u, 12u, 65535u}) {
        host.Forget();
        if (state == 101)
            Start(Grid("grid_101"), "TokenSwap1");
        else
            StartFromState(Grid("grid_" + std::to_string(state)), "TokenSwap1", state);
        host.strings["TOKENSWAP_INSTRUCTIONS"] = "Square";
        EXPECT_EQ(puzzle->GetInstructions(), "Square");
        SortIntoLatinSquare();
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Tokens()->Solved());
        // Further frames at rest must not fire the event a second time.
        Run(5);
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_FALSE(puzzle->CanSkip());
        EXPECT_EQ(puzzle->GetInstructions(), "");
    }
}

TEST_F(TokenGridTest, ASquareAlreadyAtRestIsNotTestedAgainAndSkipOnlySolves)
{
    Start(Grid("grid"), "TokenSwap1");
    Run(10);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_TRUE(Tokens()->Solved());
    // After a skip the tokens no longer react, so the click makes no sound.
    Click(CellX(0), CellY(0));
    EXPECT_TRUE(host.sounds.empty());
}

} // namespace
