/*
 * Feeds the same pseudo-random weights and words to both forms of the sum and compares the
 * resulting doubles byte for byte, so even a last-bit rounding difference fails.
 */
#include "paintcore/memory/resample/weighted_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace paintcore;

TEST(WeightedWords, BothFormsGiveTheSameBits)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> weight(-0.3, 1.2);
    for (int count : {1, 4, 7, 64}) {
        std::vector<double> weights(static_cast<size_t>(count));
        std::vector<uint32_t> words(static_cast<size_t>(count));
        for (int round = 0; round < 200; ++round) {
            for (int j = 0; j < count; ++j) {
                weights[size_t(j)] = weight(random);
                words[size_t(j)] = uint32_t(random());
            }
            // The row starts with values in it because both forms add onto what it holds; one that
            // overwrote it would fail.
            double plain[4] = {0.25, -1.5, 3.0, 0.0}, sse2[4];
            std::memcpy(sse2, plain, sizeof plain);
            AddWeightedWordsPlain(weights.data(), words.data(), count, plain);
            AddWeightedWordsSse2(weights.data(), words.data(), count, sse2);
            EXPECT_EQ(std::memcmp(plain, sse2, sizeof plain), 0) << count;
        }
    }
}
