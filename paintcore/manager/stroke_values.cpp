#include "paintcore/manager/stroke_values.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/stroke_guide_path.h"
#include "paintcore/stamps/curve_interpolate_2d.h"

#include <algorithm>

namespace paintcore {

float MapRangeClamped(float x, float inLow, float inHigh, float outLow, float outHigh)
{
    const float clamped = std::min(std::max(x, inLow), inHigh);
    return outLow + (clamped - inLow) / (inHigh - inLow) * (outHigh - outLow);
}

float LimitSquish(float squish, float radius)
{
    if (squish < 1.0f && squish < 1.0f / radius)
        return 1.0f / radius;
    return squish;
}

float MarkerSizeFactor(LayerStack* stack, float size)
{
    PaintOps* ops = stack ? stack->GetCurrentPaintOps() : nullptr;
    if (!ops || !ops->is_marker_blend())
        return 1.0f;
    if (size > 40.0f)
        return 1.0f;
    if (size >= 20.0f)
        return 0.8f + 0.2f * (size - 20.0f) / 20.0f;
    if (size >= 8.0f)
        return 0.3f + 0.5f * (size - 8.0f) / 12.0f;
    return 0.3f;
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
