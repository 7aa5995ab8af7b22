// Tidying a finished ring: the two-segment cases, points found twice,
// curve ends and overlap interiors.
#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

// Each test lays out a ring by hand with use() and add(), runs ag_xcc_clean() and compares what
// params() reads back. The fixture owns both curves and the header.
class XccCleanTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xcc_header_free(&hdr);
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    void use(AG_CURVE* A, AG_CURVE* B)
    {
        curves = {A, B};
        hdr = ag_xcc_header_new(A, B, 1e-8, nullptr);
    }
    // Positions are evaluated from s and t, but dist is stored as passed, so a test can make
    // either of two points the nearer one.
    AG_CCXD* add(double s, double t, int from = 1, int to = 1, double dist = 0)
    {
        auto A = spline_test::point(hdr->crvA, s), B = spline_test::point(hdr->crvB, t);
        AG_CCXD* p = ag_ccxd_new(hdr->ccxd0, nullptr, s, t, A.data(), B.data(), dist, 0, (int)A.size());
        p->from = from;
        p->to = to;
        if (!hdr->ccxd0)
            hdr->ccxd0 = p;
        return p;
    }
    std::vector<double> params() const
    {
        std::vector<double> s;
        // The ring is circular: the walk ends on coming back to the head, and an empty ring gives
        // an empty list.
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
            s.push_back(p->s);
        return s;
    }
    std::vector<AG_CURVE*> curves;
    AG_XCC_HEADER* hdr = nullptr;
};

TEST_F(XccCleanTest, OverlappingSegmentsKeepTheirEndsOnly)
{
    // Parameters equal x on both segments, which overlap from 1 to 4; the point at 2, with from
    // and to both 0, is the one to go.
    use(segment({0, 0}, {4, 0}, 0, 4), segment({1, 0}, {6, 0}, 1, 6));
    add(1, 1, 1, 0);
    add(2, 2, 0, 0);
    add(4, 4, 0, 1);
    ag_xcc_clean(hdr);
    EXPECT_EQ(params(), (std::vector<double>{1, 4}));
}

TEST_F(XccCleanTest, TwoSegmentPointsKeepTheOneAtAnEnd)
{
    use(segment({0, 0}, {4, 0}, 0, 4), segment({1, 0}, {1, 1}));
    add(1, 0);    // at crvB's start
    add(2, 0.5);  // at an end of neither
    ag_xcc_clean(hdr);
    EXPECT_EQ(params(), (std::vector<double>{1}));
}

TEST_F(XccCleanTest, PointsFoundTwiceMerge)
{
    use(curve(spline_test::make(2, {0, 0, 4, 4}, {{0, 0}, {2, 1}, {4, 0}})), segment({0, -1}, {0, 1}));
    // The two s values differ by 1e-9, less than the header's 1e-8. Each point carries a flag the
    // other lacks, so the survivor must combine them.
    add(0, 0.5, 1, 1, 2e-9)->md_A_to_B = 1;      // at crvA's start
    AG_CCXD* twin = add(1e-9, 0.5, 1, 0, 1e-9);  // nearer, but inside
    twin->at_t_knot = 1;
    ag_xcc_clean(hdr);
    ASSERT_EQ(params().size(), 1u);
    AG_CCXD* p = hdr->ccxd0;
    EXPECT_EQ(p->s, 0.0) << "the point at a curve end wins";
    EXPECT_EQ(p->md_A_to_B, 1);
    EXPECT_EQ(p->at_t_knot, 1);
    EXPECT_EQ(p->from, -1) << "at crvA's start";
    EXPECT_EQ(p->to, 0) << "the second point's side";
}

}  // namespace
