// Tile buffers are whole pages of the paint core's page allocator.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_table.h"
#include "paintcore/memory/tiled/tiled_typed.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kyTiledImage;

TEST(TiledMemory, EveryFilledTileTakesOnePageAndGivesItBack)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    ASSERT_TRUE(PCoreMemIsStarted());
    // The baseline is read after startup, so whatever the allocator already counts drops out of
    // both comparisons below.
    const size_t before = PCoreMemUsedBytes();
    {
        Ref<Tile> mask = TypedTileNode<unsigned char>().makeTile(Filled);
        Ref<Tile> colour = TypedTileNode<kyImage::Byte4>().makeTile(Filled);
        ASSERT_TRUE(mask && colour);
        // A mask tile needs only 128 * 128 = 16384 bytes but still costs a full page, hence two
        // pages for two tiles.
        EXPECT_EQ(PCoreMemUsedBytes() - before, 2u * 65536u);
        std::memset(colour->data(), 0x5a, static_cast<size_t>(colour->dataBytes()));
        std::memset(mask->data(), 0x5a, static_cast<size_t>(mask->dataBytes()));
    }
    // Both references ended with the inner block.
    EXPECT_EQ(PCoreMemUsedBytes(), before);
}
