// The temporary tile buffer keeps its block unless it is too small or too
// wasteful.

#include "paintcore/memory/image/il_tile_buffer.h"
#include "paintcore/memory/image/il_data_type.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TileBuffer, KeepsItsBlockWithinTheSlack)
{
    ilTileBuffer buffer(ilUInt16, 100, 10, 1, 4);
    EXPECT_EQ(buffer.getCapacity(), 8000);
    EXPECT_EQ(buffer.getRowBytes(), 200);
    void* first = buffer.getData();
    ASSERT_NE(first, nullptr);
    buffer.setXcount(90);  // wastes 800 bytes: kept
    EXPECT_EQ(buffer.getData(), first);
    EXPECT_EQ(buffer.getCapacity(), 8000);
    buffer.resize(10, 10, 1, 4);  // wastes 7200 bytes: replaced
    EXPECT_EQ(buffer.getCapacity(), 800);
    buffer.resize(100, 100, 1, 4);  // too small: replaced
    EXPECT_EQ(buffer.getCapacity(), 80000);
}

TEST(TileBuffer, CallersBlockIsUsedAndFreedOnce)
{
    void* block = std::malloc(64);
    ilTileBuffer buffer(block, ilUInt8, 4, 4, 1, 4);
    EXPECT_EQ(buffer.getData(), block);
    buffer.setXcount(2);  // smaller: the caller's block stays
    EXPECT_EQ(buffer.getData(), block);
}
