#pragma once

// The runs of covered pixels in one row of an 8-bit coverage mask: a pixel
// is covered when its coverage is at least 128, its top bit. Shape masks are
// mostly empty or mostly full, so the scan takes sixty-four bytes at a time
// while none differs, then sixteen (their top bits gathered into a mask, the
// first that differs found by a bit count), then eight, then single bytes at
// the row's end.

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace w32::detail {

namespace coverage_runs_detail {

constexpr std::uint64_t kTopBits = 0x8080808080808080ull;

inline std::uint64_t topBitsAt(const unsigned char* coverage, int x)
{
    std::uint64_t word;
    std::memcpy(&word, coverage + x, sizeof word);
    return word & kTopBits;
}

// From x, the first byte before `end` whose top bit is `covered`, or end.
inline int firstWithTopBit(const unsigned char* coverage, int x, int end, bool covered)
{
#ifdef __SSE2__
    // Bit i of the mask is set where byte i differs from what is skipped.
    const unsigned flip = covered ? 0u : 0xFFFFu;
    // Long stretches of one kind (the inside of an outline) go by in blocks
    // of sixty-four: their top bits all equal the skipped one when the OR
    // (for skipping clear bytes) or the AND (covered ones) of the block's
    // four parts has them so.
    for (; x + 64 <= end; x += 64) {
        const auto part = [&](int k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + x + 16 * k));
        };
        const __m128i a = part(0), b = part(1), c = part(2), d = part(3);
        const __m128i joined = covered ? _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))
                                       : _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d));
        if ((unsigned(_mm_movemask_epi8(joined)) ^ flip) != 0)
            break;
    }
    for (; x + 16 <= end; x += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + x));
        const unsigned differs = unsigned(_mm_movemask_epi8(bytes)) ^ flip;
        if (differs != 0)
            return x + __builtin_ctz(differs);
    }
#endif
    const std::uint64_t skipped = covered ? 0 : kTopBits;
    while (x + 8 <= end && topBitsAt(coverage, x) == skipped)
        x += 8;
    while (x < end && (coverage[x] >= 128) != covered)
        ++x;
    return x;
}

}  // namespace coverage_runs_detail

// Calls run(start, end) for each maximal run [start, end) of covered pixels
// in [begin, end) of coverage, left to right.
template <typename Run>
void forEachCoveredRun(const unsigned char* coverage, int begin, int end, Run&& run)
{
    using coverage_runs_detail::firstWithTopBit;
    int x = begin;
    while (x < end) {
        x = firstWithTopBit(coverage, x, end, true);
        if (x == end)
            return;
        const int start = x;
        x = firstWithTopBit(coverage, x, end, false);
        run(start, x);
    }
}

}  // namespace w32::detail
