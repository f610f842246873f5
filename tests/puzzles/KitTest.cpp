/*
 * Exercises the puzzle kit's helpers in two ways. The plain tests call them on bare values and
 * compare what comes back. The fixture tests write a small scene under a name, load it by that
 * name, act on its objects and then read back object fields, the host's records or pixels, so
 * Write has to come before LoadScene. The random tests set the generator state themselves, which
 * lets them compute the expected spark or hunt for a rare draw. The last test runs a whole puzzle
 * whose action calls back into it.
 */
#include "PuzzleFixture.h"

#include "base/Random.h"
#include "graphics/DrawContext.h"
#include "puzzles/carry/WeightsPuzzle.h"
#include "puzzles/kit/Kit.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kite::PuzzleKit;

namespace {

TEST(PuzzleKit, WrapsAnglesIntoOneTurnWithoutLoops)
{
    struct Case {
        float in, out;
    };
    // Each result lies in 0 up to but not including 360. For 1e9, which a float holds exactly,
    // 2777777 turns make 999999720 and leave 280; the negative twin leaves -280, and one turn more
    // gives 80.
    const Case cases[] = {{-720, 0}, {-1, 359}, {360, 0}, {1e9f, 280}, {0, 0}, {359.5f, 359.5f}, {725, 5},
                          {-1e9f, 80}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WrapAngle(c.in), c.out) << c.in;
    // NaN and both infinities have no remainder, so they must come back as plain 0 and not spread
    // into later angles.
    EXPECT_EQ(WrapAngle(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(WrapAngle(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(WrapAngle(-std::numeric_limits<float>::infinity()), 0);
    // Adding 360 to -1e-7 in float rounds to exactly 360, which is out of range. The two bounds
    // accept a result at either end of the turn, but never 360 itself.
    const float tiny = WrapAngle(-1e-7f);
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 360);
}

TEST(PuzzleKit, NamesIgnoreCaseAndMatchOnlyExactPatterns)
{
    EXPECT_EQ(NormalizedName("Fish_3-1"), "fish_3_1");
    EXPECT_EQ(NormalizedName("Big Gear"), "big_gear");
    EXPECT_TRUE(NameIs("fish_3_1", "Fish_3-1"));
    EXPECT_TRUE(NameIs("dial", "DIAL"));
    EXPECT_FALSE(NameIs("dial2", "DIAL"));
    EXPECT_TRUE(NameStartsWith("rope_12", "ROPE"));
    EXPECT_FALSE(NameStartsWith("rop", "ROPE"));

    struct Case {
        const char* name;
        int expected;
    };
    // A match needs the prefix, then a number within 1 to 19 and nothing after it. Leading zeros
    // ("p07"), signs, trailing letters and a number too large for an int all give -1, the same
    // answer as a wrong prefix.
    const Case wires[] = {{"p1", 1},   {"P19", 19}, {"p7", 7},   {"p0", -1}, {"p20", -1}, {"p07", -1},
                          {"p7x", -1}, {"p", -1},   {"p-1", -1}, {"pp1", -1}, {"q1", -1},  {"p99999999999", -1}};
    for (const Case& c : wires)
        EXPECT_EQ(IndexOfName(c.name, "P", 1, 19), c.expected) << c.name;
    EXPECT_EQ(IndexOfName("button_5", "button_", 1, 5), 5);
    EXPECT_EQ(IndexOfName("button_6", "button_", 1, 5), -1);
    // The optional suffix is compared without regard to case, like the prefix, and the number is
    // taken from between the two.
    EXPECT_EQ(IndexOfName("lamp_3_on", "LAMP_", 1, 4, "_ON"), 3);

    int cell[2] = {0, 0};
    // Each {} takes one number, checked against the range at the same position, and the numbers
    // land in cell in pattern order. Below, "static_2_5" fails on its second range alone, and
    // "static_2_3_" on the text left over.
    EXPECT_TRUE(MatchIndexedName("static_2_3", "STATIC_{}_{}", {{1, 4}, {1, 4}}, cell));
    EXPECT_EQ(cell[0], 2);
    EXPECT_EQ(cell[1], 3);
    EXPECT_FALSE(MatchIndexedName("static_2_5", "static_{}_{}", {{1, 4}, {1, 4}}, cell));
    EXPECT_FALSE(MatchIndexedName("static_2", "static_{}_{}", {{1, 4}, {1, 4}}, cell));
    EXPECT_FALSE(MatchIndexedName("static_2_3_", "static_{}_{}", {{1, 4}, {1, 4}}, cell));
    EXPECT_FALSE(MatchIndexedName("staticx2_3", "static_{}_{}", {{1, 4}, {1, 4}}, cell));

    EXPECT_EQ(IndexedName("P", 3), "P3");
    EXPECT_EQ(IndexedName("x%n", 1, "%s"), "x%n1%s"); // never a format
    EXPECT_EQ(SolvedActionFor("coin_1"), "SOLVED_COIN_1");
    EXPECT_EQ(AngleAction(90), "ANG90");
    // The key gets an underscore of its own before the number, so a prefix that already ends in
    // one yields two. Saved values are found by this exact text.
    EXPECT_EQ(SavedKey("gear_name_", 3), "gear_name__3");
}

TEST(PuzzleKit, GridsGoByColumnAndRow)
{
    GridShape shape(3, 2);
    const std::vector<GridCell> order = BackToFrontOrder(shape);
    // Cells are {column, row} and go by diagonals of growing column plus row: sum 0, then 1, 2 and
    // 3. Within a diagonal the higher column comes first, so {1, 0} precedes {0, 1}.
    const std::vector<GridCell> expected = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {2, 1}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(shape.Neighbour({2, 0}, 1, 0).has_value()); // no wrap into the next row
    EXPECT_EQ(shape.Neighbour({2, 0}, 0, 1), (GridCell{2, 1}));
    EXPECT_FALSE(shape.Neighbour({0, 0}, -1, 0).has_value());
    EXPECT_EQ(shape.Index({2, 1}), 5);
    // Plain row * 3 + column would give 3 here, which is the cell {0, 1}. A column outside the
    // grid has to answer -1 instead of naming another cell.
    EXPECT_EQ(shape.Index({3, 0}), -1);
    EXPECT_EQ(shape.CellOf(4), (GridCell{1, 1}));
    // A tall board: every cell exactly once.
    GridShape tall(2, 5);
    EXPECT_EQ(BackToFrontOrder(tall).size(), 10u);
    // A grid with no columns has no cells, whatever its row count, and the order comes back empty.
    EXPECT_TRUE(BackToFrontOrder(GridShape(0, 4)).empty());
}

TEST(PuzzleKit, SparksFlyFromAPushedStartAndSkipAZeroDirection)
{
    auto emitter = MakeSparkEmitter();
    EXPECT_FLOAT_EQ(emitter->fLife, 1.0f);
    EXPECT_EQ(emitter->fInterval, 0);
    EXPECT_TRUE(emitter->bScaleByLife);
    EXPECT_FLOAT_EQ(emitter->fAlpha, 150);

    Kite::SetRandState(42);
    // The two draws are taken here in the order AddSpark takes them, x first. Setting the same
    // state again afterwards makes AddSpark repeat them, so its spark can be predicted.
    const float d1 = static_cast<float>(Kite::Rand() % 255 - 128), d2 = static_cast<float>(Kite::Rand() % 255 - 128);
    const float length = std::sqrt(d1 * d1 + d2 * d2);
    Kite::SetRandState(42);
    ASSERT_TRUE(AddSpark(*emitter, 100, 50, 20, 15, SparkColour{100, 255, 100}));
    const SimpleParticle& p = emitter->mParticles.front();
    // The direction is scaled to length 1, then the start is pushed 20 along it and the speed is
    // 15 along it. The spark therefore begins on a circle round (100, 50), not at the centre.
    EXPECT_NEAR(p.x, 100 + 20 * d1 / length, 1e-3);
    EXPECT_NEAR(p.y, 50 + 20 * d2 / length, 1e-3);
    EXPECT_NEAR(p.vx, 15 * d1 / length, 1e-3);
    EXPECT_NEAR(p.vy, 15 * d2 / length, 1e-3);
    EXPECT_EQ(p.green, 255);
    EXPECT_EQ(p.tag, -1);
    EXPECT_EQ(p.layer, 0);

    // A generator state whose next two draws give the zero direction.
    uint32_t zero = 0;
    // A remainder of 128 becomes 0 once 128 is taken off, so both draws must leave 128. That
    // happens about once in 255 * 255 = 65025 states. The second draw is made only if the first
    // one fits, which keeps the two consecutive.
    for (uint32_t s = 1; s < 50000000u; ++s) {
        Kite::SetRandState(s);
        if (Kite::Rand() % 255 == 128 && Kite::Rand() % 255 == 128) {
            zero = s;
            break;
        }
    }
    ASSERT_NE(zero, 0u);
    // The search used up the draws of the state it found, so the state must be set again before
    // AddSpark can meet them.
    Kite::SetRandState(zero);
    const size_t before = emitter->mParticles.size();
    EXPECT_FALSE(AddSpark(*emitter, 0, 0, 20, 15, SparkColour{}));
    EXPECT_EQ(emitter->mParticles.size(), before);

    EXPECT_EQ(SparkBurst(*emitter, 0, 0, 20, 20, 15, SparkColour{}), 20);
    // 1.02 is just past the life of 1 set by MakeSparkEmitter, so the burst and the first spark
    // from above both expire.
    UpdateSparks(*emitter, 34); // 1.02 s of emitter time: all gone
    EXPECT_TRUE(emitter->mParticles.empty());
}

TEST(PuzzleKit, FiringWaitsForTheFirstUpdateAndLatches)
{
    RecordingHost host;
    ActionFiring firing(host);
    // An action fired before the first Enter is held back, and Enter then delivers it and returns
    // true.
    firing.Fire("SOLVED");
    EXPECT_TRUE(host.fired.empty());
    EXPECT_TRUE(firing.Enter());
    EXPECT_EQ(host.fired, std::vector<std::string>{"SOLVED"});
    // The latch belongs to the caller. The first FireOnce sets it, and later calls with it return
    // false and fire nothing.
    bool latch = false;
    EXPECT_TRUE(firing.FireOnce(latch, "SOLVED2"));
    EXPECT_FALSE(firing.FireOnce(latch, "SOLVED2"));
    EXPECT_EQ(host.Fired("SOLVED2"), 1);
    // While an action runs the guard answers busy.
    bool busyInside = false, updateInside = true;
    // The callback runs inside Fire. Both flags start with the opposite of the expected value, so
    // a callback that never ran would fail the checks below.
    host.onFire = [&](const std::string&) {
        busyInside = firing.Busy();
        updateInside = firing.Enter();
    };
    firing.Fire("X");
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(updateInside);
    EXPECT_FALSE(firing.Busy());
}

TEST(PuzzleKit, GlideLandsUnderOnePixel)
{
    McfObject piece;
    piece.fX = 0;
    piece.fY = 100;
    int steps = 0;
    // GlideStep returns true once the piece has landed, so steps counts the calls before that. The
    // limit of 200 stops a glide that never arrives from hanging the run.
    while (!GlideStep(&piece, 100, 100) && steps < 200)
        ++steps;
    // Landing sets the target exactly, so equality holds here without a tolerance.
    EXPECT_EQ(piece.fX, 100);
    EXPECT_EQ(piece.fY, 100);
    EXPECT_LT(steps, 60);
    // A null piece counts as landed, so a caller waiting for the glide does not wait for ever.
    EXPECT_TRUE(GlideStep(nullptr, 1, 1));
}

class KitDrawTest : public PuzzleTest {};

TEST_F(KitDrawTest, TurningKeepsTheGrabOffsetAndWrapsOnRelease)
{
    PuzzleScene written("turn");
    written.Add("disk", 200, 200, 40, 40, 0xFFFFFFFF, PuzzleScene::Shape::Rect, "a=\"-30\"");
    written.Write();
    LoadScene("turn");
    McfObject* disk = Object("disk");
    ASSERT_NE(disk, nullptr);
    // The scene's a="-30" loads as fAngle 30: the sign is turned round on the way in.
    ASSERT_FLOAT_EQ(disk->fAngle, 30);
    DragTurn turn;
    turn.Grab(disk, scene, ScreenX(250), ScreenY(200)); // east of the centre
    // East to south is a quarter turn clockwise on screen and lowers fAngle: 30 - 90 = -60, which
    // wraps to 300. The stored angle may lie outside one turn during the drag, hence WrapAngle in
    // the checks.
    turn.Move(scene, ScreenX(200), ScreenY(250));       // south
    EXPECT_FLOAT_EQ(WrapAngle(disk->fAngle), 300);
    // Only the direction from the centre counts. At 60 pixels out instead of 50, east gives the
    // same 30 as at the grab.
    turn.Move(scene, ScreenX(260), ScreenY(200)); // back east, farther out
    EXPECT_FLOAT_EQ(WrapAngle(disk->fAngle), 30);
    turn.Move(scene, ScreenX(200), ScreenY(150)); // north
    EXPECT_EQ(turn.Release(), disk);
    // North is a quarter turn the other way, 30 + 90 = 120, and is compared without WrapAngle
    // because Release stores the wrapped angle.
    EXPECT_FLOAT_EQ(disk->fAngle, 120);
    EXPECT_EQ(turn.Piece(), nullptr);
    turn.Move(scene, 0, 0); // nothing grabbed: nothing turns
    EXPECT_FLOAT_EQ(disk->fAngle, 120);
}

TEST_F(KitDrawTest, ATurnedInvisiblePieceIsDrawnAndKeepsItsMark)
{
    PuzzleScene written("marks");
    written.Add("piece", 300, 300, 40, 40, 0xFFFF0000);
    written.Write();
    LoadScene("marks");
    McfObject* piece = Object("piece");
    piece->bInvisible = true;
    piece->fAngle = 30;
    Clear();
    piece->Draw(dc.get(), nullptr, nullptr);
    EXPECT_EQ(Lit(ScreenX(290), 290, 20, 20), 0); // the quad path skips it
    // DrawPiece shows the piece in spite of bInvisible and must leave the mark set, since the
    // object's own Draw relies on it to stay away.
    DrawPiece(dc.get(), piece);
    EXPECT_TRUE(NearRgb(Pixel(ScreenX(300), 300), 0xFF0000u));
    EXPECT_TRUE(piece->bInvisible);
}

TEST_F(KitDrawTest, TheClipCoversThePlayAreaThenTheWholeLogicalScreen)
{
    PuzzleScene written("clip");
    written.Add("inside", 300, 300, 20, 20, 0xFF00FF00);
    written.Add("beyond", 700, 300, 20, 20, 0xFF00FF00); // screen x 871
    written.Add("edge", 1180, 300, 20, 20, 0xFF00FF00);  // screen x 1351
    written.Write();
    LoadScene("clip");
    {
        // The clip lasts as long as this object, so the inner block ends it. Inside, "beyond" is
        // cut off; the same draw after the block reaches the screen.
        SceneClip clip(dc.get(), scene, host);
        for (const char* name : {"inside", "beyond", "edge"})
            DrawPiece(dc.get(), Object(name));
        EXPECT_EQ(Pixel(ScreenX(300), 300), 0x00FF00u);
        EXPECT_EQ(Pixel(ScreenX(700), 300), 0u);
    }
    DrawPiece(dc.get(), Object("beyond"));
    DrawPiece(dc.get(), Object("edge"));
    EXPECT_EQ(Pixel(ScreenX(700), 300), 0x00FF00u);
    EXPECT_EQ(Pixel(ScreenX(1180), 300), 0x00FF00u);
}

TEST_F(KitDrawTest, AMissingObjectIsLoggedAndCountsAsHiddenAndInvisible)
{
    PuzzleScene written("sparse");
    written.Add("here", 10, 10, 4, 4);
    written.Write();
    LoadScene("sparse");
    EXPECT_EQ(FindPiece(scene, "not-here"), nullptr);
    EXPECT_NE(FindPiece(scene, "HERE"), nullptr);
    EXPECT_TRUE(IsHidden(nullptr));
    EXPECT_TRUE(IsInvisible(nullptr));
    EXPECT_FALSE(IsLocked(nullptr));
    // These three calls have nothing to compare. They pass by returning, with a null piece as
    // either the only argument or one of a pair.
    DrawPiece(dc.get(), nullptr);
    Lock(nullptr);
    SwapPositions(nullptr, Object("here"));
}

TEST_F(KitDrawTest, CluePicturesAreRetriedWhileMissingAndPlacedUnderThePlayArea)
{
    PuzzleScene written("clue");
    written.Write();
    LoadScene("clue");
    CluePicture clue("testclue");
    clue.Draw(dc.get(), scene, host);
    clue.Draw(dc.get(), scene, host);
    EXPECT_EQ(host.imagesAsked.size(), 2u); // missing: asked again
    // The file is written only after two failed draws, so the third draw is the first that can
    // find it. The fourth asks for nothing, as the picture is then kept.
    WriteImage("data/pics/testclue", 41, 20, std::vector<uint32_t>(41 * 20, 0xFF0000FF));
    Clear();
    clue.Draw(dc.get(), scene, host);
    clue.Draw(dc.get(), scene, host);
    EXPECT_EQ(host.imagesAsked.size(), 3u);
    // x = 171 - 20 + 20 = 171, y = 0 - 10 + 480 = 470
    EXPECT_EQ(Pixel(171, 470), 0x0000FFu);
    EXPECT_EQ(Pixel(170, 470), 0u);
    EXPECT_EQ(Pixel(171, 469), 0u);
    // This is the last pixel of the 41 by 20 picture: 171 + 40 = 211 and 470 + 19 = 489. With the
    // two dark pixels above, it pins down both position and size.
    EXPECT_EQ(Pixel(211, 489), 0x0000FFu);
}

TEST_F(KitDrawTest, NestedFramesFromASolvedActionDoNotFireAgain)
{
    PuzzleScene written("weights");
    float x = 100;
    // x grows before it is used, so the pieces stand at 200, 300, 400 and 500.
    for (const char* name : {"14", "31", "28", "23"})
        written.Add(name, x += 100, 0, 30, 30);
    written.Add("T14", 50, 400, 10, 10);
    Start(written, "Weights");
    Object("14")->fY = -70;
    Object("31")->fY = -70;
    Object("28")->fY = 20;
    Object("23")->fY = 20;
    int nested = 0;
    // Set after Start, so only actions fired from here on are counted. Since nested rises for
    // every action, 1 means that SOLVED came once and nothing else fired.
    host.onFire = [&](const std::string&) {
        // A modal dialog: whole frames and input while SOLVED runs.
        ++nested;
        Frame();
        puzzle->MouseDown(ScreenX(200), 20, 1);
        puzzle->MouseUp(ScreenX(200), 20, 1);
        Frame();
    };
    Frame();
    Click(0, 600);
    EXPECT_EQ(host.Fired("SOLVED"), 1);
    EXPECT_EQ(nested, 1);
}

} // namespace
