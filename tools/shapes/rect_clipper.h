#pragma once
// The plane geometry of closed polygons that the shape tools test their
// corners with: clipping a polygon to an axis-aligned rectangle and the
// even-odd point-in-polygon rule. Pure functions of their arguments.
#include "paintcore/memory/smart/smart_image_transform.h"

#include <vector>

using ShapePoints = std::vector<ilPointF>;

struct ShapeRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Clips one polygon to its rectangle, one stage per side; a clipper serves
// one clipping. The paint core's image transforms clip with the same stages.
class RectClipper {
public:
    explicit RectClipper(const ShapeRect& rect) : m_rect(rect) {}
    // Empties `out`, then fills it with the closed polygon `in` cut to the
    // rectangle (empty when nothing of it lies inside).
    void clipPolygonToRect(const ShapePoints& in, ShapePoints& out) const;

private:
    ShapeRect m_rect;
};

// Even-odd rule. An edge counts when the point's x lies in its x-range open
// at the lower end, so a point on a left edge is outside and on a right
// edge inside; fewer than two points contain nothing.
bool isPointInPolygon(const ShapePoints& polygon, const ilPointF& q);
