// Monotone pieces of pedges: after the chain pass every spline runs one way
// in u and in v (dense samples), the pieces trace the original curve, and
// the cuts sit where the closed forms put them (a parabola's vertex, a
// reversing breakpoint, a rational span's turning point); straight and
// already monotone curves and edges without pedges are only marked, and a
// polygon that turns where the curve does not is refined until it runs one
// way. Polygon codes, the refinement's failure, and knots that are turning
// points as tables.
#include <cmath>
#include <vector>

#include "geometry/ag_uv_trim.h"
#include "geometry/tests/kernel_fixture.h"
#include "geometry/tests/refusing_alloc.h"
#include "geometry/tests/topology/uv_loop_fixtures.h"

namespace {

using MonotonePedges = KernelTest;

std::vector<int>& recorded_errors()
{
    static std::vector<int> codes;
    return codes;
}

void record_error(int code, int a, int b, int, int*)
{
    recorded_errors().insert(recorded_errors().end(), {code, a, b});
}

// 1 rising, -1 falling, 0 constant, 2 turning, over dense samples.
int run_of(AG_SPLINE* bs, int k)
{
    double d[2], P[2], prev = 0;
    ag_bs_domain(bs, d);
    int dir = 0;
    for (int i = 0; i <= 400; ++i) {
        ag_eval_pt(d[0] + (d[1] - d[0]) * i / 400, bs, P);
        if (i > 0) {
            double step = P[k] - prev;
            int s = step > 1e-12 ? 1 : step < -1e-12 ? -1 : 0;
            if (s && dir && s != dir)
                return 2;
            if (s)
                dir = s;
        }
        prev = P[k];
    }
    return dir;
}

struct Result {
    int pieces;
    std::vector<double> cuts;
    int spans = 0;
};

// Runs the pass on a one-edge loop of the curve; checks monotony and that
// the pieces trace the original.
Result run(AG_CURVE* crv)
{
    AG_CURVE* orig = ag_crv_copy(crv, nullptr);
    AG_BOUNDARY* b = uv_test::loop({crv}, 0, nullptr);
    AG_SURFACE* plane = uv_test::plane_srf(-5, 5);
    int err = -1;
    b->te0->mono = 0;
    ag_te_chain_monotone(b->te0, b->te0, plane, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(b->te0->mono, 1);
    Result r{crv->nbs, {}};
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        EXPECT_NE(run_of(bs, 0), 2) << "piece " << i;
        EXPECT_NE(run_of(bs, 1), 2) << "piece " << i;
        // From degree 3 on the polygon of every span runs one way too.
        for (AG_CNODE* q = bs->node0; bs->degree >= 3 && q != bs->noden; q = q->next)
            for (int k = 0; k < 2 && *q->next->t > *q->t; ++k)
                EXPECT_NE(ag_cv_monotone_dir(bs->degree, 1e-10, bs, q, k), 0) << "piece " << i << " at " << *q->t;
        r.spans += bs->spans;
        if (i > 0)
            r.cuts.push_back(*bs->node0->t);
    }
    double d[2];
    ag_crv_get_domain(orig, d);
    for (int i = 0; i <= 50; ++i) {
        double t = d[0] + (d[1] - d[0]) * i / 50, P[2], Q[2];
        ag_eval_pt(t, orig, P);
        ag_eval_pt(t, crv, Q);
        EXPECT_NEAR(P[0], Q[0], 1e-12);
        EXPECT_NEAR(P[1], Q[1], 1e-12);
    }
    ag_free(&orig);
    ag_free(&b);
    ag_free(&plane);
    return r;
}

TEST_F(MonotonePedges, CutsWhereCoordinatesTurn)
{
    using uv_test::make_spline;
    // u rises and falls back: the parabola's vertex at t = 0.5.
    Result parabola = run(ag_crv_from_bs(make_spline({2, {0, 0, 1, 1}, {0, 0, 2, 1, 0, 2}, false})));
    ASSERT_EQ(parabola.pieces, 2);
    EXPECT_NEAR(parabola.cuts[0], 0.5, 1e-12);
    // A polyline whose v turns back at its middle knot.
    Result corner = run(ag_crv_from_bs(make_spline({1, {0, 1, 2}, {0, 0, 1, 1, 2, 0}, false})));
    ASSERT_EQ(corner.pieces, 2);
    EXPECT_EQ(corner.cuts[0], 1.0);
    // A half circle of two rational spans: v turns at the breakpoint.
    const double w = std::sqrt(0.5);
    Result half = run(
        ag_crv_from_bs(make_spline({2, {0, 0, 1, 1, 2, 2}, {1, 0, 1, 1, 1, w, 0, 1, 1, -1, 1, w, -1, 0, 1}, true})));
    ASSERT_EQ(half.pieces, 2);
    EXPECT_EQ(half.cuts[0], 1.0);
    // One rational span whose u turns inside, off its middle by the
    // weights: the cut is where u is largest.
    AG_SPLINE* lop = make_spline({2, {0, 0, 1, 1}, {0, 0, 1, 2, 1, 3, 0, 2, 1}, true});
    double best = -1, best_t = 0;
    for (int i = 0; i <= 200000; ++i) {
        double t = i / 200000.0, P[2];
        ag_eval_pt(t, lop, P);
        if (P[0] > best)
            best = P[0], best_t = t;
    }
    Result r = run(ag_crv_from_bs(lop));
    ASSERT_EQ(r.pieces, 2);
    EXPECT_NEAR(r.cuts[0], best_t, 1e-5);
    // A cubic turning in both coordinates at different places: two cuts.
    Result s = run(ag_crv_from_bs(make_spline({3, {0, 0, 0, 1, 1, 1}, {0, 0, 3, 1, -1, 3, 1, 1}, false})));
    EXPECT_EQ(s.pieces, 1 + int(s.cuts.size()));
    EXPECT_GE(s.cuts.size(), 2u);
}

TEST_F(MonotonePedges, AlreadyMonotoneIsOnlyMarked)
{
    using uv_test::make_spline;
    EXPECT_EQ(run(ag_crv_from_bs(uv_test::segment(0, 0, 1, 2, 0, 1))).pieces, 1);
    // A cubic whose control polygon wiggles in v while the curve rises:
    // one piece, its span halved until every polygon rises.
    Result wiggle = run(ag_crv_from_bs(make_spline({3, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 0.6, 2, 0.4, 3, 1}, false})));
    EXPECT_EQ(wiggle.pieces, 1);
    EXPECT_GT(wiggle.spans, 1);
    // The rational quarter circle of the loop fixtures' round hole.
    AG_CURVE* circle = uv_test::circle(0, 0, 1, false);
    int quarters = circle->nbs;
    EXPECT_EQ(run(circle).pieces, quarters);
    // An edge without a pedge is marked too.
    AG_TEDGE* bare = ag_te_new(nullptr, nullptr, nullptr, nullptr, 0.0, 0, -1, 0, nullptr, 0.0, nullptr);
    int err = -1;
    ag_te_chain_monotone(bare, bare, nullptr, &err);
    EXPECT_EQ(bare->mono, 1);
    ag_te_release(&bare);
}

TEST_F(MonotonePedges, ParityOnALoopMadeMonotone)
{
    // A lens: a parabola bulging to u = 1 and the straight side back.
    AG_CURVE* bulge = ag_crv_from_bs(uv_test::make_spline({2, {0, 0, 1, 1}, {0, 0, 2, 1, 0, 2}, false}));
    AG_BOUNDARY* b = uv_test::loop({bulge, ag_crv_from_bs(uv_test::segment(0, 2, 0, 0, 0, 1))}, 0, nullptr);
    AG_FACE* face = ag_face_new(nullptr, nullptr, nullptr, uv_test::plane_srf(-5, 5), 0, 0, b);
    int err = 0;
    ag_te_chain_monotone(b->te0, b->te0->next, face->srf, &err);
    ASSERT_EQ(err, 0);
    auto polys = uv_test::polygons(face, 200);
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            double u = -0.2 + 1.4 * i / 40, v = -0.2 + 2.4 * j / 40;
            if (uv_test::polygon_distance(polys, u, v) < 1e-3)
                continue;
            EXPECT_EQ(ag_face_pt_in(face, u, v, &err), uv_test::polygon_parity(polys, u, v)) << u << " " << v;
        }
    ag_free(&face);
}

TEST_F(MonotonePedges, PolygonDirectionCodes)
{
    using uv_test::make_spline;
    // Control points (u, v): u 0, 1, 1 + 1e-11, 3 rises (a step within the
    // tolerance is flat); v 0, 0, 0, 0 is flat; a turn is 0.
    AG_SPLINE* bs = make_spline({3, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 0, 1 + 1e-11, 0, 3, 0}, false});
    EXPECT_EQ(ag_cv_monotone_dir(3, 1e-10, bs, bs->node0, 0), 1);
    EXPECT_EQ(ag_cv_monotone_dir(3, 1e-10, bs, bs->node0, 1), 2);
    AG_SPLINE* down = make_spline({3, {0, 0, 0, 1, 1, 1}, {3, 1, 2, 0.5, 1, 0.2, 0, 0.7}, false});
    EXPECT_EQ(ag_cv_monotone_dir(3, 1e-10, down, down->node0, 0), -1);
    EXPECT_EQ(ag_cv_monotone_dir(3, 1e-10, down, down->node0, 1), 0);
    EXPECT_EQ(ag_cv_monotone_dir(2, 1e-10, down, down->node0, 1), -1) << "the first three only";
    // Rational control points count in Cartesian form: (2, 2) with weight 2
    // is (1, 1), between (0, 0) and (2, 2).
    AG_SPLINE* rat = make_spline({2, {0, 0, 1, 1}, {0, 0, 1, 1, 1, 0.5, 2, 2, 1}, true});
    EXPECT_EQ(ag_cv_monotone_dir(2, 1e-10, rat, rat->node0, 0), 1);
    ag_free(&bs);
    ag_free(&down);
    ag_free(&rat);
}

// A curve that turns inside its span cannot have its polygon made monotone
// (only rounding flattens the steps at the turn, some 30 levels down):
// started two levels short of the limit, the refinement gives up at 32
// levels with 6085 (detail 1), each level above reporting 6085 (detail 2);
// the spline is left as it was, its nodes the same (they once kept the
// knots inserted so far).
TEST_F(MonotonePedges, RefiningATurningCurveStopsAtTheLevelLimit)
{
    recorded_errors().clear();
    ag_set_error_fn(record_error);
    AG_SPLINE* bs = uv_test::make_spline({3, {0, 0, 0, 1, 1, 1}, {0, 0, 2, 1, -1, 2, 1, 3}, false});
    AG_SPLINE* orig = ag_bs_copy(bs, nullptr, nullptr);
    std::vector<AG_CNODE*> nodes;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        nodes.push_back(q);
    int err = 0;
    EXPECT_EQ(ag_pbs_refine_monotone(bs->node0, bs->noden, bs, 1e-10, 30, &err), -1);
    EXPECT_EQ(recorded_errors(), (std::vector<int>{6085, 1, 904, 6085, 2, 904, 6085, 2, 904}));
    EXPECT_EQ(ag_compare(bs, orig), 0);
    std::vector<AG_CNODE*> after;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        after.push_back(q);
    EXPECT_EQ(after, nodes);
    EXPECT_EQ(ag_check(bs), 0);
    ag_set_error_fn(nullptr);
    ag_free(&bs);
    ag_free(&orig);
}

// Refused memory at each request in turn: the wiggling cubic's polygon is
// refined whole, or the refinement fails with the spline and its nodes as
// they were (it once kept the levels made before the refusal).
TEST_F(MonotonePedges, ARefusedRefinementLeavesTheSplineAsItWas)
{
    AG_SPLINE* bs = nullptr;
    std::vector<AG_CNODE*> nodes;
    long refusals = 0;
    kernel_test::expect_error_or_whole(
        [&] {
            bs = uv_test::make_spline(
                {3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 1, 0.6, 2, 0.4, 3, 1, 4, 0.9, 5, 0.8, 6, 0.5}, false});
            nodes.clear();
            for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
                nodes.push_back(q);
        },
        [&](int* err) {
            AG_SPLINE* orig = ag_bs_copy(bs, nullptr, nullptr);
            int e = 0;
            *err = ag_pbs_refine_monotone(bs->node0, bs->noden, bs, 1e-10, 0, &e) != 0;
            std::vector<double> got;
            for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next) {
                got.push_back(*q->t);
                if (q->Pw)
                    got.insert(got.end(), q->Pw, q->Pw + 2);
            }
            if (*err) {
                EXPECT_EQ(ag_compare(bs, orig), 0);
                std::vector<AG_CNODE*> after;
                for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
                    after.push_back(q);
                EXPECT_EQ(after, nodes);
            }
            ag_free(&orig);
            return got;
        },
        [&] { ag_free(&bs); }, [](int e) { return e > 0; }, 0.0, kernel_test::refusing_alloc, &refusals);
    EXPECT_GT(refusals, 0);
}

// The search for where a spline turns refines the polygon before the turn:
// the wiggling cubic followed by a span on which v falls back.
TEST_F(MonotonePedges, TheMonotoneEndRefinesThePolygonBeforeIt)
{
    AG_SPLINE* bs = uv_test::make_spline(
        {3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 1, 0.6, 2, 0.4, 3, 1, 4, 0.9, 5, 0.8, 6, 0.5}, false});
    int err = -1;
    EXPECT_EQ(ag_pbs_monotone_end(bs, &err), 1.0);
    EXPECT_EQ(err, 0);
    EXPECT_GT(bs->spans, 2);
    for (AG_CNODE* q = bs->node0; *q->t < 1.0; q = q->next) {
        if (*q->next->t > *q->t) {
            EXPECT_EQ(ag_cv_monotone_dir(3, 1e-10, bs, q, 1), 1) << *q->t;
        }
    }
    ag_free(&bs);
}

// Knots that are turning points of the polygon: only a full-multiplicity
// interior knot between polygons that run one way each and do not reverse
// keeps the pieces monotone.
TEST_F(MonotonePedges, KnotsThatKeepThePolygonMonotone)
{
    using uv_test::make_spline;
    const double w = std::sqrt(0.5);
    // A half circle of two rational quadratics: v turns at the double knot.
    AG_SPLINE* half = make_spline({2, {0, 0, 1, 1, 2, 2}, {1, 0, 1, 1, 1, w, 0, 1, 1, -1, 1, w, -1, 0, 1}, true});
    // Two quadratics rising in u and v through a double knot.
    AG_SPLINE* rising = make_spline({2, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 0.5, 2, 1, 3, 2, 4, 4}, false});
    // A quadratic with a simple knot, v turning at it.
    AG_SPLINE* simple = make_spline({2, {0, 0, 1, 2, 2}, {0, 0, 1, 1, 2, 1, 3, 0}, false});
    AG_SPLINE* line = uv_test::segment(0, 0, 1, 1, 0, 1);
    auto knot_at = [](AG_SPLINE* bs, double t) {
        AG_CNODE* q = bs->node0;
        while (*q->t != t)
            q = q->next;
        return q;
    };
    struct Row {
        const char* name;
        AG_SPLINE* bs;
        AG_CNODE* node;
        int keeps;
    } rows[] = {
        {"v turns at the double knot", half, knot_at(half, 1), 0},
        {"the same knot's other node", half, knot_at(half, 1)->next, 0},
        {"rising through the double knot", rising, knot_at(rising, 1), 1},
        {"below full multiplicity", simple, knot_at(simple, 1), 1},
        {"the start", half, half->node0, 1},
        {"the end", half, half->noden, 1},
        {"degree 1", line, line->noden, 1},
        {"no spline", nullptr, nullptr, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ag_pbs_knot_keeps_monotone(r.bs, r.node), r.keeps) << r.name;
    ag_free(&half);
    ag_free(&rising);
    ag_free(&simple);
    ag_free(&line);
}

}  // namespace
