#include "paintcore/ops/round_half_away.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using paintcore::RoundedHalfAway;

namespace {

std::uint32_t Bits(float v)
{
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float FromBits(std::uint32_t b)
{
    float v = 0;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Bit for bit what std::round gives, the sign of a zero and NaN included.
void ExpectAsStdRound(float v)
{
    const float expected = std::round(v), got = RoundedHalfAway(v);
    if (std::isnan(expected))
        ASSERT_TRUE(std::isnan(got)) << v;
    else
        ASSERT_EQ(Bits(got), Bits(expected)) << v;
}

TEST(RoundedHalfAway, GivesStdRoundsBitsAcrossTheFloats)
{
    // Every sign and exponent, at a stride that visits about 22 million
    // patterns.
    for (std::uint64_t b = 0; b <= 0xFFFFFFFFu; b += 193)
        ExpectAsStdRound(FromBits(static_cast<std::uint32_t>(b)));
}

TEST(RoundedHalfAway, GivesStdRoundsBitsAtTheHalvesAndTheEdges)
{
    // Each half and its neighbours, where a rounding by adding a half goes
    // wrong, up to where floats are whole.
    for (int k = -(1 << 22); k <= (1 << 22); k += 7) {
        const float half = static_cast<float>(k) + 0.5f;
        ExpectAsStdRound(half);
        ExpectAsStdRound(std::nextafter(half, 0.0f));
        ExpectAsStdRound(std::nextafter(half, half * 2.0f));
    }
    const float edges[] = {0.0f,
                           -0.0f,
                           0.49999997f,
                           -0.49999997f,
                           0.5f,
                           -0.5f,
                           8388607.5f,
                           -8388607.5f,
                           8388608.0f,
                           16777217.0f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float v : edges)
        ExpectAsStdRound(v);
}

}  // namespace
