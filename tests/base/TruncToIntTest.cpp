/*
 * Pins the float-to-int conversion at the edges where a plain C++ cast is undefined: values
 * outside the int range, infinities and NaN.
 */
#include "base/TruncToInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

// Each row gives an input and the exact int wanted. 2147483646.9 is still in range and is cut to
// INT_MAX - 1, while 2147483648.0 is one too many and stops at INT_MAX.
TEST(TruncToInt, CutsTowardZeroAndSaturates)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483646.9, INT_MAX - 1},
        {2147483647.0, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483649.5, INT_MIN},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
}

TEST(TruncToInt, FloatsConvertTheSameWay)
{
    EXPECT_EQ(TruncToInt(1e30f), INT_MAX);
    EXPECT_EQ(TruncToInt(-1e30f), INT_MIN);
    EXPECT_EQ(TruncToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // -7.75 is exact as a float, so only the cut toward zero is tested.
    EXPECT_EQ(TruncToInt(-7.75f), -7);
    // The largest float below 2^31 fits an int and is kept.
    EXPECT_EQ(TruncToInt(2147483520.0f), 2147483520);
}
