#include "paintcore/memory/resample/cubic_block.h"

#include <gtest/gtest.h>

#include <random>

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
