/*
 * Turns a stamp's radius, aspect, rotation and matrix into a coarsely stepped shape. The values
 * are rounded as separate scales, shear and angle, and only then made into a matrix, so nearly
 * equal stamps get exactly equal matrices and can share a cache key.
 */
#include "paintcore/stamps/stamp_shape.h"

#include <algorithm>
#include <cmath>

namespace paintcore {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRotationStep = 3.0f;
constexpr float kLargestShear = 1.5f;
// Profile units per pixel of radius.
constexpr float kLutUnitsPerPixel = 16.058825f;  // 4095 / 255

float QuantiseShear(float h)
{
    if (h > kLargestShear)
        return kLargestShear;
    if (h < -kLargestShear)
        return -kLargestShear;
    if (h == 0)
        return 0;
    // Rounds to the nearest tenth, alike on both sides of zero: 0.27 gives 0.3 and -0.27 gives
    // -0.3.
    return h > 0 ? std::floor((h + 0.05f) * 10) * 0.1f : std::floor((0.05f - h) * 10) * -0.1f;
}

}  // namespace

StampMatrix ComputeStampMatrix(const Stamp& stamp) { return ComputeStampMatrix(stamp, stamp.GetRadius()); }

StampMatrix ComputeStampMatrix(const Stamp& stamp, float radius)
{
    float sx = radius;
    float sy = sx * stamp.GetAspect();
    float theta = -stamp.GetRotation();
    float shear = 0;
    const bool plain = stamp.GetMatrix().IsIdentity();
    if (!plain) {
        StampMatrix m = stamp.GetMatrix();
        // The stamp's matrix acts on the already scaled and rotated ellipse; the result is split
        // up again for rounding.
        m.RightMultiply(StampMatrix::RotationScale(sx, sy, theta * kPi / 180));
        m.Decompose(sx, sy, shear, theta);
        theta = theta * 180 / kPi;
    }
    // Rounds to the nearest step: -10 degrees becomes -3.83, truncates to -3 and gives -9.
    theta = kRotationStep * std::trunc(theta / kRotationStep + (theta < 0 ? -0.5f : 0.5f));
    if (std::max(sx, sy) > kSmallStampLimit || !plain) {
        sx = std::trunc(sx + 0.5f);
        sy = std::trunc(sy + 0.5f);
    } else {
        // A radius of 5.3 becomes 85 / 16 = 5.3125.
        sx = std::trunc(16 * sx + 0.5f) / 16;
        sy = std::trunc(16 * sy + 0.5f) / 16;
    }
    return StampMatrix::ShearRotationScale(sx, sy, QuantiseShear(shear), theta * kPi / 180);
}

int32_t StampLutSize(float radius)
{
    // Large radii round up first: 56.2 counts as 57 and gives 915.
    const float r = radius <= kSmallStampLimit ? radius : std::ceil(radius);
    return static_cast<int32_t>(r * kLutUnitsPerPixel);
}

SubPixel QuantiseSubPixel(float fx, float fy, float radius)
{
    if (radius > kSmallStampLimit)
        return {};
    return {static_cast<int32_t>(fx * 255), static_cast<int32_t>(fy * 255)};
}

}  // namespace paintcore
