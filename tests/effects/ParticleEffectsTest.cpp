/*
 * Checks how many particles each effect emits, where, and for how long, on a white square or a
 * fully transparent one. Updates of 1 are hundredths of a second, so loop counts stand for time.
 * The particle lists are read directly from the emitters. Effects that hide or move the sprite are
 * also checked for what they leave behind in the object, because hit tests and saved games read
 * the same fields.
 */
#include "EffectFixture.h"

#include "base/Random.h"
#include "effects/FxParticleEffects.h"

namespace {

using Kite::CreateEffect;

using ParticleEffectsTest = SolidObjectEffectTest;

TEST_F(ParticleEffectsTest, DustRateZeroStopsAndFiveEmitsAtOnceThenFiveASecond)
{
    auto* dust = Attach<CFxDust>("dust");
    ASSERT_NE(dust, nullptr);
    dust->Command("0");
    for (int i = 0; i < 200; ++i)
        Kite::FxUpdate(*object, 1);
    EXPECT_TRUE(dust->mEmitter.mParticles.empty());

    dust->Command("5");
    Kite::FxUpdate(*object, 1);
    EXPECT_EQ(dust->mEmitter.mParticles.size(), 1u);
    // Particles live one second; within it about five are made.
    for (int i = 0; i < 98; ++i)
        Kite::FxUpdate(*object, 1);
    // At five a second one is due every 20 updates: at 1, 21, 41, 61 and 81 of the 99 so far. The
    // margin of one allows for rounding.
    EXPECT_GE(dust->mEmitter.mParticles.size(), 4u);
    EXPECT_LE(dust->mEmitter.mParticles.size(), 6u);

    dust->Command("additive");
    EXPECT_TRUE(dust->bAdditive);
    // A word must not be read as a number, which would set the rate to 0.
    EXPECT_FLOAT_EQ(dust->fRate, 5);
}

TEST_F(ParticleEffectsTest, SleepHidesOnlyTheDrawnSpriteSoNothingHiddenIsSaved)
{
    // The sprite is suppressed by the true result of FxDrawBehind. Changing bHidden or fAlpha
    // instead would end up in a saved game.
    Attach<CFxSleep>("sleep");
    // The sprite is left out of the draw, the object stays visible.
    EXPECT_TRUE(Kite::FxDrawBehind(*object, dc.get()));
    EXPECT_FALSE(object->bHidden);
    EXPECT_EQ(object->fAlpha, 255);

    object->Draw(dc.get(), nullptr, nullptr);
    EXPECT_EQ(Pixel(300, 300), 0x000000u); // no sprite
    // What a saved game would record between this draw and the next update.
    EXPECT_FALSE(object->bHidden);
    EXPECT_EQ(object->fAlpha, 255);

    // Without the effect the sprite is drawn again.
    Kite::SetObjectEffect(*object, nullptr);
    object->Draw(dc.get(), nullptr, nullptr);
    EXPECT_EQ(Pixel(300, 300), 0xFFFFFFu);
}

TEST_F(ParticleEffectsTest, ASleepingObjectCannotBeClickedButOneUnderRootsCan)
{
    // The expected value is the object's index, or -1 for no hit. The case without an effect shows
    // that the point is clickable to begin with.
    struct Case {
        const char* effect;
        int found;
    } cases[] = {{nullptr, 0}, {"sleep", -1}, {"roots", 0}, {"burn", 0}};
    for (const Case& c : cases) {
        Kite::SetObjectEffect(*object, c.effect ? Kite::CreateEffect(object, c.effect, 1) : nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            Kite::FxUpdate(*object, 1);
            object->Draw(dc.get(), nullptr, nullptr);
            EXPECT_EQ(scene->FindObjectAt(300, 300), c.found) << (c.effect ? c.effect : "none");
        }
    }
}

TEST_F(ParticleEffectsTest, MagicCountIsCapped)
{
    auto* magic = Attach<CFxMagic>("magic");
    ASSERT_NE(magic, nullptr);
    struct Case {
        const char* command;
        // The last number does not fit 32 bits and must still end at a usable count, not wrap to a
        // negative one.
        int count;
    } cases[] = {{"COUNT=50", 50}, {"count=200000000", CFxMagic::kMaxCount}, {"COUNT=99999999999999", 1000}};
    for (const Case& c : cases) {
        magic->Command(c.command);
        EXPECT_EQ(magic->mCount, c.count) << c.command;
    }
    Kite::FxUpdate(*object, 1); // a thousand tries at most
}

TEST_F(ParticleEffectsTest, PortalSwaysAroundTheObjectsOwnPosition)
{
    auto* portal = Attach<CFxPortal>("portal");
    ASSERT_NE(portal, nullptr);
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 600; ++frame) {
        Kite::FxUpdate(*object, 1);
        Kite::FxDrawBehind(*object, dc.get());
        // Read between the two hooks, the only time the sway is present in fY.
        lowest = std::min(lowest, object->fY);
        highest = std::max(highest, object->fY);
        Kite::FxDraw(*object, dc.get());
        // Compared exactly: adding and subtracting the sway could leave small rounding errors that
        // build up over the frames.
        EXPECT_EQ(object->fY, 300) << frame; // back home after the draw
    }
    EXPECT_GE(lowest, 290);
    EXPECT_LE(highest, 310);
    // A portal that never moved would pass the two checks above, so it must also get more than 5
    // pixels away on both sides.
    EXPECT_LT(lowest, 295);
    EXPECT_GT(highest, 305);

    // A draw that stops before the effect's Draw: the next update undoes the
    // sway, unless something else has moved the object meanwhile.
    Kite::FxDrawBehind(*object, dc.get());
    Kite::FxUpdate(*object, 1);
    EXPECT_EQ(object->fY, 300);
    Kite::FxDrawBehind(*object, dc.get());
    // Undoing the sway now would throw away a real move.
    object->fY = 123;
    Kite::FxUpdate(*object, 1);
    EXPECT_EQ(object->fY, 123);
}

TEST_F(ParticleEffectsTest, MagicSparklesForItsTimeThenOnlyWhenTheObjectMoves)
{
    auto* magic = Attach<CFxMagic>("magic");
    ASSERT_NE(magic, nullptr);
    magic->Command("time=0.5");
    EXPECT_FLOAT_EQ(magic->fTimeLeft, 0.5f);
    // The count limits the tries at finding a pixel and is not the number of particles, hence one
    // per update below.
    magic->Command("COUNT=3");
    EXPECT_EQ(magic->mCount, 3);
    Kite::FxDraw(*object, dc.get()); // records the position
    for (int i = 0; i < 40; ++i)
        Kite::FxUpdate(*object, 1);
    EXPECT_EQ(magic->mEmitter.mParticles.size(), 40u); // one per update
    // Time is up: a still object adds nothing (the newest particle ages).
    for (int i = 0; i < 30; ++i)
        Kite::FxUpdate(*object, 1);
    ASSERT_FALSE(magic->mEmitter.mParticles.empty());
    // Ten of the 30 updates use up the time left. The front particle is the newest and ages 0.1
    // per update, so it is now about 2.
    EXPECT_GT(magic->mEmitter.mParticles.front().age, 1.0f);
    // Moved, it sparkles again.
    object->fX += 5;
    // Needed between the move and the update, as the position is recorded while drawing.
    Kite::FxDraw(*object, dc.get());
    Kite::FxUpdate(*object, 1);
    EXPECT_NEAR(magic->mEmitter.mParticles.front().age, 0.1f, 1e-4f);
}

TEST_F(ParticleEffectsTest, FoundObjectEmitsOnlyFromOpaquePixels)
{
    auto* found = Attach<CFxFoundHO>("foundho");
    ASSERT_NE(found, nullptr);
    // Both bursts are made on creation, before any update.
    EXPECT_EQ(found->mDustEmitter.mParticles.size(), 100u);
    EXPECT_EQ(found->mBurstEmitter.mParticles.size(), 100u);

    auto clear = LoadSolidScene(40, 40, 0x00FFFFFF);
    McfObject* invisible = clear->FindObject("thing");
    // Never attached to the object, so the test owns the effect. It is declared after the scene
    // and therefore destroyed before it.
    std::unique_ptr<Kite::McfFx> none(CreateEffect(invisible, "foundho", 1));
    auto* empty = dynamic_cast<CFxFoundHO*>(none.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->mDustEmitter.mParticles.empty());
    EXPECT_TRUE(empty->mBurstEmitter.mParticles.empty());
}

TEST_F(ParticleEffectsTest, FountainStandsAtTheSamePlaceWhateverItsObject)
{
    scene->fOffsetX = 100;
    auto* fountain = Attach<CFxFountain>("fountain");
    ASSERT_NE(fountain, nullptr);
    // A step of 0 still emits, but the particles have not moved yet and show their starting point.
    Kite::FxUpdate(*object, 0);
    ASSERT_EQ(fountain->mEmitter.mParticles.size(), 10u);
    for (const SimpleParticle& p : fountain->mEmitter.mParticles) {
        EXPECT_EQ(p.x, 756);
        EXPECT_EQ(p.y, 231);
    }
}

TEST_F(ParticleEffectsTest, BurnOnANamelessObjectUsesItsWholeBoxForTwoSeconds)
{
    // A transparent object: only the untested first two seconds emit.
    auto clear = LoadSolidScene(40, 40, 0x00FFFFFF);
    McfObject* ghost = clear->FindObject("thing");
    // No name is what selects the untested start; the pixels alone would give nothing.
    ghost->mNameIndex = -1;
    Kite::SetObjectEffect(*ghost, CreateEffect(ghost, "burn", 1));
    auto* burn = dynamic_cast<CFxBurn*>(ghost->mFx.get());
    ASSERT_NE(burn, nullptr);
    Kite::FxUpdate(*ghost, 1);
    EXPECT_EQ(burn->mEmitter.mParticles.size(), 1u);
    // Three seconds: two for the untested phase to end and one for the last particles to die.
    for (int i = 0; i < 300; ++i)
        Kite::FxUpdate(*ghost, 1);
    EXPECT_TRUE(burn->mEmitter.mParticles.empty());
}

} // namespace
