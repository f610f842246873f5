#include "PuzzleFixture.h"

#include "puzzles/carry/GooPuzzle.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GooTest : public PuzzleTest {
protected:
    // Zones: six right of the line (x 350), five left (x 150), and the
    // seventh at zoneSeven; pieces lined up beside the board.
    void StartGoo(float zoneSeven = 150)
    {
        PuzzleScene written("goo");
        for (int n = 1; n <= 12; ++n) {
            float zx = n <= 6 ? 350.0f : 150.0f, zy = 100.0f + 60 * ((n - 1) % 6);
            if (n == 7)
                zx = zoneSeven;
            zones[n] = {zx, zy};
            written.Add("STATIC_T" + std::to_string(n), zx, zy, 40, 40, 0xFF404040);
        }
        for (int n = 1; n <= 12; ++n) {
            pieces[n] = {n <= 6 ? 520.0f : 590.0f, 80.0f + 60 * ((n - 1) % 6)};
            written.Add("F" + std::to_string(n), pieces[n].x, pieces[n].y, 30, 30, 0xFFE0C000);
        }
        written.Add("_background_mark", 600, 460, 10, 10);
        ASSERT_NE(Start(written, "Goo"), nullptr);
        Frame();
    }

    // Carries a piece, as seen on screen, onto a zone: the drop point is
    // 30 pixels up and left of the pointer.
    void Carry(float fromX, float fromY, float toX, float toY) { Drag(fromX, fromY, toX + 30, toY + 30); }

    void Place(int n, int zone)
    {
        const McfObject* f = Object("f" + std::to_string(n));
        Carry(f->fX, f->fY, zones[zone].x, zones[zone].y);
    }

    struct Point {
        float x = 0, y = 0;
    };
    Point zones[13], pieces[13];
};

TEST_F(GooTest, SortedPiecesLockAndFireSolved)
{
    StartGoo();
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(host.Fired("SOLVED"), 0) << n;
        Place(n, n);
        const McfObject* f = Object("f" + std::to_string(n));
        EXPECT_EQ(f->fX, zones[n].x) << n;
        EXPECT_EQ(f->fY, zones[n].y) << n;
        EXPECT_EQ(f->bPiece, 1) << n;
        EXPECT_FALSE(f->bHidden);
    }
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(host.Played("wood_slide"), 24);
    for (int n = 1; n <= 12; ++n)
        EXPECT_TRUE(Object("f" + std::to_string(n))->IsLocked()) << n;
    // Locked pieces are not taken again.
    Press(zones[3].x, zones[3].y);
    EXPECT_EQ(As<Kite::CGooPuzzle>()->Carried(), nullptr);
}

TEST_F(GooTest, DropsOnAnotherObjectGoBackAndDropsBesideZonesStay)
{
    StartGoo();
    Place(1, 1);
    // Onto piece 1: back to where piece 2 was taken.
    Place(2, 1);
    EXPECT_EQ(Object("f2")->fX, pieces[2].x);
    EXPECT_EQ(Object("f2")->fY, pieces[2].y);
    EXPECT_EQ(Object("f2")->bPiece, 0);
    // Beside every zone: it stays where it was dragged, unplaced.
    Carry(pieces[3].x, pieces[3].y, 250, 450);
    EXPECT_EQ(Object("f3")->fX, 250);
    EXPECT_EQ(Object("f3")->fY, 450);
    EXPECT_EQ(Object("f3")->bPiece, 0);
    // While carried it follows the pointer within its bounds.
    Press(250, 450);
    Move(0, 0);
    EXPECT_EQ(Object("f3")->fX, 93);
    EXPECT_EQ(Object("f3")->fY, 81);
    Move(900, 700);
    EXPECT_EQ(Object("f3")->fX, 453);
    EXPECT_EQ(Object("f3")->fY, 460);
}

TEST_F(GooTest, PieceSevenOnTheLineNeverCounts)
{
    StartGoo(225);
    for (int n = 1; n <= 12; ++n)
        Place(n, n);
    EXPECT_EQ(Object("f7")->fX, 225);
    EXPECT_EQ(host.Fired("SOLVED"), 0);
}

TEST_F(GooTest, AFadingPieceIsLetGo)
{
    StartGoo();
    Press(pieces[4].x, pieces[4].y);
    ASSERT_EQ(As<Kite::CGooPuzzle>()->Carried(), Object("f4"));
    Object("f4")->fAlpha = 200;
    Move(300, 300);
    EXPECT_EQ(As<Kite::CGooPuzzle>()->Carried(), nullptr);
    EXPECT_EQ(Object("f4")->fX, pieces[4].x);
    Release(300, 300);
    EXPECT_EQ(Object("f4")->fX, pieces[4].x);
    // A name beginning with '_' is never taken.
    Press(600, 460);
    EXPECT_EQ(As<Kite::CGooPuzzle>()->Carried(), nullptr);
}

TEST_F(GooTest, TheCarriedPieceIsDrawnWiderOnTop)
{
    StartGoo();
    Press(pieces[1].x, pieces[1].y);
    Move(300, 300);
    // The piece is at (270, 270); drawn 45 wide on top: lit 20 pixels right
    // of its centre, where the 30-pixel frame would end at 15.
    EXPECT_NE(Pixel(ScreenX(270 + 20), 270), 0u);
    EXPECT_EQ(Object("f1")->fScaleX, 100);
}

} // namespace
