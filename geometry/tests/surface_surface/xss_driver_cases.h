// Free-form patch pairs of the surface/surface driver's tests and its
// comparison with OpenCASCADE: single-span bicubic patches given by their
// control nets (the bicubic maker and the bump pair are shared with the
// tracer's tests).
#pragma once

#include <cmath>
#include <vector>

#include "geometry/ag_surface.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/surface_surface/xss_patch_cases.h"

namespace xss_cases {

// A wavy sheet over [0, 1]^2.
inline AG_SURFACE* wavy_sheet()
{
    return bicubic([](double s, double t) { return std::vector<double>{s, t, 0.15 * std::sin(3 * s) * t}; });
}

// A bent wall near x = 0.5 reaching across the sheet's whole y range: one
// branch with it.
inline AG_SURFACE* bent_wall()
{
    return bicubic([](double s, double t) {
        return std::vector<double>{0.5 + 0.1 * (t - 0.5) + 0.08 * s * s, 1.3 * s - 0.15, t - 0.5};
    });
}

// The valley z = 2 (x - 1/2)^2 - 0.1 over [0, 1]^2 (the quadratic raised
// to a cubic in x), and a shelf z = 0.05 + 0.02 y crossing it along two
// branches: their normals are parallel at the valley's bottom, between the
// branches.
inline AG_SURFACE* valley()
{
    static const double z[4] = {0.4, -0.4 / 1.5, -0.4 / 1.5, 0.4};
    return bicubic([](double s, double t) { return std::vector<double>{s, t, z[(int)std::lround(3 * s)]}; });
}

inline AG_SURFACE* shelf()
{
    return bicubic([](double s, double t) {
        return std::vector<double>{1.2 * s - 0.1, 1.2 * t - 0.1, 0.05 + 0.02 * t};
    });
}

// A wall over the parabola y = 1.2 - 4 (x - 1/2)^2 (x = 1.2 s - 0.1, the
// quadratic raised to a cubic in s): it leaves the sheet through y = 1 and
// comes back, so the pair crosses along two branches, its normals
// horizontal.
inline AG_SURFACE* arch_wall()
{
    // y(s) = 1.2 - 4 (1.2 s - 0.6)^2 = 1.2 - 5.76 (s - 1/2)^2 in Bernstein
    // form of degree 3: a s^2 + b s + c with a = -5.76, b = 5.76, c = -0.24.
    static const double y[4] = {-0.24, -0.24 + 5.76 / 3, -0.24 + 2 * 5.76 / 3 - 5.76 / 3, -0.24};
    return bicubic([](double s, double t) {
        return std::vector<double>{1.2 * s - 0.1, y[(int)std::lround(3 * s)], t - 0.5};
    });
}

// The bicubic of 2 x 2 spans (knots 0, 1, 2 each way) whose control point
// (i, j) is at(i / 4, j / 4).
template <class F>
AG_SURFACE* bicubic_2x2(F at)
{
    std::vector<double> pts;
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) {
            std::vector<double> P = at(i / 4.0, j / 4.0);
            pts.insert(pts.end(), P.begin(), P.end());
        }
    int err = 0;
    return ag_srf_build(3, 2, nullptr, 3, 2, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

// A wavy sheet and a wall of 2 x 2 spans each, crossing along one branch
// through several span pairs (the wall's knot line z = 0.03 kept off the
// sheet's boundary, where the crossing would pass through a vertex).
inline AG_SURFACE* multi_span_sheet()
{
    return bicubic_2x2([](double s, double t) { return std::vector<double>{s, t, 0.1 * std::sin(4 * s) * t}; });
}

inline AG_SURFACE* multi_span_wall()
{
    return bicubic_2x2([](double s, double t) {
        return std::vector<double>{0.55 + 0.07 * (t - 0.5) + 0.05 * s * s, 1.3 * s - 0.15, t - 0.47};
    });
}

inline AG_SURFACE* flat_at_03() { return flat_at(0.3); }

// A bump hanging from z = 0.8 down to 0.2375 over [0.15, 1.15] x [0.1,
// 1.1]: with the bump above it meets in one closed loop off both centres.
inline AG_SURFACE* hanging_bump()
{
    return bicubic([](double s, double t) {
        bool inner = s > 0.1 && s < 0.9 && t > 0.1 && t < 0.9;
        return std::vector<double>{s + 0.15, t + 0.1, inner ? -0.2 : 0.8};
    });
}

// The torus about the z axis with radii 1 and 0.4, and planes over 4 x 4
// squares: level at z = h, or upright at y = d (parallel to the axis).
inline AG_SURFACE* ring_torus()
{
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int code = 0;
    return ag_srf_torus(c, axis, 1.0, 0.4, &code);
}

inline AG_SURFACE* level_plane(double h)
{
    const double o[3] = {-2, -2, h}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, rect[4] = {0, 0, 4, 4};
    return ag_srf_plane_rect(o, x, y, rect);
}

// The plane z = h - tan(tilt) x over [-2, 2] both ways (seen from above).
inline AG_SURFACE* tilted_plane(double tilt, double h)
{
    const double x[3] = {4 * std::cos(tilt), 0, -4 * std::sin(tilt)}, y[3] = {0, 4, 0};
    const double o[3] = {-x[0] / 2, -2, h - x[2] / 2}, rect[4] = {0, 0, 1, 1};
    return ag_srf_plane_rect(o, x, y, rect);
}

inline AG_SURFACE* upright_plane(double d)
{
    const double o[3] = {-2, d, -2}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, rect[4] = {0, 0, 4, 4};
    return ag_srf_plane_rect(o, x, z, rect);
}

}  // namespace xss_cases
