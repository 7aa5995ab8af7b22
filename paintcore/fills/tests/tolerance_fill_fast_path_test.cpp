// The tolerance fill's fast path (pixels tested by blocks, in vector form
// where the processor has one) against its pixel-by-pixel walk, and the
// vector tests against the plain ones.
#include "paintcore/fills/flood_fill.h"
#include "paintcore/fills/tests/fill_test_images.h"
#include "paintcore/fills/tolerance_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace paintcore {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 270;

// The seed's value, or each channel a few steps from the seed's, with walls
// of ink and scattered pixels already holding the fill value.
uint32_t NearPixel(std::mt19937& random, uint32_t seed, uint32_t fill, bool oneChannel)
{
    const uint32_t pick = random() % 100;
    if (pick < 3)
        return fill;
    if (pick < 9)
        return oneChannel ? 0 : 0xff000000u;
    if (pick < 50)
        return seed;
    uint32_t word = 0;
    for (int c = 0; c < (oneChannel ? 1 : 4); ++c) {
        const int value = int(seed >> (8 * c) & 0xff) + int(random() % 7) - 3;
        word |= uint32_t(std::clamp(value, 0, 255)) << (8 * c);
    }
    return word;
}

// The fill value as the image holds it: the packed colour, or its alpha byte
// for one channel.
uint32_t StoredFill(const kyColorRGBA& color, bool oneChannel)
{
    uint32_t packed = 0;
    color.toPackedRGBA(&packed);
    return oneChannel ? packed >> 24 : packed;
}

TEST(ToleranceFillFastPathTest, FillsWhatThePixelByPixelWalkFills)
{
    struct Case {
        bool oneChannel;
        int tolerance;  // of 255
        kyColorRGBA color;
        ilTile bounds;
        bool closeBorder;
    };
    // A fill value far from the seed's and one within the tolerance (then
    // runs may cross pixels filled before), bounds off the page edges and
    // reaching them, and the tolerances that test nothing or everything.
    const kyColorRGBA red{1.0f, 0.0f, 0.0f, 1.0f};
    const kyColorRGBA nearSeed{0.51f, 0.5f, 0.49f, 0.51f};
    const Case cases[] = {
        {false, 0, red, ilTile(3, 5, 0, 290, 260, 1), false},
        {false, 3, red, ilTile(0, 0, 0, kWidth, kHeight, 1), true},
        {false, 3, nearSeed, ilTile(1, 2, 0, 297, 250, 1), true},
        {false, 255, red, ilTile(10, 10, 0, 200, 200, 1), false},
        {false, -1, red, ilTile(0, 0, 0, kWidth, kHeight, 1), false},
        {true, 0, red, ilTile(3, 5, 0, 290, 260, 1), true},
        {true, 2, nearSeed, ilTile(0, 0, 0, kWidth, kHeight, 1), false},
        {true, 3, red, ilTile(7, 0, 0, 280, 270, 1), true},
    };
    const uint32_t seedWord = 0x80808080u;
    unsigned drawing = 1;
    for (const Case& c : cases) {
        std::mt19937 random(drawing++);
        std::vector<uint32_t> words(size_t(kWidth) * kHeight);
        for (uint32_t& w : words)
            w = NearPixel(random, seedWord, StoredFill(c.color, c.oneChannel), c.oneChannel);
        const int seedX = 150, seedY = 140;
        words[size_t(seedY) * kWidth + seedX] = c.oneChannel ? seedWord & 0xff : seedWord;
        ilImageRef images[2] = {NewSmartImage(c.oneChannel ? 1 : 4), NewSmartImage(c.oneChannel ? 1 : 4)};
        ilTile filled[2];
        bool reached[2] = {};
        for (int fast = 0; fast < 2; ++fast) {
            WritePixels(images[fast].get(), kWidth, kHeight, words);
            PixelPageCache cache(images[fast].get());
            FloodFillOperation fill(seedX, seedY, float(c.tolerance) / 255.0f, c.color, &cache, c.oneChannel);
            fill.UseFastPaths(fast == 1);
            EXPECT_TRUE(fill.Fill(seedX, seedY, c.bounds.x, c.bounds.y, c.bounds.x + c.bounds.nx - 1,
                                  c.bounds.y + c.bounds.ny - 1, c.closeBorder));
            filled[fast] = ilTile(fill.filledLeft, fill.filledTop, 0, fill.filledRight - fill.filledLeft + 1,
                                  fill.filledBottom - fill.filledTop + 1, 1);
            reached[fast] = fill.ReachedBounds();
        }
        EXPECT_EQ(filled[1], filled[0]) << "case " << drawing - 1;
        EXPECT_EQ(reached[1], reached[0]) << "case " << drawing - 1;
        // Past the picture too, where closing the border writes.
        const std::vector<uint32_t> general = PixelsOf(images[0].get(), 400, 400);
        const std::vector<uint32_t> fast = PixelsOf(images[1].get(), 400, 400);
        size_t differing = 0, changed = 0;
        for (size_t i = 0; i < general.size(); ++i) {
            differing += fast[i] != general[i];
            changed += i % 400 < size_t(kWidth) && i / 400 < size_t(kHeight) &&
                       general[i] != words[i / 400 * kWidth + i % 400];
        }
        EXPECT_EQ(differing, 0u) << "case " << drawing - 1;
        if (c.tolerance >= 3) {
            EXPECT_GT(changed, 1000u) << "case " << drawing - 1;
        }
    }
}

#ifdef __SSE2__

TEST(ToleranceFillFastPathTest, VectorTestsEqualThePlainOnes)
{
    const ToleranceBits& plain = PlainToleranceBits();
    const ToleranceBits& vector = Sse2ToleranceBits();
    std::mt19937 random(5);
    for (bool oneChannel : {false, true})
        for (int tolerance : {-1, 0, 1, 4, 254, 255, 300}) {
            const ToleranceTest test{oneChannel ? 0x80u : 0x80808080u, tolerance, 0xff0000ffu, oneChannel};
            std::vector<uint8_t> row(64 * 4 + 3);
            for (size_t i = 0; i < row.size(); i += oneChannel ? 1 : 4) {
                uint32_t w = NearPixel(random, test.seedValue, oneChannel ? 0xff : test.packedColor, oneChannel);
                // Distances right at the tolerance, on either side.
                if (random() % 4 == 0 && tolerance >= 0 && tolerance < 128)
                    w = oneChannel ? 0x80 + uint32_t(tolerance + int(random() % 2))
                                   : 0x80808080u - uint32_t(tolerance + int(random() % 2));
                for (int c = 0; c < (oneChannel ? 1 : 4) && i + size_t(c) < row.size(); ++c)
                    row[i + size_t(c)] = static_cast<uint8_t>(w >> (8 * c));
            }
            // Every length, from every offset a page span can start at.
            for (int offset = 0; offset < (oneChannel ? 3 : 1); ++offset)
                for (int n = 1; n <= 64; ++n) {
                    const uint8_t* p = row.data() + offset;
                    ASSERT_EQ(vector.inside(test, p, n), plain.inside(test, p, n))
                        << oneChannel << " tolerance " << tolerance << " n " << n;
                    ASSERT_EQ(vector.open(test, p, n), plain.open(test, p, n))
                        << oneChannel << " tolerance " << tolerance << " n " << n;
                }
        }
}

#endif

}  // namespace
}  // namespace paintcore
