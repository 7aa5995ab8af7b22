#pragma once

// The quantised shape of a dab. Rotation in 3 degree steps, shear in tenths
// and size in sixteenths (whole pixels for large or matrix-shaped dabs):
// nearby shapes fall together, so that generated dab images are reused.

#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_matrix.h"

#include <cstdint>

namespace paintcore {

// Up to this radius dabs keep sub-pixel sizes and positions.
constexpr float kSmallStampLimit = 56.0f;

StampMatrix ComputeStampMatrix(const Stamp& stamp);
// The same for the stamp drawn at another radius.
StampMatrix ComputeStampMatrix(const Stamp& stamp, float radius);

// Profile units across the radius.
int32_t StampLutSize(float radius);

struct SubPixel {
    int32_t x = 0, y = 0;
    bool operator==(const SubPixel& o) const { return x == o.x && y == o.y; }
    bool operator!=(const SubPixel& o) const { return !(*this == o); }
};
// Fractions 0..1 as 0..254; (0, 0) for large dabs.
SubPixel QuantiseSubPixel(float fx, float fy, float radius);

}  // namespace paintcore
