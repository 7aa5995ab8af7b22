// The tiled-image adapter: il tile reads, writes, fills, copies and pages
// over a sparse tiled image.

#include "tiled_fixture.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace kyTiledImage;
using namespace tiledtest;

namespace {

// The same box is passed as the box to read and as the buffer's box, so the result is packed row
// by row with no gap: pixel (x + i, y + j) is at index j * nx + i. A failed read is recorded as a
// test failure, but the vector is still returned.
std::vector<uint32_t> readBox(ilKYTiledImage& image, int x, int y, int nx, int ny)
{
    // The filler is a value the tests do not expect, so a pixel the read leaves untouched shows up
    // in the comparison. The cast comes before the multiplication so that the product is formed in
    // size_t rather than int.
    std::vector<uint32_t> out(static_cast<size_t>(nx) * ny, 0xdeadbeefu);
    EXPECT_EQ(image.readTile(x, y, 0, nx, ny, 1, out.data(), x, y, 0, nx, ny, 1), 0);
    return out;
}

// This is bytes4(1, 2, 3, 4) seen as one little-endian word: channel 0 is the lowest byte and
// channel 3, the alpha, is the highest.
const uint32_t kFillWord = 0x04030201u;

}  // namespace

TEST(TiledAdapter, ADefaultImageIsEmptyTransparentBlack)
{
    ilKYTiledImage image;
    EXPECT_EQ(image.getXsize(), 0);
    EXPECT_EQ(image.getYsize(), 0);
    EXPECT_EQ(image.getZsize(), 1);
    EXPECT_EQ(image.getCsize(), 4);
    EXPECT_EQ(image.getDataType(), ilUInt8);
    EXPECT_EQ(image.getColorModel(), 5);
    EXPECT_STREQ(image.getClassName(), "ilKYTiledImage");
    EXPECT_TRUE(image.isDerivedFrom(&ilImage::classInfo));
    int px, py, pz, pc;
    image.getPageSize(px, py, pz, pc);
    EXPECT_EQ(px, 128);
    EXPECT_EQ(py, 128);
    // The image has no pixels at all, yet a read at negative coordinates succeeds and gives the
    // fill value for each of the 4 * 2 pixels.
    EXPECT_EQ(readBox(image, -3, 5, 4, 2), std::vector<uint32_t>(8, 0u));
}

TEST(TiledAdapter, AOnePixelWriteMakesOneFilledTile)
{
    // 500 x 300 pixels need 4 x 3 tiles, which is where the 11 empty tiles plus one filled tile
    // below come from. Pixel (200, 150) lies in tile (1, 1).
    ilKYTiledImage image(500, 300, 1, 4, bytes4(1, 2, 3, 4));
    const uint32_t pixel = 0x80402010u;
    EXPECT_EQ(image.writeTile(200, 150, 0, 1, 1, 1, &pixel, 200, 150, 0, 1, 1, 1), 0);
    EXPECT_EQ(tileCounts(image), (std::vector<int>{11, 0, 1}));
    // Both neighbours lie in the tile that was just allocated, so this checks that a new buffer is
    // set to the fill value before the pixel goes in.
    const auto around = readBox(image, 199, 150, 3, 1);
    EXPECT_EQ(around, (std::vector<uint32_t>{kFillWord, pixel, kFillWord}));
}

TEST(TiledAdapter, CopyingAnAllFillSourceLeavesNoTile)
{
    ilKYTiledImage image(300, 200, 1, 4, bytes4(1, 2, 3, 4));
    std::vector<uint32_t> noise(300 * 200);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint32_t>(i * 40503u);
    // The noise gives all 3 x 2 tiles their own buffers first. Without this step the copy below
    // would start from empty tiles and prove nothing about giving buffers up.
    ASSERT_EQ(image.writeTile(0, 0, 0, 300, 200, 1, noise.data(), 0, 0, 0, 300, 200, 1), 0);
    EXPECT_EQ(tileCounts(image)[Filled], 6);

    std::vector<uint32_t> flat(300 * 200, kFillWord);
    ilMemoryImg source(flat.data(), ilSize(300, 200, 1, 4), ilUInt8, ilInterleaved);
    // The last argument sets the direction: 1 copies from the other image into this one, 0 copies
    // out of this one.
    EXPECT_EQ(image.copyTile(0, 0, 0, 300, 200, 1, &source, 0, 0, 0, nullptr, 1), 0);
    // Pixels equal to the fill value need no storage, so the tiles return to Empty rather than
    // Solid. That includes the edge tiles, which the 300 x 200 box covers only in part.
    EXPECT_EQ(tileCounts(image), (std::vector<int>{6, 0, 0}));
    EXPECT_EQ(readBox(image, 0, 0, 300, 200), flat);
}

TEST(TiledAdapter, CopiesInComeThroughBlocksAndUniformTilesTurnSolid)
{
    // Larger than one 512 block each way, with uneven remainders.
    const int w = 700, h = 530;
    // Columns 0 to 255 of the source keep this one value; the loop gives the columns from 256 on
    // values that change from pixel to pixel.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0x11111111u);
    for (int y = 0; y < h; ++y)
        for (int x = 256; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(x * 7 + y * 131);
    ilMemoryImg source(pixels.data(), ilSize(w, h, 1, 4), ilUInt8, ilInterleaved);
    // The image is larger than the source by the offset (40, 10), so source pixels and tiles do
    // not line up and the copy has to split its blocks across tile borders.
    ilKYTiledImage image(w + 40, h + 10, 1, 4, bytes4(0, 0, 0, 0));
    ASSERT_EQ(image.copyTile(40, 10, 0, w, h, 1, &source, 0, 0, 0, nullptr, 1), 0);
    const auto back = readBox(image, 40, 10, w, h);
    EXPECT_EQ(back, pixels);
    // Tile column 1 lies wholly inside the uniform band on the left.
    EXPECT_EQ(image.getTiledImage()->container().nodeAt(Point{1, 1})->kind(), Solid);
}

TEST(TiledAdapter, FillsMakeSolidTilesWhereWhollyCoveredAndSpareTheKeepBox)
{
    // The manager is declared before the image so that it is destroyed after it: the image's tiles
    // must give their pages back while this manager is still installed. The other tests that count
    // pages keep the same order.
    CountingManager pages;
    ilKYTiledImage image(384, 128, 1, 4, bytes4(1, 2, 3, 4));
    const uint32_t value = 0xccddeeffu;
    ASSERT_EQ(image.fillTile(0, 0, 0, 320, 128, 1, &value), 0);
    // The fill is 320 wide: tiles 0 and 1 are covered whole and turn Solid, while tile 2 gets 64
    // of its 128 columns and needs a buffer. The page count of 1 shows that solid tiles take no
    // page from the manager.
    EXPECT_EQ(tileCounts(image), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(pages.pagesInUse, 1);

    const uint32_t other = 7;
    const ilTile keep(10, 10, 0, 5, 5, 1);
    // Tile 0 is Solid at this point, and a partial fill has to keep its old colour outside the 20
    // x 20 box and inside the keep box. The keep box spans 10 to 14 each way, so (12, 12) stays
    // and (9, 12), just left of it, changes.
    ASSERT_EQ(image.fillTile(0, 0, 0, 20, 20, 1, &other, nullptr, &keep), 0);
    EXPECT_EQ(readBox(image, 12, 12, 1, 1)[0], value);
    EXPECT_EQ(readBox(image, 9, 12, 1, 1)[0], other);
}

TEST(TiledAdapter, PagesLieOverTheirTilesBuffers)
{
    ilKYTiledImage image(512, 512, 1, 4, bytes4(9, 9, 9, 9));
    ilPageRequest requests[2];
    // Each request names a page by its first pixel. (128, 0) is tile (1, 0) and (256, 384) is tile
    // (2, 3).
    requests[0].x = 128, requests[0].y = 0;
    requests[1].x = 256, requests[1].y = 384;
    ASSERT_EQ(image.lockPages(requests, 0x200, 2), 0);
    for (const ilPageRequest& r : requests) {
        ASSERT_NE(r.page, nullptr);
        EXPECT_TRUE(r.page->isValid());
        const TileNode* node = image.getTiledImage()->container().nodeAt(tileOf(Point{r.x, r.y}));
        // The page must share the tile's address rather than hold a copy; the write through the
        // page further down relies on this to reach the image. Locking an untouched tile also has
        // to give it a buffer full of the fill value.
        EXPECT_EQ(r.page->getData(), node->tilePointer()->constData());
        EXPECT_EQ(wordAt(r.page->getData()), 0x09090909u);
    }
    const uint32_t mark = 0x12345678u;
    // Row 2, column 1 of a page whose rows are 128 pixels of 4 bytes. Added to the page's origin
    // (256, 384), that is image pixel (257, 386).
    std::memcpy(static_cast<uint8_t*>(requests[1].page->getData()) + (2 * 128 + 1) * 4, &mark, 4);
    image.unlockPages(requests, 2);
    // Unlocking clears the page pointer in the request, so a caller has to keep no copy of it.
    EXPECT_EQ(requests[0].page, nullptr);
    EXPECT_EQ(readBox(image, 257, 386, 1, 1)[0], mark);

    ilPageRequest outside;
    // Column 1024 lies beyond the 512 pixel wide image. The lock must fail and leave the page null
    // instead of adding a tile.
    outside.x = 1024;
    EXPECT_NE(image.lockPages(&outside, 0, 1), 0);
    EXPECT_EQ(outside.page, nullptr);
}

TEST(TiledAdapter, WritesHonourTheBuffersBox)
{
    ilKYTiledImage image(64, 64, 1, 4, bytes4(1, 2, 3, 4));
    // The value at buffer column c and row r is 100 + 4 * r + c, so each expected number tells
    // which buffer pixel it came from.
    std::vector<uint32_t> buffer(4 * 4);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = 100 + static_cast<uint32_t>(i);
    // The buffer holds (10, 10, 4, 4); only (11, 11, 2, 2) is written, and a
    // box reaching out of the buffer is clipped to it.
    ASSERT_EQ(image.writeTile(11, 11, 0, 2, 2, 1, buffer.data(), 10, 10, 0, 4, 4, 1), 0);
    // Of the box from 13 to 17 the buffer holds only (13, 13), its last pixel: index 3 * 4 + 3 =
    // 15, value 115. The call still reports success.
    ASSERT_EQ(image.writeTile(13, 13, 0, 5, 5, 1, buffer.data(), 10, 10, 0, 4, 4, 1), 0);
    const auto back = readBox(image, 10, 10, 5, 5);
    const std::vector<uint32_t> expected = {
        kFillWord, kFillWord, kFillWord, kFillWord, kFillWord,  //
        kFillWord, 105,       106,       kFillWord, kFillWord,  //
        kFillWord, 109,       110,       kFillWord, kFillWord,  //
        kFillWord, kFillWord, kFillWord, 115,       kFillWord,  //
        kFillWord, kFillWord, kFillWord, kFillWord, kFillWord,
    };
    EXPECT_EQ(back, expected);
}

TEST(TiledAdapter, WritesAndReadsHonourOrRefuseTheBuffersLayout)
{
    ilKYTiledImage image(16, 16, 1, 4, bytes4(1, 2, 3, 4));
    // One channel (the alpha, channel 3) from a one-channel buffer.
    const int32_t alpha[1] = {3};
    const ilTileConfig alphaOnly(ilUInt8, ilInterleaved, 1, alpha);
    const uint8_t a[2] = {200, 201};
    ASSERT_EQ(image.writeTile(0, 0, 0, 2, 1, 1, a, 0, 0, 0, 2, 1, 1, &alphaOnly), 0);
    // 200 is 0xc8 and 201 is 0xc9. Only the top byte of each word changes; the three other
    // channels keep the fill value.
    EXPECT_EQ(readBox(image, 0, 0, 2, 1), (std::vector<uint32_t>{0xc8030201u, 0xc9030201u}));

    // Float channels are converted to bytes.
    const float f[4] = {9.0f, 8.0f, 7.0f, 6.0f};
    const ilTileConfig floats(ilFloat32, ilInterleaved, 4);
    ASSERT_EQ(image.writeTile(5, 5, 0, 1, 1, 1, f, 5, 5, 0, 1, 1, 1, &floats), 0);
    // The floats are taken as plain byte values with no scaling from a 0 to 1 range: 9.0 becomes
    // byte 9 in channel 0, and reading back gives exactly 6.0 for channel 3.
    EXPECT_EQ(readBox(image, 5, 5, 1, 1)[0], 0x06070809u);
    float back[4] = {};
    ASSERT_EQ(image.readTile(5, 5, 0, 1, 1, 1, back, 5, 5, 0, 1, 1, 1, &floats), 0);
    EXPECT_EQ(back[3], 6.0f);
    uint8_t one = 0;
    ASSERT_EQ(image.readTile(0, 0, 0, 1, 1, 1, &one, 0, 0, 0, 1, 1, 1, &alphaOnly), 0);
    EXPECT_EQ(one, 200);

    // A mirrored coordinate space is refused, and nothing is written.
    ilTileConfig mirrored(ilUInt8, ilInterleaved, 4);
    mirrored.coordSpace = 1;
    const uint32_t pixel = 5;
    EXPECT_EQ(image.writeTile(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1, &mirrored), ilBadLayout);
    // The pixel still holds the fill colour with the alpha written at the start of this test.
    EXPECT_EQ(readBox(image, 0, 0, 1, 1)[0], 0xc8030201u);
}

TEST(TiledAdapter, CopiesOutFillTheOtherBoxAndPlaceThePixels)
{
    ilKYTiledImage image(64, 64, 1, 4, bytes4(1, 2, 3, 4));
    const uint32_t pixel = 0xabcdef01u;
    ASSERT_EQ(image.writeTile(3, 4, 0, 1, 1, 1, &pixel, 3, 4, 0, 1, 1, 1), 0);
    ilMemoryImg target(ilSize(32, 32, 1, 4), ilUInt8, ilInterleaved);
    std::vector<uint32_t> zeros(32 * 32, 0);
    // The target is cleared first so that pixels outside the copied box have a known value to
    // compare with.
    ASSERT_EQ(target.writeTile(0, 0, 0, 32, 32, 1, zeros.data(), 0, 0, 0, 32, 32, 1), 0);
    // This image's (2, 2, 4, 4) lands at the target's (20, 10).
    ASSERT_EQ(image.copyTile(2, 2, 0, 4, 4, 1, &target, 20, 10, 0, nullptr, 0), 0);
    std::vector<uint32_t> out(32 * 32, 0);
    ASSERT_EQ(target.readTile(0, 0, 0, 32, 32, 1, out.data(), 0, 0, 0, 32, 32, 1), 0);
    // The copy moves pixels by (+18, +8), so (3, 4) arrives at column 21, row 12.
    EXPECT_EQ(out[12 * 32 + 21], pixel);
    // Unwritten pixels are copied out as the fill value. (20, 10) and (23, 13) are the opposite
    // corners of the box; (24, 14) and (19, 10) lie just outside and must stay 0.
    EXPECT_EQ(out[10 * 32 + 20], kFillWord);
    EXPECT_EQ(out[13 * 32 + 23], kFillWord);
    EXPECT_EQ(out[14 * 32 + 24], 0u);
    EXPECT_EQ(out[10 * 32 + 19], 0u);
}

TEST(TiledAdapter, NoPageForATileIsReported)
{
    CountingManager pages;
    ilKYTiledImage image(256, 256, 1, 4, bytes4(1, 2, 3, 4));
    // Set after construction, so that only the calls below meet the shortage.
    pages.starved = true;
    const uint32_t pixel = 1;
    EXPECT_EQ(image.writeTile(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1), ilNoMemory);
    ilPageRequest request;
    EXPECT_EQ(image.lockPages(&request, 0x200, 1), ilNoMemory);
    EXPECT_EQ(request.page, nullptr);
    // Whole tiles need no page.
    EXPECT_EQ(image.fillTile(0, 0, 0, 128, 128, 1, &pixel), 0);
    EXPECT_EQ(readBox(image, 0, 0, 1, 1)[0], pixel);
}

TEST(TiledAdapter, ConstructionVariants)
{
    const uint8_t mask[3 * 2] = {1, 2, 3, 4, 5, 6};
    ilKYTiledImage overPixels(3, 2, 1, 1, static_cast<const void*>(mask));
    EXPECT_EQ(overPixels.getTiledImage()->bytesPerPixel(), 1);
    uint8_t back[6] = {};
    ASSERT_EQ(overPixels.readTile(0, 0, 0, 3, 2, 1, back, 0, 0, 0, 3, 2, 1), 0);
    EXPECT_EQ(std::memcmp(back, mask, 6), 0);

    ilKYTiledImage overBox(ilTile(-100, 50, 0, 300, 20, 1), bytes4(0, 0, 0, 0));
    // The sizes give the far edge, not the width of the box: -100 + 300 = 200 and 50 + 20 = 70.
    // The origin is kept in the bounds.
    EXPECT_EQ(overBox.getXsize(), 200);
    EXPECT_EQ(overBox.getYsize(), 70);
    EXPECT_EQ(overBox.getTiledImage()->bounds(), (Rect{-100, 50, 300, 20}));

    std::vector<uint32_t> pixels(40 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i);
    ilMemoryImg source(pixels.data(), ilSize(40, 30, 1, 4), ilUInt8, ilInterleaved);
    source.setFillValue(bytes4(1, 2, 3, 4));
    // The new image takes its size and fill value from the source, while the box names the pixels
    // checked here by its first corner (5, 6) and its last (14, 15).
    ilKYTiledImage copy(&source, ilTile(5, 6, 0, 10, 10, 1));
    EXPECT_EQ(copy.getXsize(), 40);
    EXPECT_EQ(readBox(copy, 5, 6, 1, 1)[0], pixels[6 * 40 + 5]);
    EXPECT_EQ(readBox(copy, 14, 15, 1, 1)[0], pixels[15 * 40 + 14]);
    EXPECT_EQ(wordAt(copy.getTiledImage()->fillValue()), kFillWord);

    // Tiles hold one or four channels; three have no storage and are refused.
    const uint8_t rgb[3] = {1, 2, 3};
    ilKYTiledImage three(4, 4, 1, 3, ilPixel(ilUInt8, 3, rgb));
    EXPECT_EQ(three.getTiledImage(), nullptr);
    // With no tiled image behind the adapter, a write has to report the layout instead of using
    // the null pointer.
    EXPECT_EQ(three.writeTile(0, 0, 0, 1, 1, 1, rgb, 0, 0, 0, 1, 1, 1), ilBadLayout);
}

TEST(TiledAdapter, FillValuesAreTruncatedToTheirLowByte)
{
    ilKYTiledImage image(8, 8, 1, 4, bytes4(0, 0, 0, 0));
    ilPixel fill(ilFloat64, 4, nullptr);
    fill.setChannel(300.7, 0);
    fill.setChannel(-1.5, 1);
    fill.setChannel(255.99, 2);
    fill.setChannel(1e300, 3);
    EXPECT_EQ(image.setFillValue(fill), 0);
    // From channel 0 up: 300.7 is cut to 300 = 0x12c, which leaves 0x2c; -1.5 is cut to -1, which
    // leaves 0xff; 255.99 gives 0xff without rounding up; 1e300 is a multiple of a large power of
    // two, so its low byte is 0.
    EXPECT_EQ(wordAt(image.getTiledImage()->fillValue()), 0x00ffff2cu);
}
