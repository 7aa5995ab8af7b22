// Small builders shared by the surface tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"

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

// random_surface clamped at its domain ends in both directions.
inline AG_SURFACE* clamped_surface(std::mt19937& rng, int mu, int nu, int mv, int nv, int rat)
{
    AG_SURFACE* s = random_surface(rng, mu, nu, mv, nv, rat);
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    ag_srf_clamp_u(u[0], u[1], s);
    ag_srf_clamp_v(v[0], v[1], s);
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

// A cubic in u over uniform knots whose last three control columns
// repeat the first three: periodic in u (form 2), quadratic and open in v.
inline AG_SURFACE* periodic_surface(int nu)
{
    const int mu = 3, mv = 2, nv = 1;
    std::vector<double> ku;
    for (int i = 0; i < nu + 2 * mu - 1; ++i)
        ku.push_back(i - (mu - 1));
    std::vector<double> pts;
    for (int j = 0; j < nv + mv; ++j)
        for (int i = 0; i < nu + mu; ++i) {
            int c = i % nu;
            double a = 2 * M_PI * c / nu;
            pts.push_back((2 + j) * std::cos(a));
            pts.push_back((2 + j) * std::sin(a) + 0.1 * c);
            pts.push_back(j + 0.3 * (c % 2));
        }
    int err = 0;
    AG_SURFACE* s = ag_srf_build(mu, nu, ku.data(), mv, nv, nullptr, 0, 0, pts.data(), 3, 0, &err);
    if (s)
        s->formu = 2;
    return s;
}

// A one-span cubic in u whose last control column repeats the first:
// closed in u; v is open.
inline AG_SURFACE* closed_span_surface()
{
    std::vector<double> pts;
    const double ring[4][2] = {{1, 0}, {0, 2}, {-2, -1}, {1, 0}};
    for (int j = 0; j < 3; ++j)
        for (auto& p : ring)
            pts.insert(pts.end(), {p[0] * (1 + j), p[1] * (1 + j), double(j)});
    int err = 0;
    return ag_srf_build(3, 1, nullptr, 2, 1, nullptr, 0, 0, pts.data(), 3, 0, &err);
}

inline AG_SURFACE* copy_of(AG_SURFACE* s) { return static_cast<AG_SURFACE*>(ag_copy(s)); }

// Largest distance between two surfaces of dim 3 on an n x n grid over
// [u0, u1] x [v0, v1], relative to the size of the first (at least 1).
inline double sampled_difference_on(AG_SURFACE* a, AG_SURFACE* b, const double* u, const double* v, int n)
{
    double worst = 0.0, size = 1.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double x = u[0] + (u[1] - u[0]) * i / (n - 1), y = v[0] + (v[1] - v[0]) * j / (n - 1);
            double P[3], Q[3];
            ag_srf_eval_pt(x, y, a, P);
            ag_srf_eval_pt(x, y, b, Q);
            for (int k = 0; k < 3; ++k) {
                worst = std::max(worst, std::fabs(P[k] - Q[k]));
                size = std::max(size, std::fabs(P[k]));
            }
        }
    return worst / size;
}

// The same over the whole domain of the second.
inline double sampled_difference(AG_SURFACE* a, AG_SURFACE* b, int n)
{
    double u[2], v[2];
    ag_srf_domain(b, u, v);
    return sampled_difference_on(a, b, u, v, n);
}

// An allocator that refuses the n-th request from the moment refuse_at()
// is set to n (-1: refuses nothing); it counts as the fixture's does.
inline long& refuse_at()
{
    static long n = -1;
    return n;
}

inline void* refusing_alloc(size_t size)
{
    if (refuse_at() == 0)
        return nullptr;
    if (refuse_at() > 0)
        --refuse_at();
    return kernel_test::counting_alloc(size);
}

// Blocks an operation asks for, counted over one call.
template <class Op>
long allocations_of(Op op)
{
    long before = kernel_test::total_allocations();
    op();
    return kernel_test::total_allocations() - before;
}

// The (u, v) at fractions a and b of the surface's domain.
inline void domain_point(const AG_SURFACE* s, double a, double b, double* uv)
{
    double u[2], v[2];
    ag_srf_domain(s, u, v);
    uv[0] = u[0] + a * (u[1] - u[0]);
    uv[1] = v[0] + b * (v[1] - v[0]);
}

// The partials to total order 5 of the sphere of radius R about the
// origin by longitude u and latitude v, at (u, v), in a 6 x 6 grid.
inline AG_SNODE* sphere_partials(AG_SNODE_TRI5& rec, double R, double u, double v)
{
    const double quarter = 1.57079632679489661923;
    AG_SNODE* g = ag_snode_tri5_init(&rec);
    for (int i = 0; i <= 5; ++i)
        for (int j = 0; i + j <= 5; ++j) {
            double cu = std::cos(u + i * quarter), su = std::sin(u + i * quarter);
            double cv = std::cos(v + j * quarter), sv = std::sin(v + j * quarter);
            double* P = rec.vec[6 * i + j];
            P[0] = R * cv * cu;
            P[1] = R * cv * su;
            P[2] = i == 0 ? R * sv : 0.0;
        }
    return g;
}

}  // namespace surface_test
