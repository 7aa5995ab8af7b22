// The picture mapped onto a quad of a caller's buffer.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Warps small four-byte and one-byte pictures onto quads of a caller's buffer and compares that
// buffer with what the filter and the quad's shape should leave in it. Each buffer starts filled
// with a marker that no source pixel holds, so a pixel the warp skipped can be told from one it
// wrote. The rectangles cover exact copies, enlargement and the borders where a filter lacks
// neighbours; the skewed quad covers the outside and the inside of a shape without right angles.
constexpr uint32_t kUntouched = 0xEEEEEEEEu;

// No two words are equal, so a shifted or repeated pixel shows: the 30 words of the first test
// carry 0, 7, 14 up to 203 in their low byte.
std::vector<uint32_t> countingWords(int n)
{
    std::vector<uint32_t> words(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        words[i] = 0xFF000000u | static_cast<uint32_t>(i * 7);
    return words;
}

}  // namespace

TEST(QuadWarp, RectangleGoesThroughThePerspectiveSolverExactly)
{
    std::vector<uint32_t> words = countingWords(6 * 5);
    ilMBMemoryImg image(words.data(), ilSize(6, 5, 1, 4), ilUInt8, ilInterleaved);
    image.minifyFilter = ilFilterNearest;
    Quad rect;
    rect.SetRect(0, 0, 6, 5);
    ASSERT_TRUE(rect.isParallelogram());
    std::vector<uint32_t> out(6 * 5, kUntouched);
    EXPECT_EQ(image.warpToQuad(rect, out.data(), 6, 5, 0, 1, 1), 0);
    EXPECT_EQ(out, words);
}

TEST(QuadWarp, UnknownFilterLeavesTheBuffer)
{
    std::vector<uint32_t> words = countingWords(16);
    ilMBMemoryImg image(words.data(), ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
    // An unknown filter is no error here: the warp returns 0 and writes nothing, whereas
    // resampleRect treats such a filter as nearest.
    image.minifyFilter = 3;
    Quad rect;
    rect.SetRect(0, 0, 4, 4);
    std::vector<uint32_t> out(16, kUntouched);
    EXPECT_EQ(image.warpToQuad(rect, out.data(), 4, 4, 1, 1, 1), 0);
    EXPECT_EQ(out, std::vector<uint32_t>(16, kUntouched));
}

TEST(QuadWarp, BilinearLastColumnBlendsTowardTransparent)
{
    // Enlarged twice: destination column 7 samples source x = 3.5, the last
    // column with a missing right neighbour.
    std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    ilMBMemoryImg four(white.data(), ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
    Quad rect;
    rect.SetRect(0, 0, 8, 8);
    std::vector<uint32_t> out(64, kUntouched);
    four.warpToQuad(rect, out.data(), 8, 8, 0, 1, 1);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[7], 0x80808080u);  // 255 x 129 >> 8

    std::vector<uint8_t> bytes(16, 200);
    ilMBMemoryImg one(bytes.data(), ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved);
    std::vector<uint8_t> small(64, 0xEE);
    one.warpToQuad(rect, small.data(), 8, 8, 0, 1, 1);
    EXPECT_EQ(small[0], 200);
    // With one channel, a column without a right neighbour is left out instead of blended.
    EXPECT_EQ(small[7], 0xEE);
}

TEST(QuadWarp, CubicLeavesTheBorderPixels)
{
    std::vector<uint32_t> words(64, 0xFF102030u);
    ilMBMemoryImg image(words.data(), ilSize(8, 8, 1, 4), ilUInt8, ilInterleaved);
    image.minifyFilter = ilFilterCubic;
    Quad rect;
    rect.SetRect(0, 0, 8, 8);
    std::vector<uint32_t> out(64, kUntouched);
    image.warpToQuad(rect, out.data(), 8, 8, 0, 1, 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The cubic reads columns x - 1 to x + 2 and the same span of rows: x = 5 needs 4 to
            // 7, while x = 6 would need column 8 of an 8-wide picture.
            const bool inner = x > 0 && x < 6 && y > 0 && y < 6;
            EXPECT_EQ(out[y * 8 + x], inner ? 0xFF102030u : kUntouched) << x << "," << y;
        }
    }
}

TEST(QuadWarp, CornerSolverFillsOnlyTheQuad)
{
    std::vector<uint32_t> words(64, 0xFF0000FFu);
    ilMBMemoryImg image(words.data(), ilSize(8, 8, 1, 4), ilUInt8, ilInterleaved);
    image.minifyFilter = ilFilterNearest;
    Quad q;  // a convex quad that is not a parallelogram
    const float corners[8] = {2, 2, 1, 12, 14, 13, 12, 1};
    for (int i = 0; i < 8; ++i)
        q.pts[i] = corners[i];
    std::vector<uint32_t> out(16 * 16, kUntouched);
    image.warpToQuad(q, out.data(), 16, 16, 0, 1, 1);
    EXPECT_EQ(out[0], kUntouched);  // outside the quad
    EXPECT_EQ(out[15 * 16 + 15], kUntouched);
    EXPECT_EQ(out[7 * 16 + 7], 0xFF0000FFu);  // inside
}
