#include "foundation/maths/classic_random.h"

#include <gtest/gtest.h>

using namespace kyRandom;

TEST(ClassicRandom, FollowsTheClassicSequence)
{
    // The first values of the classic sequence from seed 1.
    ClassicRandomSeed(1);
    EXPECT_EQ(ClassicRandom(), 41);
    EXPECT_EQ(ClassicRandom(), 18467);
    EXPECT_EQ(ClassicRandom(), 6334);
    ClassicRandomSeed(1);
    EXPECT_EQ(ClassicRandom(), 41);
    for (int i = 0; i < 100000; ++i) {
        const int v = ClassicRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kClassicRandomMax);
    }
}
