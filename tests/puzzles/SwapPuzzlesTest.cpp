/*
 * Plays the exchange puzzles (books, bars, rings of tokens and coloured glass) as a player would
 * and checks positions, tints, sounds and fired actions. A test writes a scene, starts the puzzle,
 * clicks two pieces to exchange them and reads the result from the scene objects and the recording
 * host. Random starts are checked by replaying the same draws from seed 101. The sorting helpers
 * look at where the pieces stand at that moment, so they work from whatever start was drawn.
 */
#include "ExchangeScenes.h"
#include "ExchangeTest.h"

#include "puzzles/exchange/BookSwap.h"
#include "puzzles/exchange/ColorSwap.h"
#include "puzzles/exchange/TokenSwap.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using namespace ExchangeScenes;

using Kite::PuzzleKit::IsAtHome;

std::string N(int n) { return std::to_string(n); }

class SwapTest : public ExchangeTest {
protected:

    McfObject* Piece(int n) const { return Object(N(n)); }
    // Green is enough to tell the tints apart: 128 for a grey piece, 200 for a token away from
    // home and 255 for full brightness. Red would not do, as it stays 255 on a token away from
    // home.
    int Tint(int n) const { return Piece(n)->mGreen; }

    // The player's selection sort: each piece not home is clicked, then the
    // piece that stands where it belongs; glides are waited for.
    void SortByClicks(int count)
    {
        // One exchange brings piece n home and sends the piece found there to n's old place.
        // Pieces already home are not disturbed, so count - 1 exchanges are enough at most.
        for (int n = 1; n <= count; ++n) {
            McfObject* piece = Piece(n);
            if (IsAtHome(piece))
                continue;
            Click(piece->fX, piece->fY);
            McfObject* there = Under(piece->fHomeX, piece->fHomeY);
            // Ends this helper but not the calling test, whose later checks still run.
            ASSERT_NE(there, nullptr);
            Click(there->fX, there->fY);
            // Long enough for a token glide to end; a click during a glide would be ignored and
            // the sort would lose its step.
            RunSeconds(1.5f);
        }
    }
};

TEST_F(SwapTest, BooksStartWithTwoExchangesAllGrey)
{
    Start(Books("books"), "BookSwap");
    // Index 0 is a filler so that the index is the book's number. Books 1 and 5 stand on each
    // other's places, as do 2 and 4; book 3 is at home on 370 and grey all the same.
    const std::array<float, 6> expected{0, 550, 460, 370, 280, 190};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(Piece(n)->fX, expected[static_cast<size_t>(n)]) << n;
        EXPECT_EQ(Piece(n)->fY, 240) << n;
        EXPECT_EQ(Tint(n), 128) << n;
    }
}

TEST_F(SwapTest, TheSelectedBookIsBrightAndASecondClickOnItExchangesNothing)
{
    Start(Books("books"), "BookSwap");
    Click(460, 240); // book 2
    EXPECT_EQ(Piece(2)->mRed, 255);
    for (int n : {1, 3, 4, 5})
        EXPECT_EQ(Tint(n), 128) << n;
    Click(460, 240);
    // The click that drops the selection sounds too, hence two.
    EXPECT_EQ(host.Played("book"), 2);
    EXPECT_EQ(Piece(2)->fX, 460);
    EXPECT_EQ(As<Kite::CBookSwap>()->Selected(), -1);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Tint(n), 128) << n;
}

TEST_F(SwapTest, BooksAreSortedInTwoExchangesAndSolvedOnce)
{
    Start(Books("books"), "BookSwap");
    host.strings["CE_BOOK_SWAP_INSTRUCTIONS"] = "Sort the books";
    EXPECT_EQ(puzzle->GetInstructions(), "Sort the books");
    // These two clicks make the first of the two exchanges, which must not solve the puzzle yet.
    Click(550, 240); // book 1
    Click(190, 240); // book 5, on book 1's place
    EXPECT_EQ(host.Fired("SOLVED"), 0);
    SortByClicks(5);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    // Two exchanges of two clicks: 1 with 5 above, then 2 with 4 in the sort. Any further click by
    // the helper would show up here.
    EXPECT_EQ(host.Played("book"), 4);
    EXPECT_TRUE(As<Kite::CBookSwap>()->Solved());
    // A solved puzzle ignores clicks, so the count stays at 4.
    Click(190, 240);
    EXPECT_EQ(host.Played("book"), 4);
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
}

TEST_F(SwapTest, SkippingTheBooksPutsThemHome)
{
    Start(Books("books"), "BookSwap");
    // Leaves a book selected, so the skip is tested in the middle of an exchange.
    Click(550, 240);
    ASSERT_TRUE(HintButton());
    // The exact list shows that the puzzle fired no SOLVED of its own while skipping; both entries
    // come from HintButton.
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(IsAtHome(Piece(n))) << n;
    EXPECT_FALSE(HintButton());
}

TEST_F(SwapTest, BarsStartReversedAndMoveOnlyWhileTheDoorIsOpen)
{
    Start(Bars("elock"), "elock");
    for (int n = 1; n <= 6; ++n) {
        // Bar 1 stands at 40 + 60 * 6 = 400 and bar 6 at 100.
        EXPECT_EQ(Piece(n)->fY, 40.0f + 60 * (7 - n)) << n;
        EXPECT_EQ(Tint(n), 128) << n;
    }
    host.strings["ELOCK_INSTRUCTIONS"] = "Bars";
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    // Lands on bar 6, but with door_closed still shown it neither sounds nor selects.
    Click(320, 100);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(As<Kite::CELock>()->Selected(), -1);

    Object("door_closed")->bHidden = true;
    EXPECT_TRUE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "Bars");
    SortByClicks(6);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    // Reversing six bars takes three exchanges (1 with 6, 2 with 5, 3 with 4) of two clicks.
    EXPECT_EQ(host.Played("metalbar_click"), 6);
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(SwapTest, SkippedBarsStayWhereTheyAre)
{
    Start(Bars("elock"), "elock");
    Object("door_closed")->bHidden = true;
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    // Still at its starting place: unlike the books, skipped bars are not sent home, though the
    // puzzle counts as solved.
    EXPECT_EQ(Piece(1)->fY, 400);
    EXPECT_TRUE(As<Kite::CELock>()->Solved());
}

TEST_F(SwapTest, RingTokensStartOnExchangedTargetsTintedByHome)
{
    PuzzleScene ring = Ring(8, "ring");
    Start(ring, "TokenSwap");
    for (int n = 1; n <= 8; ++n) {
        // Token n starts on the place of token 9 - n, so 1 stands where 8 belongs. No whole n
        // equals 9 - n, so no token is home and all have the reddish tint.
        const PuzzleScene::Piece* other = ring.Find(N(9 - n));
        EXPECT_EQ(Piece(n)->fX, other->x) << n;
        EXPECT_EQ(Piece(n)->fY, other->y) << n;
        // fUserX and fUserY hold the target of a glide; being equal to the position, they show
        // that the tokens start at rest.
        EXPECT_EQ(Piece(n)->fUserX, other->x) << n;
        EXPECT_EQ(Piece(n)->fUserY, other->y) << n;
        EXPECT_EQ(Piece(n)->mRed, 255);
        EXPECT_EQ(Piece(n)->mGreen, 200) << n;
        EXPECT_EQ(Piece(n)->mBlue, 200) << n;
    }
    EXPECT_EQ(As<Kite::CTokenSwap>()->Selected(), -1);
}

TEST_F(SwapTest, RingTokensGlideATenthAtATimeAndLandExactly)
{
    Start(Ring(8, "ring"), "TokenSwap");
    // The ring takes clicks once no_circle is hidden.
    Object("no_circle")->bHidden = true;
    McfObject* one = Piece(1);
    McfObject* two = Piece(2);
    // Both are read before the clicks, since the exchange moves token two away from the goal.
    const float startX = one->fX, goalX = two->fX;
    Click(one->fX, one->fY);
    EXPECT_EQ(As<Kite::CTokenSwap>()->Selected(), one->mIndex);
    // Sent directly because Press would run a frame, and the new target could not be checked
    // before the glide begins.
    puzzle->MouseDown(ScreenX(two->fX), ScreenY(two->fY), 1); // no frame yet
    EXPECT_EQ(one->fUserX, goalX);
    EXPECT_EQ(As<Kite::CTokenSwap>()->Selected(), -1);
    Frame();
    EXPECT_FLOAT_EQ(one->fX, startX + (goalX - startX) * 0.1f);
    // A click while the tokens glide is ignored.
    Click(Piece(3)->fX, Piece(3)->fY);
    EXPECT_EQ(As<Kite::CTokenSwap>()->Selected(), -1);
    // The two clicks of the exchange; the one made during the glide is silent.
    EXPECT_EQ(host.Played("metalbar_click"), 2);
    RunSeconds(2);
    // An exact comparison: the glide has to end on its target, not merely come close to it.
    EXPECT_EQ(one->fX, goalX);
    EXPECT_EQ(one->fX, one->fUserX);
    EXPECT_EQ(one->fY, one->fUserY);
}

TEST_F(SwapTest, RingTokensAreSortedAndSolvedAtEveryUpdateWhileHome)
{
    Start(Ring(8, "ring"), "TokenSwap");
    host.strings["CIRCLESWAP_INSTRUCTIONS"] = "Ring";
    EXPECT_FALSE(puzzle->CanSkip()); // the circle is shown
    EXPECT_EQ(puzzle->GetInstructions(), "");
    Click(Piece(1)->fX, Piece(1)->fY);
    EXPECT_TRUE(host.sounds.empty());
    Object("no_circle")->bHidden = true;
    EXPECT_EQ(puzzle->GetInstructions(), "Ring");
    SortByClicks(8);
    // The number depends on how many frames the helper ran after the last token landed, so it is
    // checked from below and then used as a base: five more frames must add exactly five.
    const int fired = host.Fired("SOLVED");
    EXPECT_GE(fired, 1);
    Run(5);
    EXPECT_EQ(host.Fired("SOLVED"), fired + 5);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Tint(n), 255) << n;
    EXPECT_FALSE(puzzle->CanSkip());
}

TEST_F(SwapTest, ASkippedRingFiresNothingItself)
{
    Start(Ring(8, "ring"), "TokenSwap");
    Object("no_circle")->bHidden = true;
    ASSERT_TRUE(HintButton());
    // An unskipped ring would fire SOLVED in these frames if its tokens were home; the list must
    // stay at the two entries from HintButton.
    Run(3);
    EXPECT_EQ(host.fired, (std::vector<std::string>{"SOLVED", "SKIP"}));
    Click(Piece(1)->fX, Piece(1)->fY);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(SwapTest, ElevenTokensStartFromElevenDrawnExchanges)
{
    PuzzleScene ring = Ring(11, "ring11");
    Start(ring, "TokenSwap2");
    // The draws replayed: a first, then b, each (rand % 11) + 1.
    GameRandom random(101);
    // at[n] is the place on which token n stands; index 0 is unused.
    std::array<int, 12> at{};
    for (int n = 1; n <= 11; ++n)
        at[static_cast<size_t>(n)] = n;
    for (int i = 0; i < 11; ++i) {
        // Separate statements fix the order of the draws; inside one expression the compiler could
        // call Next in either order. When a equals b the exchange changes nothing, but both draws
        // are still used up.
        const int a = random.Next() % 11 + 1;
        const int b = random.Next() % 11 + 1;
        std::swap(at[static_cast<size_t>(a)], at[static_cast<size_t>(b)]);
    }
    int away = 0;
    for (int n = 1; n <= 11; ++n) {
        const PuzzleScene::Piece* place = ring.Find(N(at[static_cast<size_t>(n)]));
        EXPECT_EQ(Piece(n)->fX, place->x) << n;
        EXPECT_EQ(Piece(n)->fY, place->y) << n;
        away += IsAtHome(Piece(n)) ? 0 : 1;
        // A token may land at home by chance, so the expected tint is chosen token by token.
        EXPECT_EQ(Tint(n), IsAtHome(Piece(n)) ? 255 : 200) << n;
    }
    // Makes sure that the start from this seed is not already solved.
    EXPECT_GT(away, 0);
    // No skip and no instructions at this point, although the tests below show that clicks are
    // accepted straight away.
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
}

TEST_F(SwapTest, ElevenTokensAreSortedFromSeveralStarts)
{
    for (uint32_t state : {101u, 5u, 77777u}) {
        // Without this a SOLVED from an earlier round would satisfy the check of a later one.
        host.Forget();
        StartFromState(Ring(11, "ring11_" + std::to_string(state)), "TokenSwap2", state);
        SortByClicks(11);
        EXPECT_GE(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(As<Kite::CTokenSwap2>()->Solved()) << state;
    }
    // Tokens "10" and "11" take clicks (their names begin with '1').
    EXPECT_GT(host.Played("wood_click"), 0);
}

TEST_F(SwapTest, TokenTenIsAccepted)
{
    Start(Ring(11, "ring11"), "TokenSwap2");
    // A name of two digits has to be accepted as a numbered token, with its own index selected.
    Click(Piece(10)->fX, Piece(10)->fY);
    EXPECT_EQ(As<Kite::CTokenSwap2>()->Selected(), Piece(10)->mIndex);
    EXPECT_EQ(host.Played("wood_click"), 1);
}

// Here the pieces stay in place and their colours are exchanged, so the checks compare colours and
// not positions.
class ColorSwapTest : public SwapTest {
protected:
    struct Rgb {
        int r, g, b;
        // Lets EXPECT_EQ and the player's search compare whole colours.
        bool operator==(const Rgb&) const = default;
    };
    Rgb ColourOf(int n) const { return {Piece(n)->mRed, Piece(n)->mGreen, Piece(n)->mBlue}; }
    static Rgb Listed(int n)
    {
        // Index 0 is a filler. Several pieces share a colour (2, 6, 15 and 17 are all 200, 200,
        // 50), so a colour does not tell which piece it came from.
        static const std::array<Rgb, 19> listed{{{255, 255, 255}, {50, 200, 50},   {200, 200, 50}, {255, 255, 255},
                                                 {200, 50, 50},   {50, 50, 200},   {200, 200, 50}, {50, 200, 50},
                                                 {50, 50, 200},   {200, 50, 50},   {255, 255, 255}, {200, 50, 50},
                                                 {50, 200, 50},   {50, 200, 50},   {200, 50, 50},  {200, 200, 50},
                                                 {50, 50, 200},   {200, 200, 50},  {50, 200, 50}}};
        return listed[static_cast<size_t>(n)];
    }
};

TEST_F(ColorSwapTest, PiecesGetTheListedColoursThenTenDrawnExchanges)
{
    Start(Glass("glass"), "colorswap");
    std::array<Rgb, 19> expected{};
    for (int n = 1; n <= 18; ++n)
        expected[static_cast<size_t>(n)] = Listed(n);
    // Seed 101 is the one Start uses, so the same ten pairs come out, a before b.
    GameRandom random(101);
    for (int i = 0; i < 10; ++i) {
        const int a = random.Next() % 18 + 1;
        const int b = random.Next() % 18 + 1;
        std::swap(expected[static_cast<size_t>(a)], expected[static_cast<size_t>(b)]);
    }
    for (int n = 1; n <= 18; ++n) {
        EXPECT_EQ(ColourOf(n), expected[static_cast<size_t>(n)]) << n;
        EXPECT_TRUE(Piece(n)->bInvisible) << n;
    }
    EXPECT_TRUE(Object("glass")->bHidden);
    // The drawn start must break the neighbour rule, or there would be nothing to solve.
    EXPECT_FALSE(As<Kite::CColorSwap>()->ColoursApart());
}

TEST_F(ColorSwapTest, TheNeighbourTableIsUsedAsListed)
{
    // The 2 appears twice in the list and is kept as it stands.
    EXPECT_STREQ(Kite::CColorSwap::NeighbourList(16), "2,2,14,13");
    EXPECT_STREQ(Kite::CColorSwap::NeighbourList(9), "13,16");
    EXPECT_STREQ(Kite::CColorSwap::NeighbourList(3), "");
    Start(Glass("glass"), "colorswap");
    for (int n = 1; n <= 18; ++n) {
        // Writing the colours directly undoes the drawn exchanges without clicks. No frame is run
        // in this test after that, so ColoursApart is asked about exactly these values.
        Piece(n)->mRed = Listed(n).r;
        Piece(n)->mGreen = Listed(n).g;
        Piece(n)->mBlue = Listed(n).b;
    }
    // The listed colours satisfy the rule.
    EXPECT_TRUE(As<Kite::CColorSwap>()->ColoursApart());
    // 9 names 16, 16 does not name 9: 16 may take 9's colour only while 9
    // keeps another; pieces 3 and 10 name nobody.
    Piece(3)->mRed = Piece(3)->mGreen = Piece(3)->mBlue = 7;
    Piece(10)->mRed = Piece(10)->mGreen = Piece(10)->mBlue = 7;
    EXPECT_TRUE(As<Kite::CColorSwap>()->ColoursApart());
    // 16 lists 2: the same colour there breaks the rule.
    Piece(16)->mRed = Piece(2)->mRed;
    // Piece 16 goes from 50, 50, 200 to 200, 200, 50, the colour of its listed neighbour 2.
    Piece(16)->mGreen = Piece(2)->mGreen;
    Piece(16)->mBlue = Piece(2)->mBlue;
    EXPECT_FALSE(As<Kite::CColorSwap>()->ColoursApart());
}

TEST_F(ColorSwapTest, ThePlayerRestoresTheListedColours)
{
    for (uint32_t state : {101u, 3u, 4242u}) {
        host.Forget();
        // The first round goes through Start, so the usual way of making the puzzle is covered as
        // well.
        if (state == 101)
            Start(Glass("glass_101"), "colorswap");
        else
            StartFromState(Glass("glass_" + std::to_string(state)), "colorswap", state);
        Frame();
        // Selection sort on what the pieces show.
        for (int n = 1; n <= 18 && !As<Kite::CColorSwap>()->Solved(); ++n) {
            // Solved ends the loop early because the rule can hold before all listed colours are
            // back, and later clicks would do nothing.
            if (ColourOf(n) == Listed(n))
                continue;
            // Pieces before n already show their listed colours, so the search begins after n. A
            // piece that is right itself is passed over, or fixing n would spoil it. Exchanges
            // keep the number of pieces of a colour, so some wrong piece must hold the one that n
            // lacks.
            for (int m = n + 1; m <= 18; ++m)
                if (ColourOf(m) == Listed(n) && !(ColourOf(m) == Listed(m))) {
                    Click(Piece(n)->fX, Piece(n)->fY);
                    Click(Piece(m)->fX, Piece(m)->fY);
                    // One exchange settles n; going on would click with colours that have just
                    // changed.
                    break;
                }
        }
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
        EXPECT_TRUE(As<Kite::CColorSwap>()->Solved()) << state;
        Click(Piece(1)->fX, Piece(1)->fY);
        // A click after the end must not report the solution again.
        EXPECT_EQ(host.Fired("SOLVED"), 1) << state;
    }
}

TEST_F(ColorSwapTest, OnlyNumberedPiecesTakeClicksAndTheSelectedOnePulses)
{
    Start(Glass("glass"), "colorswap");
    Click(600, 450); // "frame"
    EXPECT_TRUE(host.sounds.empty());
    Click(Piece(4)->fX, Piece(4)->fY);
    EXPECT_EQ(host.Played("glass_click"), 1);
    EXPECT_EQ(As<Kite::CColorSwap>()->Selected(), Piece(4)->mIndex);
    // The pieces are drawn by the puzzle, though the scene skips them.
    const uint32_t shown = Pixel(ScreenX(Piece(1)->fX), ScreenY(Piece(1)->fY));
    // Piece 1 is not the selected one, so its pixel shows the plain colour, with a tolerance of 2
    // for rounding in drawing.
    const Rgb c = ColourOf(1);
    EXPECT_NEAR(static_cast<int>(shown >> 16 & 0xFF), c.r, 2);
    EXPECT_NEAR(static_cast<int>(shown >> 8 & 0xFF), c.g, 2);
    EXPECT_NEAR(static_cast<int>(shown & 0xFF), c.b, 2);
    // Read while piece 4 is selected and compared after it is dropped: neither the pulse nor the
    // second click may alter the stored colour.
    const Rgb before = ColourOf(4);
    Click(Piece(4)->fX, Piece(4)->fY);
    EXPECT_EQ(ColourOf(4), before);
    EXPECT_EQ(As<Kite::CColorSwap>()->Selected(), -1);
    host.strings["COLOR_SWAP"] = "Colours";
    EXPECT_EQ(puzzle->GetInstructions(), "Colours");
    // Skipping ends the puzzle: the instructions go and a second skip is refused.
    ASSERT_TRUE(HintButton());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    EXPECT_FALSE(puzzle->CanSkip());
}

} // namespace
