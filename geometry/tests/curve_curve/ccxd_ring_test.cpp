// The data-point ring: makers and freers, the order, sorting with merging
// of coincident points, and insertion into a sorted ring.
#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

// Exercises the circular list of data points directly, without any intersection search. Two
// parallel lines one unit apart only serve to give the header its curves; the points are made up
// by hand and appended in call order, so a test decides how unsorted the ring is. Sorting and
// insertion may change which record is the head, so params walks from hdr->ccxd0 afresh and stops
// when next leads back there.
class CcxdRingTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        a = segment({0, 0}, {4, 0}, 0, 4);
        b = segment({0, 1}, {4, 1}, 0, 4);
        hdr = ag_xcc_header_new(a, b, 1e-8, nullptr);
    }
    void TearDown() override
    {
        ag_xcc_header_free(&hdr);
        free_curve(a);
        free_curve(b);
        KernelTest::TearDown();
    }
    // A point at s (and t) whose A and B lie on the two lines at s.
    AG_CCXD* add(double s, double t)
    {
        // The distance passed below is a fixed 1.0, far above the header's 1e-8; sorting keeps
        // such points, unlike finishing, which drops them.
        double PA[2] = {s, 0}, PB[2] = {t, 1};
        AG_CCXD* p = ag_ccxd_new(hdr->ccxd0, nullptr, s, t, PA, PB, 1.0, 0, 2);
        if (!hdr->ccxd0)
            hdr->ccxd0 = p;
        return p;
    }
    std::vector<double> params() const
    {
        std::vector<double> s;
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
            s.push_back(p->s);
        return s;
    }
    AG_CURVE* a = nullptr;
    AG_CURVE* b = nullptr;
    AG_XCC_HEADER* hdr = nullptr;
};

TEST_F(CcxdRingTest, MakerLinksBeforeNextAndSwapsOnRequest)
{
    double PA[3] = {1, 2, 9}, PB[3] = {3, 4, 9};
    // The 1 before the dimension asks for the swap: 0.25 and 0.75 change places, and so do PA and
    // PB, which is why A starts with 3.
    AG_CCXD* one = ag_ccxd_new(nullptr, nullptr, 0.25, 0.75, PA, PB, 0.5, 1, 2);
    EXPECT_EQ(one->next, one);
    EXPECT_EQ(one->s, 0.75);
    EXPECT_EQ(one->t, 0.25);
    EXPECT_EQ(one->A[0], 3);
    EXPECT_EQ(one->A[2], 0) << "a planar point keeps its third coordinate 0";
    EXPECT_EQ(one->B[1], 2);
    // With dimension 3 the third coordinate is taken over, where the planar point above ignored
    // the same 9.
    AG_CCXD* two = ag_ccxd_new(one, nullptr, 0, 0, PA, PB, 0, 0, 3);
    EXPECT_EQ(one->prev, two);
    EXPECT_EQ(two->next, one);
    EXPECT_EQ(two->A[2], 9);
    ag_ccxd_ring_free(&one);
    EXPECT_EQ(one, nullptr);
    ag_ccxd_ring_free(&one);  // a null ring is fine

    AG_XCC_PT* pt = ag_xcc_pt_new(nullptr, nullptr, 1, 2, PA, 2);
    AG_XCC_PT_LIST* list = ag_xcc_pt_list_new(a, b, pt);
    ag_xcc_pt_new(pt, nullptr, 3, 4, PB, 2);
    EXPECT_EQ(pt->mark, 0);
    ag_xcc_pt_list_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(CcxdRingTest, OrderUsesKnotSidesAndSnapsS)
{
    AG_CCXD* p = add(1.0, 2.0);
    AG_CCXD* q = add(1.0 + 5e-11, 2.0);
    EXPECT_EQ(ag_ccxd_order(p, q), 0);
    // With s within tolerance and t equal, the knot side decides: 1 sorts after -1.
    p->at_s_knot = 1;
    q->at_s_knot = -1;
    EXPECT_EQ(ag_ccxd_order(p, q), 1);
    EXPECT_EQ(p->s, q->s) << "a point after another within the tolerance takes its s";
    p->at_s_knot = q->at_s_knot = 0;
    q->t = 3.0;
    p->s = 1.0 + 1e-10;
    // The s values count as equal again, so t decides: 2 comes before 3. The call may also write
    // s, so it is no read-only comparison.
    EXPECT_EQ(ag_ccxd_order(p, q), -1);
    EXPECT_EQ(p->s, q->s);
    // Once s differs clearly it outranks t: 0.5 comes first in spite of its t of 9.
    EXPECT_EQ(ag_ccxd_order(add(0.5, 9), q), -1);
    EXPECT_EQ(ag_ccxd_order(add(1.5, 0), q), 1);
}

TEST_F(CcxdRingTest, SortOrdersAndMergesCoincidentPoints)
{
    add(3, 3);
    add(1, 1);
    add(2, 2);
    add(1, 1);
    add(0.5, 0.5);
    ag_ccxd_ring_sort(hdr);
    EXPECT_EQ(params(), (std::vector<double>{0.5, 1, 2, 3}));
    // Freeing also clears the head, which add needs in order to start a new ring.
    ag_ccxd_ring_free(&hdr->ccxd0);

    // The flags stay with their records while the sort moves data, so the
    // merge is shown on a ring already in order.
    add(0.5, 0.5);
    // Each of the two equal points carries a different flag, so the merged one must have gathered
    // both.
    add(1, 1)->at_s_knot = 1;
    add(1, 1)->md_A_to_B = 1;
    add(2, 2);
    ag_ccxd_ring_sort(hdr);
    EXPECT_EQ(params(), (std::vector<double>{0.5, 1, 2}));
    AG_CCXD* merged = hdr->ccxd0->next;
    EXPECT_EQ(merged->at_s_knot, 1);
    EXPECT_EQ(merged->md_A_to_B, 1);
}

TEST_F(CcxdRingTest, SortMergesTheLastPointIntoTheHead)
{
    // A closed curve's seam: the same point at both ends of the ring.
    add(1, 1);
    add(2, 2);
    AG_CCXD* last = add(3, 3);
    // Moving A and B onto the first point makes the two coincide in space while s stays 3 against
    // 1, so parameters alone would not reveal the match.
    last->A[0] = 1;
    last->B[0] = 1;
    last->md_B_to_A = 1;
    ag_ccxd_ring_sort(hdr);
    EXPECT_EQ(params(), (std::vector<double>{1, 2}));
    EXPECT_EQ(hdr->ccxd0->md_B_to_A, 1);
}

TEST_F(CcxdRingTest, InsertKeepsOrderFromAnyCursor)
{
    struct Case {
        double s;
        int cursor;  // index of the cursor point
        std::vector<double> expect;
    } cases[] = {
        {0.5, 0, {0.5, 1, 2, 3}}, {0.5, 2, {0.5, 1, 2, 3}}, {2.5, 0, {1, 2, 2.5, 3}},
        {2.5, 2, {1, 2, 2.5, 3}}, {3.5, 0, {1, 2, 3, 3.5}}, {1.5, 2, {1, 1.5, 2, 3}},
    };
    // In a ring 0.5 and 3.5 belong in the same gap, between 3 and 1. Only the head tells them
    // apart: it must move to the new point for 0.5 and stay at 1 for 3.5.
    for (const Case& c : cases) {
        add(1, 1);
        add(2, 2);
        add(3, 3);
        AG_CCXD* cursor = hdr->ccxd0;
        for (int i = 0; i < c.cursor; ++i)
            cursor = cursor->next;
        double P[2] = {c.s, 0};
        AG_CCXD* pt = ag_ccxd_new(nullptr, nullptr, c.s, c.s, P, P, 0, 0, 2);
        ag_ccxd_insert(hdr, cursor, &pt);
        EXPECT_EQ(params(), c.expect) << "s " << c.s << " cursor " << c.cursor;
        ag_ccxd_ring_free(&hdr->ccxd0);
    }
}

TEST_F(CcxdRingTest, InsertMergesAnEqualPoint)
{
    AG_CCXD* old = add(1, 1);
    add(2, 2);
    old->from = 1;
    old->to = -1;
    double P[2] = {1, 0};
    AG_CCXD* pt = ag_ccxd_new(nullptr, nullptr, 1, 1, P, P, 0, 0, 2);
    pt->from = 0;
    pt->to = 1;
    pt->md_B_to_A = 1;
    // The cursor is the point at 2, so the equal point lies behind it.
    ag_ccxd_insert(hdr, hdr->ccxd0->next, &pt);
    // A merged point is used up and the caller's pointer cleared; in an empty ring, by contrast,
    // the point itself becomes the head and the pointer stays valid.
    EXPECT_EQ(pt, nullptr);
    EXPECT_EQ(params(), (std::vector<double>{1, 2}));
    // The side codes are replaced by those of the new point, 1 and -1 becoming 0 and 1, whereas
    // the md flag is added to the old record.
    EXPECT_EQ(old->from, 0);
    EXPECT_EQ(old->to, 1);
    EXPECT_EQ(old->md_B_to_A, 1);
}

TEST_F(CcxdRingTest, InsertIntoAnEmptyRing)
{
    double P[2] = {1, 0};
    AG_CCXD* pt = ag_ccxd_new(nullptr, nullptr, 1, 1, P, P, 0, 0, 2);
    ag_ccxd_insert(hdr, nullptr, &pt);
    EXPECT_EQ(hdr->ccxd0, pt);
    EXPECT_EQ(pt->next, pt);
}

}  // namespace
