/*
 * Turns the host's raw answers about curves into vectors and plain structs, so that callers
 * neither free host arrays nor read host layouts. Box, polygon and spline points come through the
 * host's callbacks, while the list of splines is read straight from the kernel's curve structure.
 * A null curve or spline gives false or an empty vector without the host being asked.
 */
#include "paintcore/stamps/shapes/shape_geometry.h"

#include "geometry/ag_curve.h"
#include "paintcore/host/paint_core_host.h"

#include <cstdlib>

namespace paintcore {
namespace {

// The box record the host answers with: pointers to the two corners.
struct HostBoxRecord {
    double* min;
    double* max;
};

}  // namespace

bool GetCurveBox(void* curve, CurveBox* out)
{
    if (!curve)
        return false;
    const auto* record = static_cast<const HostBoxRecord*>(PaintCoreHostCallbacks::current().curveBox(curve));
    if (!record || !record->min || !record->max)
        return false;
    *out = {record->min[0], record->min[1], record->max[0], record->max[1]};
    return true;
}

std::vector<ShapeEdge> GetCurvePolygon(void* curve, ilTile* box)
{
    std::vector<ShapeEdge> edges;
    if (!curve)
        return edges;
    int count = 0;
    // An edge is four floats in a row: with a count of 2, edge 1 is read from values[4] to
    // values[7].
    float* values = PaintCoreHostCallbacks::current().curveEdges(curve, box, &count);
    if (values && count > 0) {
        edges.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            edges[size_t(i)] = {values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]};
    }
    // Outside the test above, so an array that came with a count of 0 is released too; freeing
    // null does nothing.
    std::free(values);
    return edges;
}

std::vector<float> GetSplinePoints(void* spline)
{
    std::vector<float> points;
    int count = 0;
    float* values = spline ? PaintCoreHostCallbacks::current().splinePoints(spline, &count) : nullptr;
    // A host that answers null may leave the count unwritten.
    if (values && count > 0)
        points.assign(values, values + 2 * size_t(count));
    std::free(values);
    return points;
}

std::vector<void*> GetCurveSplines(void* curve)
{
    std::vector<void*> splines;
    const auto* crv = static_cast<const AG_CURVE*>(curve);
    if (!crv)
        return splines;
    AG_SPLINE* spline = crv->bs0;
    // Ends at the count or at a null link, whichever comes first. The pointers still belong to the
    // curve and are good only as long as it is.
    for (int i = 0; i < crv->nbs && spline; ++i, spline = spline->next)
        splines.push_back(spline);
    return splines;
}

}  // namespace paintcore
