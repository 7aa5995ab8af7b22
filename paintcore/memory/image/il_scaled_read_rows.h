#pragma once

// The row loops of the 4-channel scaled reads, reached through a table chosen
// once for the processor: the plain forms, or the SSE2 forms where the build
// and the processor have them (equal to the plain ones bit for bit).
//
// Both step along a source row in 16.16 fixed point: output pixel k samples
// position pos + k * step. Every sampled column (and, for the bilinear row,
// its right neighbour) must lie inside the row.

#include <cstdint>

struct ilScaledReadRows {
    // The word at column pos >> 16, n times.
    void (*nearest4)(const uint8_t* row, int64_t pos, int64_t step, uint8_t* out, int n);
    // bilinear4 of columns pos >> 16 and the next, over rows top and below,
    // weighed by fx = (pos >> 8) & 255 and fy.
    void (*bilinear4)(const uint8_t* top, const uint8_t* below, int64_t pos, int64_t step, uint32_t fy, uint8_t* out,
                      int n);
    // True when the table holds the SSE2 forms.
    bool sse2;
};

void Nearest4RowPlain(const uint8_t* row, int64_t pos, int64_t step, uint8_t* out, int n);
void Bilinear4RowPlain(const uint8_t* top, const uint8_t* below, int64_t pos, int64_t step, uint32_t fy, uint8_t* out,
                       int n);

const ilScaledReadRows& PlainScaledReadRows();
const ilScaledReadRows& ScaledReadRowsForCpu();

#ifdef __SSE2__
void Nearest4RowSse2(const uint8_t* row, int64_t pos, int64_t step, uint8_t* out, int n);
void Bilinear4RowSse2(const uint8_t* top, const uint8_t* below, int64_t pos, int64_t step, uint32_t fy, uint8_t* out,
                      int n);

// The fallback table with every entry that has an SSE2 form replaced by it.
ilScaledReadRows Sse2ScaledReadRows(const ilScaledReadRows& fallback);
#endif
