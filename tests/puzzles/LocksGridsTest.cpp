/*
 * Plays two toggle grids, a 3 by 3 chest of buttons and a 4 by 3 mirror of tiles, by clicking
 * where the fixture placed their parts. The state is read into a bit mask with bit n - 1 for part
 * n, so a press becomes an XOR with a fixed mask. This lets the tests predict a press, and find
 * the presses that solve any start by search instead of storing answers. Clicks count only while
 * the chest's chain is visible or the mirror's clue flag is set.
 */
#include "PuzzleFixture.h"

#include "puzzles/locks/ToggleGrids.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>

namespace {

using Kite::COnOffLock;
using Kite::CSwitch;

// Holds the two scenes, the positions of their parts and the masks. Scene and click helpers share
// the position functions, so a click always lands on the part it names.
class LocksGridsTest : public PuzzleTest {
protected:
    // Numbers run from 1, left to right and then down, and the division is done in integers before
    // the cast. Button 5 gives 4 % 3 = 1 and 4 / 3 = 1, so (160, 160).
    static float ButtonX(int n) { return 100.0f + 60.0f * static_cast<float>((n - 1) % 3); }
    static float ButtonY(int n) { return 100.0f + 60.0f * static_cast<float>((n - 1) / 3); }
    static PuzzleScene ChestScene()
    {
        PuzzleScene written("chest");
        written.Add("Chain", 500, 400, 60, 20, 0xFF404040);
        // Names that begin like a button but are none.
        written.Add("B", 500, 100, 20, 20);
        written.Add("BUTTON_X", 500, 150, 20, 20);
        written.Add("BUTTON_10", 500, 200, 20, 20);
        for (int n = 1; n <= 9; ++n)
            written.Add("BUTTON_" + std::to_string(n), ButtonX(n), ButtonY(n), 40, 40, 0xFFC0C0C0);
        return written;
    }
    COnOffLock* Lock() const { return As<COnOffLock>(); }
    int InMask() const
    {
        int mask = 0;
        for (int n = 1; n <= 9; ++n)
            mask |= Lock()->IsIn(n) ? 1 << (n - 1) : 0;
        return mask;
    }
    // Links leaves out the button itself, so its own bit is set first. TileMask needs no such
    // step, because Affected lists the tile too.
    static int PressMask(int n)
    {
        int mask = 1 << (n - 1);
        for (int linked : COnOffLock::Links(n))
            mask |= 1 << (linked - 1);
        return mask;
    }

    static float TileX(int n) { return 100.0f + 80.0f * static_cast<float>((n - 1) % 4); }
    static float TileY(int n) { return 100.0f + 80.0f * static_cast<float>((n - 1) / 4); }
    static PuzzleScene SwitchScene()
    {
        PuzzleScene written("mirror");
        // The three faces of a tile lie at the same place, so one click position serves for all of
        // them.
        for (int n = 1; n <= 12; ++n) {
            written.Add(std::to_string(n) + "_2", TileX(n), TileY(n), 60, 60, 0xFF0000FF);
            written.Add(std::to_string(n) + "_3", TileX(n), TileY(n), 60, 60, 0xFF00FF00);
            written.Add(std::to_string(n) + "_1", TileX(n), TileY(n), 60, 60, 0xFFFF0000);
        }
        return written;
    }
    CSwitch* Switch() const { return As<CSwitch>(); }
    // Logical gives the state a tile is heading for, not how far its flip has come; that is Shown.
    // The mask is therefore right at once after a click.
    int OnMask() const
    {
        int mask = 0;
        for (int n = 1; n <= 12; ++n)
            mask |= Switch()->Logical(n) == 1 ? 1 << (n - 1) : 0;
        return mask;
    }
    static int TileMask(int n)
    {
        int mask = 0;
        for (int t : CSwitch::Affected(n))
            mask |= 1 << (t - 1);
        return mask;
    }
};

TEST_F(LocksGridsTest, AChestButtonTogglesItselfAndItsLinksAndTwiceRestores)
{
    Start(ChestScene(), "onofflock");
    Frame();
    const int start = InMask();
    struct Case {
        int button;
        int toggled;
    };
    // The counts include the button itself, so button 1 with 2 has a single link and button 9 with
    // 5 has four.
    const Case cases[] = {{1, 2}, {2, 4}, {3, 3}, {4, 4}, {5, 4}, {6, 3}, {7, 3}, {8, 3}, {9, 5}};
    for (const Case& c : cases) {
        Click(ButtonX(c.button), ButtonY(c.button));
        const int changed = InMask() ^ start;
        EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(changed)), c.toggled) << c.button;
        // The count above is fixed by hand, while PressMask comes from the puzzle's own Links.
        // Together they check both the table and its use.
        EXPECT_EQ(changed, PressMask(c.button)) << c.button;
        Click(ButtonX(c.button), ButtonY(c.button));
        EXPECT_EQ(InMask(), start) << c.button;
    }
    // Nine buttons pressed twice each make 18. The stray clicks below must leave the number there.
    EXPECT_EQ(host.Played("BTN_PUSH"), 18);
    // Decorations beginning with 'B' are logged and left alone.
    Click(500, 100);
    Click(500, 150);
    Click(500, 200);
    EXPECT_EQ(InMask(), start);
    EXPECT_EQ(host.Played("BTN_PUSH"), 18);
}

TEST_F(LocksGridsTest, TheChestStartsAlikeEveryTimeAndIsSolvedOverGF2)
{
    Start(ChestScene(), "onofflock");
    const int first = InMask();
    Start(ChestScene(), "onofflock");
    EXPECT_EQ(InMask(), first);
    // 0x1FF is all nine buttons in, the solved state, so the chest must not start there.
    EXPECT_NE(first, 0x1FF);
    EXPECT_EQ(puzzle->GetInstructions(), host.GetString("CHESTBUTTONS"));
    EXPECT_TRUE(puzzle->CanSkip());
    // For 101 the ordinary Start is used; the other values begin from a chosen generator state and
    // so give other layouts to solve.
    for (uint32_t state : {101u, 5u, 777u, 31337u}) {
        host.Forget();
        if (state == 101u)
            Start(ChestScene(), "onofflock");
        else
            StartFromState(ChestScene(), "onofflock", state);
        // The player reads which buttons are out and finds the presses whose
        // toggles sum to them, over GF(2).
        const int out = 0x1FF & ~InMask();
        int presses = -1;
        // Presses commute and two of the same cancel, so a solution is just a set of buttons and
        // the 512 subsets cover them all. The loop ends at the first hit; -1 afterwards would mean
        // that the start cannot be solved.
        for (int subset = 0; subset < 512 && presses < 0; ++subset) {
            int sum = 0;
            for (int n = 1; n <= 9; ++n)
                if (subset & (1 << (n - 1)))
                    sum ^= PressMask(n);
            if (sum == out)
                presses = subset;
        }
        ASSERT_GE(presses, 0) << state;
        for (int n = 1; n <= 9; ++n)
            if (presses & (1 << (n - 1)))
                Click(ButtonX(n), ButtonY(n));
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Lock()->Solved());
        for (int n = 1; n <= 9; ++n)
            EXPECT_TRUE(Object("button_" + std::to_string(n))->bHidden) << n;
        EXPECT_FALSE(puzzle->CanSkip());
        EXPECT_EQ(puzzle->GetInstructions(), "");
    }
}

TEST_F(LocksGridsTest, WithoutTheChainTheButtonsAreDeadAndTheHintButtonSkips)
{
    Start(ChestScene(), "onofflock");
    const int start = InMask();
    // The chain's visibility is read at the time of the click or hint, so it can be switched off
    // and on again during play.
    Object("chain")->bHidden = true;
    Click(ButtonX(5), ButtonY(5));
    EXPECT_EQ(InMask(), start);
    EXPECT_FALSE(HintButton());
    Object("chain")->bHidden = false;
    EXPECT_TRUE(HintButton());
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
}

TEST_F(LocksGridsTest, ATileFlipsItselfAndItsNeighboursWithoutWrapping)
{
    struct Case {
        int tile;
        std::set<int> affected;
    };
    // Tiles stand four to a row, so 4 and 5 are next in number but not neighbours, nor are 8 and
    // 9. Corners affect three tiles, edges four and the two middle tiles five.
    const Case cases[] = {{1, {1, 2, 5}}, {4, {3, 4, 8}}, {9, {5, 9, 10}}, {12, {8, 11, 12}},
                          {2, {1, 2, 3, 6}}, {5, {1, 5, 6, 9}}, {8, {4, 7, 8, 12}},
                          {6, {2, 5, 6, 7, 10}}, {7, {3, 6, 7, 8, 11}}};
    for (const Case& c : cases) {
        const auto list = CSwitch::Affected(c.tile);
        // Comparing as sets leaves the order of the list free.
        EXPECT_EQ(std::set<int>(list.begin(), list.end()), c.affected) << c.tile;
    }
    Start(SwitchScene(), "switch");
    EXPECT_EQ(OnMask(), 0xFFF & ~(1 | 2 | 16)); // tiles 1, 2 and 5 off
    // Without the clue a press only reminds.
    Click(TileX(6), TileY(6));
    EXPECT_EQ(host.Shown("MIRRORSIGNS_CLUE"), 1);
    EXPECT_EQ(OnMask(), 0xFFF & ~(1 | 2 | 16));
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), host.GetString("MIRRORSIGNS_INSTRUCTIONS"));
    host.Set("MIRRORSIGNS");
    const int before = OnMask();
    Click(TileX(6), TileY(6));
    EXPECT_EQ(OnMask() ^ before, TileMask(6));
    EXPECT_EQ(host.Played("TILE_BTN"), 1);
}

TEST_F(LocksGridsTest, APressDuringAFlipReversesItSmoothly)
{
    Start(SwitchScene(), "switch");
    host.Set("MIRRORSIGNS");
    Press(TileX(12), TileY(12), false);
    // Five frames of 2 hundredths at three flips a second: 0.1 * 3 = 0.3. Tile 12 starts on, so
    // Shown falls from 1 to 0.7.
    Run(5, 2); // 10 hundredths: 0.3 of the way
    EXPECT_NEAR(Switch()->Shown(12), 0.7f, 1e-4);
    // The turned faces are drawn while they are marked invisible.
    EXPECT_GT(Lit(ScreenX(TileX(12)) - 5, ScreenY(TileY(12)) - 5, 10, 10), 0);
    Press(TileX(12), TileY(12), false);
    Frame(2);
    // The second press turns back from where the flip stands: 0.7 + 0.02 * 3 = 0.76, with no jump
    // to either end.
    EXPECT_NEAR(Switch()->Shown(12), 0.76f, 1e-4);
    RunSeconds(1);
    EXPECT_EQ(Switch()->Shown(12), 1);
}

TEST_F(LocksGridsTest, TheMirrorIsSolvedBySearchAndItsFacesFallAndFade)
{
    for (uint32_t state : {101u, 3u, 4242u}) {
        host.Forget();
        if (state == 101u)
            Start(SwitchScene(), "switch");
        else
            StartFromState(SwitchScene(), "switch", state);
        host.Set("MIRRORSIGNS");
        // Breadth-first over the twelve tiles the player sees.
        std::map<int, std::pair<int, int>> from; // state -> (previous, tile)
        std::deque<int> queue{OnMask()};
        // The start has no previous state; -1 marks it and ends the walk back below. Twelve tiles
        // allow at most 4096 states, so the search ends even if the goal cannot be reached.
        from[OnMask()] = {-1, 0};
        while (!queue.empty() && !from.count(0xFFF)) {
            const int s = queue.front();
            queue.pop_front();
            for (int t = 1; t <= 12; ++t) {
                const int next = s ^ TileMask(t);
                if (!from.count(next)) {
                    from[next] = {s, t};
                    queue.push_back(next);
                }
            }
        }
        ASSERT_TRUE(from.count(0xFFF));
        std::vector<int> presses;
        // The path is walked from the goal to the start, so each tile goes in at the front to give
        // the order of play.
        for (int s = 0xFFF; from[s].first >= 0; s = from[s].first)
            presses.insert(presses.begin(), from[s].second);
        for (int t : presses)
            Click(TileX(t), TileY(t));
        EXPECT_EQ(host.Fired("SOLVED"), 0); // the last flip is still running
        // A flip takes a third of a second, so 0.4 is enough for the last one to end and SOLVED to
        // fire.
        RunSeconds(0.4f);
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(Switch()->Solved());
    }
    // The fall has already begun when y is read, so the 300 below is only what is added from here
    // on. Growing fY is downward.
    const float y = Object("1_1")->fY;
    RunSeconds(1.2f);
    EXPECT_EQ(Switch()->SolvedTime(), 1);
    EXPECT_GT(Object("1_1")->fY, y + 300);
    EXPECT_NE(Object("1_1")->fAngle, 0);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(LocksGridsTest, TheSkipFlipsEveryTileOnAndItsSolvedComesAgain)
{
    Start(SwitchScene(), "switch");
    EXPECT_FALSE(HintButton()); // the clue is missing
    host.Set("MIRRORSIGNS");
    EXPECT_TRUE(HintButton());
    // The tiles flip together with a single sound, however many were off.
    EXPECT_EQ(host.Played("TILE_BTN"), 1);
    // The first SOLVED comes with the skip itself, the second when the flips have run out.
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Fired("SKIP"), 1);
    EXPECT_EQ(OnMask(), 0xFFF);
    RunSeconds(1);
    EXPECT_EQ(host.Fired("SOLVED"), 2);
    EXPECT_TRUE(Switch()->Solved());
}

} // namespace
