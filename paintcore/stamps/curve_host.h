#pragma once

// The curve queries a stroke along a spline needs from the host's geometry
// kernel. Each entry may be missing; callers then answer without a position.
// Curves and splines are the kernel's handles, opaque here.

namespace paintcore {

struct CurveHost {
    // A new curve that takes over the spline.
    void* (*fromSpline)(void* spline) = nullptr;
    int (*isClosed)(void* curve) = nullptr;
    // tolerance 0 asks for the kernel's default; `count` receives its work count.
    double (*length)(void* curve, double tolerance, int* count) = nullptr;
    // Arc length from the start to the projection of `point` (3 doubles).
    int (*arcLengthTo)(void* curve, const double* point, int flags, double* length) = nullptr;
    // The point (3 doubles) at arc length `s` and its curve parameter.
    int (*pointAtLength)(void* curve, double s, double tolerance, double* point, double* parameter,
                         int* status) = nullptr;
    // First derivative (3 doubles) at the parameter.
    int (*tangentAt)(void* curve, double parameter, double* vector) = nullptr;
    // Frees the curve and clears the handle.
    void (*freeCurve)(void** curve) = nullptr;

    bool Complete() const
    {
        return fromSpline && isClosed && length && arcLengthTo && pointAtLength && tangentAt && freeCurve;
    }
};

}  // namespace paintcore
