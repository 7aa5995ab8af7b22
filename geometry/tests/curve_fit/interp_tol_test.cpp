// Cubic interpolation thinned to a tolerance: the sample counts of the
// refit, open and periodic thinning that stays within the tolerance of
// every data point and of the full interpolant, the ladder's small cases,
// refits of open, closed and straight splines, local re-interpolation of
// a run of a periodic cubic, the two-point bridge, and the interpolants
// with their memory refused.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/fitting/curve_fit_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using InterpTol = KernelTest;
using curve_fit_test::CpList;
using curve_fit_test::point;
using curve_fit_test::Points;

// Largest distance of dense samples of a from the curve b.
double deviation(AG_SPLINE* a, AG_SPLINE* b, int n = 400)
{
    // Both the first and the last parameter are sampled, 401 points for the default n. The measure
    // is one-sided: a part of b that lies far from a goes unnoticed, so the order of the arguments
    // matters.
    double t0 = *a->node0->t, t1 = *a->noden->t, worst = 0;
    for (int i = 0; i <= n; ++i)
        worst = std::max(worst, curve_fit_test::distance_to(b, point(a, t0 + (t1 - t0) * i / n).data()));
    return worst;
}

double spline_ends_diff(AG_SPLINE* a, AG_SPLINE* b)
{
    // Each spline is evaluated at its own first and last knot, so the two may differ in parameter
    // range and span count. They must agree in dimension, because the coordinate count of a runs
    // the loop.
    double worst = 0;
    auto a0 = point(a, *a->node0->t), b0 = point(b, *b->node0->t);
    auto a1 = point(a, *a->noden->t), b1 = point(b, *b->noden->t);
    for (size_t k = 0; k < a0.size(); ++k)
        worst = std::max({worst, std::fabs(a0[k] - b0[k]), std::fabs(a1[k] - b1[k])});
    return worst;
}

Points wave(int n)
{
    // u runs from 0 to 6 with both ends included, which takes an n of at least 2, since n - 1 is
    // the divisor.
    Points pts;
    for (int i = 0; i < n; ++i) {
        double u = 6.0 * i / (n - 1);
        pts.push_back({u, std::sin(u) + 0.2 * std::cos(3 * u)});
    }
    return pts;
}

TEST_F(InterpTol, RefitSampleCounts)
{
    // The count jumps at exact doubles, so each limit is probed with nextafter: 0.1 itself gives 5
    // and the next double above it 17, while 0.0001 gives 5000 and the double just below it 1025.
    EXPECT_EQ(ag_bs_refit_samples(0.1), 5);
    EXPECT_EQ(ag_bs_refit_samples(std::nextafter(0.1, 1.0)), 17);
    EXPECT_EQ(ag_bs_refit_samples(std::nextafter(0.0001, 0.0)), 1025);
    EXPECT_EQ(ag_bs_refit_samples(0.0001), 5000);
}

TEST_F(InterpTol, ThinningStaysWithinTheTolerance)
{
    for (int n : {30, 300, 1200}) {
        Points pts = wave(n);
        CpList list(pts);
        for (double tol : {1e-2, 1e-4}) {
            // Starting at -1 makes the 0 expected below proof that the call wrote err.
            int err = -1;
            AG_SPLINE* bs = ag_bs_interp_cubic_tol(list.get(), tol, nullptr, 0, nullptr, 0, 0, &err);
            ASSERT_NE(bs, nullptr);
            EXPECT_EQ(err, 0);
            // One span between each two neighbouring points makes n - 1 spans, 29 for 30 points.
            // Thinning may end with fewer but not with more.
            EXPECT_LE(bs->spans, n - 1) << n << " " << tol;
            double worst = 0;
            for (auto& P : pts)
                worst = std::max(worst, curve_fit_test::distance_to(bs, P.data()));
            EXPECT_LT(worst, tol) << n << " " << tol;
            int e = 0;
            // The full interpolant is a second reference: a thinned curve can pass close to every
            // data point and still swing out between two of them, which the loop over pts cannot
            // see.
            AG_SPLINE* full = ag_bs_interp_cubic(list.get(), nullptr, 0, nullptr, 0, 0, &e);
            EXPECT_LT(deviation(bs, full), tol) << n << " " << tol;
            EXPECT_LT(spline_ends_diff(bs, full), 1e-15) << "the ends are the data's";
            ag_bs_free((void**)&full);
            ag_bs_free((void**)&bs);
        }
    }
}

TEST_F(InterpTol, PeriodicThinning)
{
    Points pts;
    for (int i = 0; i <= 120; ++i) {
        double u = 2 * M_PI * i / 120;
        pts.push_back({2 * std::cos(u) + 0.3 * std::cos(3 * u), std::sin(u), 0.2 * std::sin(2 * u)});
    }
    // In doubles sin(2 * M_PI) is about -2.4e-16 and not 0, so the last point is copied from the
    // first to close the ring exactly.
    pts.back() = pts.front();
    CpList list(pts);
    int err = -1;
    AG_SPLINE* bs = ag_bs_interp_periodic_tol(list.get(), 1e-3, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bs->form, 2);
    // The 121 points, the last repeating the first, bound 120 intervals, so a smaller span count
    // shows that points were really thinned out.
    EXPECT_LT(bs->spans, 120);
    EXPECT_EQ(ag_bs_form(bs), 2);
    double worst = 0;
    for (auto& P : pts)
        worst = std::max(worst, curve_fit_test::distance_to(bs, P.data()));
    EXPECT_LT(worst, 1e-3);
    ag_bs_free((void**)&bs);
}

TEST_F(InterpTol, SmallListsAndTheirLadder)
{
    // Three points: the interpolant has two spans, no more than the start.
    CpList three({{0, 0}, {1, 1}, {2, 0}});
    int err = -1;
    AG_SPLINE* bs = ag_bs_interp_cubic_tol(three.get(), 1e-9, nullptr, 0, nullptr, 0, 0, &err);
    int e = 0;
    AG_SPLINE* full = ag_bs_interp_cubic(three.get(), nullptr, 0, nullptr, 0, 0, &e);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->spans, 2);
    // The difference must be exactly 0, not merely small: with so few points the tolerance changes
    // nothing and the control points are those of the plain interpolant.
    EXPECT_EQ(curve_fit_test::max_cv_diff(bs, full), 0);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&full);
    // Points on a line: one pass, the two starting spans kept.
    Points line;
    for (int i = 0; i < 8; ++i)
        line.push_back({i * 1.0, i * 0.5});
    CpList straight(line);
    // Eight points have seven intervals between them, but a straight run already meets the
    // tolerance with two spans, so no span is added.
    bs = ag_bs_interp_cubic_tol(straight.get(), 1e-6, nullptr, 0, nullptr, 0, 0, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->spans, 2);
    ag_bs_free((void**)&bs);
    // The list starts at (0, 0) and ends at (2, 0), so it does not close, and the periodic
    // interpolant answers null.
    EXPECT_EQ(ag_bs_interp_periodic(three.get(), 0, &err), nullptr);
}

TEST_F(InterpTol, RefitOpenClosedAndStraightSplines)
{
    Points pts = wave(40);
    CpList list(pts);
    int err = 0;
    AG_SPLINE* src = ag_bs_interp_cubic(list.get(), nullptr, 0, nullptr, 0, 0, &err);
    AG_SPLINE* bs = ag_bs_refit_cubic(src, 1e-3, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    // The source is the curve being sampled, so no stretch of it can be missed by the refit
    // without showing up here.
    EXPECT_LT(deviation(src, bs), 1e-3);
    EXPECT_LT(bs->spans, src->spans);
    ag_bs_free((void**)&bs);
    // A tolerance of zero yields null while err stays 0, so a caller has to test the pointer and
    // not just the code.
    EXPECT_EQ(ag_bs_refit_cubic(src, 0, &err), nullptr);
    EXPECT_EQ(err, 0);
    ag_bs_free((void**)&src);

    Points ring;
    for (int i = 0; i <= 16; ++i)
        ring.push_back({std::cos(M_PI * i / 8), 0.5 * std::sin(M_PI * i / 8)});
    ring.back() = ring.front();
    CpList closed(ring);
    AG_SPLINE* loop = ag_bs_interp_periodic(closed.get(), 0, &err);
    bs = ag_bs_refit_cubic(loop, 1e-3, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->form, 2) << "a closed spline refits as a periodic cubic";
    EXPECT_LT(deviation(loop, bs), 1e-3);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&loop);

    const double a[2] = {0, 0}, b[2] = {3, 4};
    AG_SPLINE* seg = ag_bs_line(a, b, 2);
    bs = ag_bs_refit_cubic(seg, 0.5, &err);
    ASSERT_NE(bs, nullptr);
    // The segment is 5 long and the tolerance 0.5, yet the refit must lie on it to rounding: a
    // straight source does not use up the tolerance.
    EXPECT_LT(deviation(seg, bs), 1e-12);
    ag_bs_free((void**)&bs);
    ag_bs_free((void**)&seg);
}

TEST_F(InterpTol, RunsOfAPeriodicCubicAreReinterpolated)
{
    Points ring;
    for (int i = 0; i <= 12; ++i)
        ring.push_back({std::cos(M_PI * i / 6), std::sin(M_PI * i / 6)});
    ring.back() = ring.front();
    // a and b are the indices of the run's first and last point, and b below a means that the run
    // passes through the seam. The cases cover a run inside the ring, one across the seam, the
    // whole ring from two different starts, and a single point.
    struct Case {
        int a, b, chord;
    } cases[] = {{3, 5, 0}, {3, 5, 1}, {10, 1, 0}, {10, 1, 1}, {0, 11, 1}, {4, 3, 1}, {6, 6, 0}};
    for (const Case& c : cases) {
        CpList closed(ring);
        int err = -1;
        AG_SPLINE* bs = ag_bs_interp_periodic(closed.get(), 0, &err);
        ASSERT_NE(bs, nullptr);
        const int s = bs->spans;
        // The knot of the run's last point and the period are read before the call, because a run
        // with chord set may move knots.
        double t_last = *curve_fit_test::knot_at(bs, c.b), period = *bs->noden->t - *bs->node0->t;
        // With 12 spans the run from 10 to 1 has 12 + 1 - 10 + 1 = 4 points: 10, 11, 0 and 1. The
        // run from 4 to 3 comes to 12, the whole ring.
        int n = c.b >= c.a ? c.b - c.a + 1 : s + c.b - c.a + 1;
        Points fresh;
        for (int k = 0; k < n; ++k) {
            int i = (c.a + k) % s;
            // The point is scaled by 1.3 and 1.1, and the 0.05 * k makes it drift along the run,
            // so the new positions are not just a stretched copy of the ring.
            fresh.push_back({1.3 * std::cos(M_PI * i / 6), 1.1 * std::sin(M_PI * i / 6) + 0.05 * k});
        }
        CpList pts(fresh);
        // The record holds the address of err and the first node of the list, so both must outlive
        // the call. The spline is changed in place and the outcome comes back through err alone.
        AG_REINTERP rec = {bs, c.a, c.b, c.chord, pts.get()->cp1, &err};
        ag_bs_reinterp_points(&rec);
        EXPECT_EQ(err, 0);
        for (int k = 0; k < n; ++k) {
            // The knot is looked up again after the call, since the point has to be met at the
            // knot's present value.
            int i = (c.a + k) % s;
            auto P = point(bs, *curve_fit_test::knot_at(bs, i));
            EXPECT_NEAR(P[0], fresh[k][0], 1e-12) << c.a << " " << c.b << " " << k;
            EXPECT_NEAR(P[1], fresh[k][1], 1e-12) << c.a << " " << c.b << " " << k;
        }
        // Points away from the run stay where they were (the neighbours of
        // its ends share changed control points or knots).
        if (n + 5 <= s) {
            // For the run from 3 to 5 this is point 8. For the run from 10 to 1 it is 4, past the
            // seam, three beyond one end and six before the other.
            int i = (c.b + 3) % s;
            auto P = point(bs, *curve_fit_test::knot_at(bs, i));
            EXPECT_NEAR(P[0], ring[i][0], 1e-12);
            EXPECT_NEAR(P[1], ring[i][1], 1e-12);
        }
        EXPECT_NEAR(*bs->noden->t - *bs->node0->t, period, 1e-12) << "the period is kept";
        // This applies to the runs 0 to 11 and 4 to 3 with chord set, where every point of the
        // ring is replaced and the last one is the anchor for the new knots.
        if (c.chord && n == s) {
            EXPECT_NEAR(*curve_fit_test::knot_at(bs, c.b), t_last, 1e-12) << "the run's last point keeps its knot";
        }
        // Still periodic: the wrapped control points repeat the first.
        EXPECT_EQ(curve_fit_test::max_wrap_diff(bs), 0);
        ag_bs_free((void**)&bs);
    }
}

TEST_F(InterpTol, BridgeWithEndsPerpendicularToAxes)
{
    const double P0[3] = {0, 0, 0}, P1[3] = {2, 0, 1}, A0[3] = {0, 0, 1}, A1[3] = {1, 0, 0};
    int err = -1;
    AG_SPLINE* bs = ag_bs_bridge_perp(P0, P1, A0, A1, &err);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(err, 0);
    double T[3];
    // The bridge is evaluated at 0 and 1, its two ends. The start must leave at right angles to
    // A0, the z axis, and the end arrive at right angles to A1, the x axis.
    ag_eval_unit_tan(0, bs, T);
    EXPECT_NEAR(ag_v_dot(T, A0, 3), 0, 1e-15);
    ag_eval_unit_tan(1, bs, T);
    EXPECT_NEAR(ag_v_dot(T, A1, 3), 0, 1e-15);
    AG_CNODE* q = bs->node0;
    double l0 = ag_v_dist(q->Pw, q->next->Pw, 3), l1 = ag_v_dist(q->next->Pw, q->next->next->Pw, 3);
    EXPECT_NEAR(l0, l1, 1e-14) << "equal legs";
    ag_bs_free((void**)&bs);
    // Two equal end points leave no chord to bridge, which is answered with null and code 1.
    EXPECT_EQ(ag_bs_bridge_perp(P0, P0, A0, A1, &err), nullptr);
    EXPECT_EQ(err, 1);
    // This axis equals P1 - P0, so it is parallel to the chord, and the bridge is refused with the
    // same code.
    const double along[3] = {2, 0, 1};
    EXPECT_EQ(ag_bs_bridge_perp(P0, P1, along, A1, &err), nullptr);
    EXPECT_EQ(err, 1);
}

// Knots then control points of a spline.
std::vector<double> knots_and_cvs(AG_SPLINE* bs)
{
    // A node without a knot is recorded as NAN, which is unequal even to itself, so a comparison
    // of two such lists fails instead of passing over it. Only dim values per control point are
    // taken, which leaves out a weight stored after them.
    std::vector<double> out;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        out.push_back(q->t ? *q->t : NAN);
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        out.insert(out.end(), q->Pw, q->Pw + bs->dim);
    return out;
}

// With each request refused in turn, every interpolant answers its whole
// spline or null (with its own memory code where it has one): none hands
// back a spline whose knots or control points a
// refused knot vector or solve left unset (the periodic solve and the
// knot builders once went on without their work memory).
TEST_F(InterpTol, RefusedMemoryGivesTheWholeInterpolantOrAnError)
{
    Points ring, wavy = wave(40);
    for (int i = 0; i <= 24; ++i) {
        double u = 2 * M_PI * i / 24;
        ring.push_back({2 * std::cos(u) + 0.3 * std::cos(3 * u), std::sin(u), 0.2 * std::sin(2 * u)});
    }
    ring.back() = ring.front();
    struct Row {
        const char* name;
        const Points* pts;
        std::function<AG_SPLINE*(AG_CP_LIST*, int*)> make;
        // With 4 here, a null with err 0 or 4 is turned into 1, the one code the check accepts as
        // a refusal, and a null with err 3 into -1, which fails. With 0 here, only a null without
        // a code is accepted.
        int memory_code;  // the entry's own err for memory run out, or 0
    };
    const Row rows[] = {
        {"periodic, chord length", &ring, [](AG_CP_LIST* l, int* e) { return ag_bs_interp_periodic(l, 0, e); }, 0},
        {"periodic, centripetal", &ring, [](AG_CP_LIST* l, int* e) { return ag_bs_interp_periodic(l, 2, e); }, 0},
        {"periodic within a tolerance", &ring,
         [](AG_CP_LIST* l, int* e) { return ag_bs_interp_periodic_tol(l, 1e-3, 0, e); }, 4},
        {"open, four-point ends", &wavy,
         [](AG_CP_LIST* l, int* e) { return ag_bs_interp_cubic(l, nullptr, 1, nullptr, 1, 0, e); }, 0},
        {"open within a tolerance", &wavy,
         [](AG_CP_LIST* l, int* e) { return ag_bs_interp_cubic_tol(l, 1e-3, nullptr, 0, nullptr, 0, 0, e); }, 4},
        {"a run of a periodic cubic re-interpolated", &ring,
         [](AG_CP_LIST* l, int* e) {
             AG_SPLINE* bs = ag_bs_interp_periodic(l, 0, e);
             if (!bs)
                 return bs;
             // On 24 spans the run from 20 to 3 crosses the seam and has 24 + 3 - 20 + 1 = 8
             // points, which are taken from the start of the same list.
             AG_REINTERP rec = {bs, 20, 3, 1, l->cp1, e};
             ag_bs_reinterp_points(&rec);
             // Code 2 means the run ran out of memory, so the spline is given up. The return below
             // relies on ag_bs_free clearing the pointer. With another code the spline is handed
             // on and its contents are compared.
             if (*e == 2)
                 ag_bs_free((void**)&bs);
             return bs;
         },
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list is built anew before each try and deleted after it, so no try sees what an
        // earlier one left behind.
        CpList* list = nullptr;
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            [&] { list = new CpList(*row.pts); },
            [&](int* err) {
                AG_SPLINE* bs = row.make(list->get(), err);
                if (bs) {
                    // Only a whole spline may come back, whatever it reports.
                    *err = 0;
                    std::vector<double> got = knots_and_cvs(bs);
                    ag_bs_free((void**)&bs);
                    return got;
                }
                // Null is each entry's answer for memory run out; its
                // own memory code may come with it.
                *err = !*err || *err == row.memory_code ? 1 : -1;
                return std::vector<double>();
            },
            [&] {
                delete list;
                list = nullptr;
            },
            [](int e) { return e == 1; }, 0.0, kernel_test::refusing_alloc, &refusals);
        // Without this check a row would also pass if no request had ever reached the refusing
        // allocator.
        EXPECT_GT(refusals, 0);
    }
}

}  // namespace

TEST_F(InterpTol, ASplineThatCannotBeEvaluatedIsNeitherRefitNorReknotted)
{
    // The refit samples the spline, the chord-length run its neighbours:
    // each says so once instead of going on with points never written.
    Points pts = wave(40);
    CpList list(pts);
    int err = 0;
    AG_SPLINE* src = unreadable_spline::make_unreadable(ag_bs_interp_cubic(list.get(), nullptr, 0, nullptr, 0, 0, &err));
    {
        // The recording is confined to this block, so it has ended before the spline is freed.
        heard_errors::Recording heard;
        EXPECT_EQ(ag_bs_refit_cubic(src, 1e-3, &err), nullptr);
        EXPECT_EQ(err, 3);
        heard_errors::expect_one_report_if(true, AG_FIT_SAMPLE_ERR);
    }
    ag_bs_free((void**)&src);

    Points ring;
    for (int i = 0; i <= 12; ++i)
        ring.push_back({std::cos(M_PI * i / 6), std::sin(M_PI * i / 6)});
    ring.back() = ring.front();
    CpList closed(ring);
    AG_SPLINE* bs = unreadable_spline::make_unreadable(ag_bs_interp_periodic(closed.get(), 0, &err));
    // The knots and control points are copied before the call, because a run that fails must leave
    // the spline exactly as it was.
    std::vector<double> before = knots_and_cvs(bs);
    CpList fresh(Points{{1.2, 0.6}, {0.7, 1.1}, {0.1, 1.3}});
    {
        heard_errors::Recording heard;
        AG_REINTERP rec = {bs, 3, 5, 1, fresh.get()->cp1, &err};
        ag_bs_reinterp_points(&rec);
        EXPECT_EQ(err, 3);
        heard_errors::expect_one_report_if(true, AG_FIT_SAMPLE_ERR);
    }
    EXPECT_EQ(knots_and_cvs(bs), before);
    ag_bs_free((void**)&bs);
}
