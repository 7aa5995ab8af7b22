// Region access of tiled images: the tile walk, region kinds, fills, reads,
// writes, compaction and pixel readers and writers.

#include "tiled_fixture.h"

#include "paintcore/memory/tiled/tiled_iterator.h"
#include "paintcore/memory/tiled/tiled_pixel_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kyTiledImage;
using namespace tiledtest;

namespace {

constexpr uint32_t kFill = 0x01020304u;
constexpr uint32_t kValue = 0xff00ff00u;

// nodeAt does no bounds test, so (tx, ty) must lie inside the image's current grid.
TileKind kindAt(const Image& image, int tx, int ty) { return image.container().nodeAt(Point{tx, ty})->kind(); }

// Gives one word per pixel of r in row-major order. Multiplying the index by an odd number is
// one-to-one modulo 2^32, so no two words of a buffer are equal and a pixel that lands in the
// wrong place shows up in a comparison.
std::vector<uint32_t> pattern(const Rect& r)
{
    std::vector<uint32_t> words(static_cast<size_t>(r.width) * r.height);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(i * 2246822519u + 7);
    return words;
}

}  // namespace

TEST(TiledRegion, TheWalkGoesRowByRowAndFlagsTheBorder)
{
    Image4 image;
    image.setSize(300, 200);
    std::vector<std::pair<int, int>> visited;
    // Pixels 0 to 299 reach column 299 / 128 = 2 and pixels 0 to 199 reach row 1. With only two
    // rows each tile lies in the first or the last one, so all six count as edges.
    for (TypedTileIteratorRect<ConstType> walk(image, Rect{0, 0, 300, 200}); walk.valid(); walk.next()) {
        visited.emplace_back(walk.tile().x, walk.tile().y);
        EXPECT_TRUE(walk.isEdge());
    }
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    EXPECT_EQ(visited, expected);

    // Pixels -256 to 255 cover tiles -2 to 1 both ways, 16 in all. Taking away the border ring
    // leaves the 2 x 2 block of tiles -1 and 0.
    image.setBounds(Rect{-256, -256, 512, 512});
    int inner = 0, count = 0;
    for (TypedTileIteratorRect<Type> walk(image, Rect{-256, -256, 512, 512}); walk.valid(); walk.next()) {
        ++count;
        if (!walk.isEdge()) {
            ++inner;
            EXPECT_TRUE(walk.tile().x == -1 || walk.tile().x == 0);
            EXPECT_EQ(walk.localRect(), kWholeTile);
        }
    }
    EXPECT_EQ(count, 16);
    EXPECT_EQ(inner, 4);

    // Pixel 1000 is in column 7 while the grid ends at column 1, so the clipped range is empty and
    // the walk is over before its first step.
    TypedTileIteratorRect<ConstType> outside(image, Rect{1000, 0, 10, 10});
    EXPECT_FALSE(outside.valid());
}

TEST(TiledRegion, SolidFillsMakeSolidTilesOnlyWhereATileIsWhollyCovered)
{
    CountingManager pages;
    Image4 image;
    image.setSize(384, 128);
    image.setFillValue(&kFill);
    // Two whole tiles and half of a third.
    const Rect r{0, 0, 320, 128};
    // Solid is only a request here: the third tile has 64 covered and 64 uncovered columns, which
    // a single value cannot represent, so it has to become Filled.
    ASSERT_TRUE(setRegionKind(image, r, Solid, true));
    ASSERT_TRUE(fillRegion(image, &kValue, r));
    EXPECT_EQ(kindAt(image, 0, 0), Solid);
    EXPECT_EQ(kindAt(image, 1, 0), Solid);
    EXPECT_EQ(kindAt(image, 2, 0), Filled);
    // Solid tiles take no page, so only the third tile counts.
    EXPECT_EQ(pages.pagesInUse, 1);
    // Row 64 crosses all three tiles. The last 64 pixels still read the fill value because the
    // kind change was asked to preserve what the Empty tile showed.
    const auto row = readWords(image, Rect{0, 64, 384, 1});
    EXPECT_EQ(std::count(row.begin(), row.begin() + 320, kValue), 320);
    EXPECT_EQ(std::count(row.begin() + 320, row.end(), kFill), 64);
}

TEST(TiledRegion, APartialFillKeepsThePixelsAroundIt)
{
    Image4 image;
    image.setSize(128, 128);
    image.setFillValue(&kFill);
    const Rect written{0, 0, 128, 128};
    auto pixels = pattern(written);
    ASSERT_TRUE(setRegionKind(image, written, Filled, true));
    ASSERT_TRUE(writeRegion(image, pixels.data(), written));
    // The tile already holds a pattern and the rectangle leaves a margin of 28 pixels on two
    // sides, so turning it Solid would lose that margin. It must stay Filled.
    ASSERT_TRUE(setRegionKind(image, Rect{0, 0, 100, 100}, Solid, true));
    ASSERT_TRUE(fillRegion(image, &kValue, Rect{0, 0, 100, 100}));
    EXPECT_EQ(kindAt(image, 0, 0), Filled);
    const auto back = readWords(image, written);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const size_t i = static_cast<size_t>(y) * 128 + x;
            ASSERT_EQ(back[i], x < 100 && y < 100 ? kValue : pixels[i]) << x << "," << y;
        }
}

TEST(TiledRegion, WritesReadBackAnywhereInTheGrid)
{
    Image4 image;
    image.setBounds(Rect{-300, -200, 600, 400});
    image.setFillValue(&kFill);
    // The rectangles are the full bounds, one that crosses tile borders on both sides of zero
    // (columns -2 to 1, rows -1 to 1), a single pixel in tile (-1, 0), and exactly tile (-2, -1).
    // Each is read back before the next one overwrites part of it.
    for (const Rect r :
         {Rect{-300, -200, 600, 400}, Rect{-129, -1, 258, 130}, Rect{-5, 7, 1, 1}, Rect{-256, -128, 128, 128}}) {
        const auto pixels = pattern(r);
        ASSERT_TRUE(setRegionKind(image, r, Filled, true));
        ASSERT_TRUE(writeRegion(image, pixels.data(), r));
        EXPECT_EQ(readWords(image, r), pixels) << r.x << "," << r.y;
    }
}

TEST(TiledRegion, ReadsOfUniformCellsGiveTheirValue)
{
    Image4 image;
    image.setSize(256, 128);
    image.setFillValue(&kFill);
    ASSERT_TRUE(setRegionKind(image, Rect{128, 0, 128, 128}, Solid, true));
    ASSERT_TRUE(fillRegion(image, &kValue, Rect{128, 0, 128, 128}));
    // Pixels 120 to 127 lie in the Empty tile and 128 to 135 in the Solid one, so one read takes
    // eight pixels from each kind of uniform cell.
    const auto row = readWords(image, Rect{120, 3, 16, 1});
    EXPECT_EQ(std::count(row.begin(), row.begin() + 8, kFill), 8);
    EXPECT_EQ(std::count(row.begin() + 8, row.end(), kValue), 8);
}

TEST(TiledRegion, PartsOutsideTheGridAreNotTouched)
{
    Image4 image;
    image.setSize(128, 128);
    image.setFillValue(&kFill);
    // The marker value differs from the fill value, so a word that the read skipped can be told
    // from one it wrote.
    std::vector<uint32_t> out(4, 0xabababab);
    readRegion(image, out.data(), Rect{1000, 1000, 2, 2});
    EXPECT_EQ(out, std::vector<uint32_t>(4, 0xabababab));
    // Only column 127 is inside the grid. The output keeps the row length of the full rectangle,
    // so words 0 and 2 are written and words 1 and 3 keep the marker.
    readRegion(image, out.data(), Rect{127, 0, 2, 2});
    EXPECT_EQ(out, (std::vector<uint32_t>{kFill, 0xabababab, kFill, 0xabababab}));
    // A rectangle with no tile in the grid counts as success and changes no node.
    EXPECT_TRUE(setRegionKind(image, Rect{500, 500, 10, 10}, Filled, true));
    EXPECT_EQ(kindAt(image, 0, 0), Empty);
}

TEST(TiledRegion, CompactionDropsOrSolidifiesUniformTilesAndGivesTheirPagesBack)
{
    CountingManager pages;
    Image4 image;
    image.setSize(384, 128);
    image.setFillValue(&kFill);
    const Rect all{0, 0, 384, 128};
    std::vector<uint32_t> pixels(384 * 128);
    // The first tile equals the fill value throughout, the second is uniformly kValue, and the
    // third is kValue except for one pixel at (300, 9). That one pixel is enough to keep the third
    // tile Filled.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 384; ++x)
            pixels[static_cast<size_t>(y) * 384 + x] = x < 128 ? kFill : (x == 300 && y == 9) ? 1u : kValue;
    // Nothing needs preserving, since the write that follows covers every pixel of the three
    // tiles.
    ASSERT_TRUE(setRegionKind(image, all, Filled, false));
    ASSERT_TRUE(writeRegion(image, pixels.data(), all));
    EXPECT_EQ(pages.pagesInUse, 3);
    // The test covers whole tiles even when the rectangle covers a corner.
    ASSERT_TRUE(compactRegion(image, Rect{100, 100, 200, 1}, &kFill));
    EXPECT_EQ(kindAt(image, 0, 0), Empty);
    EXPECT_EQ(kindAt(image, 1, 0), Solid);
    EXPECT_EQ(kindAt(image, 2, 0), Filled);
    EXPECT_EQ(pages.pagesInUse, 1);
    // Compaction may change how tiles are stored but not what they read as: the dropped tile now
    // reads the fill value it used to hold.
    EXPECT_EQ(readWords(image, all), pixels);
}

TEST(TiledRegion, PixelReadersAddressUniformCellsOnceAndFilledTilesByRow)
{
    Image4 image;
    // The grid is three tiles wide: column -1 becomes Solid, column 0 Filled, and column 1 stays
    // Empty.
    image.setBounds(Rect{-128, 0, 384, 128});
    image.setFillValue(&kFill);
    ASSERT_TRUE(setRegionKind(image, Rect{-128, 0, 128, 128}, Solid, true));
    ASSERT_TRUE(fillRegion(image, &kValue, Rect{-128, 0, 128, 128}));
    const Rect filled{0, 0, 128, 128};
    const auto pixels = pattern(filled);
    ASSERT_TRUE(setRegionKind(image, filled, Filled, true));
    ASSERT_TRUE(writeRegion(image, pixels.data(), filled));

    const Ref<PixelReader> reader(new TypedPixelReader<unsigned int>(image, Rect{-100, 0, 300, 128}));
    const void* solid = reader->pixelAddress(-100, 0);
    // Pixels (-100, 0) and (-1, 127) are far apart in the same Solid tile, so equal addresses show
    // that the tile has one stored value.
    EXPECT_EQ(reader->pixelAddress(-1, 127), solid);
    EXPECT_EQ(wordAt(solid), kValue);
    // An Empty tile has no storage of its own, so the reader answers with the address of the
    // image's fill value.
    EXPECT_EQ(wordAt(reader->pixelAddress(150, 3)), kFill);
    EXPECT_EQ(reader->pixelAddress(150, 3), reader->pixelAddress(199, 100));
    const auto* p = static_cast<const uint8_t*>(reader->pixelAddress(5, 6));
    EXPECT_EQ(static_cast<const uint8_t*>(reader->pixelAddress(6, 6)) - p, 4);
    // One row down is 128 pixels * 4 bytes = 512 bytes, whatever the width of the rectangle being
    // read.
    EXPECT_EQ(static_cast<const uint8_t*>(reader->pixelAddress(5, 7)) - p, 512);
    EXPECT_EQ(wordAt(p), pixels[6 * 128 + 5]);
}

TEST(TiledRegion, PixelWritersWriteIntoPrivateFilledTiles)
{
    Image4 image;
    image.setSize(128, 128);
    ASSERT_TRUE(setRegionKind(image, Rect{0, 0, 128, 128}, Filled, false));
    ASSERT_TRUE(fillRegion(image, &kFill, Rect{0, 0, 128, 128}));
    // Assigning the node below shares the tile between both images, which is the case where a
    // writer must copy before it writes.
    Image4 copy;
    copy.setSize(128, 128);
    *copy.container().node(0) = *image.container().node(0);
    {
        // The writer sets the same bounds again, and the write relies on the shared tile still
        // being in the grid afterwards. The block ends the writer before the images are read.
        PixelWriter writer(copy, Rect{0, 0, 128, 128});
        ASSERT_TRUE(writer.ok());
        std::memcpy(writer.pixelAddress(3, 2), &kValue, 4);
    }
    EXPECT_EQ(readWords(copy, Rect{3, 2, 1, 1})[0], kValue);
    EXPECT_EQ(readWords(image, Rect{3, 2, 1, 1})[0], kFill);

    Image4 empty;
    // The image starts without a grid, so the writer's constructor lays one out. Its nodes are
    // Empty, and therefore no pixel has a writable address.
    PixelWriter onEmpty(empty, Rect{0, 0, 10, 10});
    EXPECT_EQ(empty.bounds(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(onEmpty.pixelAddress(1, 1), nullptr);
}
