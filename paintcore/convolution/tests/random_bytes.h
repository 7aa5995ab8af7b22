#pragma once
// Random pixel bytes for the blur tests, with runs of the extremes, where a
// wrong carry or saturation would show.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace paintcore {

inline std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random() & 0xff);
    for (size_t i = 0; i < n; ++i)
        if (i / 37 % 5 == 0)
            bytes[i] = i / 37 % 2 ? 255 : 0;
    return bytes;
}

}  // namespace paintcore
