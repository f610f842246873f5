/*
 * Checks which object lies under a point, from a single alpha lookup up to clicks on a loaded
 * scene. The first tests pass a bare object and a small pixel view to the lookup, which undoes
 * position, scale and rotation to pick a picture pixel. The scene tests write a scene file and,
 * where pixels matter, an image into a temporary folder, load them and compare object indices,
 * where -1 means no hit. Pixel tests call LoadImages before they ask for hits, while tests with
 * bRectHitTest set work from frame rectangles alone. The camera test changes global zoom values
 * and puts them back at its end.
 */
#include "SceneFixture.h"

#include "scene/HitTest.h"

#include <limits>
#include <vector>

namespace {

// A 4 x 2 picture: the left half opaque, the right half transparent.
struct Picture {
    // Two rows of four pixels, top row first. The opaque pixels differ in their low digits, so a
    // test that asks for the whole pixel can tell exactly which one was read.
    std::vector<uint32_t> bits{0xFF000001, 0xFF000002, 0, 0, 0xFF000003, 0xFF000004, 0, 0};
    // The view points into bits, so the Picture has to outlive each view taken from it.
    PixelView View() { return PixelView{bits.data(), 4, 2}; }
};

TEST(LocalAlphaAt, FollowsPositionScaleAndRotation)
{
    // The local column is x - fX + width / 2 and the row is y - fY + height / 2. For (99, 50) that
    // gives 99 - 100 + 2 = 1 and 50 - 50 + 1 = 1.
    Picture picture;
    McfObject o;
    o.fX = 100;
    o.fY = 50;
    // Unrotated: (98..101, 49..50) covers the picture; columns 0-1 opaque.
    struct Case {
        int x, y;
        uint32_t alpha;
    } plain[] = {{98, 49, 255}, {99, 50, 255}, {100, 49, 0}, {97, 49, 0}, {98, 51, 0}, {102, 49, 0}};
    for (const Case& c : plain)
        EXPECT_EQ(LocalAlphaAt(o, c.x, c.y, picture.View(), 0, 0, 4, 2, false), c.alpha) << c.x << "," << c.y;
    // With the last argument true the result is the whole pixel instead of its alpha: column 1 of
    // row 1 holds 0xFF000004.
    EXPECT_EQ(LocalAlphaAt(o, 99, 50, picture.View(), 0, 0, 4, 2, true), 0xFF000004u);

    // Doubled: the opaque half now spans x 96..99.
    o.fScaleX = 200;
    // The distance from the centre is divided by the scale before the half width is added: (96 -
    // 100) / 2 + 2 = 0, an opaque column. For x = 101 it is 0.5 + 2 = 2.5, which falls in
    // transparent column 2.
    EXPECT_EQ(LocalAlphaAt(o, 96, 50, picture.View(), 0, 0, 4, 2, false), 255u);
    EXPECT_EQ(LocalAlphaAt(o, 101, 50, picture.View(), 0, 0, 4, 2, false), 0u);

    // Turned by 90 degrees the picture stands upright: its opaque half lies
    // on one side of the centre row, the transparent half on the other.
    o.fScaleX = 100;
    o.fAngle = 90;
    // The two results are only required to differ, so this test leaves the turning direction open.
    // The quarter-turn test further down pins it.
    uint32_t above = LocalAlphaAt(o, 100, 48, picture.View(), 0, 0, 4, 2, false);
    uint32_t below = LocalAlphaAt(o, 100, 51, picture.View(), 0, 0, 4, 2, false);
    EXPECT_NE(above, below);
    // Upright, the picture is only two pixels wide, so a point three to the left of the centre
    // misses it, though it would lie within the unrotated width plus one.
    EXPECT_EQ(LocalAlphaAt(o, 97, 50, picture.View(), 0, 0, 4, 2, false), 0u);
}

TEST(LocalAlphaAt, OddSizesUseWholePixelHalves)
{
    // The picture spans fX - size/2 (whole pixels) for size pixels, as the
    // plain draw places it.
    struct Case {
        int width, height, x, y;
        bool hit;
    } cases[] = {
        {5, 5, 7, 10, false}, {5, 5, 8, 10, true},   {5, 5, 12, 10, true}, {5, 5, 13, 10, false},
        {5, 5, 10, 7, false}, {5, 5, 10, 8, true},   {5, 5, 10, 12, true}, {5, 5, 10, 13, false},
        {1, 3, 10, 9, true},  {1, 3, 9, 10, false},  {1, 3, 11, 10, false}, {1, 3, 10, 11, true},
        {4, 4, 8, 8, true},   {4, 4, 11, 11, true},  {4, 4, 12, 10, false}, {4, 4, 7, 10, false},
    };
    // Halving drops the fraction: 5 / 2 = 2, so a width of 5 at fX = 10 covers 8 to 12. A width of
    // 4 covers 8 to 11, one pixel less on the right. Rounding the half differently would shift odd
    // sizes by a pixel against the drawing.
    for (const Case& c : cases) {
        std::vector<uint32_t> bits(static_cast<size_t>(c.width * c.height), 0xFF000000u);
        McfObject o;
        o.fX = 10;
        o.fY = 10;
        const PixelView view{bits.data(), c.width, c.height};
        EXPECT_EQ(LocalAlphaAt(o, c.x, c.y, view, 0, 0, c.width, c.height, false), c.hit ? 255u : 0u)
            << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(LocalAlphaAt, AQuarterTurnStandsThePictureUpright)
{
    // A 3 x 1 picture A B C turned by 90 degrees about (10, 10): C above
    // the centre, A below, nothing beside or beyond.
    const std::vector<uint32_t> bits{0xFF0000A0, 0xFF0000B0, 0xFF0000C0};
    // Each pixel has its own value, so a mirrored picture or a turn in the wrong direction would
    // swap A and C and fail.
    const PixelView view{bits.data(), 3, 1};
    McfObject o;
    o.fX = 10;
    o.fY = 10;
    o.fAngle = 90;
    struct Case {
        int x, y;
        uint32_t pixel;
    } cases[] = {{10, 9, 0xFF0000C0}, {10, 10, 0xFF0000B0}, {10, 11, 0xFF0000A0}, {10, 8, 0},
                 {10, 12, 0},         {9, 10, 0},           {11, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LocalAlphaAt(o, c.x, c.y, view, 0, 0, 3, 1, true), c.pixel) << c.x << "," << c.y;
}

TEST(LocalAlphaAt, FramesOutsideTheImageReadNothing)
{
    Picture picture;
    McfObject o;
    // With the object at (2, 1) and a 4 x 2 frame, scene point (x, y) is also frame column x and
    // row y, which keeps the numbers below easy to follow.
    o.fX = 2;
    o.fY = 1;
    // A frame that starts left of the image or runs past its right side.
    EXPECT_EQ(LocalAlphaAt(o, 0, 0, picture.View(), -2, 0, 4, 2, false), 0u);
    // Frame column 3 plus the frame's left edge 2 is image column 5, beyond the four columns there
    // are. Without a bounds check on columns, the lookup would run on into the next row or past
    // the buffer.
    EXPECT_EQ(LocalAlphaAt(o, 3, 1, picture.View(), 2, 0, 4, 2, false), 0u);
    // A frame one row down: its second row lies below the image.
    EXPECT_EQ(LocalAlphaAt(o, 0, 0, picture.View(), 0, 1, 4, 2, false), 255u);
    // Frame row 1 plus the frame's top edge 1 is image row 2, but the image has only rows 0 and 1.
    EXPECT_EQ(LocalAlphaAt(o, 0, 1, picture.View(), 0, 1, 4, 2, false), 0u);
    // Column 3 of row 1 is transparent. Selecting by rectangle makes it count as solid anyway, and
    // a request for the pixel yields opaque white instead of the stored value.
    o.bSelectByRect = true;
    EXPECT_EQ(LocalAlphaAt(o, 3, 1, picture.View(), 0, 0, 4, 2, false), 255u);
    EXPECT_EQ(LocalAlphaAt(o, 3, 1, picture.View(), 0, 0, 4, 2, true), 0xFFFFFFFFu);
}

// The inverse mapping divides by the scale, so zero, infinity and NaN have to be sorted out
// beforehand. While bUniform is set fScaleY is ignored, which is why the bad value left in it does
// no harm to the last check or to the next round.
TEST(HitTestScale, ZeroOrNonFiniteScalesAreNeverHit)
{
    McfObject o;
    EXPECT_TRUE(HasHittableScale(o));
    for (float s : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        o.fScaleX = s;
        EXPECT_FALSE(HasHittableScale(o));
        o.fScaleX = 100;
        o.bUniform = false;
        o.fScaleY = s;
        EXPECT_FALSE(HasHittableScale(o));
        o.bUniform = true;
        EXPECT_TRUE(HasHittableScale(o));
    }
}

// The objects share one rectangle, and the first one is the only one that may be hit. The others
// are ruled out by a hidden flag, disabled, a name starting with #, full transparency, a _shadow
// suffix, zero scale or HideObject.
TEST_F(SceneTest, RectangleHitTestsSkipWhatCannotBeClicked)
{
    std::string frame = R"(<frame x="0" y="0" w="20" h="20"/>)";
    WriteScene("r", Obj(R"(name="base" x="10" y="10")", "", frame) + Obj(R"(name="hidden" x="10" y="10")", "", frame) +
                        Obj(R"(name="locked" x="10" y="10" disabled="1")", "", frame) +
                        Obj(R"(name="#note" x="10" y="10")", "", frame) +
                        Obj(R"(name="clear" x="10" y="10" t="0")", "", frame) +
                        Obj(R"(name="base_shadow" x="10" y="10")", "", frame) +
                        Obj(R"(name="flat" x="10" y="10" sx="0")", "", frame) +
                        Obj(R"(name="fading" x="10" y="10")", "", frame));
    auto scene = Load("r");
    scene->bRectHitTest = true;
    scene->FindObject("hidden")->bHidden = true;
    HideObject(scene->FindObject("fading"), true);
    EXPECT_EQ(scene->FindObjectAt(10, 10), 0);
    EXPECT_EQ(scene->FindObjectAt(0, 0), 0);   // edges count
    // The 20 x 20 rectangle around (10, 10) runs from 0 to 20 with both ends included, so 21 is
    // the first miss.
    EXPECT_EQ(scene->FindObjectAt(20, 20), 0);
    EXPECT_EQ(scene->FindObjectAt(21, 10), -1);
    // With the base gone too, nothing may be found. This catches an excluded object that the
    // checks above would miss because the base was found first.
    scene->FindObject("base")->bHidden = true;
    EXPECT_EQ(scene->FindObjectAt(10, 10), -1);
}

} // namespace

namespace {

constexpr uint32_t O = 0xFF336699; // opaque
constexpr uint32_t T = 0x00FFFFFF; // transparent

// An 8 x 4 atlas: frame 0 (left) fully opaque, frame 1 (right) opaque in
// its left half only.
std::vector<uint32_t> Atlas()
{
    std::vector<uint32_t> p;
    // Row by row, columns 0 to 5 are opaque and columns 6 and 7 transparent. Frame 1 starts at
    // column 4, so its own columns 0 and 1 are opaque and 2 and 3 are not.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            p.push_back(x < 4 ? O : (x < 6 ? O : T));
    return p;
}

// Both objects sit at (10, 10) with 4 x 4 frames and so cover 8 to 11 in each direction. The later
// one in the file, index 1, lies on top.
class PixelHitTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        StartRenderer();
        WriteImage("data/pix/pix", 8, 4, Atlas());
        WriteScene("pix", Obj(R"(name="bottom" x="10" y="10")", "", R"(<frame x="0" y="0" w="4" h="4"/>)") +
                              Obj(R"(name="top" x="10" y="10")", "", R"(<frame x="4" y="0" w="4" h="4"/>)"));
    }
};

TEST_F(PixelHitTest, ClicksThroughTransparentPixelsReachTheObjectBelow)
{
    auto scene = Load("pix");
    scene->LoadImages();
    ASSERT_NE(scene->mAtlas, nullptr);
    // The scene offset is taken off the screen point first: 109 - 100 = 9, which is frame column 9
    // - 10 + 2 = 1.
    scene->fOffsetX = 100;
    EXPECT_EQ(scene->FindObjectAt(109, 10), 1); // opaque half of "top"
    EXPECT_EQ(scene->FindObjectAt(111, 10), 0); // transparent half: "bottom"
    EXPECT_EQ(scene->FindObjectAt(112, 10), -1);
    EXPECT_EQ(scene->FindObjectAt(107, 10), -1);
    // Probing a square finds the opaque half from a point beside it.
    scene->FindObject("bottom")->bHidden = true;
    EXPECT_EQ(scene->FindObjectAt(111, 10), -1);
    // The nearest opaque column is at screen x = 109, two pixels left of the point, so only the
    // wider probe reaches it.
    EXPECT_EQ(scene->FindObjectAt(111, 10, 4, 0), 1);

    McfObject* top = scene->FindObject("top");
    // This lookup takes scene coordinates, so the offset of 100 plays no part here.
    EXPECT_EQ(ObjectAlphaAt(top, 9, 10, scene->mAtlas.get(), scene.get(), false), 255u);
    EXPECT_EQ(ObjectAlphaAt(top, 9, 10, scene->mAtlas.get(), scene.get(), true), O);
    EXPECT_EQ(FrameAlphaAt(top->mFrame, 3, 0, scene->mAtlas.get(), scene.get(), false), 0u);
    EXPECT_EQ(FrameAlphaAt(top->mFrame, 4, 0, scene->mAtlas.get(), scene.get(), false), 0u);
    // Column -1 of this frame would be atlas column 3, an opaque pixel of the neighbouring frame.
    // The frame's own bounds have to be tested, not just those of the atlas.
    EXPECT_EQ(FrameAlphaAt(top->mFrame, -1, 0, scene->mAtlas.get(), scene.get(), false), 0u);
    EXPECT_EQ(FrameAlphaAt(top->mFrame, 1, 3, scene->mAtlas.get(), scene.get(), false), 255u);
}

TEST_F(PixelHitTest, RotatedAndScaledObjectsAreHitWhereTheyLie)
{
    auto scene = Load("pix");
    scene->LoadImages();
    scene->FindObject("bottom")->bHidden = true;
    McfObject* top = scene->FindObject("top");
    // A quarter turn stands the opaque half on one side of the centre row.
    top->fAngle = 90;
    bool left = scene->FindObjectAt(10, 8) == 1, right = scene->FindObjectAt(10, 11) == 1;
    EXPECT_NE(left, right);
    // Four pixels left of the centre is outside the 4 x 4 square after the turn as well.
    EXPECT_EQ(scene->FindObjectAt(6, 10), -1);
    top->fAngle = 0;
    top->fScaleX = 300;
    // At three times the size, (5 - 10) / 3 + 2 is about 0.33, opaque column 0. Point 15 gives
    // about 3.67, so it misses because column 3 is transparent, not because it lies outside.
    EXPECT_EQ(scene->FindObjectAt(5, 10), 1);
    EXPECT_EQ(scene->FindObjectAt(15, 10), -1);
    top->fScaleX = 0;
    EXPECT_EQ(scene->FindObjectAt(10, 10), -1);
}

TEST_F(PixelHitTest, MasksDecideForTheirObject)
{
    // This replaces the scene file written by SetUp, so it has to come before Load.
    WriteScene("pix", Obj(R"(name="door" x="10" y="10")", "", R"(<frame x="0" y="0" w="4" h="4"/>)") +
                          Obj(R"(name="mask_door" x="10" y="10")", "", R"(<frame x="4" y="0" w="4" h="4"/>)"));
    auto scene = Load("pix");
    scene->LoadImages();
    // The mask lies on top, yet the result is the index of the door. At x = 11 the door's own
    // picture is opaque, but the mask is transparent there and the click misses.
    EXPECT_EQ(scene->FindObjectAt(9, 10), 0);
    EXPECT_EQ(scene->FindObjectAt(11, 10), -1);
}

TEST_F(PixelHitTest, ObjectsWithoutAnAtlasUseTheirOwnImage)
{
    std::vector<uint32_t> own = {O, T, O, T};
    WriteImage("data/solo/star", 2, 2, own);
    // The object has no frame, so its size comes from the picture, 2 x 2. At (10, 10) it covers 9
    // to 10, with only the left column opaque.
    WriteScene("solo", Obj(R"(name="star" x="10" y="10")"));
    auto scene = Load("solo");
    scene->LoadImages();
    EXPECT_EQ(scene->mAtlas, nullptr);
    EXPECT_EQ(scene->FindObjectAt(9, 9), 0);
    EXPECT_EQ(scene->FindObjectAt(10, 9), -1);
    ASSERT_NE(scene->FindObject("star")->mImage, nullptr);
    EXPECT_EQ(scene->GetObjectWidth(0), 2);
}

// A Lua function without results that moves the top object far away in the middle of a click. A
// lookup repeated afterwards at the same point would no longer find it.
int MoveTop(lua_State*)
{
    if (gLuaScene)
        if (McfObject* top = gLuaScene->FindObject("top"))
            top->fX = 500;
    return 0;
}

TEST_F(PixelHitTest, MouseUpReportsTheObjectUnderThePointerBeforeHandlersRun)
{
    dir.Write("data/lua/pix.lua", R"(
        class_pix = {}
        log = ''
        function class_pix._mouseup() moveit() log = log .. 'up ' end
        function class_pix._mouseup_top() log = log .. 'top ' end
    )");
    auto scene = Load("pix");
    // The script looks up moveit when the handler runs, so registering it after Load is early
    // enough, as long as it happens before MouseUp.
    lua_register(gLuaState, "moveit", MoveTop);
    scene->LoadImages();
    scene->MouseUp(9, 10);
    // The general handler runs first and moves the object, and the object's own handler still
    // follows. That requires the target to be determined before either is called.
    EXPECT_EQ(GlobalText("log"), "up top ");
}

} // namespace

namespace {

TEST_F(SceneTest, TheCameraMapsScreenPointsBackIntoTheScene)
{
    WriteScene("cam", Obj(R"(name="a" x="10" y="10")", "", R"(<frame x="0" y="0" w="4" h="4"/>)"));
    auto scene = Load("cam");
    scene->bRectHitTest = true;
    scene->fOffsetX = 100;
    gZoomScale = 2;
    gZoomOffsetX = 10;
    gZoomOffsetY = 0;
    EXPECT_EQ(scene->FindObjectAt(110, 10), 0); // camera off: offset only
    gZoomEnabled = true;
    EXPECT_EQ(scene->FindObjectAt(240, 20), 0); // 240 / 2 - 100 - 10 = 10
    // With the camera on, 110 / 2 - 100 - 10 = -55, far left of the object.
    EXPECT_EQ(scene->FindObjectAt(110, 10), -1);
    gZoomScale = 0;
    // Dividing by a zoom of 0 is impossible, so the mapping falls back to the scene offset alone:
    // 110 - 100 = 10. The zoom offset is dropped as well, since 0 would miss the rectangle from 8
    // to 12.
    EXPECT_EQ(scene->FindObjectAt(110, 10), 0); // an unusable zoom is ignored
    // These globals outlive the test, and later tests read them.
    gZoomEnabled = false;
    gZoomScale = 1;
    gZoomOffsetX = 0;
}

TEST_F(SceneTest, ImagesLoadOnceUntilMarkedPendingAgain)
{
    StartRenderer();
    WriteScene("img", Obj(R"(name="a")"));
    auto scene = Load("img");
    EXPECT_TRUE(scene->bImagesPending);
    scene->LoadImages();
    // The flag is cleared even though no atlas was found, so a missing file is not searched for on
    // each call.
    EXPECT_FALSE(scene->bImagesPending);
    EXPECT_EQ(scene->mAtlas, nullptr);
    WriteImage("data/img/img", 2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    scene->LoadImages();
    EXPECT_EQ(scene->mAtlas, nullptr); // not tried again
    // Setting the flag is the way to make a scene look for its files again, here after the atlas
    // has been written.
    scene->bImagesPending = true;
    scene->LoadImages();
    EXPECT_NE(scene->mAtlas, nullptr);
    EXPECT_EQ(scene->mBackground, nullptr);
}

} // namespace
