/*
 * Tests the simple particle emitter by itself, without a scene. Particles enter through
 * AddParticle or Spawn, or through Update when a spawn interval is set, and Update then ages,
 * moves and removes them. Here Update takes seconds, and a life value of 50 stands for one second.
 */
#include "base/Random.h"
#include "scene/SimpleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The emitter sits at (100, 200) and spawns within 10 to either side and 20 up or down. An
// interval of 0 turns off spawning by Update, so tests can add particles by hand.
SimpleEmitter MakeEmitter(float interval, float life50 = 50, float vx = 0, float vy = 0, float acceleration = 0)
{
    return SimpleEmitter(100, 200, vx, vy, acceleration, life50, interval, false, 0, false, 255, 10, 20);
}

TEST(SimpleEmitterTest, ParticleOfLifeFiftyLivesOneSecond)
{
    SimpleEmitter emitter = MakeEmitter(0);
    emitter.AddParticle(SimpleParticle{});
    // The age reaches about 0.99 s here and 1.01 s after the next call. Stepping over 1.0 instead
    // of landing on it keeps rounding out of the result.
    for (int i = 0; i < 99; ++i)
        emitter.Update(0.01f);
    EXPECT_EQ(emitter.mParticles.size(), 1u);
    emitter.Update(0.02f);
    EXPECT_TRUE(emitter.mParticles.empty());
}

TEST(SimpleEmitterTest, SpawnIntervalDecidesTheRate)
{
    struct Case {
        float interval;
        size_t low, high;
    } cases[] = {{0.0f, 0, 0}, {0.1f, 9, 11}};
    for (const Case& c : cases) {
        // A life of 500 is ten seconds, so nothing dies during the one second run and the count
        // equals the number spawned. One second at 0.1 s gives 10, with one either way for
        // rounding.
        SimpleEmitter emitter = MakeEmitter(c.interval, 500, 10, 10);
        for (int i = 0; i < 100; ++i)
            emitter.Update(0.01f);
        EXPECT_GE(emitter.mParticles.size(), c.low) << c.interval;
        EXPECT_LE(emitter.mParticles.size(), c.high) << c.interval;
    }
}

TEST(SimpleEmitterTest, SpawnedParticlesStayInTheirRectangle)
{
    SimpleEmitter emitter = MakeEmitter(0, 50, 30, -40, 7);
    // A fixed seed makes the random positions repeat from run to run.
    Kite::SRand(5);
    for (int i = 0; i < 200; ++i)
        emitter.Spawn();
    ASSERT_EQ(emitter.mParticles.size(), 200u);
    for (const SimpleParticle& p : emitter.mParticles) {
        EXPECT_GE(p.x, 90.0f);
        EXPECT_LE(p.x, 110.0f);
        EXPECT_GE(p.y, 180.0f);
        EXPECT_LE(p.y, 220.0f);
        EXPECT_EQ(p.ay, 7.0f);
        EXPECT_EQ(p.tag, -1);
        EXPECT_EQ(p.alpha, 255);
        // vx = base vx +- base vy / 4, vy = base vy +- base vx / 4.
        EXPECT_NEAR(p.vx, 30.0f, 10.01f);
        // A quarter of 40 is 10 and a quarter of 30 is 7.5; the extra 0.01 allows for rounding.
        EXPECT_NEAR(p.vy, -40.0f, 7.51f);
    }
}

TEST(SimpleEmitterTest, ZeroBaseVelocityFliesEveryWayAtOneSpeed)
{
    // Life 1 s, interval 0.5 s, acceleration 8: speed 1 x 0.5 x 8 = 4.
    SimpleEmitter emitter = MakeEmitter(0.5f, 50, 0, 0, 8);
    Kite::SRand(11);
    for (int i = 0; i < 20; ++i)
        emitter.Spawn();
    ASSERT_FALSE(emitter.mParticles.empty());
    bool left = false, right = false;
    for (const SimpleParticle& p : emitter.mParticles) {
        EXPECT_NEAR(std::hypot(p.vx, p.vy), 4.0f, 1e-4f);
        // The acceleration has gone into the starting speed, so it must not act on the particle a
        // second time.
        EXPECT_EQ(p.ax, 0.0f);
        EXPECT_EQ(p.ay, 0.0f);
        left = left || p.vx < 0;
        right = right || p.vx > 0;
    }
    EXPECT_TRUE(left && right);
}

TEST(SimpleEmitterTest, UpdateMovesWithAccelerationAndRemovesInOrder)
{
    SimpleEmitter emitter = MakeEmitter(0, 50);
    SimpleParticle old;
    // At 0.95 s this particle passes its one second life in the step of 0.1 s.
    old.age = 0.95f;
    old.tag = 1;
    SimpleParticle young;
    young.vx = 10;
    young.ay = 100;
    young.tag = 2;
    emitter.AddParticle(old);
    emitter.AddParticle(young);
    SimpleParticle third;
    third.tag = 3;
    emitter.AddParticle(third);
    emitter.Update(0.1f);
    ASSERT_EQ(emitter.mParticles.size(), 2u);
    // The last particle moves into the gap left by the removed one, so the order becomes 3, 2.
    EXPECT_EQ(emitter.mParticles[0].tag, 3);
    const SimpleParticle& p = emitter.mParticles[1];
    EXPECT_EQ(p.tag, 2);
    EXPECT_FLOAT_EQ(p.vy, 10.0f);
    // Velocity is updated before position: vy becomes 100 * 0.1 = 10, then y becomes 10 * 0.1 = 1.
    // The other order would leave y at 0.
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.rotation, 10.0f);
    // Counts calls of Update, not particles.
    EXPECT_EQ(emitter.mUpdates, 1);
}

} // namespace
