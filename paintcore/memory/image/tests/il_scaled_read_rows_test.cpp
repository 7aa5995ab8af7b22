// The vector row loops of the scaled reads against their plain forms over
// millions of random pixels, positions and steps.
#include "paintcore/memory/image/il_scaled_read_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#ifdef __SSE2__

namespace {

constexpr int kWidth = 509;  // odd, so rows end at every alignment

struct RandomPicture {
    std::vector<uint8_t> top, below;
    explicit RandomPicture(uint32_t seed) : top(kWidth * 4), below(kWidth * 4)
    {
        std::mt19937 rng(seed);
        // Whole bytes: 0 and 255 in every channel come up, as do any others.
        for (size_t i = 0; i < top.size(); ++i) {
            top[i] = uint8_t(i % 9 == 0 ? 255 : i % 13 == 0 ? 0 : rng());
            below[i] = uint8_t(rng());
        }
    }
};

// A start and a step whose n samples (and right neighbours) stay in the row;
// every fourth step a whole number of pixels, so that fx stays 0.
struct Walk {
    int64_t pos, step;
    int n;
};

Walk randomWalk(std::mt19937& rng)
{
    const int n = int(rng() % 300) + 1;
    int64_t step = int64_t(rng() % (4 << 16)) + 1;
    if (rng() % 4 == 0)
        step &= ~int64_t(0xFFFF);
    if (step == 0)
        step = 1 << 16;
    const int64_t room = (int64_t(kWidth - 2) << 16) - step * (n - 1);
    if (room <= 0)
        step = (int64_t(kWidth - 2) << 16) / n;
    const int64_t pos = room > 0 ? int64_t(rng() % uint64_t(room)) : 0;
    return {pos, step, n};
}

TEST(ScaledReadRowsSse2, EqualPlainFormsOverMillionsOfPixels)
{
    std::mt19937 rng(77);
    std::vector<uint8_t> plain(300 * 4), vector(300 * 4);
    int64_t bilinearPixels = 0;
    for (int picture = 0; bilinearPixels < 2000000; ++picture) {
        const RandomPicture p{uint32_t(picture)};
        for (int walk = 0; walk < 64; ++walk) {
            const Walk w = randomWalk(rng);
            const uint32_t fy = walk % 8 == 0 ? 0 : walk % 8 == 1 ? 255 : rng() % 256;
            Bilinear4RowPlain(p.top.data(), p.below.data(), w.pos, w.step, fy, plain.data(), w.n);
            Bilinear4RowSse2(p.top.data(), p.below.data(), w.pos, w.step, fy, vector.data(), w.n);
            ASSERT_TRUE(std::equal(plain.begin(), plain.begin() + w.n * 4, vector.begin()))
                << "bilinear pos " << w.pos << " step " << w.step << " fy " << fy << " n " << w.n;
            Nearest4RowPlain(p.top.data(), w.pos, w.step, plain.data(), w.n);
            Nearest4RowSse2(p.top.data(), w.pos, w.step, vector.data(), w.n);
            ASSERT_TRUE(std::equal(plain.begin(), plain.begin() + w.n * 4, vector.begin()))
                << "nearest pos " << w.pos << " step " << w.step << " n " << w.n;
            bilinearPixels += w.n;
        }
    }
}

TEST(ScaledReadRowsSse2, EmptyRowWritesNothing)
{
    const uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[4] = {9, 9, 9, 9};
    Bilinear4RowSse2(row, row, 0, 1 << 16, 0, out, 0);
    Nearest4RowSse2(row, 0, 1 << 16, out, 0);
    EXPECT_EQ(out[0], 9);
}

// A vector form left out of the table would still pass the comparison above
// while every scaled read ran the plain form.
TEST(ScaledReadRowsSse2, ChosenTableTakesEveryVectorForm)
{
    const ilScaledReadRows& chosen = ScaledReadRowsForCpu();
    if (!__builtin_cpu_supports("sse2"))
        GTEST_SKIP() << "no SSE2 on this processor";
    EXPECT_TRUE(chosen.sse2);
    EXPECT_EQ(chosen.nearest4, &Nearest4RowSse2);
    EXPECT_EQ(chosen.bilinear4, &Bilinear4RowSse2);
}

}  // namespace

#endif
