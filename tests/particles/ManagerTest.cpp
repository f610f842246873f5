/*
 * Runs the particle manager through small scenarios and compares the outcome with figures worked
 * out by hand. Most tests build an XML library with EffectXml, load it through the ParticleTest
 * fixture, start an instance in a RecordingManager and step it with Update, then read particle
 * fields, pool counts or recorded sprites. The fixture resets the rate to 30 updates per second
 * and reseeds the random numbers, so an amount of 30 means one particle per update unless a test
 * changes the rate. Loading must come before Start, and an Update must run before there is a
 * particle to look at.
 */
#include "ParticleTestSupport.h"
#include "particles/Rnd.h"

#include <cmath>

using namespace Pfx;

namespace {

// An effect "e" of the given type and attributes, with unit effect curves,
// holding one emitter "p" with the given attributes and child elements.
std::string EffectXml(const std::string& effectAttrs, const std::string& emitterAttrs,
                      const std::string& emitterChildren, const std::string& effectChildren = "")
{
    // The shapes come first, so a test can exchange them by replacing as many leading characters
    // as kOneShape has. The emitter gets no AMOUNT curve here: nothing spawns unless a test adds
    // one or sets SINGLE_PARTICLE. The life of 10000 ms keeps particles alive through a short
    // test.
    return std::string(kOneShape) + "<EFFECT NAME=\"e\" " + effectAttrs + ">"
           + R"(<LIFE FRAME="0" VALUE="1"/><AMOUNT FRAME="0" VALUE="1"/><SIZEX FRAME="0" VALUE="1"/>
                <SIZEY FRAME="0" VALUE="1"/><VELOCITY FRAME="0" VALUE="1"/><WEIGHT FRAME="0" VALUE="1"/>
                <SPIN FRAME="0" VALUE="1"/><ALPHA FRAME="0" VALUE="1"/>)"
           + effectChildren + "<PARTICLE NAME=\"p\" " + emitterAttrs + "><SHAPE_INDEX>0</SHAPE_INDEX>"
           + R"(<LIFE FRAME="0" VALUE="10000"/><BASE_SIZE_X FRAME="0" VALUE="32"/><BASE_SIZE_Y FRAME="0" VALUE="32"/>
                <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/>
                <ALPHA_OVERTIME FRAME="0" VALUE="1"/><GLOBAL_VELOCITY FRAME="0" VALUE="1"/>
                <VELOCITY_OVERTIME FRAME="0" VALUE="1"/><WEIGHT_OVERTIME FRAME="0" VALUE="1"/>)"
           + emitterChildren + "</PARTICLE></EFFECT>";
}

} // namespace

// The y axis points down, so (0, -1) lies above the origin and gives 0, while (1, 0) to the right
// gives 90. Past 180 the angles go on up to 315 for (-1, -1) instead of turning negative.
TEST(ParticleDirection, QuadrantsFromUpClockwise)
{
    struct Case { float x, y, degrees; } cases[] = {
        {0, -1, 0}, {1, -1, 45}, {1, 0, 90}, {1, 1, 135}, {0, 1, 180}, {-1, 1, 225}, {-1, 0, 270}, {-1, -1, 315},
        {0, 0, 90}, // equal points
    };
    for (const auto& k : cases)
        EXPECT_NEAR(GetDirection(0, 0, k.x, k.y), k.degrees, 1e-3f) << k.x << "," << k.y;
}

TEST_F(ParticleTest, SpawnCountAndDrawnCountAt80Hz)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="30"/>)")));
    // Replaces the fixture's 30 updates per second, so an amount of 30 now gives 30 / 80 = 0.375
    // particles per update; TearDown restores the rate for later tests.
    SetUpdateFrequency(80);
    RecordingManager manager;
    Start("e", manager);
    // 0.375 particles per update: one at updates 3, 6 and 8.
    int expectedLive[] = {0, 0, 1, 1, 1, 2, 2, 3};
    // The fraction left after a spawn carries over: update 3 reaches 1.125 and leaves 0.125,
    // update 6 reaches 1.25 and leaves 0.25, update 8 reaches exactly 1. These sums are exact in
    // binary, so the spawn at update 8 does not hang on rounding.
    for (int i = 0; i < 8; ++i) {
        manager.Update();
        EXPECT_EQ(manager.Live(), expectedLive[i]) << "update " << i + 1;
    }
    // The particle spawned in the last update is not drawn yet.
    EXPECT_EQ(manager.DrawAll(), 2u);
    // The ninth update adds 0.375 to an empty accumulator and spawns nothing, but it makes the
    // third particle old enough to be drawn.
    manager.Update();
    EXPECT_EQ(manager.DrawAll(), 3u);
}

TEST_F(ParticleTest, IdleEffectIsRemovedAfterItsIdleTime)
{
    // Without an AMOUNT curve the emitter stays empty, which is what lets the effect count as idle
    // from the start.
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", "")));
    RecordingManager manager;
    Start("e", manager);
    // The two checks fix the boundary from both sides: still listed after 101 updates, gone after
    // 102.
    for (int i = 0; i < 101; ++i)
        manager.Update();
    EXPECT_EQ(manager.Effects(0).size(), 1u);
    manager.Update();
    EXPECT_EQ(manager.Effects(0).size(), 0u);
}

TEST_F(ParticleTest, ExhaustedPoolSkipsParticlesButCountsThem)
{
    // 900 / 30 asks for 30 particles in one update, three times what the pool of 10 below can
    // give.
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="900"/>)")));
    RecordingManager manager(10, 1);
    Effect* effect = Start("e", manager);
    manager.Update();
    EXPECT_EQ(manager.Live(), 10);
    EXPECT_EQ(manager.FreeCount(), 0);
    // The cast relies on the effect's first child being the emitter "p", the one EffectXml writes.
    auto* emitter = static_cast<Emitter*>(effect->FirstChild());
    EXPECT_EQ(emitter->fSpawnAccumulator, 0.0f); // dropped by all 30
    // A further 30 are asked for while the pool is empty. The first ten are far from the end of
    // their life, so the live count must stay at 10.
    manager.Update();
    EXPECT_EQ(manager.Live(), 10);
}

TEST_F(ParticleTest, HugeAmountsStopAtTheEmptyPool)
{
    // The amount is close to the largest float and gives about 1e37 particles per update.
    // Subtracting 1 from such a number leaves it unchanged, so a spawn loop that waited for the
    // accumulator to fall below 1 would not end; it has to stop when the pool runs dry.
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="3e38"/>)")));
    RecordingManager manager(100, 1);
    Start("e", manager);
    for (int i = 0; i < 3; ++i)
        manager.Update();
    EXPECT_EQ(manager.Live(), 100);
}

TEST_F(ParticleTest, GravityPullsAParticleDown)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", R"(SINGLE_PARTICLE="1")", R"(<BASE_WEIGHT FRAME="0" VALUE="100"/>)")));
    RecordingManager manager;
    Start("e", manager);
    manager.Update(); // spawns at (0, 0)
    // The pointer is kept across the updates below. That works because the 21 updates last 700 ms,
    // well within the particle's life of 10000 ms.
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    const int n = 20;
    for (int i = 0; i < n; ++i)
        manager.Update();
    // Spawning gives weight WEIGHT_OVERTIME (1); each update then falls by the
    // gravity gathered so far, and sets the weight to base weight x 1 = 100.
    float gravity = 0, y = 0, weight = 1;
    // The weight changes last, so the first pass still uses 1: gravity becomes 1/30 and y 1/900,
    // about 0.0011. The second pass adds 100/30 to gravity, making 3.3667, and y reaches about
    // 0.1133. Setting the weight first would make the expected fall too long.
    for (int i = 0; i < n; ++i) {
        gravity += weight / 30.0f;
        y += gravity / 30.0f;
        weight = 100;
    }
    EXPECT_NEAR(p->fWorldX, 0.0f, 1e-4f);
    EXPECT_NEAR(p->fWorldY, y, 1e-3f);
    EXPECT_EQ(manager.Live(), 1);
}

// The handle is subtracted from the spawn position, so HANDLE_X 10 puts the particle at -10 and
// HANDLE_Y -10 puts it at +10. With HANDLE_CENTER on a point effect the given handle has no effect
// and the particle stays at 0.
TEST_F(ParticleTest, PointEffectHandle)
{
    struct Case { const char* attrs; float x, y; } cases[] = {
        {R"(HANDLE_X="10")", -10, 0},
        {R"(HANDLE_X="10" HANDLE_Y="-10")", -10, 10}, // either coordinate counts
        {R"(HANDLE_X="10" HANDLE_CENTER="1")", 0, 0},
    };
    for (const auto& k : cases) {
        // Each case defines effect "e" again, so the previous library is emptied first. The
        // manager is local to the loop body and is therefore already destroyed when the next round
        // gets here.
        library.ClearAll();
        ASSERT_TRUE(LoadLibrary(EffectXml(k.attrs, "", R"(<AMOUNT FRAME="0" VALUE="30"/>)")));
        RecordingManager manager;
        Start("e", manager);
        manager.Update();
        Particle* p = FirstParticle(manager);
        ASSERT_NE(p, nullptr) << k.attrs;
        EXPECT_NEAR(p->fWorldX, k.x, 1e-4f) << k.attrs;
        EXPECT_NEAR(p->fWorldY, k.y, 1e-4f) << k.attrs;
    }
}

TEST_F(ParticleTest, GridAreaVisitsPointsRowByRow)
{
    // Three columns over a width of 20 lie 20 / (3 - 1) = 10 apart, and two rows over a height of
    // 10 also lie 10 apart. The amount of 210 spawns 7 particles in one update: six fill the grid
    // and the seventh shows the return to the first point.
    ASSERT_TRUE(LoadLibrary(EffectXml(R"(TYPE="1" EMITATPOINTS="1" MAXGX="3" MAXGY="2")", R"(RELATIVE="1")",
                                      R"(<AMOUNT FRAME="0" VALUE="210"/>)",
                                      R"(<AREA_WIDTH FRAME="0" VALUE="20"/><AREA_HEIGHT FRAME="0" VALUE="10"/>)")));
    RecordingManager manager;
    Start("e", manager);
    manager.Update();
    float expected[][2] = {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}, {0, 0}};
    // Following mListNext gives the particles in the order they were spawned, which is what ties
    // them to the expected points. The null check after the loop proves there are exactly seven.
    Particle* p = FirstParticle(manager);
    for (const auto& e : expected) {
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->fX, e[0], 1e-4f);
        EXPECT_NEAR(p->fY, e[1], 1e-4f);
        p = p->mListNext;
    }
    EXPECT_EQ(p, nullptr);
}

TEST_F(ParticleTest, EffectLengthRestartsTheClock)
{
    ASSERT_TRUE(LoadLibrary(EffectXml(R"(EFFECT_LENGTH="1000")", R"(SINGLE_PARTICLE="1")", "")));
    RecordingManager manager;
    Effect* effect = Start("e", manager);
    // Thirty updates of 33.3 ms add up to the effect length of 1000 ms, with some rounding, hence
    // the tolerance. The clock does not restart on reaching the length but on the update after it.
    for (int i = 0; i < 30; ++i)
        manager.Update();
    EXPECT_NEAR(effect->fAge, 1000.0f, 1e-2f);
    EXPECT_NEAR(effect->CurrentIndex(), 30.0f, 1e-3f);
    manager.Update();
    // The age goes back to exactly 0; the part of the update that ran past the length is not
    // carried over.
    EXPECT_EQ(effect->fAge, 0.0f);
    EXPECT_EQ(effect->CurrentIndex(), 0.0f);
}

TEST_F(ParticleTest, ColoursAreClampedToBytes)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="30"/><RED_OVERTIME FRAME="0" VALUE="300"/>
        <GREEN_OVERTIME FRAME="0" VALUE="-5"/><BLUE_OVERTIME FRAME="0" VALUE="128.9"/>)")));
    RecordingManager manager;
    Start("e", manager);
    manager.Update();
    // One update would leave nothing to draw, since a particle spawned by AMOUNT is first drawn
    // after the update that follows its spawn.
    manager.Update();
    ASSERT_GE(manager.DrawAll(), 1u);
    // 300 is cut to 255 and -5 to 0, while 128.9 loses its fraction and is not rounded up to 129.
    EXPECT_EQ(manager.drawn[0].red, 255);
    EXPECT_EQ(manager.drawn[0].green, 0);
    EXPECT_EQ(manager.drawn[0].blue, 128);
}

TEST_F(ParticleTest, ShapesThatCannotBeDrawnGetScaleZero)
{
    const char* shapes[] = {
        R"(<SHAPES><IMAGE URL="a.png" WIDTH="0" HEIGHT="32" FRAMES="1" INDEX="0"/></SHAPES>)",
        R"(<SHAPES><IMAGE URL="a.png" WIDTH="32" HEIGHT="0" FRAMES="1" INDEX="0"/></SHAPES>)",
        R"(<SHAPES><IMAGE URL="a.png" WIDTH="32" HEIGHT="32" FRAMES="0" INDEX="0"/></SHAPES>)",
    };
    for (const char* shape : shapes) {
        library.ClearAll();
        // Animation, a random start frame, scaling, speed and stretch are all on, so the zero
        // width, height or frame count meets the calculations that use them.
        std::string xml = EffectXml("", R"(ANIMATE="1" RANDOM_START_FRAME="1")",
                                    R"(<AMOUNT FRAME="0" VALUE="30"/><FRAMERATE_OVERTIME FRAME="0" VALUE="20"/>
                                       <SCALE_X_OVERTIME FRAME="1" VALUE="2"/><STRETCH_OVERTIME FRAME="0" VALUE="1"/>
                                       <BASE_SPEED FRAME="0" VALUE="10"/>)");
        xml.replace(0, std::string(kOneShape).size(), shape);
        ASSERT_TRUE(LoadLibrary(xml));
        RecordingManager manager;
        Start("e", manager);
        for (int i = 0; i < 5; ++i)
            manager.Update();
        ASSERT_GE(manager.DrawAll(), 1u) << shape;
        for (const DrawnSprite& d : manager.drawn) {
            EXPECT_EQ(d.scaleX, 0.0f) << shape;
            EXPECT_EQ(d.scaleY, 0.0f) << shape;
            // Fails on NaN as well as infinity, the usual results of dividing by a frame count of
            // zero.
            EXPECT_TRUE(std::isfinite(d.frame)) << shape;
        }
    }
}

TEST_F(ParticleTest, FrameCountZeroDrawsFrameZero)
{
    // The shape put in below has a negative frame count, -3, and animation is on so that the frame
    // would advance if it could.
    std::string xml = EffectXml("", R"(ANIMATE="1")", R"(<AMOUNT FRAME="0" VALUE="30"/><FRAMERATE_OVERTIME FRAME="0" VALUE="20"/>)");
    xml.replace(0, std::string(kOneShape).size(),
                R"(<SHAPES><IMAGE URL="a.png" WIDTH="32" HEIGHT="32" FRAMES="-3" INDEX="0"/></SHAPES>)");
    ASSERT_TRUE(LoadLibrary(xml));
    RecordingManager manager;
    Start("e", manager);
    for (int i = 0; i < 4; ++i)
        manager.Update();
    ASSERT_GE(manager.DrawAll(), 1u);
    for (const DrawnSprite& d : manager.drawn)
        EXPECT_EQ(d.frame, 0.0f);
}

TEST_F(ParticleTest, SplatterGivesUpOnADegenerateRadius)
{
    // Squaring a distance of this size overflows a float to infinity, so a search for a random
    // point inside the circle may find none it accepts. The update must still return and leave a
    // finite position.
    ASSERT_TRUE(LoadLibrary(EffectXml("", R"(RELATIVE="1")", R"(<AMOUNT FRAME="0" VALUE="30"/><SPLATTER FRAME="0" VALUE="3e38"/>)")));
    RecordingManager manager;
    Start("e", manager);
    manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(std::isfinite(p->fX));
    EXPECT_TRUE(std::isfinite(p->fY));
}

TEST_F(ParticleTest, SplatterStaysInsideItsCircle)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", R"(RELATIVE="1")", R"(<AMOUNT FRAME="0" VALUE="900"/><SPLATTER FRAME="0" VALUE="5"/>)")));
    RecordingManager manager;
    Start("e", manager);
    manager.Update();
    int count = 0;
    // The count also guards the loop itself: with no particles the distance check would pass
    // without testing anything. 900 / 30 gives the expected 30.
    for (Particle* p = FirstParticle(manager); p; p = p->mListNext, ++count)
        EXPECT_LT(std::hypot(p->fX, p->fY), 5.0f);
    EXPECT_EQ(count, 30);
}

TEST_F(ParticleTest, NonRelativeParticleMatrixFollowsItsNewRotation)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", R"(ANGLE_TYPE="2" ANGLE_OFFSET="90")", R"(<AMOUNT FRAME="0" VALUE="30"/>)")));
    RecordingManager manager(1, 1);
    Start("e", manager);
    manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fRotation, 90.0f);
    // The matrix holds cos, sin, -sin, cos. At 90 degrees that is 0, 1, -1, 0; a matrix still
    // built from rotation 0 would read 1, 0, 0, 1.
    EXPECT_NEAR(p->fMatrix[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p->fMatrix[1], 1.0f, 1e-6f);
    EXPECT_NEAR(p->fMatrix[2], -1.0f, 1e-6f);
    EXPECT_NEAR(p->fMatrix[3], 0.0f, 1e-6f);
}

TEST_F(ParticleTest, DistanceSetByLifeSurvivesALifetimeOfZero)
{
    std::string xml = EffectXml(R"(TYPE="2" TRAVERSE_EDGE="1" DISTANCE_SET_BY_LIFE="1")", R"(SINGLE_PARTICLE="1" MAXGX="1")", "",
                                R"(<AREA_WIDTH FRAME="0" VALUE="100"/>)");
    // A lifetime of 0: the particle renews its life at age 0 on every update.
    size_t at = xml.find(R"(<LIFE FRAME="0" VALUE="10000"/>)");
    // Exchanges the life key that EffectXml writes, as a second key at frame 0 would leave the old
    // one in place. The search text must match that key exactly, or replace throws on the missing
    // position.
    xml.replace(at, std::string(R"(<LIFE FRAME="0" VALUE="10000"/>)").size(), R"(<LIFE FRAME="0" VALUE="0"/>)");
    // The 8 is the length of the TYPE attribute text. The first match is in the effect's tag, so
    // MAXGX lands on the effect too.
    xml.replace(xml.find(R"(TYPE="2")"), 8, R"(TYPE="2" MAXGX="1")");
    ASSERT_TRUE(LoadLibrary(xml));
    RecordingManager manager;
    Start("e", manager);
    for (int i = 0; i < 3; ++i)
        manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    // Placing the particle by age / lifetime would be 0 / 0 here, and the resulting NaN would
    // spread into both positions.
    EXPECT_TRUE(std::isfinite(p->fX));
    EXPECT_TRUE(std::isfinite(p->fWorldX));
}

TEST_F(ParticleTest, ShiftMovesOnlyByTheChangeSinceTheLastCall)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="30"/>)")));
    RecordingManager manager;
    Effect* effect = Start("e", manager);
    manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    float x = p->fX;
    // The first call only sets the reference point, so even 50 moves nothing. The third call moves
    // by 60 - 50 = 10 and 5 - 0 = 5, and the old world position shifts along with the current one.
    manager.ShiftEffectParticles(50, 0, effect);
    EXPECT_EQ(p->fX, x);
    manager.ShiftEffectParticles(50, 0, effect);
    EXPECT_EQ(p->fX, x);
    manager.ShiftEffectParticles(60, 5, effect);
    EXPECT_EQ(p->fX, x + 10);
    EXPECT_EQ(p->fOldWorldY, 5.0f);
}

TEST_F(ParticleTest, DrawingAnUnknownLayerDrawsEveryLayer)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="30"/>)")));
    RecordingManager manager;
    Start("e", manager);
    manager.Update();
    manager.Update();
    manager.drawn.clear();
    // The manager has a single layer, so 5 is out of range. Two particles are live by now, but the
    // newer one is not drawn yet, which leaves one sprite.
    manager.DrawParticles(1.0f, 5);
    EXPECT_EQ(manager.drawn.size(), 1u);
}

TEST_F(ParticleTest, ScreenPositionFollowsOriginAndCentre)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", R"(SINGLE_PARTICLE="1")", "")));
    RecordingManager manager;
    manager.SetScreenSize(1366, 768);
    manager.SetOrigin(-100, -50, 1);
    Start("e", manager);
    manager.Update();
    // A single particle is drawn after its very first update, unlike those spawned by AMOUNT.
    ASSERT_EQ(manager.DrawAll(), 1u);
    // Half of 1366 x 768 is (683, 384), and the origin is subtracted from the particle's (0, 0),
    // so -100 moves it 100 to the right. The scale is the base size 32 over the shape width 32.
    EXPECT_NEAR(manager.drawn[0].x, 683 + 100, 1e-3f);
    EXPECT_NEAR(manager.drawn[0].y, 384 + 50, 1e-3f);
    EXPECT_NEAR(manager.drawn[0].scaleX, 1.0f, 1e-5f);
}

TEST_F(ParticleTest, SubEffectsRunPerParticleAndEndWithIt)
{
    std::string sub = R"(<EFFECT NAME="s"><LIFE FRAME="0" VALUE="1"/><AMOUNT FRAME="0" VALUE="1"/><ALPHA FRAME="0" VALUE="1"/>
        <PARTICLE NAME="q"><SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="60"/><LIFE FRAME="0" VALUE="200"/></PARTICLE></EFFECT>)";
    std::string xml = EffectXml("", "", R"(<AMOUNT FRAME="0" VALUE="30"/>)" + sub);
    size_t at = xml.find(R"(<LIFE FRAME="0" VALUE="10000"/>)");
    // A life of 300 ms is 9 updates, so particles die and are replaced several times during the 40
    // updates below.
    xml.replace(at, std::string(R"(<LIFE FRAME="0" VALUE="10000"/>)").size(), R"(<LIFE FRAME="0" VALUE="300"/>)");
    ASSERT_TRUE(LoadLibrary(xml));
    {
        RecordingManager manager(200, 1);
        Effect* effect = Start("e", manager);
        for (int i = 0; i < 40; ++i)
            manager.Update();
        auto* emitter = static_cast<Emitter*>(effect->FirstChild());
        EXPECT_GT(emitter->ChildCount(), 0);
        EXPECT_GT(manager.Live(), emitter->ChildCount()); // sub-effect particles too
        for (Entity* p = emitter->FirstChild(); p; p = p->NextSibling())
            EXPECT_EQ(p->ChildCount(), 1);
        effect->mDead = 1; // stop it: everything winds down and returns to the pool
        // Sixty updates are 2 s, enough for the last particle (300 ms) and its sub-effect's
        // particles (200 ms) to end. The effect has left the manager by then, so its pointer is
        // not used again.
        for (int i = 0; i < 60; ++i)
            manager.Update();
        EXPECT_EQ(manager.Live(), 0);
        EXPECT_EQ(manager.Effects(0).size(), 0u);
    }
    {
        // Destroying a busy manager hands everything back without leaks.
        RecordingManager manager(200, 1);
        Start("e", manager);
        for (int i = 0; i < 25; ++i)
            manager.Update();
        EXPECT_GT(manager.Live(), 0);
    }
}

TEST_F(ParticleTest, GroupedParticlesAreDrawnAfterTheLayers)
{
    ASSERT_TRUE(LoadLibrary(EffectXml("", R"(GROUP_PARTICLES="1")", R"(<AMOUNT FRAME="0" VALUE="60"/>)")));
    RecordingManager manager(50, 1);
    Effect* effect = Start("e", manager);
    for (int i = 0; i < 3; ++i)
        manager.Update();
    // Grouped particles are kept in the effect's own lists, not in the manager's. Two per update
    // over three updates make six, of which the newest two are not drawn yet.
    EXPECT_TRUE(manager.List(0, 0).Empty());
    EXPECT_FALSE(effect->mGroupedParticles[0].Empty());
    EXPECT_EQ(manager.DrawAll(), 4u);
    effect->mDead = 1;
    // 400 updates last 13.3 s, longer than the particles' life of 10 s, so those spawned last also
    // return to the pool.
    for (int i = 0; i < 400; ++i)
        manager.Update();
    EXPECT_EQ(manager.Live(), 0);
}
