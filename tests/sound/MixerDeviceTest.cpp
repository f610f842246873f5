/*
 * Checks the pure conversions for paths, fades and volumes, including values out of range.
 */
#include "sound/MixerDevice.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(MixerDevice, PathsUseForwardSlashes)
{
    EXPECT_EQ(Kite::MixerPath("sounds\\gui\\Click"), "sounds/gui/Click");
    EXPECT_EQ(Kite::MixerPath("sounds\\\\gui"), "sounds/gui");
    // Three backslashes: the first two merge into one slash, the third becomes another.
    EXPECT_EQ(Kite::MixerPath("a\\\\\\b"), "a//b");
    EXPECT_EQ(Kite::MixerPath("plain/path"), "plain/path");
}

TEST(MixerDevice, FadeSpeedsBecomeMilliseconds)
{
    struct Case { double speed; int ms; };
    // The result is 1 / speed, cut to whole milliseconds: 0.004 gives 250 and 3.0 gives 0.
    const Case cases[] = {
        {0.001, 1000}, {0.004, 250}, {0.005, 200}, {1.0, 1}, {3.0, 0},
        {0.0, 0}, {-0.004, 0}, {NAN, 0}, {1e-300, INT_MAX}, {INFINITY, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kite::FadeMilliseconds(c.speed), c.ms) << c.speed;
}

TEST(MixerDevice, LevelsScaleTo128)
{
    struct Case { double factor; int level; };
    // 0.999 * 128 is 127.87, cut to 127. SDL_mixer takes a volume of -1 as a query, so invalid
    // factors change nothing.
    const Case cases[] = {
        {1.0, 128}, {0.5, 64}, {0.375, 48}, {0.999, 127}, {0.0, 0}, {2.0, 128}, {-0.5, -1}, {NAN, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kite::MixerLevel(c.factor), c.level) << c.factor;
}
