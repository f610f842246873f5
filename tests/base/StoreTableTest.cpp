#include "base/StoreTable.h"

#include <gtest/gtest.h>

#include <string>

// Keys of every length around the hash's 8-byte words, keys that differ in
// one byte or only in length, keys with zero bytes, and enough of them to
// grow the index several times.
TEST(StoreTableTest, EveryKeySetIsFoundAndNoOtherIs)
{
    StoreTable<float> table;
    std::vector<std::string> keys;
    for (int length = 0; length <= 20; ++length)
        keys.push_back(std::string(static_cast<size_t>(length), 'k'));
    keys.push_back(std::string("a\0b", 3));
    keys.push_back(std::string("a\0c", 3));
    for (int slot = 0; slot < 50; ++slot)
        for (int i = 0; i < 100; ++i)
            keys.push_back("S5_" + std::to_string(slot) + "_" + std::to_string(i));
    for (size_t i = 0; i < keys.size(); ++i)
        table.Set(keys[i], static_cast<float>(i));
    ASSERT_EQ(table.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const float* value = table.Find(keys[i]);
        ASSERT_NE(value, nullptr) << keys[i];
        EXPECT_EQ(*value, static_cast<float>(i)) << keys[i];
    }
    for (const char* absent : {"S5_50_0", "S5_0_100", "S6_0_0", "a", "kkkkkkkkkkkkkkkkkkkkk", "S5_0_1 "})
        EXPECT_EQ(table.Find(absent), nullptr) << absent;
    EXPECT_EQ(table.Find(std::string("a\0d", 3)), nullptr);

    // Entries keep the order in which their keys first came.
    size_t i = 0;
    for (const auto& [key, value] : table) {
        EXPECT_EQ(key, keys[i]);
        ++i;
    }
}

TEST(StoreTableTest, ALaterValueReplacesAnEarlierOneOfTheSameKey)
{
    StoreTable<std::string> table;
    table.Reserve(4);
    table.Set("A", "1");
    table.Set("B", "2");
    table.Set("A", "3");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(*table.Find("A"), "3");
    EXPECT_EQ(table.count("B"), 1u);
    table.Clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.Find("A"), nullptr);
    table.Set("A", "4");
    EXPECT_EQ(*table.Find("A"), "4");
}
