// Closed curves across closed surfaces' seams for the face/face tests: the
// surfaces of each pair, with the special record dropped where only the
// general route is to see them.
#pragma once

#include <cmath>

#include "geometry/ag_surface.h"
#include "geometry/ag_surface_shapes.h"

namespace xff_seam_cases {

// The perimeter of the ellipse of semi-axes a, b, by angle samples.
inline double ellipse_length(double a, double b)
{
    const int n = 200000;
    double len = 0;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * (i + 0.5) / n;
        len += std::hypot(a * std::sin(t), b * std::cos(t)) * 2 * M_PI / n;
    }
    return len;
}

// The surface without its special record: only the general routes see it.
inline AG_SURFACE* plain(AG_SURFACE* srf)
{
    srf->stype = 0;
    return srf;
}

inline AG_SURFACE* plane_z(double z)
{
    const double o[3] = {0, 0, z}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, rect[4] = {-4, -4, 4, 4};
    return ag_srf_plane_rect(o, a, b, rect);
}

inline AG_SURFACE* plane_y(double y)
{
    const double o[3] = {0, y, 0}, a[3] = {0, 0, 1}, b[3] = {1, 0, 0}, rect[4] = {-4, -4, 4, 4};
    return ag_srf_plane_rect(o, a, b, rect);
}

// The plane through the origin tilted by t about y.
inline AG_SURFACE* plane_tilted(double t)
{
    const double o[3] = {0, 0, 0}, a[3] = {std::cos(t), 0, std::sin(t)}, b[3] = {0, 1, 0}, rect[4] = {-4, -4, 4, 4};
    return ag_srf_plane_rect(o, a, b, rect);
}

// The cylinder of radius 1 about z from z = -2 to 2.
inline AG_SURFACE* cylinder_z()
{
    int code = 0;
    const double p[3] = {0, 0, -2}, q[3] = {0, 0, 2};
    return ag_srf_cylinder(p, q, 1.0, &code);
}

// The cylinder of radius 1 about x from x = -2 to 2: with cylinder_z, two
// cylinders of one radius whose axes cross, meeting in two ellipses that
// cross each other where the cylinders touch, at (0, +-1, 0).
inline AG_SURFACE* cylinder_x()
{
    int code = 0;
    const double p[3] = {-2, 0, 0}, q[3] = {2, 0, 0};
    return ag_srf_cylinder(p, q, 1.0, &code);
}

// The unit sphere about the origin.
inline AG_SURFACE* unit_sphere()
{
    int code = 0;
    const double o[3] = {0, 0, 0};
    return ag_srf_sphere(o, 1.0, &code);
}

// The torus of radii 2 and 0.5 about z through the origin.
inline AG_SURFACE* torus()
{
    int code = 0;
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    return ag_srf_torus(c, axis, 2.0, 0.5, &code);
}

// The cone about z from its apex at the origin to radius 1 at height 1,
// and the sphere of radius 0.25 that cuts its wall off the axis.
inline AG_SURFACE* cone_from_apex()
{
    int code = 0;
    const double apex[3] = {0, 0, 0}, top[3] = {0, 0, 1};
    return ag_srf_cone(apex, top, 0.0, 1.0, &code);
}

inline AG_SURFACE* sphere_off_cone_axis()
{
    int code = 0;
    const double c[3] = {0.35, 0.1, 0.6};
    return ag_srf_sphere(c, 0.25, &code);
}

}  // namespace xff_seam_cases
