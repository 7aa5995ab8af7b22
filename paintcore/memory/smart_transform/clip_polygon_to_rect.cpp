/*
 * Clips a polygon to an upright rectangle by cutting it against the four sides in turn, each pass
 * working on the points the one before left. A polygon wholly beyond one side comes back empty.
 */
#include "paintcore/memory/smart_transform/clip_polygon_to_rect.h"

namespace {

// One side of the rectangle: a point is inside when its coordinate on the
// axis is on the rectangle's side of the limit.
struct ClipSide {
    bool vertical;  // a limit on x
    bool keepAbove;
    float limit;

    float along(const ilPointF& p) const { return vertical ? p.x : p.y; }
    bool inside(const ilPointF& p) const { return keepAbove ? along(p) >= limit : along(p) <= limit; }
    // Called only for two points on opposite sides of the limit, so the divisor is not zero. From
    // x = 0 to x = 4 with limit 1, t is 0.25. The limit itself is stored, free of rounding.
    ilPointF crossing(const ilPointF& a, const ilPointF& b) const
    {
        const float t = (limit - along(a)) / (along(b) - along(a));
        if (vertical)
            return ilPointF{limit, a.y + t * (b.y - a.y)};
        return ilPointF{a.x + t * (b.x - a.x), limit};
    }
};

std::vector<ilPointF> clipToSide(const std::vector<ilPointF>& in, const ClipSide& side)
{
    std::vector<ilPointF> out;
    if (in.empty())
        return out;
    // Starting from the last point includes the closing edge.
    ilPointF previous = in.back();
    for (const ilPointF& current : in) {
        const bool currentInside = side.inside(current);
        if (currentInside != side.inside(previous))
            out.push_back(side.crossing(previous, current));
        if (currentInside)
            out.push_back(current);
        previous = current;
    }
    return out;
}

}  // namespace

std::vector<ilPointF> ClipPolygonToRect(const std::vector<ilPointF>& polygon, float x, float y, float w, float h)
{
    const ClipSide sides[] = {{true, true, x}, {true, false, x + w}, {false, true, y}, {false, false, y + h}};
    std::vector<ilPointF> points = polygon;
    for (const ClipSide& side : sides)
        points = clipToSide(points, side);
    return points;
}
