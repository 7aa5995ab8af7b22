/*
 * Clips a polygon through the paint core's routine and tests a point by counting the polygon edges
 * at or above it.
 */
#include "tools/shapes/rect_clipper.h"

#include "paintcore/memory/smart_transform/clip_polygon_to_rect.h"

#include <algorithm>
#include <cmath>

void RectClipper::clipPolygonToRect(const ShapePoints& in, ShapePoints& out) const
{
    out = ClipPolygonToRect(in, m_rect.x, m_rect.y, m_rect.width, m_rect.height);
}

bool isPointInPolygon(const ShapePoints& polygon, const ilPointF& q)
{
    const std::size_t n = polygon.size();
    if (n < 2)
        return false;
    int count = 0;
    // In the square (0, 0), (4, 0), (4, 4), (0, 4) the point (2, 2) counts just the edge at y = 4,
    // so it is inside.
    for (std::size_t j = 0; j < n; ++j) {
        const ilPointF& a = polygon[j];
        const ilPointF& b = polygon[(j + 1) % n];
        // When two edges meet at q.x from opposite sides, the half-open range lets just one of
        // them count.
        if (!(std::min(a.x, b.x) < q.x && q.x <= std::max(a.x, b.x)))
            continue;
        if (!(a.y > q.y || b.y >= q.y))
            continue;
        if (std::fabs(b.x - a.x) < 0.000001f)
            continue;
        const float slope = (b.y - a.y) / (b.x - a.x);
        if (slope * q.x + (a.y - slope * a.x) >= q.y)
            ++count;
    }
    return (count & 1) != 0;
}
