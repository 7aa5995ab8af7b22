// Small builders shared by the surface tests.
#pragma once

#include <cmath>
#include <random>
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

// A random surface of dim 3 with interior knots at random places (some
// repeated) and unclamped ends; rat 1 stores (x, w), -1 homogeneous points.
inline AG_SURFACE* random_surface(std::mt19937& rng, int mu, int nu, int mv, int nv, int rat)
{
    std::uniform_real_distribution<double> coord(-2.0, 2.0), weight(0.3, 3.0), gap(0.2, 1.5);
    auto knot_row = [&](int p, int n) {
        std::vector<double> k(n + 2 * p - 1);
        double t = coord(rng);
        bool repeated = false;
        for (size_t i = 0; i < k.size(); ++i) {
            k[i] = t;
            bool interior = i >= (size_t)p && i + 1 < (size_t)(n + p - 1);
            repeated = interior && p > 1 && !repeated && rng() % 5 == 0;
            if (!repeated)
                t += gap(rng);
        }
        return k;
    };
    std::vector<double> ku = knot_row(mu, nu), kv = knot_row(mv, nv);
    int c = rat ? 4 : 3;
    std::vector<double> pts((size_t)(nu + mu) * (nv + mv) * c);
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = (rat && i % 4 == 3) ? weight(rng) : coord(rng);
    int err = 0;
    AG_SURFACE* s = ag_srf_build(mu, nu, ku.data(), mv, nv, kv.data(), 0, 0, pts.data(), 3, rat ? 1 : 0, &err);
    if (s && rat == -1)
        ag_srf_to_homogeneous(s);
    return s;
}

// The sphere of radius r about C as a rational biquadratic surface: four
// quarter circles in u (0..4) times two in v (0..2, south to north pole),
// so that both v ends are poles.
inline AG_SURFACE* rational_sphere(const double* C, double r)
{
    const double s = std::sqrt(0.5);
    const double cx[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, cy[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    const double cw[9] = {1, s, 1, s, 1, s, 1, s, 1};
    const double rho[5] = {0, 1, 1, 1, 0}, z[5] = {-1, -1, 0, 1, 1}, zw[5] = {1, s, 1, s, 1};
    std::vector<double> pts;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 9; ++i) {
            pts.push_back(C[0] + r * rho[j] * cx[i]);
            pts.push_back(C[1] + r * rho[j] * cy[i]);
            pts.push_back(C[2] + r * z[j]);
            pts.push_back(cw[i] * zw[j]);
        }
    const double ku[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, kv[] = {0, 0, 1, 1, 2, 2};
    int err = 0;
    return ag_srf_build(2, 7, ku, 2, 3, kv, 0, 0, pts.data(), 3, 1, &err);
}

}  // namespace surface_test
