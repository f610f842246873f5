#include "SceneFixture.h"

#include "scene/HitTest.h"

#include <limits>
#include <vector>

namespace {

// A 4 x 2 picture: the left half opaque, the right half transparent.
struct Picture {
    std::vector<uint32_t> bits{0xFF000001, 0xFF000002, 0, 0, 0xFF000003, 0xFF000004, 0, 0};
    PixelView View() { return PixelView{bits.data(), 4, 2}; }
};

TEST(LocalAlphaAt, FollowsPositionScaleAndRotation)
{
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
    EXPECT_EQ(LocalAlphaAt(o, 99, 50, picture.View(), 0, 0, 4, 2, true), 0xFF000004u);

    // Doubled: the opaque half now spans x 96..99.
    o.fScaleX = 200;
    EXPECT_EQ(LocalAlphaAt(o, 96, 50, picture.View(), 0, 0, 4, 2, false), 255u);
    EXPECT_EQ(LocalAlphaAt(o, 101, 50, picture.View(), 0, 0, 4, 2, false), 0u);

    // Turned by 90 degrees the picture stands upright: its opaque half lies
    // on one side of the centre row, the transparent half on the other.
    o.fScaleX = 100;
    o.fAngle = 90;
    uint32_t above = LocalAlphaAt(o, 100, 48, picture.View(), 0, 0, 4, 2, false);
    uint32_t below = LocalAlphaAt(o, 100, 51, picture.View(), 0, 0, 4, 2, false);
    EXPECT_NE(above, below);
    EXPECT_EQ(LocalAlphaAt(o, 97, 50, picture.View(), 0, 0, 4, 2, false), 0u);
}

TEST(LocalAlphaAt, FramesOutsideTheImageReadNothing)
{
    Picture picture;
    McfObject o;
    o.fX = 2;
    o.fY = 1;
    // A frame that starts left of the image or runs past its right side.
    EXPECT_EQ(LocalAlphaAt(o, 0, 0, picture.View(), -2, 0, 4, 2, false), 0u);
    EXPECT_EQ(LocalAlphaAt(o, 3, 1, picture.View(), 2, 0, 4, 2, false), 0u);
    // A frame one row down: its second row lies below the image.
    EXPECT_EQ(LocalAlphaAt(o, 0, 0, picture.View(), 0, 1, 4, 2, false), 255u);
    EXPECT_EQ(LocalAlphaAt(o, 0, 1, picture.View(), 0, 1, 4, 2, false), 0u);
    o.bSelectByRect = true;
    EXPECT_EQ(LocalAlphaAt(o, 3, 1, picture.View(), 0, 0, 4, 2, false), 255u);
    EXPECT_EQ(LocalAlphaAt(o, 3, 1, picture.View(), 0, 0, 4, 2, true), 0xFFFFFFFFu);
}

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
    EXPECT_EQ(scene->FindObjectAt(20, 20), 0);
    EXPECT_EQ(scene->FindObjectAt(21, 10), -1);
    scene->FindObject("base")->bHidden = true;
    EXPECT_EQ(scene->FindObjectAt(10, 10), -1);
}

} // namespace
