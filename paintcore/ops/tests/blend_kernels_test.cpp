/*
 * Checks the blend kernels for 32-bit and 8-bit pixels against worked-out values and small
 * reference loops. Two helpers push a single pixel through the rectangle form and return the new
 * destination, and the golden tables feed them factor pairs, coverage and write masks. The other
 * tests pin what one pixel cannot show: constant sources, separate buffer origins, overlapping
 * rows, and the mapped form, which stops at the edge of its source page and reports its position
 * through x and y. A DitherState goes into each call, supplies the rounding amount and records
 * whether random rounding took part.
 */
#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/blend_kernels_8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace paintcore {
namespace {

constexpr uint32_t kAll = 0xffffffffu;

// One 32-bit pixel through the rectangle form with a pixel-word source.
uint32_t blend32(BlendFactorPair pair, uint32_t S, uint32_t D, const uint8_t* coverage = nullptr, uint32_t mask = kAll,
                 DitherState* dither = nullptr)
{
    DitherState local;
    // The pitches are 1 and the origins 0, so each buffer shrinks to one element. The nonzero
    // source pitch keeps the kernel from treating S as a constant for the whole call.
    BlendKernel32x32Rect(pair, dither ? *dither : local, 0, 0, 1, 1, &D, 1, mask, &S, 1, 0, 0, coverage, 1, 0, 0);
    return D;
}

uint32_t blend8(BlendFactorPair pair, uint32_t S, uint32_t D, const uint8_t* coverage = nullptr,
                DitherState* dither = nullptr)
{
    DitherState local;
    // Only the low 8 bits of S and D take part. The full mask below matters too, because the 8-bit
    // kernels store nothing when its top byte is clear.
    uint8_t s = uint8_t(S), d = uint8_t(D);
    BlendKernel8x8Rect(pair, dither ? *dither : local, 0, 0, 1, 1, &d, 1, kAll, &s, 1, 0, 0, coverage, 1, 0, 0);
    return d;
}

struct Case32 {
    BlendFactorPair pair;
    uint32_t S, D;
    int coverage;  // -1: none
    uint32_t mask, want;
};

// Coverage 0 leaves the destination alone for the over pair, but (OneMinusDstAlpha, SrcAlpha) then
// clears the channels the mask lets through: 0x80402010 becomes 0x80000000. Factors 2 and 3
// contribute nothing for their side. The last case copies under coverage 7 without scaling: 0x11
// and 0x33 come from S, 0x66 and 0x88 stay from D.
TEST(BlendKernel32, GoldenPixels)
{
    // Products are divided by 256 and rounded down, and an inverse factor is 256 minus the alpha.
    // In the first case that is 256 - 0x80 = 128, so the second byte becomes 0x40 + (0x80 * 128 >>
    // 8) = 0x80. SrcAlpha at 0xff therefore gives 255 * 255 >> 8 = 0xfe, not 0xff.
    const Case32 cases[] = {
        {{One, OneMinusSrcAlpha}, 0x80402010u, 0xff808080u, -1, kAll, 0xff806050u},
        {{One, OneMinusSrcAlpha}, 0xffffffffu, 0x12345678u, 0, kAll, 0x12345678u},
        {{One, OneMinusSrcAlpha}, 0x000000ffu, 0x12345678u, -1, kAll, 0x12345678u},
        {{Zero, SrcAlpha}, 0xff000000u, 0xffffffffu, -1, kAll, 0xfefefefeu},
        {{OneMinusDstAlpha, SrcAlpha}, 0xffffffffu, 0x80402010u, 0, 0x00ffffffu, 0x80000000u},
        {{OneMinusDstAlpha, One}, 0xff102030u, 0x40404040u, -1, kAll, 0xff4c5864u},
        {{SrcAlpha, One}, 0xc8c8c8c8u, 0x0a0a0a0au, -1, kAll, 0xa6a6a6a6u},
        {{2, One}, 0xc8c8c8c8u, 0x0a0b0c0du, -1, kAll, 0x0a0b0c0du},
        {{One, 3}, 0xc8c9cacbu, 0x0a0b0c0du, -1, kAll, 0xc8c9cacbu},
        {{One, One}, 0x10c02030u, 0x20804050u, -1, kAll, 0x30ff6080u},
        {{One, Zero}, 0x11223344u, 0x55667788u, 7, 0xff00ff00u, 0x11663388u},
    };
    for (const Case32& c : cases) {
        // For -1 the cast yields 255, which is not read because the pointer passed below is then
        // null.
        uint8_t cov = uint8_t(c.coverage);
        EXPECT_EQ(blend32(c.pair, c.S, c.D, c.coverage < 0 ? nullptr : &cov, c.mask), c.want)
            << c.pair.src << "," << c.pair.dst << " S=" << std::hex << c.S;
    }
}

TEST(BlendKernel32, CoverageOverUsesRandomRoundingOnBothSidesOf128)
{
    // Coverage 128 puts the alpha exactly halfway: 0x80 + (0xff - 0x80) * 128 / 256 = 191.5.
    // Rounding amounts 0 and 64 leave 0xbf, while 128 and 192 carry to 0xc0. The other channels
    // come out whole, such as 0x80 + (0x20 - 0x80) / 2 = 0x50, so rounding does not move them.
    uint8_t cov = 128;
    for (uint32_t counter : {0u, 2u, 1u, 3u}) {  // reversed: 0, 64, 128, 192
        DitherState d;
        d.ditherCounter = counter;
        uint32_t got = blend32({SrcAlpha, OneMinusSrcAlpha}, 0xff2040c0u, 0x80808080u, &cov, kAll, &d);
        EXPECT_EQ(got, counter & 1 ? 0xc05060a0u : 0xbf5060a0u) << counter;
        EXPECT_TRUE(d.ditherUsed);
    }
    // The path counts as used even when every pixel is skipped.
    DitherState d;
    uint8_t zero = 0;
    EXPECT_EQ(blend32({SrcAlpha, OneMinusSrcAlpha}, 0xffffffffu, 0x11u, &zero, kAll, &d), 0x11u);
    EXPECT_TRUE(d.ditherUsed);
    // Other pairs leave it clear.
    DitherState other;
    blend32({One, OneMinusSrcAlpha}, 0x80808080u, 0x11u, nullptr, kAll, &other);
    EXPECT_FALSE(other.ditherUsed);
}

TEST(BlendKernel32, EightBitSourceActsAsAlphaOnly)
{
    DitherState d;
    uint32_t D = 0x11223344u;
    uint8_t s = 0x80;
    // The byte becomes the word 0x80000000, so a plain copy also zeroes the colour bytes unless
    // the mask protects them, as in the next call.
    BlendKernel32x8Rect({One, Zero}, d, 0, 0, 1, 1, &D, 1, kAll, &s, 1, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(D, 0x80000000u);
    D = 0x11223344u;
    BlendKernel32x8Rect({One, Zero}, d, 0, 0, 1, 1, &D, 1, 0xff000000u, &s, 1, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(D, 0x80223344u);
    d.ditherCounter = 1;
    BlendKernel32x8Rect({One, Zero}, d, 0, 0, 1, 1, &D, 1, kAll, &s, 1, 0, 0, nullptr, 0, 0, 0);
    // Counter 1 with its 8 bits reversed is 0x80. The word is refreshed even for a plain copy.
    EXPECT_EQ(d.ditherWords8[DitherRandom], 0x80u);
}

TEST(BlendKernel32, ConstantSourceWholeCallRules)
{
    DitherState d;
    std::vector<uint32_t> dst(12, 0xffffffffu);
    uint32_t opaque = 0xff000000u;
    // Source pitch 0 marks a constant. The origin 9, 9 has to be ignored, since only one source
    // pixel exists. An opaque constant makes this pair keep the destination, so 0xff does not drop
    // to 0xfe.
    BlendKernel32x32Rect({Zero, SrcAlpha}, d, 0, 0, 4, 3, dst.data(), 4, kAll, &opaque, 0, 9, 9, nullptr, 0, 0, 0);
    EXPECT_EQ(dst, std::vector<uint32_t>(12, 0xffffffffu));
    // A varying source of the same value scales every channel by 255/256.
    std::vector<uint32_t> src(12, opaque);
    BlendKernel32x32Rect({Zero, SrcAlpha}, d, 0, 0, 4, 3, dst.data(), 4, kAll, src.data(), 4, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(dst, std::vector<uint32_t>(12, 0xfefefefeu));
    // General path, transparent constant, destination factor OneMinusSrcAlpha.
    uint32_t clear = 0x00102030u;
    BlendKernel32x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, 4, 3, dst.data(), 4, kAll, &clear, 0, 0, 0, nullptr, 0, 0,
                         0);
    // The constant has nonzero colour bytes, so adding them would show: 0x10 * 0xfe >> 8 = 15.
    // With alpha 0 and this destination factor nothing may be drawn.
    BlendKernel32x32Rect({DstAlpha, OneMinusSrcAlpha}, d, 0, 0, 4, 3, dst.data(), 4, kAll, &clear, 0, 0, 0, nullptr, 0,
                         0, 0);
    EXPECT_EQ(dst, std::vector<uint32_t>(12, 0xfefefefeu));
    // (OneMinusDstAlpha, SrcAlpha) with a transparent constant clears the written channels.
    BlendKernel32x32Rect({OneMinusDstAlpha, SrcAlpha}, d, 0, 0, 4, 3, dst.data(), 4, 0x00ffffffu, &clear, 0, 0, 0,
                         nullptr, 0, 0, 0);
    EXPECT_EQ(dst, std::vector<uint32_t>(12, 0xfe000000u));
}

TEST(BlendKernel32, RectangleAddressesEachBufferWithItsOwnOrigin)
{
    DitherState d;
    std::vector<uint32_t> dst(6 * 5, 0), src(4 * 4);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = 0xff000000u | uint32_t(i);
    std::vector<uint8_t> cov(8 * 4, 255);
    // Pitches and origins differ between the three buffers, so mixing them up moves the result.
    // Destination pixel (3, 3) must take source element 2 * 4 + 2 = 10, whose lowest byte ends as
    // 10 * 255 >> 8 = 9.
    BlendKernel32x32Rect({SrcAlpha, OneMinusSrcAlpha}, d, 2, 1, 2, 3, dst.data(), 6, kAll, src.data(), 4, 1, 0,
                         cov.data(), 8, 3, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 2 && x < 4 && y >= 1 && y < 4;
            uint32_t want = inside ? (src[(y - 1) * 4 + (x - 2 + 1)] - 0x01000000u) : 0u;
            if (inside)  // 255/256 coverage lerp of an opaque source over 0
                want = 0xfe000000u | (((want & 0xff) * 255) >> 8);
            EXPECT_EQ(dst[y * 6 + x], want) << x << "," << y;
        }
}

// Rows back to back on both sides, within one buffer: where source and
// destination overlap, a copy stores what copying the rows in order stores,
// and an add what adding the pixels in order stores.
TEST(BlendKernel32, CopyAndAddWithinOneBufferKeepTheirOrder)
{
    const int width = 5, height = 4;
    for (bool add : {false, true})
        for (int shift : {-7, -1, 0, 1, 3, 5, 9, 20, 40}) {
            std::vector<uint32_t> got(80), want(80);
            // The largest byte is 79 * 3 = 237, so nothing carries and all elements start out
            // distinct.
            for (size_t i = 0; i < got.size(); ++i)
                got[i] = want[i] = 0x40000000u | uint32_t(i * 0x010203u);
            const int from = 20, to = from + shift;
            for (int j = 0; j < height; ++j) {
                // The row is read in full before any of it is written, so overlap inside a row
                // cannot disturb a copy. Later rows do see earlier writes: with shift 5, which is
                // one row, the first source row repeats in all four destination rows.
                const std::vector<uint32_t> row(want.begin() + from + j * width, want.begin() + from + (j + 1) * width);
                for (int i = 0; i < width; ++i) {
                    uint32_t& d = want[size_t(to + j * width + i)];
                    if (!add) {
                        d = row[size_t(i)];
                        continue;
                    }
                    // An add reads its source pixel by pixel and so sees sums just stored. With
                    // shift 1 the alpha runs 0x80, 0xc0, 0xff along the destination.
                    const uint32_t s = want[size_t(from + j * width + i)];
                    uint32_t sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum |= std::min(((s >> (8 * k)) & 0xffu) + ((d >> (8 * k)) & 0xffu), 255u) << (8 * k);
                    d = sum;
                }
            }
            DitherState d;
            BlendKernel32x32Rect({One, add ? One : Zero}, d, 0, 0, width, height, got.data() + to, width, kAll,
                                 got.data() + from, width, 0, 0, nullptr, 0, 0, 0);
            EXPECT_EQ(got, want) << (add ? "add" : "copy") << ", shift " << shift;
        }
}

TEST(BlendKernel32, MappedFormStopsAtThePageEdgeAndReportsWhere)
{
    DitherState d;
    std::vector<uint32_t> dst(10 * 6, 0), src(5 * 3, 0xff123456u);
    int columnMap[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int rowMap[7] = {0, 1, 2, 3, 4, 5, 6};
    int x = 0, y = 0;
    // The ends 9 and 5 are inclusive, yet the maps leave the 5 x 3 source at column 5 and row 3.
    // The call must stop there and leave x and y on the first position it did not draw.
    BlendKernel32x32Spans({One, Zero}, d, x, y, 9, 5, dst.data(), 10, kAll, src.data(), 5, 3, columnMap, rowMap,
                          nullptr, 0, 0, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(dst[r * 10 + c], r < 3 && c < 5 ? 0xff123456u : 0u) << c << "," << r;
    // Nothing processed: x keeps its entry value.
    x = 2, y = 4;
    BlendKernel32x32Spans({One, Zero}, d, x, y, 9, 5, dst.data(), 10, kAll, src.data(), 5, 3, columnMap, rowMap,
                          nullptr, 0, 0, 0);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 4);
}

TEST(BlendKernel32, MappedCoverageLiesInSourceCoordinates)
{
    DitherState d;
    uint32_t dst[4] = {0, 0, 0, 0};
    uint32_t src[2] = {0xff0000ffu, 0xff00ff00u};
    int columnMap[5] = {1, 1, 0, 0, 2};
    int rowMap[2] = {0, 1};
    uint8_t cov[2 * 4] = {0, 0, 0, 0, 0, 0, 0, 255};  // row 1, columns 2..3 after offsets
    int x = 0, y = 0;
    // Destination columns 0 and 1 read source column 1, the next two read column 0. Coverage is
    // looked up at the source position plus the offsets 2, 1: source column 1 hits cov[4 + 3] =
    // 255 and column 0 hits cov[4 + 2] = 0.
    BlendKernel32x32Spans({One, OneMinusSrcAlpha}, d, x, y, 3, 0, dst, 4, kAll, src, 2, 1, columnMap, rowMap, cov, 4, 2,
                          1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(dst[0], 0xff00ff00u);
    EXPECT_EQ(dst[2], 0u);  // coverage 0 at source column 0
}

struct Case8 {
    BlendFactorPair pair;
    uint32_t S, D;
    int coverage;
    uint32_t want;
};

TEST(BlendKernel8, GoldenPixels)
{
    // The byte is value and alpha at once: SrcAlpha at 200 gives 200 * 200 >> 8 = 156, plus 10
    // makes 166. Coverage 1 does not scale down the byte that is added: 100 over 200 reaches the
    // limit 255.
    const Case8 cases[] = {
        {{One, OneMinusSrcAlpha}, 200, 77, 0, 77},
        {{One, OneMinusSrcAlpha}, 100, 200, 1, 255},
        {{Zero, SrcAlpha}, 255, 255, -1, 254},
        {{OneMinusDstAlpha, SrcAlpha}, 200, 77, 0, 0},
        {{One, One}, 200, 100, -1, 255},
        {{SrcAlpha, One}, 200, 10, -1, 166},
        {{2, One}, 200, 10, -1, 10},
        {{One, 3}, 200, 10, -1, 200},
        {{OneMinusDstAlpha, One}, 200, 100, -1, 100 + (200 * 156 >> 8)},
        {{DstAlpha, Zero}, 200, 100, -1, 200 * 100 >> 8},
    };
    for (const Case8& c : cases) {
        uint8_t cov = uint8_t(c.coverage);
        EXPECT_EQ(blend8(c.pair, c.S, c.D, c.coverage < 0 ? nullptr : &cov), c.want) << c.pair.src << "," << c.pair.dst;
    }
}

TEST(BlendKernel8, CoverageOverUsesRandomRoundingOnBothSidesOf128)
{
    uint8_t cov = 128;
    for (uint32_t counter : {0u, 2u, 1u, 3u}) {
        DitherState d;
        d.ditherCounter = counter;
        // The exact value is 100 + 101 / 2 = 150.5, so the rounding amount decides between 150 and
        // 151.
        EXPECT_EQ(blend8({SrcAlpha, OneMinusSrcAlpha}, 201, 100, &cov, &d), counter & 1 ? 151u : 150u);
        EXPECT_TRUE(d.ditherUsed);
    }
}

TEST(BlendKernel8, WordSourceGivesOnlyItsAlpha)
{
    DitherState d;
    uint8_t D = 77;
    uint32_t S = 0x000000ffu;
    // Alpha 0 leaves 77 as it is, although the lowest byte of the word is 0xff.
    BlendKernel8x32Rect({One, OneMinusSrcAlpha}, d, 0, 0, 1, 1, &D, 1, kAll, &S, 1, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(D, 77);
    S = 0x80ffffffu;
    BlendKernel8x32Rect({One, Zero}, d, 0, 0, 1, 1, &D, 1, kAll, &S, 1, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(D, 128);
}

TEST(BlendKernel8, ConstantOpaqueKeepInsideLeavesRectangle)
{
    DitherState d;
    std::vector<uint8_t> dst(9, 255);
    uint8_t s = 255;
    // Pitch 0 makes the byte a constant, and an opaque one skips the scaling that would turn 255
    // into 254.
    BlendKernel8x8Rect({Zero, SrcAlpha}, d, 0, 0, 3, 3, dst.data(), 3, kAll, &s, 0, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(dst, std::vector<uint8_t>(9, 255));
}

TEST(BlendKernel8, WithoutChannelZeroNothingIsStoredAndDitherKept)
{
    DitherState d;
    d.ditherCounter = 1;
    d.ditherWords8[DitherRandom] = 0x11;
    std::vector<uint8_t> dst(10 * 6, 9), src(5 * 3, 200);
    // An 8-bit pixel answers to the top byte of the mask, which is clear here. The rectangle is
    // larger than the 5 x 3 source, so the call has to return before it reads source pixels.
    BlendKernel8x8Rect({SrcAlpha, OneMinusSrcAlpha}, d, 0, 0, 10, 6, dst.data(), 10, 0x00ffffffu, src.data(), 5, 0, 0,
                       nullptr, 0, 0, 0);
    int columnMap[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int rowMap[7] = {0, 1, 2, 3, 4, 5, 6};
    int x = 0, y = 0;
    // The mapped form still moves x and y to the page edge, so a caller that loops over pages
    // keeps advancing.
    BlendKernel8x8Spans({SrcAlpha, OneMinusSrcAlpha}, d, x, y, 9, 5, dst.data(), 10, 0x00ffffffu, src.data(), 5, 3,
                        columnMap, rowMap, nullptr, 0, 0, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(dst, std::vector<uint8_t>(60, 9));
    // Counter 1 would have set this word to 0x80, so 0x11 shows that it was not refreshed.
    EXPECT_EQ(d.ditherWords8[DitherRandom], 0x11u);
    EXPECT_FALSE(d.ditherUsed);
}

TEST(BlendKernels, EmptyRangesWriteNothing)
{
    DitherState d;
    uint32_t dst32 = 0x12345678u, src32 = 0xffffffffu;
    uint8_t dst8 = 7, src8 = 200;
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 3}}) {
        BlendKernel32x32Rect({One, Zero}, d, 0, 0, w, h, &dst32, 1, kAll, &src32, 1, 0, 0, nullptr, 0, 0, 0);
        BlendKernel32x8Rect({One, Zero}, d, 0, 0, w, h, &dst32, 1, kAll, &src8, 1, 0, 0, nullptr, 0, 0, 0);
        BlendKernel8x32Rect({One, Zero}, d, 0, 0, w, h, &dst8, 1, kAll, &src32, 1, 0, 0, nullptr, 0, 0, 0);
        BlendKernel8x8Rect({One, Zero}, d, 0, 0, w, h, &dst8, 1, kAll, &src8, 0, 0, 0, nullptr, 0, 0, 0);
    }
    int map[2] = {0, 0};
    int x = 1, y = 1;
    // The start 1, 1 already lies past the inclusive end 0, 0.
    BlendKernel32x32Spans({One, Zero}, d, x, y, 0, 0, &dst32, 1, kAll, &src32, 1, 1, map, map, nullptr, 0, 0, 0);
    EXPECT_EQ(dst32, 0x12345678u);
    EXPECT_EQ(dst8, 7);
}

}  // namespace
}  // namespace paintcore
