// Tiles, nodes and images of the tiled-image library: fill values, kind
// changes, copy on write, tile copies and the grid.

#include "tiled_fixture.h"

#include "paintcore/memory/tiled/tiled_iterator.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kyTiledImage;
using namespace tiledtest;

namespace {

// The two colours differ so that a read tells a pixel showing the image's fill value from one held
// by a solid tile.
constexpr uint32_t kFill = 0x11223344u;
constexpr uint32_t kSolid = 0xa0b0c0d0u;

// Takes tile numbers, not pixels. The result of nodeAt is dereferenced unchecked, so the tile must
// lie inside the image's grid.
TileNode& nodeOf(Image& image, int tx, int ty) { return *image.container().nodeAt(Point{tx, ty}); }

// Puts a node into `kind`, with recognisable content.
void makeKind(Image& image, TileNode& node, TileKind kind)
{
    // Empty matches neither branch and leaves the node as it is. The old content need not be
    // preserved, because each branch overwrites it at once. A failed ASSERT here leaves this
    // helper, not the test that called it.
    if (kind == Solid) {
        ASSERT_TRUE(node.setKind(Solid, image, false));
        node.fill(&kSolid);
    } else if (kind == Filled) {
        ASSERT_TRUE(node.setKind(Filled, image, false));
        // Each pixel holds its own index, y * 128 + x, so a value read later tells which pixel of
        // the tile it came from.
        for (uint32_t i = 0; i < kTilePixels; ++i)
            static_cast<uint32_t*>(node.tilePointer()->data())[i] = i;
    }
}

std::vector<uint32_t> tilePixels(const Image& image, const TileNode& node)
{
    std::vector<uint32_t> out(kTilePixels);
    // 512 is the step between rows in bytes: 128 pixels of 4 bytes. The image is passed along
    // because an empty node has no pixels of its own and reads as the image's fill value.
    node.read(out.data(), 512, kWholeTile, image);
    return out;
}

}  // namespace

TEST(TiledImage, UnwrittenPixelsReadTheFillValueAndFollowItsChanges)
{
    Image4 image;
    EXPECT_EQ(image.bounds(), kEmptyRect);
    EXPECT_EQ(wordAt(image.fillValue()), 0u);
    image.setSize(300, 200);
    image.setFillValue(&kFill);
    EXPECT_EQ(image.container().size(), 6);
    // The box crosses column 256 and row 128, so the 50 * 100 pixels are gathered from four tiles.
    const auto inside = readWords(image, Rect{250, 100, 50, 100});
    EXPECT_EQ(std::count(inside.begin(), inside.end(), kFill), 5000);

    makeKind(image, nodeOf(image, 0, 0), Solid);
    const uint32_t other = 0x55667788u;
    image.setFillValue(&other);
    // Solid tiles keep their own colour when the fill value changes; empty ones hold none and show
    // the new value at once.
    EXPECT_EQ(readWords(image, Rect{0, 0, 1, 1})[0], kSolid);
    EXPECT_EQ(readWords(image, Rect{128, 0, 1, 1})[0], other);
}

TEST(TiledImage, KindChangesKeepWhatTheNodeShowedOnlyWhenTheyCan)
{
    // from, to, preserve: whether the new node must read as the old one did.
    const struct {
        TileKind from, to;
        bool preserve, readsAsBefore;
    } cases[] = {
        {Empty, Solid, true, true},    {Empty, Filled, true, true},   {Solid, Filled, true, true},
        {Solid, Empty, true, false},   {Filled, Solid, true, false},  {Filled, Empty, true, false},
        {Empty, Filled, false, false}, {Solid, Filled, false, false},
    };
    for (const auto& c : cases) {
        CountingManager pages;
        Image4 image;
        image.setSize(128, 128);
        image.setFillValue(&kFill);
        TileNode& node = nodeOf(image, 0, 0);
        makeKind(image, node, c.from);
        const auto before = tilePixels(image, node);
        ASSERT_TRUE(node.setKind(c.to, image, c.preserve));
        EXPECT_EQ(node.kind(), c.to) << c.from << "->" << c.to;
        // This also covers the way back: a node that leaves Filled must return its page.
        EXPECT_EQ(pages.pagesInUse, c.to == Filled ? 1 : 0) << c.from << "->" << c.to;
        if (c.readsAsBefore) {
            EXPECT_EQ(tilePixels(image, node), before) << c.from << "->" << c.to;
        }
        if (c.to == Empty) {
            EXPECT_EQ(tilePixels(image, node), std::vector<uint32_t>(kTilePixels, kFill));
        }
    }
}

TEST(TiledImage, ChangingToTheCurrentKindChangesNothing)
{
    for (TileKind kind : {Empty, Solid, Filled}) {
        for (bool preserve : {false, true}) {
            Image4 image;
            image.setSize(128, 128);
            TileNode& node = nodeOf(image, 0, 0);
            makeKind(image, node, kind);
            Tile* tile = node.tilePointer();
            const auto before = tilePixels(image, node);
            ASSERT_TRUE(node.setKind(kind, image, preserve));
            // The tile object itself must stay, even with preserve false, where a real change of
            // kind may drop the content.
            EXPECT_EQ(node.tilePointer(), tile);
            EXPECT_EQ(tilePixels(image, node), before);
        }
    }
}

TEST(TiledImage, WritingASharedTileLeavesTheOtherHolderUnchanged)
{
    Image4 a, b;
    a.setSize(256, 128);
    b.setSize(256, 128);
    makeKind(a, nodeOf(a, 0, 0), Filled);
    // Assigning a node shares the tile instead of copying pixels. The tile sits at (0, 0) in one
    // image and (1, 0) in the other, so it holds no position of its own.
    nodeOf(b, 1, 0) = nodeOf(a, 0, 0);  // share the tile
    Tile* shared = nodeOf(a, 0, 0).tilePointer();
    EXPECT_EQ(nodeOf(b, 1, 0).tilePointer(), shared);

    const uint32_t marker = 0xfefefefeu;
    {
        // The writer has to exist, and be ok, before the node is written: under it the node of b
        // gets a tile of its own, so the fill does not show through a. The rectangle is local to
        // the tile, so its column 3 is column 128 + 3 of b.
        TileNodeWriter writer(&nodeOf(b, 1, 0));
        ASSERT_TRUE(writer.ok());
        nodeOf(b, 1, 0).fillRect(&marker, Rect{3, 4, 5, 6});
    }
    EXPECT_NE(nodeOf(b, 1, 0).tilePointer(), shared);
    EXPECT_EQ(nodeOf(a, 0, 0).tilePointer(), shared);
    EXPECT_EQ(readWords(a, Rect{3, 4, 1, 1})[0], 4u * 128 + 3);
    EXPECT_EQ(readWords(b, Rect{128 + 3, 4, 1, 1})[0], marker);
    // A pixel beside the filled box still holds its old index, so the separated tile was copied
    // with its pixels and not started afresh.
    EXPECT_EQ(readWords(b, Rect{128 + 2, 4, 1, 1})[0], 4u * 128 + 2);

    // Now each node holds its tile alone: a writer copies nothing.
    TileNodeWriter again(&nodeOf(a, 0, 0));
    EXPECT_EQ(nodeOf(a, 0, 0).tilePointer(), shared);
}

TEST(TiledImage, WholeTileCopiesGiveTheSamePixelsWithAnyRowStep)
{
    // A step of 128 pixels equals the tile's own row length, while 200 leaves 72 unused pixels
    // after each row, so whole-tile copies with and without gaps are both run. The comparison
    // leaves the gap out.
    for (int stride : {128, 200}) {
        std::vector<uint32_t> source(static_cast<size_t>(stride) * 128);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint32_t>(i * 2654435761u);
        Image4 image;
        image.setSize(128, 128);
        TileNode& node = nodeOf(image, 0, 0);
        ASSERT_TRUE(node.setKind(Filled, image, false));
        node.writeRect(source.data(), stride * 4, kWholeTile);
        std::vector<uint32_t> back(static_cast<size_t>(stride) * 128, 0);
        node.read(back.data(), stride * 4, kWholeTile, image);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                ASSERT_EQ(back[static_cast<size_t>(y) * stride + x], source[static_cast<size_t>(y) * stride + x]);
    }
}

TEST(TiledImage, OneByteImagesStoreOneBytePixels)
{
    CountingManager pages;
    Image1 mask;
    mask.setSize(130, 3);
    const unsigned char fill = 7;
    mask.setFillValue(&fill);
    // Columns 120 to 129 cross the border at 128, so two tiles get buffers. With preserve set, the
    // pixels around the box go on reading as the fill value 7.
    ASSERT_TRUE(setRegionKind(mask, Rect{120, 0, 10, 3}, Filled, true));
    const unsigned char src[10 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(writeRegion(mask, src, Rect{120, 0, 10, 3}));
    unsigned char out[12 * 3] = {};
    readRegion(mask, out, Rect{119, 0, 12, 3});
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 1);
    // The read starts one column before the box, so out[x - 119] is column x of row 0: out[10] is
    // column 129, the last one written. Row 1 starts at out[12], and out[13] is 0 because the
    // source lists values for its first row only.
    EXPECT_EQ(out[10], 10);
    EXPECT_EQ(out[11], 7);  // beyond the image bounds but inside the grid
    EXPECT_EQ(out[12], 7);
    EXPECT_EQ(out[13], 0);
    EXPECT_EQ(pages.pagesInUse, 2);  // a 16 KB tile still takes one page
}

TEST(TiledImage, ResizingToAnotherGridKeepsTilesWhereTheyWere)
{
    Image4 image;
    image.setSize(256, 128);
    makeKind(image, nodeOf(image, 1, 0), Solid);
    image.setBounds(Rect{-128, 0, 512, 256});
    // Columns -128 to 383 are tiles -1 to 2. The grid now starts one tile further left, so the
    // solid node has to move to another index to stay over pixel 130.
    EXPECT_EQ(image.container().tileRect(), (Rect{-1, 0, 4, 2}));
    EXPECT_EQ(readWords(image, Rect{130, 5, 1, 1})[0], kSolid);
    EXPECT_EQ(readWords(image, Rect{-1, 5, 1, 1})[0], 0u);
    // The same number of tiles keeps every node at its index.
    image.setBounds(Rect{0, 0, 1024, 128});
    // Both grids hold 8 tiles, 4 x 2 before and 8 x 1 now. The solid tile had index 2, in column 1
    // of a grid starting at -1; index 2 is column 2 in the new grid, so here the content shifts on
    // the image.
    EXPECT_EQ(nodeOf(image, 2, 0).kind(), Solid);
}

TEST(TiledImage, SwapExchangesBoundsFillAndTiles)
{
    Image4 a, b;
    a.setSize(128, 128);
    a.setFillValue(&kFill);
    makeKind(a, nodeOf(a, 0, 0), Solid);
    b.setBounds(Rect{-10, -10, 300, 20});
    a.swap(b);
    EXPECT_EQ(a.bounds(), (Rect{-10, -10, 300, 20}));
    EXPECT_EQ(b.bounds(), (Rect{0, 0, 128, 128}));
    EXPECT_EQ(wordAt(b.fillValue()), kFill);
    EXPECT_EQ(nodeOf(b, 0, 0).kind(), Solid);
    // Columns -10 to 289 touch 4 tiles and rows -10 to 9 touch 2.
    EXPECT_EQ(a.container().size(), 8);
}

TEST(TiledImage, MakeTileGivesNoTileForOtherKinds)
{
    TypedTileNode<kyImage::Byte4> node;
    EXPECT_FALSE(node.makeTile(Empty));
    EXPECT_FALSE(node.makeTile(static_cast<TileKind>(3)));
    // A solid tile stores a single pixel, a filled one 128 * 128 of them.
    EXPECT_EQ(node.makeTile(Solid)->dataBytes(), 4);
    EXPECT_EQ(node.makeTile(Filled)->dataBytes(), 65536);
    EXPECT_EQ(TypedTileNode<unsigned char>().makeTile(Filled)->dataBytes(), 16384);
}

TEST(TiledImage, NoPageForAFilledTileIsReportedAndLeavesTheNodeAsItWas)
{
    CountingManager pages;
    Image4 image;
    image.setSize(256, 128);
    makeKind(image, nodeOf(image, 0, 0), Solid);
    pages.starved = true;
    EXPECT_FALSE(nodeOf(image, 0, 0).setKind(Filled, image, true));
    EXPECT_EQ(nodeOf(image, 0, 0).kind(), Solid);
    EXPECT_EQ(readWords(image, Rect{5, 5, 1, 1})[0], kSolid);
    EXPECT_FALSE(setRegionKind(image, Rect{0, 0, 256, 128}, Filled, true));
    EXPECT_EQ(nodeOf(image, 1, 0).kind(), Empty);

    // A shared filled tile that cannot be copied is not written.
    pages.starved = false;
    makeKind(image, nodeOf(image, 1, 0), Filled);
    // From here both nodes hold the one index-numbered tile, so a write to either needs a fresh
    // page for its copy.
    nodeOf(image, 0, 0) = nodeOf(image, 1, 0);
    pages.starved = true;
    const uint32_t marker = 1;
    std::vector<uint32_t> source(4, marker);
    EXPECT_FALSE(writeRegion(image, source.data(), Rect{0, 0, 2, 2}));
    // This is the first pixel of the shared tile. It would read 1 if the refused write had reached
    // the buffer.
    EXPECT_EQ(readWords(image, Rect{128, 0, 1, 1})[0], 0u);
    EXPECT_EQ(nodeOf(image, 0, 0).tilePointer(), nodeOf(image, 1, 0).tilePointer());

    // Replacing a shared tile by a uniform one needs no page and no copy.
    EXPECT_TRUE(setRegionKind(image, Rect{0, 0, 128, 128}, Solid, true));
    EXPECT_TRUE(fillRegion(image, &marker, Rect{0, 0, 128, 128}));
    EXPECT_EQ(readWords(image, Rect{0, 0, 1, 1})[0], marker);
    EXPECT_EQ(readWords(image, Rect{128, 0, 1, 1})[0], 0u);
}
