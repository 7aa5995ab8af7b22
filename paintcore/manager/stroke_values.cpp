/*
 * Maps pen pressure linearly to dab radius and opacity, holds a dab's squish above a floor that
 * depends on its radius, and turns a stroke's guide path into an interpolator.
 */
#include "paintcore/manager/stroke_values.h"

#include "paintcore/manager/stroke_guide_path.h"
#include "paintcore/stamps/curve_interpolate_2d.h"

#include <algorithm>

namespace paintcore {

float MapRangeClamped(float x, float inLow, float inHigh, float outLow, float outHigh)
{
    // The input range must not be empty, because its width is the divisor below. Pressure 0.5
    // between radii 2 and 10 gives 2 + 0.5 * 8 = 6.
    const float clamped = std::min(std::max(x, inLow), inHigh);
    return outLow + (clamped - inLow) / (inHigh - inLow) * (outHigh - outLow);
}

float PressureScaled(float pressure, float atNoPressure, float atFullPressure)
{
    return MapRangeClamped(pressure, 0.0f, 1.0f, atNoPressure, atFullPressure);
}

float PressureRadius(const PaintParms& parms, float pressure)
{
    return PressureScaled(pressure, parms.minRadius, parms.maxRadius);
}

float PressureOpacity(const PaintParms& parms, float pressure)
{
    return PressureScaled(pressure, parms.minOpacity, parms.maxOpacity);
}

float LimitSquish(float squish, float radius)
{
    // At radius 8 the floor is 1/8: 0.05 becomes 0.125, while 0.5 passes unchanged.
    if (squish < 1.0f && squish < 1.0f / radius)
        return 1.0f / radius;
    return squish;
}

Interpolate2D* MakePathInterpolator(void* path)
{
    auto* guide = static_cast<StrokeGuidePath*>(path);
    if (!guide || !guide->makeSpline || !guide->curves.Complete())
        return nullptr;
    void* spline = guide->makeSpline(guide->points, guide->pointCount, guide->context);
    return spline ? new CurveInterpolate2D(spline, guide->curves) : nullptr;
}

}  // namespace paintcore
