/*
 * Pins the random generator to a known sequence, to repeatability after reseeding and to its
 * range.
 */
#include "base/Random.h"

#include <gtest/gtest.h>

TEST(Random, FifteenBitSequenceFromSeedOne)
{
    // From seed 1, 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41.
    Kite::SRand(1);
    // x = x * 214013 + 2531011; result (x >> 16) & 0x7FFF
    EXPECT_EQ(Kite::Rand(), 41);
    EXPECT_EQ(Kite::Rand(), 18467);
    EXPECT_EQ(Kite::Rand(), 6334);
    Kite::SRand(101);
    int a = Kite::Rand();
    Kite::SRand(101);
    EXPECT_EQ(Kite::Rand(), a);
    for (int i = 0; i < 1000; ++i) {
        int r = Kite::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Kite::kRandMax);
    }
}
