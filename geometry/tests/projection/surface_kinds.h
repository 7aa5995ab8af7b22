// The surface kinds the closest-point tests run on: a plane, a sphere
// (poles at both v ends), a cone with its apex at v = vmin, a cylinder, a
// torus and a bicubic saddle over 4 x 4 spans. The caller owns them.
#pragma once

#include <vector>

#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/surfaces/surface_helpers.h"

namespace surface_kinds {

inline double saddle(int i, int j) { return 0.1 * (i - 3) * (i - 3) - 0.05 * (j - 3) * (j - 3) + 0.02 * i * j; }

inline std::vector<AG_SURFACE*> six()
{
    int code = 0;
    double o[3] = {0, 0, 0}, z[3] = {0, 0, 2}, zax[3] = {0, 0, 1}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0},
           rect[4] = {-2, -2, 2, 2};
    return {ag_srf_plane_rect(o, a, b, rect),      ag_srf_sphere(o, 1.0, &code),
            ag_srf_cone(o, z, 0.0, 1.0, &code),    ag_srf_cylinder(o, z, 1.0, &code),
            ag_srf_torus(o, zax, 3.0, 1.0, &code), surface_test::grid_surface(3, 4, 3, 4, saddle)};
}

}  // namespace surface_kinds
