#pragma once

// The geometry the shape renderers ask the host for (its curve kernel
// answers): a curve's box, the polygon of an outline, the points along one
// spline, and the splines of a curve in order. Arrays the host hands over
// are the caller's from then on and are released with std::free.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/stamps/shapes/shape_edge.h"

#include <vector>

namespace paintcore {

struct CurveBox {
    double minX, minY, maxX, maxY;
};

// False when the host gives no box.
bool GetCurveBox(void* curve, CurveBox* out);
// The outline's polygon for `box` (which the host may widen); empty when the
// host gives none.
std::vector<ShapeEdge> GetCurvePolygon(void* curve, ilTile* box);
// Points of one spline as x, y pairs; empty when the host gives none.
std::vector<float> GetSplinePoints(void* spline);
// The splines of a kernel curve, in curve order.
std::vector<void*> GetCurveSplines(void* curve);

}  // namespace paintcore
