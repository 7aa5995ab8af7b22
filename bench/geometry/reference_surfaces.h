// The surfaces the surface benchmarks share, built for the kernel and for
// OpenCASCADE from one description: a bicubic wave and the exact rational
// sphere.
#pragma once

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_surface.h"

namespace qmbench_surfaces {

// One direction in the reference library's terms: distinct knots with
// multiplicities (degree + 1 at the ends).
struct Direction {
    int degree;
    std::vector<double> knots;
    std::vector<int> mults;
    int poles() const
    {
        int n = 0;
        for (int m : mults)
            n += m;
        return n - degree - 1;
    }
    // The kernel's list: every value with its multiplicity, the ends once
    // less.
    std::vector<double> flat() const
    {
        std::vector<double> out;
        for (size_t i = 0; i < knots.size(); ++i)
            out.insert(out.end(), mults[i], knots[i]);
        return std::vector<double>(out.begin() + 1, out.end() - 1);
    }
};

// Control points row by row (u fastest), with a weight each when rational.
struct Surface {
    Direction u, v;
    bool rational;
    std::vector<double> points;
};

// Bicubic over spans x spans unit spans, a gentle wave over the grid.
inline Surface bicubic(int spans)
{
    Surface s{{3, {}, {}}, {3, {}, {}}, false, {}};
    for (Direction* d : {&s.u, &s.v})
        for (int k = 0; k <= spans; ++k) {
            d->knots.push_back(k);
            d->mults.push_back(k == 0 || k == spans ? 4 : 1);
        }
    for (int j = 0; j < s.v.poles(); ++j)
        for (int i = 0; i < s.u.poles(); ++i)
            s.points.insert(s.points.end(), {double(i), double(j), std::sin(0.7 * i) * std::cos(0.5 * j)});
    return s;
}

// The quadratic rational circle swept by the half circle of the profile.
inline Surface sphere()
{
    const double h = std::sqrt(0.5);
    const double circle[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    const double cw[9] = {1, h, 1, h, 1, h, 1, h, 1};
    const double rho[5] = {0, 1, 1, 1, 0}, z[5] = {-1, -1, 0, 1, 1}, pw[5] = {1, h, 1, h, 1};
    Surface s{{2, {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3}}, {2, {0, 1, 2}, {3, 2, 3}}, true, {}};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 9; ++i)
            s.points.insert(s.points.end(), {rho[j] * circle[i][0], rho[j] * circle[i][1], z[j], cw[i] * pw[j]});
    return s;
}

inline AG_SURFACE* ours(const Surface& s)
{
    std::vector<double> fu = s.u.flat(), fv = s.v.flat();
    int err = 0;
    return ag_srf_build(s.u.degree, (int)fu.size() - 2 * s.u.degree + 1, fu.data(), s.v.degree,
                        (int)fv.size() - 2 * s.v.degree + 1, fv.data(), 0, 0, s.points.data(), 3, s.rational ? 1 : 0,
                        &err);
}

inline Handle(Geom_BSplineSurface) reference(const Surface& s)
{
    int nu = s.u.poles(), nv = s.v.poles(), c = s.rational ? 4 : 3;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const double* p = &s.points[(size_t)(j * nu + i) * c];
            poles(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
            weights(i + 1, j + 1) = s.rational ? p[3] : 1.0;
        }
    auto reals = [](const std::vector<double>& a) {
        TColStd_Array1OfReal out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    auto ints = [](const std::vector<int>& a) {
        TColStd_Array1OfInteger out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    TColStd_Array1OfReal uk = reals(s.u.knots), vk = reals(s.v.knots);
    TColStd_Array1OfInteger um = ints(s.u.mults), vm = ints(s.v.mults);
    if (s.rational)
        return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.u.degree, s.v.degree);
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, s.u.degree, s.v.degree);
}

}  // namespace qmbench_surfaces
