#pragma once

// Small rules the stroke entries share: how pen values are limited and
// scaled before they reach the stamp.

#include "paintcore/ops/paint_parms.h"
#include "paintcore/ops/round_half_away.h"

namespace paintcore {

class Interpolate2D;

// x clamped to [inLow, inHigh] and mapped linearly onto [outLow, outHigh].
float MapRangeClamped(float x, float inLow, float inHigh, float outLow, float outHigh);

// The one rule that turns pen pressure into a dab's radius or opacity: the
// pressure clamped to [0, 1] and placed linearly between the value at no
// pressure and the value at full pressure. Every pen stroke, live, replayed
// or drawn for a preview, goes through it, so they all lay the same dabs.
float PressureScaled(float pressure, float atNoPressure, float atFullPressure);

// PressureScaled between the brush's smallest and largest dab radius, and
// between its lowest and highest opacity.
float PressureRadius(const PaintParms& parms, float pressure);
float PressureOpacity(const PaintParms& parms, float pressure);

// A flattened dab never gets thinner than one pixel.
float LimitSquish(float squish, float radius);

// Stamp blend styles that mix with the paint already on the layer (smudge,
// acrylic, colourless blender) and so use strength and blending.
inline bool MixesWithLayer(int style) { return style == 2 || style == 3 || style == 4; }

// Small dabs and almost transparent paint show the stamp's own image.
inline bool NeedsStampFeedback(const PaintParms& parms) { return parms.maxRadius < 10.0f || parms.color.a < 0.01f; }

// The walk along a stroke's guide path; null without a usable path.
Interpolate2D* MakePathInterpolator(void* path);

}  // namespace paintcore
