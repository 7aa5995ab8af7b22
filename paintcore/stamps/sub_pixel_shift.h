#pragma once

// Shifting a small dab's coverage by the sub-pixel fraction of its position.
// The w x h mask T (its last channel), framed by one zero pixel on every side,
// is weighed along each row and then between neighbouring rows into
// (w + 1) x (h + 1) bytes:
//   S(i, r)   = T(i - 1, r) * bx + T(i, r) * ax
//   out(i, j) = (S(i, j - 1) * by + S(i, j) * ay) >> 16
// with ax = 255 - fx, bx = 256 - ax (and so for y); fx and fy are the
// fractions in 255ths, 0 to 255. The SSE2 form equals the plain one bit for
// bit; it writes whole groups of eight bytes, so its rows must have room for
// (w + 1) rounded up to a multiple of eight.

#include <cstdint>
#include <vector>

namespace paintcore {

// Room the output rows need for a mask w pixels wide.
inline int ShiftedRowBytes(int w) { return (w + 1 + 7) & ~7; }

// Working rows both forms keep between calls.
struct ShiftScratch {
    std::vector<int32_t> sums;
    std::vector<uint8_t> framed;
    int framedWidth = -1, framedHeight = -1;
};

void ShiftCoveragePlain(const uint8_t* mask, int w, int h, int channels, int fx, int fy, uint8_t* out, int outStride,
                        ShiftScratch& scratch);
#ifdef __SSE2__
void ShiftCoverageSse2(const uint8_t* mask, int w, int h, int channels, int fx, int fy, uint8_t* out, int outStride,
                       ShiftScratch& scratch);
#endif
// The SSE2 form where the build has it, else the plain one.
void ShiftCoverage(const uint8_t* mask, int w, int h, int channels, int fx, int fy, uint8_t* out, int outStride,
                   ShiftScratch& scratch);

}  // namespace paintcore
