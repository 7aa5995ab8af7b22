// The light point ring sorted by s, and Newton steps to the closest
// points of two splines.
#include "geometry/tests/intersect/intersect_helpers.h"

namespace {

class XccPtRingTest : public KernelTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the list lives wholly inside it.
        KernelTest::SetUp();
        list = ag_xcc_pt_list_new(nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        ag_xcc_pt_list_free(&list);
        KernelTest::TearDown();
    }
    void insert(double s, double t, int mark = 0)
    {
        double P[3] = {s, t, 0};
        AG_XCC_PT* p = ag_xcc_pt_new(nullptr, nullptr, s, t, P, 3);
        p->mark = mark;
        ag_xcc_pt_insert(list, &cursor, p);
    }
    std::vector<double> params() const
    {
        std::vector<double> s;
        // The points form a ring whose last next is pt0; turning that into null ends the walk
        // after one round.
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next)
            s.push_back(p->s);
        return s;
    }
    AG_XCC_PT_LIST* list = nullptr;
    AG_XCC_PT* cursor = nullptr;
};

TEST_F(XccPtRingTest, InsertKeepsOrderAndDropsDuplicates)
{
    for (double s : {2.0, 0.5, 3.0, 1.0, 2.5, 0.1})
        insert(s, s);
    EXPECT_EQ(params(), (std::vector<double>{0.1, 0.5, 1.0, 2.0, 2.5, 3.0}));
    insert(1.0, 1.0);  // already there
    insert(2.0 + 5e-11, 2.0);
    EXPECT_EQ(params().size(), 6u);
    // With no cursor to start from, a value below the smallest, 0.1, must still become the new
    // pt0.
    cursor = nullptr;
    insert(-1, -1);
    EXPECT_EQ(params().front(), -1);
}

TEST_F(XccPtRingTest, PointInsideACoincidentStretchIsDropped)
{
    // The mark on the point at 1 covers the stretch up to the next point, 3, so 2 is dropped. The
    // point at 3 has mark 0, so 4 may follow it.
    insert(1, 1, 1);
    insert(3, 3);
    insert(2, 2);
    EXPECT_EQ(params(), (std::vector<double>{1, 3}));
    insert(4, 4);
    EXPECT_EQ(params(), (std::vector<double>{1, 3, 4}));
}

TEST_F(XccPtRingTest, ClosestNewtonConvergesAndStaysInItsBox)
{
    AG_SPLINE* a = spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -1}, {3, 1}});
    AG_SPLINE* b = spline_test::make(1, {0, 1}, {{0, 0.5}, {3, 0.5}});
    double s = 0, t = 0;
    // Both x coordinates run as three times the parameter, so a crossing has s = t; from 0.1 the
    // nearest one is at about 0.11.
    EXPECT_EQ(ag_bs_bs_closest_newton(a, b, 20, 0, 1, 0, 1, 0.1, 0.1, &s, &t), 1);
    auto P = spline_test::point(a, s), Q = spline_test::point(b, t);
    EXPECT_LT(spline_test::dist(P, Q), 1e-6);
    // A box that holds no crossing: the parameters stay inside it.
    EXPECT_EQ(ag_bs_bs_closest_newton(a, b, 20, 0.9, 1, 0.95, 1, 0.95, 0.99, &s, &t), 0);
    // Both parameters came in near 0.11 from the first call, so these bounds also show that a
    // failed call writes them.
    EXPECT_GE(s, 0.9);
    EXPECT_GE(t, 0.95);
    // Parallel segments: the step is refused at once.
    AG_SPLINE* c = spline_test::make(1, {0, 1}, {{0, 1}, {3, 1}});
    EXPECT_EQ(ag_bs_bs_closest_newton(b, c, 20, 0, 1, 0, 1, 0.25, 0.75, &s, &t), 0);
    // Both tangents are (3, 0), so the equations fix only s - t. The refused step leaves the
    // starting guesses as the result.
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(t, 0.75);
    for (AG_SPLINE* bs : {a, b, c}) {
        AG_SPLINE* p = bs;
        ag_bs_release(&p);
    }
}

}  // namespace
