/*
 * Checks the span loops of the wet, marker and mask styles and the per-factor loops against values
 * worked out by hand or by a plain scalar rule. Expected values are mostly exact words, so a
 * change in rounding or truncation shows up even when it moves a channel by one. The wet cases
 * spread 16-bit channels over two words, high bytes in one and low bytes in the other, and join16
 * puts a channel back together. The last test runs the loops with nothing to do and expects the
 * buffers unchanged.
 */
#include "paintcore/ops/stamp_style_spans.h"
#include "paintcore/ops/wet_blend_weights.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace paintcore {
namespace {

// Channel k counts from the lowest byte, so k = 3 is the top one: 0x01020304 and 0x05060708 give
// 0x0408 for k = 0.
uint32_t join16(uint32_t high, uint32_t low, int k)
{
    return ((high >> (8 * k)) & 0xff) << 8 | ((low >> (8 * k)) & 0xff);
}

TEST(WetWeights, FromBlendParameter)
{
    // 0.8 * 0.64 + 0.01 = 0.522, and 1 - 0.522^0.03 is about 0.0193, or 79.1 of 4096. For the
    // blender 0.2 * 4096 = 819.2, while 1.0 and 0.95 both end at the floor, 204.8 cut to 204.
    EXPECT_EQ(WetBlendWeight(0.8f), 79);
    EXPECT_EQ(BlenderBlendWeight(0.8f), 819);
    EXPECT_EQ(BlenderBlendWeight(1.0f), 204);
    EXPECT_EQ(BlenderBlendWeight(0.95f), 204);
}

#ifdef __SSE2__
TEST(MarkerBlendSSE, ZeroCoverageKeepsBothWordsAndWrittenValuesAreEven)
{
    // The fixed seed makes the data the same on each run. Every third coverage is forced to zero,
    // so zero and painted pixels sit side by side within a vector.
    std::mt19937 rng(2);
    std::vector<uint32_t> dst(64), pickup(64);
    std::vector<uint8_t> cov(64);
    for (int i = 0; i < 64; ++i) {
        dst[i] = rng() | 0xff000000u;
        pickup[i] = rng();
        cov[i] = i % 3 == 0 ? 0 : uint8_t(rng());
    }
    auto d0 = dst, p0 = pickup;
    uint32_t colour = 0xff2080c0u;
    SpanMarkerBlendSSE(dst.data(), pickup.data(), &colour, cov.data(), 0.7f, 64);
    for (int i = 0; i < 64; ++i) {
        // Tests the coverage itself and not i % 3, since the generator may also yield a zero.
        if (cov[i] == 0) {
            EXPECT_EQ(dst[i], d0[i]);
            EXPECT_EQ(pickup[i], p0[i]);
        } else {
            // Each byte of a written pickup word has its lowest bit clear; a scalar rewrite that
            // keeps the full eight bits would fail here.
            EXPECT_EQ(pickup[i] & 0x01010101u, 0u) << i;
        }
    }
}
#endif

TEST(WetBlend, ZeroCoverageStillPicksUpAndWeightZeroDrops)
{
    uint32_t dst = 0xff000000u, pickup = 0, src = 0xffffffffu, reservoir = 0xffffffffu;
    uint8_t cov = 0;
    SpanWetBlend(&dst, &pickup, &src, &reservoir, &cov, 4096, 1);
    EXPECT_EQ(dst, 0xff000000u);
    EXPECT_EQ(pickup, 0u);
    // K = 65520: paint channel 65535 -> (65535 * 15 >> 16) + 0 = 14
    EXPECT_EQ(join16(src, reservoir, 0), 14u);
    // The canvas alpha 0xff with pickup 0 is the 16-bit value 65280. Its share, 65280 * 65520 >>
    // 16 = 65264, is added to the 14 left of the paint.
    EXPECT_EQ(join16(src, reservoir, 3), 14u + ((65280u * 65520u) >> 16));
    // Weight 0: every paint channel above 0 drops by one.
    uint32_t s2 = 0x01020304u, r2 = 0x05060708u, d2 = 0, p2 = 0;
    // The kept share is 65535 / 65536, which truncation turns into a loss of one: 0x0408 becomes
    // 0x0407.
    SpanWetBlend(&d2, &p2, &s2, &r2, &cov, 0, 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(join16(s2, r2, k), join16(0x01020304u, 0x05060708u, k) - 1);
    // Full coverage paints the paint on.
    uint32_t d3 = 0, p3 = 0, s3 = 0xff808080u, r3 = 0;
    cov = 255;
    SpanWetBlend(&d3, &p3, &s3, &r3, &cov, 0, 1);
    // Coverage 255 acts as 65280 and not 65536, so paint alpha 65280 arrives as 65025 (0xfe01),
    // with 0xfe in d3 and 0x01 in p3.
    EXPECT_EQ(join16(d3, p3, 3), (65280u * 65280u) >> 16);
}

TEST(BlenderBlend, ZeroCoverageChangesSourceButKeepsReservoir)
{
    uint32_t dst = 0xff204060u, pickup = 0x11111111u, src = 0xff808080u, reservoir = 0x22222222u;
    uint8_t cov = 0;
    SpanBlenderBlend(&dst, &pickup, &src, &reservoir, &cov, 4096, 1);
    EXPECT_EQ(dst, 0xff204060u);
    EXPECT_EQ(pickup, 0x11111111u);
    EXPECT_EQ(reservoir, 0x22222222u);
    EXPECT_NE(src, 0xff808080u);
    // k = 128: R' = (D * 128 + R * 3968) >> 12 per channel.
    uint32_t want = ((0x6011u * 128 + 0x8022u * 3968) >> 12) >> 8;
    EXPECT_EQ(src & 0xffu, want);
}

TEST(BlenderBlend, CoverageDarkensTheCanvasTowardThePaint)
{
    // Black paint over opaque white: the colour drops to 0xc0, the paint
    // (weight 0: nothing picked up) keeps its value.
    uint32_t dst = 0xffffffffu, pickup = 0xffffffffu, src = 0xff000000u, reservoir = 0;
    uint8_t cov = 255;
    SpanBlenderBlend(&dst, &pickup, &src, &reservoir, &cov, 0, 1);
    EXPECT_EQ(dst & 0x00ffffffu, 0x00c0c0c0u);
    EXPECT_EQ(src, 0xff000000u);
    EXPECT_EQ(reservoir, 0u);
}

TEST(MaskBlend, WeightsAndConstantForms)
{
    uint32_t d[3] = {0x11111111u, 0x11111111u, 0x11111111u}, o[3] = {0xf1e1d1c1u, 0xf1e1d1c1u, 0xf1e1d1c1u};
    uint8_t w[3] = {0, 255, 128};
    SpanMaskBlend32(d, o, w, 3);
    EXPECT_EQ(d[0], 0x11111111u);
    EXPECT_EQ(d[1], 0xf1e1d1c1u);
    // Weight 128 goes halfway: 0x11 + (0xe0 * 128 >> 8) = 0x81 in the lowest but three byte's
    // case, the top one, and likewise for the others.
    EXPECT_EQ(d[2], 0x81797169u);
    uint8_t d8[3] = {10, 10, 10}, o8[3] = {250, 250, 250};
    SpanMaskBlend(d8, o8, w, 3);
    EXPECT_EQ(d8[0], 10);
    EXPECT_EQ(d8[1], 250);
    EXPECT_EQ(d8[2], 130);
    // d8[0] is still 10 from the call above, so weight 0 must leave it and weight 255 must copy
    // 250 exactly.
    SpanMaskBlendConst(d8, o8, 0, 3);
    EXPECT_EQ(d8[0], 10);
    SpanMaskBlendConst(d8, o8, 255, 3);
    EXPECT_EQ(d8[0], 250);
    uint32_t c[2] = {1, 2};
    SpanMaskBlend32Const(c, o, 0, 2);
    EXPECT_EQ(c[0], 1u);
    SpanMaskBlend32Const(c, o, 255, 2);
    EXPECT_EQ(c[1], 0xf1e1d1c1u);
}

// Over a row with runs of clear source (passed over eight at a time) and
// single pixels, against the rule pixel by pixel.
TEST(PerFactorLoops, OverEightBitSkipsClearSourceExactly)
{
    std::vector<uint8_t> src(61), dst(61);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = (i / 9) % 2 == 0 ? 0 : uint8_t(i * 37);
        dst[i] = uint8_t(i * 53 + 11);
    }
    // A lone opaque pixel inside a clear run: a skip that looks at too few of its eight bytes
    // would miss it.
    src[3] = 255;
    src[40] = 0;
    // The starts shift the runs against the groups of eight, and the counts fall just below, on
    // and above one group. The largest pair, 5 + 56, ends exactly at the 61 bytes.
    for (int start : {0, 1, 5})
        for (int n : {0, 7, 8, 9, 17, 56}) {
            std::vector<uint8_t> want = dst, got = dst;
            for (int i = start; i < start + n; ++i) {
                const uint32_t s = src[size_t(i)], d = want[size_t(i)];
                // The sum can't overflow a byte, as d * (256 - s) >> 8 is below 256 - s for s
                // under 255. With s = 128 and d = 200 it is 128 + 100 = 228.
                want[size_t(i)] = uint8_t(s == 255 ? 255 : d == 0 ? s : s + ((d * (256 - s)) >> 8));
            }
            SpanOver8(got.data() + start, src.data() + start, n);
            // Comparing the whole row also catches writes before the start or past the end of the
            // span.
            EXPECT_EQ(got, want) << start << " " << n;
        }
}

struct Byte8Case {
    const char* name;
    void (*loop)(uint8_t*, const uint8_t*, int);
    uint8_t s, d, want;
};

TEST(PerFactorLoops, EightBitRows)
{
    // Half erase is 200 * 128 >> 8 = 100, invert is 200 * (256 - 56) >> 8 = 156, and half keep is
    // 201 * 128 >> 8 = 100. Keeping under 255 must return 201 itself, where the plain product
    // would give 200.
    const Byte8Case cases[] = {
        {"erase full", SpanErase8, 255, 200, 0},  {"erase half", SpanErase8, 128, 200, 100},
        {"over full", SpanOver8, 255, 3, 255},    {"over onto 0", SpanOver8, 77, 0, 77},
        {"over", SpanOver8, 128, 200, 228},       {"invert opaque", SpanInvert8, 200, 255, 0},
        {"invert", SpanInvert8, 200, 56, 156},    {"keep full", SpanKeepInside8, 255, 201, 201},
        {"keep", SpanKeepInside8, 128, 201, 100},
    };
    for (const Byte8Case& c : cases) {
        uint8_t d = c.d;
        c.loop(&d, &c.s, 1);
        EXPECT_EQ(d, c.want) << c.name;
    }
    uint8_t row[3] = {0, 100, 255};
    SpanOver8Const(row, 100, 3);
    EXPECT_EQ(row[0], 100);
    EXPECT_EQ(row[1], 100 + (100 * 156 >> 8));
    SpanInvert8Const(row, 0, 3);
    // The row now holds 160 here, from 100 + 60; inverting with paint 0 clears it whatever the old
    // value was.
    EXPECT_EQ(row[1], 0);
    uint8_t k[2] = {9, 200};
    SpanKeepInside8Const(k, 255, 2);
    EXPECT_EQ(k[1], 200);
    SpanKeepInside8Const(k, 128, 2);
    EXPECT_EQ(k[1], 100);
}

TEST(PerFactorLoops, KeepInsideOnPixelWords)
{
    uint32_t d[2] = {0x80402010u, 0xffffffffu};
    const uint32_t s[2] = {0xffffffffu, 0x80808080u};
    SpanKeepInside32(d, s, 2);
    EXPECT_EQ(d[0], 0x80402010u);
    // 255 * 128 >> 8 = 127, hence 0x7f in each channel.
    EXPECT_EQ(d[1], 0x7f7f7f7fu);
    SpanKeepInsideConst32(d, 0xffffffffu, 2);
    EXPECT_EQ(d[1], 0x7f7f7f7fu);
    SpanKeepInsideConst32(d, 0x80ff4000u, 1);
    // Each channel has its own factor: 0x80 * 0x80 gives 0x40, 0x40 * 0xff gives 0x3f, 0x20 * 0x40
    // gives 0x08, and factor 0 clears. A 0xff channel loses one here, unlike the all-ones word
    // above, which changes nothing.
    EXPECT_EQ(d[0], 0x403f0800u);
    uint32_t e[2] = {0x80402010u, 0x80402010u};
    const uint8_t w[2] = {255, 128};
    SpanKeepInside32x8(e, w, 2);
    EXPECT_EQ(e[0], 0x80402010u);
    EXPECT_EQ(e[1], 0x40201008u);
}

TEST(PerFactorLoops, RecolorScalesAfterFirstPartlyTransparentPixel)
{
    const uint32_t c = 0xff804020u;
    // Only the alpha of these pixels matters for the result. Opaque ones take the colour exactly
    // until index 7, the first partly transparent one; from there on each is scaled, so the opaque
    // pixel at index 8 comes out one lower in each channel.
    uint32_t row[11] = {0, 0, 0, 0, 0xff000001u, 0xff000002u, 0, 0x80000000u, 0xff000000u, 0, 0x40000000u};
    SpanRecolorConst32(row, c, 11);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[4], c);
    EXPECT_EQ(row[5], c);
    EXPECT_EQ(row[6], 0u);
    EXPECT_EQ(row[7], 0x7f402010u);
    EXPECT_EQ(row[8], 0xfe7f3f1fu);  // c * 255 >> 8
    EXPECT_EQ(row[9], 0u);
    EXPECT_EQ(row[10], 0x3f201008u);
}

TEST(SpanCopies, StopAtTheSourceWidth)
{
    const uint32_t src[4] = {10, 11, 12, 13};
    uint32_t dst[8] = {};
    // Copying starts at index 1, so dst[0] stays 0. Entry 4 equals the source width and stops the
    // copy for good, though later entries are valid again; the return value is the index reached.
    const int map[9] = {3, 2, 1, 0, 4, 0, 0, 0, 0};
    EXPECT_EQ(SpanCopyMapped32(dst, src, 1, 6, 4, map), 4);
    EXPECT_EQ(dst[0], 0u);
    EXPECT_EQ(dst[1], 12u);
    EXPECT_EQ(dst[3], 10u);
    const int outside[3] = {5, 5, 5};
    // When the first entry is already outside, the start index comes back.
    EXPECT_EQ(SpanCopyMapped32(dst, src, 1, 2, 4, outside), 1);
    const uint8_t src8[4] = {1, 2, 3, 4};
    uint8_t dst8[8] = {};
    const int map8[8] = {0, 1, 2, 3, 3, 2, 1, -1};
    EXPECT_EQ(SpanCopyMapped8(dst8, src8, 0, 7, 4, map8), 7);
    EXPECT_EQ(dst8[5], 3);
    // A range that ends before it starts copies nothing and also returns its start.
    EXPECT_EQ(SpanCopyMapped8(dst8, src8, 2, 1, 4, map8), 2);
}

TEST(StampStyleSpans, ZeroCountTouchesNothing)
{
    // The operands differ from one another, so processing even one pixel by mistake would leave a
    // visible change.
    uint32_t d = 0x12345678u, p = 0x9abcdef0u, s = 0x0fedcba9u, r = 0x13579bdfu;
    uint8_t d8 = 7, s8 = 200, cov = 255;
#ifdef __SSE2__
    SpanMarkerBlendSSE(&d, &p, &s, &cov, 1.0f, 0);
#endif
    SpanWetBlend(&d, &p, &s, &r, &cov, 4096, 0);
    SpanBlenderBlend(&d, &p, &s, &r, &cov, 4096, 0);
    SpanMaskBlend(&d8, &s8, &cov, 0);
    SpanMaskBlendConst(&d8, &s8, 255, 0);
    SpanMaskBlend32(&d, &s, &cov, 0);
    SpanMaskBlend32Const(&d, &s, 255, 0);
    for (auto loop : {SpanErase8, SpanOver8, SpanInvert8, SpanKeepInside8})
        loop(&d8, &s8, 0);
    SpanOver8Const(&d8, 100, 0);
    SpanInvert8Const(&d8, 0, 0);
    SpanKeepInside8Const(&d8, 0, 0);
    SpanKeepInside32x8(&d, &s8, 0);
    SpanKeepInside32(&d, &s, 0);
    SpanKeepInsideConst32(&d, 0, 0);
    SpanRecolorConst32(&d, 0xffffffffu, 0);
    int map[1] = {0};
    EXPECT_EQ(SpanCopyMapped32(&d, &s, 0, -1, 1, map), 0);
    EXPECT_EQ(SpanCopyMapped8(&d8, &s8, 0, -1, 1, map), 0);
    EXPECT_EQ(d, 0x12345678u);
    EXPECT_EQ(p, 0x9abcdef0u);
    EXPECT_EQ(s, 0x0fedcba9u);
    EXPECT_EQ(r, 0x13579bdfu);
    EXPECT_EQ(d8, 7);
}

}  // namespace
}  // namespace paintcore
