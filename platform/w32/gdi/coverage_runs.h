#pragma once

// The runs of covered pixels in one row of a one-bit coverage mask, as cairo
// lays it out (CAIRO_FORMAT_A1): 32-bit words, the first pixel in the lowest
// bit on a little-endian machine. Shapes are rasterised without
// antialiasing, so one bit holds all a pixel's coverage, and a shape's mask
// is an eighth of the memory an eight-bit one would take to clear and scan.
// The scan takes a word at a time, the next pixel that differs found by a
// bit count.

#include <cstdint>
#include <cstring>

namespace w32::detail {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "one-bit masks are read in little-endian bit order");

namespace coverage_runs_detail {

// From x, the first pixel before `end` whose bit is `covered`, or end.
inline int firstWithBit(const unsigned char* bits, int x, int end, bool covered)
{
    while (x < end) {
        std::uint32_t word;
        std::memcpy(&word, bits + 4 * (x >> 5), sizeof word);
        if (!covered)
            word = ~word;
        word >>= x & 31;
        if (word != 0) {
            const int found = x + __builtin_ctz(word);
            return found < end ? found : end;
        }
        x = (x | 31) + 1;
    }
    return end;
}

}  // namespace coverage_runs_detail

// Calls run(start, end) for each maximal run [start, end) of covered pixels
// in [begin, end) of a row of bits, left to right.
template <typename Run>
void forEachCoveredRun(const unsigned char* bits, int begin, int end, Run&& run)
{
    using coverage_runs_detail::firstWithBit;
    int x = begin;
    while (x < end) {
        x = firstWithBit(bits, x, end, true);
        if (x == end)
            return;
        const int start = x;
        x = firstWithBit(bits, x, end, false);
        run(start, x);
    }
}

}  // namespace w32::detail
