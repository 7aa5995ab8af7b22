// Finishing a filled ring: near misses dropped, side codes from the
// neighbouring points, open ends and the classification of each point.
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

using namespace intersect_test;

namespace {

// Checks how finishing and refining change small hand-filled rings. A test first calls use, which
// builds the header, then add, which evaluates both curves at the chosen parameters and stores the
// pair with its true distance. The ring is then worked on in place, so results are read back from
// hdr->ccxd0, which may end up null.
class CcxdFinishTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xcc_header_free(&hdr);
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    void use(AG_CURVE* A, AG_CURVE* B, double eps = 1e-6)
    {
        curves = {A, B};
        hdr = ag_xcc_header_new(A, B, eps, nullptr);
    }
    // A data point at s on crvA and t on crvB with the real points.
    AG_CCXD* add(double s, double t)
    {
        auto A = spline_test::point(hdr->crvA, s), B = spline_test::point(hdr->crvB, t);
        // Linking before the head of a ring means appending at its tail, so points keep the order
        // of the add calls.
        AG_CCXD* p =
            ag_ccxd_new(hdr->ccxd0, nullptr, s, t, A.data(), B.data(), spline_test::dist(A, B), 0, (int)A.size());
        if (!hdr->ccxd0)
            hdr->ccxd0 = p;
        return p;
    }
    std::vector<AG_CURVE*> curves;
    AG_XCC_HEADER* hdr = nullptr;
};

TEST_F(CcxdFinishTest, OnlyNearMissesLeaveAnEmptyRing)
{
    use(segment({0, 0}, {1, 0}), segment({0, 1}, {1, 1}));
    add(0.2, 0.2);
    add(0.7, 0.7);
    int status = -1;
    ag_ccxd_ring_finish(hdr, &status);
    EXPECT_EQ(hdr->ccxd0, nullptr);
    EXPECT_EQ(status, 0);
}

TEST_F(CcxdFinishTest, CrossingBetweenNearMissesPartsOnBothSides)
{
    use(segment({0, 0}, {2, 0}, 0, 2), segment({0, 1}, {2, -1}, 0, 2));
    add(1.8, 1.8);
    add(1.0, 1.0);
    add(0.2, 0.2);
    int status = -1;
    ag_ccxd_ring_finish(hdr, &status);
    ASSERT_EQ(ring_size(hdr), 1);
    AG_CCXD* p = hdr->ccxd0;
    EXPECT_DOUBLE_EQ(p->s, 1.0);
    // At 0.2 crvB runs 0.8 above crvA and at 1.8 it runs 0.8 below, yet both codes are 1: they
    // tell that the curves part, not to which side.
    EXPECT_EQ(p->from, 1);
    EXPECT_EQ(p->to, 1);
    EXPECT_EQ(p->parallel, 0);
    EXPECT_EQ(p->md_A_to_B, 1) << "an interior non-knot point is a foot both ways";
    EXPECT_EQ(p->md_B_to_A, 1);
    EXPECT_EQ(p->at_s_knot, 0);
}

TEST_F(CcxdFinishTest, OverlapEndsFaceEachOther)
{
    use(segment({0, 0}, {3, 0}, 0, 3), segment({1, 0}, {5, 0}, 1, 5));
    add(0.5, 1.0);  // a near miss before the overlap
    add(1.0, 1.0);
    add(3.0, 3.0);
    ag_ccxd_ring_finish(hdr, nullptr);
    ASSERT_EQ(ring_size(hdr), 2);
    AG_CCXD* first = hdr->ccxd0;
    AG_CCXD* second = first->next;
    // The shared stretch covers x from 1 to 3, so 0 marks the side of each end that faces into it.
    EXPECT_EQ(first->from, 1);
    EXPECT_EQ(first->to, 0);
    EXPECT_EQ(second->from, 0);
    EXPECT_EQ(second->to, -1) << "the end of an open crvA";
    EXPECT_EQ(first->parallel, 1);
    EXPECT_EQ(first->at_t_knot, 1);
}

TEST_F(CcxdFinishTest, CrossingAtTheStartOfAnOpenCurve)
{
    use(segment({0, 0}, {1, 0}), segment({0, -1}, {0, 1}));
    add(0.0, 0.5);
    // A is (0.6, 0) and B is (0, 0.8), a distance of 1, so this point is dropped.
    add(0.6, 0.9);
    ag_ccxd_ring_finish(hdr, nullptr);
    ASSERT_EQ(ring_size(hdr), 1);
    EXPECT_EQ(hdr->ccxd0->from, -1);
    EXPECT_EQ(hdr->ccxd0->to, 1);
    EXPECT_EQ(hdr->ccxd0->at_s_knot, 1);
}

TEST_F(CcxdFinishTest, TangentTouchIsParallel)
{
    // The unit circle's quarter touches the line y = 1 at (0, 1), its end.
    const double w = std::sqrt(0.5);
    use(segment({1, 1}, {-1, 1}), conic({{1, 0, 1}, {1, 1, w}, {0, 1, 1}}));
    // The same point twice: finishing also merges coincident points. Both curves run leftwards
    // here, hence parallel 1 rather than -1.
    add(0.5, 1.0);
    add(0.5, 1.0);
    ag_ccxd_ring_finish(hdr, nullptr);
    ASSERT_EQ(ring_size(hdr), 1);
    EXPECT_EQ(hdr->ccxd0->parallel, 1);
}

TEST_F(CcxdFinishTest, RefinePullsANearPointOntoTheCrossing)
{
    use(segment({0, 0}, {2, 0}, 0, 2), segment({1, -1}, {1, 1}));
    AG_CCXD* p = add(0.9, 0.6);
    {
        // A closest point refused is a failure heard once, never "no nearer point".
        heard_errors::Recording recording;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        // Refusal is armed for this one call; the counting allocator must be back before the ring
        // is refined again.
        kernel_test::refuse_at() = 0;
        const int r = ag_ccxd_ring_refine(hdr);
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        EXPECT_EQ(r, -1);
        EXPECT_EQ(heard_errors::list(), (std::vector<std::pair<int, int>>{{AG_CLOSEST_ERR, 1}}));
    }
    // The failed call left the ring usable: from A (0.9, 0) and B (1, 0.2) the same record moves
    // to the crossing at (1, 0).
    EXPECT_EQ(ag_ccxd_ring_refine(hdr), 0);
    EXPECT_NEAR(p->s, 1.0, 1e-9);
    EXPECT_NEAR(p->t, 0.5, 1e-9);
    EXPECT_LT(p->dist, 1e-9);
}

}  // namespace
