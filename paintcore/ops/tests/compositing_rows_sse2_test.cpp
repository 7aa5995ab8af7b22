// The vector rows against their plain forms over millions of random pixels.
#include "paintcore/ops/compositing_rows_sse2.h"
#include "paintcore/memory/image/processor_features.h"
#include "paintcore/ops/compositing_rows_avx2.h"
#include "paintcore/ops/coverage_spans.h"
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/stamp_style_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#ifdef __SSE2__

namespace paintcore {
namespace {

constexpr int kPixels = 1 << 20;  // per variant

struct RandomRows {
    std::vector<uint32_t> dst, src;
    std::vector<uint8_t> coverage;
    explicit RandomRows(uint32_t seed) : dst(kPixels), src(kPixels), coverage(kPixels)
    {
        std::mt19937 rng(seed);
        for (int i = 0; i < kPixels; ++i) {
            // Arbitrary words, not only premultiplied ones, and many of the
            // edge alphas and coverages.
            dst[i] = rng();
            src[i] = rng();
            if (i % 7 == 0)
                src[i] &= 0x00ffffffu;
            if (i % 11 == 0)
                src[i] |= 0xff000000u;
            coverage[i] = i % 5 == 0 ? 0 : i % 13 == 0 ? 255 : uint8_t(rng());
        }
    }
};

// Rows of varying length, so every tail length is exercised.
template <class F>
void inRows(int total, const F& f)
{
    for (int at = 0, n = 1; at < total; at += n, n = n % 37 + 1)
        f(at, std::min(n, total - at));
}

TEST(CompositingRowsSse2, OverEqualsPlainForm)
{
    using Row = void (*)(uint32_t*, const uint32_t*, const uint8_t*, int);
    std::vector<std::pair<const char*, Row>> forms{{"SSE2", OverRowSse2}};
    if (ProcessorHasAvx2())
        forms.emplace_back("AVX2", OverRowAvx2);
    for (const auto& [name, chosen] : forms)
        for (bool withCoverage : {false, true}) {
            const Row form = chosen;
            RandomRows rows(withCoverage ? 3 : 4);
            std::vector<uint32_t> plain = rows.dst, vector = rows.dst;
            const uint8_t* cov = withCoverage ? rows.coverage.data() : nullptr;
            inRows(kPixels, [&](int at, int n) {
                OverRowPlain(plain.data() + at, rows.src.data() + at, cov ? cov + at : nullptr, n);
                form(vector.data() + at, rows.src.data() + at, cov ? cov + at : nullptr, n);
            });
            ASSERT_EQ(plain, vector) << name << " " << withCoverage;
        }
}

// One colour of every alpha over arbitrary words, in rows of every tail
// length.
TEST(CompositingRowsSse2, NormalConstEqualsPlainForm)
{
    using Row = void (*)(uint32_t*, uint32_t, int);
    std::vector<std::pair<const char*, Row>> forms{{"SSE2", NormalConstRowSse2}};
    if (ProcessorHasAvx2())
        forms.emplace_back("AVX2", NormalConstRowAvx2);
    RandomRows rows(31);
    for (const auto& [name, chosen] : forms) {
        const Row form = chosen;
        std::vector<uint32_t> plain = rows.dst, vector = rows.dst;
        uint32_t alpha = 0;
        inRows(kPixels / 4, [&](int at, int n) {
            const uint32_t colour = (rows.src[size_t(at)] & 0x00ffffffu) | (alpha++ & 0xffu) << 24;
            NormalConstRowPlain(plain.data() + at, colour, n);
            form(vector.data() + at, colour, n);
        });
        ASSERT_EQ(plain, vector) << name;
    }
}

// Every destination channel value under every weight, through the table the
// processor gets, so whichever form it picks meets the pixel formula.
TEST(CompositingRowsSse2, OverForThisProcessorEqualsPlainFormEverywhere)
{
    std::vector<uint32_t> dst, src;
    std::vector<uint8_t> coverage;
    for (uint32_t m = 0; m < 256; ++m)
        for (uint32_t d = 0; d < 256; d += 4) {
            dst.push_back(d | (d + 1) << 8 | (d + 2) << 16 | (d + 3) << 24);
            src.push_back(m << 24 | (255 - m) << 16 | (m / 2) << 8 | m);
            coverage.push_back(uint8_t(m));
        }
    for (bool withCoverage : {false, true}) {
        std::vector<uint32_t> plain = dst, chosen = dst;
        const uint8_t* cov = withCoverage ? coverage.data() : nullptr;
        OverRowPlain(plain.data(), src.data(), cov, int(src.size()));
        CompositingRowsForCpu().over(chosen.data(), src.data(), cov, int(src.size()));
        ASSERT_EQ(plain, chosen) << withCoverage;
    }
}

TEST(CompositingRowsSse2, NormalEqualsPlainForm)
{
    RandomRows rows(5);
    // Stretches of clear source, as most of a layer is, beside words that
    // are clear in alpha only, and stretches of opaque words (a filled
    // area) with one translucent word among some of them.
    for (int i = 0; i < kPixels; i += 64) {
        std::fill_n(rows.src.begin() + i, 3 + (i / 64) % 29, 0u);
        for (int k = 40; k < 52; ++k)
            rows.src[size_t(i + k)] &= 0x00ffffffu;
        for (int k = 52; k < 52 + (i / 64) % 12; ++k)
            rows.src[size_t(i + k)] |= 0xff000000u;
        if ((i / 64) % 5 == 0)
            rows.src[size_t(i + 55)] &= 0xfeffffffu;
    }
    std::vector<uint32_t> plain = rows.dst, vector = rows.dst;
    inRows(kPixels, [&](int at, int n) {
        NormalRowPlain(plain.data() + at, rows.src.data() + at, n);
        NormalRowSse2(vector.data() + at, rows.src.data() + at, n);
    });
    ASSERT_EQ(plain, vector);
}

TEST(CompositingRowsSse2, CoverageLerpEqualsPlainForm)
{
    for (uint32_t g : {0u, 127u, 255u}) {
        RandomRows rows(g + 9);
        std::vector<uint32_t> plain = rows.dst, vector = rows.dst;
        inRows(kPixels, [&](int at, int n) {
            CoverageLerpRowPlain(plain.data() + at, rows.src.data() + at, 0, rows.coverage.data() + at, n, g);
            CoverageLerpRowSse2(vector.data() + at, rows.src.data() + at, 0, rows.coverage.data() + at, n, g);
        });
        ASSERT_EQ(plain, vector) << g;
        plain = vector = rows.dst;
        inRows(kPixels, [&](int at, int n) {
            uint32_t colour = rows.src[at];
            CoverageLerpRowPlain(plain.data() + at, nullptr, colour, rows.coverage.data() + at, n, g);
            CoverageLerpRowSse2(vector.data() + at, nullptr, colour, rows.coverage.data() + at, n, g);
        });
        ASSERT_EQ(plain, vector) << g;
    }
}

// The one-product form of the lerp for one colour, over every destination
// channel value, colour channel value and coverage, at the extreme roundings
// and at roundings that vary with the colour and coverage.
TEST(CompositingRowsSse2, FlatCoverageLerpEqualsPixelFormulaEverywhere)
{
    const __m128i zero = _mm_setzero_si128();
    for (int roundingKind = 0; roundingKind < 3; ++roundingKind)
        for (uint32_t s = 0; s < 256; ++s)
            for (uint32_t m = 0; m < 256; ++m) {
                const uint32_t g = roundingKind == 0 ? 0u : roundingKind == 1 ? 255u : (s * 7u + m * 13u) & 0xffu;
                const uint32_t colour = s * 0x01010101u;
                const __m128i sWide = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
                const __m128i weights = _mm_set1_epi16(short(m));
                const __m128i rounding = _mm_set1_epi16(short(g));
                for (uint32_t d0 = 0; d0 < 256; d0 += 16) {
                    alignas(16) uint32_t d[4], out[4];
                    for (uint32_t p = 0; p < 4; ++p)
                        d[p] = (d0 + 4 * p) | (d0 + 4 * p + 1) << 8 | (d0 + 4 * p + 2) << 16 | (d0 + 4 * p + 3) << 24;
                    _mm_store_si128(reinterpret_cast<__m128i*>(out),
                                    CoverageLerpFourFlat(sWide, _mm_load_si128(reinterpret_cast<const __m128i*>(d)),
                                                         weights, weights, rounding));
                    for (int p = 0; p < 4; ++p)
                        if (out[p] != PixelCoverageLerp(colour, d[p], m, g))
                            FAIL() << "d " << std::hex << d[p] << " s " << s << " m " << m << " g " << g;
                }
            }
}

// Premultiplied and broken pixels at the alphas and channel values where the
// un-premultiply factors and the Add and Overlay thresholds round or switch.
std::vector<uint32_t> edgePixels()
{
    std::vector<uint32_t> pixels;
    for (uint32_t a : {0u, 1u, 2u, 127u, 128u, 129u, 254u, 255u})
        for (uint32_t v : {0u, 1u, 63u, 64u, 127u, 128u, 254u, 255u, a, a - 1u, a + 1u}) {
            const uint32_t c = v & 0xffu;
            pixels.push_back(a << 24 | (c ^ 0x80u) << 16 | (255 - c) << 8 | c);
        }
    return pixels;
}

TEST(CompositingRowsSse2, AddAndOverlayEqualPlainForms)
{
    using Row = void (*)(uint32_t*, const uint32_t*, int);
    const struct {
        Row plain, vector;
    } modes[] = {{AddRowPlain, AddRowSse2}, {OverlayRowPlain, OverlayRowSse2}};
    const std::vector<uint32_t> edges = edgePixels();
    std::vector<uint32_t> edgeSrc, edgeDst;
    for (uint32_t s : edges)
        for (uint32_t d : edges) {
            edgeSrc.push_back(s);
            edgeDst.push_back(d);
        }
    for (size_t m = 0; m < std::size(modes); ++m) {
        RandomRows rows(uint32_t(20 + m));
        // Every fourth pixel a zero word, which Overlay skips.
        for (int i = 0; i < kPixels; i += 4)
            rows.src[i] = 0;
        std::vector<uint32_t> plain = rows.dst, vector = rows.dst;
        inRows(kPixels, [&](int at, int n) {
            modes[m].plain(plain.data() + at, rows.src.data() + at, n);
            modes[m].vector(vector.data() + at, rows.src.data() + at, n);
        });
        ASSERT_EQ(plain, vector) << m;
        plain = vector = edgeDst;
        modes[m].plain(plain.data(), edgeSrc.data(), int(edgeSrc.size()));
        modes[m].vector(vector.data(), edgeSrc.data(), int(edgeSrc.size()));
        ASSERT_EQ(plain, vector) << m;
    }
}

// The saturating add at every length up to a few blocks, from every word
// offset of source and destination, with alphas of 0 and 255 and pairs whose
// sum passes 255; the words around the row stay as they were.
TEST(CompositingRowsSse2, AddSaturateEqualsPlainFormAtEveryLengthAndOffset)
{
    using Row = void (*)(uint32_t*, const uint32_t*, int);
    std::vector<std::pair<const char*, Row>> forms{{"SSE2", AddSaturateRowSse2}};
    if (ProcessorHasAvx2())
        forms.emplace_back("AVX2", AddSaturateRowAvx2);
    std::mt19937 rng(143);
    auto pixel = [&] {
        static const uint32_t alphas[] = {0, 255, 1, 128, 200};
        const uint32_t a = rng() % 2 ? alphas[rng() % 5] : rng() & 0xffu;
        return a << 24 | (rng() & 0xffffffu);
    };
    // Each alpha corner against each: clear, opaque, and sums over 255.
    const uint32_t corners[] = {0x00000000u, 0xff000000u, 0x80402010u, 0x7f7f7f7fu, 0xffffffffu, 0xc0c08040u};
    std::vector<uint32_t> cornerSrc, cornerDst;
    for (uint32_t s : corners)
        for (uint32_t d : corners) {
            cornerSrc.push_back(s);
            cornerDst.push_back(d);
        }
    for (const auto& [name, chosen] : forms) {
        for (int dstOffset = 0; dstOffset < 4; ++dstOffset)
            for (int srcOffset = 0; srcOffset < 4; ++srcOffset)
                for (int n = 0; n <= 67; ++n) {
                    std::vector<uint32_t> src(80), plain(80);
                    for (uint32_t& p : src)
                        p = pixel();
                    for (uint32_t& p : plain)
                        p = pixel();
                    std::vector<uint32_t> vector = plain;
                    AddSaturateRowPlain(plain.data() + dstOffset, src.data() + srcOffset, n);
                    chosen(vector.data() + dstOffset, src.data() + srcOffset, n);
                    ASSERT_EQ(plain, vector) << name << " n " << n << " offsets " << dstOffset << "," << srcOffset;
                }
        std::vector<uint32_t> plain = cornerDst, vector = cornerDst;
        AddSaturateRowPlain(plain.data(), cornerSrc.data(), int(cornerSrc.size()));
        chosen(vector.data(), cornerSrc.data(), int(cornerSrc.size()));
        EXPECT_EQ(plain, vector) << name;
        EXPECT_EQ(plain[2 * std::size(corners) + 5], 0xffffa050u);  // 0x80402010 + 0xc0c08040
    }
}

// A dab at every column of its group and every width the entry takes, over
// a page of 20-pixel rows that holds the colour in places (the SSE2 form
// passes such groups over) and coverage rows of zeros, of full coverage and
// bytes past the dab's width (which no form may use): the page as the plain
// form leaves it, no pixel outside the dab's groups touched.
TEST(CompositingRowsSse2, DabGroupsLerpEqualsPlainFormAtEveryColumnAndWidth)
{
    using Form = void (*)(const DabGroupRows&);
    std::vector<std::pair<const char*, Form>> forms{{"SSE2", DabGroupsLerpSse2}};
    if (ProcessorHasAvx2())
        forms.emplace_back("AVX2", DabGroupsLerpAvx2);
    constexpr int kPageWidth = 20, kRows = 9, kStride = 17;
    std::mt19937 rng(1143);
    const uint32_t colour = 0xff3060c0u;
    for (const auto& [name, form] : forms)
        for (int lead = 0; lead < 4; ++lead)
            for (int width = 1; width <= 12; ++width)
                for (uint32_t g : {0u, 99u, 255u}) {
                    // Row 5 all of the colour, the others in places.
                    std::vector<uint32_t> page(kPageWidth * kRows);
                    for (size_t i = 0; i < page.size(); ++i)
                        page[i] = i / kPageWidth == 5 || rng() % 4 == 0 ? colour : rng();
                    std::vector<uint8_t> coverage(kStride * kRows + 16);
                    for (size_t i = 0; i < coverage.size(); ++i)
                        coverage[i] = i / kStride == 2 ? 0 : i / kStride == 3 ? 255 : rng() % 3 == 0 ? 0 : rng();
                    std::vector<uint32_t> plain = page;
                    // Rows 1 to 7 from the group at column 4: one to four
                    // groups, the last of them at the row's end.
                    const auto rows = [&](std::vector<uint32_t>& pixels) {
                        return DabGroupRows{pixels.data() + kPageWidth + 4,
                                            lead,
                                            width,
                                            kRows - 2,
                                            kPageWidth,
                                            coverage.data(),
                                            kStride,
                                            colour,
                                            g};
                    };
                    DabGroupsLerpPlain(rows(plain));
                    form(rows(page));
                    ASSERT_EQ(plain, page) << name << " lead " << lead << " width " << width << " g " << g;
                }
}

TEST(CompositingRowsSse2, EmptyRowWritesNothing)
{
    uint32_t d = 0x12345678u, s = 0xffffffffu;
    uint8_t c = 255;
    OverRowSse2(&d, &s, nullptr, 0);
    if (ProcessorHasAvx2()) {
        OverRowAvx2(&d, &s, &c, -1);
        NormalConstRowAvx2(&d, s, 0);
    }
    NormalRowSse2(&d, &s, 0);
    CoverageLerpRowSse2(&d, &s, 0, &c, 0, 0);
    CoverageLerpRowSse2(&d, nullptr, s, &c, -1, 0);
    AddSaturateRowSse2(&d, &s, 0);
    AddSaturateRowSse2(&d, &s, -1);
    if (ProcessorHasAvx2())
        AddSaturateRowAvx2(&d, &s, 0);
    AddRowSse2(&d, &s, 0);
    OverlayRowSse2(&d, &s, -1);
    EXPECT_EQ(d, 0x12345678u);
}

// The marker formula in single precision, one channel at a time.
void markerReference(uint32_t* dst, uint32_t* pickup, uint32_t colour, const uint8_t* coverage, float strength, int n)
{
    const float toUnit8 = 0.003921569f, toUnit16 = 0.0000152590f;
    const float s = float(MarkerStrength(strength));
    auto channel = [](uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; };
    for (int i = 0; i < n; ++i) {
        if (coverage[i] == 0)
            continue;
        float D[4];
        for (int k = 0; k < 4; ++k)
            D[k] = float(channel(dst[i], k) << 8 | channel(pickup[i], k)) * toUnit16;
        const float W = float(coverage[i]) * s * toUnit16, Da = D[3];
        uint32_t high = 0, low = 0;
        for (int k = 0; k < 4; ++k) {
            const float S = float(channel(colour, k)) * toUnit8;
            const float r = W * (std::min(S * Da, D[k]) + S * (1.0f - Da)) + (1.0f - W) * D[k];
            const long v = std::clamp(std::lrint(r * 65535.0f), 0L, 65535L) & ~1L;
            high |= uint32_t(v >> 8) << (8 * k);
            low |= uint32_t(v & 0xff) << (8 * k);
        }
        dst[i] = high;
        pickup[i] = low;
    }
}

TEST(CompositingRowsSse2, MarkerEqualsSinglePrecisionFormula)
{
    for (float strength : {0.0f, 0.35f, 0.5f, 1.0f}) {
        RandomRows rows(uint32_t(strength * 100) + 21);
        std::vector<uint32_t> plainDst = rows.dst, plainPickup = rows.src;
        std::vector<uint32_t> vectorDst = rows.dst, vectorPickup = rows.src;
        // A quarter of the rows per strength: one channel formula, four lanes.
        inRows(kPixels / 4, [&](int at, int n) {
            const uint32_t colour = rows.src[(at * 7) % kPixels];
            markerReference(plainDst.data() + at, plainPickup.data() + at, colour, rows.coverage.data() + at, strength,
                            n);
            SpanMarkerBlendSSE(vectorDst.data() + at, vectorPickup.data() + at, &colour, rows.coverage.data() + at,
                               strength, n);
        });
        ASSERT_EQ(plainDst, vectorDst) << strength;
        ASSERT_EQ(plainPickup, vectorPickup) << strength;
    }
}

// A vector form left out of the table would still pass every comparison
// above while painting ran the plain form.
TEST(CompositingRowsSse2, ChosenTableTakesEveryVectorForm)
{
    const CompositingRows& chosen = CompositingRowsForCpu();
    if (!__builtin_cpu_supports("sse2"))
        GTEST_SKIP() << "no SSE2 on this processor";
    EXPECT_TRUE(chosen.sse2);
    EXPECT_EQ(chosen.over, ProcessorHasAvx2() ? &OverRowAvx2 : &OverRowSse2);
    EXPECT_EQ(chosen.normal, &NormalRowSse2);
    EXPECT_EQ(chosen.normalConst, ProcessorHasAvx2() ? &NormalConstRowAvx2 : &NormalConstRowSse2);
    EXPECT_EQ(chosen.coverageLerp, &CoverageLerpRowSse2);
    EXPECT_EQ(chosen.dabGroupsLerp, ProcessorHasAvx2() ? &DabGroupsLerpAvx2 : &DabGroupsLerpSse2);
    EXPECT_EQ(chosen.marker, &SpanMarkerBlendSSE);
    EXPECT_EQ(chosen.addSaturate, ProcessorHasAvx2() ? &AddSaturateRowAvx2 : &AddSaturateRowSse2);
    EXPECT_EQ(chosen.add, &AddRowSse2);
    EXPECT_EQ(chosen.overlay, &OverlayRowSse2);
    EXPECT_EQ(chosen.fillPast, &FillPastRowSse2);
    EXPECT_EQ(chosen.fillPastDone, &FillPastDoneSse2);
    // No vector copy beats the C library's.
    EXPECT_EQ(chosen.copy, &CopyRowPlain);
}

// Every length up to a few blocks, from every word of a block: the row as
// the plain form fills it, the words around it untouched.
TEST(CompositingRowsSse2, FillPastEqualsPlainForm)
{
    for (int start = 0; start < 4; ++start)
        for (int n = -1; n <= 70; ++n) {
            alignas(16) uint32_t plain[80], vector[80];
            for (int i = 0; i < 80; ++i)
                plain[i] = vector[i] = 0x01010101u * uint32_t(i);
            FillPastRowPlain(plain + start, 0xff204060u, n);
            FillPastRowSse2(vector + start, 0xff204060u, n);
            FillPastDoneSse2();
            ASSERT_TRUE(std::equal(std::begin(plain), std::end(plain), std::begin(vector))) << start << " " << n;
        }
}

}  // namespace
}  // namespace paintcore

#endif
