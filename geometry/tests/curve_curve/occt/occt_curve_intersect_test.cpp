// The general curve/curve intersection (the header driver over box trees
// and the spline/spline driver) against OpenCASCADE: planar random pairs
// of cubics, rational quadratics, multi-span splines with double knots,
// closed curves and near-tangent pairs against Geom2dAPI_InterCurveCurve;
// space curves against the zero-distance extrema of
// GeomAPI_ExtremaCurveCurve. Each of our points lies on both curves, none
// of OpenCASCADE's is missed, a touch is found once, an overlap comes back
// as its two ends, and swapping the curves swaps the parameters.
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/ag_curve_intersect.h"
#include "geometry/tests/curve_curve/occt/occt_splines.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

using namespace occt_splines;

constexpr double kEps = 1e-6;      // the intersection tolerance
constexpr double kSame = 1e-7;     // a crossing: ours and theirs
constexpr double kTouch = 1e-4;    // a touch is only defined to about sqrt(eps)
constexpr double kOcctTol = 1e-9;  // OpenCASCADE's own tolerance

struct Hit {
    double s, t;
    std::vector<double> P;
    int to;
    double gap;
};

double dist(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d);
}

std::vector<Hit> run(const Spline& a, const Spline& b)
{
    AG_CURVE* A = ag_crv_from_bs(ours(a));
    AG_CURVE* B = ag_crv_from_bs(ours(b));
    AG_XCC_HEADER* hdr = ag_xcc_header_new(A, B, kEps, nullptr);
    int status = -1;
    ag_xcc_intersect(hdr, &status);
    EXPECT_EQ(status, 0);
    std::vector<Hit> hits;
    int dim = A->dim;
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
        std::vector<double> PA(dim), PB(dim);
        ag_eval_pt(p->s, A, PA.data());
        ag_eval_pt(p->t, B, PB.data());
        double gap = dist(PA, PB);
        EXPECT_LE(gap, kEps) << "not on both, s " << p->s << " t " << p->t;
        hits.push_back({p->s, p->t, PA, p->to, gap});
    }
    ag_xcc_header_free(&hdr);
    void* pa = A;
    void* pb = B;
    ag_free(&pa);
    ag_free(&pb);
    return hits;
}

double nearest(const std::vector<Hit>& hits, const std::vector<double>& P)
{
    double best = INFINITY;
    for (const Hit& h : hits)
        best = std::min(best, dist(h.P, P));
    return best;
}

// A closed cubic: random radii about the origin, the last point the first.
Spline closed_spline(std::mt19937& rng)
{
    std::uniform_real_distribution<double> r(0.4, 1.0);
    Spline s{3, {0.25, 0.5, 0.75}, {}, {}};
    for (int i = 0; i < 6; ++i) {
        double a = 2 * M_PI * i / 6, R = r(rng);
        s.P.push_back({R * std::cos(a), R * std::sin(a)});
        s.w.push_back(1.0);
    }
    s.P.push_back(s.P[0]);
    s.w.push_back(1.0);
    return s;
}

class OcctCurveIntersect : public KernelTest {
protected:
    // Every point OpenCASCADE finds is one of ours; a point of ours that it
    // does not report lies on both curves to 1e-9 (it misses some close
    // pairs); swapping the curves gives the same points with s and t
    // exchanged. Returns our points.
    std::vector<Hit> compare2d(const Spline& a, const Spline& b, double tol, const std::string& what)
    {
        auto hits = run(a, b);
        Geom2dAPI_InterCurveCurve inter(theirs2d(a), theirs2d(b), kOcctTol);
        for (int i = 1; i <= inter.NbPoints(); ++i) {
            std::vector<double> Q = {inter.Point(i).X(), inter.Point(i).Y()};
            EXPECT_LE(nearest(hits, Q), tol) << what << ": missing (" << Q[0] << ", " << Q[1] << ")";
        }
        for (const Hit& h : hits) {
            double best = INFINITY;
            for (int i = 1; i <= inter.NbPoints(); ++i)
                best = std::min(best, dist(h.P, {inter.Point(i).X(), inter.Point(i).Y()}));
            if (best > tol) {
                EXPECT_LE(h.gap, 1e-9) << what << ": a point of ours alone, s " << h.s;
            }
        }
        expect_swapped(a, b, hits, what);
        return hits;
    }
    void expect_swapped(const Spline& a, const Spline& b, const std::vector<Hit>& hits, const std::string& what)
    {
        auto swapped = run(b, a);
        ASSERT_EQ(swapped.size(), hits.size()) << what << " swapped";
        for (const Hit& h : hits) {
            bool seen = false;
            for (const Hit& g : swapped)
                seen |= std::fabs(g.s - h.t) < 1e-7 && std::fabs(g.t - h.s) < 1e-7;
            EXPECT_TRUE(seen) << what << " swapped, s " << h.s << " t " << h.t;
        }
    }
};

TEST_F(OcctCurveIntersect, PlanarCubicPairs)
{
    std::mt19937 rng(109001);
    for (int round = 0; round < 120; ++round)
        compare2d(random_spline(rng, 3, {}, false), random_spline(rng, 3, {}, false), kSame,
                  "cubic " + std::to_string(round));
}

TEST_F(OcctCurveIntersect, RationalQuadraticAgainstCubic)
{
    std::mt19937 rng(109002);
    for (int round = 0; round < 120; ++round)
        compare2d(random_spline(rng, 2, {}, true), random_spline(rng, 3, {}, false), kSame,
                  "rational " + std::to_string(round));
}

TEST_F(OcctCurveIntersect, MultiSpanWithDoubleKnots)
{
    std::mt19937 rng(109003);
    for (int round = 0; round < 60; ++round)
        compare2d(random_spline(rng, 3, {0.3, 0.6, 0.6}, false), random_spline(rng, 2, {0.5, 0.5}, round % 2 == 1),
                  kSame, "multi-span " + std::to_string(round));
}

TEST_F(OcctCurveIntersect, ClosedCurves)
{
    std::mt19937 rng(109004);
    for (int round = 0; round < 40; ++round) {
        Spline a = closed_spline(rng), b = random_spline(rng, 3, {0.5}, false);
        compare2d(a, b, kSame, "closed " + std::to_string(round));
        compare2d(a, closed_spline(rng), kSame, "closed pair " + std::to_string(round));
    }
}

// A quadratic laid against a cubic at A(u), bending away from it: touching
// (once), or pushed 1e-3 into it (two crossings close together).
Spline touching(const Spline& a, double u, double push)
{
    AG_SPLINE* A = ours(a);
    double P[2], D[2], D2[2];
    ag_eval_d2(u, A, P, D, D2);
    ag_bs_release(&A);
    double len = std::hypot(D[0], D[1]);
    double T[2] = {D[0] / len, D[1] / len}, N[2] = {-T[1], T[0]};
    if (N[0] * D2[0] + N[1] * D2[1] > 0) {
        N[0] = -N[0];
        N[1] = -N[1];
    }
    double size = 0.05, k = size / 2;
    P[0] += N[0] * push;
    P[1] += N[1] * push;
    return {2,
            {},
            {{P[0] - T[0] * size + N[0] * k, P[1] - T[1] * size + N[1] * k},
             {P[0] - N[0] * k, P[1] - N[1] * k},
             {P[0] + T[0] * size + N[0] * k, P[1] + T[1] * size + N[1] * k}},
            {1, 1, 1}};
}

TEST_F(OcctCurveIntersect, NearTangentPairs)
{
    std::mt19937 rng(109005);
    std::uniform_real_distribution<double> at(0.2, 0.8);
    for (int round = 0; round < 40; ++round) {
        Spline a = random_spline(rng, 3, {}, false);
        double u = at(rng);
        std::string what = "touch " + std::to_string(round);
        auto hits = run(a, touching(a, u, 0.0));
        EXPECT_EQ(hits.size(), 1u) << what << ": a touch is found once";
        Geom2dAPI_InterCurveCurve inter(theirs2d(a), theirs2d(touching(a, u, 0.0)), kOcctTol);
        for (int i = 1; i <= inter.NbPoints(); ++i)
            EXPECT_LE(nearest(hits, {inter.Point(i).X(), inter.Point(i).Y()}), kTouch) << what;
        compare2d(a, touching(a, u, -1e-3), kSame, "close crossings " + std::to_string(round));
    }
}

// One curve a piece of the other: the overlap comes back as its two ends,
// together between them.
TEST_F(OcctCurveIntersect, OverlapsAsTheirEnds)
{
    std::mt19937 rng(109006);
    for (int round = 0; round < 20; ++round) {
        Spline a = random_spline(rng, 3, {}, false);
        AG_SPLINE* A = ours(a);
        AG_SPLINE* piece = ag_bs_extract(0.3, 0.8, A);
        AG_CURVE* ca = ag_crv_from_bs(A);
        AG_CURVE* cb = ag_crv_from_bs(piece);
        AG_XCC_HEADER* hdr = ag_xcc_header_new(ca, cb, kEps, nullptr);
        int status = -1;
        ag_xcc_intersect(hdr, &status);
        EXPECT_EQ(status, 0);
        std::string what = "overlap " + std::to_string(round);
        AG_CCXD* p = hdr->ccxd0;
        ASSERT_NE(p, nullptr) << what;
        EXPECT_NEAR(p->s, 0.3, 1e-7) << what;
        EXPECT_EQ(p->to, 0) << what;
        EXPECT_NEAR(p->prev->s, 0.8, 1e-7) << what;
        EXPECT_EQ(p->prev->from, 0) << what;
        for (AG_CCXD* q = p; q != p->prev; q = q->next)
            EXPECT_EQ(q->to, 0) << what << " inside the stretch at s " << q->s;
        ag_xcc_header_free(&hdr);
        void* pa = ca;
        void* pb = cb;
        ag_free(&pa);
        ag_free(&pb);
    }
}

// Space curves through a common point: the zero-distance extrema of
// OpenCASCADE are among our points.
TEST_F(OcctCurveIntersect, SpaceCurvesAgainstZeroDistanceExtrema)
{
    std::mt19937 rng(109007);
    std::uniform_real_distribution<double> at(0.1, 0.9);
    int meetings = 0;
    for (int round = 0; round < 60; ++round) {
        Spline a = random_spline(rng, 3, {0.5}, round % 3 == 0, 3);
        Spline b = random_spline(rng, 3, {}, false, 3);
        // Move b so that b(v) = a(u).
        AG_SPLINE* A = ours(a);
        AG_SPLINE* B = ours(b);
        double PA[3], PB[3];
        ag_eval_pt(at(rng), A, PA);
        ag_eval_pt(at(rng), B, PB);
        ag_bs_release(&A);
        ag_bs_release(&B);
        for (auto& P : b.P)
            for (int k = 0; k < 3; ++k)
                P[k] += PA[k] - PB[k];
        std::string what = "space " + std::to_string(round);
        auto hits = run(a, b);
        EXPECT_GE(hits.size(), 1u) << what;
        GeomAPI_ExtremaCurveCurve ext(theirs3d(a), theirs3d(b));
        for (int i = 1; i <= ext.NbExtrema(); ++i) {
            if (ext.Distance(i) > 1e-9)
                continue;
            gp_Pnt Q1, Q2;
            ext.Points(i, Q1, Q2);
            EXPECT_LE(nearest(hits, {Q1.X(), Q1.Y(), Q1.Z()}), kSame) << what;
            ++meetings;
        }
        expect_swapped(a, b, hits, what);
    }
    EXPECT_GT(meetings, 30) << "the reference found the meetings";
}

}  // namespace
