// Whole-picture operations: byte orders, mirrors, quarter turns, reductions,
// outlines and mask edges, run packing and the debug BMP.

#include "paintcore/memory/image/il_picture_ops.h"
#include "external_tool.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/premultiplied_repair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// A picture owning its buffer, filled from `values` (one word or byte each).
template <typename T>
ilMBMemoryImg* pictureOf(int w, int h, const std::vector<T>& values)
{
    // The element type sets the channel count: uint32_t makes a four-channel picture and uint8_t a
    // one-channel mask.
    auto* image = new ilMBMemoryImg(ilSize(w, h, 1, int(sizeof(T))), ilUInt8, ilInterleaved);
    // The copied length follows the vector, not the picture, so callers must pass exactly w * h
    // values.
    std::memcpy(image->getBuffer(), values.data(), values.size() * sizeof(T));
    return image;
}

template <typename T>
std::vector<T> contents(ilMBMemoryImg* image)
{
    // Counts one element per pixel, so T must match the channel count: uint32_t for four channels,
    // uint8_t for one.
    const size_t n = size_t(image->getXsize()) * image->getYsize();
    const T* data = static_cast<const T*>(image->getBuffer());
    return std::vector<T>(data, data + n);
}

std::vector<uint32_t> numbered(int n)
{
    // Pixel i is 0x01020304 times i + 1, for example 0x02040608 for the second. All pixels differ,
    // and so do the bytes within one, so a misplaced pixel or byte shows.
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = 0x01020304u * uint32_t(i + 1);
    return v;
}

}  // namespace

TEST(PictureOps, ByteOrderAndMirrors)
{
    ilImageRef keep(pictureOf<uint32_t>(2, 1, {0x44332211u, 0xDDCCBBAAu}));
    auto* image = static_cast<ilMBMemoryImg*>(keep.get());
    // Byte 0 is the lowest one of the word: 0x44332211 becomes 0x44112233. Each call below works
    // on the result of the one before, so the order of these steps matters.
    swapBytes02(image);
    EXPECT_EQ(contents<uint32_t>(image), (std::vector<uint32_t>{0x44112233u, 0xDDAABBCCu}));
    swapBytes13(image);
    EXPECT_EQ(contents<uint32_t>(image), (std::vector<uint32_t>{0x22114433u, 0xBBAADDCCu}));
    reverseBytes(image);
    EXPECT_EQ(contents<uint32_t>(image), (std::vector<uint32_t>{0x33441122u, 0xCCDDAABBu}));
    // Swaps whole pixels; the bytes inside each word keep their order.
    mirrorHorizontal(image);
    EXPECT_EQ(contents<uint32_t>(image), (std::vector<uint32_t>{0xCCDDAABBu, 0x33441122u}));

    ilImageRef rows(pictureOf<uint8_t>(2, 3, {1, 2, 3, 4, 5, 6}));
    // With an odd number of rows the middle one, 3 4, stays where it is.
    flipVertical(static_cast<ilMBMemoryImg*>(rows.get()));
    EXPECT_EQ(contents<uint8_t>(static_cast<ilMBMemoryImg*>(rows.get())), (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
}

// The offending pixel is the last word of a 3 x 2 picture, so only a repair
// over every row and column reaches it; the class of the whole picture picks
// the repair that every pixel gets.
TEST(PictureOps, PremultipliedAlphaRepairCoversTheWholePicture)
{
    // A valid premultiplied pixel: alpha is 0x80 and no colour byte exceeds it.
    const uint32_t ok = 0x80402000u;
    std::vector<uint32_t> premultiplied = {ok, ok, ok, ok, ok, 0x80ff0000u};
    premultiplyByAlpha(premultiplied.data(), premultiplied.size());
    struct Case {
        const char* what;
        // A colour byte above its alpha is the fault to repair. 0x82 over 0x80 is a small excess,
        // so that pixel's alpha rises to 0x82. 0xff over 0x80 is a large one, so the whole picture
        // is multiplied by alpha, including pixels that were valid. If every alpha is 0, all
        // become 0xff.
        std::vector<uint32_t> before, after;
    } cases[] = {
        {"clean", {ok, ok, ok, ok, ok, 0xff102030u}, {ok, ok, ok, ok, ok, 0xff102030u}},
        {"small excess raises alpha", {ok, ok, ok, ok, ok, 0x80820000u}, {ok, ok, ok, ok, ok, 0x82820000u}},
        {"no alpha anywhere makes it opaque",
         {0, 0, 0, 0, 0, 0x00102030u},
         {0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u, 0xff102030u}},
        {"large excess premultiplies", {ok, ok, ok, ok, ok, 0x80ff0000u}, premultiplied},
    };
    for (const Case& c : cases) {
        ilImageRef keep(pictureOf<uint32_t>(3, 2, c.before));
        auto* image = static_cast<ilMBMemoryImg*>(keep.get());
        repairPremultipliedAlpha(image);
        EXPECT_EQ(contents<uint32_t>(image), c.after) << c.what;
    }
    // Fixes one expected value by hand, since the others come from premultiplyByAlpha itself: 0x40
    // * 0x80 / 255 is 0x20, and 0x20 becomes 0x10.
    EXPECT_EQ(premultiplied[0], 0x80201000u);

    // One channel, no buffer, nothing at all: left alone.
    ilImageRef mask(pictureOf<uint8_t>(3, 1, {0x10, 0x20, 0x30}));
    repairPremultipliedAlpha(static_cast<ilMBMemoryImg*>(mask.get()));
    EXPECT_EQ(contents<uint8_t>(static_cast<ilMBMemoryImg*>(mask.get())), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    ilMBMemoryImg empty;
    repairPremultipliedAlpha(&empty);
    repairPremultipliedAlpha(nullptr);
}

TEST(PictureOps, QuarterTurns)
{
    const std::vector<uint32_t> start = numbered(5 * 3);
    ilImageRef keep(pictureOf<uint32_t>(5, 3, start));
    auto* image = static_cast<ilMBMemoryImg*>(keep.get());
    // A refused read before does not stop the turn.
    EXPECT_EQ(image->resampleRect(0, 0, 5, 3, nullptr, 0, 0, 5, 3), 18);
    // Width and height change places. Old pixel (4, 0) lands at (2, 4), which is index 4 * 3 + 2 =
    // 14 in the new 3 pixel wide rows.
    EXPECT_EQ(rotate90Left(image), 0);
    ASSERT_EQ(image->getXsize(), 3);
    ASSERT_EQ(image->getYsize(), 5);
    // Old (x, y) goes to (H - 1 - y, x).
    EXPECT_EQ(contents<uint32_t>(image)[size_t(4 * 3 + (3 - 1 - 0))], start[4]);
    EXPECT_EQ(rotate90Right(image), 0);
    EXPECT_EQ(image->getXsize(), 5);
    EXPECT_EQ(contents<uint32_t>(image), start);
    // Four turns make a full circle. The size goes 5 x 3, 3 x 5 and back twice, so each turn has
    // to use the size left by the one before.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rotate90Left(image), 0);
    EXPECT_EQ(contents<uint32_t>(image), start);

    // One channel, and the right turn: old (x, y) goes to (y, W - 1 - x).
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    ilImageRef mask(pictureOf<uint8_t>(3, 2, bytes));
    auto* m = static_cast<ilMBMemoryImg*>(mask.get());
    EXPECT_EQ(rotate90Right(m), 0);
    // The rows 1 2 3 and 4 5 6 become three rows of two: 3 6, 2 5 and 1 4. The 1 from (0, 0) goes
    // to (0, 2).
    EXPECT_EQ(contents<uint8_t>(m), (std::vector<uint8_t>{3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(rotate90Left(m), 0);
    EXPECT_EQ(contents<uint8_t>(m), bytes);
}

TEST(PictureOps, QuarterTurnOfAHugePictureReportsNoMemory)
{
    std::vector<uint32_t> small(16, 0x12345678u);
    // The picture claims 32768 * 32768 * 4 = 2^32 bytes, one more than a 32-bit count can hold,
    // while its buffer has 16 words. The turns must give up with 10 before they touch a pixel.
    ilMBMemoryImg huge(small.data(), ilSize(32768, 32768, 1, 4), ilUInt8, ilInterleaved);
    EXPECT_EQ(rotate90Left(&huge), 10);
    EXPECT_EQ(rotate90Right(&huge), 10);
    // A refused turn leaves size and pixels as they were.
    EXPECT_EQ(huge.getXsize(), 32768);
    EXPECT_EQ(small, std::vector<uint32_t>(16, 0x12345678u));
}

TEST(PictureOps, ReductionByTheFactorTable)
{
    std::vector<uint32_t> words(32 * 32, 0x04040404u);
    ilImageRef keep(pictureOf<uint32_t>(32, 32, words));
    auto* image = static_cast<ilMBMemoryImg*>(keep.get());
    // Factors are not used as they are but fall to a block size: 0.3 and 0.5 take 2 x 2 blocks,
    // 0.25 and 0.2 take 4 x 4, 0.125 and 0.1 take 8 x 8, and 0.0625 and below 16 x 16. So 0.3
    // still gives 32 / 2 = 16.
    const struct {
        float factor;
        int size;
    } cases[] = {{0.3f, 16}, {0.5f, 16}, {0.25f, 8}, {0.2f, 8}, {0.125f, 4}, {0.1f, 4}, {0.0625f, 2}, {0.001f, 2}};
    for (auto c : cases) {
        // For 16 x 16 blocks a channel adds up to 256 * 4 = 1024 before the shift by 8. That no
        // longer fits a byte, so a sum must not spill into the channel beside it.
        ilImageRef reduced(reduceByBoxFilter(image, c.factor));
        ASSERT_TRUE(reduced) << c.factor;
        EXPECT_EQ(reduced->getXsize(), c.size) << c.factor;
        EXPECT_EQ(reduced->getYsize(), c.size) << c.factor;
        // The sum of n x n blocks of 4 shifted by 2 log2(n) gives 4 again.
        EXPECT_EQ(contents<uint32_t>(static_cast<ilMBMemoryImg*>(reduced.get()))[0], 0x04040404u) << c.factor;
    }
    // Factors above one half, zero and negative ones have no block size and give null, not an
    // unscaled copy.
    for (float refused : {1.0f, 0.0f, 0.75f, -0.5f})
        EXPECT_EQ(reduceByBoxFilter(image, refused), nullptr) << refused;

    // Columns and rows that do not fill a block are not used.
    ilImageRef odd(pictureOf<uint32_t>(5, 3, {1, 2, 3, 4, 200, 5, 6, 7, 8, 200, 200, 200, 200, 200, 200}));
    // The 5 x 3 picture holds two whole 2 x 2 blocks. Any 200 from the last column or row in a sum
    // would change the result. The sums 14 and 22 shifted by 2 give 3 and 5, so fractions are
    // dropped.
    ilImageRef half(reduceByBoxFilter(static_cast<ilMBMemoryImg*>(odd.get()), 0.5f));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->getXsize(), 2);
    EXPECT_EQ(half->getYsize(), 1);
    EXPECT_EQ(contents<uint32_t>(static_cast<ilMBMemoryImg*>(half.get())),
              (std::vector<uint32_t>{(1 + 2 + 5 + 6) >> 2, (3 + 4 + 7 + 8) >> 2}));
}

TEST(PictureOps, ReducedCopyOfAUniformPicture)
{
    std::vector<uint32_t> words(64 * 64, 0xFF336699u);
    ilImageRef source(pictureOf<uint32_t>(64, 64, words));
    ilMBMemoryImg target(ilSize(10, 10, 1, 4), ilUInt8, ilInterleaved);
    buildReducedCopy(static_cast<ilMBMemoryImg*>(source.get()), &target);
    // Averages of one colour are that colour, so any deviation would come from a pixel read
    // outside the source or one left unwritten in the target.
    EXPECT_EQ(contents<uint32_t>(&target), std::vector<uint32_t>(100, 0xFF336699u));
    float sx, sy;
    // Reads the source, not the target: after the call the source's draw scale is 0.5, which
    // matters to a caller that goes on using it.
    static_cast<ilMBMemoryImg*>(source.get())->getDrawScale(sx, sy);
    EXPECT_EQ(sx, 0.5f);
}

TEST(PictureOps, SelectionOutlineDashes)
{
    ilMBMemoryImg image(ilSize(12, 2, 1, 4), ilUInt8, ilInterleaved);
    std::vector<uint8_t> mask(24, 1);
    // Clears the mask at (5, 1), index 12 + 5 = 17, and nowhere else.
    mask[12 + 5] = 0;
    fillSelectionOutline(&image, mask.data(), 0);
    const std::vector<uint32_t> words = contents<uint32_t>(&image);
    const uint32_t B = 0xFF000000u, W = 0xFFFFFFFFu;
    // Dashes are four pixels long and the pattern starts one pixel in: three black, four white,
    // four black, then white again. In the next row white starts at x = 2 instead of 3.
    const std::vector<uint32_t> row0 = {B, B, B, W, W, W, W, B, B, B, B, W};
    EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 12), row0);
    // The next row is shifted by one; a zero mask byte clears the pixel.
    EXPECT_EQ(words[12 + 2], W);
    EXPECT_EQ(words[12 + 5], 0u);
}

TEST(PictureOps, MaskEdges)
{
    ilImageRef keep(pictureOf<uint8_t>(4, 1, {0, 0, 200, 200}));
    auto* mask = static_cast<ilMBMemoryImg*>(keep.get());
    ilTile marked;
    // The values cross 128 between pixels 1 and 2. The mark goes on the later pixel of the pair;
    // all others become 0, even pixel 3 with its 200.
    markMaskEdges(mask, 128, nullptr, &marked);
    EXPECT_EQ(contents<uint8_t>(mask), (std::vector<uint8_t>{0, 0, 255, 0}));
    EXPECT_EQ(marked, ilTile(2, 0, 0, 1, 1, 1));

    // A vertical edge, and a 255 inside the region that is not an edge.
    ilImageRef column(pictureOf<uint8_t>(2, 3, {255, 255, 255, 255, 10, 10}));
    // Here the later pixel of each pair is in row 2, so the mark falls on the 10s, below the
    // threshold. A mark shows where the side changes, not which side is inside.
    markMaskEdges(static_cast<ilMBMemoryImg*>(column.get()), 128, nullptr, &marked);
    EXPECT_EQ(contents<uint8_t>(static_cast<ilMBMemoryImg*>(column.get())),
              (std::vector<uint8_t>{0, 0, 0, 0, 255, 255}));
    EXPECT_EQ(marked, ilTile(0, 2, 0, 2, 1, 1));

    ilImageRef flat(pictureOf<uint8_t>(2, 2, {9, 9, 9, 9}));
    markMaskEdges(static_cast<ilMBMemoryImg*>(flat.get()), 128, nullptr, &marked);
    // No value crosses the threshold, so the box is overwritten with an empty tile and does not
    // keep the result of the call before.
    EXPECT_EQ(marked, ilTile());
}

TEST(PictureOps, AverageQuarter)
{
    std::vector<uint8_t> bytes(8 * 5, 16);
    bytes[0] = 32;
    ilImageRef keep(pictureOf<uint8_t>(8, 5, bytes));
    std::vector<uint8_t> out(2, 0xEE);
    // Each output byte averages a 4 x 4 block: (15 * 16 + 32) / 16 = 17 for the first and 16 for
    // the second. The fifth row fills no block, so two bytes are enough.
    averageQuarter(static_cast<ilMBMemoryImg*>(keep.get()), out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{17, 16}));
}

TEST(PackZeroRuns, PacksInPlace)
{
    std::vector<uint32_t> words = {0, 0, 5, 6, 0};
    bool packed = false;
    // A header word holds the number of zeros in its upper half and the number of data words after
    // it in its lower half. Two zeros and then 5 6 give 0x00020002, and the final zero gives
    // 0x00010000, so five words become four.
    EXPECT_EQ(packZeroRuns(words.data(), 5, 1, &packed), 4u);
    EXPECT_TRUE(packed);
    EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 4),
              (std::vector<uint32_t>{0x00020002u, 5, 6, 0x00010000u}));

    // The multiplier scales the count.
    std::vector<uint32_t> twice = {0, 0, 0, 7, 0, 0};
    // The length is 3 * 2 = 6 words, but the result is the plain number of packed words, not
    // divided by the multiplier.
    EXPECT_EQ(packZeroRuns(twice.data(), 3, 2, &packed), 3u);
    EXPECT_EQ(std::vector<uint32_t>(twice.begin(), twice.begin() + 3),
              (std::vector<uint32_t>{0x00030001u, 7, 0x00020000u}));
}

TEST(PackZeroRuns, RefusesWhenPackingWouldNotShrink)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
    };
    // The packed form has to begin with zeros and be shorter. 0 5 0 6 would need two headers and
    // two data words, again four words, so nothing is gained.
    std::vector<Case> cases = {
        {"starts with data", {3, 0, 0, 0}},
        {"same length", {0, 5, 0, 6}},
    };
    // A long run of data grows by a header; one that overtakes the words
    // still to be read would corrupt them even though the whole shrinks.
    std::vector<uint32_t> grows(1 + 70000, 9);
    // One zero and 70000 data words: the 16-bit data count ends at 65535, so a second header is
    // needed and 70001 words would become 70002.
    grows[0] = 0;
    cases.push_back({"grows", grows});
    std::vector<uint32_t> overtakes(1 + 65536 + 10, 0);
    // 65536 data words are one more than a header can count. After the first 65535 the write
    // position has caught up with the read position, and the second header would land on the last
    // data word before it is read.
    std::fill(overtakes.begin() + 1, overtakes.begin() + 1 + 65536, 4u);
    cases.push_back({"overtakes", overtakes});
    for (Case& c : cases) {
        // One guard word after the data.
        std::vector<uint32_t> buffer = c.words;
        buffer.push_back(0xABCDEF01u);
        // Starts as true, so the check below proves that a refusal writes false.
        bool packed = true;
        const uint32_t n = uint32_t(c.words.size());
        EXPECT_EQ(packZeroRuns(buffer.data(), n, 1, &packed), n) << c.what;
        EXPECT_FALSE(packed) << c.what;
        // Packing works in place, so a refusal has to be decided before the first write, or the
        // words would already be changed.
        EXPECT_EQ(std::vector<uint32_t>(buffer.begin(), buffer.end() - 1), c.words) << c.what;
        EXPECT_EQ(buffer.back(), 0xABCDEF01u) << c.what;
    }
}

TEST(PackZeroRuns, LongZeroRunsSplit)
{
    std::vector<uint32_t> words(70000 + 1, 0);
    words[70000] = 3;
    bool packed = false;
    EXPECT_EQ(packZeroRuns(words.data(), uint32_t(words.size()), 1, &packed), 3u);
    EXPECT_TRUE(packed);
    // A zero count ends at 65535. The first header takes that many with no data, the second takes
    // the remaining 4465 and the single data word.
    EXPECT_EQ(words[0], 0xFFFF0000u);
    EXPECT_EQ(words[1], uint32_t(70000 - 65535) << 16 | 1u);
    EXPECT_EQ(words[2], 3u);
}

TEST(DebugBmp, ReadByImageMagick)
{
    ilImageRef keep(pictureOf<uint32_t>(7, 3, numbered(21)));
    const std::string path = testtool::tempPath("debug.bmp");
    ASSERT_TRUE(writeBmp(static_cast<ilMBMemoryImg*>(keep.get()), kyString::IString(path.c_str())));
    // Opening at the end makes tellg() return the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // 54 bytes are the 14-byte file header and the 40-byte information header. Rows of four-byte
    // pixels need no padding, so the pixels add exactly 7 * 3 * 4 = 84.
    EXPECT_EQ(file.tellg(), std::streampos(7 * 3 * 4 + 54));
    std::string info;
    ASSERT_EQ(testtool::run({"/usr/bin/identify", "-format", "%w %h %z %m", path}, &info), 0);
    EXPECT_EQ(info, "7 3 8 BMP3");  // BMP3: the 40-byte information header

    ilMBMemoryImg mask(ilSize(2, 2, 1, 1), ilUInt8, ilInterleaved);
    // Only four-channel pictures are written here; a mask gives false, as does a path that cannot
    // be opened.
    EXPECT_FALSE(writeBmp(&mask, kyString::IString(path.c_str())));
    EXPECT_FALSE(writeBmp(static_cast<ilMBMemoryImg*>(keep.get()), kyString::IString("/nonexistent/dir/x.bmp")));
}
