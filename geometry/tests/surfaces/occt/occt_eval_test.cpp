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

namespace {

struct Direction {
    int degree = 1;
    std::vector<double> knots;  // distinct values
    std::vector<int> mults;     // OCC multiplicities: degree + 1 at the ends
    int poles() const
    {
        int n = 0;
        for (int m : mults)
            n += m;
        return n - degree - 1;
    }
    // The kernel's full knot list: every value with its multiplicity, the
    // ends once less.
    std::vector<double> flat() const
    {
        std::vector<double> out;
        for (size_t i = 0; i < knots.size(); ++i)
            for (int k = 0; k < mults[i]; ++k)
                out.push_back(knots[i]);
        return std::vector<double>(out.begin() + 1, out.end() - 1);
    }
};

Direction random_direction(std::mt19937& rng, int degree)
{
    std::uniform_int_distribution<int> spans(1, 4), mult(1, degree);
    std::uniform_real_distribution<double> gap(0.3, 2.0);
    Direction d;
    d.degree = degree;
    int n = spans(rng);
    double t = -1.0 + gap(rng);
    d.knots.push_back(t);
    d.mults.push_back(degree + 1);
    for (int i = 0; i < n; ++i) {
        t += gap(rng);
        d.knots.push_back(t);
        d.mults.push_back(i + 1 < n ? mult(rng) : degree + 1);
    }
    return d;
}

struct Pair {
    Handle(Geom_BSplineSurface) occ;
    AG_SURFACE* ours = nullptr;
    Direction u, v;
};

Pair random_pair(std::mt19937& rng, bool rational)
{
    std::uniform_int_distribution<int> degree(1, 5);
    std::uniform_real_distribution<double> coord(-3.0, 3.0), weight(0.5, 2.0);
    Pair p;
    p.u = random_direction(rng, degree(rng));
    p.v = random_direction(rng, degree(rng));
    int nu = p.u.poles(), nv = p.v.poles();
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    std::vector<double> ours;  // row by row, u fastest
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= nu; ++i) {
            gp_Pnt P(coord(rng), coord(rng), coord(rng));
            double w = rational ? weight(rng) : 1.0;
            poles(i, j) = P;
            weights(i, j) = w;
            ours.insert(ours.end(), {P.X(), P.Y(), P.Z()});
            if (rational)
                ours.push_back(w);
        }
    auto occ_array = [](const std::vector<double>& a) {
        TColStd_Array1OfReal out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    auto occ_mults = [](const std::vector<int>& a) {
        TColStd_Array1OfInteger out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    TColStd_Array1OfReal uk = occ_array(p.u.knots), vk = occ_array(p.v.knots);
    TColStd_Array1OfInteger um = occ_mults(p.u.mults), vm = occ_mults(p.v.mults);
    if (rational)
        p.occ = new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, p.u.degree, p.v.degree);
    else
        p.occ = new Geom_BSplineSurface(poles, uk, vk, um, vm, p.u.degree, p.v.degree);
    std::vector<double> fu = p.u.flat(), fv = p.v.flat();
    int err = 0;
    p.ours = ag_srf_build(p.u.degree, (int)fu.size() - 2 * p.u.degree + 1, fu.data(), p.v.degree,
                          (int)fv.size() - 2 * p.v.degree + 1, fv.data(), 0, 0, ours.data(), 3, rational ? 1 : 0, &err);
    return p;
}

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
