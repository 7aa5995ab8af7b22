#pragma once

// The guide curve of a path stroke (the stroke record's path): its control
// points, in view coordinates until a stroke converts them in place to the
// painted layer's coordinates, and the geometry kernel's entries that make a
// spline of them and walk it.

#include "paintcore/stamps/curve_host.h"

namespace paintcore {

struct StrokeGuidePath {
    // x, y pairs; not owned.
    float* points = nullptr;
    int pointCount = 0;
    // A new spline through the points, handed over to the stroke; null when
    // the kernel cannot make one.
    void* (*makeSpline)(const float* points, int count, void* context) = nullptr;
    void* context = nullptr;
    CurveHost curves;
};

}  // namespace paintcore
