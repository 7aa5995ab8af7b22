// The light point ring sorted by s, and Newton steps to the closest
// points of two splines.
#include "geometry/tests/curve_curve/intersect_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"

namespace {

class XccPtRingTest : public KernelTest {
protected:
    void SetUp() override
    {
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
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next)
            s.push_back(p->s);
        return s;
    }
    // The stretch from s0 to s1 as a two-point chain, its start marked.
    void insert_pair(double s0, double s1, const double* Q = nullptr)
    {
        double P0[3] = {s0, s0, 0}, P1[3] = {s1, s1, 0};
        AG_XCC_PT* a = ag_xcc_pt_new(nullptr, nullptr, s0, s0, P0, 3);
        AG_XCC_PT* b = ag_xcc_pt_new(a, nullptr, s1, s1, P1, 3);
        (void)b;
        a->mark = 1;
        ag_xcc_pt_insert_pair(list, &cursor, a, Q);
    }
    // Parameters with a '+' after each point that opens a stretch.
    std::string ring() const
    {
        std::string out;
        for (AG_XCC_PT* p = list->pt0; p; p = p->next == list->pt0 ? nullptr : p->next) {
            char text[32];
            snprintf(text, sizeof text, "%g%s ", p->s, p->mark ? "+" : "");
            out += text;
        }
        return out;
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
    cursor = nullptr;
    insert(-1, -1);
    EXPECT_EQ(params().front(), -1);
}

TEST_F(XccPtRingTest, PointInsideACoincidentStretchIsDropped)
{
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
    EXPECT_EQ(ag_bs_bs_closest_newton(a, b, 20, 0, 1, 0, 1, 0.1, 0.1, &s, &t), 1);
    auto P = spline_test::point(a, s), Q = spline_test::point(b, t);
    EXPECT_LT(spline_test::dist(P, Q), 1e-6);
    // A box that holds no crossing: the parameters stay inside it.
    EXPECT_EQ(ag_bs_bs_closest_newton(a, b, 20, 0.9, 1, 0.95, 1, 0.95, 0.99, &s, &t), 0);
    EXPECT_GE(s, 0.9);
    EXPECT_GE(t, 0.95);
    // Parallel segments: the step is refused at once.
    AG_SPLINE* c = spline_test::make(1, {0, 1}, {{0, 1}, {3, 1}});
    EXPECT_EQ(ag_bs_bs_closest_newton(b, c, 20, 0, 1, 0, 1, 0.25, 0.75, &s, &t), 0);
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(t, 0.75);
    for (AG_SPLINE* bs : {a, b, c}) {
        AG_SPLINE* p = bs;
        ag_bs_release(&p);
    }
}

// A spline that cannot be evaluated stops both iterations with -1; two of
// them would otherwise meet at the zeros never written.
TEST_F(XccPtRingTest, NewtonStepsFailOnASplineThatCannotBeEvaluated)
{
    using Newton =
        int (*)(AG_SPLINE*, AG_SPLINE*, int, double, double, double, double, double, double, double*, double*);
    for (Newton newton : {ag_bs_bs_closest_newton, ag_bs_bs_touch_newton})
        for (bool both : {false, true}) {
            AG_SPLINE* a = unreadable_spline::make_unreadable(
                spline_test::make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, -1}, {3, 1}}));
            AG_SPLINE* b = spline_test::make(1, {0, 1}, {{0, 0.5}, {3, 0.5}});
            if (both)
                unreadable_spline::make_unreadable(b);
            double s = 0, t = 0;
            EXPECT_EQ(newton(a, b, 20, 0, 1, 0, 1, 0.1, 0.1, &s, &t), -1) << "both " << both;
            for (AG_SPLINE* bs : {a, b}) {
                void* p = bs;
                ag_free(&p);
            }
        }
}

// Points sit at (s, s, 0), so points with equal s coincide.
TEST_F(XccPtRingTest, PairsMergeWithThePointsAndStretchesTheyMeet)
{
    const double at1[3] = {1, 1, 0};
    struct Case {
        std::vector<std::pair<double, int>> ring;
        double s0, s1;
        const double* Q;
        const char* expected;
    } cases[] = {
        {{}, 1, 2, nullptr, "1+ 2 "},
        {{{0, 0}, {5, 0}}, 1, 2, nullptr, "0 1+ 2 5 "},
        {{{1, 0}, {5, 0}}, 1, 3, nullptr, "1+ 3 5 "},            // starts on a point
        {{{0, 1}, {1, 0}, {5, 0}}, 1, 2, nullptr, "0+ 2 5 "},    // continues a stretch
        {{{0, 1}, {1, 0}, {5, 0}}, 1, 2, at1, "0+ 1 1+ 2 5 "},   // ... kept apart when confirmed
        {{{0, 0}, {2, 0}, {5, 0}}, 1, 2, nullptr, "0 1+ 2 5 "},  // ends on a point
        {{{2, 1}, {4, 0}}, 1, 3, nullptr, "1+ 4 "},              // runs into the next stretch
    };
    for (const Case& c : cases) {
        ag_xcc_pt_ring_free(&list->pt0);
        cursor = nullptr;
        for (auto& [s, mark] : c.ring)
            insert(s, s, mark);
        insert_pair(c.s0, c.s1, c.Q);
        EXPECT_EQ(ring(), c.expected) << "pair " << c.s0 << ".." << c.s1;
    }
}

// y = x^2 (+ lift) against the x axis: the touch at x = 0 is where the
// closest-point system is singular; the touch iteration gets there, and
// reports coincidence only when the curves really touch.
TEST_F(XccPtRingTest, TouchNewtonFindsTangentialContact)
{
    for (int dim : {2, 3}) {
        for (double lift : {0.0, 0.1}) {
            auto row = [&](double x, double y) {
                std::vector<double> r{x, y};
                if (dim == 3)
                    r.push_back(0.5 * x);
                return r;
            };
            AG_SPLINE* a = spline_test::make(2, {0, 0, 1, 1}, {row(-1, 1 + lift), row(0, -1 + lift), row(1, 1 + lift)});
            AG_SPLINE* b = spline_test::make(1, {0, 1}, {row(-2, 0), row(2, 0)});
            double s = 0, t = 0;
            int hit = ag_bs_bs_touch_newton(a, b, 30, 0, 1, 0, 1, 0.3, 0.7, &s, &t);
            EXPECT_EQ(hit, lift == 0.0) << "dim " << dim << " lift " << lift;
            EXPECT_NEAR(s, 0.5, 1e-6) << "dim " << dim << " lift " << lift;
            EXPECT_NEAR(t, 0.5, 1e-6) << "dim " << dim << " lift " << lift;
            for (AG_SPLINE* bs : {a, b}) {
                AG_SPLINE* p = bs;
                ag_bs_release(&p);
            }
        }
    }
}

}  // namespace
