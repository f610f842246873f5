/*
 * Tests effects that change how the sprite itself looks: a flare behind it, shaking, shifted
 * copies, shrinking, fading and tinting. Each test attaches one effect, runs updates of a
 * hundredth of a second up to a chosen phase, and then checks pixels or the object's own fields.
 * Several effects write to those fields, so the tests also check what remains after a draw and
 * once the effect has run out.
 */
#include "EffectFixture.h"

#include "effects/FxSpriteEffects.h"

#include <cmath>

namespace {

using Kite::CreateEffect;

class SpriteEffectsTest : public SolidObjectEffectTest {
protected:
    void SetUp() override
    {
        SolidObjectEffectTest::SetUp();
        // Set before a test attaches its effect. The picture is plain white, so a pixel shows the
        // flare's tint unchanged.
        gImageFlare = MakeSolidImage("data/images/testflare", 16, 0xFFFFFFFF);
    }
};

TEST_F(SpriteEffectsTest, FlareSwellsBehindTheObjectInItsColour)
{
    struct Case {
        const char* command;
        uint32_t colour;
    } cases[] = {{"100", 0xFFFF9B}, {"P", 0xFF00FF}};
    for (const Case& c : cases) {
        Clear();
        // Attaching again replaces the effect, so the second case also starts at phase 0.
        auto* flare = Attach<CFxFlare>("flare");
        ASSERT_NE(flare, nullptr);
        flare->Command(c.command);
        EXPECT_FALSE(Kite::FxDrawBehind(*object, dc.get())); // the sprite is still drawn
        EXPECT_EQ(Pixel(300, 300), 0x000000u) << "no size at the start";
        // One second in: a square of side 40 x sin(0.75 pi) x 4 = 113.
        for (int i = 0; i < 100; ++i)
            Kite::FxUpdate(*object, 1);
        Kite::FxDrawBehind(*object, dc.get());
        EXPECT_EQ(Pixel(300, 300), c.colour) << c.command;
        // Half of 113 is 56, so 50 pixels out is still inside the square and 60 is outside. Only
        // the effect's hook draws here, so the white object cannot cover the flare.
        EXPECT_EQ(Pixel(300 + 50, 300 - 50), c.colour) << c.command;
        EXPECT_EQ(Pixel(300 + 60, 300), 0x000000u) << c.command;
    }
}

TEST_F(SpriteEffectsTest, FlareSpeedSetsItsLength)
{
    auto* flare = Attach<CFxFlare>("flare");
    flare->Command("50");
    for (int i = 0; i < 400; ++i)
        Kite::FxUpdate(*object, 1);
    // Each update at speed 50 adds 0.0025, and 400 of them add up to 1. The tolerance covers the
    // rounding of the sum.
    EXPECT_NEAR(flare->fPhase, 1.0f, 1e-3f); // half way after four seconds
    flare->Command("0");
    const float phase = flare->fPhase;
    Kite::FxUpdate(*object, 100);
    EXPECT_EQ(flare->fPhase, phase);
}

TEST_F(SpriteEffectsTest, ShakeFlareShakesAroundTheHomePosition)
{
    auto* shake = Attach<CFxShakeFlare>("shakeflare");
    ASSERT_NE(shake, nullptr);
    for (int i = 0; i < 150; ++i)
        Kite::FxUpdate(*object, 1);
    // Far from home, so the checks only pass if the shake is placed from fHomeX and fHomeY and not
    // added to the current position.
    object->fX = 500;
    object->fY = 500;
    // At phase 1.25 the shake spans (int)(40 x 0.75 / 10) = 3 pixels.
    for (int i = 0; i < 20; ++i) {
        Kite::FxDrawBehind(*object, dc.get());
        EXPECT_GE(object->fX, object->fHomeX - 1);
        EXPECT_LE(object->fX, object->fHomeX + 1);
        EXPECT_GE(object->fY, object->fHomeY - 1);
        EXPECT_LE(object->fY, object->fHomeY + 1);
    }
}

TEST_F(SpriteEffectsTest, MagicHitDrawsNoCopiesAtItsStartAndEnd)
{
    auto* hit = Attach<CFxMagicHit>("magichit");
    ASSERT_NE(hit, nullptr);
    object->fX = 250; // away from home: a copy would move it
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(object->fX, 250);
    for (int i = 0; i < 100; ++i)
        Kite::FxUpdate(*object, 1);
    // Half way: five copies, each placed within 10 pixels of home.
    Kite::FxDraw(*object, dc.get());
    EXPECT_NEAR(object->fX, object->fHomeX, 10);
    // Drawing the copies must not leave either flag set; bAdditive would change how the object
    // itself is drawn next.
    EXPECT_FALSE(object->bAdditive);
    EXPECT_FALSE(hit->bBusy);
    for (int i = 0; i < 200; ++i)
        Kite::FxUpdate(*object, 1);
    // A phase of 0 marks the end as well as the start, so the last draw again makes no copies.
    EXPECT_EQ(hit->fPhase, 0);
    object->fX = 250;
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(object->fX, 250);
}

TEST_F(SpriteEffectsTest, SizeoutEndsAtATenthOfItsScaleAndAlmostTransparent)
{
    object->fScaleX = 200;
    auto* sizeout = Attach<CFxSizeout>("sizeout");
    ASSERT_NE(sizeout, nullptr);
    for (int i = 0; i < 150; ++i)
        Kite::FxUpdate(*object, 1);
    EXPECT_NEAR(object->fScaleX, 20, 1e-3f);
    // The alpha falls by the raw step: 150 after one and a half seconds.
    EXPECT_EQ(object->fAlpha, 105);
    for (int i = 0; i < 150; ++i)
        Kite::FxUpdate(*object, 1);
    EXPECT_NEAR(object->fScaleX, 20, 1e-3f);
    // 255 - 300 would be negative, so the alpha stops at 1 and the object is not marked hidden.
    EXPECT_EQ(object->fAlpha, 1);
    EXPECT_FALSE(object->bHidden);
    // The time stays at 1, which keeps further updates from shrinking the object below a tenth.
    EXPECT_EQ(sizeout->fTime, 1);
}

TEST_F(SpriteEffectsTest, SoftColorDriftsOneStepPerUpdateAndStaysAtItsTarget)
{
    auto* soft = Attach<CFxSoftColor>("softcolor");
    ASSERT_NE(soft, nullptr);
    // The targets are overwritten to replace random ones. Green already equals its target and must
    // not move.
    soft->mTargetRed = 250;
    soft->mTargetGreen = 255;
    soft->mTargetBlue = 100;
    Kite::FxUpdate(*object, 1);
    EXPECT_EQ(object->mRed, 254);
    EXPECT_EQ(object->mGreen, 255);
    EXPECT_EQ(object->mBlue, 254);
    // Blue needs 155 steps in all. The extra updates show that a channel stays put on arrival and
    // does not swing around its target.
    for (int i = 0; i < 300; ++i)
        Kite::FxUpdate(*object, 1);
    EXPECT_EQ(object->mRed, 250);
    EXPECT_EQ(object->mBlue, 100);
    soft->Command("anything");
    EXPECT_GE(soft->mTargetRed, 0);
    EXPECT_LT(soft->mTargetRed, 255);
}

TEST_F(SpriteEffectsTest, FollowCursorLeavesTheObjectAloneWithoutARunningGame)
{
    Attach<CFxFollowCursor>("follow_cursor");
    // False keeps the normal sprite draw, and the position must not jump to a cursor.
    EXPECT_FALSE(Kite::FxDrawBehind(*object, dc.get()));
    EXPECT_EQ(object->fX, 300);
    EXPECT_EQ(object->fY, 300);
}

} // namespace
