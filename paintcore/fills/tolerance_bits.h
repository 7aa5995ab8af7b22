#pragma once

// The tolerance fill's per-pixel tests over a row of up to 64 pixels, as a
// bit mask (bit k for the pixel k steps to the right of the first; internal
// to this library). A pixel is inside when every channel lies within the
// tolerance of the seed pixel's, and open when it is inside and does not
// already hold the fill value. Each test has a plain form and, in builds for
// SSE2, a vector form equal to it bit for bit; ToleranceBitsForCpu picks
// once.

#include <cstdint>

namespace paintcore {

// What a pixel is compared with. Four-channel pixels compare as packed
// little-endian words; one-channel pixels compare the low byte of the seed
// and take the alpha byte (the top one) of the fill value.
struct ToleranceTest {
    uint32_t seedValue;
    int32_t tolerance;
    uint32_t packedColor;
    bool oneChannel;
};

struct ToleranceBits {
    // The masks of the `n` pixels (1 .. 64) from `p` on.
    uint64_t (*inside)(const ToleranceTest& test, const uint8_t* p, int n);
    uint64_t (*open)(const ToleranceTest& test, const uint8_t* p, int n);
    // True when the table holds the SSE2 forms.
    bool sse2;
};

// The plain tests of one pixel.
bool PixelInside(const ToleranceTest& test, const uint8_t* p);
bool PixelOpen(const ToleranceTest& test, const uint8_t* p);

const ToleranceBits& PlainToleranceBits();
const ToleranceBits& ToleranceBitsForCpu();

#ifdef __SSE2__
const ToleranceBits& Sse2ToleranceBits();
#endif

}  // namespace paintcore
