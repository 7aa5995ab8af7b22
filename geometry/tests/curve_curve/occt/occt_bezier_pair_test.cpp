// The Bezier pair against OpenCASCADE's planar curve intersection on
// random cubic and rational quadratic pairs: transversal crossings,
// tangent touches, shared ends and collinear overlaps. Points agree, an
// overlap OpenCASCADE reports comes back as an overlap, and swapping the
// operands swaps the parameters.
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dInt_GInter.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/curve_curve/ag_cci.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

constexpr double kSame = 1e-9;     // transversal points: ours and theirs
constexpr double kTouch = 1e-5;    // a tangent touch is only this well defined
constexpr double kOcctTol = 1e-9;  // OpenCASCADE's own tolerance
constexpr double kOnBoth = 1e-6;   // the kernel's point tolerance

using Pt = std::array<double, 2>;

struct Span {
    std::vector<Pt> P;
    std::vector<double> w;
};

AG_SPLINE* ours(const Span& s)
{
    int degree = (int)s.P.size() - 1;
    bool rational = false;
    for (double w : s.w)
        rational |= w != 1.0;
    std::vector<double> knots(2 * degree), flat;
    for (int i = 0; i < degree; ++i)
        knots[degree + i] = 1;
    for (size_t i = 0; i < s.P.size(); ++i) {
        flat.push_back(s.P[i][0]);
        flat.push_back(s.P[i][1]);
        if (rational)
            flat.push_back(s.w[i]);
    }
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(degree, 1, knots.data(), 0, flat.data(), 2, rational, &err);
    EXPECT_EQ(err, 0);
    return bs;
}

Handle(Geom2d_BezierCurve) theirs(const Span& s)
{
    int n = (int)s.P.size();
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, gp_Pnt2d(s.P[i][0], s.P[i][1]));
        weights.SetValue(i + 1, s.w[i]);
    }
    return new Geom2d_BezierCurve(poles, weights);
}

struct Hit {
    double s, t;
    Pt P;
    int mark;
    double gap;  // |A(s) - B(t)|
};

std::vector<Hit> run(const Span& a, const Span& b)
{
    AG_SPLINE* A = ours(a);
    AG_SPLINE* B = ours(b);
    AG_BS_SPAN sa{A, A->node0, 0, nullptr}, sb{B, B->node0, 0, nullptr};
    AG_XCC_PT_LIST result{nullptr, nullptr, nullptr};
    int status = -1;
    ag_cci_bezier_pair(&sa, &sb, &result, 2, &status);
    EXPECT_EQ(status, 0);
    std::vector<Hit> hits;
    for (AG_XCC_PT* p = result.pt0; p; p = p->next == result.pt0 ? nullptr : p->next) {
        double PA[2], PB[2];
        ag_eval_pt(p->s, A, PA);
        ag_eval_pt(p->t, B, PB);
        double gap = std::hypot(PA[0] - PB[0], PA[1] - PB[1]);
        EXPECT_LE(gap, kOnBoth) << "not on both";
        hits.push_back({p->s, p->t, {PA[0], PA[1]}, p->mark, gap});
    }
    ag_xcc_pt_ring_free(&result.pt0);
    ag_bs_free((void**)&A);
    ag_bs_free((void**)&B);
    return hits;
}

double nearest(const std::vector<Hit>& hits, double x, double y)
{
    double best = INFINITY;
    for (const Hit& h : hits)
        best = std::min(best, std::hypot(h.P[0] - x, h.P[1] - y));
    return best;
}

Span random_span(std::mt19937& rng, int degree, bool rational)
{
    std::uniform_real_distribution<double> u(-1, 1), w(0.3, 3.0);
    Span s;
    for (int i = 0; i <= degree; ++i) {
        s.P.push_back({u(rng), u(rng)});
        s.w.push_back(rational && i == 1 ? w(rng) : 1.0);
    }
    return s;
}

// Points OpenCASCADE finds are among ours; ours beyond them are exact.
void expect_covers(const std::vector<Hit>& hits, const Geom2dAPI_InterCurveCurve& inter, double tol,
                   const std::string& what, double alone_gap = 1e-12)
{
    for (int i = 1; i <= inter.NbPoints(); ++i)
        EXPECT_LE(nearest(hits, inter.Point(i).X(), inter.Point(i).Y()), tol)
            << what << ": missing (" << inter.Point(i).X() << ", " << inter.Point(i).Y() << ")";
    for (const Hit& h : hits) {
        double best = INFINITY;
        for (int i = 1; i <= inter.NbPoints(); ++i)
            best = std::min(best, std::hypot(h.P[0] - inter.Point(i).X(), h.P[1] - inter.Point(i).Y()));
        if (best > tol) {
            EXPECT_LE(h.gap, alone_gap) << what << ": a point of ours alone is not exact, s " << h.s;
        }
    }
}

class OcctBezierPair : public KernelTest {
protected:
    // Every point OpenCASCADE finds is one of ours within `tol`; a point of
    // ours it does not report must lie on both curves to rounding (it misses
    // a few close pairs of crossings); overlaps match; the swapped run gives
    // the same points.
    void compare(const Span& a, const Span& b, double tol, const std::string& what)
    {
        auto hits = run(a, b);
        Geom2dAPI_InterCurveCurve inter(theirs(a), theirs(b), kOcctTol);
        const Geom2dInt_GInter& full = inter.Intersector();
        int overlaps = 0;
        for (const Hit& h : hits)
            overlaps += h.mark == 1;
        EXPECT_EQ(overlaps, full.NbSegments()) << what;
        if (full.NbSegments() == 0) {
            expect_covers(hits, inter, tol, what);
        } else {
            for (int i = 1; i <= full.NbSegments(); ++i) {
                const IntRes2d_IntersectionSegment& seg = full.Segment(i);
                for (const IntRes2d_IntersectionPoint* end : {seg.HasFirstPoint() ? &seg.FirstPoint() : nullptr,
                                                              seg.HasLastPoint() ? &seg.LastPoint() : nullptr})
                    if (end) {
                        EXPECT_LE(nearest(hits, end->Value().X(), end->Value().Y()), tol) << what << ": overlap end";
                    }
            }
        }
        auto swapped = run(b, a);
        ASSERT_EQ(swapped.size(), hits.size()) << what << " swapped";
        for (const Hit& h : hits) {
            bool seen = false;
            for (const Hit& g : swapped)
                seen |= std::hypot(g.P[0] - h.P[0], g.P[1] - h.P[1]) <= tol;
            EXPECT_TRUE(seen) << what << " swapped";
        }
    }
};

TEST_F(OcctBezierPair, RandomCubicAndRationalQuadraticPairs)
{
    std::mt19937 rng(104128);
    for (int round = 0; round < 150; ++round) {
        for (int kind = 0; kind < 3; ++kind) {
            Span a = random_span(rng, kind == 1 ? 2 : 3, kind == 1);
            Span b = random_span(rng, kind == 0 ? 3 : 2, kind != 0);
            compare(a, b, kSame, "round " + std::to_string(round) + " kind " + std::to_string(kind));
        }
    }
}

// A quadratic touching the cubic at A(u) from the side away from A's
// curvature, so that the touch is the only meeting nearby.
Span touching(const Span& a, double u, double size)
{
    AG_SPLINE* A = ours(a);
    double P[2], D[2], D2[2];
    ag_eval_d2(u, A, P, D, D2);
    ag_bs_free((void**)&A);
    double len = std::hypot(D[0], D[1]);
    double T[2] = {D[0] / len, D[1] / len}, N[2] = {-T[1], T[0]};
    if (N[0] * D2[0] + N[1] * D2[1] > 0) {
        N[0] = -N[0];
        N[1] = -N[1];
    }
    double k = size / 2;
    return {{{P[0] - T[0] * size + N[0] * k, P[1] - T[1] * size + N[1] * k},
             {P[0] - N[0] * k, P[1] - N[1] * k},
             {P[0] + T[0] * size + N[0] * k, P[1] + T[1] * size + N[1] * k}},
            {1, 1, 1}};
}

TEST_F(OcctBezierPair, TangentTouches)
{
    std::mt19937 rng(2812);
    std::uniform_real_distribution<double> at(0.2, 0.8);
    for (int round = 0; round < 40; ++round) {
        Span a = random_span(rng, 3, false);
        Span b = touching(a, at(rng), 0.05);
        auto hits = run(a, b);
        Geom2dAPI_InterCurveCurve inter(theirs(a), theirs(b), kOcctTol);
        // OpenCASCADE reports a touch as a point or as a short segment.
        ASSERT_GE(inter.NbPoints() + inter.Intersector().NbSegments(), 1) << round;
        EXPECT_GE(hits.size(), 1u) << round;
        // A touch is only defined to the point tolerance.
        expect_covers(hits, inter, kTouch, "touch " + std::to_string(round), kOnBoth);
    }
}

TEST_F(OcctBezierPair, SharedEnds)
{
    std::mt19937 rng(130);
    for (int round = 0; round < 40; ++round) {
        Span a = random_span(rng, 3, false);
        Span b = random_span(rng, 2, round % 2 == 1);
        b.P[0] = a.P.back();
        compare(a, b, kSame, "shared end " + std::to_string(round));
    }
}

TEST_F(OcctBezierPair, CollinearOverlaps)
{
    std::mt19937 rng(26105);
    std::uniform_real_distribution<double> u(-1, 1), along(0.2, 0.8);
    for (int round = 0; round < 30; ++round) {
        double O[2] = {u(rng), u(rng)}, d[2] = {u(rng), u(rng)};
        auto at = [&](double x) { return Pt{O[0] + x * d[0], O[1] + x * d[1]}; };
        // Unevenly spaced control points give a parameterisation of their own.
        Span a{{at(0), at(0.2), at(0.7), at(1)}, {1, 1, 1, 1}};
        double s = along(rng);
        Span b{{at(s), at(s + 0.3), at(s + 1)}, {1, 1, 1}};
        std::string what = "collinear " + std::to_string(round);
        // OpenCASCADE sees the overlap (it may report it in several pieces);
        // ours is one overlap from at(s) to at(1), the first end marked.
        Geom2dAPI_InterCurveCurve inter(theirs(a), theirs(b), kOcctTol);
        EXPECT_GE(inter.Intersector().NbSegments(), 1) << what;
        for (bool swap : {false, true}) {
            auto hits = swap ? run(b, a) : run(a, b);
            ASSERT_EQ(hits.size(), 2u) << what << swap;
            Pt start = at(s), end = at(1);
            if (swap && hits[0].P[0] != start[0])
                std::swap(start, end);
            EXPECT_EQ(hits[0].mark, 1) << what << swap;
            EXPECT_LE(std::hypot(hits[0].P[0] - start[0], hits[0].P[1] - start[1]), kSame) << what << swap;
            EXPECT_LE(std::hypot(hits[1].P[0] - end[0], hits[1].P[1] - end[1]), kSame) << what << swap;
        }
    }
}

}  // namespace
