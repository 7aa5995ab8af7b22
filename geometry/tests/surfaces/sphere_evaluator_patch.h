// A patch of a sphere carried by an exact evaluator over a one-span
// bicubic proxy net, for the tests of what such a surface gives: its
// iso-curves, boundary rows and split halves.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/tests/kernel_fixture.h"

namespace evaluator_test {

inline const double kU0 = 0.2, kU1 = 1.4, kV0 = -0.6, kV1 = 0.7, kR = 1.5;

// One partial of the sphere of radius kR by longitude u and latitude v:
// each derivative turns its angle by a quarter.
inline void sphere_partial(double u, double v, int k, int l, double* out)
{
    const double h = 1.57079632679489661923;
    double cv = std::cos(v + l * h);
    out[0] = kR * cv * std::cos(u + k * h);
    out[1] = kR * cv * std::sin(u + k * h);
    out[2] = k == 0 ? kR * std::sin(v + l * h) : 0.0;
}

// The partials in the order of the kernel's surface evaluation list.
inline int exact_sphere(double u, double v, int du, int dv, AG_SURFACE*, double** out)
{
    int M = std::max(du, dv), n = 0;
    for (int l = 0; l <= dv; ++l)
        for (int k = 0; k <= std::min(du, M - l); ++k, ++n)
            if (out[n])
                sphere_partial(u, v, k, l, out[n]);
    return 0;
}

// Counts the runs of the release entry, which only the caller's own
// record may make.
inline int released = 0;
inline int note_release(AG_SRF_EVALUATOR**) { return ++released, 0; }

// One bicubic span over the patch's domain: a proxy far from the sphere
// until the evaluator refreshes it, and still only an approximation then.
inline AG_SURFACE* evaluator_patch()
{
    const double ku[] = {kU0, kU0, kU0, kU1, kU1, kU1}, kv[] = {kV0, kV0, kV0, kV1, kV1, kV1};
    std::vector<double> pts(16 * 3, 0.0);
    int err = 0;
    AG_SURFACE* srf = ag_srf_build(3, 1, ku, 3, 1, kv, 0, 0, pts.data(), 3, 0, &err);
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_new(srf, 0.0, 0, nullptr, nullptr, exact_sphere, nullptr, note_release);
    EXPECT_EQ(ag_srf_evaluator_attach(srf, rec), 0);
    EXPECT_EQ(ag_srf_evaluator_refresh(srf), 0);
    return srf;
}

// Surfaces, splines and curves all go through the kernel's generic free.
inline void free_object(void* ob) { ag_free(&ob); }

inline double gap(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Largest distance of the curve's points and first derivatives from the
// exact sphere's along the iso-line.
inline double iso_error(AG_SPLINE* bs, bool fixed_u, double x)
{
    double worst = 0.0;
    double lo = fixed_u ? kV0 : kU0, hi = fixed_u ? kV1 : kU1;
    for (int i = 0; i <= 16; ++i) {
        double t = lo + (hi - lo) * i / 16.0;
        double P[3], D[3], E[2][3];
        double* got[2] = {P, D};
        if (ag_bs_eval_kernel(t, 1, bs, got) != 0)
            return 1e9;
        double* want[3] = {E[0], nullptr, nullptr};
        exact_sphere(fixed_u ? x : t, fixed_u ? t : x, 0, 0, nullptr, want);
        double* d_want[2] = {nullptr, E[1]};
        exact_sphere(fixed_u ? x : t, fixed_u ? t : x, fixed_u ? 0 : 1, fixed_u ? 1 : 0, nullptr, d_want);
        worst = std::max(worst, std::max(gap(P, E[0]), gap(D, E[1])));
    }
    return worst;
}

}  // namespace evaluator_test
