#pragma once

// Rounding ("dither") words added before the shift that drops a fraction.
// Three levels are constants; the fourth, Random, is renewed by each
// compositing kernel call from the bit-reversed low byte of a counter that the
// rectangle copy advances once per page walk that used it.
//
// The state lives in a DitherState rather than in process globals, and each
// thread has its own (threadDither()), so images can be composited on two
// threads at once; on one thread the sequence of values is that of a single
// process-wide counter.

#include <cstdint>

namespace paintcore {

enum DitherLevel { DitherNone = 0, DitherHalf = 1, DitherFull = 2, DitherRandom = 3 };

struct DitherState {
    // Lane pairs with an 8-bit fraction.
    uint32_t ditherWords32[4] = {0, 0x007f007fu, 0x00ff00ffu, 0};
    // 14-bit lanes with a 6-bit fraction.
    uint32_t ditherWords14[4] = {0, 0x001f001fu, 0x003f003fu, 0};
    // Single 8-bit values.
    uint32_t ditherWords8[4] = {0, 0x7fu, 0xffu, 0};
    uint32_t ditherCounter = 0;
    bool ditherUsed = false;

    // Start of a kernel call with a 32-bit destination: renews the random
    // lane words, and the 8-bit word too when the source is 8-bit.
    void renewFor32(bool eightBitSource);
    // Start of a kernel call with an 8-bit destination.
    void renewFor8();
    // Start of a page walk: moves to the next random value if the last one
    // was used, skipping counter values whose six low bits are zero. Inline:
    // every small dab of a stroke starts one.
    void advance()
    {
        if (!ditherUsed)
            return;
        ++ditherCounter;
        if ((ditherCounter & 63u) == 0)
            ++ditherCounter;
        ditherUsed = false;
    }

    // Fetching the Random level marks the value as used.
    uint32_t fetch32(DitherLevel level) { return fetch(ditherWords32, level); }
    uint32_t fetch14(DitherLevel level) { return fetch(ditherWords14, level); }
    uint32_t fetch8(DitherLevel level) { return fetch(ditherWords8, level); }

private:
    uint32_t fetch(const uint32_t* table, DitherLevel level)
    {
        if (level == DitherRandom)
            ditherUsed = true;
        return table[level];
    }
};

// The calling thread's dither state.
DitherState& threadDither();

}  // namespace paintcore
