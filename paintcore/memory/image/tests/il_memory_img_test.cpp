// In-memory images: layout and buffer, tile reads, writes and fills, copies
// between images, following the input, and seed chains.

#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

ilPixel bytePixel(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t v[4] = {a, b, c, d};
    return ilPixel(ilUInt8, 4, v);
}

// A one-channel byte image of w x h holding 1, 2, 3, ... row by row.
ilMemoryImg* countingImage(int w, int h)
{
    // The new image starts without a reference, so the caller must put it in an ilImageRef or make
    // it another image's seed.
    auto* image = new ilMemoryImg(ilSize(w, h, 1, 1), ilUInt8, ilInterleaved);
    std::vector<uint8_t> data(static_cast<size_t>(w * h));
    std::iota(data.begin(), data.end(), 1);
    // Goes through the tile interface instead of the buffer. Pixel (x, y) ends up as y * w + x +
    // 1.
    image->writeTileBox(0, 0, 0, w, h, 1, data.data());
    return image;
}

}  // namespace

TEST(MemoryImage, LayoutAndBuffer)
{
    ilMemoryImg image(ilSize(4, 3, 1, 4), ilUInt8, ilInterleaved);
    EXPECT_EQ(image.getColorModel(), 5);
    int px, py, pz, pc;
    // The image is one single page, so the page size is that of all pixels: 4 * 3 * 1 * 4 = 48
    // bytes. The four outputs multiply to the same number because a channel takes one byte.
    EXPECT_EQ(image.getPageSize(px, py, pz, pc), 48);
    EXPECT_EQ(px * py * pz * pc, 48);
    EXPECT_NE(image.getBuffer(), nullptr);
    EXPECT_TRUE(image.ownsBuffer());
    EXPECT_STREQ(image.getClassName(), "Memory");
    EXPECT_EQ(image.getImageKind(), 1);

    // An image without a size has nothing to lay out, and its refresh fails with 7.
    ilMemoryImg unusable;
    EXPECT_EQ(unusable.refresh(), 7);
}

TEST(MemoryImage, CallersBufferIsKept)
{
    std::vector<uint8_t> mine(64, 0);
    ilMemoryImg image(mine.data(), ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved);
    // The narrower layout still fits the caller's 64 bytes. The image must go on using that memory
    // and must not replace it with its own.
    image.setXsize(2);
    EXPECT_EQ(image.getBuffer(), mine.data());
    EXPECT_FALSE(image.ownsBuffer());

    ilMemoryImg owned(ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved);
    owned.refresh();
    // Grows the width from 4 to 64, which the first buffer of 16 bytes cannot hold. After the
    // refresh the page is 64 * 4 = 256 bytes and the image still owns its buffer.
    owned.setXsize(64);
    owned.refresh();
    EXPECT_TRUE(owned.ownsBuffer());
    int px, py, pz, pc;
    EXPECT_EQ(owned.getPageSize(px, py, pz, pc), 256);
}

TEST(MemoryImage, ReadsPastTheEdgeGiveTheFillValue)
{
    ilMemoryImg image(ilSize(3, 2, 1, 4), ilUInt8, ilInterleaved);
    image.setFillValue(bytePixel(9, 8, 7, 6));
    const ilPixel red = bytePixel(255, 0, 0, 255);
    // The fill covers the whole 3 x 2 image, so the fill value can only show up in columns 3 and 4
    // of the wider read below.
    image.fillTile(0, 0, 0, 3, 2, 1, red.getData());
    std::vector<uint8_t> out(5 * 2 * 4, 0);
    EXPECT_EQ(image.readTileBox(0, 0, 0, 5, 2, 1, out.data()), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            // The output rows are 5 pixels wide, not 3: pixel (3, 1) starts at byte (1 * 5 + 3) *
            // 4 = 32.
            const uint8_t* p = &out[(y * 5 + x) * 4];
            if (x < 3)
                EXPECT_EQ(std::memcmp(p, red.getData(), 4), 0) << x;
            else
                EXPECT_EQ(std::memcmp(p, bytePixel(9, 8, 7, 6).getData(), 4), 0) << x;
        }
}

TEST(MemoryImage, ReadThroughAConfigurationConvertsAndMirrors)
{
    ilImageRef image(countingImage(3, 2));  // rows (1 2 3), (4 5 6), y up
    // Space 1 has its origin at the top: its first row is the image's last.
    ilTileConfig config(ilUInt16, ilInterleaved, 1, nullptr, 0, 1);
    uint16_t out[6] = {};
    // One read does two conversions: bytes widen to 16 bits, and the rows come out in reverse
    // order, so 4 5 6 is first.
    ASSERT_EQ(image->readTileBox(0, 0, 0, 3, 2, 1, out, &config), 0);
    const uint16_t expected[6] = {4, 5, 6, 1, 2, 3};
    EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
}

TEST(MemoryImage, FillTileSparesTheKeepBox)
{
    ilMemoryImg image(ilSize(10, 10, 1, 1), ilUInt8, ilInterleaved);
    const uint8_t zero = 0, five = 5;
    // Clears everything first, so that pixels spared by the second fill can be told from painted
    // ones.
    image.fillTile(0, 0, 0, 10, 10, 1, &zero);
    // The box covers 2 to 5 on both axes, the end 6 being outside. 16 pixels keep 0 and 84 become
    // 5.
    const ilTile keep(2, 2, 0, 4, 4, 1);
    EXPECT_EQ(image.fillTile(0, 0, 0, 10, 10, 1, &five, nullptr, &keep), 0);
    std::vector<uint8_t> out(100);
    image.readTileBox(0, 0, 0, 10, 10, 1, out.data());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(out[y * 10 + x], inside ? 0 : 5) << x << "," << y;
        }
}

TEST(MemoryImage, FillValueInAnotherTypeIsConverted)
{
    ilMemoryImg image(ilSize(2, 1, 1, 2), ilUInt8, ilInterleaved);
    const float value[2] = {300.0f, 2.5f};
    // The configuration describes the value passed in, not the image: two floats that have to
    // become bytes.
    ilTileConfig config(ilFloat32, ilInterleaved, 2);
    image.fillTile(0, 0, 0, 2, 1, 1, value, &config);
    uint8_t out[4];
    image.readTileBox(0, 0, 0, 2, 1, 1, out);
    // Conversion to bytes wraps and cuts off, it does not clamp or round: 300 becomes 300 - 256 =
    // 44 and 2.5 becomes 2.
    const uint8_t expected[4] = {44, 2, 44, 2};
    EXPECT_EQ(std::memcmp(out, expected, 4), 0);
}

TEST(MemoryImage, FollowInputOnAndOff)
{
    ilImageRef source(countingImage(2, 2));
    // The second argument decides whether the new image follows its input. Both images are made
    // before the source changes, so they differ only in that.
    ilImageRef snapshot(new ilMemoryImg(source.get(), false));
    ilImageRef follower(new ilMemoryImg(source.get(), true));
    const uint8_t nine = 9;
    source->fillTile(0, 0, 0, 2, 2, 1, &nine);
    uint8_t a[4], b[4];
    // The snapshot is first read after the source was filled with 9 and must still show 1 to 4.
    snapshot->readTileBox(0, 0, 0, 2, 2, 1, a);
    follower->readTileBox(0, 0, 0, 2, 2, 1, b);
    const uint8_t original[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(a, original, 4), 0);
    for (uint8_t v : b)
        EXPECT_EQ(v, 9);
}

TEST(MemoryImage, CopyFromAnotherImageAndBack)
{
    ilImageRef source(countingImage(4, 3));
    ilMemoryImg target(ilSize(2, 2, 1, 1), ilUInt8, ilInterleaved);
    // With the last argument 1 this image receives. The source rows are 1 to 4, 5 to 8 and 9 to
    // 12, so the 2 x 2 box at (1, 1) holds 6, 7, 10 and 11.
    ASSERT_EQ(target.copyRegion(0, 0, 0, 2, 2, 1, source.get(), 1, 1, 0, nullptr, 1), 0);
    uint8_t out[4];
    target.readTileBox(0, 0, 0, 2, 2, 1, out);
    const uint8_t expected[4] = {6, 7, 10, 11};
    EXPECT_EQ(std::memcmp(out, expected, 4), 0);

    // Out of this image: what it does not cover gets its fill value.
    const uint8_t fill = 77;
    target.setFillValue(ilPixel(ilUInt8, 1, &fill));
    // With the last argument 0 the copy runs the other way, into the source. The box is 3 wide but
    // this image only 2, so the third column gets 77, and the fourth, outside the box, keeps its
    // 4.
    ASSERT_EQ(target.copyTile(0, 0, 0, 3, 2, 1, source.get(), 0, 0, 0, nullptr, 0), 0);
    uint8_t row[4];
    source->readTileBox(0, 0, 0, 4, 1, 1, row);
    const uint8_t expectedRow[4] = {6, 7, 77, 4};
    EXPECT_EQ(std::memcmp(row, expectedRow, 4), 0);
}

TEST(MemoryImage, CopyBetweenColourModelsAndTypesTerminates)
{
    // Different colour models take the copy through a temporary buffer in the
    // receiving image's layout; different data types convert on the way.
    ilMemoryImg rgba(ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved);
    ilMemoryImg abgr(ilSize(2, 2, 1, 4), ilUInt16, ilInterleaved);
    // A four-channel image starts with colour model 5, so setting 10 here makes the two differ.
    // The assertion below guards that premise.
    abgr.setColorModel(10);
    const ilPixel value = bytePixel(1, 2, 3, 4);
    rgba.fillTile(0, 0, 0, 2, 2, 1, value.getData());
    ASSERT_NE(rgba.getColorModel(), abgr.getColorModel());
    // The values arrive as 1, 2, 3, 4 in the same channel order: differing models do not reorder
    // channels here, only the type widens.
    EXPECT_EQ(abgr.copyRegion(0, 0, 0, 2, 2, 1, &rgba, 0, 0, 0, nullptr, 1), 0);
    uint16_t wide[16];
    abgr.readTileBox(0, 0, 0, 2, 2, 1, wide);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(wide[i], i % 4 + 1);

    // 500 does not fit a byte and arrives as 500 - 256 = 244; the other three pass unchanged.
    const uint16_t other[4] = {500, 6, 7, 8};
    abgr.fillTile(0, 0, 0, 2, 2, 1, other);
    EXPECT_EQ(abgr.copyTile(0, 0, 0, 2, 2, 1, &rgba, 0, 0, 0, nullptr, 0), 0);
    uint8_t narrow[16];
    rgba.readTileBox(0, 0, 0, 2, 2, 1, narrow);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(narrow[i], static_cast<uint8_t>(other[i % 4]));
}

TEST(MemoryImage, LockPagesHandsOutTheBuffer)
{
    ilMemoryImg image(ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved);
    ilPageRequest requests[3];
    requests[1].x = 2;
    // Columns run from 0 to 3, so 4 is just past the edge. The call still returns 0, so a caller
    // has to check each request's page for null.
    requests[2].x = 4;  // outside
    EXPECT_EQ(image.lockPages(requests, 0, 3), 0);
    ASSERT_NE(requests[0].page, nullptr);
    // Different pixels of one image share the same page, since the buffer is a single page.
    EXPECT_EQ(requests[0].page, requests[1].page);
    EXPECT_EQ(requests[0].page->getData(), image.getBuffer());
    EXPECT_EQ(requests[2].page, nullptr);
}

TEST(SeededImage, SerialNumbersAndSeedRules)
{
    ilMemoryImg first(ilSize(1, 1, 1, 1), ilUInt8, ilInterleaved);
    ilMemoryImg second(ilSize(1, 1, 1, 1), ilUInt8, ilInterleaved);
    // Numbers are handed out in order of creation. No other seeded image may be created between
    // these two, or the difference would not be 1.
    EXPECT_EQ(second.getId(), first.getId() + 1);
    EXPECT_EQ(first.getSignature(), ilSIDImage::kAlive);

    ilConstImg constant;
    EXPECT_EQ(first.setSeedImage(&constant), nullptr);  // not a seeded image
    EXPECT_EQ(first.getSeedImage(), nullptr);
    EXPECT_FALSE(first.collapseSeed());

    ilImageRef seed(new ilMemoryImg(ilSize(1, 1, 1, 1), ilUInt8, ilInterleaved));
    // The return value tells the cases apart: the seed itself when it was newly set, this image
    // when that seed was already set, and null when nothing was set.
    EXPECT_EQ(first.setSeedImage(seed.get()), seed.get());
    // One reference belongs to the test and one to the first image. Setting the same seed again
    // must not add a third.
    EXPECT_EQ(seed->getRefCount(), 2);
    EXPECT_EQ(first.setSeedImage(seed.get()), &first);
    EXPECT_EQ(seed->getRefCount(), 2);
    // Null does not detach the seed; like the unsuitable image after it, it leaves the old seed in
    // place.
    EXPECT_EQ(first.setSeedImage(nullptr), nullptr);
    EXPECT_EQ(first.setSeedImage(&constant), nullptr);
    EXPECT_EQ(first.getSeedImage(), seed.get());
    EXPECT_FALSE(first.collapseSeed());  // the seed has no seed
    EXPECT_EQ(first.getBounds(), ilTile(0, 0, 0, 1, 1, 1));
}

TEST(SeededImage, ChainCollapsesWithRightCounts)
{
    // C is held by the test, B only through A's seed... and the test.
    ilImageRef c(countingImage(2, 1));
    auto* b = new ilMemoryImg(c.get(), false);
    ilImageRef bHolder(b);
    ilImageRef a(new ilMemoryImg(b, false));
    EXPECT_EQ(c->getRefCount(), 2);  // test + B's seed
    EXPECT_EQ(b->getRefCount(), 2);  // test + A's seed

    const uint8_t changed[2] = {50, 60};
    // These values are written to B alone. The collapse has to carry them into C before A lets go
    // of B, or they would be lost to A.
    b->writeTileBox(0, 0, 0, 2, 1, 1, changed);
    auto* aSeeded = static_cast<ilMemoryImg*>(a.get());
    ASSERT_TRUE(aSeeded->collapseSeed());
    EXPECT_EQ(aSeeded->getSeedImage(), c.get());
    EXPECT_EQ(b->getRefCount(), 1);  // lost A's reference
    // C gains a reference from A while B, still held by the test, keeps its own.
    EXPECT_EQ(c->getRefCount(), 3);  // test, B's seed and A's seed
    uint8_t out[2];
    c->readTileBox(0, 0, 0, 2, 1, 1, out);
    EXPECT_EQ(std::memcmp(out, changed, 2), 0);  // B's changes are in C
}

TEST(SeededImage, ChainHeldOnlyThroughSeedsCollapsesSafely)
{
    // Nobody but the chain holds B and C: the collapse deletes B, whose
    // release of C must not take C away from A.
    const int linksBefore = ilLink::liveLinkCount();
    {
        auto* c = countingImage(2, 1);
        auto* b = new ilMemoryImg(c, false);  // B's seed holds the only reference to C
        auto* a = new ilMemoryImg(b, false);
        ilImageRef aHolder(a);
        // A's seed is B's only holder, so dropping it in the collapse destroys B at once. Neither
        // b nor anything reached through it may be used after that.
        EXPECT_EQ(b->getRefCount(), 1);
        EXPECT_EQ(c->getRefCount(), 1);
        ASSERT_TRUE(a->collapseSeed());
        EXPECT_EQ(a->getSeedImage(), c);
        // Still 1, but the holder has changed: B's reference is gone and A's has taken its place.
        // The raw pointer c stays usable through A.
        EXPECT_EQ(c->getRefCount(), 1);
        uint8_t out[2];
        c->readTileBox(0, 0, 0, 2, 1, 1, out);
        EXPECT_EQ(out[0], 1);
    }
    EXPECT_EQ(ilLink::liveLinkCount(), linksBefore);
}
