// Small builders shared by the surface tests.
#pragma once

#include <vector>

#include "geometry/ag_surface.h"

namespace surface_test {

// A polynomial surface of dim 3 over clamped uniform knots with the given
// degrees and spans; point (i, j) is (i, j, z(i, j)).
inline AG_SURFACE* grid_surface(int mu, int nu, int mv, int nv, double (*z)(int, int) = nullptr)
{
    std::vector<double> pts;
    for (int j = 0; j < nv + mv; ++j)
        for (int i = 0; i < nu + mu; ++i) {
            pts.push_back(i);
            pts.push_back(j);
            pts.push_back(z ? z(i, j) : 0.1 * i * j);
        }
    int err = 0;
    return ag_srf_build(mu, nu, nullptr, mv, nv, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

// The knots along the bottom row (u) or the left column (v) of the grid.
inline std::vector<double> knots(const AG_SURFACE* srf, bool u)
{
    std::vector<double> out;
    for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = u ? nd->unext : nd->vnext)
        out.push_back(u ? *nd->u : *nd->v);
    return out;
}

// Run lengths of shared knot pointers along the bottom row or left column.
inline std::vector<int> runs(const AG_SURFACE* srf, bool u)
{
    std::vector<int> out;
    double* last = nullptr;
    for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = u ? nd->unext : nd->vnext) {
        double* k = u ? nd->u : nd->v;
        if (k == last)
            ++out.back();
        else
            out.push_back(1);
        last = k;
    }
    return out;
}

}  // namespace surface_test
