#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "installer/libraries/payload/guarded_memory.h"
#include "installer/libraries/payload/hash_table.h"
#include "installer/libraries/payload/payload_string.h"

using namespace payload;

namespace {

TEST(GuardedMemory, RoundsToEightBytesAndCountsWhatItHolds)
{
    const std::size_t bytes = guardedBytesHeld();
    const std::size_t blocks = guardedBlocksHeld();
    unsigned char* data = static_cast<unsigned char*>(guardedAllocate(5));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(data, data + 8), std::vector<unsigned char>(8, 0));
    EXPECT_EQ(guardedBytesHeld() - bytes, 8 + kGuardOverheadBytes);  // 32 heap bytes
    EXPECT_EQ(guardedBlocksHeld() - blocks, 1u);
    EXPECT_EQ(guardedRelease(data), 8u);
    EXPECT_EQ(guardedBytesHeld(), bytes);
    EXPECT_EQ(guardedBlocksHeld(), blocks);
    EXPECT_EQ(guardedRelease(nullptr), 0u);
}

TEST(GuardedMemoryDeathTest, DamagedGuardsAbort)
{
    EXPECT_DEATH(
        {
            unsigned char* data = static_cast<unsigned char*>(guardedAllocate(5));
            data[8] = 0;  // first byte of the trailing guard
            guardedRelease(data);
        },
        "trailing guard");
    EXPECT_DEATH(
        {
            unsigned char* data = static_cast<unsigned char*>(guardedAllocate(5));
            data[-16] = 0;
            guardedRelease(data);
        },
        "leading guard");
}

TEST(StringKeyHash, LongKeysHashByTheirFirstFourBytes)
{
    EXPECT_EQ(stringKeyHash("default"), 0x61666564u);  // "defa" little-endian
    EXPECT_EQ(stringKeyHash("default"), stringKeyHash("defaZZZZ"));
    EXPECT_EQ(stringKeyHash("ab"), 0x6162u);
    // Short keys fold their bytes in as signed values.
    EXPECT_EQ(stringKeyHash("\xE9"), 0xFFFFFFE9u);
}

struct StringTable : ::testing::Test {
    HashTable* table = hashCreate(17, stringKeyTraits());
    std::vector<PayloadString*> keys;
    ~StringTable() override
    {
        hashDestroy(table);
        for (PayloadString* k : keys)
            pstrFree(k);
    }
    PayloadString* key(const char* text)
    {
        keys.push_back(pstrNewUtf8(text));
        return keys.back();
    }
    std::string order()
    {
        std::string out;
        for (HashIterator it = hashBegin(table); it != hashEnd(table); it = hashNext(it))
            out += std::string(pstrText(static_cast<PayloadString*>(hashKeyAt(it)))) + "=" +
                   static_cast<const char*>(hashValueAt(it)) + " ";
        return out;
    }
};

TEST_F(StringTable, KeysAreCopiedAndEqualKeysReplaceTheValue)
{
    char one[] = "1", two[] = "2", three[] = "3";
    PayloadString* k = key("config");
    hashInsert(table, k, one);
    pstrSetUtf8(k, "changed");  // the table holds its own copy
    hashInsert(table, key("config"), two);
    hashInsert(table, key("data"), three);
    EXPECT_EQ(hashCount(table), 2u);
    EXPECT_STREQ(static_cast<char*>(hashValue(table, key("config"))), "2");
    EXPECT_FALSE(hashContains(table, key("changed")));
    EXPECT_TRUE(hashRemove(table, key("config")));
    EXPECT_FALSE(hashRemove(table, key("config")));
    EXPECT_EQ(order(), "data=3 ");
}

TEST_F(StringTable, IteratesBucketsUpwardsAndChainsInInsertionOrder)
{
    // "defaXYZ1" and "defaXYZ2" share bucket 9; "b" goes to bucket 13.
    char v[] = "v";
    for (const char* name : {"b", "defaXYZ1", "defaXYZ2"})
        hashInsert(table, key(name), v);
    EXPECT_EQ(order(), "defaXYZ1=v defaXYZ2=v b=v ");
    HashTable* copy = hashCopy(table);
    EXPECT_EQ(hashCount(copy), 3u);
    EXPECT_TRUE(hashContains(copy, key("defaXYZ2")));
    hashDestroy(copy);
}

TEST(PlainTable, WithoutTraitsKeysArePointers)
{
    HashTable* table = hashCreate(3, nullptr);
    char a[] = "same", b[] = "same";
    hashInsert(table, a, a);
    EXPECT_TRUE(hashContains(table, a));
    EXPECT_FALSE(hashContains(table, b));
    hashDestroy(table);
}

}  // namespace
