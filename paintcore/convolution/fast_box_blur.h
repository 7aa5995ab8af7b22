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

// Blurs `source` into `result` (same layout); `result` may be `source`.
void FastBoxBlur(const PixelPlane& plane, const uint8_t* source, uint8_t* result, int radius);
// The same with the given line loops (the plain ones, to compare).
void FastBoxBlur(const BoxBlurLines& lines, const PixelPlane& plane, const uint8_t* source, uint8_t* result,
                 int radius);

// Where the rows of a blur come from and go to when they do not lie in one
// buffer. Source rows are read in rising order, each once; result rows are
// written in rising order, row o only after source rows up to o + radius
// have been read, so a result row may replace its source row.
class BlurRowPort {
public:
    virtual ~BlurRowPort() = default;
    // Source row y (plane.RowBytes() bytes): `scratch`, filled, or the row
    // where it lies, left as it is until the next call of the port.
    virtual const uint8_t* Read(int y, uint8_t* scratch) = 0;
    // Takes result row o.
    virtual void Write(int o, const uint8_t* row) = 0;
};

// The same blur, the same bytes, over rows read and written through `rows`.
void FastBoxBlurRows(const PixelPlane& plane, int radius, BlurRowPort& rows);
void FastBoxBlurRows(const BoxBlurLines& lines, const PixelPlane& plane, int radius, BlurRowPort& rows);

}  // namespace paintcore
