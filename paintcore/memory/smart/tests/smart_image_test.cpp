/*
 * Pins down how a paged image behaves towards its callers: fills, copies, locks, trimming, seeds
 * and the page directory beneath. Images made by newImage or by hand carry a reference that the
 * test gives back with unref(), while ilImageRef does so by itself. Many tests read the directory
 * next to the pixels, because whether a page is solid, shared or resident does not show in the
 * pixels. Pages are 128 by 128, which explains most of the coordinates. Exact resident byte counts
 * assume that earlier tests left no page in memory.
 */
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/tests/image_pixel_access.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The byte is repeated in each channel, so 9 gives a fill of 0x09090909. At most four channels fit
// the array. The caller owns the reference taken here.
ilSmartImage* newImage(int channels, uint8_t fillByte = 0)
{
    uint8_t bytes[4] = {fillByte, fillByte, fillByte, fillByte};
    auto* image = new ilSmartImage(ilPixel(ilUInt8, channels, bytes));
    image->ref();
    return image;
}

using smart_test::pixelAt;
using smart_test::writeBox;

TEST(SmartImage, AnEmptyImageHasSizeOne)
{
    ilSmartImage* image = newImage(4);
    // With no content the bounds are empty, yet each size still answers 1 rather than 0.
    EXPECT_TRUE(image->getBounds().empty());
    EXPECT_EQ(image->getXsize(), 1);
    EXPECT_EQ(image->getYsize(), 1);
    EXPECT_EQ(image->getZsize(), 1);
    EXPECT_EQ(image->getImageKind(), 100);
    image->unref();
}

TEST(SmartImage, TakesAMemoryImageAsSource)
{
    ilImageRef memory(new ilMemoryImg(ilSize(300, 200, 1, 4), ilUInt8, ilInterleaved));
    // Multiplying by an odd constant modulo 2^32 never gives two indices the same value, so a
    // misplaced row or page cannot match by accident.
    std::vector<uint32_t> pixels(300 * 200);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u);
    memory->writeTile(0, 0, 0, 300, 200, 1, pixels.data(), 0, 0, 0, 300, 200, 1);
    ilImageRef smart(new ilSmartImage(memory.get()));
    auto* s = static_cast<ilSmartImage*>(smart.get());
    EXPECT_EQ(s->getBounds(), ilTile(0, 0, 0, 300, 200, 1));
    EXPECT_EQ(s->getXsize(), 300);
    std::vector<uint32_t> back(pixels.size());
    s->readTile(0, 0, 0, 300, 200, 1, back.data(), 0, 0, 0, 300, 200, 1);
    EXPECT_EQ(back, pixels);
    // A memory image must be refused with either setting of SidUseNewImageId, and a smart one must
    // still be recognized after the switch.
    EXPECT_EQ(ilSmartImage::isSmartImage(memory.get()), nullptr);
    SidUseNewImageId = false;
    EXPECT_EQ(ilSmartImage::isSmartImage(memory.get()), nullptr);
    EXPECT_EQ(ilSmartImage::isSmartImage(smart.get()), s);
}

// The parts of the edge pages outside an image's bounds take a new fill
// value; when they cannot be filled the new value answers why.
TEST(SmartImage, AFillValueItsEdgePagesCannotTakeSaysSo)
{
    // Overrides the one call that the fill goes through, so the refusal can be switched on after a
    // first fill change has succeeded. The image is 100 by 60, so its single page has 28 columns
    // and 68 rows outside the bounds.
    struct RefusingFills : ilSmartImage {
        using ilSmartImage::ilSmartImage;
        bool refuse = false;
        int fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config,
                          const ilTile* keepBox) override
        {
            return refuse ? int(ilNoMemory) : ilSmartImage::fillTileBoxes(box, data, config, keepBox);
        }
    };
    ilImageRef memory(new ilMemoryImg(ilSize(100, 60, 1, 4), ilUInt8, ilInterleaved));
    std::vector<uint32_t> pixels(100 * 60, 0x01020304u);
    memory->writeTile(0, 0, 0, 100, 60, 1, pixels.data(), 0, 0, 0, 100, 60, 1);
    auto* image = new RefusingFills(memory.get());
    ilImageRef held(image);
    const uint8_t white[4] = {255, 255, 255, 255};
    EXPECT_EQ(image->setFillValue(ilPixel(ilUInt8, 4, white)), 0);
    image->refuse = true;
    const uint8_t black[4] = {0, 0, 0, 255};
    EXPECT_EQ(image->setFillValue(ilPixel(ilUInt8, 4, black)), int(ilNoMemory));
}

TEST(SmartImage, ASeededImageSharesPagesUntilItWrites)
{
    ilSmartImage* seed = newImage(4);
    writeBox(seed, 0, 0, 256, 128, 0x11223344u);
    // One different pixel keeps page (0, 0) from being a single value, and its colour is looked
    // for later through the sharing image.
    writeBox(seed, 5, 5, 1, 1, 0x55667788u);
    ilSmartImage* image = new ilSmartImage(seed);
    image->ref();
    // Nothing is copied when the image is made: both directories lead to the same page. The write
    // at x = 130 gives the image its own second page and leaves the seed's pixel as it was.
    EXPECT_EQ(image->pageDirectory().PageAt(0, 0, false)->page, seed->pageDirectory().PageAt(0, 0, false)->page);
    writeBox(image, 130, 3, 2, 2, 0x99u);
    EXPECT_EQ(pixelAt(seed, 130, 3), 0x11223344u);
    EXPECT_EQ(pixelAt(image, 130, 3), 0x99u);
    EXPECT_EQ(pixelAt(image, 5, 5), 0x55667788u);
    EXPECT_EQ(image->commitToSeed(), 0);
    // The commit makes the seed share the written page, so afterwards both see the new pixel.
    EXPECT_EQ(seed->pageDirectory().PageAt(128, 0, false)->page, image->pageDirectory().PageAt(128, 0, false)->page);
    EXPECT_EQ(pixelAt(seed, 130, 3), 0x99u);
    image->unref();
    seed->unref();
    EXPECT_FALSE(SidCheckFailed);
}

TEST(SmartImage, WholePageFillsAreSolidAndNeedNoMemory)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    ilSmartImage* image = newImage(4);
    const uint32_t value = 0xff336699u;
    // The box covers exactly four pages, so each can be kept as one value without pixel memory.
    ASSERT_EQ(image->fillTile(0, 0, 0, 256, 256, 1, &value), 0);
    for (int y : {0, 128})
        for (int x : {0, 128})
            EXPECT_TRUE(image->pageDirectory().PageAt(x, y, false)->isSolid());
    EXPECT_EQ(cache->residentBytes(), 0u);
    EXPECT_EQ(pixelAt(image, 200, 17), value);
    EXPECT_EQ(image->getBounds(), ilTile(0, 0, 0, 256, 256, 1));
    image->unref();
}

// A fill of a page's own solid value over part of it changes no pixel: the
// page stays solid without memory, and one of another value still takes
// the part.
TEST(SmartImage, APartFilledWithAPagesOwnValueLeavesItSolid)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    ilSmartImage* image = newImage(4);
    const uint32_t value = 0xff336699u, other = 0x11223344u;
    ASSERT_EQ(image->fillTile(0, 0, 0, 256, 128, 1, &value), 0);
    const uint32_t residentBefore = cache->residentBytes();
    // Both fills lie within page (0, 0) and carry the value it already has, the second one with a
    // hole. Neither needs memory, so the resident byte count must not move.
    const ilTile keep(30, 30, 0, 20, 20, 1);
    ASSERT_EQ(image->fillTile(10, 20, 0, 40, 50, 1, &value), 0);
    ASSERT_EQ(image->fillTile(20, 20, 0, 50, 50, 1, &value, nullptr, &keep), 0);
    EXPECT_TRUE(image->pageDirectory().PageAt(0, 0, false)->isSolid());
    EXPECT_EQ(cache->residentBytes(), residentBefore);
    // Covers x from 130 to 169 and y from 20 to 69. The points below lie just outside the two
    // corners of that box, at (129, 19) and (170, 70), and then exactly on them.
    ASSERT_EQ(image->fillTile(130, 20, 0, 40, 50, 1, &other), 0);
    EXPECT_FALSE(image->pageDirectory().PageAt(128, 0, false)->isSolid());
    for (const auto& at :
         {std::make_pair(0, 0), std::make_pair(25, 40), std::make_pair(129, 19), std::make_pair(170, 70)})
        EXPECT_EQ(pixelAt(image, at.first, at.second), value) << at.first << "," << at.second;
    EXPECT_EQ(pixelAt(image, 130, 20), other);
    EXPECT_EQ(pixelAt(image, 169, 69), other);
    image->unref();
}

TEST(SmartImage, ASmallWriteKeepsTheFillAroundIt)
{
    ilSmartImage* image = newImage(4, 9);
    writeBox(image, 20, 30, 10, 10, 0xabcdef01u);
    // The write covers only part of the page, so the page needs real memory, and the rest of it
    // has to be filled with the image's fill first. Pixel (19, 30) is just left of the box and
    // (29, 39) is its last pixel.
    SmartPageRef* page = image->pageDirectory().PageAt(0, 0, false);
    EXPECT_EQ(page->page->state, PageInMemory);
    EXPECT_EQ(pixelAt(image, 19, 30), 0x09090909u);
    EXPECT_EQ(pixelAt(image, 29, 39), 0xabcdef01u);
    image->unref();
}

TEST(SmartImage, PageAlignedCopiesShareAndOthersCopy)
{
    ilSmartImage* a = newImage(4);
    ilSmartImage* b = newImage(4);
    writeBox(a, 0, 0, 256, 128, 0x01020304u);
    // Without this odd pixel the page would hold a single value. It also shows where the page ends
    // up in b: (1, 1) arrives at (129, 1).
    writeBox(a, 1, 1, 1, 1, 0x7u);
    ASSERT_EQ(b->copyRegion(128, 0, 0, 128, 128, 1, a, 0, 0, 0, nullptr, 1), 0);
    EXPECT_EQ(b->pageDirectory().PageAt(128, 0, false)->page, a->pageDirectory().PageAt(0, 0, false)->page);
    EXPECT_EQ(pixelAt(b, 129, 1), 0x7u);
    // A shift of 64 columns is off the grid, so the pixels are copied into pages of b's own, and
    // (1, 1) arrives at (65, 257).
    ASSERT_EQ(b->copyRegion(64, 256, 0, 128, 128, 1, a, 0, 0, 0, nullptr, 1), 0);
    EXPECT_NE(b->pageDirectory().PageAt(0, 256, false)->page, a->pageDirectory().PageAt(0, 0, false)->page);
    EXPECT_EQ(pixelAt(b, 65, 257), 0x7u);
    writeBox(b, 129, 1, 1, 1, 0x8u);
    EXPECT_EQ(pixelAt(a, 1, 1), 0x7u) << "the shared page was copied before the write";
    a->unref();
    b->unref();
}

// A copy of whole pages that shares them leaves the same pixels and damage
// as the same copy made pixel by pixel, over a target whose pages are of
// every kind (written, one value, never touched).
TEST(SmartImage, ASharedCopyOfWholePagesMatchesACopyOfItsPixels)
{
    ilSmartImage* source = newImage(4);
    // Marks twelve pages, four across and three down, each with its own colour at its own offset,
    // so swapped or shifted pages would be noticed. For i = 5 the mark starts at (133, 138).
    for (int i = 0; i < 12; ++i)
        writeBox(source, (i % 4) * 128 + i, (i / 4) * 128 + 2 * i, 3, 5, 0x01000000u * uint32_t(i + 1) + 0x55u);
    const ilTileConfig plain(ilUInt8, ilInterleaved, 4);
    ilSmartImage* targets[2] = {newImage(4), newImage(4)};
    for (ilSmartImage* target : targets) {
        writeBox(target, 130, 5, 7, 7, 0x11223344u);
        writeBox(target, 256, 128, 128, 128, 0x66666666u);
    }
    const ilTile box(128, 0, 0, 512, 384, 1), from(0, 0, 0, 512, 384, 1);
    // Without a config the whole pages are shared. Passing one, although it describes the same
    // layout, leads to the copy of pixels.
    ASSERT_EQ(targets[0]->copyTile(box, source, from, nullptr, 1), 0);
    ASSERT_EQ(targets[1]->copyTile(box, source, from, &plain, 1), 0);
    EXPECT_EQ(targets[0]->pageDirectory().PageAt(128, 0, false)->page,
              source->pageDirectory().PageAt(0, 0, false)->page);
    EXPECT_EQ(targets[0]->damageTile(), targets[1]->damageTile());
    // The range is wider than the copied box, which ends at x = 640 and y = 384, so pixels that
    // should have stayed alone are compared too.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 768; ++x)
            ASSERT_EQ(pixelAt(targets[0], x, y), pixelAt(targets[1], x, y)) << x << "," << y;
    for (ilSmartImage* image : {source, targets[0], targets[1]})
        image->unref();
}

TEST(SmartImage, AFillInsideItsExclusionChangesNothing)
{
    ilSmartImage* image = newImage(4);
    const uint32_t value = 0x12345678u;
    // The kept box encloses the whole fill, so nothing remains to write and the bounds must not
    // grow.
    const ilTile keep(0, 0, 0, 500, 500, 1);
    EXPECT_EQ(image->fillTile(10, 10, 0, 100, 100, 1, &value, nullptr, &keep), 0);
    EXPECT_TRUE(image->getBounds().empty());
    EXPECT_EQ(pixelAt(image, 50, 50), 0u);
    image->unref();
}

TEST(SmartImage, ShrinkWrapTrimsToTheContent)
{
    const struct {
        int x, y;
    } dots[] = {{200, 300}, {-1000, 40}, {60000, -70000}};
    for (const auto& d : dots) {
        ilSmartImage* image = newImage(4);
        writeBox(image, d.x, d.y, 3, 3, 0xff0000ffu);
        const uint32_t zero = 0;
        // Far larger than the dot, reaching over the page grid.
        image->fillTile(d.x - 700, d.y - 300, 0, 2000, 900, 1, &zero, nullptr, nullptr);
        // The zero fill above covers the dot as well, so it has to be written again before there
        // is anything to trim to.
        writeBox(image, d.x, d.y, 3, 3, 0xff0000ffu);
        EXPECT_TRUE(image->shrinkWrap(false));
        EXPECT_EQ(image->getBounds(), ilTile(d.x, d.y, 0, 3, 3, 1)) << d.x;
        EXPECT_EQ(pixelAt(image, d.x + 2, d.y + 2), 0xff0000ffu);
        if (d.x == 200) {
            // The size is counted from the origin, not from the left edge of the bounds: a dot 3
            // wide at x = 200 gives 203.
            EXPECT_EQ(image->getXsize(), 203);
            EXPECT_EQ(image->getYsize(), 303);
        }
        image->unref();
    }
    ilSmartImage* blank = newImage(4);
    const uint32_t zero = 0;
    blank->fillTile(0, 0, 0, 300, 300, 1, &zero);
    blank->shrinkWrap(false);
    EXPECT_TRUE(blank->getBounds().empty());
    EXPECT_EQ(blank->getXsize(), 1);
    blank->unref();
}

TEST(SmartImage, AMaskWithAnOpaqueFillIsTrimmedOnlyWhenForced)
{
    ilSmartImage* mask = newImage(1, 255);
    const uint8_t full = 255, dot = 3;
    // The content equals the fill of 255 except for one pixel of 3. Compacting and an unforced
    // shrink leave the bounds alone, and only the forced one cuts them down to that pixel.
    mask->fillTile(0, 0, 0, 256, 256, 1, &full);
    mask->writeTile(10, 10, 0, 1, 1, 1, &dot, 10, 10, 0, 1, 1, 1);
    mask->compactPages();
    EXPECT_EQ(mask->getBounds(), ilTile(0, 0, 0, 256, 256, 1));
    EXPECT_FALSE(mask->shrinkWrap(false));
    EXPECT_EQ(mask->getBounds(), ilTile(0, 0, 0, 256, 256, 1));
    EXPECT_TRUE(mask->shrinkWrap(true));
    EXPECT_EQ(mask->getBounds(), ilTile(10, 10, 0, 1, 1, 1));
    mask->unref();
}

TEST(SmartImage, AReadLockedSolidPageIsSolidAgainAfterTheUnlock)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    ilSmartImage* image = newImage(4);
    const uint32_t value = 0x80402010u;
    image->fillTile(0, 0, 0, 128, 128, 1, &value);
    ilPageRequest request;
    request.x = 5;
    request.y = 7;
    ASSERT_EQ(image->lockPages(&request, 0, 1), 0);
    ASSERT_NE(request.page, nullptr);
    // The lock hands out the whole page that contains (5, 7), so word 0 is the page's own corner
    // and word 16383 its last pixel.
    const auto* words = static_cast<const uint32_t*>(request.page->getData());
    EXPECT_EQ(words[0], value);
    EXPECT_EQ(words[16383], value);
    // While locked, the page takes 128 * 128 * 4 = 65536 bytes. The unlock gives them back, since
    // a reader has changed nothing.
    EXPECT_EQ(cache->residentBytes(), 65536u);
    image->unlockPages(&request, 1);
    EXPECT_TRUE(image->pageDirectory().PageAt(0, 0, false)->isSolid());
    EXPECT_EQ(cache->residentBytes(), 0u);

    ilPageRequest writer;
    ASSERT_EQ(image->lockPages(&writer, ilSmartImage::kWriteLock, 1), 0);
    // Word 3 is pixel (3, 0). After a write the page can no longer be one value, and its neighbour
    // (4, 0) must still show the old one.
    static_cast<uint32_t*>(writer.page->getData())[3] = 1;
    image->unlockPages(&writer, 1);
    EXPECT_EQ(pixelAt(image, 3, 0), 1u);
    EXPECT_EQ(pixelAt(image, 4, 0), value);
    image->unref();
}

// Locks held at once each reach their own page, and the records of locks
// given back are handed out again without two locks sharing one.
TEST(SmartImage, PagesLockedTogetherAndAgainStayTheirOwn)
{
    ilSmartImage* image = newImage(4);
    constexpr int kPages = 130;
    for (int round = 0; round < 3; ++round) {
        std::vector<ilPageRequest> requests(kPages);
        for (int i = 0; i < kPages; ++i) {
            requests[size_t(i)].x = i * 128;
            requests[size_t(i)].y = round * 128;
        }
        ASSERT_EQ(image->lockPages(requests.data(), ilSmartImage::kWriteLock, kPages), 0);
        for (int i = 0; i < kPages; ++i) {
            ASSERT_EQ(requests[size_t(i)].status, 0);
            ASSERT_NE(requests[size_t(i)].page, nullptr);
            // The marks are distinct over all rounds and never 0, from 1 up to 2 * 1000 + 129 + 1
            // = 2130, so two locks that shared a page or a record would overwrite each other
            // visibly.
            static_cast<uint32_t*>(requests[size_t(i)].page->getData())[0] = uint32_t(round * 1000 + i + 1);
        }
        // Given back in an order unlike the locks', as holders do.
        for (int i = 0; i < kPages; i += 2)
            image->unlockPages(&requests[size_t(i)], 1);
        for (int i = 1; i < kPages; i += 2)
            image->unlockPages(&requests[size_t(i)], 1);
    }
    // Checked only after the last round, so a later lock that reached an earlier round's page
    // would also be caught.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kPages; ++i)
            ASSERT_EQ(pixelAt(image, i * 128, round * 128), uint32_t(round * 1000 + i + 1)) << round << " " << i;
    image->unref();
}

// A reader that takes pages of one value as their value is lent the value
// of such a page, and memory for any other; a write lock ignores the offer.
TEST(SmartImage, ASolidPageIsLentAsItsValueToAReaderThatTakesOne)
{
    SmartImageCache* cache = SmartImageCache::Instance();
    for (int channels : {4, 1}) {
        ilSmartImage* image = newImage(channels);
        const uint32_t value = channels == 4 ? 0x80402010u : 0x80u;
        image->fillTile(0, 0, 0, 128, 128, 1, &value);
        // Makes the second page hold two values, so it cannot be lent as one. It is resident from
        // here on, which is why the byte count is taken afterwards.
        writeBox(image, 130, 0, 1, 1, channels == 4 ? 0x01020304u : 0x7u);
        const size_t resident = cache->residentBytes();
        ilPageRequest lent;
        lent.x = 5;
        ASSERT_EQ(image->lockPages(&lent, ilLendSolidPages, 1), 0);
        EXPECT_EQ(lent.status, 0);
        // A lent page has no memory behind it: page stays null while status is still 0, so a
        // reader has to look at solid before it uses page. The unlock clears solid again.
        EXPECT_EQ(lent.page, nullptr);
        EXPECT_TRUE(lent.solid);
        EXPECT_EQ(lent.solidValue, value);
        EXPECT_EQ(cache->residentBytes(), resident);
        image->unlockPages(&lent, 1);
        EXPECT_FALSE(lent.solid);
        EXPECT_TRUE(image->pageDirectory().PageAt(0, 0, false)->isSolid());

        ilPageRequest many;
        many.x = 128;
        ASSERT_EQ(image->lockPages(&many, ilLendSolidPages, 1), 0);
        EXPECT_FALSE(many.solid);
        ASSERT_NE(many.page, nullptr);
        image->unlockPages(&many, 1);

        ilPageRequest writer;
        ASSERT_EQ(image->lockPages(&writer, ilSmartImage::kWriteLock | ilLendSolidPages, 1), 0);
        EXPECT_FALSE(writer.solid);
        ASSERT_NE(writer.page, nullptr);
        image->unlockPages(&writer, 1);
        image->unref();
    }
    EXPECT_FALSE(SidCheckFailed);
}

// A page filled whole is left holding the value, as a fill of its box
// leaves it; a page shared with another image is not changed there.
TEST(SmartImage, AFilledPageHoldsItsValueAndLeavesSharersAlone)
{
    ilSmartImage* a = newImage(4);
    ilSmartImage* filled = newImage(4);
    ilSmartImage* byBox = newImage(4);
    writeBox(a, 0, 0, 256, 128, 0x01020304u);
    writeBox(a, 1, 1, 1, 1, 0x7u);
    for (ilSmartImage* image : {filled, byBox})
        ASSERT_EQ(image->copyRegion(0, 0, 0, 256, 128, 1, a, 0, 0, 0, nullptr, 1), 0);
    const uint32_t value = 0xff336699u;
    // Any pixel of the page will do: (5, 6) names the page at (0, 0) and (300, 200) the one at
    // (256, 128). The second was never written, since the copy above ends at row 128.
    ASSERT_EQ(filled->fillPage(5, 6, value), 0);
    ASSERT_EQ(filled->fillPage(300, 200, value), 0);
    ASSERT_EQ(byBox->fillTile(0, 0, 0, 128, 128, 1, &value), 0);
    ASSERT_EQ(byBox->fillTile(256, 128, 0, 128, 128, 1, &value), 0);
    EXPECT_TRUE(filled->pageDirectory().PageAt(0, 0, false)->isSolid());
    EXPECT_TRUE(filled->pageDirectory().PageAt(256, 128, false)->isSolid());
    EXPECT_EQ(pixelAt(a, 1, 1), 0x7u);
    // Every fifth column and third row is enough here, as the range reaches past the filled pages
    // and the two images were made alike.
    for (int y = 0; y < 384; y += 3)
        for (int x = 0; x < 512; x += 5)
            ASSERT_EQ(pixelAt(filled, x, y), pixelAt(byBox, x, y)) << x << "," << y;
    EXPECT_EQ(filled->getBounds(), byBox->getBounds());
    EXPECT_EQ(filled->damageTile(), byBox->damageTile());
    a->unref();
    filled->unref();
    byBox->unref();
    EXPECT_FALSE(SidCheckFailed);
}

TEST(SmartImage, AlphaQueriesAndRepairKeepSharedPixels)
{
    ilSmartImage* image = newImage(4);
    const ilTile none(0, 0, 0, 0, 0, 1);
    // An empty area has no pixels to judge and answers 3.
    EXPECT_EQ(image->alphaClassOf(none, true), 3);
    // Colour above alpha by much, with alpha: the repair premultiplies.
    writeBox(image, 0, 0, 128, 128, 0x80ff8000u);
    writeBox(image, 0, 0, 1, 1, 0x80ff8001u);
    ilSmartImage* snapshot = new ilSmartImage(image);
    snapshot->ref();
    snapshot->captureSeedPages();
    // Both images must stand on one page before the repair, otherwise the check on the snapshot's
    // pixels would prove nothing. The repair has to give the image a copy first. It turns
    // 0x80ff8000 into 0x80804000.
    ASSERT_EQ(snapshot->pageDirectory().PageAt(0, 0, false)->page, image->pageDirectory().PageAt(0, 0, false)->page);
    image->repairAlpha();
    EXPECT_EQ(pixelAt(image, 5, 5), 0x80804000u);
    EXPECT_EQ(pixelAt(snapshot, 5, 5), 0x80ff8000u) << "a page shared with a snapshot keeps its pixels there";
    snapshot->unref();
    image->unref();
}

TEST(SmartPageDirectory, LookupsAndWalks)
{
    ilSmartImage* image = newImage(4, 0x42);
    SmartPageDirectory& d = image->pageDirectory();
    EXPECT_EQ(d.PageAt(512, 512, false), d.fillPage) << "outside the extent nothing is created";
    writeBox(image, -100, -100, 10, 10, 1);
    EXPECT_TRUE(d.hasBlockAt(-2048, -2048));
    SmartPageRef* far = d.PageAt(102528, 0, true);
    ASSERT_TRUE(far && far->isSolid());
    EXPECT_EQ(far->solidValue(), 0x42424242u);
    EXPECT_FALSE(d.SetPixel(102600, 5, 7)) << "nothing is written beyond the plane";

    int bx, by;
    SmartPageBlockOrigin(-1, 2047, bx, by);
    // Blocks are 2048 pixels a side and origins round down also below zero: -1 belongs to the
    // block at -2048, and -2049 to the one at -4096.
    EXPECT_EQ(bx, -2048);
    EXPECT_EQ(by, 0);
    SmartPageBlockOrigin(2048, -2049, bx, by);
    EXPECT_EQ(bx, 2048);
    EXPECT_EQ(by, -4096);
    SmartPageBlock block;
    // Slots run down the columns, 16 to a column: x = 130 is page column 1 and gives slot 16, y =
    // 130 is page row 1 and gives slot 1. A point outside the block gives null and raises the
    // failure flag, so here the flag is expected.
    EXPECT_EQ(block.SlotAt(130, 5) - block.slots, 16);
    EXPECT_EQ(block.SlotAt(5, 130) - block.slots, 1);
    EXPECT_EQ(block.SlotAt(3000, 5), nullptr);
    EXPECT_TRUE(SidCheckFailed);

    SmartPageWalk one(d, 127, 127, 1, 1, false, false);
    int x, y;
    ASSERT_NE(one.Next(x, y), nullptr);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(one.Next(x, y), nullptr);
    SmartPageWalk four(d, 100, 100, 100, 100, false, false);
    // The box from 100 to 199 touches two pages each way, and the walk returns them row by row,
    // unlike the order of the slots.
    const int expected[][2] = {{0, 0}, {128, 0}, {0, 128}, {128, 128}};
    for (const auto& e : expected) {
        ASSERT_NE(four.Next(x, y), nullptr);
        EXPECT_EQ(x, e[0]);
        EXPECT_EQ(y, e[1]);
    }
    image->unref();
}

TEST(SmartPageDirectory, ShrinkingTheValidBoxClearsWhatLiesOutside)
{
    ilSmartImage* image = newImage(4);
    writeBox(image, 0, 0, 512, 256, 0xffffffffu);
    // The new box ends inside page (0, 0), so that page stays, but its pixels beyond column 199
    // and row 99 must be cleared. If they were not, extending the box again would bring the old
    // white back.
    image->setValidBox(ilTile(0, 0, 0, 200, 100, 1), false);
    EXPECT_EQ(image->pageDirectory().PageAt(384, 0, true)->page, image->pageDirectory().fillPage->page)
        << "pages wholly outside are released";
    EXPECT_EQ(pixelAt(image, 199, 99), 0xffffffffu);
    image->extendValidBox(ilTile(0, 0, 0, 512, 256, 1));
    EXPECT_EQ(pixelAt(image, 200, 99), 0u);
    EXPECT_EQ(pixelAt(image, 199, 100), 0u);
    EXPECT_EQ(pixelAt(image, 400, 10), 0u);
    image->unref();
}

TEST(SmartImage, ADestroyedSeedHandsItsPagesToItsDependents)
{
    ilSmartImage* base = newImage(4);
    writeBox(base, 0, 0, 300, 200, 0x0a0b0c0du);
    ilSmartImage* middle = new ilSmartImage(base);
    writeBox(middle, 10, 10, 5, 5, 0x11u);
    ilSmartImage* top = new ilSmartImage(middle);
    top->ref();
    // The middle image was never given a reference, so it can be deleted directly. Its written
    // page has to move to top, while the pages it never wrote are reached through base, which
    // becomes the new seed.
    delete middle;  // still seeding `top`
    EXPECT_EQ(top->getSeedImage(), base);
    EXPECT_EQ(pixelAt(top, 12, 12), 0x11u);
    EXPECT_EQ(pixelAt(top, 250, 150), 0x0a0b0c0du);
    // The count shows that the link was moved and not doubled: one dependent while top lives, none
    // after it.
    EXPECT_EQ(base->dependentCount(), 1);
    top->unref();
    EXPECT_EQ(base->dependentCount(), 0);
    base->unref();
    EXPECT_FALSE(SidCheckFailed);
}

}  // namespace

namespace {

TEST(SmartPageDirectory, PixelByPixelAccess)
{
    ilSmartImage* image = newImage(4, 0);
    // The extent is set first because ScanRow stops at its end.
    image->setValidBox(ilTile(0, 0, 0, 512, 512, 1), true);
    SmartPageDirectory& d = image->pageDirectory();
    EXPECT_TRUE(d.SetPixel(300, 7, 0xff00ff00u));
    EXPECT_TRUE(d.SetPixel(-5, 7, 0x1u));
    EXPECT_EQ(d.GetPixel(300, 7), 0xff00ff00u);
    EXPECT_EQ(d.GetPixel(299, 7), 0u);
    // Reads relative to the pixel fetched last, (299, 7), so the order of these calls matters.
    // With false the cursor stays at 299.
    EXPECT_EQ(d.GetPixelRelative(1, 0, false), 0xff00ff00u);
    EXPECT_EQ(d.cursorX, 299);
    // Looks along row 7 for the first pixel whose alpha byte is 0xff and finds it at 300. Row 8
    // has none, so the answer there is 512.
    EXPECT_EQ(d.ScanRow(0, 7, 1, 0xff000000u, 0xff000000u), 300);
    EXPECT_EQ(d.ScanRow(0, 8, 1, 0xff000000u, 0xff000000u), 512) << "stops at the end of the extent";
    EXPECT_EQ(pixelAt(image, 300, 7), 0xff00ff00u);
    image->unref();
}

}  // namespace

namespace {

TEST(SmartImage, CommitsWrittenPagesIntoAMemorySeed)
{
    ilImageRef memory(new ilMemoryImg(ilSize(300, 200, 1, 4), ilUInt8, ilInterleaved));
    std::vector<uint32_t> pixels(300 * 200, 0x01010101u);
    memory->writeTile(0, 0, 0, 300, 200, 1, pixels.data(), 0, 0, 0, 300, 200, 1);
    ilImageRef smart(new ilSmartImage(memory.get()));
    writeBox(smart.get(), 130, 10, 3, 3, 0xfeu);
    const uint32_t solid = 0x77u;
    // The filled page reaches down to row 255 while the memory image ends at row 199, so the
    // commit has to cut it to fit. It covers a solid page as well as the written one, and pixel
    // (290, 190) in an unwritten page keeps its value.
    smart->fillTile(0, 128, 0, 128, 128, 1, &solid);
    EXPECT_EQ(static_cast<ilSmartImage*>(smart.get())->commitToSeed(), 0);
    EXPECT_EQ(pixelAt(memory.get(), 131, 11), 0xfeu);
    EXPECT_EQ(pixelAt(memory.get(), 5, 150), 0x77u);
    EXPECT_EQ(pixelAt(memory.get(), 290, 190), 0x01010101u);
    ilImageRef lone(new ilSmartImage(ilPixel(ilUInt8, 4, nullptr)));
    EXPECT_EQ(static_cast<ilSmartImage*>(lone.get())->commitToSeed(), 14) << "no seed to commit to";
}

}  // namespace
