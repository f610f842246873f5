/*
 * Runs single particles step by step and checks how they move, age, animate and die. Library
 * builds the XML for one effect with one emitter, Start creates the instance from it, and each
 * manager.Update() advances it by one tick. The first tick that yields a particle only spawns it;
 * its own changes begin with the next tick, so the tests count updates exactly. Speeds and amounts
 * are per second and have to be divided by the update frequency.
 */
#include "ParticleTestSupport.h"
#include "particles/Rnd.h"

#include <cmath>

using namespace Pfx;

namespace {

// One effect "e" with unit effect curves and one emitter with the given
// attributes and children (shape 0, life 10 s unless given).
std::string Library(const std::string& effectAttrs, const std::string& emitterAttrs, const std::string& emitter,
                    const std::string& effect = "")
{
    // The effect's curves are factors of 1, so the emitter's own values reach the particle
    // unchanged. The caller's text is inserted as it is and must be well-formed XML. Extra effect
    // keys come after the unit ones, so another key for the same curve is added to it and does not
    // replace the first.
    return std::string(kOneShape) + "<EFFECT NAME=\"e\" " + effectAttrs + ">"
           + R"(<LIFE FRAME="0" VALUE="1"/><AMOUNT FRAME="0" VALUE="1"/><SIZEX FRAME="0" VALUE="1"/>
                <SIZEY FRAME="0" VALUE="1"/><VELOCITY FRAME="0" VALUE="1"/><WEIGHT FRAME="0" VALUE="1"/>
                <SPIN FRAME="0" VALUE="1"/><ALPHA FRAME="0" VALUE="1"/>)"
           + effect + "<PARTICLE NAME=\"p\" " + emitterAttrs + "><SHAPE_INDEX>0</SHAPE_INDEX>"
           + R"(<BASE_SIZE_X FRAME="0" VALUE="32"/><SCALE_X_OVERTIME FRAME="0" VALUE="1"/>
                <SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/>
                <GLOBAL_VELOCITY FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="0" VALUE="1"/>)"
           + emitter + "</PARTICLE></EFFECT>";
}

// 10 s is 300 updates at 30 Hz, far more than these tests run, so no particle ends because of its
// age.
const char* kLongLife = R"(<LIFE FRAME="0" VALUE="10000"/>)";

} // namespace

TEST_F(ParticleTest, LineParticlesWrapWithoutAStreak)
{
    // 1200 px per second is 40 px per update on a line of 100 px. Twelve updates cover 480 px,
    // enough for several wraps.
    ASSERT_TRUE(LoadLibrary(Library(R"(TYPE="2" TRAVERSE_EDGE="1" END_BEHAVIOUR="1")", "",
                                    std::string(kLongLife) + R"(<AMOUNT FRAME="0" VALUE="30"/><BASE_SPEED FRAME="0" VALUE="1200"/>)",
                                    R"(<AREA_WIDTH FRAME="0" VALUE="100"/>)")));
    RecordingManager manager(1, 1);
    Start("e", manager);
    manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->bOnLine);
    int wraps = 0;
    for (int i = 0; i < 12; ++i) {
        float before = p->fX;
        manager.Update();
        EXPECT_GE(p->fX, 0.0f);
        EXPECT_LE(p->fX, 100.0f);
        // The particle only travels forwards, so a smaller X can only come from a wrap.
        if (p->fX < before) {
            ++wraps;
            // Drawing blends from the old to the current position, so an old position left at the
            // far end would smear the particle across the whole line.
            EXPECT_EQ(p->fOldX, p->fX); // drawn at the new end only
            EXPECT_EQ(p->fOldWorldX, p->fWorldX);
        }
    }
    EXPECT_GE(wraps, 2);
}

TEST_F(ParticleTest, LineParticlesDieAtTheEnd)
{
    ASSERT_TRUE(LoadLibrary(Library(R"(TYPE="2" TRAVERSE_EDGE="1" END_BEHAVIOUR="0")", "",
                                    std::string(kLongLife) + R"(<AMOUNT FRAME="0" VALUE="30"/><BASE_SPEED FRAME="0" VALUE="6000"/>)",
                                    R"(<AREA_WIDTH FRAME="0" VALUE="100"/>)")));
    RecordingManager manager(1, 1);
    Start("e", manager);
    manager.Update();
    ASSERT_EQ(manager.Live(), 1);
    manager.Update(); // moves 200 px: pushed off the line
    // 2 marks a particle that is due to end but still holds its slot.
    EXPECT_EQ(FirstParticle(manager)->mDead, 2);
    manager.Update(); // ends at its next update (and the freed slot is taken again)
    // 0 is the state of the new particle in the same slot, not of the old one come back.
    EXPECT_EQ(FirstParticle(manager)->mDead, 0);
}

TEST_F(ParticleTest, RepeatAgesAdvanceWithTheUpdateFrequency)
{
    // At 240 per second both frequencies spawn in the very first update: 8 particles at 30 Hz and
    // 3 at 80 Hz.
    ASSERT_TRUE(LoadLibrary(Library("", R"(ALPHA_REPEAT="2" COLOR_REPEAT="3")",
                                    std::string(kLongLife) + R"(<AMOUNT FRAME="0" VALUE="240"/>
                                    <RED_OVERTIME FRAME="0" VALUE="0"/><RED_OVERTIME FRAME="1" VALUE="255"/>)")));
    // Each step is the frequency times the repeat count: 30*2 = 60 and 30*3 = 90, then 80*2 = 160
    // and 80*3 = 240.
    struct Case { float frequency, alphaStep, colorStep; } cases[] = {{30, 60, 90}, {80, 160, 240}};
    for (const auto& k : cases) {
        SetUpdateFrequency(k.frequency);
        RecordingManager manager(1, 1);
        Start("e", manager);
        manager.Update();
        Particle* p = FirstParticle(manager);
        ASSERT_NE(p, nullptr);
        manager.Update();
        manager.Update();
        // The factor 2 stands for the two updates after the spawning one.
        EXPECT_FLOAT_EQ(p->fAlphaRepeatAge, 2 * k.alphaStep) << k.frequency;
        EXPECT_FLOAT_EQ(p->fColorRepeatAge, 2 * k.colorStep) << k.frequency;
    }
}

TEST_F(ParticleTest, WobbleTimerFiresEveryThirdUpdateAt80Hz)
{
    ASSERT_TRUE(LoadLibrary(Library("", "", std::string(kLongLife) + R"(<AMOUNT FRAME="0" VALUE="30"/>
        <DIRECTION_VARIATION FRAME="0" VALUE="1"/><DIRECTION_VARIATIONOT FRAME="0" VALUE="1"/>)")));
    SetUpdateFrequency(80);
    RecordingManager manager(1, 1);
    Start("e", manager);
    for (int i = 0; i < 3; ++i) // 0.375 per update: the first particle comes at the third
        manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    // An update lasts 12.5 ms, but the timer holds whole numbers, so it shows 12 and 24. The third
    // step passes its limit and sets it back to 0.
    int expected[] = {12, 24, 0, 12, 24, 0};
    for (int e : expected) {
        manager.Update();
        EXPECT_EQ(p->mWobbleTimer, e);
    }
}

TEST_F(ParticleTest, SingleParticlesRenewUnlessOneShot)
{
    // A life of 100 ms is about 3 updates, so 20 updates outlast it several times. A renewed
    // particle is still there at the end, a one-shot one is gone.
    struct Case { const char* attrs; int liveAfter; } cases[] = {
        {R"(SINGLE_PARTICLE="1")", 1},
        {R"(SINGLE_PARTICLE="1" ONE_SHOT="1")", 0},
    };
    for (const auto& k : cases) {
        library.ClearAll();
        ASSERT_TRUE(LoadLibrary(Library("", k.attrs, R"(<LIFE FRAME="0" VALUE="100"/>)")));
        // There is room for more than one particle, so a live count of 1 comes from the emitter
        // and not from a full pool.
        RecordingManager manager(4, 1);
        Start("e", manager);
        for (int i = 0; i < 20; ++i)
            manager.Update();
        EXPECT_EQ(manager.Live(), k.liveAfter) << k.attrs;
    }
}

TEST_F(ParticleTest, FrameRateTakesItsDirectionAfterSpawning)
{
    ASSERT_TRUE(LoadLibrary(Library("", R"(ANIMATE="1" ANIMATION_DIRECTION="-1")",
                                    std::string(kLongLife) + R"(<AMOUNT FRAME="0" VALUE="30"/><FRAMERATE_OVERTIME FRAME="0" VALUE="20"/>)")));
    RecordingManager manager(1, 1);
    Start("e", manager);
    manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    // The spawned particle still has the plain curve value; the direction of -1 is multiplied in
    // at its first own update.
    EXPECT_EQ(p->fFrameRate, 20.0f);
    manager.Update();
    EXPECT_EQ(p->fFrameRate, -20.0f);
}

TEST_F(ParticleTest, AlignedParticlesMovingOnOneAxisKeepTheirRotation)
{
    // Locked to the travel direction with weight: the rotation follows the
    // path only while both coordinates change.
    ASSERT_TRUE(LoadLibrary(Library("", R"(LOCK_ANGLE="1" ANGLE_TYPE="0")",
                                    std::string(kLongLife) + R"(<AMOUNT FRAME="0" VALUE="30"/><BASE_SPEED FRAME="0" VALUE="90"/>
        <EMISSION_ANGLE FRAME="0" VALUE="90"/><BASE_WEIGHT FRAME="0" VALUE="50"/><WEIGHT_OVERTIME FRAME="0" VALUE="1"/>)")));
    RecordingManager manager(1, 1);
    Start("e", manager);
    manager.Update();
    Particle* p = FirstParticle(manager);
    ASSERT_NE(p, nullptr);
    // The weight pulls the particle down a little more each update, so after five updates the path
    // is clearly bent and both coordinates change.
    for (int i = 0; i < 5; ++i)
        manager.Update();
    // Moving right and falling: between 90 (right) and 180 (down).
    EXPECT_GT(p->fRotation, 90.0f);
    EXPECT_LT(p->fRotation, 180.0f);
    // The rotation is the direction of the last step, from the old to the current world position.
    EXPECT_NEAR(p->fRotation, GetDirection(p->fOldWorldX, p->fOldWorldY, p->fWorldX, p->fWorldY), 1e-3f);
}
