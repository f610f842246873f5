/*
 * Tests three effects that draw their own geometry: an outline traced from the sprite's pixels, a
 * waving mesh in place of the sprite, and rays around it. Commands change an effect's settings,
 * FxUpdate advances it in hundredths of a second and the draw hooks render it, so most tests
 * follow that order and then read fields or single pixels. Many cases feed in extreme numbers,
 * which must be ignored or limited.
 */
#include "EffectFixture.h"

#include "base/Random.h"
#include "effects/FxGlowContour.h"
#include "effects/FxRoots.h"
#include "effects/FxWarp.h"

#include <cmath>

namespace {

using Kite::CreateEffect;

class OutlineMeshRayTest : public EffectTest {
protected:
    // The object keeps the effect; the result is null if the name makes an effect of another type.
    template <typename T>
    T* Attach(McfObject* object, const char* name)
    {
        Kite::SetObjectEffect(*object, CreateEffect(object, name, 1));
        return dynamic_cast<T*>(object->mFx.get());
    }
};

TEST_F(OutlineMeshRayTest, GlowTracesTheOutlineAndRunsASparkTrailAlongIt)
{
    // The global only borrows the picture. TearDown puts the old pointer back before the images
    // are freed.
    gImageFireworks = MakeSolidImage("data/images/testspark", 4, 0xFFFFFFFF);
    auto scene = LoadSolidScene(40, 40, 0xFFFF8000);
    McfObject* object = scene->FindObject("thing");
    auto* glow = Attach<CFxGlowContour>(object, "glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->mPoints.size(), 60u); // one per six degrees
    for (const auto& p : glow->mPoints) {
        // Points are relative to the object's centre, so half of 40 is the furthest they can lie.
        EXPECT_LE(std::abs(p.x), 20);
        EXPECT_LE(std::abs(p.y), 20);
        EXPECT_EQ(p.red, 255);
        EXPECT_EQ(p.green, 128);
    }
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(Pixel(300 + glow->mPoints[0].x, 300 + glow->mPoints[0].y), 0u) << "nothing before the first update";

    Kite::FxUpdate(*object, 30); // head at point 30
    Kite::FxDraw(*object, dc.get());
    const auto& head = glow->mPoints[30];
    // The spark picture is white, so the pixel shows the colour stored with the outline point.
    EXPECT_EQ(Pixel(300 + head.x, 300 + head.y), 0xFF8000u);
    const auto& behind = glow->mPoints[0];
    EXPECT_EQ(Pixel(300 + behind.x, 300 + behind.y), 0u) << "outside the trail";
}

TEST_F(OutlineMeshRayTest, GlowCommands)
{
    auto scene = LoadSolidScene(40, 40, 0xFFFFFFFF);
    McfObject* object = scene->FindObject("thing");
    auto* glow = Attach<CFxGlowContour>(object, "glow");
    ASSERT_NE(glow, nullptr);
    glow->Command("STEP0"); // would never finish the circle: ignored
    EXPECT_EQ(glow->fStep, 6);
    EXPECT_EQ(glow->mPoints.size(), 60u);
    // 360 / 90 leaves four points; the outline is traced again at once, without an update.
    glow->Command("step90");
    EXPECT_EQ(glow->mPoints.size(), 4u);
    glow->Command("SPEED50");
    Kite::FxUpdate(*object, 100);
    // Speed is a percentage: 100 x 0.5 = 50. The head is far past the four points and stays there
    // until bContinuous is set.
    EXPECT_FLOAT_EQ(glow->fHead, 50);
    EXPECT_FALSE(glow->bContinuous);
    glow->Command("continous");
    EXPECT_TRUE(glow->bContinuous);
    Kite::FxUpdate(*object, 100); // past the end of the four points: again
    EXPECT_EQ(glow->fHead, 0);
}

TEST_F(OutlineMeshRayTest, GlowFindsNothingOnDarkOrFaintPixels)
{
    // The first colour is opaque but only 50 in each channel, the second is white with an alpha of
    // 60. Either one alone is enough to leave a pixel out.
    for (uint32_t colour : {0xFF323232u, 0x3CFFFFFFu}) {
        auto scene = LoadSolidScene(40, 40, colour);
        McfObject* object = scene->FindObject("thing");
        auto* glow = Attach<CFxGlowContour>(object, "glow");
        EXPECT_TRUE(glow->mPoints.empty()) << std::hex << colour;
    }
}

TEST_F(OutlineMeshRayTest, RootsDrawsTheMeshInPlaceOfTheSpriteWithTheRealAlpha)
{
    auto scene = LoadSolidScene(200, 200, 0xFFFFFFFF);
    McfObject* object = scene->FindObject("thing");
    object->fAlpha = 255;
    Attach<CFxRoots>(object, "roots");
    // Several frames, because an alpha changed by one draw would only spoil the next.
    for (int frame = 0; frame < 3; ++frame) {
        Clear();
        Kite::FxUpdate(*object, 1);
        object->Draw(dc.get(), nullptr, nullptr);
        EXPECT_EQ(object->fAlpha, 255);
        EXPECT_EQ(Pixel(300, 300), 0xFFFFFFu) << frame; // the mesh is drawn
    }
    // Still clickable.
    EXPECT_EQ(scene->FindObjectAt(300, 300), object->mIndex);
}

TEST_F(OutlineMeshRayTest, RootsClampsAlphaPastOpaque)
{
    auto scene = LoadSolidScene(200, 200, 0xFFFFFFFF);
    McfObject* object = scene->FindObject("thing");
    Attach<CFxRoots>(object, "roots");
    // Cut to eight bits, 256 would become 0 and 300 would become 44, and 1e10 does not fit an int
    // at all.
    for (float alpha : {255.0f, 256.0f, 300.0f, 1e10f}) {
        object->fAlpha = alpha;
        Clear();
        object->Draw(dc.get(), nullptr, nullptr);
        EXPECT_EQ(Pixel(300, 300), 0xFFFFFFu) << alpha;
    }
}

TEST_F(OutlineMeshRayTest, RootsCellSize)
{
    auto scene = LoadSolidScene(640, 480, 0xFFFFFFFF, 512, 384);
    McfObject* object = scene->FindObject("thing");
    auto* roots = Attach<CFxRoots>(object, "roots");
    ASSERT_NE(roots, nullptr);
    roots->Command("SUBDIV0"); // would divide by zero: ignored
    EXPECT_EQ(roots->mCellSize, 64);
    roots->Command("SUBDIV-3");
    EXPECT_EQ(roots->mCellSize, 64);
    Kite::FxDraw(*object, dc.get());
    roots->Command("SUBDIV16"); // 40 x 30 cells are too many
    Kite::FxDraw(*object, dc.get());
    // The draw enlarges the cells, not the command. Size 24 gives 26 x 20 = 520 whole cells, while
    // 25 gives 25 x 19 = 475, the first count below 500. A second draw must leave it there.
    EXPECT_EQ(roots->mCellSize, 25);
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(roots->mCellSize, 25);

    roots->Command("SCALE50");
    EXPECT_FLOAT_EQ(roots->fAmplitude, 0.5f);
    roots->Command("speed200");
    EXPECT_FLOAT_EQ(roots->fSpeed, 2.0f);
    roots->Command("EDGE");
    EXPECT_TRUE(roots->bEdge);
    roots->Command("FADE");
    Kite::FxUpdate(*object, 100);
    // The fade has to land on exactly 0 and not step past it, as a negative amplitude is a valid
    // wave too.
    EXPECT_EQ(roots->fAmplitude, 0);
}

TEST_F(OutlineMeshRayTest, RootsBoundsHugeScalesAndWaves)
{
    auto scene = LoadSolidScene(40, 40, 0xFFFFFFFF, 512, 384);
    McfObject* object = scene->FindObject("thing");
    auto* roots = Attach<CFxRoots>(object, "roots");
    ASSERT_NE(roots, nullptr);
    // A script scale of 1e9 draws as a mesh 8192 pixels a side: cells grow
    // until fewer than 500 fit (22 x 22 of 357 pixels).
    object->fScaleX = 1e9f;
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(roots->mCellSize, 357);
    struct Case {
        const char* command;
        // The command's percentage is limited to 100 either way. The last number does not fit 32
        // bits, yet must keep its sign.
        float amplitude;
    } cases[] = {{"SCALE250", 2.5f}, {"SCALE1000000000", 100}, {"SCALE-99999999999", -100}};
    for (const Case& c : cases) {
        roots->Command(c.command);
        EXPECT_FLOAT_EQ(roots->fAmplitude, c.amplitude) << c.command;
    }
}

TEST_F(OutlineMeshRayTest, WarpWithAlphaZeroDrawsNoRaysButKeepsMakingThem)
{
    // Written before the effect is attached, since mImage is already expected to be set right
    // after that.
    WriteImage("data/images/warp", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    auto scene = LoadSolidScene(40, 40, 0xFFFFFFFF);
    McfObject* object = scene->FindObject("thing");
    // A fixed seed makes the rays the same on every run.
    Kite::SRand(7);
    auto* warp = Attach<CFxWarp>(object, "warp");
    ASSERT_NE(warp, nullptr);
    ASSERT_NE(warp->mImage, nullptr);
    for (int i = 0; i < 10; ++i)
        Kite::FxUpdate(*object, 1);
    // About one ray per hundredth of a second.
    ASSERT_GE(warp->mRays.size(), 8u);

    // A point half way along the first ray.
    const CFxWarp::Ray& ray = warp->mRays.front();
    // Sine goes with x and cosine with y, so angle 0 points down the screen.
    const int x = 300 + static_cast<int>(ray.fHead / 2 * std::sin(ray.fAngle));
    const int y = 300 + static_cast<int>(ray.fHead / 2 * std::cos(ray.fAngle));
    const uint32_t colour = static_cast<uint32_t>(ray.mRed << 16 | ray.mGreen << 8 | ray.mBlue);
    // A black ray could not be told from the cleared background.
    ASSERT_NE(colour, 0u);

    warp->Command("0");
    Kite::FxDrawBehind(*object, dc.get());
    EXPECT_EQ(Pixel(x, y), 0u);
    const size_t made = warp->mRays.size();
    for (int i = 0; i < 10; ++i)
        Kite::FxUpdate(*object, 1);
    EXPECT_GE(warp->mRays.size(), made + 8);

    warp->Command("255");
    warp->Command("after");
    Kite::FxDrawBehind(*object, dc.get());
    EXPECT_EQ(Pixel(x, y), 0u) << "drawn after the sprite now";
    Kite::FxDraw(*object, dc.get());
    // Only the effect's hook was called, not the object's Draw, so a lit pixel can come from the
    // rays alone.
    EXPECT_NE(Pixel(x, y), 0u);
}

} // namespace
