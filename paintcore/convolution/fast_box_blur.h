#pragma once

// A separable approximation of a Gaussian of radius R: along each row, then
// along each column, every output is the mean of the samples of four nested
// boxes centred on it (half-widths of about 0.25 R, 0.48 R, 0.69 R and R),
// samples near the centre counting up to four times. Samples beyond the ends
// of a line are left out of the sum and the count alike. Running sums make
// the cost the same whatever the radius.

#include "paintcore/convolution/pixel_plane.h"

#include <array>
#include <cstdint>

namespace paintcore {

// The four half-widths for radius R, smallest first.
std::array<int, 4> FastBlurHalfWidths(int radius);

struct BoxBlurLines;

// Blurs `source` into `result` (same layout) on the calling thread;
// `result` may be `source`.
void FastBoxBlur(const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius);
// The same with the given line loops (the plain ones, to compare).
void FastBoxBlur(const BoxBlurLines& lines, const PixelPlane& plane, const uint8_t* source, uint8_t* result,
                 int radius);
// The same bytes, the image cut into `bandCount` bands of rows blurred at
// once on as many threads (blur_bands.h).
void FastBoxBlurInBands(const BoxBlurLines& lines, const PixelPlane& plane, const uint8_t* source, uint8_t* result,
                        int radius, int bandCount);
// The same bytes on every processor the image is large enough to use.
void FastBoxBlurOnEveryCore(const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius);

}  // namespace paintcore
