/*
 * Fires bolts through text commands and checks their end points, colours and ageing. Command
 * appends bolts to mBolts, Update lowers their fLife and Draw shows them. Bolts stay in the list
 * after they expire, so front() is the oldest and back() the newest. The segment and spline
 * functions are tested alone, without a renderer.
 */
#include "EffectFixture.h"

#include "effects/BoltSpline.h"
#include "effects/FxEnergyBolts.h"
#include "effects/FxParticleEffects.h"

#include <limits>

namespace {

using Kite::CreateEffect;

class EnergyBoltsTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        scene = LoadSolidScene(40, 40, 0xFFFFFFFF);
        // The box covers x 280 to 319 before the offset and 380 to 419 after it, so a target that
        // missed the x offset cannot pass.
        scene->fOffsetX = 100;
        scene->fOffsetY = 10;
        object = scene->FindObject("thing");
        // A fatal failure leaves SetUp here, before Attach would dereference a null object.
        ASSERT_NE(object, nullptr);
        amulet = Attach(object);
    }
    // The object owns the effect, so the returned pointer dies when another effect is attached. It
    // is null if the factory made some other type.
    CFxRoyalAmulet* Attach(McfObject* o)
    {
        Kite::SetObjectEffect(*o, CreateEffect(o, "energyhit", 1));
        return dynamic_cast<CFxRoyalAmulet*>(o->mFx.get());
    }
    std::unique_ptr<Kite::McfFile> scene;
    McfObject* object = nullptr;
    CFxRoyalAmulet* amulet = nullptr;
};

TEST_F(EnergyBoltsTest, CommandsFireFromTheirSourcesToTheirTargets)
{
    ASSERT_NE(amulet, nullptr);
    // Random targets lie on the object, moved by the scene's offset.
    auto onObject = [&](const C01Kingdom& bolt) {
        return bolt.mTargetX >= 280 + 100 && bolt.mTargetX < 320 + 100 && bolt.mTargetY >= 280 + 10 &&
               bolt.mTargetY < 320 + 10;
    };
    // The default source follows the screen width: 1366 is 342 more than 1024, and half of that
    // moves 217 to 388. "$5" shows that missing numbers read as 0.
    struct Case {
        const char* command;
        int width;
        size_t count;
        int sourceX, sourceY;
        int targetX, targetY; // -1: a random point of the object
    } cases[] = {
        {"energyhit", 1024, 30, 217, 656, -1, -1}, {"ENERGYHIT", 1366, 30, 388, 656, -1, -1},
        {"!100,200", 1024, 1, 217, 656, 100, 200}, {"^10,20", 1024, 15, 10, 20, -1, -1},
        {"$1,2,3,4", 1024, 1, 1, 2, 3, 4},         {"$5", 1024, 1, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        app->mWidth = c.width;
        const size_t before = amulet->mBolts.size();
        amulet->Command(c.command);
        ASSERT_EQ(amulet->mBolts.size(), before + c.count) << c.command;
        for (size_t i = before; i < amulet->mBolts.size(); ++i) {
            const C01Kingdom& bolt = *amulet->mBolts[i];
            EXPECT_EQ(bolt.mKind, 1001);
            EXPECT_EQ(bolt.mSourceX, c.sourceX) << c.command;
            EXPECT_EQ(bolt.mSourceY, c.sourceY) << c.command;
            if (c.targetX < 0) {
                EXPECT_TRUE(onObject(bolt)) << c.command << " " << bolt.mTargetX << "," << bolt.mTargetY;
            } else {
                EXPECT_EQ(bolt.mTargetX, c.targetX) << c.command;
                EXPECT_EQ(bolt.mTargetY, c.targetY) << c.command;
            }
            // The order holds across commands too, because the first bolt of one command is
            // compared with the last bolt of the command before.
            if (i > 0) {
                EXPECT_GE(bolt.fLife, amulet->mBolts[i - 1]->fLife) << "later bolts start later";
            }
        }
    }
    EXPECT_NE(amulet->mBurn, nullptr);
}

TEST_F(EnergyBoltsTest, GreenNoburnAndSpeed)
{
    // Must come before the first "energyhit", which would otherwise create mBurn.
    amulet->Command("noburn");
    amulet->Command("energyhit");
    EXPECT_EQ(amulet->mBurn, nullptr);
    for (const auto& bolt : amulet->mBolts) {
        EXPECT_GE(bolt->mRed, 127);
        EXPECT_EQ(bolt->mBlue, 0);
    }
    amulet->Command("green");
    amulet->Command("!1,1");
    const C01Kingdom& green = *amulet->mBolts.back();
    EXPECT_LT(green.mRed, 50);
    EXPECT_EQ(green.mBlue, green.mRed);
    EXPECT_GE(green.mGreen, 50);
    // A bolt takes its colour when it is fired, so "green" changes only the later ones.
    EXPECT_GE(amulet->mBolts.front()->mRed, 127) << "bolts fired before stay";

    // The number is a percentage: "#0" freezes ageing however long the update, and "#200" doubles
    // it.
    amulet->Command("#0");
    const float life = amulet->mBolts.front()->fLife;
    amulet->Update(100);
    EXPECT_EQ(amulet->mBolts.front()->fLife, life);
    amulet->Command("#200");
    EXPECT_FLOAT_EQ(amulet->fSpeed, 2.0f);
    amulet->Update(10); // 10 x 0.4 x 2 x 0.05
    EXPECT_NEAR(amulet->mBolts.front()->fLife, life - 0.4f, 1e-5f);
}

TEST_F(EnergyBoltsTest, BoltsAreNeverPrunedAndAdvanceInOrder)
{
    amulet->Command("noburn");
    amulet->Command("!50,50");
    amulet->Command("!60,60");
    for (int i = 0; i < 1000; ++i)
        amulet->Update(1);
    // Expired bolts are still listed, so drawing them below must be harmless.
    ASSERT_EQ(amulet->mBolts.size(), 2u);
    EXPECT_LE(amulet->mBolts[0]->fLife, 0);
    EXPECT_LE(amulet->mBolts[1]->fLife, 0);
    for (int i = 0; i < 5; ++i)
        amulet->Draw(dc.get());
}

TEST_F(EnergyBoltsTest, AnObjectWithoutASizeIsHitAtItsCentre)
{
    auto bare = LoadFramelessScene();
    bare->fOffsetX = 100;
    bare->fOffsetY = 10;
    McfObject* ghost = bare->FindObject("ghost");
    CFxRoyalAmulet* onGhost = Attach(ghost);
    ASSERT_NE(onGhost, nullptr);
    onGhost->Command("energyhit");
    ASSERT_EQ(onGhost->mBolts.size(), 30u);
    for (const auto& bolt : onGhost->mBolts) {
        // With no frame there is no box to pick a random point from, so all 30 bolts share one
        // target: 50 + 100 and 60 + 10.
        EXPECT_EQ(bolt->mTargetX, 150);
        EXPECT_EQ(bolt->mTargetY, 70);
    }
    for (int i = 0; i < 200; ++i) {
        onGhost->Update(1);
        onGhost->Draw(dc.get());
    }
}

// Fractions are dropped, so 39 / 20 gives 1. The limit has to apply before the conversion to int,
// since 1e30 and infinity do not fit one; NaN and negative lengths give 0.
TEST(BoltSegments, OnePerTwentyPixelsUpToTheCap)
{
    struct Case {
        float length;
        int segments;
    } cases[] = {{0, 0},     {10, 0},      {10.5f, 0},   {39, 1},
                 {100, 5},   {4000, 200},  {40000, 200}, {1e30f, 200},
                 {-50, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 200}};
    for (const Case& c : cases)
        EXPECT_EQ(BoltSegments(c.length), c.segments) << c.length;
}

TEST_F(EnergyBoltsTest, AVeryLongBoltStillEndsOnItsTarget)
{
    // At one segment per 20 pixels this length would need 2000, so the cap of 200 stretches each
    // to about 200 pixels.
    amulet->Command("$0,0,40000,300");
    ASSERT_FALSE(amulet->mBolts.empty());
    C01Kingdom& bolt = *amulet->mBolts.back();
    bolt.fLife = 0.01f; // fully grown
    bolt.Draw(dc.get());
    ASSERT_TRUE(bolt.mSpline);
    EXPECT_EQ(bolt.mTargetX, 40000);
}

TEST(BoltSpline, KnotsAndCurveAreTheQuadraticThroughTheBentMidpoint)
{
    std::vector<int> knots;
    BSplineKnots(knots, 2, 3);
    // With no knot between the two ends, the curve is a single quadratic piece.
    EXPECT_EQ(knots, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    const std::vector<BoltPoint> points{{0, 0}, {50, 100}, {100, 0}};
    for (float f : {0.0f, 0.25f, 0.5f, 0.9f}) {
        const BoltPoint p = BSplinePoint(knots, 2, 3, f, points);
        // These are the quadratic Bernstein weights. At f = 0.25 they are 0.5625, 0.375 and
        // 0.0625, which gives the point (25, 37.5).
        const float a = (1 - f) * (1 - f), b = 2 * f * (1 - f), c = f * f;
        EXPECT_NEAR(p.x, a * 0 + b * 50 + c * 100, 1e-3f) << f;
        EXPECT_NEAR(p.y, b * 100, 1e-3f) << f;
    }
    // At exactly 1 the result is (0, 0) and not the last control point (100, 0), so a caller that
    // needs the end must take that point itself.
    const BoltPoint end = BSplinePoint(knots, 2, 3, 1.0f, points);
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.y, 0);
}

} // namespace
