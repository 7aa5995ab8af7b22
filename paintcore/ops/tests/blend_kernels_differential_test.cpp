// Every fast path of the compositing kernels against the general rule, pixel
// by pixel over random buffers, with the documented differences allowed and
// nothing else.
#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/blend_kernels_8.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace paintcore {
namespace {

// generalPairs() leaves out exactly these, so this list decides whether a pair is run by the fast
// path tests or by the general path tests.
const BlendFactorPair kFastPairs[] = {{One, OneMinusSrcAlpha},
                                      {SrcAlpha, OneMinusSrcAlpha},
                                      {OneMinusDstAlpha, One},
                                      {One, Zero},
                                      {DstAlpha, Zero},
                                      {Zero, SrcAlpha},
                                      {OneMinusDstAlpha, Zero},
                                      {Zero, OneMinusSrcAlpha},
                                      {OneMinusDstAlpha, SrcAlpha},
                                      {One, One}};

bool is(BlendFactorPair p, int s, int d) { return p.src == s && p.dst == d; }

// Largest difference of the four bytes, each taken by itself, so that one unit in the top byte
// counts as 1. For 0x10203040 and 0x11203042 the differences are 1, 0, 0 and 2, and the answer is
// 2.
uint32_t maxChannelDifference(uint32_t a, uint32_t b)
{
    uint32_t most = 0;
    for (int k = 0; k < 4; ++k) {
        int d = int((a >> (8 * k)) & 0xff) - int((b >> (8 * k)) & 0xff);
        most = std::max(most, uint32_t(d < 0 ? -d : d));
    }
    return most;
}

// A premultiplied pixel with a fair share of the interesting alphas.
uint32_t randomPixel(std::mt19937& rng)
{
    static const uint32_t alphas[] = {0, 1, 127, 128, 254, 255};
    // About one draw in three takes an alpha from the table of edge values; the rest are spread
    // over 0 to 255.
    uint32_t a = rng() % 3 == 0 ? alphas[rng() % 6] : rng() & 0xff;
    uint32_t p = a << 24;
    // Colours are drawn from 0 to a, which keeps the pixel premultiplied. With alpha 0 nothing is
    // drawn and the pixel is 0.
    for (int k = 0; k < 3; ++k)
        p |= (a ? rng() % (a + 1) : 0) << (8 * k);
    return p;
}

// One shape of call. With constant set the source stride is 0, so each pixel reads source element
// 0; coverage takes the blend amount from a coverage row instead of the source alpha; mask holds
// the destination bits that may change.
struct Layout {
    int width, height;
    bool coverage, constant;
    uint32_t mask;
};

// What the 32-bit fast path stores where the general rule would store
// `general`: unchanged (D), or within one unit, or exactly.
void check32(BlendFactorPair pair, uint32_t S, uint32_t D, uint32_t m, bool constant, bool coverage, uint32_t mask,
             uint32_t got)
{
    // Bits outside the mask must keep the old destination. With 0x00ff00ff, bytes 0 and 2 come
    // from the rule and bytes 1 and 3 from D.
    const uint32_t general = (D & ~mask) | (BlendGeneral32(pair, S, D, m) & mask);
    // Looks at the destination factor alone, so it also takes in pairs the next branch does not
    // name. It has to come first, or those pairs would fall through to the exact comparison at the
    // end.
    if (constant && !coverage && pair.dst == OneMinusSrcAlpha && m == 0) {
        ASSERT_EQ(got, D);
    } else if (is(pair, One, OneMinusSrcAlpha) || is(pair, SrcAlpha, OneMinusSrcAlpha) ||
               is(pair, Zero, OneMinusSrcAlpha)) {
        // At m == 0 these three pairs must leave the pixel exactly as it was. Elsewhere only the
        // SrcAlpha pair is given one unit of room; the other two must match the rule.
        if (m == 0)
            ASSERT_EQ(got, D);
        else if (is(pair, SrcAlpha, OneMinusSrcAlpha))
            ASSERT_LE(maxChannelDifference(got, general), 1u);
        else
            ASSERT_EQ(got, general);
    } else if (is(pair, OneMinusDstAlpha, SrcAlpha)) {
        // With m == 0 this pair clears the channels the mask lets through and keeps the others:
        // 0x80402010 under mask 0x00ff00ff becomes 0x80002000.
        if (m == 0)
            ASSERT_EQ(got, D & ~mask);
        else
            ASSERT_LE(maxChannelDifference(got, general), 1u);
    } else if (is(pair, Zero, SrcAlpha) && constant && !coverage && m == 255) {
        // Here m is the alpha of the one source pixel, so an opaque constant source must leave the
        // whole rectangle untouched.
        ASSERT_EQ(got, D);
    } else {
        ASSERT_EQ(got, general) << std::hex << S << " " << D << " " << m;
    }
}

// The 8-bit counterpart of check32. It takes no mask, and its exceptions name whole factor pairs,
// so a pair from generalPairs() always ends in the exact comparison.
void check8(BlendFactorPair pair, uint32_t S, uint32_t D, uint32_t m, bool constant, bool coverage, uint32_t got)
{
    const uint32_t general = BlendGeneral8(pair, S, D, m);
    if ((is(pair, One, OneMinusSrcAlpha) || is(pair, SrcAlpha, OneMinusSrcAlpha) || is(pair, Zero, OneMinusSrcAlpha)) &&
        m == 0) {
        ASSERT_EQ(got, D);
    } else if (is(pair, OneMinusDstAlpha, SrcAlpha) && m == 0) {
        ASSERT_EQ(got, 0u);
    } else if (is(pair, SrcAlpha, OneMinusSrcAlpha) || is(pair, OneMinusDstAlpha, SrcAlpha)) {
        // Larger minus smaller, because the values are unsigned: 4 - 5 would wrap to a huge number
        // and fail the test.
        ASSERT_LE(std::max(got, general) - std::min(got, general), 1u);
    } else if (is(pair, Zero, SrcAlpha) && constant && !coverage && m == 255) {
        ASSERT_EQ(got, D);
    } else {
        ASSERT_EQ(got, general);
    }
}

// The widths 13 and 9 are no multiples of four or eight, so a loop that steps by either has pixels
// left at the row's end. The two partial masks are paired with coverage and with a constant
// source, and the last layout is a single pixel.
std::vector<Layout> layouts()
{
    return {{13, 7, false, false, 0xffffffffu}, {13, 7, true, false, 0xffffffffu}, {9, 5, false, true, 0xffffffffu},
            {13, 7, true, false, 0x00ff00ffu},  {9, 5, false, true, 0xff000000u},  {1, 1, false, false, 0xffffffffu}};
}

// Blends random rectangles through the kernel and hands each pixel to check32 with the source, old
// destination and blend amount that the kernel should have used for it. The seed is fixed per
// source format, so a failure comes back on the next run.
template <class Pairs>
void runDifferential32(const Pairs& pairs, bool eightBitSource, int trials)
{
    std::mt19937 rng(eightBitSource ? 91 : 19);
    for (BlendFactorPair pair : pairs)
        for (const Layout& l : layouts())
            for (int trial = 0; trial < trials; ++trial) {
                const int n = l.width * l.height;
                std::vector<uint32_t> dst(n), src32(n);
                std::vector<uint8_t> src8(n), cov(n);
                for (int i = 0; i < n; ++i) {
                    dst[i] = randomPixel(rng);
                    src32[i] = randomPixel(rng);
                    // The 8-bit source is the alpha of the 32-bit one.
                    src8[i] = uint8_t(src32[i] >> 24);
                    // At least a quarter of the coverage is 0, so the m == 0 branches of the
                    // checks are reached often.
                    cov[i] = rng() % 4 == 0 ? 0 : uint8_t(rng());
                }
                // The kernel blends in place, so the old destination must be saved for the check.
                const std::vector<uint32_t> before = dst;
                DitherState dither;  // counter 0: the random rounding value is 0
                const uint8_t* c = l.coverage ? cov.data() : nullptr;
                // Stride 0 and one-pixel steps are different things to a kernel: 0 marks the
                // constant source, whose element 0 serves the whole rectangle. The check below
                // picks the same element through `at`.
                int stride = l.constant ? 0 : l.width;
                if (eightBitSource)
                    BlendKernel32x8Rect(pair, dither, 0, 0, l.width, l.height, dst.data(), l.width, l.mask, src8.data(),
                                        stride, 0, 0, c, l.width, 0, 0);
                else
                    BlendKernel32x32Rect(pair, dither, 0, 0, l.width, l.height, dst.data(), l.width, l.mask,
                                         src32.data(), stride, 0, 0, c, l.width, 0, 0);
                for (int i = 0; i < n; ++i) {
                    int at = l.constant ? 0 : i;
                    // An 8-bit source enters the general rule as an alpha with zero colour: 0x80
                    // becomes 0x80000000.
                    uint32_t S = eightBitSource ? uint32_t(src8[at]) << 24 : src32[at];
                    uint32_t m = l.coverage ? cov[i] : S >> 24;
                    check32(pair, S, before[i], m, l.constant, l.coverage, l.mask, dst[i]);
                    // An ASSERT inside check32 returns from check32 alone. Without this test the
                    // loops would go on and report each later pixel as well; the added line names
                    // the pair and pixel, which check32 does not print.
                    if (::testing::Test::HasFatalFailure()) {
                        ADD_FAILURE() << "pair " << pair.src << "," << pair.dst << " pixel " << i;
                        return;
                    }
                }
            }
}

template <class Pairs>
void runDifferential8(const Pairs& pairs, bool eightBitSource, int trials)
{
    std::mt19937 rng(eightBitSource ? 23 : 32);
    for (BlendFactorPair pair : pairs)
        for (const Layout& l : layouts()) {
            // check8 knows no channel mask, so the two layouts with a partial one are left out and
            // four remain.
            if (l.mask != 0xffffffffu)
                continue;
            for (int trial = 0; trial < trials; ++trial) {
                const int n = l.width * l.height;
                std::vector<uint8_t> dst(n), src8(n), cov(n);
                std::vector<uint32_t> src32(n);
                for (int i = 0; i < n; ++i) {
                    dst[i] = uint8_t(rng());
                    src32[i] = randomPixel(rng);
                    src8[i] = uint8_t(src32[i] >> 24);
                    cov[i] = rng() % 4 == 0 ? 0 : uint8_t(rng());
                }
                const std::vector<uint8_t> before = dst;
                DitherState dither;
                const uint8_t* c = l.coverage ? cov.data() : nullptr;
                int stride = l.constant ? 0 : l.width;
                if (eightBitSource)
                    BlendKernel8x8Rect(pair, dither, 0, 0, l.width, l.height, dst.data(), l.width, l.mask, src8.data(),
                                       stride, 0, 0, c, l.width, 0, 0);
                else
                    BlendKernel8x32Rect(pair, dither, 0, 0, l.width, l.height, dst.data(), l.width, l.mask,
                                        src32.data(), stride, 0, 0, c, l.width, 0, 0);
                for (int i = 0; i < n; ++i) {
                    int at = l.constant ? 0 : i;
                    // Right for both source formats, as src8 holds the alpha of src32: over an
                    // 8-bit destination a 32-bit pixel 0x80402010 must act as 0x80.
                    uint32_t S = src8[at];
                    uint32_t m = l.coverage ? cov[i] : S;
                    check8(pair, S, before[i], m, l.constant, l.coverage, dst[i]);
                    if (::testing::Test::HasFatalFailure()) {
                        ADD_FAILURE() << "pair " << pair.src << "," << pair.dst << " pixel " << i;
                        return;
                    }
                }
            }
        }
}

// Goes through an 8 by 8 grid of factor numbers and keeps the pairs that are not in kFastPairs.
// The source and destination lists differ in two entries each.
std::vector<BlendFactorPair> generalPairs()
{
    std::vector<BlendFactorPair> pairs;
    for (int s : {0, 1, 2, 6, 7, 8, 9, 12})
        for (int d : {0, 1, 5, 6, 7, 8, 9, 10}) {
            bool fast = false;
            for (BlendFactorPair f : kFastPairs)
                fast = fast || is(f, s, d);
            if (!fast)
                pairs.push_back({s, d});
        }
    return pairs;
}

TEST(BlendKernelDifferential, FastPaths32AgainstGeneralRule)
{
    runDifferential32(kFastPairs, false, 40);
    runDifferential32(kFastPairs, true, 40);
}

// These pairs share check32 with the fast ones. They must match the rule exactly, save for a
// destination factor of OneMinusSrcAlpha under a clear constant source, where the destination has
// to stay as it was.
TEST(BlendKernelDifferential, GeneralPath32StoresTheGeneralRule)
{
    runDifferential32(generalPairs(), false, 4);
    runDifferential32(generalPairs(), true, 4);
}

TEST(BlendKernelDifferential, FastPaths8AgainstGeneralRule)
{
    runDifferential8(kFastPairs, false, 40);
    runDifferential8(kFastPairs, true, 40);
}

TEST(BlendKernelDifferential, GeneralPath8StoresTheGeneralRule)
{
    runDifferential8(generalPairs(), false, 4);
    runDifferential8(generalPairs(), true, 4);
}

// Blends the same pixel twice, with rounding value 0 and with 128, and compares the results
// channel by channel.
TEST(BlendKernelDifferential, RandomRoundingAddsAtMostOne)
{
    std::mt19937 rng(4);
    for (int trial = 0; trial < 2000; ++trial) {
        uint32_t S = randomPixel(rng), D = randomPixel(rng);
        // Coverage runs from 1 to 255; at 0 the destination would stay as it is and the two
        // results could not differ.
        uint8_t m = uint8_t(1 + rng() % 255);
        uint32_t plain = D, rounded = D;
        DitherState zero, high;
        high.ditherCounter = 1;  // random value 128
        BlendKernel32x32Rect({SrcAlpha, OneMinusSrcAlpha}, zero, 0, 0, 1, 1, &plain, 1, ~0u, &S, 1, 0, 0, &m, 1, 0, 0);
        BlendKernel32x32Rect({SrcAlpha, OneMinusSrcAlpha}, high, 0, 0, 1, 1, &rounded, 1, ~0u, &S, 1, 0, 0, &m, 1, 0,
                             0);
        for (int k = 0; k < 4; ++k) {
            uint32_t a = (plain >> (8 * k)) & 0xff, b = (rounded >> (8 * k)) & 0xff;
            // The difference may go one way only: the rounded channel is equal or one higher,
            // never lower. A plain value of 255 must stay 255, since b is a byte and cannot reach
            // 256.
            ASSERT_TRUE(b == a || b == a + 1);
        }
    }
}

// The mapped form with identity maps visits what the rectangle form visits.
TEST(BlendKernelDifferential, MappedFormEqualsRectangleForm)
{
    std::mt19937 rng(8);
    const int w = 11, h = 6;
    // One entry more than there are pixels, so the position just past the last column or row maps
    // to w or h.
    std::vector<int> columns(w + 1), rows(h + 1);
    for (int i = 0; i <= w; ++i)
        columns[i] = i;
    for (int i = 0; i <= h; ++i)
        rows[i] = i;
    for (BlendFactorPair pair : kFastPairs) {
        std::vector<uint32_t> src(w * h), a(w * h), b;
        std::vector<uint8_t> cov(w * h), src8(w * h), c(w * h), e;
        for (int i = 0; i < w * h; ++i) {
            src[i] = randomPixel(rng);
            a[i] = randomPixel(rng);
            cov[i] = uint8_t(rng());
            src8[i] = uint8_t(rng());
            c[i] = uint8_t(rng());
        }
        b = a;
        e = c;
        // Each state goes through one form's 32-bit call and then its 8-bit call.
        DitherState d1, d2;
        BlendKernel32x32Rect(pair, d1, 0, 0, w, h, a.data(), w, ~0u, src.data(), w, 0, 0, cov.data(), w, 0, 0);
        // The mapped form takes its start by reference and an inclusive last column and row, hence
        // w - 1 and h - 1 where the rectangle form takes w and h.
        int x = 0, y = 0;
        BlendKernel32x32Spans(pair, d2, x, y, w - 1, h - 1, b.data(), w, ~0u, src.data(), w, h, columns.data(),
                              rows.data(), cov.data(), w, 0, 0);
        EXPECT_EQ(a, b);
        EXPECT_EQ(d1.ditherUsed, d2.ditherUsed);
        BlendKernel8x8Rect(pair, d1, 0, 0, w, h, c.data(), w, ~0u, src8.data(), w, 0, 0, nullptr, 0, 0, 0);
        // The first call may have moved x and y, so they must be set back. After the second they
        // must stand one past the end, at 11 and 6.
        x = 0, y = 0;
        BlendKernel8x8Spans(pair, d2, x, y, w - 1, h - 1, e.data(), w, ~0u, src8.data(), w, h, columns.data(),
                            rows.data(), nullptr, 0, 0, 0);
        EXPECT_EQ(c, e);
        EXPECT_EQ(x, w);
        EXPECT_EQ(y, h);
    }
}

// One image's sequence of page walks: each walk advances the dither state of
// its thread and composites one page with random rounding.
std::vector<uint32_t> compositeSequence(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> image(64 * 64), src(64 * 64);
    std::vector<uint8_t> cov(64 * 64);
    for (size_t i = 0; i < image.size(); ++i) {
        image[i] = randomPixel(rng);
        src[i] = randomPixel(rng);
        cov[i] = uint8_t(rng());
    }
    // Each walk blends the same source over the result of the one before, so a wrong rounding
    // value in an early walk is carried into the later ones.
    for (int walk = 0; walk < 300; ++walk) {
        DitherState& dither = threadDither();
        dither.advance();
        BlendKernel32x32Rect({SrcAlpha, OneMinusSrcAlpha}, dither, 0, 0, 64, 64, image.data(), 64, ~0u, src.data(), 64,
                             0, 0, cov.data(), 64, 0, 0);
    }
    return image;
}

TEST(BlendKernelDifferential, TwoThreadsGiveTheSingleThreadResults)
{
    // Reset before each sequence, since the one before it advanced this thread's state 300 times.
    threadDither() = DitherState{};
    const std::vector<uint32_t> alone1 = compositeSequence(1);
    threadDither() = DitherState{};
    const std::vector<uint32_t> alone2 = compositeSequence(2);
    std::vector<uint32_t> together1, together2;
    // The new threads reset nothing: the comparison relies on each starting with a default state
    // of its own. Were the state shared, the two sequences would advance it in turns and round
    // differently from the runs made alone.
    std::thread t1([&] { together1 = compositeSequence(1); });
    std::thread t2([&] { together2 = compositeSequence(2); });
    // Both threads write to vectors of this function, so they must have ended before the results
    // are read.
    t1.join();
    t2.join();
    EXPECT_EQ(together1, alone1);
    EXPECT_EQ(together2, alone2);
}

}  // namespace
}  // namespace paintcore
