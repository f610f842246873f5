/*
 * Checks how a keyed curve is read, both directly with GetValue and through a table that is
 * compiled first and then looked up. Compile samples the keys at the fixed lookup step, while
 * CompileOverTime stretches keys placed between 0 and 1 over a longest life in milliseconds.
 * Expected numbers are worked out by hand from the keys. The last test covers the global update
 * time, which must not move the lookup step.
 */
#include "particles/AttributeCurve.h"
#include "particles/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Pfx::AttributeCurve;

TEST(AttributeCurve, EmptyCurveReadsZeroEverywhere)
{
    // The two constructor arguments are the lower and upper bound of curved values. With no keys
    // the compiled table still gets one entry, so a lookup has something to read.
    AttributeCurve c(0, 20);
    EXPECT_EQ(c.GetValue(5), 0.0f);
    c.Compile();
    ASSERT_EQ(c.Table().size(), 1u);
    EXPECT_EQ(c.Lookup(3), 0.0f);
    AttributeCurve life(0, 1);
    life.CompileOverTime(1000);
    EXPECT_EQ(life.LookupOverLife(500, 1000), 0.0f);
}

TEST(AttributeCurve, StraightSegmentsInterpolateAndHoldTheLastValue)
{
    AttributeCurve c(0, 20);
    c.AddNode(0, 2);
    c.AddNode(100, 4);
    struct Case { float t, expected; } cases[] = {{0, 2}, {50, 3}, {25, 2.5f}, {100, 4}, {5000, 4}};
    for (const auto& k : cases)
        EXPECT_NEAR(c.GetValue(k.t), k.expected, 1e-5f) << k.t;
    c.Compile();
    // 100 ms at a 33.333 ms step: entries at 0, 33.3, 66.7 and the last key.
    ASSERT_EQ(c.Table().size(), 4u);
    // Entry 1 stands for 33.333 ms, a third of the way from 2 to 4, hence 2 + 2/3.
    EXPECT_NEAR(c.Lookup(1), 2.0f + 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(c.Lookup(1.9f), 2.0f + 2.0f / 3.0f, 1e-4f); // truncated index
    EXPECT_EQ(c.Lookup(3), 4.0f);
    EXPECT_EQ(c.Lookup(1000), 4.0f);
}

TEST(AttributeCurve, CurvedSegmentsFollowTheControlPointsAndAreClamped)
{
    // Quadratic towards a curved next key: (1-g)^2*0 + 2g(1-g)*8 + g^2*4 at g=0.5 is 5.
    AttributeCurve c(0, 20);
    c.AddNode(0, 0);
    // Only the later key is curved here, so one control point, its left one with height 8, shapes
    // the segment.
    c.AddNode(100, 4).SetCurvePoints(0, 8, 0, 0);
    EXPECT_NEAR(c.GetValue(50), 5.0f, 1e-5f);

    // Cubic between two curved keys.
    AttributeCurve cubic(0, 20);
    // The fourth argument is the height on the right of this key and the second one the height on
    // the left of the next, so both control points lie inside the segment.
    cubic.AddNode(0, 0).SetCurvePoints(0, 0, 0, 4);
    cubic.AddNode(100, 0).SetCurvePoints(0, 4, 0, 0);
    EXPECT_NEAR(cubic.GetValue(50), 3.0f, 1e-5f); // 3*.5*.25*4 + 3*.25*.5*4

    // Above the upper bound the value is clamped.
    AttributeCurve high(0, 1);
    high.AddNode(0, 1);
    // Unclamped this would be 0.25*1 + 0.5*50 + 0.25*1 = 25.5.
    high.AddNode(100, 1).SetCurvePoints(0, 50, 0, 0);
    EXPECT_EQ(high.GetValue(50), 1.0f);

    // A dip below a lower bound of 0 clamps to 0, which falls back to the line.
    AttributeCurve dip(0, 20);
    dip.AddNode(0, 2);
    // The raw value is 0.25*2 - 0.5*50 + 0.25*4 = -23.5.
    dip.AddNode(100, 4).SetCurvePoints(0, -50, 0, 0);
    EXPECT_NEAR(dip.GetValue(50), 3.0f, 1e-5f);
}

TEST(AttributeCurve, KeysOutOfOrderStopTheWalkAtTheFirstLaterKey)
{
    AttributeCurve c(0, 20);
    c.AddNode(100, 10);
    c.AddNode(50, 99); // never reached before frame 100
    EXPECT_NEAR(c.GetValue(50), 5.0f, 1e-5f); // from (0, 0) towards the first key
    // The last key is the one added last, not the one with the highest frame. Its 99 is above the
    // bound of 20 and is returned unclamped.
    EXPECT_EQ(c.GetValue(150), 99.0f);           // past the end: the last key
}

TEST(AttributeCurve, SingleKeyAtZeroGivesOneEntry)
{
    AttributeCurve c(0, 20);
    c.AddNode(0, 7);
    c.Compile();
    ASSERT_EQ(c.Table().size(), 1u);
    EXPECT_EQ(c.Lookup(0), 7.0f);
    EXPECT_EQ(c.Lookup(42), 7.0f);
    EXPECT_TRUE(c.IsConstant(7));
}

TEST(AttributeCurve, OverLifeTablesScaleTheKeysToTheLongestLife)
{
    AttributeCurve c(0, 1);
    c.AddNode(0, 1);
    c.AddNode(1, 0);
    c.CompileOverTime(1000);
    // One entry per millisecond from 0 to 1000, both ends included.
    EXPECT_EQ(c.Table().size(), 1001u);
    EXPECT_EQ(c.LifeSpan(), 1000);
    // Age 250 of 500 is half a life, which reads the table near entry 500.
    EXPECT_NEAR(c.LookupOverLife(250, 500), 0.5f, 1e-3f);
    EXPECT_EQ(c.LookupOverLife(500, 500), 0.0f);
    EXPECT_EQ(c.LookupOverLife(100, 0), 1.0f); // lifetime 0 reads the start
}

TEST(AttributeCurve, LongestLifeOfZeroGivesTheLastKeyValue)
{
    AttributeCurve c(0, 1);
    c.AddNode(0, 1);
    c.AddNode(1, 0.25f);
    c.CompileOverTime(0);
    ASSERT_EQ(c.Table().size(), 1u);
    EXPECT_EQ(c.LookupOverLife(10, 100), 0.25f);
}

TEST(AttributeCurve, CurvesLongerThanTheTableEndOnTheirLastKey)
{
    AttributeCurve c(0, 20);
    c.AddNode(0, 0);
    // The keys rise by 10 over 700 s, so the line gains 1/70 per second.
    c.AddNode(700000, 10);
    c.Compile();
    struct Case {
        float seconds, value;
    } cases[] = {{0, 0}, {300, 300.0f / 70.0f}, {599, 599.0f / 70.0f}, {700, 10}, {800, 10}, {1e6f, 10}};
    for (const Case& k : cases)
        EXPECT_NEAR(c.Lookup(k.seconds * 1000.0f / Pfx::kLookupStep), k.value, 1e-2f) << k.seconds;
}

TEST(AttributeCurve, BadSizesAreBounded)
{
    // maxEntries limits the Compile table only; the over-life table has its own bound below.
    struct Case { float length; size_t maxEntries; } cases[] = {
        {-100.0f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 1},
        {1e30f, static_cast<size_t>(AttributeCurve::kMaxEffectLength / Pfx::kLookupStep) + 2},
    };
    for (const auto& k : cases) {
        AttributeCurve c(0, 20);
        c.AddNode(0, 1);
        c.AddNode(k.length, 3);
        c.Compile();
        EXPECT_LE(c.Table().size(), k.maxEntries) << k.length;
        EXPECT_GE(c.Table().size(), 1u);
        AttributeCurve life(0, 20);
        life.AddNode(0, 1);
        life.AddNode(1, 3);
        life.CompileOverTime(k.length);
        EXPECT_LE(life.Table().size(), static_cast<size_t>(AttributeCurve::kMaxLifeSpan) + 1) << k.length;
    }
}

TEST(AttributeCurve, LookupIndicesAreRangeChecked)
{
    AttributeCurve c(0, 20);
    c.AddNode(0, 1);
    c.AddNode(100, 3);
    c.Compile();
    // Converting NaN or a too large float to an integer is undefined in C++, so the range has to
    // be checked before the index is truncated.
    EXPECT_EQ(c.Lookup(-5), 1.0f);
    EXPECT_EQ(c.Lookup(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(c.Lookup(std::numeric_limits<float>::infinity()), 3.0f);
    EXPECT_EQ(c.Lookup(1e30f), 3.0f);
}

TEST(ParticleClock, UpdateFrequencyChangesUpdateTimeButNotTheLookupStep)
{
    Pfx::SetUpdateFrequency(80);
    // 1000 ms / 80 updates = 12.5 ms.
    EXPECT_FLOAT_EQ(Pfx::gUpdateTime, 12.5f);
    EXPECT_NEAR(Pfx::kLookupStep, 33.333f, 1e-3f);
    // The frequency is global, so it is set back to 30 for later tests. The checks above are
    // EXPECTs, which let this line run even when they fail.
    Pfx::SetUpdateFrequency(30);
}
