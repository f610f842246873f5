#include "base/FileUtil.h"
#include "base/StoreKey.h"

#include <gtest/gtest.h>

#include <climits>

// Saved games are read back by key names, so the keys built without printf
// must be exactly the text the format strings gave.
TEST(StoreKeyTest, KeysAreTheTextOfTheFormatStrings)
{
    const char* bases[] = {"SF", "I.OTSID", "SNAME_", "gear_rod_id_", "", "mScreenSelect->mID"};
    const int numbers[] = {0, 7, -1, 10, 1999, 1000123, INT_MAX, INT_MIN};
    for (const char* base : bases)
        for (int a : numbers) {
            EXPECT_EQ(IndexedKey(base, a), FormatString("%s_%d", base, a));
            for (int b : numbers)
                EXPECT_EQ(IndexedKey(base, a, b), FormatString("%s_%d_%d", base, a, b));
        }
    EXPECT_EQ(IndexedKey("SNAME_", 5), "SNAME__5");
    EXPECT_EQ(IndexedKey("S10", 3005, 12), "S10_3005_12");
    const std::string longBase(300, 'k');
    EXPECT_EQ(IndexedKey(longBase, -42, 3), longBase + "_-42_3");
}
