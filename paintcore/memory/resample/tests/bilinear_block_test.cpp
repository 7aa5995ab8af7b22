#include "paintcore/memory/resample/bilinear_block.h"

#include <gtest/gtest.h>

#include <random>

using namespace paintcore;

// Every weight the filter can make (0 to 254) against random and extreme
// words: the 16-bit lanes must give the 64-bit lanes' bytes.
TEST(BilinearBlock, BothFormsGiveTheSameWord)
{
    std::mt19937 random(5);
    uint32_t rows[2][2];
    for (int round = 0; round < 4000; ++round) {
        for (auto& row : rows)
            for (uint32_t& word : row)
                word = round % 4 == 0 ? 0xffffffffu : uint32_t(random());
        const uint32_t fx = uint32_t(random() % 255), fy = round % 255;
        EXPECT_EQ(BilinearBlock(rows[0], 2, fx, fy), BilinearBlockPlain(rows[0], 2, fx, fy)) << round;
    }
}
