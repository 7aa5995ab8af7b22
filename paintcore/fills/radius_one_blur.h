#pragma once

// The fast box blur (fast_box_blur.h) of a one-channel plane at radius 1,
// worked out directly. At that radius the four nested boxes have half-widths
// 0, 0, 1 and 1, so along a line an output is (a + 2b + c) / 4 of the sample
// b and its neighbours a and c, and at a line's end, where the neighbour
// beyond is left out, (2b + c) / 3; both truncated, the rows first, then the
// columns of the rows' bytes. Those are the same bytes as the running totals
// give, without the totals: sixteen bytes at a time where the build has
// SSE2.

#include "paintcore/convolution/pixel_plane.h"

#include <cstdint>

namespace paintcore {

// `result` (same layout as `source`) gets FastBoxBlur(plane, source, result,
// 1); it may be `source`. The plane must have one channel.
void BlurRadiusOne(const PixelPlane& plane, const uint8_t* source, uint8_t* result);

}  // namespace paintcore
