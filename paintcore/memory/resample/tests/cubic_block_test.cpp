#include "paintcore/memory/resample/cubic_block.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/cubic_block_avx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace paintcore;

// Weights past the kernel's range drive sums below 0 and above 255, so the
// clamping and the truncation of both conversions are compared too.
TEST(CubicBlock, BothFormsGiveTheSameWord)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(-0.6, 1.4);
    for (int round = 0; round < 5000; ++round) {
        double wx[4], wy[4];
        uint32_t words[4][4];
        const uint32_t* rows[4];
        for (int i = 0; i < 4; ++i) {
            wx[i] = weight(random);
            wy[i] = weight(random);
            for (int j = 0; j < 4; ++j)
                words[i][j] = uint32_t(random());
            rows[i] = words[i];
        }
        double sums[4];
        WeighCubicBlockPlain(wx, wy, rows, sums);
        EXPECT_EQ(WeighCubicBlock(wx, wy, rows), CubicSumsToWordPlain(sums)) << round;
    }
}

// The weights side by side give the kernel's, at the ends of the fraction's
// range too (a zero may come out as -0, which compares equal).
TEST(CubicBlock, BothWeightFormsGiveTheKernelsWeights)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    const double ends[] = {0.0, 1e-300, 1e-17, 0.5, std::nextafter(1.0, 0.0), 1.0, -1e-17, 1.5, -0.25};
    for (int round = 0; round < 3000; ++round) {
        const double fx = round < 81 ? ends[round % 9] : fraction(random);
        const double fy = round < 81 ? ends[round / 9] : fraction(random);
        double plainX[4], plainY[4], x[4], y[4];
        CubicWeightsPlain(fx, fy, plainX, plainY);
        CubicWeights(fx, fy, x, y);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(x[j], plainX[j]) << fx << " tap " << j;
            EXPECT_EQ(y[j], plainY[j]) << fy << " tap " << j;
        }
    }
}

#ifdef __SSE2__
namespace {

// A line's blocks walk over an image by steps of every size and direction
// (the same block again, a column or a row on, a jump). `weigh` gives a
// block's four sums and its word through the kept words of one walk, which
// must be the plain sums of the block's words, channel by channel.
template <class Kept, class Weigh>
void walkBlocks(Weigh weigh)
{
    constexpr int kSide = 64;
    std::mt19937 random(11);
    std::vector<uint32_t> image(size_t(kSide) * kSide);
    for (uint32_t& w : image)
        w = uint32_t(random());
    std::uniform_real_distribution<double> weight(-0.6, 1.4);
    const int steps[] = {0, 1, 1, 2, -1, 3, 4, 5, -4, 0, 1};
    for (int walk = 0; walk < 60; ++walk) {
        Kept words;
        int x = 20 + walk % 7, y = 20 + walk % 5;
        for (int sample = 0; sample < 200; ++sample) {
            x = std::min(std::max(x + steps[(sample + walk) % 11], 0), kSide - 4);
            y = std::min(std::max(y + (sample % (1 + walk % 4) == 0 ? steps[(sample * 7 + walk) % 11] : 0), 0),
                         kSide - 4);
            const uint32_t* rows[4];
            for (int i = 0; i < 4; ++i)
                rows[i] = &image[size_t(y + i) * kSide + size_t(x)];
            double wx[4], wy[4];
            for (int j = 0; j < 4; ++j) {
                wx[j] = weight(random);
                wy[j] = weight(random);
            }
            double plain[4];
            WeighCubicBlockPlain(wx, wy, rows, plain);
            double sums[4];
            const uint32_t word = weigh(words, x, y, rows, wx, wy, sums);
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(sums[c], plain[c]) << "walk " << walk << " sample " << sample << " channel " << c;
            ASSERT_EQ(word, CubicSumsToWordPlain(plain));
        }
    }
}

}  // namespace

TEST(CubicBlock, KeptWordsGiveThePlainSumsAlongAWalk)
{
    walkBlocks<KeptCubicWords>([](KeptCubicWords& words, int x, int y, const uint32_t* const rows[4],
                                  const double wx[4], const double wy[4], double sums[4]) {
        const CubicSums kept = words.Weigh(x, y, rows, wx, wy);
        _mm_storeu_pd(sums, kept.low);
        _mm_storeu_pd(sums + 2, kept.high);
        return CubicSumsToWordSse2(kept);
    });
}

// The same walk through the AVX form, which weighs each block twice here:
// once for the sums, once for the word.
TEST(CubicBlock, WordsSideBySideGiveThePlainSumsAlongAWalk)
{
    if (!ProcessorHasAvx())
        GTEST_SKIP() << "the processor has no AVX";
    walkBlocks<CubicWordsAvx>([](CubicWordsAvx& words, int x, int y, const uint32_t* const rows[4], const double wx[4],
                                 const double wy[4], double sums[4]) {
        words.Sums(x, y, rows, wx, wy, sums);
        return words.Word(x, y, rows, wx, wy);
    });
}

// A batch's samples placed four at a time get the centre pairs and the
// weights, bit for bit, of placing each alone: at fractions of 0 and near
// 1, just below a half (where the fraction rounds to 1 and the kernel itself
// answers), at negative positions, and for counts that leave one to three
// samples of a last four.
TEST(CubicBlock, SamplesPlacedFourAtATimeArePlacedAsOneAtATime)
{
    if (!ProcessorHasAvx())
        GTEST_SKIP() << "the processor has no AVX";
    std::mt19937 random(13);
    std::uniform_real_distribution<double> position(-300.0, 3000.0);
    const double ends[] = {0.5, 7.5, std::nextafter(0.5, 0.0), std::nextafter(1.5, 0.0), -0.5, -2.25, 1e-300, 0.0};
    std::vector<uint32_t> words(CubicPlaces::kCount);
    for (int round = 0; round < 200; ++round) {
        const int count = 1 + round % CubicPlaces::kCount;
        std::vector<PixelSample> samples;
        for (int k = 0; k < count; ++k) {
            const double u = (k + round) % 3 == 0 ? ends[(k + round) % 8] : position(random);
            const double v = (k + round) % 4 == 1 ? ends[(k * 3 + round) % 8] : position(random);
            samples.push_back(PixelSample{&words[size_t(k)], u, v});
        }
        CubicPlaces places;
        PlaceCubicSamplesAvx(samples.data(), count, places);
        for (int k = 0; k < count; ++k) {
            int cx, cy;
            double wx[4], wy[4];
            PlaceCubicSample(samples[size_t(k)].u, samples[size_t(k)].v, cx, cy, wx, wy);
            ASSERT_EQ(places.cx[k], cx) << "round " << round << " sample " << k;
            ASSERT_EQ(places.cy[k], cy) << "round " << round << " sample " << k;
            EXPECT_EQ(std::memcmp(places.wx[k], wx, sizeof wx), 0) << samples[size_t(k)].u;
            EXPECT_EQ(std::memcmp(places.wy[k], wy, sizeof wy), 0) << samples[size_t(k)].v;
        }
    }
}
#endif
