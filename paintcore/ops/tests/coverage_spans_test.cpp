/*
 * Small hand-built pixel rows go through the span functions, which change them in place, and the
 * results are compared with literal values or with arithmetic worked out in the test. Colour
 * pixels are 32-bit words of four 8-bit channels with alpha in the top byte. Where a pickup row
 * goes along, a channel is a 16-bit value with its high byte in the destination and its low byte
 * in the pickup, so the two must be read together. The tests keep their data in local variables
 * and do not depend on the order they run in.
 */
#include "paintcore/ops/coverage_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace paintcore {
namespace {

TEST(CoverageLerp, FullCoverageIsNotExactAndDitherRoundsUp)
{
    // With no rounding added, 255 * 255 = 65025, and shifting right by 8 leaves 254, hence 0xfe.
    // Adding 255 first makes 65280, which shifts to exactly 255.
    uint32_t d = 0, white = 0xffffffffu;
    uint8_t cov = 255;
    SpanCoverageLerp(&d, &white, &cov, 1, 0);
    EXPECT_EQ(d, 0xfefefefeu);
    d = 0;
    SpanCoverageLerpConst(&d, white, &cov, 1, 0x00ff00ffu);
    EXPECT_EQ(d, 0xffffffffu);
    // Zero coverage must give the destination back exactly, even with no rounding added.
    cov = 0;
    d = 0x12345678u;
    SpanCoverageLerp(&d, &white, &cov, 1, 0);
    EXPECT_EQ(d, 0x12345678u);
}

TEST(CoverageLerp16, WeightZeroLowersByOneLowOrderUnit)
{
    // Channel 3 holds 1000 = 0x03e8 (high 0x03, low 0xe8); channel 2 holds 0.
    uint32_t dst = 0x00000003u, pickup = 0x000000e8u;
    // Zero coverage is not a skip here: the stored 1000 becomes 999. Channels already at 0 stay
    // there and do not wrap round.
    uint8_t cov = 0;
    SpanCoverageLerp16(&dst, &pickup, 0xffffffffu, &cov, 1, 255, 0);
    EXPECT_EQ(dst, 0x00000003u);
    EXPECT_EQ(pickup, 0x000000e7u);  // 999
    // Full weight moves the channel to the colour.
    uint32_t d2 = 0, p2 = 0;
    // Full weight is 255 * 255 = 65025, not 65536, so the channel ends at 8128, 64 short of
    // 0x2000.
    cov = 255;
    SpanCoverageLerp16(&d2, &p2, 0xff804020u, &cov, 1, 255, 0);
    EXPECT_EQ(d2 & 0xffu, 0x1fu);  // (65025 * 0x2000) >> 16 = 8128 = 0x1fc0
    EXPECT_EQ(p2 & 0xffu, 0xc0u);
}

// The three values lie on 6 + 58 * strength, so a strength of zero still leaves some weight.
TEST(MarkerBlend, StrengthBytes)
{
    EXPECT_EQ(MarkerStrength(0.0f), 6u);
    EXPECT_EQ(MarkerStrength(0.5f), 35u);
    EXPECT_EQ(MarkerStrength(1.0f), 64u);
}

TEST(MarkerBlend, ZeroCoverageChangesNothingAndDarkerMarkerPullsDown)
{
    std::vector<uint32_t> dst = {0xffffffffu, 0xffffffffu}, pickup = {0xffffffffu, 0xffffffffu};
    // One source word serves a row of two pixels: the marker takes a single colour, not a row of
    // them.
    uint32_t src[1] = {0xff204060u};
    uint8_t cov[2] = {0, 255};
    SpanMarkerBlend(dst.data(), pickup.data(), src, cov, 1.0f, 2, 0);
    EXPECT_EQ(dst[0], 0xffffffffu);
    EXPECT_EQ(pickup[0], 0xffffffffu);
    for (int k = 0; k < 3; ++k) {
        uint32_t v = ((dst[1] >> (8 * k)) & 0xff) << 8 | ((pickup[1] >> (8 * k)) & 0xff);
        // At full coverage and strength the weight is about 255 * 64 / 65535, a quarter. The
        // channels therefore move only part of the way from white and stay above 0x6000, the
        // largest colour channel in 16 bits.
        EXPECT_LT(v, 65535u) << k;
        EXPECT_GT(v, 0x6000u) << k;
    }
    EXPECT_EQ(dst[1] >> 24, 0xffu);
}

TEST(Behind, OpaqueDestinationKeptTransparentOneTakesSource)
{
    // The source is weighted by 256 - alpha. An opaque destination leaves weight 1, and s * 1 >> 8
    // is 0 for any byte; a clear one gives 256, which passes the source through exactly.
    uint32_t row[2] = {0xff112233u, 0}, src[2] = {0x80808080u, 0xc0102030u};
    SpanBehind(row, src, 2);
    EXPECT_EQ(row[0], 0xff112233u);
    EXPECT_EQ(row[1], 0xc0102030u);
    uint32_t c = 0x40404040u;
    SpanBehindConst(&c, 0xff102030u, 1);
    // Alpha 0x40 gives weight 192, so 0x10 adds 12 to 64 and makes 0x4c, while 0xff adds 191 and
    // makes 0xff.
    EXPECT_EQ(c, 0xff4c5864u);
}

TEST(Behind, ClearSourcePixelsLeaveTheDestinationWhereverTheyLie)
{
    // Runs of clear source pixels of every length and phase among coloured
    // ones, over destinations of every alpha.
    const int n = 23;
    // At most 7 + 11 = 18 pixels are passed before the clear run ends, so coloured pixels always
    // follow it in the row of 23.
    uint32_t src[n], row[n], expected[n];
    for (int start = 0; start < 8; ++start)
        for (int length = 0; length < 12; ++length) {
            for (int i = 0; i < n; ++i) {
                src[i] = i >= start && i < start + length ? 0u : 0x80402010u + uint32_t(i);
                // The row is rebuilt for each case because SpanBehind overwrites it. Alpha climbs
                // in steps of 11 from 0 to 242.
                row[i] = uint32_t(i * 11) << 24 | 0x00102030u;
                const uint32_t weight = 256 - (row[i] >> 24);
                expected[i] = 0;
                for (int k = 0; k < 4; ++k) {
                    const uint32_t d = (row[i] >> (8 * k)) & 0xff, s = (src[i] >> (8 * k)) & 0xff;
                    expected[i] |= std::min(255u, d + ((s * weight) >> 8)) << (8 * k);
                }
            }
            SpanBehind(row, src, n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(row[i], expected[i]) << start << " " << length << " " << i;
        }
}

TEST(Behind, EveryChannelValueOverEveryDestinationAlphaFollowsTheFormula)
{
    // Each destination alpha, source byte and destination byte, in rows of
    // 256 pixels (odd lengths reach the tail), the channels not premultiplied.
    std::vector<uint32_t> src(256), row(256);
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t v = 0; v < 256; ++v) {
            for (uint32_t i = 0; i < 256; ++i) {
                // Byte 1 pairs source v ^ i with destination i, and byte 0 pairs 255 - i with v ^
                // 0x5a, so the colour bytes vary independently of the alpha under test.
                src[i] = v << 24 | i << 16 | (v ^ i) << 8 | (255 - i);
                row[i] = a << 24 | (255 - i) << 16 | i << 8 | (v ^ 0x5a);
            }
            const std::vector<uint32_t> before = row;
            // Odd v shortens the row to 255. The check still visits all 256 pixels, so the last
            // one must then equal its earlier value.
            const int n = 256 - int(v & 1);
            SpanBehind(row.data(), src.data(), n);
            for (int i = 0; i < 256; ++i) {
                uint32_t expected = before[i];
                if (i < n) {
                    expected = 0;
                    for (int k = 0; k < 4; ++k) {
                        const uint32_t d = (before[i] >> (8 * k)) & 0xff, s = (src[i] >> (8 * k)) & 0xff;
                        // Channels may exceed their alpha here, so sums can pass 255: with a = 0,
                        // 200 over 100 makes 300. Without the clamp the extra bit would spill into
                        // the next channel.
                        expected |= std::min(255u, d + ((s * (256 - a)) >> 8)) << (8 * k);
                    }
                }
                if (row[i] != expected)
                    FAIL() << "alpha " << a << " value " << v << " pixel " << i;
            }
        }
}

TEST(EraseByMask, WeightsScaleEveryChannel)
{
    // The results agree with channel * (256 - w) >> 8: weight 128 turns 0xff into 127, and weight
    // 255 leaves 255 * 1 >> 8 = 0. Alpha is scaled along with the colours.
    uint32_t row[3] = {0xff8040feu, 0xff8040feu, 0xff8040feu};
    uint8_t w[3] = {0, 255, 128};
    SpanEraseByMask(row, w, 3);
    EXPECT_EQ(row[0], 0xff8040feu);
    EXPECT_EQ(row[1], 0u);
    EXPECT_EQ(row[2], 0x7f40207fu);
    uint32_t c = 0xff8040feu;
    SpanEraseByMaskConst(&c, 128, 1);
    EXPECT_EQ(c, 0x7f40207fu);
}

TEST(CoverageAlpha8, OpaqueFullCoverageGives255)
{
    // Unlike the colour lerp above, full coverage must reach 255 exactly, whatever the destination
    // held.
    for (uint32_t d = 0; d < 256; ++d) {
        uint8_t b = uint8_t(d), cov = 255;
        SpanCoverageAlpha8(&b, 255, &cov, 1);
        ASSERT_EQ(b, 255);
    }
    uint8_t b = 100, cov = 128;
    SpanCoverageAlpha8(&b, 200, &cov, 1);
    EXPECT_EQ(b, (200 * 128 + 100 * 128) >> 8);
}

TEST(CoverageAlpha8Pickup, UpdatesEachPixelsOwnPickupByte)
{
    // Pixel 1 has zero coverage yet drops from 0x1020 = 4128 to 4127, as the kept weight is 32767
    // of 32768. Pixel 2 loses a little to rounding as well: 32893 + 32640 = 65533.
    uint8_t dst[3] = {0, 0x10, 0xff}, pickup[3] = {0, 0x20, 0xff}, cov[3] = {255, 0, 128};
    SpanCoverageAlpha8Pickup(dst, pickup, 255, cov, 3, 255);
    EXPECT_EQ(dst[0] << 8 | pickup[0], 65025);
    uint32_t v1 = (0x1020u * 32767u) >> 15;
    EXPECT_EQ(dst[1] << 8 | pickup[1], int(v1));
    uint32_t w = 128 * 255, v2 = ((65535u * ((65535 - w) >> 1)) >> 15) + w;
    EXPECT_EQ(dst[2] << 8 | pickup[2], int(v2));
}

TEST(PreserveMerge, RestoresAlphaAndRescalesColour)
{
    // Pixel 0: alpha unchanged; 1: was transparent; 2: now transparent;
    // 3: alpha doubled by the composite, colour halves back.
    uint32_t dst[4] = {0x80402010u, 0xff808080u, 0x00112233u, 0xff806040u};
    uint32_t pickup[4] = {0, 0x11223344u, 0, 0};
    const uint32_t saved[4] = {0x80402010u, 0, 0x55555555u, 0x7f000000u};
    const uint32_t savedPickup[4] = {0, 0, 0, 0x80000000u};
    PreserveMerge(0, 0, 4, 1, 4, 4, dst, pickup, saved, savedPickup);
    EXPECT_EQ(dst[0], 0x80402010u);
    EXPECT_EQ(dst[1], 0u);
    EXPECT_EQ(pickup[1], 0u);
    EXPECT_EQ(dst[2], 0x00112233u);
    EXPECT_EQ(dst[3], 0x7f403020u);
    EXPECT_EQ(pickup[3] >> 24, 0x80u);
    // Only the rectangle is touched, and a missing pickup is not written.
    uint32_t grid[2 * 3] = {1, 2, 3, 4, 5, 6};
    const uint32_t zero[2 * 3] = {};
    // Column 1 of row 1 at a stride of 3 is grid[4].
    PreserveMerge(1, 1, 1, 1, 3, 3, grid, nullptr, zero, nullptr);
    EXPECT_EQ(grid[0], 1u);
    EXPECT_EQ(grid[4], 5u);  // alpha 0 now: skipped
}

TEST(CoverageSpans, ZeroCountTouchesNothing)
{
    // White source, full coverage and full erase weight are chosen so that a single pixel
    // processed by mistake would change these values. They are shared by all the calls and checked
    // once at the end.
    uint32_t d = 0x12345678u, p = 0x9abcdef0u, s = 0xffffffffu;
    uint8_t d8 = 7, p8 = 9, cov = 255;
    SpanCoverageLerp(&d, &s, &cov, 0, 0);
    SpanCoverageLerpConst(&d, s, &cov, 0, 0);
    SpanCoverageLerp16(&d, &p, s, &cov, 0, 255, 0);
    SpanMarkerBlend(&d, &p, &s, &cov, 1.0f, 0, 0);
    SpanBehind(&d, &s, 0);
    SpanBehindConst(&d, s, 0);
    SpanEraseByMask(&d, &cov, 0);
    SpanEraseByMaskConst(&d, 255, 0);
    SpanCoverageAlpha8(&d8, 255, &cov, 0);
    SpanCoverageAlpha8Pickup(&d8, &p8, 255, &cov, 0, 255);
    PreserveMerge(0, 0, 0, 1, 1, 1, &d, &p, &s, &s);
    EXPECT_EQ(d, 0x12345678u);
    EXPECT_EQ(p, 0x9abcdef0u);
    EXPECT_EQ(d8, 7);
    EXPECT_EQ(p8, 9);
}

}  // namespace
}  // namespace paintcore
