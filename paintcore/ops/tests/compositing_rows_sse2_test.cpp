// The vector rows against their plain forms over millions of random pixels.
#include "paintcore/ops/compositing_rows_sse2.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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
    for (bool withCoverage : {false, true}) {
        RandomRows rows(withCoverage ? 3 : 4);
        std::vector<uint32_t> plain = rows.dst, vector = rows.dst;
        const uint8_t* cov = withCoverage ? rows.coverage.data() : nullptr;
        inRows(kPixels, [&](int at, int n) {
            OverRowPlain(plain.data() + at, rows.src.data() + at, cov ? cov + at : nullptr, n);
            OverRowSse2(vector.data() + at, rows.src.data() + at, cov ? cov + at : nullptr, n);
        });
        ASSERT_EQ(plain, vector) << withCoverage;
    }
}

TEST(CompositingRowsSse2, NormalEqualsPlainForm)
{
    RandomRows rows(5);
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

TEST(CompositingRowsSse2, EmptyRowWritesNothing)
{
    uint32_t d = 0x12345678u, s = 0xffffffffu;
    uint8_t c = 255;
    OverRowSse2(&d, &s, nullptr, 0);
    NormalRowSse2(&d, &s, 0);
    CoverageLerpRowSse2(&d, &s, 0, &c, 0, 0);
    CoverageLerpRowSse2(&d, nullptr, s, &c, -1, 0);
    EXPECT_EQ(d, 0x12345678u);
}

}  // namespace
}  // namespace paintcore
