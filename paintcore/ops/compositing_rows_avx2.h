#pragma once

// AVX2 forms of row loops whose SSE2 form leaves time on the table, each
// equal bit for bit to the plain form of the same table entry (internal to
// this library). They are compiled for AVX2 function by function, so the
// rest of the library keeps the baseline instruction set; the dispatch point
// picks them only on a processor that has AVX2.

#include "paintcore/ops/compositing_rows.h"

#include <cstdint>

namespace paintcore {

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))

void OverRowAvx2(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);
void NormalConstRowAvx2(uint32_t* dst, uint32_t colour, int n);
void AddSaturateRowAvx2(uint32_t* dst, const uint32_t* src, int n);
void DabGroupsLerpAvx2(const DabGroupRows& dab);

// The fallback table with every entry that has an AVX2 form replaced by it.
CompositingRows Avx2CompositingRows(const CompositingRows& fallback);

#endif

}  // namespace paintcore
