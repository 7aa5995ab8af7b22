#include "paintcore/stamps/sub_pixel_shift.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace paintcore;

namespace {

std::vector<uint8_t> RandomMask(int w, int h, int channels, std::mt19937& rng)
{
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h * channels);
    for (uint8_t& b : mask) {
        // Runs of 0 and 255 as in a real dab, and values between.
        const uint32_t pick = rng() % 4;
        b = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(rng());
    }
    return mask;
}

TEST(SubPixelShift, FollowsTheFramedTwoStepWeighing)
{
    // A 2 x 1 mask, by hand: the output is 3 x 2.
    const uint8_t mask[2] = {200, 100};
    ShiftScratch scratch;
    uint8_t out[2 * 8] = {};
    const int fx = 64, fy = 128;
    ShiftCoveragePlain(mask, 2, 1, 1, fx, fy, out, 8, scratch);
    const int ax = 255 - fx, bx = 256 - ax, ay = 255 - fy, by = 256 - ay;
    const int s[3] = {200 * ax, 200 * bx + 100 * ax, 100 * bx};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i], (s[i] * ay) >> 16) << i;
        EXPECT_EQ(out[8 + i], (s[i] * by) >> 16) << i;
    }
}

#ifdef __SSE2__
TEST(SubPixelShift, Sse2FormEqualsThePlainForm)
{
    std::mt19937 rng(71);
    ShiftScratch plainScratch, sse2Scratch;
    // Sizes around the eight-byte groups and past one block of columns, one-
    // and two-channel masks; every fraction along one axis with a few along
    // the other for a 9 x 9 mask, a spread of fractions for the other sizes.
    std::vector<int> every, spread;
    for (int f = 0; f <= 255; ++f)
        every.push_back(f);
    for (int f = 0; f <= 255; f += 17)
        spread.push_back(f);
    spread.push_back(255);
    for (int w : {0, 1, 3, 5, 6, 7, 8, 9, 15, 16, 17, 33, 63, 140})
        for (int h : {0, 1, 4, 9, 33})
            for (int channels : {1, 2}) {
                const std::vector<uint8_t> mask = RandomMask(w, h, channels, rng);
                const int stride = ShiftedRowBytes(w);
                std::vector<uint8_t> plain(static_cast<size_t>(stride) * (h + 1)), sse2(plain.size());
                for (int f : w == 9 && h == 9 ? every : spread)
                    for (int g : {0, 1, 127, 254, 255})
                        for (int swap = 0; swap < 2; ++swap) {
                            const int fx = swap ? g : f, fy = swap ? f : g;
                            std::fill(plain.begin(), plain.end(), 0);
                            ShiftCoveragePlain(mask.data(), w, h, channels, fx, fy, plain.data(), stride, plainScratch);
                            ShiftCoverageSse2(mask.data(), w, h, channels, fx, fy, sse2.data(), stride, sse2Scratch);
                            for (int j = 0; j <= h; ++j)
                                for (int i = 0; i <= w; ++i) {
                                    const size_t at = static_cast<size_t>(j) * stride + i;
                                    ASSERT_EQ(sse2[at], plain[at]) << w << "x" << h << " c" << channels << " fx " << fx
                                                                   << " fy " << fy << " at " << i << "," << j;
                                }
                            // The padding of each row past the output is zero.
                            for (int j = 0; j <= h; ++j)
                                for (int i = w + 1; i < stride; ++i)
                                    ASSERT_EQ(sse2[static_cast<size_t>(j) * stride + i], 0);
                        }
            }
}
#endif

}  // namespace
