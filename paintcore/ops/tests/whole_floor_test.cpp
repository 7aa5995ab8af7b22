/*
 * Compares WholeFloor with std::floor, first at chosen edge values and then over a regular sweep
 * through the bit patterns of float. Both tests compare by value, so +0 matches -0, and both
 * handle NaN apart because it equals nothing, itself included.
 */
#include "paintcore/ops/whole_floor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace paintcore {
namespace {

// Copies the bytes, as reading the integer through a float pointer would break the aliasing rules.
float FromBits(uint32_t bits)
{
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Equal as values, NaN for NaN.
void ExpectSameFloor(float v)
{
    const float want = std::floor(v), got = WholeFloor(v);
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << v;
    else
        EXPECT_EQ(got, want) << v;
}

TEST(WholeFloor, EqualsTheLibraryFloorAtTheEdgesOfItsRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Around 2^31 the list has 2147483520, the largest float below it and still converted through
    // int, and 2^31 itself, which must take the library path. 8388607.5 is the largest float with
    // a fraction, where stepping down by one still has to be exact.
    for (float v : {0.0f,
                    -0.0f,
                    0.5f,
                    -0.5f,
                    0.999999940f,
                    -0.999999940f,
                    1.0f,
                    -1.0f,
                    1.5f,
                    -1.5f,
                    -2.0f,
                    std::nextafter(-2.0f, 0.0f),
                    std::nextafter(-2.0f, -3.0f),
                    8388607.5f,
                    -8388607.5f,
                    16777216.0f,
                    -16777216.0f,
                    2147483520.0f,
                    -2147483520.0f,
                    2147483648.0f,
                    -2147483648.0f,
                    3.0e9f,
                    -3.0e9f,
                    1e30f,
                    -1e30f,
                    inf,
                    -inf,
                    std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::denorm_min(),
                    -std::numeric_limits<float>::denorm_min()})
        ExpectSameFloor(v);
}

TEST(WholeFloor, EqualsTheLibraryFloorOverASweepOfAllFloats)
{
    // Every 613th bit pattern (613 is odd, so every exponent and many fraction
    // patterns of both signs come round), stopping at the first difference.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 613) {
        const float v = FromBits(uint32_t(bits));
        const float want = std::floor(v), got = WholeFloor(v);
        if (std::isnan(want)) {
            ASSERT_TRUE(std::isnan(got)) << std::hex << bits;
            continue;
        }
        ASSERT_EQ(got, want) << std::hex << bits << " " << v;
    }
}

}  // namespace
}  // namespace paintcore
