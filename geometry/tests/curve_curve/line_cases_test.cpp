// Straight segments against each other: crossings, end-to-end meetings,
// collinear overlaps, the tolerance of a near miss and the swapped order.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/curve_curve/point_list_fixture.h"

using namespace intersect_test;

namespace {

// Keeps the curves and the result of one call as members, so that a failed ASSERT still leaves
// TearDown everything to free.
class LineCasesTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xcc_header_free(&hdr);
        if (list)
            ag_xcc_pt_list_free(&list);
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    // Intersects crvA's and crvB's single spans into a new header.
    void line_line(AG_CURVE* A, AG_CURVE* B, double eps = 1e-8, bool swapped = false)
    {
        curves = {A, B};
        hdr = ag_xcc_header_new(A, B, eps, nullptr);
        int err = -1;
        // Swapped hands B's span over first and passes 1, while the header still holds A as crvA:
        // s must come back on A either way.
        if (swapped)
            ag_x_line_line(B->bs0, A->bs0, hdr, 1, &err);
        else
            ag_x_line_line(A->bs0, B->bs0, hdr, 0, &err);
        EXPECT_EQ(err, 0);
    }
    // Overwrites `curves` and `list` without freeing them, so a test that calls this more than
    // once must release both in between.
    void seg_seg(AG_CURVE* A, AG_CURVE* B, double eps)
    {
        curves = {A, B};
        list = ag_xcc_pt_list_new(A, B, nullptr);
        EXPECT_EQ(ag_x_seg_seg(A->bs0, B->bs0, list, eps), 1);
    }
    int list_size() const
    {
        int n = 0;
        // The points form a closed ring, so the walk ends when the next point is the head again;
        // an empty ring counts 0.
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next)
            ++n;
        return n;
    }
    std::vector<AG_CURVE*> curves;
    AG_XCC_HEADER* hdr = nullptr;
    AG_XCC_PT_LIST* list = nullptr;
};

TEST_F(LineCasesTest, CrossingSegmentsMeetOnceAndPart)
{
    // They cross at (1, 1), halfway along both: s = 1 on [0, 2] and t = 11 on [10, 12], so a
    // fraction returned in place of a parameter would show.
    line_line(segment({0, 0}, {2, 2}, 0, 2), segment({0, 2}, {2, 0}, 10, 12));
    ASSERT_EQ(ring_size(hdr), 1);
    AG_CCXD* p = hdr->ccxd0;
    EXPECT_DOUBLE_EQ(p->s, 1.0);
    EXPECT_DOUBLE_EQ(p->t, 11.0);
    EXPECT_DOUBLE_EQ(p->A[0], 1.0);
    EXPECT_EQ(p->from, 1);
    EXPECT_EQ(p->to, 1);
    EXPECT_EQ(p->parallel, 0);
}

TEST_F(LineCasesTest, SegmentsMeetingEndToEndGiveOnePoint)
{
    line_line(segment({0, 0}, {1, 0}), segment({1, 0}, {2, 1}));
    ASSERT_EQ(ring_size(hdr), 1);
    EXPECT_EQ(hdr->ccxd0->s, 1.0);
    EXPECT_EQ(hdr->ccxd0->t, 0.0);
    EXPECT_EQ(hdr->ccxd0->to, -1) << "the last sample along crvA";
    EXPECT_EQ(hdr->ccxd0->from, 1);
}

TEST_F(LineCasesTest, CollinearOverlapGivesItsTwoEnds)
{
    // Each domain equals the segment's x range, so parameters read as x: [0, 3] and [1, 5] share
    // [1, 3].
    line_line(segment({0, 0}, {3, 0}, 0, 3), segment({1, 0}, {5, 0}, 1, 5));
    ASSERT_EQ(ring_size(hdr), 2);
    AG_CCXD* first = hdr->ccxd0;
    AG_CCXD* second = first->next;
    EXPECT_EQ(first->s, 1.0);
    EXPECT_EQ(second->s, 3.0);
    EXPECT_EQ(first->from, 1);
    EXPECT_EQ(first->to, 0) << "the side facing the overlap";
    EXPECT_EQ(second->from, 0);
    EXPECT_EQ(second->parallel, 1);
}

TEST_F(LineCasesTest, SwappedPutsTheSecondSplineOnCrvA)
{
    line_line(segment({0, 0}, {2, 2}, 0, 2), segment({0, 2}, {2, 0}, 10, 12), 1e-8, true);
    ASSERT_EQ(ring_size(hdr), 1);
    EXPECT_DOUBLE_EQ(hdr->ccxd0->s, 1.0);
    EXPECT_DOUBLE_EQ(hdr->ccxd0->t, 11.0);
    EXPECT_EQ(hdr->ccxd0->from, 1);
    EXPECT_EQ(hdr->ccxd0->to, 1);
}

TEST_F(LineCasesTest, AParameterJustPastTheEndIsSnapped)
{
    // B's start lies 5e-11 beyond A's end along A: snapped and kept.
    line_line(segment({0, 0}, {1, 0}), segment({1 + 5e-11, 0}, {1 + 5e-11, 1}), 1e-9);
    ASSERT_EQ(ring_size(hdr), 1);
    // Compared exactly: the unsnapped parameter would be 1 + 5e-11, so being merely close to the
    // end does not pass.
    EXPECT_EQ(hdr->ccxd0->s, 1.0);
}

TEST_F(LineCasesTest, APointJustPastTheEndIsNotSnapped)
{
    // Here the gap of 1e-9 is ten times eps, where the test above had a gap of a twentieth of its
    // eps.
    line_line(segment({0, 0}, {1, 0}), segment({1 + 1e-9, 0}, {1 + 1e-9, 1}), 1e-10);
    EXPECT_EQ(ring_size(hdr), 0);
}

TEST_F(LineCasesTest, SegSegGapIsJudgedByTheTolerance)
{
    // The gap 1e-5 appears twice, rejected at 1e-6 and accepted at 1e-4, so the tolerance alone
    // decides.
    struct Case {
        double gap, eps;
        int points;
    } cases[] = {{0.0, 1e-6, 1}, {5e-4, 1e-6, 0}, {1e-5, 1e-6, 0}, {5e-7, 1e-6, 1}, {1e-5, 1e-4, 1}};
    for (const Case& c : cases) {
        // Skew lines in space whose closest points (their midpoints) are
        // `gap` apart along the common normal, with overlapping boxes.
        double h = c.gap / std::sqrt(2.0);
        // A runs along (1, 0, 1) and B along y, so the common normal is (1, 0, -1). The midpoints
        // are the origin and (-h, 0, h), h * sqrt(2) = gap apart.
        seg_seg(curve(spline_test::make(1, {0, 1}, {{-1, 0, -1}, {1, 0, 1}})),
                curve(spline_test::make(1, {0, 1}, {{-h, -1, h}, {-h, 1, h}})), c.eps);
        EXPECT_EQ(list_size(), c.points) << "gap " << c.gap;
        if (list->pt0) {
            // The fractions come from the lines' crossing in a projection,
            // so they move with the gap.
            EXPECT_NEAR(list->pt0->s, 0.5, 1e-5);
            EXPECT_NEAR(list->pt0->t, 0.5, 1e-5);
        }
        ag_xcc_pt_list_free(&list);
        for (AG_CURVE* crv : curves)
            free_curve(crv);
        // The curves were just freed; left in the vector, they would be freed again by TearDown.
        curves.clear();
    }
}

TEST_F(LineCasesTest, SegSegOverlapIsOrderedAlongA)
{
    // B runs backwards with x = 5 - t, so the overlap [1, 3] is met from x = 3 along B but from x
    // = 1 along A. The mark sits on the point that opens the stretch, not on the one that closes
    // it.
    seg_seg(segment({0, 0}, {3, 0}, 0, 3), segment({5, 0}, {1, 0}, 0, 4), 1e-6);
    ASSERT_EQ(list_size(), 2);
    EXPECT_EQ(list->pt0->s, 1.0);
    EXPECT_EQ(list->pt0->mark, 1);
    EXPECT_EQ(list->pt0->next->s, 3.0);
    EXPECT_EQ(list->pt0->next->mark, 0);
}

}  // namespace

namespace {

class LineConicTest : public PointListTest {};

TEST_F(LineConicTest, LineAcrossAnEllipticArcInThePlane)
{
    // Rows are (x, y, w) with unweighted coordinates. At t = 0.5 the arc gives x = y = (0.25 +
    // 0.25) / 0.75 = 2/3, where the diagonal crosses it.
    AG_SPLINE* arc = keep(spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, 0.5}, {0, 1, 1}}, true));
    AG_SPLINE* line = keep(spline_test::make(1, {0, 1}, {{0, 0}, {1, 1}}));
    int inc = -1;
    ASSERT_EQ(ag_x_line_conic(line, arc, list, 0, &inc), 1);
    EXPECT_EQ(inc, 0);
    ASSERT_EQ(count(), 1);
    auto A = spline_test::point(line, list->pt0->s), B = spline_test::point(arc, list->pt0->t);
    EXPECT_LT(spline_test::dist(A, B), 1e-9);
    EXPECT_NEAR(list->pt0->t, 0.5, 1e-12) << "the arc is symmetric about the diagonal";
}

TEST_F(LineConicTest, LineThroughTheConicsPlaneAndSpansInAPlane)
{
    // The middle weight cos 45 degrees makes the arc a quarter of the unit circle, with (s, s, 0)
    // at its middle parameter 0.5.
    const double w = std::sqrt(0.5);
    AG_SPLINE* arc = keep(spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 0, 1}, {1, 1, 0, w}, {0, 1, 0, 1}}, true));
    const double s = std::sqrt(0.5);
    // z runs from -1 to 1 over [0, 2], so the line pierces the arc's plane at parameter 1.
    AG_SPLINE* across = keep(spline_test::make(1, {0, 2}, {{s, s, -1}, {s, s, 1}}));
    ASSERT_EQ(ag_x_line_conic(across, arc, list, 1, nullptr), 1);
    ASSERT_EQ(count(), 1);
    EXPECT_NEAR(list->pt0->t, 1.0, 1e-12) << "swapped: the line's parameter second";
    EXPECT_NEAR(list->pt0->s, 0.5, 1e-9);
    // Parallel to the plane but off it: nothing.
    AG_SPLINE* above = keep(spline_test::make(1, {0, 1}, {{0, 0, 0.5}, {1, 1, 0.5}}));
    // Emptied first, so that the count of 0 speaks for the second call alone.
    ag_xcc_pt_ring_free(&list->pt0);
    ASSERT_EQ(ag_x_line_conic(above, arc, list, 0, nullptr), 1);
    EXPECT_EQ(count(), 0);
    double roots[4], origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    // The whole arc lies in the plane z = 0, so there are no separate roots to list and the answer
    // is -1 instead of a count.
    EXPECT_EQ(ag_bez_plane_roots(arc, origin, up, roots), -1);
}

}  // namespace
