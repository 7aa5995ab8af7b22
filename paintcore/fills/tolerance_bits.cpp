/*
 * Turns a run of pixels into a 64-bit mask by calling a one-pixel test in a loop. PixelOpen builds
 * on PixelInside, and both also serve as the template arguments that fill the plain table. The
 * vector code calls them for leftover pixels, so a change to either rule has to be matched there.
 */
#include "paintcore/fills/tolerance_bits.h"

#include "paintcore/memory/image/processor_features.h"

#include <cstdlib>

namespace paintcore {
namespace {

uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template <bool (*Test)(const ToleranceTest&, const uint8_t*)>
uint64_t PlainBits(const ToleranceTest& test, const uint8_t* p, int n)
{
    const int step = test.oneChannel ? 1 : 4;
    uint64_t bits = 0;
    for (int k = 0; k < n; ++k, p += step)
        bits |= uint64_t(Test(test, p)) << k;
    return bits;
}

}  // namespace

// Tolerance 10 around a seed channel of 100 accepts 90 to 110; a negative tolerance rejects even
// an exact match.
bool PixelInside(const ToleranceTest& test, const uint8_t* p)
{
    if (test.oneChannel)
        return std::abs(int(p[0]) - int(test.seedValue & 0xff)) <= test.tolerance;
    if (Word(p) == test.seedValue)
        return test.tolerance >= 0;
    for (int k = 0; k < 4; ++k)
        if (std::abs(int(p[k]) - int((test.seedValue >> (8 * k)) & 0xff)) > test.tolerance)
            return false;
    return true;
}

bool PixelOpen(const ToleranceTest& test, const uint8_t* p)
{
    if (!PixelInside(test, p))
        return false;
    if (test.oneChannel)
        return p[0] != (test.packedColor >> 24);
    return Word(p) != test.packedColor;
}

const ToleranceBits& PlainToleranceBits()
{
    static const ToleranceBits plain{PlainBits<PixelInside>, PlainBits<PixelOpen>, false};
    return plain;
}

const ToleranceBits& ToleranceBitsForCpu()
{
#ifdef __SSE2__
    static const ToleranceBits& chosen = ProcessorHasSse2() ? Sse2ToleranceBits() : PlainToleranceBits();
    return chosen;
#else
    return PlainToleranceBits();
#endif
}

}  // namespace paintcore
