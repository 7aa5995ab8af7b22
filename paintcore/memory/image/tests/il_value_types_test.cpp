// Data types, pixel values, boxes, page walks and coordinate spaces.

#include "paintcore/memory/image/il_coord_space.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_page_iterator.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/memory/image/il_tile_config.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <utility>
#include <vector>

// Expected sizes and ranges sit in one table, including rows for ilAnyType and for 3, which have
// no size and an empty range.
TEST(DataTypes, SizesAndRanges)
{
    struct Row {
        int type;
        // Nine elements make ilBit round up: 9 bits need 2 bytes, where 8 would fit in one.
        int bytesFor9;
        double min, max;
    };
    const Row rows[] = {
        {ilBit, 2, 0, 1},
        {ilUInt8, 9, -128, 255},  // the minimum of unsigned bytes is -128 on purpose
        {ilInt8, 9, -128, 127},
        {ilUInt16, 18, 0, 65535},
        {ilInt16, 18, -32768, 32767},
        {ilUInt32, 36, 0, 4294967295.0},
        {ilInt32, 36, -2147483648.0, 2147483647.0},
        {ilFloat32, 36, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)},
        {ilFloat64, 72, -DBL_MAX, DBL_MAX},
        {ilAnyType, 0, 0, 0},
        {3, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // The streamed type tells which row failed, since EXPECT_EQ lets the loop go on.
        EXPECT_EQ(typeBytes(r.type, 9), r.bytesFor9) << r.type;
        EXPECT_EQ(typeMin(r.type), r.min) << r.type;
        EXPECT_EQ(typeMax(r.type), r.max) << r.type;
    }
    EXPECT_EQ(typeBytes(ilFloat64, 3), 24);
    EXPECT_EQ(typeBytes(ilAnyType, 5), 0);
}

TEST(Pixel, SetChannelWrapsWithoutClamping)
{
    struct Case {
        int type;
        double value;
        double readBack;
    };
    // Integer types keep the low bits: 300 - 256 = 44, 200 - 256 = -56, 40000 - 65536 = -25536.
    // For ilBit, 0.7 truncates to 0, while -2.5 truncates to the nonzero -2 and reads back as 1.
    // The float row expects 0.1 after rounding to single precision.
    const Case cases[] = {
        {ilUInt8, -128.0, 128},  {ilUInt8, 300.0, 44},       {ilInt8, 200.0, -56},
        {ilUInt16, -1.0, 65535}, {ilInt16, 40000.0, -25536}, {ilUInt32, -1.0, 4294967295.0},
        {ilBit, 0.7, 0},         {ilBit, -2.5, 1},           {ilFloat32, 0.1, static_cast<double>(0.1f)},
    };
    for (const Case& c : cases) {
        ilPixel p(c.type, 1);
        p.setChannel(c.value, 0);
        EXPECT_EQ(p.getChannel(0), c.readBack) << c.type << " " << c.value;
    }
}

TEST(Pixel, ChannelCountGrowsAndReadsClamp)
{
    ilPixel any(ilAnyType, 0);
    // Writing channel 3 of an untyped, empty pixel fixes its type as ilFloat64 and raises the
    // count to 4.
    any.setChannel(0.5, 3);
    EXPECT_EQ(any.getType(), ilFloat64);
    EXPECT_EQ(any.getCount(), 4);
    EXPECT_EQ(any.getChannel(3), 0.5);

    const uint8_t bytes[4] = {1, 2, 3, 4};
    ilPixel p(ilUInt8, 4, bytes);
    // Reads clamp the index: 7 gives the last channel, -2 the first.
    EXPECT_EQ(p.getChannel(7), 4);
    EXPECT_EQ(p.getChannel(-2), 1);
    p.setChannel(9, -1);  // ignored
    EXPECT_EQ(p.getCount(), 4);

    // A channel beyond the 32 bytes of storage never writes outside the pixel.
    ilPixel wide(ilFloat64, 4);
    // Four doubles fill the 32 bytes; channel 6 would start at byte 48.
    wide.setChannel(1.0, 6);
    EXPECT_EQ(wide.getChannel(6), 0);
}

TEST(Pixel, ConvertRepeatsTheLastChannelAndMayReadItself)
{
    const uint8_t bytes[2] = {10, 200};
    ilPixel p(ilUInt8, 2, bytes);
    // Source and destination are the same object. The first 16-bit result covers the byte that
    // held 200, so the source values must be read before they are overwritten.
    p.convertFrom(p, ilInt16, 4);
    EXPECT_EQ(p.getType(), ilInt16);
    EXPECT_EQ(p.getChannel(0), 10);
    EXPECT_EQ(p.getChannel(3), 200);
    // Entry i names the source channel for destination channel i, so channel 0 takes the 200.
    const int order[2] = {1, 0};
    ilPixel swapped;
    swapped.convertFrom(p, ilUInt8, 2, order);
    EXPECT_EQ(swapped.getChannel(0), 200);
    EXPECT_EQ(swapped.getChannel(1), 10);
    EXPECT_TRUE(swapped.notEquals(p));
}

TEST(Boxes, UniteIntersectAndDifference)
{
    const ilTile box(1, 2, 0, 3, 4, 1);
    EXPECT_EQ(ilTile::unite(ilTile(), box), box);
    EXPECT_TRUE(ilTile::intersect(box, ilTile(10, 10, 0, 2, 2, 1)).empty());

    // The hole covers x and y from 2 to 5. Full-width strips come first, then the sides of the
    // middle rows: 20 + 40 + 8 + 16 = 84 pixels, which is 100 - 16. The comparison below also
    // fixes this order.
    ilTileDifference diff(ilTile(0, 0, 0, 10, 10, 1), ilTile(2, 2, 0, 4, 4, 1));
    std::vector<ilTile> parts;
    while (diff.next())
        parts.push_back(diff.result);
    const std::vector<ilTile> expected = {
        ilTile(0, 0, 0, 10, 2, 1),  // below in y
        ilTile(0, 6, 0, 10, 4, 1),  // above in y
        ilTile(0, 2, 0, 2, 4, 1),   // left
        ilTile(6, 2, 0, 4, 4, 1),   // right
    };
    EXPECT_EQ(parts, expected);

    ilTileDifference inside(ilTile(3, 3, 0, 1, 1, 1), ilTile(0, 0, 0, 10, 10, 1));
    EXPECT_EQ(inside.next(), 0);
    // Subtracting an empty box yields the whole first box once.
    ilTileDifference emptyB(box, ilTile());
    ASSERT_EQ(emptyB.next(), 1);
    EXPECT_EQ(emptyB.result, box);
    EXPECT_EQ(emptyB.next(), 0);
}

TEST(PageWalk, VisitsEveryPageOfTheBox)
{
    ilPageIterator pages;
    // 300 pixels need three 128-wide columns and 200 need two rows; all four channels share a
    // page, giving 6 pages.
    pages.init(ilTile(0, 0, 0, 300, 200, 1), 128, 128, 1, 4, 4, nullptr, false);
    EXPECT_EQ(pages.getPageCount(), 6);
    std::vector<std::pair<int, int>> origins;
    while (pages.next())
        origins.emplace_back(pages.x, pages.y);
    // x advances fastest, and origins are page corners.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {128, 0}, {256, 0}, {0, 128}, {128, 128}, {256, 128}};
    EXPECT_EQ(origins, expected);
}

TEST(PageWalk, ChannelListSkipsUnlistedChannelPages)
{
    const int32_t channels[2] = {0, 5};
    ilTileConfig config(ilUInt8, ilSeparate, 2, channels);
    ilPageIterator pages;
    // Two channels per page put page starts at 0, 2 and 4. Channels 0 and 5 fall on pages 0 and 4,
    // so page 2 is skipped.
    pages.init(ilTile(0, 0, 0, 10, 10, 1), 16, 16, 1, 2, 6, &config, false);
    std::vector<int> channelPages;
    while (pages.next())
        channelPages.push_back(pages.c);
    EXPECT_EQ(channelPages, (std::vector<int>{0, 4}));
}

TEST(CoordinateSpaces, MappingBetweenSpaces)
{
    // Only y mirrors, within height 10: 10 - 0 - 1 = 9.
    const ilTile mapped = mapBox(ilTile(0, 0, 0, 1, 1, 1), 1, 4, 20, 10);
    EXPECT_EQ(mapped, ilTile(0, 9, 0, 1, 1, 1));
    EXPECT_EQ(isMirroring(1, 4), 1);
    EXPECT_EQ(isMirroring(1, 3), 0);
    EXPECT_EQ(transformSpace(4, true, false, false), 3);
    EXPECT_EQ(transformSpace(0, false, true, true), 5);  // 0 behaves as 4: flip y gives 1, transposed 5

    // From a space where Y varies fastest, the axes swap first, then the
    // rows mirror because the origins lie at opposite edges.
    EXPECT_EQ(mapBox(ilTile(1, 2, 0, 3, 4, 1), 5, 4, 10, 10), ilTile(2, 6, 0, 4, 3, 1));

    int x = 0, y = 0;
    // A point must land where the one-pixel box above does.
    mapPoint(x, y, 1, 4, 20, 10);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 9);
}

TEST(TileConfig, ChannelMaps)
{
    const int32_t list[3] = {2, -1, 2};
    ilTileConfig config(ilUInt8, ilInterleaved, 3, list);
    EXPECT_EQ(config.channelAt(0), 2);
    EXPECT_EQ(config.channelAt(3), -1);
    // The inverse is indexed by image channel and holds buffer channels, with -1 where none maps.
    int inverse[4];
    config.inverseChannelMap(4, inverse);
    EXPECT_EQ(inverse[0], -1);
    EXPECT_EQ(inverse[2], 2);  // a later buffer channel wins
    EXPECT_FALSE(config.hasDistinctChannels());
    // Without a list, channels run on from the offset: 1 + 1 = 2.
    ilTileConfig plain(ilUInt8, ilInterleaved, 2, nullptr, 1);
    EXPECT_EQ(plain.channelAt(1), 2);
    EXPECT_TRUE(plain.hasDistinctChannels());
}
