#pragma once

// The runs of covered pixels in one row of an 8-bit coverage mask: a pixel
// is covered when its coverage is at least 128. Shape masks are mostly empty
// or mostly full, so the scan steps eight bytes at a time while their top
// bits all agree.

#include <cstdint>
#include <cstring>

namespace w32::detail {

namespace coverage_runs_detail {

constexpr std::uint64_t kTopBits = 0x8080808080808080ull;

inline std::uint64_t topBitsAt(const unsigned char* coverage, int x)
{
    std::uint64_t word;
    std::memcpy(&word, coverage + x, sizeof word);
    return word & kTopBits;
}

}  // namespace coverage_runs_detail

// Calls run(start, end) for each maximal run [start, end) of covered pixels
// in [begin, end) of coverage, left to right.
template <typename Run>
void forEachCoveredRun(const unsigned char* coverage, int begin, int end, Run&& run)
{
    using coverage_runs_detail::kTopBits;
    using coverage_runs_detail::topBitsAt;
    int x = begin;
    while (x < end) {
        while (x + 8 <= end && topBitsAt(coverage, x) == 0)
            x += 8;
        while (x < end && coverage[x] < 128)
            ++x;
        if (x == end)
            return;
        const int start = x;
        while (x + 8 <= end && topBitsAt(coverage, x) == kTopBits)
            x += 8;
        while (x < end && coverage[x] >= 128)
            ++x;
        run(start, x);
    }
}

}  // namespace w32::detail
