/*
 * Checks the arithmetic on packed 32-bit pixels against plain loops that take one channel at a
 * time, and the dither state that supplies its rounding words. The generators have fixed seeds, so
 * a failing pixel comes up again on the next run. Rounding words hold the same value in both
 * 16-bit halves, hence the x | x << 16 in the loops. The dither tests set the counter and the used
 * flag by hand, because advance() acts on both.
 */
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/dither.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace paintcore {
namespace {

// Channel 0 is the low byte: ch(0x12345678, 0) is 0x78.
uint32_t ch(uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; }

TEST(PixelArithmetic, AddSaturateMatchesPerChannelSum)
{
    // From the low byte up: 0x10 + 0x20 is 0x30, and the other three sums reach 0x100, so they
    // stop at 0xff without a carry into the next channel.
    EXPECT_EQ(PixelAddSaturate(0x80c0ff10u, 0x80400120u), 0xffffff30u);
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        uint32_t a = rng(), b = rng(), want = 0;
        for (int k = 0; k < 4; ++k)
            want |= std::min(255u, ch(a, k) + ch(b, k)) << (8 * k);
        ASSERT_EQ(PixelAddSaturate(a, b), want) << std::hex << a << " " << b;
    }
}

TEST(PixelArithmetic, ScaleTruncatesOrRoundsPerChannel)
{
    DitherState dither;
    // A weight of 256 is exactly one: the product's low byte is 0, so a rounding value below 256
    // cannot change the channel.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(PixelScale(0x12345678u, 256, dither.ditherWords32[level]), 0x12345678u);
    // 255 * 255 = 65025, and shifted down by 8 that is 254. Adding 255 first gives 65280 and so
    // 255.
    EXPECT_EQ(PixelScale(0xffffffffu, 255, 0), 0xfefefefeu);
    EXPECT_EQ(PixelScale(0xffffffffu, 255, 0x00ff00ffu), 0xffffffffu);
    EXPECT_EQ(PixelScale(0xffffffffu, 0, 0), 0u);
    std::mt19937 rng(3);
    for (int i = 0; i < 100000; ++i) {
        // The modulus is 257 so that the full weight of 256 comes up as well.
        uint32_t p = rng(), w = rng() % 257, x = rng() & 0xff, want = 0;
        for (int k = 0; k < 4; ++k)
            want |= ((ch(p, k) * w + x) >> 8) << (8 * k);
        ASSERT_EQ(PixelScale(p, w, x | x << 16), want);
    }
}

TEST(PixelArithmetic, LerpDitherWeighsInFourteenBitLanes)
{
    EXPECT_EQ(PixelLerpDither(0x8040c0ffu, 256, 0x11223344u, 0, 0), 0x8040c0ffu);
    // Each product is 255 * 256 / 4 = 16320, which fits in fourteen bits. The two sum to 32640, or
    // 510 after the shift by 6, so the result has to be capped at 255.
    EXPECT_EQ(PixelLerpDither(0xffffffffu, 256, 0xffffffffu, 256, 0), 0xffffffffu);
    std::mt19937 rng(5);
    for (int i = 0; i < 100000; ++i) {
        uint32_t a = rng(), b = rng(), wa = rng() % 257, wb = rng() % 257, x = rng() & 63;
        uint32_t want = 0;
        for (int k = 0; k < 4; ++k)
            want |= std::min(255u, ((ch(a, k) * wa) / 4 + (ch(b, k) * wb) / 4 + x) >> 6) << (8 * k);
        ASSERT_EQ(PixelLerpDither(a, wa, b, wb, x | x << 16), want);
    }
}

TEST(PixelArithmetic, CoverageLerpMatchesTheSaturatedRowRule)
{
    // Every coverage and rounding value over the extreme channels and random
    // words, against the plain row's per-channel min(65535, ...) >> 8.
    std::mt19937 rng(9);
    std::vector<uint32_t> words = {0u, 0xffffffffu, 0xff00ff00u, 0x00ff00ffu, 0x01fe7f80u};
    for (int i = 0; i < 40; ++i)
        words.push_back(rng());
    for (uint32_t s : words)
        for (uint32_t d : words)
            for (uint32_t m = 0; m < 256; ++m)
                for (uint32_t g : {0u, 1u, 127u, 128u, 254u, 255u}) {
                    uint32_t want = 0;
                    // The weights sum to 256, so the largest sum is 255 * 256 + 255 = 65535, just
                    // at the cap. Coverage stops at 255, so the destination keeps a weight of at
                    // least 1.
                    for (int k = 0; k < 4; ++k)
                        want |= std::min(65535u, ch(d, k) * (256 - m) + ch(s, k) * m + g) >> 8 << (8 * k);
                    ASSERT_EQ(PixelCoverageLerp(s, d, m, g), want) << std::hex << s << " " << d << " " << m;
                }
}

TEST(PixelArithmetic, BitReverse8)
{
    EXPECT_EQ(BitReverse8(1), 0x80u);
    EXPECT_EQ(BitReverse8(0x40), 0x02u);
    // Bits above the low eight are ignored.
    EXPECT_EQ(BitReverse8(0x1ff), 0xffu);
    EXPECT_EQ(BitReverse8(0xb1), 0x8du);
}

TEST(Dither, AdvanceSkipsMultiplesOf64OnlyWhenUsed)
{
    DitherState d;
    d.ditherCounter = 63;
    d.ditherUsed = true;
    d.advance();
    // 64 is stepped over. A multiple of 64 has its low six bits clear, and these become the top
    // six bits of the reversed value, which would then be below 4.
    EXPECT_EQ(d.ditherCounter, 65u);
    EXPECT_FALSE(d.ditherUsed);
    d.ditherCounter = 62;
    d.ditherUsed = true;
    d.advance();
    EXPECT_EQ(d.ditherCounter, 63u);
    d.advance();  // not used since: no change
    EXPECT_EQ(d.ditherCounter, 63u);
}

TEST(Dither, RandomWordsFollowTheBitReversedCounter)
{
    DitherState d;
    d.renewFor32(false);
    EXPECT_EQ(d.ditherWords32[DitherRandom], 0u);
    d.ditherCounter = 1;  // reverses to 0x80
    d.renewFor32(false);
    EXPECT_EQ(d.ditherWords32[DitherRandom], 0x00800080u);
    // The fourteen-bit word is the same value divided by 4: 0x80 becomes 0x20.
    EXPECT_EQ(d.ditherWords14[DitherRandom], 0x00200020u);
    EXPECT_EQ(d.ditherWords8[DitherRandom], 0u);  // only renewed with an 8-bit source
    d.renewFor32(true);
    EXPECT_EQ(d.ditherWords8[DitherRandom], 0x80u);
    EXPECT_FALSE(d.ditherUsed);
    // Fetching a fixed word does not count as use; only a random one makes the next advance() move
    // the counter.
    EXPECT_EQ(d.fetch14(DitherHalf), 0x001f001fu);
    EXPECT_FALSE(d.ditherUsed);
    d.fetch8(DitherRandom);
    EXPECT_TRUE(d.ditherUsed);
}

TEST(Dither, RandomValueNeverBelowFourAfterFirstAdvanceAndRepeatsAfter252)
{
    DitherState d;
    std::vector<uint32_t> seen;
    // Twice the period: of 256 counter values the 4 multiples of 64 are skipped, which leaves 252.
    for (int i = 0; i < 504; ++i) {
        // Without this, advance() would leave the counter where it is.
        d.ditherUsed = true;
        d.advance();
        d.renewFor8();
        seen.push_back(d.ditherWords8[DitherRandom]);
        ASSERT_GE(d.ditherWords8[DitherRandom], 4u);
    }
    for (int i = 0; i < 252; ++i)
        EXPECT_EQ(seen[i], seen[i + 252]);
}

TEST(Dither, EachThreadHasItsOwnState)
{
    threadDither().ditherCounter = 5;
    // 99 is neither thread's value, so the 0 seen later must come from the new thread's own fresh
    // state.
    uint32_t other = 99;
    std::thread t([&] {
        other = threadDither().ditherCounter;
        threadDither().ditherCounter = 40;
    });
    t.join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(threadDither().ditherCounter, 5u);
}

}  // namespace
}  // namespace paintcore
