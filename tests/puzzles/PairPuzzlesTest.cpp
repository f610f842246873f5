/*
 * Plays the two pair-matching puzzles, fish on hooks and stones, by clicking objects where they
 * lie in the scene. A first click selects an object, and a click on its partner hides both; the
 * puzzle is solved once no pair is left. The tests follow the selection through Selected(), which
 * gives an object's mIndex or -1 for none, and count click sounds to tell accepted clicks from
 * ignored ones. Skipping, a pair with a missing member and the stones' hidden "norasp" object are
 * covered as well.
 */
#include "ExchangeScenes.h"
#include "ExchangeTest.h"

#include "puzzles/exchange/PairPuzzles.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ExchangeScenes;

// A member's name as the scene stores it ("Fish_3-1" is "fish_3_1").
std::string Member(const char* prefix, int n, int which)
{
    // The prefix brings its own underscore: ("fish_", 3, 1) gives "fish_3_1".
    return std::string(prefix) + std::to_string(n) + "_" + std::to_string(which);
}

class PairsTest : public ExchangeTest {
protected:
    McfObject* Fish(int n, int which) const { return Object(Member("fish_", n, which)); }
    McfObject* Stone(int n, int which) const { return Object(Member("stone_", n, which)); }
    void ClickOn(const McfObject* o) { Click(o->fX, o->fY); }
};

TEST_F(PairsTest, AMatchedPairHidesBothMembersAndTheirShadowsInEitherOrder)
{
    Start(Hooks("hooks"), "HooksPair");
    ClickOn(Fish(3, 1));
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), Fish(3, 1)->mIndex);
    ClickOn(Fish(3, 2));
    for (int which : {1, 2}) {
        EXPECT_TRUE(Fish(3, which)->bHidden);
        EXPECT_TRUE(Fish(3, which)->mShadow->bHidden);
    }
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), -1);
    // The second member goes first this time, since a match must not depend on the order of the
    // clicks.
    ClickOn(Fish(4, 2));
    ClickOn(Fish(4, 1));
    EXPECT_TRUE(Fish(4, 1)->bHidden);
    EXPECT_TRUE(Fish(4, 2)->bHidden);
    // Each of the four clicks sounds, whether it selects or completes a pair.
    EXPECT_EQ(host.Played("wood_click"), 4);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(PairsTest, AWrongPartnerBecomesTheSelectionAndASecondClickKeepsIt)
{
    Start(Hooks("hooks"), "HooksPair");
    ClickOn(Fish(3, 1));
    ClickOn(Fish(4, 2));
    EXPECT_EQ(host.Played("wood_click"), 2);
    EXPECT_FALSE(Fish(3, 1)->bHidden);
    EXPECT_FALSE(Fish(4, 2)->bHidden);
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), Fish(4, 2)->mIndex);
    // Clicking the selected fish again neither clears it nor matches it with itself, but it does
    // sound, which is why the count below reaches 4.
    ClickOn(Fish(4, 2));
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), Fish(4, 2)->mIndex);
    Click(600, 450); // "Frame" begins with 'F' too: it takes the selection
    EXPECT_EQ(host.Played("wood_click"), 4);
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), Object("frame")->mIndex);
}

TEST_F(PairsTest, AllNineFishPairsSolveOnceAndLaterClicksAreIgnored)
{
    Start(Hooks("hooks"), "HooksPair");
    // Set after Start on purpose or not, the text is still found, because it is looked up when the
    // instructions are asked for.
    host.strings["FISHPAIR_INSTRUCTIONS"] = "Fish";
    EXPECT_EQ(puzzle->GetInstructions(), "Fish");
    // The player matches what looks alike: the same colour.
    for (int n = 1; n <= 9; ++n) {
        ClickOn(Fish(n, 2));
        ClickOn(Fish(n, 1));
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(As<Kite::CHooksPair>()->Solved());
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), -1);
    Click(600, 450);
    // Nine pairs make 18 clicks; the one on the frame after solving adds none.
    EXPECT_EQ(host.Played("wood_click"), 18);
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
}

TEST_F(PairsTest, SkippingHidesEveryFishAndShadow)
{
    Start(Hooks("hooks"), "HooksPair");
    ClickOn(Fish(1, 1));
    ASSERT_TRUE(HintButton());
    // The order matters: SOLVED is fired before SKIP.
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    EXPECT_EQ(As<Kite::CHooksPair>()->Selected(), -1);
    for (int n = 1; n <= 9; ++n)
        for (int which : {1, 2}) {
            EXPECT_TRUE(Fish(n, which)->bHidden);
            EXPECT_TRUE(Fish(n, which)->mShadow->bHidden);
        }
    // Further updates must not fire SOLVED again now that every fish is hidden.
    Run(2);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(PairsTest, APairLackingAMemberCountsAsHidden)
{
    // The capture has to exist before Start, because the missing member is reported while the
    // puzzle is being set up.
    LogCapture log;
    Start(Hooks("hooks_lacking", 5), "HooksPair");
    EXPECT_EQ(log.Count({"hooks_lacking", "Fish_5-2"}), 1);
    // Pair 5 cannot be matched with one fish absent, so the other eight must be enough to solve.
    for (int n = 1; n <= 9; ++n)
        if (n != 5) {
            ClickOn(Fish(n, 1));
            ClickOn(Fish(n, 2));
        }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
}

TEST_F(PairsTest, StonePairsPlayWhileTheRaspIsHiddenButCannotBeSkippedThen)
{
    Start(Stones("stonepairs"), "StonesPair");
    host.strings["STONESPAIR_INSTRUCTIONS"] = "Stones";
    EXPECT_TRUE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "Stones");
    // Hiding this object takes away the skip and the instructions, yet the clicks below still
    // match stones.
    Object("norasp")->bHidden = true;
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    for (int n = 1; n <= 17; ++n) {
        ClickOn(Stone(n, 1));
        ClickOn(Stone(n, 2));
    }
    // Two clicks for each of the 17 pairs.
    EXPECT_EQ(host.Played("stone_click"), 34);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_TRUE(As<Kite::CStonesPair>()->Solved());
}

TEST_F(PairsTest, SkippedStonesAreAllHiddenAndTheSelectionPulseEnds)
{
    Start(Stones("stonepairs"), "StonesPair");
    ClickOn(Stone(2, 1));
    Frame(20);
    EXPECT_EQ(Stone(2, 1)->fAlpha, 255); // the pulse puts the alpha back
    ASSERT_TRUE(HintButton());
    for (int n = 1; n <= 17; ++n)
        EXPECT_TRUE(Stone(n, 1)->bHidden && Stone(n, 2)->bHidden) << n;
    // A skip in the middle of a selection has to drop it, as the selected stone is now hidden.
    EXPECT_EQ(As<Kite::CStonesPair>()->Selected(), -1);
}

} // namespace
