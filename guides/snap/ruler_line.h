#pragma once
// The ruler's geometry as pure functions of its two end points, in view
// pixels (y up): slope, midpoint and length, snapping a point onto the
// unbounded line, straightening, recentring, and the line clipped to the
// view. A vertical ruler has the largest float as its slope.
#include <cfloat>

struct ZnRulerPoint {
    float x = 0.0f, y = 0.0f;
};

struct ZnRulerLine {
    ZnRulerPoint start, end;
};

constexpr float kRulerVerticalSlope = FLT_MAX;
// Below this difference of x the ruler counts as vertical; below this slope
// as horizontal.
constexpr float kRulerFlatEpsilon = FLT_EPSILON;

float rulerSlope(const ZnRulerLine& line);
ZnRulerPoint rulerMidpoint(const ZnRulerLine& line);
// Truncated.
int rulerLength(const ZnRulerLine& line);

// The foot of the perpendicular from the point to the line through (x0, y0)
// with slope m, beyond the ruler's ends too.
void projectOntoRuler(float x0, float y0, float m, float& x, float& y);

// Snaps the ruler to vertical (slope above 0.5) or horizontal through the
// kept end (1 the start, 2 the end), at least minimumLength long and
// centred on the old range when it was shorter. Answers the new slope.
float straightenRuler(ZnRulerLine& line, float slope, int which, int minimumLength);

// Moves the ruler so its midpoint lies at the view's centre (integer halves).
void recentreRuler(ZnRulerLine& line, int viewWidth, int viewHeight);

// Stretches a ruler shorter than minimumLength about its midpoint.
void enforceRulerMinimumLength(ZnRulerLine& line, float slope, int minimumLength);

// The two points where the unbounded line leaves a view of W x H (a
// vertical or horizontal line is drawn one pixel wide).
ZnRulerLine clipRulerToView(float x0, float y0, float m, int viewWidth, int viewHeight);

// The ruler's angle in degrees, from its slope.
float rulerAngleDegrees(float slope);
