#pragma once

// SSE2 forms of the fast box blur's line loops, each equal bit for bit to
// its plain form (internal to this library). They exist only in builds for
// SSE2; BoxBlurLinesForCpu picks them.

#include "paintcore/convolution/box_blur_lines.h"

namespace paintcore {

#ifdef __SSE2__

void BoxBlurRow4Sse2(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out);
void BoxBlurRow1Sse2(const BoxHalfWidths& half, int width, const uint8_t* in, uint8_t* out);
void BoxBlurColumnStepSse2(uint32_t* total, size_t n, const ColumnStep& step, uint8_t* out);

// The fallback table with every entry that has an SSE2 form replaced by it.
BoxBlurLines Sse2BoxBlurLines(const BoxBlurLines& fallback);

#endif

}  // namespace paintcore
