/*
 * Checks the loops that blend a row of packed 32-bit pixels, alpha in the top byte, into a
 * destination row in place. Fixed pixels pin the results of the row forms, and random rows then
 * tie each constant-colour form to its row form, so an error in one of the two shows as a
 * difference. The normal blend is also held against a plain version at many lengths. The last
 * tests cover empty rows, shortcuts for special colours, the unpremultiply factors and the colour
 * transform.
 */
#include "paintcore/ops/layer_blend_spans.h"

#include "paintcore/ops/compositing_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace paintcore {
namespace {

using RowLoop = void (*)(uint32_t*, const uint32_t*, int);
using ConstLoop = void (*)(uint32_t*, uint32_t, int);

uint32_t grey(uint32_t alpha, uint32_t v) { return alpha << 24 | v << 16 | v << 8 | v; }

// The destination is taken by value, so the loop writes to a copy and the same case can be run
// again for the failure message.
uint32_t one(RowLoop loop, uint32_t s, uint32_t d)
{
    loop(&d, &s, 1);
    return d;
}

struct ModeCase {
    const char* name;
    RowLoop loop;
    uint32_t s, d, want;
};

TEST(LayerBlend, GoldenPixels)
{
    // The values include the rounding of the loops. Screen of 0x80 on 0x80 is 128 + 128 - 128 *
    // 128 / 255, about 192 or 0xc0. Overlay of 0x40 on 0x40 is 2 * 64 * 64 / 255, about 32, and is
    // pinned one lower at 0x1f.
    const ModeCase cases[] = {
        {"normal opaque", SpanOverNormal, 0xff102030u, 0x80808080u, 0xff102030u},
        {"normal clear", SpanOverNormal, 0, 0x80402010u, 0x80402010u},
        {"multiply white", SpanMultiply, 0xffffffffu, grey(255, 200), grey(255, 200)},
        {"multiply black", SpanMultiply, 0xff000000u, grey(255, 200), 0xff000000u},
        {"multiply whites", SpanMultiply, 0xffffffffu, 0xffffffffu, 0xffffffffu},
        {"screen", SpanScreen, grey(0x80, 0x80), grey(0x80, 0x80), grey(0xc0, 0xc0)},
        {"screen white", SpanScreen, 0xffffffffu, 0x12345678u, 0xffffffffu},
        {"add greys", SpanAdd, grey(255, 0x40), grey(255, 0x40), grey(255, 0x7c)},
        {"add black", SpanAdd, 0xff000000u, 0x80402010u, 0x80402010u},
        {"add over clear", SpanAdd, 0xff804020u, 0, 0xff804020u},
        {"overlay dark", SpanOverlay, grey(255, 0x40), grey(255, 0x40), grey(255, 0x1f)},
        {"overlay light", SpanOverlay, grey(255, 0xc0), grey(255, 0xc0), grey(255, 0xdf)},
        {"overlay white", SpanOverlay, 0xffffffffu, 0xffffffffu, 0xffffffffu},
        {"overlay on black", SpanOverlay, grey(255, 0x90), 0xff000000u, 0xff000000u},
        {"overlay over clear", SpanOverlay, 0xff804020u, 0, 0xff804020u},
        {"overlay zero", SpanOverlay, 0, 0x80402010u, 0x80402010u},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(one(c.loop, c.s, c.d), c.want) << c.name << std::hex << " got " << one(c.loop, c.s, c.d);
}

TEST(LayerBlend, ConstantFormsEqualRowForms)
{
    const std::pair<RowLoop, ConstLoop> loops[] = {{SpanOverNormal, SpanOverNormalConst},
                                                   {SpanMultiply, SpanMultiplyConst},
                                                   {SpanAdd, SpanAddConst},
                                                   {SpanScreen, SpanScreenConst},
                                                   {SpanOverlay, SpanOverlayConst}};
    std::mt19937 rng(11);
    for (auto [row, constant] : loops)
        for (int trial = 0; trial < 200; ++trial) {
            int n = 1 + int(rng() % 9);
            // No channel exceeds alpha, as premultiplied colour requires: c is at most a, and the
            // other two are c / 2 and c / 3. The + 1 also keeps the modulus from being zero when a
            // is 0.
            uint32_t a = rng() >> 24, c = rng() % (a + 1);
            uint32_t colour = a << 24 | c << 16 | (c / 2) << 8 | (c / 3);
            std::vector<uint32_t> d1(n), d2, src(n, colour);
            // Alpha is 156 to 255 and the grey at most 154, so these pixels are validly
            // premultiplied too.
            for (auto& p : d1)
                p = grey(255 - rng() % 100, rng() % 155);
            d2 = d1;
            row(d1.data(), src.data(), n);
            constant(d2.data(), colour, n);
            ASSERT_EQ(d1, d2);
        }
}

// The constant normal runs the vector row in blocks: rows shorter and longer
// than a block, of arbitrary words, give what the plain form gives.
TEST(LayerBlend, NormalConstEqualsThePlainRowAtEveryLength)
{
    std::mt19937 rng(2027);
    for (int n = 0; n <= 200; ++n)
        for (int trial = 0; trial < 4; ++trial) {
            // The first trial at each length uses an opaque colour; the others take any word, with
            // channels that may exceed alpha.
            const uint32_t colour = trial == 0 ? 0xff000000u | rng() : rng();
            // The destination has one word more than the loop is told about. Whole vectors are
            // compared, so a write past n shows, and at n = 0 there is still a word to watch.
            std::vector<uint32_t> viaConst(size_t(n) + 1), viaPlain, src(size_t(n), colour);
            for (auto& p : viaConst)
                p = rng();
            viaPlain = viaConst;
            SpanOverNormalConst(viaConst.data(), colour, n);
            NormalRowPlain(viaPlain.data(), src.data(), n);
            ASSERT_EQ(viaConst, viaPlain) << "length " << n;
        }
}

TEST(LayerBlend, ZeroCountTouchesNothing)
{
    uint32_t d = 0x12345678u, s = 0xffffffffu;
    for (RowLoop loop : {SpanOverNormal, SpanMultiply, SpanAdd, SpanScreen, SpanOverlay})
        loop(&d, &s, 0);
    for (ConstLoop loop : {SpanOverNormalConst, SpanMultiplyConst, SpanAddConst, SpanScreenConst, SpanOverlayConst})
        loop(&d, s, 0);
    SpanColorTransform(&d, 0, 0x80808080u, 0x01010101u);
    EXPECT_EQ(d, 0x12345678u);
}

TEST(LayerBlend, AddConstWithoutColourLeavesRowAndOverlayConstWithAlphaOnlyApplies)
{
    std::vector<uint32_t> d(3, grey(255, 0x60));
    // Opaque black has no colour to add, so the row stays as it is. The same word must still
    // change the row under overlay, which therefore cannot skip colours without red, green and
    // blue.
    SpanAddConst(d.data(), 0xff000000u, 3);
    EXPECT_EQ(d, std::vector<uint32_t>(3, grey(255, 0x60)));
    SpanOverlayConst(d.data(), 0xff000000u, 3);
    EXPECT_NE(d[0], grey(255, 0x60));
}

TEST(LayerBlend, UnpremultiplyFactorTable)
{
    // The exact value is 255 * 255 / a. For 1 and 3 the quotient is whole, 65025 and 21675, yet
    // the factor is one lower, while 255 gives exactly 255.
    const std::pair<uint32_t, uint32_t> telling[] = {{1, 65024}, {2, 32512}, {3, 21674}, {64, 1016}, {127, 512},
                                                     {128, 508}, {200, 325}, {253, 257}, {254, 256}, {255, 255}};
    for (auto [a, factor] : telling)
        EXPECT_EQ(UnpremultiplyFactor(a), factor) << a;
    // Every alpha: the reciprocal rounded through single precision, never
    // more than one unit below the exact 65025 / a.
    for (uint32_t a = 1; a < 256; ++a) {
        uint32_t f = UnpremultiplyFactor(a);
        double exact = 65025.0 / a;
        // The small addition keeps a whole quotient that comes out a hair low in double from being
        // cut to the integer below.
        EXPECT_LE(f, uint32_t(exact + 1e-9)) << a;
        EXPECT_GE(double(f), exact - 1.0) << a;
    }
}

TEST(LayerBlend, ColorTransform)
{
    std::vector<uint32_t> row = {0xff00c8ffu, 0x12345678u};
    auto before = row;
    // A factor of 0xff and an addend of 0 in each byte must change nothing, even at a low alpha.
    SpanColorTransform(row.data(), 2, 0xffffffffu, 0);
    EXPECT_EQ(row, before);
    // The addend is not a plain sum: 0x00 becomes 0x01, but 0xc8 stays 0xc8, and 0xff stays 0xff
    // without wrapping.
    SpanColorTransform(row.data(), 1, 0xffffffffu, 0x01010101u);
    EXPECT_EQ(row[0], 0xff01c8ffu);
    row[0] = 0xffffffffu;
    // The product rounds down: 255 * 254 / 255 is 254, but the result is pinned at 0xfd, 253.
    SpanColorTransform(row.data(), 1, 0xfefefefeu, 0);
    EXPECT_EQ(row[0], 0xfdfdfdfdu);
}

}  // namespace
}  // namespace paintcore
