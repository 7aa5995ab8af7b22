// Knot removal: removing what insertion added gives the spline back, the
// reported error bounds how far the curve moves, periodic splines stay
// periodic, and the knot-vector builders.
#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"

namespace {

using namespace spline_test;
using KnotRemoval = KernelTest;

// Largest coordinate difference of the control points of two splines with
// the same layout.
double cv_difference(const AG_SPLINE* a, const AG_SPLINE* b)
{
    // A rational spline stores its weight after the dim coordinates, so n takes in one more number
    // and weights are compared too. The walk below ends with the shorter list, so a missing node
    // would go unseen here; callers compare spans or knot values as well.
    double worst = 0;
    int n = a->dim + (a->rat ? 1 : 0);
    for (AG_CNODE *p = a->node0, *q = b->node0; p && q; p = p->next, q = q->next)
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, std::fabs(p->Pw[i] - q->Pw[i]));
    return worst;
}

// Walks from node0 and returns the first node within 1e-12 of t, which for a multiple knot is the
// first copy the walk meets. Null means that no node from node0 on has that value, and callers
// store the result in bs->node to choose the knot to remove.
AG_CNODE* node_at(AG_SPLINE* bs, double t)
{
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        if (std::fabs(*q->t - t) < 1e-12)
            return q;
    return nullptr;
}

TEST_F(KnotRemoval, RemovingAnInsertedKnotRestoresTheSpline)
{
    // Both single and repeated insertions are tried, on polynomial splines of two degrees and on
    // the rational circle, whose weights must come back as well.
    struct Row {
        AG_SPLINE* (*build)();
        double t;
        int times;  // how many copies to insert and then remove
    } rows[] = {
        {cubic, 1.1, 1},   {cubic, 0.7, 1},   {cubic, 2.9, 2},       {cubic, 1.5, 2},
        {quintic, 0.4, 1}, {quintic, 2.5, 3}, {unit_circle, 0.5, 1}, {unit_circle, 3.0, 1},
    };
    for (const Row& row : rows) {
        AG_SPLINE *orig = row.build(), *bs = row.build();
        int added = 0;
        // The second argument is the multiplicity to reach, not the number of copies to add, so
        // asking for the present multiplicity plus one adds one copy a pass. For 2.9 with two
        // copies the passes ask for 1, then 2.
        for (int i = 0; i < row.times; ++i)
            added += ag_bs_insert_knot(row.t, ag_knot_mult(node_at(bs, row.t)) + 1, bs, 1e-10);
        ASSERT_EQ(added, row.times) << row.t;
        for (int i = 0; i < row.times; ++i) {
            // A removal takes out the node it was given, so the next copy has to be looked up
            // again before each call.
            bs->node = node_at(bs, row.t);
            double err = -2;
            ASSERT_EQ(ag_bs_remove_knot_err(bs, 1e-12, AG_REMOVE_WITHIN_TOL, &err), 1) << row.t;
            EXPECT_LE(err, 1e-12);
            EXPECT_EQ(ag_check(bs), 0);
        }
        EXPECT_EQ(bs->spans, orig->spans);
        // Knots are compared exactly because removal drops a node and leaves the other knot values
        // alone. Control points are computed anew and so get a tolerance.
        EXPECT_EQ(knot_values(bs), knot_values(orig));
        EXPECT_LE(cv_difference(bs, orig), 1e-12) << row.t;
        ag_free(&orig);
        ag_free(&bs);
    }
}

TEST_F(KnotRemoval, ExactDataComesBackWithToleranceZero)
{
    // Dyadic knots and points keep every step of the inverse exact.
    AG_SPLINE* orig = make(2, {0, 0, 1, 2, 2}, {{0, 0}, {1, 2}, {2, 2}, {4, 0}});
    AG_SPLINE* bs = (AG_SPLINE*)ag_copy(orig);
    // In [0, 1) the blending factors are 0.5 / 1 and 0.5 / 2. The new points are 0.5 (0,0) + 0.5
    // (1,2) = (0.5,1) and 0.75 (1,2) + 0.25 (2,2) = (1.25,2), which doubles hold without rounding.
    ASSERT_EQ(ag_bs_insert_knot(0.5, 1, bs, 0.0), 1);
    bs->node = node_at(bs, 0.5);
    EXPECT_EQ(ag_bs_remove_knot_at_node(bs, 0.0, AG_REMOVE_WITHIN_TOL), 1);
    EXPECT_EQ(ag_bs_compare(bs, orig), 0);
    EXPECT_EQ(cv_difference(bs, orig), 0.0);
    ag_free(&orig);
    ag_free(&bs);
}

// Removal in mode 2 of every interior knot of a spline that needs them: the
// reported error bounds the deviation of the curve at 1000 samples.
TEST_F(KnotRemoval, ReportedErrorBoundsTheDeviation)
{
    for (auto build : {cubic, quintic}) {
        AG_SPLINE* probe = build();
        std::vector<double> interior;
        // Copies of a multiple knot share one double, so comparing pointers takes each interior
        // value once and skips copies of the start knot.
        for (AG_CNODE* q = probe->node0->next; q != probe->noden; q = q->next)
            if (q->t != q->prev->t && q->t != probe->node0->t)
                interior.push_back(*q->t);
        ag_free(&probe);
        for (double u : interior) {
            // Each knot gets a fresh pair of splines, so that one removal does not alter the error
            // measured for the next.
            AG_SPLINE *orig = build(), *bs = build();
            bs->node = node_at(bs, u);
            double err = -1;
            // Test mode with tolerance 0 answers 0 but still reports the error, and that error
            // then serves as the yardstick: half of it must refuse the removal and twice it must
            // accept.
            EXPECT_EQ(ag_bs_remove_knot_err(bs, 0.0, AG_REMOVE_TEST, &err), 0);
            EXPECT_GT(err, 1e-3) << "these knots carry shape";
            EXPECT_EQ(ag_bs_remove_knot_at_node(bs, err / 2, AG_REMOVE_WITHIN_TOL), 0);
            EXPECT_EQ(bs->spans, orig->spans) << "refused removal changes nothing";
            EXPECT_EQ(cv_difference(bs, orig), 0.0);
            EXPECT_EQ(ag_bs_remove_knot_at_node(bs, err * 2, AG_REMOVE_TEST), 1);
            double err2 = -1;
            // The knot is still there after the accepting test above, since that mode removes
            // nothing. The same computation runs on the same data, so the two errors must agree to
            // the last bit.
            ASSERT_EQ(ag_bs_remove_knot_err(bs, 0.0, AG_REMOVE_ALWAYS, &err2), 1);
            EXPECT_EQ(err2, err);
            EXPECT_EQ(bs->spans, orig->spans - 1);
            EXPECT_EQ(ag_check(bs), 0);
            double worst = 0;
            for (int i = 0; i <= 1000; ++i) {
                double t = 3.0 * i / 1000;
                auto a = point(orig, t), b = point(bs, t);
                double d = 0;
                for (size_t k = 0; k < a.size(); ++k)
                    d += (a[k] - b[k]) * (a[k] - b[k]);
                worst = std::max(worst, std::sqrt(d));
            }
            EXPECT_LE(worst, err + 1e-12) << u;
            EXPECT_GT(worst, err / 10) << "the bound is not loose by orders of magnitude";
            ag_free(&orig);
            ag_free(&bs);
        }
    }
}

TEST_F(KnotRemoval, OnlyInteriorKnotsGo)
{
    AG_SPLINE* bs = cubic();
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    // Tolerance 1e9 and forced mode leave the position of the node as the one ground for refusal:
    // the two domain ends and the outermost nodes beyond them.
    for (AG_CNODE* q : {ag_bs_first_node(bs), bs->node0, bs->noden, ag_bs_last_node(bs)}) {
        bs->node = q;
        EXPECT_EQ(ag_bs_remove_knot_at_node(bs, 1e9, AG_REMOVE_ALWAYS), 0);
    }
    EXPECT_EQ(ag_bs_compare(bs, orig), 0);
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(KnotRemoval, RemoveKnotsTakesOutEverythingThatWasInserted)
{
    AG_SPLINE *orig = quintic(), *bs = quintic();
    for (double t : {0.3, 0.6, 1.7, 2.0, 2.8})
        ag_bs_insert_knot(t, 1, bs, 1e-10);
    ag_bs_insert_knot(1.0, 3, bs, 1e-10);
    // The answer 1 says that knots went and is not their count, since several were inserted. A
    // second call on the restored spline answers 0.
    EXPECT_EQ(ag_bs_remove_knots(bs, 1e-9), 1);
    EXPECT_EQ(bs->node, bs->node0);
    EXPECT_EQ(bs->spans, orig->spans);
    EXPECT_EQ(knot_values(bs), knot_values(orig));
    EXPECT_LE(cv_difference(bs, orig), 1e-9);
    EXPECT_EQ(ag_check(bs), 0);
    EXPECT_EQ(ag_bs_remove_knots(bs, 1e-9), 0) << "the original knots carry shape";
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(KnotRemoval, PeriodicSplinesStayPeriodic)
{
    // One knot near the start of [0, 5], one near its end and one in the middle, because the
    // points repeated across the seam must follow the removal in each case.
    for (double t : {0.5, 4.5, 2.5}) {
        AG_SPLINE *orig = periodic_cubic(), *bs = periodic_cubic();
        ASSERT_EQ(ag_bs_insert_knot(t, 1, bs, 1e-10), 1);
        EXPECT_EQ(bs->form, 2);
        bs->node = node_at(bs, t);
        ASSERT_NE(bs->node, nullptr);
        EXPECT_FALSE(ag_bs_node_has_margin(bs));
        EXPECT_EQ(ag_bs_remove_knot_tol(bs, 1e-9, AG_REMOVE_WITHIN_TOL), 1) << t;
        EXPECT_EQ(bs->spans, 5);
        EXPECT_EQ(knot_values(bs), knot_values(orig)) << t;
        EXPECT_LE(cv_difference(bs, orig), 1e-9) << t;
        EXPECT_EQ(ag_bs_closure(bs, 1e-10, 1e-6), 2);
        EXPECT_EQ(ag_check(bs), 0);
        ag_free(&orig);
        ag_free(&bs);
    }
}

TEST_F(KnotRemoval, RemoveKnotsOnAPeriodicSpline)
{
    AG_SPLINE *orig = periodic_cubic(), *bs = periodic_cubic();
    for (double t : {0.25, 2.5, 4.75})
        ASSERT_EQ(ag_bs_insert_knot(t, 1, bs, 1e-10), 1);
    EXPECT_EQ(ag_bs_remove_knots(bs, 1e-9), 1);
    EXPECT_EQ(knot_values(bs), knot_values(orig));
    EXPECT_LE(cv_difference(bs, orig), 1e-9);
    EXPECT_EQ(ag_bs_closure(bs, 1e-10, 1e-6), 2);
    EXPECT_EQ(ag_check(bs), 0);
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(KnotRemoval, PeriodicRemovalBeyondToleranceRepeatsTheChangedPoints)
{
    AG_SPLINE* bs = periodic_cubic();
    bs->node = node_at(bs, 1.0);
    EXPECT_EQ(ag_bs_remove_knot_tol(bs, 1e-9, AG_REMOVE_WITHIN_TOL), 0);
    // The refused call above left bs->node on the knot 1, so it is not set again before the forced
    // removal.
    EXPECT_EQ(ag_bs_remove_knot_tol(bs, 0.0, AG_REMOVE_ALWAYS), 1);
    EXPECT_EQ(bs->spans, 4);
    // With 1 gone the domain knots are 0, 2, 3, 4, 5 and the period is still 5. The outer knots
    // follow from them: 3 - 5 = -2 and 4 - 5 = -1 before, 2 + 5 = 7 and 3 + 5 = 8 after.
    EXPECT_EQ(knot_values(bs), std::vector<double>({-2, -1, 0, 2, 3, 4, 5, 7, 8}));
    AG_CNODE *a = bs->node0, *b = bs->noden;
    // A periodic cubic repeats its first three control points, those from node0 on, at the three
    // nodes from noden on.
    for (int i = 0; i < 3; ++i, a = a->next, b = b->next)
        EXPECT_TRUE(ag_v_equal(a->Pw, b->Pw, 2)) << i;
    EXPECT_EQ(ag_bs_closure(bs, 1e-10, 1e-6), 2);
    EXPECT_EQ(ag_check(bs), 0);
    ag_free(&bs);
}

}  // namespace
