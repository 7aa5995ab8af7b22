#pragma once
// The keyframed curves that turn a brush's slider values into its stamp
// parameters. Rows are looked up by their first value, x, which grows
// strictly from row to row; between rows the values are interpolated
// linearly and outside the keys the end rows hold.
#include <array>
#include <cstddef>

// x, minRadius, maxRadius, minOpacity, maxOpacity, squish, angle, spacingBias.
using BrushCurveRow8 = std::array<float, 8>;
// x and three factors.
using BrushCurveRow4 = std::array<float, 4>;

template <typename Row>
struct BrushCurve {
    const Row* rows;
    size_t count;
};

using BrushSizeCurve = BrushCurve<BrushCurveRow8>;
using BrushFactorCurve = BrushCurve<BrushCurveRow4>;

template <typename Row>
Row lookupBrushCurve(const BrushCurve<Row>& curve, float x)
{
    const Row& first = curve.rows[0];
    const Row& last = curve.rows[curve.count - 1];
    if (!(x > first[0]))
        return first;
    if (x >= last[0])
        return last;
    size_t i = 1;
    while (curve.rows[i][0] < x)
        ++i;
    const Row& below = curve.rows[i - 1];
    const Row& above = curve.rows[i];
    float clamped = x < below[0] ? below[0] : (x > above[0] ? above[0] : x);
    float t = (clamped - below[0]) / (above[0] - below[0]);
    Row result;
    result[0] = x;
    for (size_t k = 1; k < result.size(); ++k)
        result[k] = below[k] + t * (above[k] - below[k]);
    return result;
}

enum class BrushSizeCurveId {
    Pencil,
    Pen,
    Brush,
    Airbrush,
    Marker,
    Smear,
    Chisel,
    Felt,
    NibOval,
    NibSquareFine,
    NibSquareMedium,
    NibWide,
    NibPenline,
    NibInkpoint,
};
enum class BrushFactorCurveId { PenOpacity, BrushOpacity, SmearAmount, FeltHardness };

// The eraser shares the brush's values and the soft eraser the airbrush's.
BrushSizeCurve brushSizeCurve(BrushSizeCurveId id);
BrushFactorCurve brushFactorCurve(BrushFactorCurveId id);

// Per-command-id ratios of the smudging brushes; 1.0 for other ids.
float smudgeRadiusRatio(int cmdId);
float smudgeOpacityRatio(int cmdId);
