// The pieces under the curve/curve drivers: box trees of curve pieces and
// their lifetimes, the point-near-curve test, the data-point ring of a
// spline/spline intersection, the closest-approach iteration, capsule pair
// classes, and the pass into the light point list with its sort.
#include <cmath>
#include <functional>

#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/curve_curve/ag_cci.h"
#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/refusing_alloc.h"

using namespace intersect_test;
using spline_test::make;

namespace {

class BoxTreeTest : public KernelTest {
protected:
    void TearDown() override
    {
        if (crv)
            free_curve(crv);
        KernelTest::TearDown();
    }
    AG_CURVE* crv = nullptr;
};

TEST_F(BoxTreeTest, OneSpanCurveIsALeafAtOnce)
{
    crv = segment({0, 0}, {1, 1});
    AG_BOX_TREE* root = ag_box_tree_node_new(crv);
    AG_BOX_TREE* nodes[2] = {nullptr, nullptr};
    int count = 0;
    EXPECT_EQ(ag_box_tree_split(root, &count, nodes, 2), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(nodes[0], root);
    ag_box_tree_free(&root, 2);
    EXPECT_EQ(root, nullptr);
}

TEST_F(BoxTreeTest, ThreeSplinesSplitTwoAndOneAndRunsSkipEmptySpans)
{
    crv = segment({0, 0}, {1, 0}, 0, 1);
    ag_crv_append_bs(crv, make(1, {1, 2}, {{1, 0}, {2, 1}}));
    // Five spans of nonzero length with a double and a triple knot.
    ag_crv_append_bs(crv,
                     make(3, {2, 2, 2, 3, 3, 4, 5, 5, 5, 6, 7, 7, 7},
                          {{2, 1}, {3, 2}, {4, 0}, {5, 1}, {6, 2}, {7, 0}, {8, 1}, {9, 2}, {10, 0}, {11, 1}, {12, 2}}));
    AG_BOX_TREE* root = ag_box_tree_node_new(crv);
    EXPECT_EQ(root->item->node, nullptr);
    EXPECT_EQ(root->item->n, 3);
    AG_BOX_TREE* kids[2];
    int count = 0;
    ASSERT_EQ(ag_box_tree_split(root, &count, kids, 2), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(kids[0]->item->n, 2);
    EXPECT_EQ(kids[0]->item->node, nullptr);
    AG_SPLINE* third = crv->bs0->next->next;
    EXPECT_EQ(kids[1]->item->bs, third);
    EXPECT_EQ(kids[1]->item->index, 3);
    EXPECT_EQ(kids[1]->item->node, third->node0) << "one spline is a run of spans";
    EXPECT_EQ(kids[1]->item->n, 5);
    // Splitting again gives the same children.
    AG_BOX_TREE* again[2];
    ag_box_tree_split(root, &count, again, 2);
    EXPECT_EQ(again[0], kids[0]);
    // The run of five: three and two, the second starting after the third
    // interval of nonzero length, at knot 5.
    AG_BOX_TREE* run[2];
    ASSERT_EQ(ag_box_tree_split(kids[1], &count, run, 2), 0);
    EXPECT_EQ(run[0]->item->n, 3);
    EXPECT_EQ(run[1]->item->n, 2);
    EXPECT_EQ(*run[1]->item->node->t, 5.0);
    EXPECT_NE(run[1]->item->node->next->t, run[1]->item->node->t) << "a span start, not inside a knot run";
    // The run's box holds its control points only.
    EXPECT_EQ(run[1]->box->min[0], 8.0);
    EXPECT_EQ(run[1]->box->max[0], 12.0);
    ag_box_tree_free(&root, 2);
}

TEST_F(BoxTreeTest, ReferencedChildrenOutliveTheirRoot)
{
    crv = segment({0, 0}, {1, 0}, 0, 1);
    ag_crv_append_bs(crv, make(1, {1, 2}, {{1, 0}, {2, 1}}));
    AG_BOX_TREE* root = ag_box_tree_node_new(crv);
    AG_BOX_TREE* kids[2];
    int count = 0;
    ag_box_tree_split(root, &count, kids, 2);
    AG_BOX_TREE* child = kids[0];
    ag_box_tree_free(&child, 2);
    EXPECT_NE(child, nullptr) << "a node with a parent is not freed";
    AG_BOX_PAIR* stack = nullptr;
    ASSERT_EQ(ag_box_pair_push(kids[0], kids[1], &stack), 1);
    ag_box_tree_free(&root, 2);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(kids[0]->parent, nullptr) << "now a root of its own";
    AG_BOX_TREE *a, *b;
    ASSERT_EQ(ag_box_pair_pop(&stack, &a, &b), 1);
    EXPECT_EQ(ag_box_pair_pop(&stack, &a, &b), 0);
    ag_box_tree_free(&kids[0], 2);
    ag_box_tree_free(&kids[1], 2);
}

class NearTest : public KernelTest {};

TEST_F(NearTest, NearerEndFootAndTolerance)
{
    AG_SPLINE* bs = make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}});
    AG_PONCRV res;
    double P[2] = {1, 0.5 + 5e-7};
    // Below 1e-6 the tolerance is 1e-6: 5e-7 above the top is near.
    EXPECT_EQ(ag_bez_pt_near(P, bs, 1e-9, &res), 1);
    EXPECT_EQ(res.perp, 1);
    EXPECT_NEAR(res.t, 0.5, 1e-9);
    EXPECT_EQ(res.at_knot, 0);
    // Equally far from both ends: the start is reported.
    double Q[2] = {1, -3};
    EXPECT_EQ(ag_bez_pt_near(Q, bs, 1e-6, &res), 0);
    EXPECT_EQ(res.s, 0.0);
    double E[2] = {2, 1e-7};
    EXPECT_EQ(ag_bez_pt_near(E, bs, 1e-6, &res), 1);
    EXPECT_EQ(res.at_knot, 1);
    EXPECT_EQ(res.s, 1.0);
    ag_bs_release(&bs);
}

TEST_F(NearTest, SplineSpansWithRepeatedKnotsAndTheCursor)
{
    AG_SPLINE* bs = make(2, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}});
    AG_CNODE* cursor = bs->node0->next;
    bs->node = cursor;
    AG_PONCRV res;
    double P[2] = {3, -0.5};
    EXPECT_EQ(ag_bs_pt_near(P, bs, 1e-6, &res), 1);
    EXPECT_NEAR(res.t, 1.5, 1e-9);
    EXPECT_EQ(bs->node, cursor);
    double far[2] = {3, 5};
    EXPECT_EQ(ag_bs_pt_near(far, bs, 1e-6, &res), 0);
    AG_CURVE* crv = curve(bs);
    double hint = 1.7;
    EXPECT_NE(ag_crv_pt_near(P, crv, &hint, 1e-6, &res), 0);
    free_curve(crv);
}

// With the n-th allocation refused, for every n: a point on the curve is
// found near it or the test says it cannot tell; never "far" because a box
// or a span's segment could not be had.
TEST_F(NearTest, ANearPointIsNotAnsweredFarWhenMemoryRunsOut)
{
    double P[2] = {3, -0.5};
    bool refused = true;
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        AG_CURVE* crv = curve(make(2, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}}));
        AG_PONCRV res;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int near = ag_crv_pt_near(P, crv, nullptr, 1e-6, &res);
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (refused) {
            EXPECT_NE(near, 0);
        } else {
            EXPECT_EQ(near, 1);
        }
        if (near == 1) {
            EXPECT_NEAR(res.t, 1.5, 1e-9);
        }
        free_curve(crv);
    }
}

// The same for the point's parameter: the point's t, or an error; never
// "not on the curve" in silence.
TEST_F(NearTest, APointOnTheCurveIsFoundOrAnErrorWhenMemoryRunsOut)
{
    double P[2] = {3, -0.5};
    bool refused = true;
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        AG_CURVE* crv = curve(make(2, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}}));
        double t = -1;
        int err = 0;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int on = ag_crv_pt_param(crv, P, &t, 1e-6, &err);
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (on) {
            EXPECT_NEAR(t, 1.5, 1e-9);
        } else {
            EXPECT_TRUE(refused);
            EXPECT_NE(err, 0);
        }
        EXPECT_TRUE(on || refused);
        free_curve(crv);
    }
}

class XbbTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_ccxd_ring_free(&data.ccxd0);
        ag_bs_forms_free(&data.bsfA);
        ag_bs_forms_free(&data.bsfB);
        KernelTest::TearDown();
    }
    void make_pair(AG_SPLINE* a, AG_SPLINE* b, double eps = 1e-6)
    {
        data.eps = eps;
        data.bsfA = ag_bs_forms_new(a->dim);
        data.bsfA->nonhom = a;
        data.bsfB = ag_bs_forms_new(b->dim);
        data.bsfB->nonhom = b;
    }
    AG_CCXD* add(double s, double t, int from = 0, int to = 0)
    {
        int err = 0;
        AG_CCXD* p = ag_x_bs_bs_point(s, t, &data, &err);
        p->from = from;
        p->to = to;
        if (!ag_ccxd_insert_near(p, 1e-10, 1e-10, &data))
            ag_ccxd_free(&p);
        return p;
    }
    std::vector<std::pair<double, double>> ring() const
    {
        std::vector<std::pair<double, double>> out;
        for (AG_CCXD* p = data.ccxd0; p; p = p->next == data.ccxd0 ? nullptr : p->next)
            out.push_back({p->s, p->t});
        return out;
    }
    AG_XBB_DATA data = {};
};

TEST_F(XbbTest, PointsSnapToEndsAndKeepTheirOrder)
{
    make_pair(make(1, {0, 1}, {{0, 0}, {2, 0}}), make(1, {0, 1}, {{1, -1}, {1, 1}}));
    int err = -1;
    AG_CCXD* p = ag_x_bs_bs_point(1e-11, 0.5, &data, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(p->s, 0.0);
    EXPECT_EQ(p->at_s_knot, 1);
    EXPECT_EQ(p->at_t_knot, 0);
    EXPECT_EQ(p->parallel, 0);
    ag_ccxd_free(&p);
    add(0.5, 0.5);
    add(0.5, 0.2);
    add(0.7, 0.1);
    add(0.1, 0.9);
    auto r = ring();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].first, 0.1) << "a point before the head becomes the head";
    EXPECT_EQ(r[1].second, 0.2) << "equal s ordered by t";
    EXPECT_EQ(r[2].second, 0.5);
    // Within (ds, dt) only the flags are taken over; a -1 side never is.
    AG_CCXD* q = ag_x_bs_bs_point(0.5, 0.5 + 1e-12, &data, &err);
    q->at_t_knot = 1;
    q->from = -1;
    q->to = 1;
    EXPECT_EQ(ag_ccxd_insert_near(q, 1e-10, 1e-10, &data), 0);
    ag_ccxd_free(&q);
    AG_CCXD* kept = data.ccxd0->next->next;
    EXPECT_EQ(kept->at_t_knot, 1);
    EXPECT_EQ(kept->from, 0);
    EXPECT_EQ(kept->to, 1);
}

// A data point is made only where both splines can be evaluated and its
// record had; otherwise null, one report, and err 1 for the evaluation, 2
// for the record (callers tell memory by it). A vanishing tangent is
// geometry: the point is made, and not parallel.
TEST_F(XbbTest, APointIsMadeOnlyWhereBothSplinesCanBeEvaluated)
{
    struct Case {
        const char* name;
        std::function<AG_SPLINE*()> a;
        double s;
        long refuse;
        int err;
    } cases[] = {
        {"zero weight at the point",
         [] {
             return make(2, {0, 0, 1, 1}, {{0, 0, 1}, {1, 1, 1}, {2, 0, 0}}, true);
         },
         1.0, -1, 1},
        {"evaluator that fails",
         [] {
             return unreadable_spline::make_unreadable(make(1, {0, 1}, {{0, 0}, {2, 0}}));
         },
         0.5, -1, 1},
        {"record refused",
         [] {
             return make(1, {0, 1}, {{0, 0}, {2, 0}});
         },
         0.5, 0, 2},
        {"vanishing tangent",
         [] {
             return make(2, {0, 0, 1, 1}, {{0, 0}, {0, 0}, {2, 0}});
         },
         0.0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_pair(c.a(), make(1, {0, 1}, {{1, -1}, {1, 1}}));
        heard_errors::Recording heard;
        int err = -1;
        // Only the record's size is refused: the evaluations keep theirs.
        kernel_test::refused_sizes() = {sizeof(AG_CCXD)};
        ag_set_mem_fns(kernel_test::sized_refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = c.refuse;
        AG_CCXD* p = ag_x_bs_bs_point(c.s, 0.5, &data, &err);
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        kernel_test::refused_sizes().clear();
        EXPECT_EQ(p != nullptr, c.err == 0);
        EXPECT_EQ(err, c.err);
        heard_errors::expect_one_report_if(c.err != 0, AG_CCI_ERR);
        if (p) {
            EXPECT_EQ(p->parallel, 0);
            ag_ccxd_free(&p);
        }
        ag_bs_forms_free(&data.bsfA);
        ag_bs_forms_free(&data.bsfB);
    }
}

// A point at a shared end, or one an end record asks for, that cannot be
// had ends its stage with nothing in the ring and one report: err 2 for a
// refused record (memory to the callers), else the stage's evaluation code.
TEST_F(XbbTest, AnEndPointThatCannotBeHadFailsItsStage)
{
    struct Case {
        const char* name;
        bool main_stage;
        bool unreadable;
        int err;
    } cases[] = {
        {"shared end, record refused", false, false, 2},
        {"end record, record refused", true, false, 2},
        {"end record, not evaluated", true, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kinked shared end at A's end and B's start.
        AG_SPLINE* b = make(2, {0, 0, 1, 1}, {{1, 0}, {1.5, 0.5}, {2, 1}});
        make_pair(make(2, {0, 0, 1, 1}, {{0, 0}, {0.5, 0.3}, {1, 0}}),
                  c.unreadable ? unreadable_spline::make_unreadable(b) : b);
        AG_PONCRV a1 = {};
        a1.at_knot = 1;
        a1.s = 0.0;
        heard_errors::Recording heard;
        int err = -1, r = -1;
        kernel_test::refused_sizes() = {sizeof(AG_CCXD)};
        ag_set_mem_fns(kernel_test::sized_refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = c.unreadable ? -1 : 0;
        if (c.main_stage)
            ag_x_bs_bs_main(&data, nullptr, &a1, nullptr, nullptr, &err);
        else
            r = ag_x_bs_bs_common_end(&data, &err);
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        kernel_test::refused_sizes().clear();
        EXPECT_EQ(err, c.err);
        if (!c.main_stage) {
            EXPECT_EQ(r, 0);
        }
        EXPECT_EQ(data.ccxd0, nullptr);
        heard_errors::expect_one_report_if(true, AG_CCI_ERR);
        ag_ccxd_ring_free(&data.ccxd0);
        ag_bs_forms_free(&data.bsfA);
        ag_bs_forms_free(&data.bsfB);
    }
}

// With each request refused in turn, the driver answers the crossings of a
// run without refusals or an error: a point it cannot have is never left
// out in silence.
TEST_F(XbbTest, TheDriverAnswersEveryCrossingOrAnError)
{
    kernel_test::expect_error_or_whole(
        [&] {
            make_pair(make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -2}, {3, 0}}),
                      make(2, {0, 0, 1, 1}, {{0, -0.5}, {1.5, 1}, {3, -0.5}}));
        },
        [&](int* err) {
            std::vector<double> got;
            (void)ag_x_bs_bs(&data, err);
            for (const auto& st : ring())
                got.insert(got.end(), {st.first, st.second});
            return got;
        },
        [&] {
            ag_ccxd_ring_free(&data.ccxd0);
            ag_bs_forms_free(&data.bsfA);
            ag_bs_forms_free(&data.bsfB);
        },
        [](int e) { return e != 0; }, 1e-9);
}

TEST_F(XbbTest, RemovingTheHeadPassesNoSideAcrossTheSeam)
{
    make_pair(make(1, {0, 1}, {{0, 0}, {2, 0}}), make(1, {0, 1}, {{1, -1}, {1, 1}}));
    add(0.1, 0.1, 0, 1);
    add(0.5, 0.5, 0, 0);
    add(0.9, 0.9, 0, 0);
    AG_CCXD* head = data.ccxd0;
    ag_ccxd_remove(&data, &head);
    EXPECT_EQ(head, nullptr);
    auto r = ring();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, 0.5);
    EXPECT_EQ(data.ccxd0->prev->to, 0) << "the last point is not the head's predecessor";
}

TEST_F(XbbTest, CleaningDropsFarPointsAtTheTolerance)
{
    make_pair(make(1, {0, 1}, {{0, 0}, {2, 0}}), make(1, {0, 1}, {{0, 1e-6}, {2, 1.0000001e-6}}));
    add(0.0, 0.0);
    add(1.0, 1.0);
    ag_ccxd_clean(&data);
    auto r = ring();
    ASSERT_EQ(r.size(), 1u) << "exactly eps stays, 1.0000001 eps goes";
    EXPECT_EQ(r[0].first, 0.0);
}

// The iteration runs on power forms, as the search hands them over.
TEST_F(XbbTest, NewtonOnCrossingAndSkewLines)
{
    make_pair(make(1, {0, 1}, {{-1, 0, 0}, {1, 0, 0}}), make(1, {0, 1}, {{0.2, -1, 0}, {0.2, 1, 0}}));
    AG_SPLINE *A = ag_bs_forms_power(data.bsfA), *B = ag_bs_forms_power(data.bsfB);
    AG_XBB_NEWTON run;
    EXPECT_EQ(ag_x_bs_bs_newton(B, A, 10, 0, 1, 0, 1, 0.1, 0.9, 1e-6, &run), 1);
    EXPECT_EQ(run.within, 1);
    EXPECT_NEAR(run.s, 0.6, 1e-12);
    EXPECT_NEAR(run.t, 0.5, 1e-12);
    // The range stops an outward step; the step reported is the change made.
    EXPECT_EQ(ag_x_bs_bs_newton(B, A, 10, 0, 0.3, 0, 1, 0.3, 0.5, 1e-6, &run), 0);
    EXPECT_EQ(run.s, 0.3);
    // Skew lines a unit apart: perpendicular, but not within eps.
    AG_BS_FORMS* skew = ag_bs_forms_new(3);
    skew->nonhom = make(1, {0, 1}, {{0.2, -1, 1}, {0.2, 1, 1}});
    EXPECT_EQ(ag_x_bs_bs_newton(ag_bs_forms_power(skew), A, 10, 0, 1, 0, 1, 0.5, 0.5, 1e-6, &run), 1);
    EXPECT_EQ(run.within, 0);
    ag_bs_forms_free(&skew);
}

TEST_F(XbbTest, NewtonTakesTheTangentialStepAtATouch)
{
    // Two circles touching externally at (1, 0), as single arcs.
    AG_SPLINE* A =
        ag_bs_arc_angles_2d(std::vector<double>{0, 0}.data(), 1, std::vector<double>{1, 0}.data(), -0.6, 0.6);
    AG_SPLINE* B =
        ag_bs_arc_angles_2d(std::vector<double>{2, 0}.data(), 1, std::vector<double>{-1, 0}.data(), -0.6, 0.6);
    make_pair(A, B);
    AG_SPLINE *pa = ag_bs_forms_power(data.bsfA), *pb = ag_bs_forms_power(data.bsfB);
    double s0 = *A->node0->t, s1 = *A->noden->t, t0 = *B->node0->t, t1 = *B->noden->t;
    AG_XBB_NEWTON run;
    int r = ag_x_bs_bs_newton(pb, pa, 10, s0, s1, t0, t1, 0.55 * s0 + 0.45 * s1, 0.5 * (t0 + t1), 1e-6, &run);
    EXPECT_EQ(run.err, 0);
    EXPECT_EQ(r, 1);
    double P[2], Q[2];
    ag_eval_pt(run.s, A, P);
    ag_eval_pt(run.t, B, Q);
    EXPECT_NEAR(P[0], 1.0, 1e-6);
    EXPECT_NEAR(Q[0], 1.0, 1e-6);
}

TEST_F(XbbTest, CapsuleClasses)
{
    auto cap = [](double x, double y, double dx, double dy, double len) {
        AG_CAPSULE c = {{x, y, 0}, {dx, dy, 0}, len, 0, 0};
        return c;
    };
    AG_CAPSULE a = cap(0, 0, 1, 0, 2), cross = cap(1, -1, 0, 1, 2), side = cap(0, 0.5e-6, 1, 0, 2);
    AG_CAPSULE far = cap(0, 1, 1, 0, 2), tiny = cap(1, 0, 1, 0, 1e-9), bent = a;
    bent.flat = 0.2;
    EXPECT_EQ(ag_x_seg_seg_classify(1e-6, 2, &cross, &a), 2);
    EXPECT_EQ(ag_x_seg_seg_classify(1e-6, 2, &side, &a), 3);
    EXPECT_EQ(ag_x_seg_seg_classify(1e-6, 2, &far, &a), 0);
    EXPECT_EQ(ag_x_seg_seg_classify(1e-6, 2, &tiny, &a), 0);
    EXPECT_EQ(ag_x_seg_seg_classify(1e-6, 2, &cross, &bent), 1);
}

TEST_F(XbbTest, ParallelLinesHalfEpsApartMeetOnTheirStretch)
{
    make_pair(make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
              make(3, {0, 0, 0, 1, 1, 1}, {{0.5, 0.5e-6}, {1.5, 0.5e-6}, {2.5, 0.5e-6}, {3.5, 0.5e-6}}));
    int err = -1;
    ag_x_bs_bs_search(&data, &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(data.ccxd0, nullptr);
    for (AG_CCXD* p = data.ccxd0; p; p = p->next == data.ccxd0 ? nullptr : p->next)
        EXPECT_LE(p->dist, 1e-6);
}

// Whether neighbouring points stay together is told from a closest point
// between them: one refused fails the step (-1), never reads as "apart".
TEST_F(XbbTest, FromToFailsWhenAClosestPointBetweenNeighboursIsRefused)
{
    make_pair(make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
              make(3, {0, 0, 0, 1, 1, 1}, {{0.5, 0.5e-6}, {1.5, 0.5e-6}, {2.5, 0.5e-6}, {3.5, 0.5e-6}}));
    // Two points on the stretch where the lines lie within eps.
    add(0.5, 1.0 / 3.0);
    add(0.8, 1.9 / 3.0);
    ASSERT_NE(ag_bs_forms_power(data.bsfA), nullptr);
    auto codes = [&] {
        std::vector<int> out;
        for (AG_CCXD* p = data.ccxd0; p; p = p->next == data.ccxd0 ? nullptr : p->next)
            out.insert(out.end(), {p->from, p->to});
        return out;
    };
    ASSERT_EQ(ag_ccxd_set_from_to(&data), 0);
    const std::vector<int> whole = codes();
    ASSERT_GT(whole.size(), 2u);
    int failures = 0;
    for (long n = 0;; ++n) {
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        const int r = ag_ccxd_set_from_to(&data);
        const bool refused = kernel_test::refuse_at() == -1;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (r == 0)
            EXPECT_EQ(codes(), whole) << "refusal " << n;
        else
            ++failures;
        if (!refused)
            break;
    }
    if (!kernel_test::pools_on()) {  // pooled, the span's copy comes from a kept block
        EXPECT_GT(failures, 0);
    }
}

// The forms cache keeps its segment tree: a second intersection with the
// same spline walks the pieces the first one made instead of new ones.
TEST_F(XbbTest, RepeatedIntersectionsReuseTheSegmentTree)
{
    make_pair(make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -2}, {3, 0}}),
              make(3, {0, 0, 0, 1, 1, 1}, {{0, 0.2}, {1, -1.8}, {2, 2.2}, {3, 0.2}}));
    int err = -1;
    ag_x_bs_bs(&data, &err);
    ASSERT_EQ(err, 0);
    AG_CCI_INTERVAL* tree = (AG_CCI_INTERVAL*)data.bsfA->segments;
    ASSERT_NE(tree, nullptr);
    AG_CCI_INTERVAL* left = tree->left;
    ASSERT_NE(left, nullptr) << "the search split A";
    ag_ccxd_ring_free(&data.ccxd0);
    ag_bs_forms_free(&data.bsfB);
    data.bsfB = ag_bs_forms_new(2);
    data.bsfB->nonhom = make(3, {0, 0, 0, 1, 1, 1}, {{0, -0.3}, {1, 1.7}, {2, -1.9}, {3, 0.4}});
    ag_x_bs_bs(&data, &err);
    EXPECT_EQ(err, 0);
    EXPECT_NE(data.ccxd0, nullptr);
    EXPECT_EQ(data.bsfA->segments, tree);
    EXPECT_EQ(tree->left, left) << "the pieces made once are walked again";
}

class CrvCrvListTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xcc_pt_ring_free(&list.pt0);
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    int run(AG_CURVE* a, AG_CURVE* b)
    {
        curves = {a, b};
        list = {a, b, nullptr};
        int err = -1;
        ag_x_crv_crv(&list, &err);
        return err;
    }
    int count() const
    {
        int n = 0;
        for (AG_XCC_PT* p = list.pt0; p; p = p->next == list.pt0 ? nullptr : p->next)
            ++n;
        return n;
    }
    std::vector<AG_CURVE*> curves;
    AG_XCC_PT_LIST list = {};
};

TEST_F(CrvCrvListTest, OneSpanLinesTakeTheClosedForm)
{
    EXPECT_EQ(run(segment({0, 0}, {2, 2}), segment({0, 2}, {2, 0})), 0);
    ASSERT_EQ(count(), 1);
    EXPECT_NEAR(list.pt0->s, 0.5, 1e-12);
}

TEST_F(CrvCrvListTest, DegenerateQuadraticIsAnError)
{
    EXPECT_EQ(run(conic({{0, 0, 1}, {1, 1, 1}, {0, 0, 1}}), segment({-1, 0.2}, {2, 0.2})), 2);
}

// A crossing at the breakpoint of a two-spline chain is found by two leaf
// pairs and kept once.
TEST_F(CrvCrvListTest, PointAtASharedBreakpointIsKeptOnce)
{
    AG_CURVE* chain = curve(make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {0.3, 0.5}, {0.7, 0.5}, {1, 0}}));
    ag_crv_append_bs(chain, make(3, {1, 1, 1, 2, 2, 2}, {{1, 0}, {1.3, -0.5}, {1.7, -0.5}, {2, 0}}));
    AG_CURVE* other = curve(make(2, {0, 0, 1, 1}, {{0.8, -1}, {1, 0}, {1.2, 1}}));
    EXPECT_EQ(run(chain, other), 0);
    ASSERT_EQ(count(), 1);
    EXPECT_NEAR(list.pt0->s, 1.0, 1e-9);
}

TEST_F(CrvCrvListTest, SortKeepsAMarkedStretchInOrder)
{
    AG_CURVE* a = segment({0, 0}, {1, 0});
    curves = {a};
    list = {a, a, nullptr};
    double P[3] = {0, 0, 0};
    auto append = [&](double s, double t, int mark) {
        P[0] = s;
        AG_XCC_PT* p = ag_xcc_pt_new(list.pt0, nullptr, s, t, P, 2);
        if (!list.pt0)
            list.pt0 = p;
        p->mark = mark;
    };
    append(0.2, 0.3, 1);
    append(0.4, 0.5, 0);
    append(0.9, 0.9, 0);
    append(0.6, 0.6, 0);
    append(0.6 + 1e-12, 0.6, 0);
    ag_x_crv_crv_sort(&list);
    std::vector<double> s;
    for (AG_XCC_PT* p = list.pt0; p; p = p->next == list.pt0 ? nullptr : p->next)
        s.push_back(p->s);
    ASSERT_EQ(s.size(), 4u) << "the point found twice is kept once";
    EXPECT_EQ(s[0], 0.2) << "the marked point and its end stay in their order";
    EXPECT_EQ(list.pt0->mark, 1);
    EXPECT_EQ(s[1], 0.4);
    EXPECT_EQ(s[2], 0.6);
    EXPECT_EQ(s[3], 0.9);
}

}  // namespace
