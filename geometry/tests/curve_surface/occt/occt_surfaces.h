// Random clamped surfaces and space curves described once and built both
// as the kernel's records and as OpenCASCADE's B-spline surfaces and
// curves, for the curve/surface intersection test and benchmark beside
// OpenCASCADE.
#pragma once

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"
#include "geometry/tests/curve_curve/occt/occt_splines.h"

namespace occt_surfaces {

// Degrees and interior knots on [0, 1] each way; control points u fastest
// with a weight each.
struct Surface {
    // Control point (i, j) is P[j * nu() + i] and its weight is w at the same index. Both arrays
    // must hold nu() * nv() entries.
    int mu, mv;
    std::vector<double> inner_u, inner_v;
    std::vector<std::vector<double>> P;
    std::vector<double> w;
    // Control points in u: degree + 1 plus one for each interior knot, repeats included. Degree 3
    // with {0.3, 0.6} gives 6.
    int nu() const { return mu + 1 + (int)inner_u.size(); }
    int nv() const { return mv + 1 + (int)inner_v.size(); }
    bool rational() const
    {
        // An exact comparison is enough, since random_surface stores the literal 1.0 when no
        // weights are wanted.
        for (double x : w)
            if (x != 1.0)
                return true;
        return false;
    }
};

// End knots are repeated p times, not p + 1 as in the textbook form. Degree 3 with {0.3, 0.6}
// gives 0, 0, 0, 0.3, 0.6, 1, 1, 1. The interior knots must be given in ascending order.
inline std::vector<double> clamped(int p, const std::vector<double>& inner)
{
    std::vector<double> k(p, 0.0);
    k.insert(k.end(), inner.begin(), inner.end());
    k.insert(k.end(), p, 1.0);
    return k;
}

inline AG_SURFACE* ours(const Surface& s)
{
    std::vector<double> ku = clamped(s.mu, s.inner_u), kv = clamped(s.mv, s.inner_v), flat;
    bool rat = s.rational();
    // Packs x, y, z per point, followed by the weight only when rational. The coordinates are not
    // multiplied by the weight.
    for (size_t i = 0; i < s.P.size(); ++i) {
        flat.insert(flat.end(), s.P[i].begin(), s.P[i].end());
        if (rat)
            flat.push_back(s.w[i]);
    }
    int err = 0;
    // The kernel is told the number of spans, not of control points: 6 points at degree 3 are 3
    // spans. A double knot counts as a span of zero length.
    return ag_srf_build(s.mu, s.nu() - s.mu, ku.data(), s.mv, s.nv() - s.mv, kv.data(), 0, 0, flat.data(), 3,
                        rat ? 1 : 0, &err);
}

// OpenCASCADE's surface from distinct knots with multiplicities each way.
inline Handle(Geom_BSplineSurface)
    build(const TColgp_Array2OfPnt& poles, const TColStd_Array2OfReal& weights, const std::vector<double>& ku,
          const std::vector<int>& mu, const std::vector<double>& kv, const std::vector<int>& mv, int du, int dv)
{
    // Here mu and mv are knot multiplicities; the degrees are du and dv. OpenCASCADE's arrays are
    // indexed from 1, so every index shifts by one.
    TColStd_Array1OfReal uk(1, (int)ku.size()), vk(1, (int)kv.size());
    TColStd_Array1OfInteger um(1, (int)mu.size()), vm(1, (int)mv.size());
    for (size_t i = 0; i < ku.size(); ++i)
        uk((int)i + 1) = ku[i], um((int)i + 1) = mu[i];
    for (size_t i = 0; i < kv.size(); ++i)
        vk((int)i + 1) = kv[i], vm((int)i + 1) = mv[i];
    return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, du, dv);
}

inline Handle(Geom_BSplineSurface) theirs(const Surface& s)
{
    // These two splines have no control points; they only carry a degree and interior knots to
    // occt_knots.
    occt_splines::Spline du{s.mu, s.inner_u, {}, {}}, dv{s.mv, s.inner_v, {}, {}};
    std::vector<double> ku, kv;
    std::vector<int> mu, mv;
    occt_splines::occt_knots(du, ku, mu);
    occt_splines::occt_knots(dv, kv, mv);
    int nu = s.nu(), nv = s.nv();
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const auto& p = s.P[(size_t)(j * nu + i)];
            poles(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
            weights(i + 1, j + 1) = s.w[(size_t)(j * nu + i)];
        }
    return build(poles, weights, ku, mu, kv, mv, s.mu, s.mv);
}

// Any clamped surface of the kernel read back as OpenCASCADE's.
inline Handle(Geom_BSplineSurface) theirs_of(AG_SURFACE* s)
{
    auto dir = [](AG_SURFACE* srf, bool u, std::vector<double>& k, std::vector<int>& m) {
        std::vector<double> flat;
        for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = u ? nd->unext : nd->vnext)
            flat.push_back(u ? *nd->u : *nd->v);
        // OpenCASCADE wants p + 1 equal knots at a clamped end where the kernel keeps p, so one is
        // added at either end. A cubic's 0, 0, 0, 1, 1, 1 becomes the knots {0, 1} with
        // multiplicities {4, 4}.
        flat.insert(flat.begin(), flat.front());
        flat.push_back(flat.back());
        k.clear(), m.clear();
        for (double x : flat)
            if (!k.empty() && x == k.back())
                ++m.back();
            else
                k.push_back(x), m.push_back(1);
    };
    std::vector<double> ku, kv;
    std::vector<int> mu, mv;
    dir(s, true, ku, mu);
    dir(s, false, kv, mv);
    // The kernel's nu and nv count spans, so the degree is added to get control points, unlike
    // nu() of Surface above. The weight, if there is one, follows the coordinates at index dim.
    int nu = s->nu + s->mu, nv = s->nv + s->mv, c = s->dim;
    bool rat = s->ratu || s->ratv, hom = s->ratu == -1 || s->ratv == -1;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    AG_SNODE* row = s->node0;
    for (int j = 0; j < nv; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < nu; ++i, nd = nd->unext) {
            // When a rational flag is -1 the stored coordinates are already multiplied by the
            // weight and are divided back: (2, 4, 6) with weight 2 is the point (1, 2, 3).
            // Otherwise h is 1 and they are taken as they are.
            double w = rat ? nd->Pw[c] : 1.0, h = hom ? w : 1.0;
            poles(i + 1, j + 1) = gp_Pnt(nd->Pw[0] / h, nd->Pw[1] / h, nd->Pw[2] / h);
            weights(i + 1, j + 1) = w;
        }
    }
    return build(poles, weights, ku, mu, kv, mv, s->mu, s->mv);
}

// A height field over [0, 2] x [0, 2] with random heights in [-0.5, 0.5]
// and weights in [0.5, 2] when rational.
inline Surface random_surface(std::mt19937& rng, int mu, int mv, std::vector<double> inner_u,
                              std::vector<double> inner_v, bool rational)
{
    std::uniform_real_distribution<double> h(-0.5, 0.5), jitter(-0.15, 0.15), wt(0.5, 2.0);
    Surface s{mu, mv, inner_u, inner_v, {}, {}};
    int nu = s.nu(), nv = s.nv();
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // With up to 7 control points in a direction the grid step is at least 2/6 = 0.333,
            // more than the 0.3 by which two neighbours can close in, so they keep their order.
            // From 8 on (step 0.286) they could swap and fold the net.
            s.P.push_back({2.0 * i / (nu - 1) + jitter(rng), 2.0 * j / (nv - 1) + jitter(rng), h(rng)});
            // A weight is drawn only when rational, so switching the flag also changes the random
            // numbers that follow.
            s.w.push_back(rational ? wt(rng) : 1.0);
        }
    return s;
}

// A space curve through the box [0, 2]^2 x [-1, 1]: control points
// alternating above and below the height field.
inline occt_splines::Spline random_curve(std::mt19937& rng, int degree, std::vector<double> inner, bool rational)
{
    std::uniform_real_distribution<double> xy(-0.2, 2.2), z(0.3, 1.2), wt(0.5, 2.0);
    occt_splines::Spline c{degree, inner, {}, {}};
    int n = degree + 1 + (int)inner.size();
    for (int i = 0; i < n; ++i) {
        // Heights are 0.3 to 1.2 in size with alternating sign, so a cubic's four points go above,
        // below, above, below and the curve tends to cross the field.
        double sign = i % 2 ? -1.0 : 1.0;
        c.P.push_back({xy(rng), xy(rng), sign * z(rng)});
        // The two end weights stay 1 even for a rational curve; only the interior ones are drawn.
        c.w.push_back(rational && i > 0 && i < n - 1 ? wt(rng) : 1.0);
    }
    return c;
}

}  // namespace occt_surfaces
