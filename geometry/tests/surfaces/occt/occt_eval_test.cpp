// Surface evaluation against OpenCASCADE's B-spline surface: random
// polynomial and rational surfaces of degrees 1 to 5 with interior knots of
// every multiplicity, points and partials up to order 3, inside spans and
// on both sides of each interior knot line.
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/surfaces/occt/occt_surface_pair.h"

namespace {

using occt_test::Direction;
using occt_test::Pair;
using occt_test::random_pair;

// The ten entries of a total-order-3 table from OCC's local evaluation on
// the spans [uk1, uk2] x [vk1, vk2] (knot indices from 1).
std::vector<gp_Vec> occ_table(const Pair& p, double u, double v, int uk1, int uk2, int vk1, int vk2)
{
    gp_Pnt P;
    gp_Vec Du, Dv, Duu, Dvv, Duv, Duuu, Dvvv, Duuv, Duvv;
    p.occ->LocalD3(u, v, uk1, uk2, vk1, vk2, P, Du, Dv, Duu, Dvv, Duv, Duuu, Dvvv, Duuv, Duvv);
    return {gp_Vec(P.XYZ()), Du, Dv, Duu, Duv, Dvv, Duuu, Duuv, Duvv, Dvvv};
}

void expect_table(const Pair& p, double u, double v, int quadrant, const std::vector<gp_Vec>& ref, const char* where)
{
    double store[10][3];
    double* out[10];
    for (int i = 0; i < 10; ++i)
        out[i] = store[i];
    ASSERT_EQ(ag_srf_eval_m(u, v, p.ours, quadrant, 3, 3, out), 0);
    for (int i = 0; i < 10; ++i) {
        double scale = std::max(1.0, ref[i].Magnitude());
        double err =
            std::hypot(std::hypot(store[i][0] - ref[i].X(), store[i][1] - ref[i].Y()), store[i][2] - ref[i].Z());
        EXPECT_LE(err, 1e-12 * scale) << where << " entry " << i << " at (" << u << ", " << v << ") quadrant "
                                      << quadrant;
    }
}

// The span index (from 1) whose interval holds t from above (or from below).
int span_of(const Direction& d, double t, bool from_below)
{
    int n = (int)d.knots.size();
    for (int i = 1; i < n; ++i)
        if (from_below ? (t > d.knots[i - 1] && t <= d.knots[i]) : (t >= d.knots[i - 1] && t < d.knots[i]))
            return i;
    return from_below ? 1 : n - 1;
}

}  // namespace

class SurfaceOcctTest : public KernelTest {};

TEST_F(SurfaceOcctTest, PartialsAgreeInsideSpansAndOnBothSidesOfKnots)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 60; ++trial) {
        Pair p = random_pair(rng, trial % 2 == 1);
        ASSERT_NE(p.ours, nullptr);
        double u0 = p.u.knots.front(), u1 = p.u.knots.back();
        double v0 = p.v.knots.front(), v1 = p.v.knots.back();
        for (int k = 0; k < 20; ++k) {
            double u = u0 + (u1 - u0) * unit(rng), v = v0 + (v1 - v0) * unit(rng);
            int su = span_of(p.u, u, false), sv = span_of(p.v, v, false);
            expect_table(p, u, v, 1, occ_table(p, u, v, su, su + 1, sv, sv + 1), "inside");
        }
        // Every interior knot line, from each side, at a random other
        // parameter; the quadrant picks the span.
        for (size_t i = 1; i + 1 < p.u.knots.size(); ++i) {
            double u = p.u.knots[i], v = v0 + (v1 - v0) * unit(rng);
            int sv = span_of(p.v, v, false);
            expect_table(p, u, v, 1, occ_table(p, u, v, (int)i + 1, (int)i + 2, sv, sv + 1), "u knot above");
            expect_table(p, u, v, 2, occ_table(p, u, v, (int)i, (int)i + 1, sv, sv + 1), "u knot below");
        }
        for (size_t j = 1; j + 1 < p.v.knots.size(); ++j) {
            double v = p.v.knots[j], u = u0 + (u1 - u0) * unit(rng);
            int su = span_of(p.u, u, false);
            expect_table(p, u, v, 1, occ_table(p, u, v, su, su + 1, (int)j + 1, (int)j + 2), "v knot above");
            expect_table(p, u, v, 4, occ_table(p, u, v, su, su + 1, (int)j, (int)j + 1), "v knot below");
        }
        // The domain's far corner, from below in both directions.
        int nu = (int)p.u.knots.size(), nv = (int)p.v.knots.size();
        expect_table(p, u1, v1, 3, occ_table(p, u1, v1, nu - 1, nu, nv - 1, nv), "corner");
        ag_free(&p.ours);
    }
}
