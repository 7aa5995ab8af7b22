/*
 * Computes the ruler's geometry from its two end points and holds no state of its own. The slope
 * is passed along beside the line, with kRulerVerticalSlope standing for a vertical one, so
 * functions that divide by the slope or multiply by it deal with that value first. The functions
 * that change a line leave it to the caller to refresh a slope or midpoint it has stored.
 */
#include "guides/snap/ruler_line.h"

#include <algorithm>
#include <cmath>

float rulerSlope(const ZnRulerLine& line)
{
    const float dx = line.end.x - line.start.x;
    if (std::fabs(dx) < kRulerFlatEpsilon)
        return kRulerVerticalSlope;
    return (line.end.y - line.start.y) / dx;
}

ZnRulerPoint rulerMidpoint(const ZnRulerLine& line)
{
    return {std::min(line.start.x, line.end.x) + std::fabs(line.end.x - line.start.x) * 0.5f,
            std::min(line.start.y, line.end.y) + std::fabs(line.end.y - line.start.y) * 0.5f};
}

int rulerLength(const ZnRulerLine& line)
{
    const float dx = std::fabs(line.end.x - line.start.x), dy = std::fabs(line.end.y - line.start.y);
    return int(std::sqrt(dx * dx + dy * dy));
}

void projectOntoRuler(float x0, float y0, float m, float& x, float& y)
{
    // The exact comparison works because rulerSlope() and straightenRuler() return this very
    // constant. On a vertical line only x is snapped, on a flat one only y.
    if (m == kRulerVerticalSlope) {
        x = x0;
        return;
    }
    if (std::fabs(m) < kRulerFlatEpsilon) {
        y = y0;
        return;
    }
    // The ruler is Y = m * X + k and the perpendicular through the point is Y = -X / m + c; x and
    // y become their crossing. For a 45 degree line through the origin, (4, 0) gives c = 4, k = 0
    // and the foot (2, 2).
    const float k = y0 - m * x0;
    const float c = x / m + y;
    x = m * (c - k) / (m * m + 1.0f);
    y = c - x / m;
}

namespace {

// The range [lo, hi] of two coordinates, widened about its middle to at
// least minimumLength.
void straightRange(float a, float b, int minimumLength, int& lo, int& hi)
{
    lo = int(std::min(a, b));
    hi = int(std::max(a, b));
    if (hi - lo < minimumLength) {
        // hi is set from the middle before lo moves off it. A range 10 to 20 with a minimum of 50
        // has its middle at 15 and becomes -10 to 40.
        lo = lo + (hi - lo) / 2;
        hi = lo + minimumLength / 2;
        lo = lo - minimumLength / 2;
    }
}

}  // namespace

float straightenRuler(ZnRulerLine& line, float slope, int which, int minimumLength)
{
    const ZnRulerPoint kept = which == 1 ? line.start : line.end;
    int lo = 0, hi = 0;
    if (std::fabs(slope) > 0.5f) {
        line.start.x = line.end.x = kept.x;
        straightRange(line.start.y, line.end.y, minimumLength, lo, hi);
        // The start takes the lower coordinate, whichever end had it before.
        line.start.y = float(lo);
        line.end.y = float(hi);
        return kRulerVerticalSlope;
    }
    line.start.y = line.end.y = kept.y;
    straightRange(line.start.x, line.end.x, minimumLength, lo, hi);
    line.start.x = float(lo);
    line.end.x = float(hi);
    return 0.0f;
}

void recentreRuler(ZnRulerLine& line, int viewWidth, int viewHeight)
{
    const ZnRulerPoint mid = rulerMidpoint(line);
    const float cx = float(viewWidth / 2), cy = float(viewHeight / 2);
    line.start = {cx - (mid.x - line.start.x), cy - (mid.y - line.start.y)};
    line.end = {cx - (mid.x - line.end.x), cy - (mid.y - line.end.y)};
}

void enforceRulerMinimumLength(ZnRulerLine& line, float slope, int minimumLength)
{
    if (rulerLength(line) >= minimumLength)
        return;
    const ZnRulerPoint mid = rulerMidpoint(line);
    const int half = minimumLength / 2;
    const float phi = std::atan(std::fabs(slope));
    const float dx = std::cos(phi) * float(half), dy = std::sin(phi) * float(half);
    // Each end stays on its own side of the midpoint, so the absolute slope is enough for the
    // angle. A flat ruler from x = 40 to 60 with a minimum of 100 becomes 0 to 100.
    for (ZnRulerPoint* p : {&line.start, &line.end}) {
        p->x = mid.x > p->x ? mid.x - dx : mid.x + dx;
        p->y = mid.y > p->y ? mid.y - dy : mid.y + dy;
    }
}

ZnRulerLine clipRulerToView(float x0, float y0, float m, int viewWidth, int viewHeight)
{
    const float W = float(viewWidth), H = float(viewHeight);
    if (m == kRulerVerticalSlope)
        return {{x0, 0.0f}, {x0 + 1.0f, H}};
    if (m == 0.0f)
        return {{0.0f, y0}, {W, y0 + 1.0f}};
    // k is the height at the left edge. An end that would fall below or above the view moves along
    // the line to the bottom or top edge. In a 100 x 50 view with m = 1 and k = -20 the ends are
    // (20, 0) and (70, 50).
    const float k = y0 - m * x0;
    ZnRulerPoint first{0.0f, k};
    if (k < 0.0f)
        first = {-k / m, 0.0f};
    else if (k > H)
        first = {(H - k) / m, H};
    ZnRulerPoint second{W, W * m + k};
    if (second.y > H)
        second = {(H - k) / m, H};
    else if (second.y < 0.0f)
        second = {(0.0f - k) / m, 0.0f};
    return {first, second};
}

// The last factor is 1 / pi. The vertical slope comes out as 90 degrees.
float rulerAngleDegrees(float slope) { return std::atan(slope) * 180.0f * 0.3183098861837907f; }
