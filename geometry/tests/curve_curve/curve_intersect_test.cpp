// The general curve/curve intersection through its header driver and the
// spline/spline driver below it: shared ends, identical spans, overlaps,
// screening, closed curves, coincidence, and a user hook that stops.
#include <cmath>

#include "geometry/ag_curve_intersect.h"
#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

// Two S-shaped cubics that cross twice.
AG_SPLINE* wave_a() { return spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -2}, {3, 0}}); }
AG_SPLINE* wave_b() { return spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0.2}, {1, -1.8}, {2, 2.2}, {3, 0.2}}); }

class CurveIntersectTest : public KernelTest {
protected:
    void TearDown() override
    {
        if (hdr)
            hdr->crvA = hdr->crvB = nullptr;
        ag_xcc_header_free(&hdr);
        for (AG_CURVE* c : curves)
            free_curve(c);
        for (AG_BS_FORMS* f : forms)
            ag_bs_forms_free(&f);
        ag_ccxd_ring_free(&data.ccxd0);
        KernelTest::TearDown();
    }
    int intersect(AG_SPLINE* a, AG_SPLINE* b, double eps = 1e-6)
    {
        curves = {curve(a), curve(b)};
        hdr = ag_xcc_header_new(curves[0], curves[1], eps, nullptr);
        int status = -1;
        ag_xcc_intersect(hdr, &status);
        return status;
    }
    // The spline/spline driver on two segments (kept by the test).
    AG_XBB_DATA* pair(AG_SPLINE* a, AG_SPLINE* b, double eps = 1e-6)
    {
        for (AG_SPLINE* bs : {a, b}) {
            AG_BS_FORMS* f = ag_bs_forms_new(bs->dim);
            bs->ctype = AG_BEZIER;
            f->nonhom = bs;
            forms.push_back(f);
        }
        data = {eps, forms[0], forms[1], nullptr, 0};
        return &data;
    }
    void expect_on_both(double tol = 1e-6) const
    {
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
            auto A = spline_test::point(hdr->crvA, p->s), B = spline_test::point(hdr->crvB, p->t);
            EXPECT_LT(spline_test::dist(A, B), tol) << "s " << p->s << " t " << p->t;
        }
    }
    std::vector<AG_CURVE*> curves;
    std::vector<AG_BS_FORMS*> forms;
    AG_XCC_HEADER* hdr = nullptr;
    AG_XBB_DATA data = {};
};

TEST_F(CurveIntersectTest, CrossingCubicsMeetTwice)
{
    ASSERT_EQ(intersect(wave_a(), wave_b()), 0);
    EXPECT_EQ(ring_size(hdr), 2);
    expect_on_both(1e-9);
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
        // y_a = y_b where 12 t (1 - t) (1 - 2 t) = 0.2, at the same t on both.
        double t = p->s;
        EXPECT_NEAR(12 * t * (1 - t) * (1 - 2 * t), 0.2, 1e-9);
        EXPECT_NEAR(p->t, t, 1e-9);
        EXPECT_EQ(p->from, 1);
        EXPECT_EQ(p->to, 1);
        EXPECT_EQ(p->parallel, 0);
    }
}

TEST_F(CurveIntersectTest, CrossingLinesTakeTheClosedForm)
{
    ASSERT_EQ(intersect(spline_test::make(1, {0, 1}, {{0, 0}, {2, 2}}), spline_test::make(1, {0, 1}, {{0, 2}, {2, 0}})),
              0);
    ASSERT_EQ(ring_size(hdr), 1);
    EXPECT_NEAR(hdr->ccxd0->s, 0.5, 1e-12);
    EXPECT_NEAR(hdr->ccxd0->t, 0.5, 1e-12);
}

TEST_F(CurveIntersectTest, KinkedSharedEndIsOnePointWithoutSearch)
{
    AG_XBB_DATA* d = pair(spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {0.5, 0.3}, {1, 0}}),
                          spline_test::make(2, {0, 0, 1, 1}, {{1, 0}, {1.5, 0.5}, {2, 1}}));
    int err = -1;
    EXPECT_EQ(ag_x_bs_bs_common_end(d, &err), 1);
    ag_ccxd_ring_free(&d->ccxd0);
    ag_x_bs_bs(d, &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(d->ccxd0, nullptr);
    ASSERT_EQ(d->ccxd0->next, d->ccxd0);
    EXPECT_EQ(d->ccxd0->s, 1.0);
    EXPECT_EQ(d->ccxd0->t, 0.0);
    EXPECT_EQ(d->ccxd0->from, 1);
    EXPECT_EQ(d->ccxd0->to, -1);
}

TEST_F(CurveIntersectTest, SharedEndLeavingAlikeDoesNotDecide)
{
    AG_XBB_DATA* d = pair(spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}),
                          spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {1, 0.8}, {2, 0.5}}));
    int err = -1;
    EXPECT_EQ(ag_x_bs_bs_common_end(d, &err), -1);
    EXPECT_EQ(d->ccxd0, nullptr);
    ag_x_bs_bs(d, &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(d->ccxd0, nullptr);
    EXPECT_EQ(d->ccxd0->s, 0.0);
    EXPECT_EQ(d->ccxd0->t, 0.0);
}

TEST_F(CurveIntersectTest, SpanAgainstItsReversedCopyGivesItsTwoEnds)
{
    AG_SPLINE* a = spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -1}, {3, 1}});
    AG_SPLINE* b = ag_bs_copy(a, nullptr, nullptr);
    ag_bs_reverse(b);
    AG_XBB_DATA* d = pair(a, b);
    int err = -1;
    ag_x_bs_bs(d, &err);
    EXPECT_EQ(err, 0);
    AG_CCXD* p = d->ccxd0;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->next->next, p);
    double b0 = *b->node0->t, b1 = *b->noden->t;
    EXPECT_EQ(p->s, 0.0);
    EXPECT_EQ(p->t, b1);
    EXPECT_EQ(p->from, -1);
    EXPECT_EQ(p->to, 0);
    EXPECT_EQ(p->next->s, 1.0);
    EXPECT_EQ(p->next->t, b0);
    EXPECT_EQ(p->next->from, 0);
    EXPECT_EQ(p->next->to, -1);
}

TEST_F(CurveIntersectTest, OverlappingLinesGiveTheStretchEnds)
{
    ASSERT_EQ(intersect(spline_test::make(1, {0, 1}, {{0, 0}, {2, 0}}), spline_test::make(1, {0, 1}, {{1, 0}, {3, 0}})),
              0);
    ASSERT_EQ(ring_size(hdr), 2);
    EXPECT_NEAR(hdr->ccxd0->s, 0.5, 1e-12);
    EXPECT_EQ(hdr->ccxd0->to, 0);
    EXPECT_NEAR(hdr->ccxd0->next->s, 1.0, 1e-12);
    EXPECT_EQ(hdr->ccxd0->next->from, 0);
}

// Two end-type points of straight segments: the classifier answers "done"
// without sampling (two lines have nothing to sample).
TEST_F(CurveIntersectTest, TwoEndPointsOfLinesAreDoneWithoutSampling)
{
    AG_XBB_DATA* d =
        pair(spline_test::make(1, {0, 1}, {{0, 0}, {2, 0}}), spline_test::make(1, {0, 1}, {{1, 0}, {3, 0}}));
    int err = 0;
    for (auto st : {std::pair<double, double>{0.5, 0.0}, {1.0, 0.5}}) {
        AG_CCXD* p = ag_x_bs_bs_point(st.first, st.second, d, &err);
        ASSERT_EQ(ag_ccxd_insert_near(p, 1e-10, 1e-10, d), 1);
    }
    EXPECT_EQ(ag_x_bs_bs_classify_ends(d), 1);
}

TEST_F(CurveIntersectTest, BoxesApartGiveNothing)
{
    EXPECT_EQ(intersect(wave_a(), spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 2 + 3e-6}, {1, 3}, {2, 3}, {3, 4}})),
              0);
    EXPECT_EQ(hdr->ccxd0, nullptr);
    AG_XCC_PT_LIST list = {curves[0], curves[1], nullptr};
    int err = -1;
    ag_x_crv_crv(&list, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(list.pt0, nullptr);
}

TEST_F(CurveIntersectTest, PlaneCurveAgainstSpaceCurveIsStatusFour)
{
    EXPECT_EQ(intersect(wave_a(), spline_test::make(1, {0, 1}, {{0, -1, 0}, {3, 1, 0}})), 4);
    EXPECT_EQ(hdr->ccxd0, nullptr);
}

TEST_F(CurveIntersectTest, SameCurveTwiceIsEmptyAndFine)
{
    curves = {curve(wave_a())};
    hdr = ag_xcc_header_new(curves[0], curves[0], 1e-6, nullptr);
    int status = -1;
    ag_xcc_intersect(hdr, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hdr->ccxd0, nullptr);
}

TEST_F(CurveIntersectTest, SmallEpsIsRaised)
{
    ASSERT_EQ(intersect(wave_a(), wave_b(), 1e-9), 0);
    EXPECT_EQ(hdr->eps, 1e-6);
}

// The unit circle (as a plain spline) starts and ends at (1, 0), where a
// line crosses it: the points at both ends of the domain end up alike.
TEST_F(CurveIntersectTest, ClosedCurveIsReconciledAtBothEnds)
{
    AG_SPLINE* circle = spline_test::unit_circle();
    ASSERT_EQ(intersect(circle, spline_test::make(1, {0, 1}, {{0.5, -0.5}, {1.5, 0.5}})), 0);
    ASSERT_GT(ag_crv_form(curves[0]), 0);
    AG_CCXD* first = hdr->ccxd0;
    AG_CCXD* last = first->prev;
    ASSERT_NE(first, last);
    EXPECT_NEAR(first->s, 0.0, 1e-10);
    EXPECT_NEAR(last->s, 4.0, 1e-10);
    EXPECT_EQ(first->from, last->from);
    EXPECT_EQ(first->to, last->to);
    EXPECT_EQ(first->at_s_knot, last->at_s_knot);
    expect_on_both();
}

TEST_F(CurveIntersectTest, ReversedCopyIsTheSameCurveTheOtherWay)
{
    AG_SPLINE* a = spline_test::make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 2}, {2, -1}, {3, 1}, {4, 0}});
    AG_SPLINE* b = ag_bs_copy(a, nullptr, nullptr);
    ag_bs_reverse(b);
    int status = -1;
    EXPECT_EQ(ag_bs_bs_same(a, a, 1e-6, &status), 1);
    EXPECT_EQ(ag_bs_bs_same(a, b, 1e-6, &status), -1);
    EXPECT_EQ(status, 0);
    double dev = -1;
    EXPECT_EQ(ag_bs_bs_same_dist(a, b, 1e-6, &dev, &status), -1);
    EXPECT_LT(dev, 1e-9);
    // Bulging apart in the middle by more than tol: not the same.
    AG_SPLINE* c = ag_bs_copy(a, nullptr, nullptr);
    c->node0->next->next->Pw[1] += 0.01;
    EXPECT_EQ(ag_bs_bs_same(a, c, 1e-6, &status), 0);
    ag_bs_release(&a);
    ag_bs_release(&b);
    ag_bs_release(&c);
}

TEST_F(CurveIntersectTest, ChainMemberIsTestedAloneAndKeepsItsLinks)
{
    AG_SPLINE* a = spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -1}, {3, 1}});
    AG_SPLINE* next = spline_test::make(1, {1, 2}, {{3, 1}, {4, 1}});
    AG_CURVE* chain = curve(a);
    ag_crv_append_bs(chain, next);
    AG_SPLINE* b = ag_bs_copy(a, nullptr, nullptr);
    int status = -1;
    EXPECT_EQ(ag_bs_bs_same(a, b, 1e-6, &status), 1);
    EXPECT_EQ(a->next, next);
    EXPECT_EQ(a->prev, next);
    EXPECT_EQ(next->next, a);
    free_curve(chain);
    ag_bs_release(&b);
}

// A hook that always asks to stop: the search ends at the next poll with
// the search's status, and what it found before stays.
void* stop_now() { return (void*)1; }

TEST_F(CurveIntersectTest, UserHookStopsTheSearch)
{
    // Two wiggly curves that cross many times keep the search busy.
    spline_test::Points pa, pb;
    for (int i = 0; i < 12; ++i) {
        pa.push_back({double(i), std::sin(i * 1.3)});
        pb.push_back({double(i), -std::sin(i * 1.3)});
    }
    std::vector<double> knots(22, 0.0);
    std::fill(knots.begin() + 11, knots.end(), 1.0);
    AG_XBB_DATA* d = pair(spline_test::make(11, knots, pa), spline_test::make(11, knots, pb));
    int start = d->pair_calls, err = -1;
    ag_x_bs_bs_search(d, &err);
    ASSERT_EQ(err, 0);
    int pairs = d->pair_calls - start, all = 0;
    for (AG_CCXD* p = d->ccxd0; p; p = p->next == d->ccxd0 ? nullptr : p->next)
        ++all;
    ag_ccxd_ring_free(&d->ccxd0);
    ASSERT_GT(all, 3);
    // Stopped two thirds of the way through.
    ag_set_user_hook(stop_now);
    d->pair_calls = 5000 - 2 * pairs / 3;
    ag_x_bs_bs_search(d, &err);
    ag_set_user_hook(nullptr);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(d->pair_calls, 5000) << "the recursion returned at the poll";
    int kept = 0;
    for (AG_CCXD* p = d->ccxd0; p; p = p->next == d->ccxd0 ? nullptr : p->next)
        ++kept;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, all);
}

}  // namespace

namespace {

// The records of the box-tree descent and of the leaf pairs (nodes, items,
// pair cells, forms records, and the segment pieces of the size of a node):
// the `budget`-th of them fails, so that every failure path of the passes is
// taken in turn; the kernel's other records are made as usual. A failure
// that the answer does not need (a screen that could not halve a piece)
// may go unreported; none may leave a block behind.
long budget = -1;

bool descent_record(size_t size)
{
    return size == sizeof(AG_BOX_TREE) || size == sizeof(AG_BOX_TREE_ITEM) || size == sizeof(AG_BOX_PAIR) ||
           size == sizeof(AG_BS_FORMS);
}

void* failing_alloc(size_t size)
{
    if (descent_record(size) && budget >= 0 && budget-- == 0)
        return nullptr;
    return kernel_test::counting_alloc(size);
}

TEST_F(CurveIntersectTest, FailedRecordsOfTheDescentLeaveNothingBehind)
{
    AG_CURVE* a = curve(spline_test::make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 2}, {2, -2}, {3, 1}, {4, 0}}));
    ag_crv_append_bs(a, spline_test::make(1, {2, 3}, {{4, 0}, {5, 1}}));
    AG_CURVE* b = curve(spline_test::make(2, {0, 0, 1, 1, 2, 2}, {{0, 0.2}, {1, -1.8}, {2, 2.2}, {3, -1}, {4, 0.3}}));
    curves = {a, b};
    // The boxes the objects cache are made first, as they would stay.
    ag_box(a);
    ag_box(b);
    // Into the header's ring, and into the light point list.
    for (int pass = 0; pass < 2; ++pass) {
        bool completed = false;
        for (long k = 0; k < 2000 && !completed; ++k) {
            // Pooled records are live but not lost: the pools are emptied
            // around each run.
            ag_cleanup();
            long before = kernel_test::live_allocations();
            AG_XCC_HEADER local = {0, 1e-6, a, b, nullptr};
            AG_XCC_PT_LIST list = {a, b, nullptr};
            budget = k;
            ag_set_mem_fns(failing_alloc, kernel_test::counting_free);
            int status = 0;
            if (pass == 0)
                ag_xcc_intersect(&local, &status);
            else
                ag_x_crv_crv(&list, &status);
            completed = budget >= 0;
            budget = -1;
            ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
            ag_ccxd_ring_free(&local.ccxd0);
            ag_xcc_pt_ring_free(&list.pt0);
            ag_cleanup();
            ASSERT_EQ(kernel_test::live_allocations(), before)
                << "pass " << pass << ": after " << k << " records, status " << status;
        }
        EXPECT_TRUE(completed) << "pass " << pass << ": a budget large enough for the whole run was reached";
    }
}

}  // namespace
