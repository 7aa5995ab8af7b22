/*
 * Checks the rectangle copies of SoftPaintOps from call to pixels: which road a copy takes, which
 * pages it locks, and what status and damage it reports. A plain copy goes to the target's own
 * copy, which PagedTestImage counts, while a blended one locks target and source pages and lays
 * one over the other. The larger tests make the expected picture a second way, mostly as one flat
 * composite, and compare every word. The dither counter belongs to the thread and outlives a test,
 * so the tests that look at it set or save it first.
 */
#include "paged_test_image.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/tests/smart_test_support.h"
#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace paintcore;

namespace {

// Each pixel carries its own position, x in bits 8-15 and y in bits 0-7: (3, 2) is 0xff000302.
// Coordinates repeat after 256. The top byte is full, so laying the pixel over anything with the
// normal factors gives the pixel itself.
uint32_t patternAt(int x, int y) { return 0xff000000u | uint32_t(x & 0xff) << 8 | uint32_t(y & 0xff); }

void paint(PagedTestImage& image, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setWord(x, y, patternAt(x, y));
}

TEST(RectCopy, PlainCopyIsTheTargetsOwnCopy)
{
    PagedTestImage target(16, 16, 4, 8, 8), source(16, 16, 4, 8, 8);
    paint(source, 16, 16);
    target.setWord(3, 3, 0x11223344u);
    SoftPaintOps ops(&target);
    ops.set_channel_mask(1, 1, 0, 1);  // il channel 2 is bits 16-23
    // No blend factors are set, and a plain copy is handed on whole: the target's copy runs once
    // and no page is locked.
    EXPECT_EQ(ops.rect_copy(0, 0, 8, 8, &source, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(target.copies, 1);
    EXPECT_TRUE(target.locks.empty());
    // A switched-off channel is passed on as -1, and the target then keeps its own byte there,
    // here 0x22.
    EXPECT_EQ(target.lastCopyList, (std::vector<int32_t>{0, 1, -1, 3}));
    EXPECT_EQ(target.word(3, 3), (patternAt(3, 3) & 0xff00ffffu) | 0x00220000u);
    ilTile box;
    EXPECT_TRUE(ops.get_damage_box(box, false, false, false));
    EXPECT_EQ(box, ilTile(0, 0, 0, 8, 8, 1));
}

TEST(RectCopy, BlendedCopyClearsTheTopByteOfEnableZero)
{
    PagedTestImage target(8, 8, 4, 8, 8), source(8, 8, 4, 8, 8);
    paint(source, 8, 8);
    target.setWord(2, 2, 0x40102030u);
    SoftPaintOps ops(&target);
    // On the blend road enable 0 stands for bits 24-31, whereas a plain copy numbers the enables
    // from the low byte. The target's 0x40 therefore survives while the colour bytes are replaced.
    ops.set_channel_mask(0, 1, 1, 1);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    EXPECT_EQ(ops.rect_copy(0, 0, 8, 8, &source, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(target.copies, 0);
    EXPECT_EQ(target.word(2, 2) >> 24, 0x40u);
    EXPECT_EQ(target.word(2, 2) & 0xffffffu, patternAt(2, 2) & 0xffffffu);
}

TEST(RectCopy, NothingToDo)
{
    PagedTestImage target(8, 8, 4, 8, 8), source(8, 8, 4, 8, 8);
    SoftPaintOps ops(&target);
    // Zero and One leave each target pixel as it is, so the copy returns before it locks a page or
    // moves the dither counter, but it still records the damage.
    ops.set_blend_factors(Zero, One);
    // Set so that a walk, had one started, would have moved the counter.
    threadDither().ditherUsed = true;
    const uint32_t counter = threadDither().ditherCounter;
    EXPECT_EQ(ops.rect_copy(1, 1, 2, 2, &source, 0, 0, nullptr, 1, 1), 0);
    EXPECT_TRUE(target.locks.empty());
    EXPECT_EQ(threadDither().ditherCounter, counter);
    ilTile box;
    EXPECT_TRUE(ops.get_damage_box(box, false, false, false));
    // At a tenth of the size the 2 x 2 rectangle is 0.2 pixels a side and comes to nothing, so
    // this time no damage is recorded either.
    ops.set_scale(0.1f, 0.1f);
    EXPECT_EQ(ops.rect_copy(1, 1, 2, 2, &source, 0, 0, nullptr, 1, 1), 0);
    EXPECT_FALSE(ops.get_damage_box(box, false, false, false));
}

TEST(RectCopy, ChannelListsOnTheBlendRoad)
{
    PagedTestImage target(8, 8, 4, 8, 8), source(8, 8, 4, 8, 8);
    paint(source, 8, 8);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    // On the blend road entry 1 of the list is bits 16-23; in a plain copy the same bits are entry
    // 2.
    const int32_t dropOne[4] = {0, -1, 2, 3};
    ilTileConfig config(ilUInt8, ilInterleaved, 4, dropOne);
    EXPECT_EQ(ops.rect_copy(0, 0, 8, 8, &source, 0, 0, &config, 1, 1), 0);
    EXPECT_EQ(target.word(1, 1) & 0x00ff0000u, 0u);  // bits 16-23 kept
    EXPECT_EQ(target.word(1, 1) & 0xff00ffffu, patternAt(1, 1) & 0xff00ffffu);
}

TEST(RectCopy, IncompatibleFormatsReportAFailure)
{
    PagedTestImage target(8, 8, 4, 8, 8), source(8, 8, 4, 8, 8);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    // A list may drop channels on the blend road but not reorder them. The copy is refused before
    // any damage is recorded.
    const int32_t swapped[4] = {1, 0, 2, 3};
    ilTileConfig config(ilUInt8, ilInterleaved, 4, swapped);
    // Standard output is captured because the message is part of what is checked; the second
    // capture only keeps it out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ops.rect_copy(0, 0, 8, 8, &source, 0, 0, &config, 1, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SoftPaintOps::rect_copy unable to blend due to image format incompatibilities\n");
    ilTile box;
    EXPECT_FALSE(ops.get_damage_box(box, false, false, false));
    // A float source cannot be blended into 8-bit pixels and is refused in the same way.
    ilImageRef floats(new ilMemoryImg(ilSize(8, 8, 1, 4), ilFloat32, ilInterleaved));
    testing::internal::CaptureStdout();
    EXPECT_EQ(ops.rect_copy(0, 0, 8, 8, floats.get(), 0, 0, nullptr, 1, 1), -1);
    testing::internal::GetCapturedStdout();
}

TEST(RectCopy, ShiftedSourceGridLocksEachSourcePageOnce)
{
    // The copy reads source columns and rows 64 to 319, which touch three pages each way, nine in
    // all. Each of the four target pages needs four of them, so without pages kept between target
    // pages there would be 16 locks instead of 9.
    PagedTestImage target(256, 256, 4, 128, 128), source(384, 384, 4, 128, 128);
    paint(source, 384, 384);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    EXPECT_EQ(ops.rect_copy(0, 0, 256, 256, &source, 64, 64, nullptr, 1, 1), 0);
    EXPECT_EQ(source.locks.size(), 9u);
    for (const auto& entry : source.locks)
        EXPECT_EQ(entry.second, 1) << entry.first.first << "," << entry.first.second;
    // Pages kept for reuse have to be given back by the time the copy returns.
    EXPECT_EQ(source.outstanding, 0);
    EXPECT_EQ(target.outstanding, 0);
    // Laid over normally, the source may lend pages of one value.
    EXPECT_EQ(source.lastFlags, SoftPaintOps::kLockRead | ilLendSolidPages);
    EXPECT_EQ(target.lastFlags, SoftPaintOps::kLockWrite);
    // The steps are odd and share no factor with the page size, so the samples fall at varying
    // places within the pages.
    for (int y = 0; y < 256; y += 37)
        for (int x = 0; x < 256; x += 29)
            ASSERT_EQ(target.word(x, y), patternAt(x + 64, y + 64));
}

TEST(RectCopy, UncoveredPartsGetTheSourcesFillValue)
{
    // The source covers only the first 4 x 4 pixels of the 12 x 12 rectangle.
    PagedTestImage target(16, 16, 4, 8, 8), source(4, 4, 4, 4, 4);
    paint(source, 4, 4);
    const uint8_t fill[4] = {1, 2, 3, 255};
    source.setFillValue(ilPixel(ilUInt8, 4, fill));
    target.setWord(10, 10, 0x12345678u);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    EXPECT_EQ(ops.rect_copy(0, 0, 12, 12, &source, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(target.word(2, 2), patternAt(2, 2));
    // The fill bytes 1, 2, 3, 255 read as a word with the first byte lowest. The top byte is 255,
    // so the fill replaces what was there.
    EXPECT_EQ(target.word(10, 10), 0xff030201u);
    EXPECT_EQ(target.word(13, 13), 0u);  // outside the rectangle
    // A fill value of 0 composited over leaves the destination as it was.
    PagedTestImage clear(4, 4, 4, 4, 4);
    target.setWord(10, 10, 0x12345678u);
    ops.rect_copy(0, 0, 12, 12, &clear, 0, 0, nullptr, 1, 1);
    EXPECT_EQ(target.word(10, 10), 0x12345678u);
}

TEST(RectCopy, ScaledCopyMapsColumnsHalfAwayFromZero)
{
    PagedTestImage target(8, 2, 4, 8, 2), source(2, 1, 4, 2, 1);
    source.setWord(0, 0, 0xff0000aau);
    source.setWord(1, 0, 0xff0000bbu);
    const uint8_t fill[4] = {0xcc, 0, 0, 0xff};
    source.setFillValue(ilPixel(ilUInt8, 4, fill));
    SoftPaintOps ops(&target);
    EXPECT_EQ(ops.rect_copy(0, 0, 5, 1, &source, 0, 0, nullptr, 2, 2), 0);
    // Target column x reads source column x / 2, with halves rounded up: 0, 0.5, 1, 1.5, 2 become
    // 0, 1, 1, 2, 2. Column 2 is past the two-pixel source, so the last two pixels take the fill
    // value.
    const uint32_t expected[5] = {0xff0000aau, 0xff0000bbu, 0xff0000bbu, 0xff0000ccu, 0xff0000ccu};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(target.word(x, 0), expected[x]) << x;
    EXPECT_EQ(source.outstanding, 0);
}

TEST(RectCopy, ScaledCopyAcrossPagesMatchesTheMaps)
{
    PagedTestImage target(96, 80, 4, 32, 32), source(64, 64, 4, 16, 16);
    paint(source, 64, 64);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    EXPECT_EQ(ops.rect_copy(3, 5, 90, 70, &source, 2, 1, nullptr, 1.5f, 1.5f), 0);
    // The expected columns are worked out in float with the same inverse factor, since a division
    // in another precision could round a borderline pixel the other way.
    const float inv = 1.0f / 1.5f;
    for (int y = 5; y < 75; ++y)
        for (int x = 3; x < 93; ++x) {
            float fx = inv * float(x - 3) + 2.0f, fy = inv * float(y - 5) + 1.0f;
            // Adding 0.5 and cutting off rounds to nearest for these positive values. Target
            // column 4 comes to 2.67 and reads source column 3; the last one, 92, comes to 61.33
            // and reads 61.
            int sx = int(fx + 0.5f), sy = int(fy + 0.5f);
            const uint32_t want = (sx < 64 && sy < 64) ? patternAt(sx, sy) : 0u;
            ASSERT_EQ(target.word(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(source.outstanding, 0);
    // Several 32 x 32 target pages draw on the same source page, and still it is locked only once.
    for (const auto& entry : source.locks)
        EXPECT_EQ(entry.second, 1);
}

TEST(RectCopy, DitherCounterAdvancesAtTheNextWalk)
{
    PagedTestImage target(8, 8, 4, 8, 8), source(8, 8, 4, 8, 8);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    threadDither().ditherCounter = 63;
    // The flag says the last random value has been used. The next copy then advances before it
    // draws: 63 goes to 65, as 64 is skipped, and the flag is cleared.
    threadDither().ditherUsed = true;
    ops.rect_copy(0, 0, 8, 8, &source, 0, 0, nullptr, 1, 1);
    EXPECT_EQ(threadDither().ditherCounter, 65u);
    EXPECT_FALSE(threadDither().ditherUsed);
}

TEST(RectCopy, FailedLockStopsAndReleasesEverything)
{
    PagedTestImage target(32, 32, 4, 8, 8), source(32, 32, 4, 8, 8);
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    source.failLocks = true;
    // The failed lock's own status comes back.
    EXPECT_EQ(ops.rect_copy(0, 0, 32, 32, &source, 0, 0, nullptr, 1, 1), 5);
    // The target page may already be locked when the source's lock fails, so the way out has to
    // release it as well.
    EXPECT_EQ(target.outstanding, 0);
    ilTile box;
    // Nothing was drawn, so no damage may be reported.
    EXPECT_FALSE(ops.get_damage_box(box, false, false, false));
}

// A dab over the corner where four target pages meet, the third of them
// refused: the whole copy writes none of them, on the page road and on the
// plain copy. The rectangle copy, which goes page by page, answers the
// refusal too.
TEST(RectCopy, AWholeCopyWithAPageRefusedWritesNoPage)
{
    // The road is named in the trace of a failure; source and destination are the blend factors,
    // and whole picks rect_copy_whole over rect_copy.
    struct Case {
        const char* road;
        int source, destination;
        bool whole;
        int pagesWritten;  // -1: not asked
    };
    for (const Case& c : {Case{"over", One, OneMinusSrcAlpha, true, 0}, Case{"copy", One, Zero, true, 0},
                          Case{"over, by pages", One, OneMinusSrcAlpha, false, -1}}) {
        SCOPED_TRACE(c.road);
        // The dab covers columns and rows 4 to 11, so each of the four 8 x 8 pages gets a 4 x 4
        // corner of it.
        PagedTestImage target(16, 16, 4, 8, 8), source(8, 8, 4, 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                source.setWord(x, y, 0xff0000ffu);
        // The image looks at this set only in lockPages, so the plain copy must also ask for page
        // locks to learn of the refusal; the target's own copy would not notice it.
        target.refusedPages.insert({0, 8});
        SoftPaintOps ops(&target);
        ops.set_blend_factors(c.source, c.destination);
        const int status = c.whole ? ops.rect_copy_whole(4, 4, 8, 8, &source)
                                   : ops.rect_copy(4, 4, 8, 8, &source, 0, 0, nullptr, 1, 1);
        EXPECT_EQ(status, int(ilNoMemory));
        // Counts pages by one pixel each, the one nearest the point where the four meet: (7, 7),
        // (8, 7), (7, 8) and (8, 8). All lie within the dab, and the target began at 0.
        int written = 0;
        for (const auto& origin :
             {std::make_pair(0, 0), std::make_pair(8, 0), std::make_pair(0, 8), std::make_pair(8, 8)})
            written += target.word(origin.first == 0 ? 7 : 8, origin.second == 0 ? 7 : 8) != 0;
        // The rectangle copy may have finished some pages before it met the refused one, so no
        // number is asked of it.
        if (c.pagesWritten >= 0) {
            EXPECT_EQ(written, c.pagesWritten);
        }
        EXPECT_EQ(target.outstanding, 0);
        ilTile box;
        EXPECT_FALSE(ops.get_damage_box(box, false, false, false));

        // Given every page, the same copy draws the whole dab.
        target.refusedPages.clear();
        EXPECT_EQ(c.whole ? ops.rect_copy_whole(4, 4, 8, 8, &source)
                          : ops.rect_copy(4, 4, 8, 8, &source, 0, 0, nullptr, 1, 1),
                  0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(target.word(x, y), x >= 4 && x < 12 && y >= 4 && y < 12 ? 0xff0000ffu : 0u) << x << "," << y;
        EXPECT_EQ(target.outstanding, 0);
    }
}

TEST(RectCopy, PageByPageEqualsOneFlatComposite)
{
    // Neither side is a multiple of a page, so the last column and row of pages are only partly
    // covered. Source and target also have different page sizes.
    const int width = 300, height = 260;
    PagedTestImage target(width, height, 4, 128, 128), source(width, height, 4, 64, 64);
    std::vector<uint32_t> flatDst(size_t(width) * height), flatSrc(size_t(width) * height);
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A simple generator with unsigned wraparound gives the same picture on each run.
            seed = seed * 214013u + 2531011u;
            const uint32_t a = seed >> 24;
            uint32_t s = a << 24;
            for (int c = 0; c < 3; ++c) {
                seed = seed * 214013u + 2531011u;
                // The remainder by a + 1 keeps each colour at or below its alpha, as premultiplied
                // pixels need. For a = 0 the divisor is 1 and the colour 0.
                s |= ((seed >> 16) % (a + 1)) << (8 * c);
            }
            source.setWord(x, y, s);
            flatSrc[size_t(y) * width + x] = s;
            seed = seed * 214013u + 2531011u;
            // The same word goes into the paged target and the flat copy, so both start out equal.
            target.setWord(x, y, seed | 0xff000000u);
            flatDst[size_t(y) * width + x] = seed | 0xff000000u;
        }
    SoftPaintOps ops(&target);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    ops.set_channel_mask(1, 1, 1, 0);
    EXPECT_EQ(ops.rect_copy(0, 0, width, height, &source, 0, 0, nullptr, 1, 1), 0);
    // The flat composite has a dither state of its own and leaves the thread's alone. It takes the
    // write mask from ops, so both sides hold back the same channel.
    DitherState dither;
    BlendKernel32x32Rect({One, OneMinusSrcAlpha}, dither, 0, 0, width, height, flatDst.data(), width,
                         ops.get_write_mask(), flatSrc.data(), width, 0, 0, nullptr, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(target.word(x, y), flatDst[size_t(y) * width + x]) << x << "," << y;
}

// Pixels as a function of their position, so that any band of either image
// can be made again without keeping the whole image.
uint32_t mixBits(uint32_t v)
{
    // Each step can be undone (a shifted XOR, or a product with an odd number), so two different
    // positions do not give the same word.
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

// At four bytes a pixel, one image of this size takes 64 MB, which is why the test works in bands.
constexpr int kBigSide = 4096;
// With pages 128 rows high these are rows 1152 to 1279.
constexpr int kClearPageRow = 9;  // a row of pages whose source is all clear

// Premultiplied, with clear and opaque pixels common enough to reach every
// kernel path.
uint32_t bigSourceAt(int x, int y)
{
    if (y / 128 == kClearPageRow)
        return 0;
    // Unique for each pixel: with a side of 4096 the index stays below 2 to the power of 24.
    const uint32_t index = uint32_t(y) * kBigSide + uint32_t(x);
    const uint32_t h1 = mixBits(index), h2 = mixBits(index ^ 0x9e3779b9u);
    uint32_t a = h1 >> 24;
    // Three bits of the hash choose the kind of pixel: about one in eight is clear, one in eight
    // opaque, and the rest keep the random alpha from the top byte.
    if ((h1 & 0x700u) == 0)
        a = 0;
    else if ((h1 & 0x700u) == 0x100u)
        a = 255;
    // The remainders keep the colours at or below alpha, and so 0 for a clear pixel.
    return a << 24 | ((h2 >> 16) % (a + 1)) << 16 | ((h2 & 0xffffu) % (a + 1)) << 8 | (h1 & 0xffu) % (a + 1);
}

// The added constant moves the target to other hash inputs than the source uses at the same place.
// The target is opaque throughout.
uint32_t bigTargetAt(int x, int y) { return mixBits(uint32_t(y) * kBigSide + uint32_t(x) + 0x51ed27u) | 0xff000000u; }

template <class PixelAt>
void fillBand(std::vector<uint32_t>& band, int y0, int rows, int dx, int dy, PixelAt pixelAt)
{
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kBigSide; ++x) {
            // The band holds full rows from y0 on, and dx and dy shift where they are taken from.
            // The callers pass no negative shift, so only the far edges need a test.
            const int sx = x + dx, sy = y0 + y + dy;
            const bool inside = sx < kBigSide && sy < kBigSide;
            band[size_t(y) * kBigSide + size_t(x)] = inside ? pixelAt(sx, sy) : 0u;  // else the fill value
        }
}

TEST(RectCopy, PageByPageIntoASmartImageEqualsOneFlatComposite)
{
    // Memory has to be started before the first smart image is made. The small budget is there to
    // force pages out during the copy, and the count at the end proves that it did.
    PCoreMemStartupWithTable(PCoreMemTestTable());
    smart_test::useSmallBudget();
    const uint32_t clear = 0;
    ilImageRef target(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
    ilImageRef source(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
    // A band of 256 rows takes 4 MB, so the test itself holds two such buffers rather than two
    // whole pictures.
    constexpr int kBand = 256;
    std::vector<uint32_t> band(size_t(kBigSide) * kBand), other(band.size());
    for (int y0 = 0; y0 < kBigSide; y0 += kBand) {
        fillBand(band, y0, kBand, 0, 0, bigSourceAt);
        ASSERT_EQ(source->writeTile(0, y0, 0, kBigSide, kBand, 1, band.data(), 0, y0, 0, kBigSide, kBand, 1), 0);
        fillBand(band, y0, kBand, 0, 0, bigTargetAt);
        ASSERT_EQ(target->writeTile(0, y0, 0, kBigSide, kBand, 1, band.data(), 0, y0, 0, kBigSide, kBand, 1), 0);
    }
    // Source pages straddle target pages, and the right and top edges take
    // the source's fill value.
    const int dx = 64, dy = 32;
    SoftPaintOps ops(target.get());
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    ops.set_channel_mask(1, 1, 1, 0);
    ASSERT_EQ(ops.rect_copy(0, 0, kBigSide, kBigSide, source.get(), dx, dy, nullptr, 1, 1), 0);
    DitherState dither;
    for (int y0 = 0; y0 < kBigSide; y0 += kBand) {
        // The target has been overwritten by now, so its old pixels are made again from their
        // positions and composited flat. The buffer other holds the shifted source until then, and
        // afterwards takes the real result for the comparison.
        fillBand(band, y0, kBand, 0, 0, bigTargetAt);
        fillBand(other, y0, kBand, dx, dy, bigSourceAt);
        BlendKernel32x32Rect({One, OneMinusSrcAlpha}, dither, 0, 0, kBigSide, kBand, band.data(), kBigSide,
                             ops.get_write_mask(), other.data(), kBigSide, 0, 0, nullptr, 0, 0, 0);
        ASSERT_EQ(target->readTile(0, y0, 0, kBigSide, kBand, 1, other.data(), 0, y0, 0, kBigSide, kBand, 1), 0);
        for (size_t i = 0; i < band.size(); ++i)
            ASSERT_EQ(other[i], band[i]) << i % kBigSide << "," << y0 + int(i / kBigSide);
    }
    EXPECT_GT(SmartImageCache::Instance()->swappedPageCount(), 0) << "the budget never forced a page out";
    EXPECT_FALSE(SidCheckFailed);
}

// Whole pages, so that a smart image and a flat one end at the same place.
constexpr int kSolidsWidth = 640, kSolidsHeight = 384;

// A smart image whose pages hold one value (clear, opaque, translucent)
// beside pages of many.
ilImageRef pagesOfOneValueAndOfMany(uint32_t& seed)
{
    // The seed is taken by reference and moves on, so what the caller draws next differs from
    // these pages.
    const uint32_t clear = 0;
    ilImageRef smart(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
    const uint32_t values[] = {0xff204060u, 0u, 0x80402010u, 0x01010101u, 0xffffffffu};
    std::vector<uint32_t> many(size_t(128) * 128);
    for (uint32_t& w : many) {
        seed = seed * 214013u + 2531011u;
        const uint32_t a = seed >> 24;
        // Premultiplied again, as the remainders keep the colours at or below a; bits 16-23 stay
        // 0.
        w = a << 24 | ((seed >> 8) & 0xffu) % (a + 1) << 8 | (seed & 0xffu) % (a + 1);
    }
    for (int py = 0; py < 3; ++py)
        for (int px = 0; px < 5; ++px) {
            // Pages 3, 7 and 11 get the mixed pixels, the other twelve one value each. As k % 5
            // equals px, the value depends on the column of pages: opaque in columns 0 and 4,
            // clear in column 1.
            const int k = py * 5 + px;
            if (k % 4 == 3)
                EXPECT_EQ(smart->writeTile(px * 128, py * 128, 0, 128, 128, 1, many.data(), px * 128, py * 128, 0, 128,
                                           128, 1),
                          0);
            else
                EXPECT_EQ(smart->fillTile(ilTile(px * 128, py * 128, 0, 128, 128, 1), &values[k % 5]), 0);
        }
    return smart;
}

void fillRandomly(PagedTestImage& image, uint32_t& seed)
{
    // The pixels are opaque. Calling this again from the same starting seed gives the same
    // picture.
    for (int y = 0; y < image.getYsize(); ++y)
        for (int x = 0; x < image.getXsize(); ++x) {
            seed = seed * 214013u + 2531011u;
            image.setWord(x, y, seed | 0xff000000u);
        }
}

// Laid over a target, every pixel as the same pixels read from memory give
// it, in every mode and with a colour transform; and the pages of one value
// are still held as their value afterwards.
TEST(RectCopy, SourcePagesOfOneValueGiveWhatTheirPixelsGive)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    const int width = kSolidsWidth, height = kSolidsHeight;
    uint32_t seed = 11;
    ilImageRef smart = pagesOfOneValueAndOfMany(seed);
    // Holds the smart image's pixels as ordinary memory, with no notion of a page of one value,
    // and so supplies the expected result.
    PagedTestImage flat(width, height, 4, 128, 128);
    std::vector<uint32_t> words(size_t(width) * height);
    ASSERT_EQ(smart->readTile(0, 0, 0, width, height, 1, words.data(), 0, 0, 0, width, height, 1), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            flat.setWord(x, y, words[size_t(y) * width + x]);
    // The offsets put the source's pages out of line with the target's and push part of the
    // rectangle beyond the source, where both images have a fill value of 0.
    struct Case {
        int mode;
        bool transform;
        int srcX, srcY;
    } cases[] = {{0, false, 0, 0}, {0, false, 37, 70}, {0, true, 5, 9}, {1, false, 3, 0}, {4, false, 0, 100}};
    for (const Case& c : cases) {
        // Target pages of 256 x 64 against source pages of 128 x 128: one target page spans two
        // source pages across, and one source page serves two target pages down.
        PagedTestImage fromSmart(width, height, 4, 256, 64), fromFlat(width, height, 4, 256, 64);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 214013u + 2531011u;
                fromSmart.setWord(x, y, seed | 0xff000000u);
                fromFlat.setWord(x, y, seed | 0xff000000u);
            }
        // Both targets go through the same settings and the same call; only the source differs.
        for (auto [target, source] : {std::pair<ilImage*, ilImage*>{&fromSmart, smart.get()}, {&fromFlat, &flat}}) {
            SoftPaintOps ops(target);
            ops.set_blend_factors(One, OneMinusSrcAlpha);
            ops.set_layer_blend_mode(c.mode);
            if (c.transform)
                ops.set_color_transform(0.5f, 1.0f, 1.0f, 1.0f, 0.1f, 0.0f, 0.0f, 0.0f);
            ASSERT_EQ(ops.rect_copy(1, 2, width - 1, height - 2, source, c.srcX, c.srcY, nullptr, 1, 1), 0);
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(fromSmart.word(x, y), fromFlat.word(x, y))
                    << "mode " << c.mode << " transform " << c.transform << " at " << x << "," << y;
    }
    SmartPageDirectory& pages = static_cast<ilSmartImage*>(smart.get())->pageDirectory();
    // Reading the pages for the copy must not have spread them out into pixels. The three lie in
    // columns 0, 4 and 1: two opaque values and the clear one.
    EXPECT_EQ(pages.PageAt(0, 0, false)->page->state, PageSolid);
    EXPECT_EQ(pages.PageAt(512, 0, false)->page->state, PageSolid);
    EXPECT_EQ(pages.PageAt(128, 128, false)->page->state, PageSolid);
    EXPECT_FALSE(SidCheckFailed);
}

// A copy too large for the caches, into one flat buffer as the view's: the
// opaque pages of one value (laid without reading the caches) and the
// others give what one flat composite of the same pixels gives.
TEST(RectCopy, ACopyTooLargeForTheCachesGivesOneFlatComposite)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    constexpr int width = 4096, height = 2100;  // 34 MB of target
    const uint32_t clear = 0;
    ilImageRef source(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
    std::vector<uint32_t> flatSrc(size_t(width) * height);
    for (int py = 0; py * 128 < height; ++py)
        for (int px = 0; px < width / 128; ++px) {
            // The last row of pages is cut short: 2100 - 16 * 128 leaves 52 rows.
            const int h = std::min(128, height - py * 128);
            // Every third page along a row is translucent and mixed, the others opaque and of one
            // value.
            const uint32_t value = (px + py) % 3 == 0 ? 0x80402010u : 0xff000000u | uint32_t(px * 8 + py);
            std::vector<uint32_t> page(size_t(128) * h, value);
            if ((px + py) % 3 == 0)
                for (size_t i = 0; i < page.size(); i += 7)
                    page[i] = uint32_t(i) & 0x7f7f7f7fu;
            ASSERT_EQ(
                source->writeTile(px * 128, py * 128, 0, 128, h, 1, page.data(), px * 128, py * 128, 0, 128, h, 1), 0);
            for (int y = 0; y < h; ++y)
                std::copy(page.begin() + y * 128, page.begin() + (y + 1) * 128,
                          flatSrc.begin() + (size_t(py * 128 + y) * width + size_t(px) * 128));
        }
    // The pages were written as pixels. This lets those of one value be held as just that value,
    // which the last check of the test asks of the page at (128, 0).
    static_cast<ilSmartImage*>(source.get())->compactPages();
    ilImageRef target(new ilMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    // The target's own buffer is filled and read directly as rows of width words without padding,
    // so one index serves for it and for flatDst.
    auto* words = static_cast<uint32_t*>(static_cast<ilMemoryImg*>(target.get())->getBuffer());
    ASSERT_NE(words, nullptr);
    std::vector<uint32_t> flatDst(size_t(width) * height);
    uint32_t seed = 5;
    for (size_t i = 0; i < flatDst.size(); ++i) {
        seed = seed * 214013u + 2531011u;
        words[i] = flatDst[i] = seed | 0xff000000u;
    }
    SoftPaintOps ops(target.get());
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    ASSERT_EQ(ops.rect_copy(0, 0, width, height, source.get(), 0, 0, nullptr, 1, 1), 0);
    // Laid over in the normal mode, row by row.
    for (int y = 0; y < height; ++y)
        NormalRowPlain(flatDst.data() + size_t(y) * width, flatSrc.data() + size_t(y) * width, width);
    for (size_t i = 0; i < flatDst.size(); ++i)
        ASSERT_EQ(words[i], flatDst[i]) << i % width << "," << i / width;
    EXPECT_TRUE(static_cast<ilSmartImage*>(source.get())->pageDirectory().PageAt(128, 0, false)->isSolid());
}

// Onto a background colour, part by part, every pixel as a fill of the
// background and then the copy give it: in every mode, with a colour
// transform, with parts beyond the source, and where the copy cannot go in
// parts (some channels masked, pixels preserved).
TEST(RectCopy, OntoABackgroundGivesTheFillAndTheCopy)
{
    PCoreMemStartupWithTable(PCoreMemTestTable());
    uint32_t seed = 23;
    ilImageRef smart = pagesOfOneValueAndOfMany(seed);
    // Masked and preserved mark the copies that cannot go in parts; rect_copy_onto must give the
    // same pixels for them as well.
    struct Case {
        int mode;
        bool transform, masked, preserved;
        int srcX, srcY;
        uint32_t background;
    } cases[] = {
        {0, false, false, false, 0, 0, 0xffffffffu},   {0, false, false, false, 37, 70, 0xff102030u},
        {0, true, false, false, 5, 9, 0xffffffffu},    {1, false, false, false, 3, 0, 0x80808080u},
        {4, false, false, false, 0, 100, 0xffffffffu}, {0, false, true, false, 0, 0, 0xffffffffu},
        {0, false, false, true, 0, 0, 0x00000000u},
    };
    for (const Case& c : cases) {
        PagedTestImage inParts(kSolidsWidth, kSolidsHeight, 4, 256, 64),
            inSteps(kSolidsWidth, kSolidsHeight, 4, 256, 64);
        // Going back to this seed for the second image gives both the same pixels, so what lies
        // outside the rectangle is compared too.
        const uint32_t start = seed;
        fillRandomly(inParts, seed);
        seed = start;
        fillRandomly(inSteps, seed);
        for (PagedTestImage* target : {&inParts, &inSteps}) {
            SoftPaintOps ops(target);
            ops.set_blend_factors(One, OneMinusSrcAlpha);
            ops.set_layer_blend_mode(c.mode);
            if (c.transform)
                ops.set_color_transform(0.5f, 1.0f, 1.0f, 1.0f, 0.1f, 0.0f, 0.0f, 0.0f);
            if (c.masked)
                ops.set_channel_mask(1, 0, 1, 1);
            if (c.preserved)
                ops.set_preserve_mode(1);
            // From (3, 2) this reaches exactly to the right and lower edges, 3 + 637 = 640 and 2 +
            // 382 = 384, and leaves three columns and two rows untouched.
            const int w = kSolidsWidth - 3, h = kSolidsHeight - 2;
            ASSERT_EQ(target == &inParts
                          ? ops.rect_copy_onto(3, 2, w, h, smart.get(), c.srcX, c.srcY, c.background)
                          : ops.rect_copy_onto_in_steps(3, 2, w, h, smart.get(), c.srcX, c.srcY, c.background),
                      0);
            // Both ways have to leave the caller's blend factors as they were, whatever the fill
            // of the background needs.
            int source = 0, destination = 0;
            ops.get_blend_factors(source, destination);
            EXPECT_EQ(source, One);
            EXPECT_EQ(destination, OneMinusSrcAlpha);
        }
        for (int y = 0; y < kSolidsHeight; ++y)
            for (int x = 0; x < kSolidsWidth; ++x)
                ASSERT_EQ(inParts.word(x, y), inSteps.word(x, y))
                    << "mode " << c.mode << " background " << c.background << " at " << x << "," << y;
    }
    EXPECT_FALSE(SidCheckFailed);
}

TEST(PaintingOps, FillsReadsWritesAndImages)
{
    PagedTestImage target(16, 16, 4, 8, 8);
    SoftPaintOps ops(&target);
    const uint32_t red = 0xff0000ffu;
    // A rectangle without width succeeds and does not reach the target's fill.
    EXPECT_EQ(ops.fill_rect(0, 0, 0, 4, &red, nullptr), 0);
    EXPECT_EQ(target.fills, 0);
    ops.set_scale(0.5f, 0.5f);
    // At half scale the corners (1, 1) and (4, 4) come to 0.5 and 2, and just the pixel (1, 1) is
    // filled.
    EXPECT_EQ(ops.fill_rect(1, 1, 3, 3, &red, nullptr), 0);
    EXPECT_EQ(target.fills, 1);
    EXPECT_EQ(target.word(1, 1), red);
    EXPECT_EQ(target.word(2, 1), 0u);
    EXPECT_EQ(target.word(1, 2), 0u);
    // read_rect ignores the scale.
    uint32_t read[4] = {};
    EXPECT_EQ(ops.read_rect(0, 0, 2, 2, read, nullptr), 0);
    // The last word of the 2 x 2 block is pixel (1, 1). Had the scale been applied, the block
    // would not have lined up with the target's pixels.
    EXPECT_EQ(read[3], red);
    ops.set_scale(1, 1);
    // The blended path goes through the constant image and the page walk.
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    const uint32_t half = 0x80000080u;
    EXPECT_EQ(ops.fill_rect(4, 4, 8, 8, &half, nullptr), 0);
    // The target was 0 here, so the translucent colour comes out unchanged. The fill count stays
    // at 1, which shows that the target's own fill was not used.
    EXPECT_EQ(target.word(11, 11), half);
    EXPECT_EQ(target.fills, 1);
    // write_rect composites the caller's buffer.
    ops.set_blend_factors(One, Zero);
    ops.set_channel_mask(1, 1, 1, 0);
    uint32_t block[4] = {0xff010203u, 0xff040506u, 0xff070809u, 0xff0a0b0cu};
    // The rectangle takes the last two columns and rows of the target, so the fourth word of the
    // block lands on (15, 15).
    EXPECT_EQ(ops.write_rect(14, 14, 2, 2, block, nullptr), 0);
    // A plain copy numbers enables as il channels: enable 3 is bits 24-31.
    EXPECT_EQ(target.word(15, 15), 0x000a0b0cu);
    // draw_image places the image's (x, y) at the target's origin.
    PagedTestImage picture(32, 32, 4, 32, 32);
    paint(picture, 32, 32);
    ops.set_channel_mask(1, 1, 1, 1);
    EXPECT_EQ(ops.draw_image(&picture, 10, 20, 0, 0), 0);
    // The picture is larger than the target; its pixel (10, 20) lands on (0, 0), and a missing
    // image is answered with -1.
    EXPECT_EQ(target.word(0, 0), patternAt(10, 20));
    EXPECT_EQ(ops.draw_image(nullptr, 0, 0, 0, 0), -1);
}

}  // namespace

namespace {

TEST(PageCacheTest, FindsTheLaterPageAndKeepsOnlyNeededOnes)
{
    PageCache cache;
    // Null pages will do, since the lookups go by the origins alone.
    cache.append({nullptr, 0, 0});
    cache.append({nullptr, 64, 0});
    // Column 100 lies in both pages, 0..127 and 64..191, and the one appended later wins. Column
    // 10 is only in the first, and -1 is in neither.
    EXPECT_EQ(cache.findContaining(100, 10, 128, 128), 1);
    EXPECT_EQ(cache.findContaining(10, 10, 128, 128), 0);
    EXPECT_EQ(cache.findContaining(-1, 10, 128, 128), -1);
    // A page under the rest of the band stays; one above it all goes.
    const CachedPage right{nullptr, 128, 0};
    // The -1 stands for a page not yet in the cache: it is still needed, so it is appended and the
    // count goes from 2 to 3. The second call names it by its index, 2, with a box that ends
    // before the band starts, and the entry is taken out.
    EXPECT_TRUE(cache.keepOrDrop(right, ilTile(128, 0, 0, 128, 128, 1), -1, 0, 0, 255, 255, 128, 128));
    EXPECT_EQ(cache.count(), 3);
    EXPECT_FALSE(cache.keepOrDrop(right, ilTile(-128, -128, 0, 128, 128, 1), 2, 0, 0, 255, 255, 128, 128));
    EXPECT_EQ(cache.count(), 2);
}

}  // namespace
