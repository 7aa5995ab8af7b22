/*
 * Builds, combines and takes apart the 2x2 matrices that shape a dab. Decompose undoes
 * ShearRotationScale, so a combined matrix can be turned back into scales, shear and angle.
 */
#include "paintcore/stamps/stamp_matrix.h"

#include <cmath>

namespace paintcore {

StampMatrix StampMatrix::RotationScale(float sx, float sy, float theta)
{
    const float c = std::cos(theta), s = std::sin(theta);
    return {sx * c, sy * s, -sx * s, sy * c};
}

StampMatrix StampMatrix::ShearRotationScale(float sx, float sy, float shear, float theta)
{
    const float c = std::cos(theta), s = std::sin(theta);
    return {(shear * s + c) * sx, sy * s, (shear * c - s) * sx, sy * c};
}

bool StampMatrix::Invert()
{
    const float det = a * d - b * c;
    if (det == 0)
        return false;
    *this = {d / det, -b / det, -c / det, a / det};
    return true;
}

// The new values are all computed before the assignment, so each product reads the old ones.
void StampMatrix::LeftMultiply(const StampMatrix& o)
{
    *this = {o.a * a + o.b * c, o.a * b + o.b * d, o.c * a + o.d * c, o.c * b + o.d * d};
}

void StampMatrix::RightMultiply(const StampMatrix& o)
{
    *this = {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
}

void StampMatrix::ScaleRows(float sx, float sy)
{
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}

void StampMatrix::Decompose(float& sx, float& sy, float& shear, float& theta) const
{
    // Taken as positive, so a mirroring matrix shows up as a negative sx. The divisions below need
    // a nonzero determinant.
    sy = std::hypot(b, d);
    const float det = a * d - b * c;
    sx = det / sy;
    shear = (a * b + c * d) / det;
    theta = std::atan2(b, d);
}

}  // namespace paintcore
