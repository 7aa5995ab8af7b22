// Cubic interpolation and tolerance fitting against OpenCASCADE: the open
// interpolant with given end derivatives agrees with GeomAPI_Interpolate at
// the same parameters within 1e-10 (chord-length and uniform parameters,
// random point sets in space; its periodic form puts a double knot at the
// junction, so the periodic interpolant is checked against SciPy's C2 one
// instead), and the span counts
// of the thinned interpolant and the adaptive-knot fit are compared with
// GeomAPI_PointsToBSpline at the same tolerance (both printed). Halving
// failing spans places knots less economically than an optimising
// approximation: ours stay below twice its count (1.1 to 1.7 times it on
// these sets).
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"

namespace {

using OcctCurveFit = KernelTest;
using curve_fit_test::CpList;
using curve_fit_test::Points;

Points random_points(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> step(0.2, 1.5), turn(-1.2, 1.2), lift(-0.5, 0.5);
    Points pts;
    double x = 0, y = 0, z = 0, a = 0;
    for (int i = 0; i < n; ++i) {
        pts.push_back({x, y, z});
        a += turn(rng);
        double s = step(rng);
        x += s * std::cos(a), y += s * std::sin(a), z += s * lift(rng);
    }
    return pts;
}

// The parameters our knots give the points (0 chord length, 1 uniform).
std::vector<double> params(const Points& pts, int kind)
{
    std::vector<double> t(1, 0.0);
    for (size_t i = 1; i < pts.size(); ++i)
        t.push_back(t.back() + (kind == 1 ? 1.0
                                          : std::sqrt(std::pow(pts[i][0] - pts[i - 1][0], 2) +
                                                      std::pow(pts[i][1] - pts[i - 1][1], 2) +
                                                      std::pow(pts[i][2] - pts[i - 1][2], 2))));
    return t;
}

double max_difference(AG_SPLINE* bs, const Handle(Geom_BSplineCurve) & ref, double t0, double t1)
{
    double worst = 0;
    for (int i = 0; i <= 200; ++i) {
        double t = t0 + (t1 - t0) * i / 200;
        auto P = curve_fit_test::point(bs, t);
        gp_Pnt Q = ref->Value(t);
        worst = std::fmax(
            worst, std::fmax(std::fabs(P[0] - Q.X()), std::fmax(std::fabs(P[1] - Q.Y()), std::fabs(P[2] - Q.Z()))));
    }
    return worst;
}

TEST_F(OcctCurveFit, InterpolantsAgreeWithGeomApiInterpolate)
{
    std::mt19937 rng(110);
    for (int round = 0; round < 40; ++round) {
        int n = 5 + round % 36, kind = round % 2;
        Points pts = random_points(rng, n);
        auto t = params(pts, kind);
        Handle(TColgp_HArray1OfPnt) P = new TColgp_HArray1OfPnt(1, n);
        Handle(TColStd_HArray1OfReal) T = new TColStd_HArray1OfReal(1, n);
        for (int i = 0; i < n; ++i) {
            P->SetValue(i + 1, gp_Pnt(pts[i][0], pts[i][1], pts[i][2]));
            T->SetValue(i + 1, t[i]);
        }
        // Unit end tangents; our interpolant scales them by chord over
        // knot step, which is the derivative OpenCASCADE is given.
        double T0[3] = {1, 0.5, -0.2}, Tn[3] = {-0.3, 1, 0.4};
        ag_v_unit(T0, 3);
        ag_v_unit(Tn, 3);
        double f0 = std::sqrt(ag_v_dist2(pts[0].data(), pts[1].data(), 3)) / (t[1] - t[0]);
        double fn = std::sqrt(ag_v_dist2(pts[n - 2].data(), pts[n - 1].data(), 3)) / (t[n - 1] - t[n - 2]);
        GeomAPI_Interpolate occt(P, T, Standard_False, 1e-9);
        occt.Load(gp_Vec(T0[0] * f0, T0[1] * f0, T0[2] * f0), gp_Vec(Tn[0] * fn, Tn[1] * fn, Tn[2] * fn),
                  Standard_False);
        occt.Perform();
        ASSERT_TRUE(occt.IsDone());
        CpList list(pts);
        int err = -1;
        AG_SPLINE* bs = ag_bs_interp_cubic(list.get(), T0, AG_END_UNIT_TANGENT, Tn, AG_END_UNIT_TANGENT, kind, &err);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(err, 0);
        EXPECT_LT(max_difference(bs, occt.Curve(), t[0], t[n - 1]), 1e-10) << round;
        ag_bs_free((void**)&bs);
    }
}

TEST_F(OcctCurveFit, SpanCountsBesideGeomApiPointsToBSpline)
{
    auto cases = curve_fit_test::span_cases();
    ASSERT_FALSE(cases.empty());
    for (auto& c : cases) {
        int n = (int)c.pts.size(), dim = (int)c.pts[0].size();
        TColgp_Array1OfPnt P(1, n);
        for (int i = 0; i < n; ++i)
            P.SetValue(i + 1, gp_Pnt(c.pts[i][0], c.pts[i][1], dim > 2 ? c.pts[i][2] : 0.0));
        GeomAPI_PointsToBSpline occt(P, Approx_ChordLength, 3, 3, GeomAbs_C2, c.tol);
        ASSERT_TRUE(occt.IsDone());
        int theirs = occt.Curve()->NbKnots() - 1;
        CpList list(c.pts);
        int err = -1;
        AG_SPLINE* thin = ag_bs_interp_cubic_tol(list.get(), c.tol, nullptr, 0, nullptr, 0, 0, &err);
        ASSERT_NE(thin, nullptr);
        std::vector<double*> rows;
        for (auto& p : c.pts)
            rows.push_back(p.data());
        AG_SPLINE* fit = ag_bs_fit_pts_cubic(dim, n, rows.data(), nullptr, nullptr, c.tol, c.tol, 1, nullptr, &err);
        ASSERT_NE(fit, nullptr);
        int adaptive = ag_bs_n_distinct_spans(fit);
        std::printf("%-7s tol %-6g spans: PointsToBSpline %3d, thinned interpolant %3d, adaptive knots %3d\n",
                    c.name.c_str(), c.tol, theirs, thin->spans, adaptive);
        EXPECT_LE(thin->spans, 2 * theirs) << c.name << " " << c.tol;
        EXPECT_LE(adaptive, 2 * theirs) << c.name << " " << c.tol;
        ag_bs_free((void**)&thin);
        ag_bs_free((void**)&fit);
    }
}

}  // namespace
