#pragma once

// SSE2 forms of the hottest row loops, each equal bit for bit to the plain
// form of the same table entry (internal to this library). They exist only
// in builds for SSE2; CompositingRowsForCpu picks them.

#include "paintcore/ops/compositing_rows.h"

#include <cstdint>

namespace paintcore {

#ifdef __SSE2__

void OverRowSse2(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);
void NormalRowSse2(uint32_t* dst, const uint32_t* src, int n);
void CoverageLerpRowSse2(uint32_t* dst, const uint32_t* src, uint32_t colour, const uint8_t* coverage, int n,
                         uint32_t g);
void AddRowSse2(uint32_t* dst, const uint32_t* src, int n);
void OverlayRowSse2(uint32_t* dst, const uint32_t* src, int n);

// The fallback table with every entry that has an SSE2 form replaced by it.
CompositingRows Sse2CompositingRows(const CompositingRows& fallback);

#endif

}  // namespace paintcore
