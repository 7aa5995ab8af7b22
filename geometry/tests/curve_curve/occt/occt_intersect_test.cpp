// The closed-form curve/curve cases against OpenCASCADE's planar curve
// intersection: random pairs of a segment or circle arc with a segment,
// circle arc, conic arc, quadratic or cubic Bezier span. Every point we
// report lies on both curves, no point OpenCASCADE finds is missing, and
// shared stretches come back as their two ends. Conic spans against any
// span go through the implicit-equation route as well.
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dInt_GInter.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_intersect.h"
#include "geometry/tests/kernel_fixture.h"

namespace {

// Both point checks in compare use this as their bound too, so an accepted point may miss either
// curve by no more than the tolerance the header was given.
constexpr double kEps = 1e-8;      // the header's tolerance
constexpr double kMatch = 1e-6;    // how close an OpenCASCADE point must be to ours
constexpr double kOcctTol = 1e-9;  // OpenCASCADE's own tolerance

// One Bezier span: control points (x, y) and weights.
struct Span {
    std::vector<std::array<double, 2>> P;
    std::vector<double> w;
    // Stays 0 for everything except arc, which sets AG_CIRCLE; ours copies it onto the built
    // spline.
    int ctype = 0;
};

// The two ends are independent points of the square [-1, 1] x [-1, 1], with unit weights.
Span segment(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1, 1);
    return {{{u(rng), u(rng)}, {u(rng), u(rng)}}, {1, 1}, 0};
}

// An arc of sweep phi from angle a0 about c, as one rational quadratic.
Span arc(double cx, double cy, double r, double a0, double phi)
{
    // The middle control point is where the end tangents meet, at distance r / cos(phi / 2) from
    // the centre, and its weight is cos(phi / 2). For r = 0.5 and phi = 2.5, h is 1.25, the weight
    // about 0.315 and k about 1.59. The sweep must stay below pi, where the cosine reaches zero
    // and k has no finite value.
    double h = phi / 2, m = a0 + h, k = r / std::cos(h);
    Span s{{{cx + r * std::cos(a0), cy + r * std::sin(a0)},
            {cx + k * std::cos(m), cy + k * std::sin(m)},
            {cx + r * std::cos(a0 + phi), cy + r * std::sin(a0 + phi)}},
           {1, std::cos(h), 1},
           AG_CIRCLE};
    return s;
}

Span random_arc(std::mt19937& rng)
{
    // The largest sweep, 2.6, gives a half angle of 1.3 and a middle weight of about 0.27, well
    // clear of the zero at a sweep of pi.
    std::uniform_real_distribution<double> u(-0.5, 0.5), r(0.3, 1.0), a(0, 2 * M_PI), sweep(0.3, 2.6);
    return arc(u(rng), u(rng), r(rng), a(rng), sweep(rng));
}

Span random_bezier(std::mt19937& rng, int degree, bool rational)
{
    std::uniform_real_distribution<double> u(-1, 1), w(0.3, 3.0);
    Span s;
    for (int i = 0; i <= degree; ++i) {
        s.P.push_back({u(rng), u(rng)});
        // Only the second weight ever varies, and the end weights stay 1. With degree 2 that is
        // the middle weight, which makes the span a general conic arc.
        s.w.push_back(rational && i == 1 ? w(rng) : 1.0);
    }
    return s;
}

AG_CURVE* ours(const Span& s)
{
    int degree = (int)s.P.size() - 1;
    // Looking at w[1] alone is enough because the builders above vary no other weight. A generator
    // that changes a later weight must extend this test, or the weight would be dropped from flat.
    bool rational = s.ctype == AG_CIRCLE || s.w[1] != 1.0;
    // Each end knot is repeated degree times, not degree + 1. The vector starts as zeros and the
    // loop sets its second half to 1, so a cubic gets 0 0 0 1 1 1.
    std::vector<double> knots(2 * degree), flat;
    for (int i = 0; i < degree; ++i)
        knots[degree + i] = 1;
    for (size_t i = 0; i < s.P.size(); ++i) {
        flat.push_back(s.P[i][0]);
        flat.push_back(s.P[i][1]);
        // A rational point takes three numbers, x, y, w, and a plain one takes two. The
        // coordinates go in as they are, not multiplied by the weight.
        if (rational)
            flat.push_back(s.w[i]);
    }
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(degree, 1, knots.data(), 0, flat.data(), 2, rational, &err);
    EXPECT_EQ(err, 0);
    bs->ctype = s.ctype;
    return ag_crv_from_bs(bs);
}

// OpenCASCADE's arrays are built here with bounds 1 to n, hence the i + 1. Weights are always
// passed, even when all are 1, and the returned handle owns the curve.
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

struct Found {
    std::vector<std::array<double, 2>> points;
};

class OcctIntersectTest : public KernelTest {
protected:
    // Runs both sides on the pair and checks our answer against theirs.
    void compare(const Span& a, const Span& b, const char* what)
    {
        AG_CURVE* A = ours(a);
        AG_CURVE* B = ours(b);
        AG_XCC_HEADER* hdr = ag_xcc_header_new(A, B, kEps, nullptr);
        int err = -1;
        // The closed-form route has to accept the pair by returning 1. A failed ASSERT leaves only
        // this helper, so the calling test goes on to its next pair.
        ASSERT_EQ(ag_x_bs_bs_special(hdr, &err), 1) << what;
        EXPECT_EQ(err, 0) << what;
        std::vector<std::array<double, 2>> found;
        // The points form a ring, so the walk stops when next is the first point again; an empty
        // result has a null ccxd0 and skips the loop.
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
            double PA[2], PB[2];
            ag_eval_pt(p->s, A, PA);
            ag_eval_pt(p->t, B, PB);
            EXPECT_LT(std::hypot(PA[0] - PB[0], PA[1] - PB[1]), kEps) << what << " s " << p->s << " t " << p->t;
            // The point stored in the record must agree with the curve evaluated at s, not just
            // the two parameters with each other.
            EXPECT_LT(std::hypot(PA[0] - p->A[0], PA[1] - p->A[1]), kEps) << what;
            found.push_back({p->A[0], p->A[1]});
        }
        // OpenCASCADE may split a shared stretch into pieces and report
        // points inside it; those are covered by the stretch we report
        // through its two ends.
        auto near_ours = [&](const gp_Pnt2d& q) {
            // An isolated crossing or a stretch end is matched by distance alone, before any
            // parameter is looked up.
            for (auto& f : found)
                if (std::hypot(f[0] - q.X(), f[1] - q.Y()) < kMatch)
                    return true;
            double P[2] = {q.X(), q.Y()}, s = 0;
            int e = 0;
            // A point with no parameter on A within kMatch is off the curve, so no stretch can
            // cover it.
            if (!ag_crv_pt_param(A, P, &s, kMatch, &e))
                return false;
            // A stretch runs from p to its successor when p->to is 0. The last point is left out
            // because its successor is the first one again. In the collinear case below the ends
            // have s = 0.5 and s = 1 on the first segment, so a reported point (0.2, 0.1), at s =
            // 0.75, counts as covered.
            for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
                if (p->to == 0 && p->next != hdr->ccxd0 && p->s <= s && s <= p->next->s)
                    return true;
            return false;
        };
        Geom2dAPI_InterCurveCurve inter(theirs(a), theirs(b), kOcctTol);
        for (int i = 1; i <= inter.NbPoints(); ++i)
            EXPECT_TRUE(near_ours(inter.Point(i)))
                << what << ": missing (" << inter.Point(i).X() << ", " << inter.Point(i).Y() << ")";
        // Shared stretches are read from the underlying intersector as segments. Their ends are
        // checked separately from the points above, and an end is read only if the segment says it
        // has one.
        const Geom2dInt_GInter& full = inter.Intersector();
        for (int i = 1; i <= full.NbSegments(); ++i) {
            const IntRes2d_IntersectionSegment& seg = full.Segment(i);
            if (seg.HasFirstPoint()) {
                EXPECT_TRUE(near_ours(seg.FirstPoint().Value())) << what << ": overlap start missing";
            }
            if (seg.HasLastPoint()) {
                EXPECT_TRUE(near_ours(seg.LastPoint().Value())) << what << ": overlap end missing";
            }
        }
        last_count = (int)found.size();
        // True when the first point opens a stretch and the next one closes it. It has to be read
        // before the header is freed, since the points hang from it.
        last_stretch = hdr->ccxd0 && hdr->ccxd0->to == 0 && hdr->ccxd0->next->from == 0;
        ag_xcc_header_free(&hdr);
        // ag_free takes the address of a void pointer, so each curve goes through a local one.
        for (AG_CURVE* c : {A, B}) {
            void* p = c;
            ag_free(&p);
        }
    }
    // Results of the latest compare call, overwritten by each one that runs to its end, so a test
    // must read them straight after the call.
    int last_count = 0;
    bool last_stretch = false;
};

TEST_F(OcctIntersectTest, RandomPairsWithASegmentOrAnArc)
{
    // The fixed seed makes a failing round repeatable with the same library; adding or reordering
    // draws changes all later pairs.
    std::mt19937 rng(20261218);
    const char* names[] = {"segment", "arc", "conic", "quadratic", "cubic"};
    for (int round = 0; round < 60; ++round) {
        for (int first = 0; first < 2; ++first) {
            for (int other = 0; other < 5; ++other) {
                Span a = first == 0 ? segment(rng) : random_arc(rng);
                Span b = other == 0   ? segment(rng)
                         : other == 1 ? random_arc(rng)
                         : other == 2 ? random_bezier(rng, 2, true)
                         : other == 3 ? random_bezier(rng, 2, false)
                                      : random_bezier(rng, 3, false);
                std::string what = std::string(names[first]) + "/" + names[other] + " round " + std::to_string(round);
                compare(a, b, what.c_str());
                // Running the pair both ways puts the segment or arc in either position of the
                // driver.
                compare(b, a, (what + " swapped").c_str());
            }
        }
    }
}

// A span against a conic span through the conic's implicit equation:
// every point lies on both within the point tests' tolerance, none that
// OpenCASCADE finds is missing, and swapping the pair swaps the parameters.
TEST_F(OcctIntersectTest, RandomSpansAgainstAConicSpan)
{
    std::mt19937 rng(20261219);
    const char* names[] = {"segment", "conic", "quadratic", "cubic"};
    const double kOn = 1e-6;
    int compared = 0;
    for (int round = 0; round < 80; ++round) {
        for (int kind = 0; kind < 4; ++kind) {
            Span a = kind == 0   ? segment(rng)
                     : kind == 1 ? random_bezier(rng, 2, true)
                     : kind == 2 ? random_bezier(rng, 2, false)
                                 : random_bezier(rng, 3, false);
            Span b = random_bezier(rng, 2, true);
            std::string what = std::string(names[kind]) + "/conic round " + std::to_string(round);
            AG_CURVE* A = ours(a);
            AG_CURVE* B = ours(b);
            std::vector<std::array<double, 3>> seen[2];
            // A and B are passed in the same order both times; only the flag changes, and with it
            // the field that receives each parameter.
            for (int swap : {0, 1}) {
                AG_XCC_PT_LIST* list = ag_xcc_pt_list_new(nullptr, nullptr, nullptr);
                int inc = -1;
                int handled = ag_x_bs_conic(A->bs, B->bs, list, swap, &inc);
                // The boxes may be apart; a handled pair is complete.
                if (handled) {
                    EXPECT_EQ(inc, 0) << what;
                }
                for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next) {
                    // With swap set, the parameter on A is in t and the one on B in s, so they are
                    // exchanged back before use.
                    double s = swap ? p->t : p->s, t = swap ? p->s : p->t, PA[2], PB[2];
                    ag_eval_pt(s, A, PA);
                    ag_eval_pt(t, B, PB);
                    EXPECT_LT(std::hypot(PA[0] - PB[0], PA[1] - PB[1]), kOn) << what << " s " << s << " t " << t;
                    seen[swap].push_back({s, t, 0});
                }
                ag_xcc_pt_list_free(&list);
            }
            // The sizes must agree before the loop indexes both lists with one counter.
            ASSERT_EQ(seen[0].size(), seen[1].size()) << what;
            for (size_t i = 0; i < seen[0].size(); ++i) {
                // Exact equality is intended: both runs must give the same parameters, bit for bit
                // and in the same order.
                EXPECT_EQ(seen[0][i][0], seen[1][i][0]) << what;
                EXPECT_EQ(seen[0][i][1], seen[1][i][1]) << what;
            }
            Geom2dAPI_InterCurveCurve inter(theirs(a), theirs(b), kOcctTol);
            for (int i = 1; i <= inter.NbPoints(); ++i) {
                gp_Pnt2d q = inter.Point(i);
                bool found = false;
                // Only the unswapped list is searched, because the swapped one has just been
                // compared with it.
                for (auto& st : seen[0]) {
                    double P[2];
                    ag_eval_pt(st[0], A, P);
                    found |= std::hypot(P[0] - q.X(), P[1] - q.Y()) < kMatch;
                }
                EXPECT_TRUE(found) << what << ": missing (" << q.X() << ", " << q.Y() << ")";
                ++compared;
            }
            for (AG_CURVE* c : {A, B}) {
                void* p = c;
                ag_free(&p);
            }
        }
    }
    // Without this count the test would pass even if OpenCASCADE found no points at all in the 320
    // pairs.
    EXPECT_GT(compared, 50) << "the random pairs should meet often enough to say something";
}

TEST_F(OcctIntersectTest, OverlapsComeBackAsTheirEnds)
{
    // Collinear segments, and two arcs of one circle that share a stretch.
    compare({{{-1, -0.5}, {0.6, 0.3}}, {1, 1}, 0}, {{{-0.2, -0.1}, {1.4, 0.7}}, {1, 1}, 0}, "collinear");
    // The segments share the piece from (-0.2, -0.1) to (0.6, 0.3), so two points are expected.
    EXPECT_EQ(last_count, 2);
    EXPECT_TRUE(last_stretch);
    compare(arc(0.1, 0.2, 0.8, 0.2, 1.5), arc(0.1, 0.2, 0.8, 1.0, 1.7), "one circle");
    // The arcs cover angles 0.2 to 1.7 and 1.0 to 2.7 of the same circle, sharing 1.0 to 1.7.
    EXPECT_EQ(last_count, 2);
    EXPECT_TRUE(last_stretch);
}

TEST_F(OcctIntersectTest, TangentTouchIsFoundOnce)
{
    Span line{{{-1, 1.2}, {1, 1.2}}, {1, 1}, 0};
    // The circle's top is at y = 0.7 + 0.5 = 1.2, exactly the line's height. The arc runs from
    // angle 0.3 to 2.8, so it contains pi / 2 and touches at (0.2, 1.2), inside both curves.
    Span top = arc(0.2, 0.7, 0.5, 0.3, 2.5);
    AG_CURVE* A = ours(line);
    AG_CURVE* B = ours(top);
    AG_XCC_HEADER* hdr = ag_xcc_header_new(A, B, 1e-7, nullptr);
    int err = -1;
    ASSERT_EQ(ag_x_bs_bs_special(hdr, &err), 1);
    int n = 0;
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
        ++n;
    EXPECT_EQ(n, 1);
    // The count check above does not stop the test, so an empty result must not be dereferenced.
    if (hdr->ccxd0) {
        EXPECT_NEAR(hdr->ccxd0->A[0], 0.2, 1e-6);
    }
    ag_xcc_header_free(&hdr);
    for (AG_CURVE* c : {A, B}) {
        void* p = c;
        ag_free(&p);
    }
}

}  // namespace
