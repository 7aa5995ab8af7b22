// Intersections of two Bezier segments by capsule subdivision: crossings,
// shared ends, overlaps, operand symmetry, the capsule failure and memory
// refused at each request.
#include <cmath>
#include <vector>

#include "geometry/curve_curve/ag_cci.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using spline_test::Points;

// A test may install its own error function; it is cleared here even when an assertion ends that
// test early, so it does not reach the next one.
class BezierPair : public KernelTest {
protected:
    void TearDown() override
    {
        ag_set_error_fn(nullptr);
        KernelTest::TearDown();
    }
};

// One Bezier segment on [0, 1] with its degree taken from the number of points. Each end knot is
// repeated d times, not d + 1: four points give 0, 0, 0, 1, 1, 1. For a rational curve the last
// number of each point is its weight.
AG_SPLINE* bezier(const Points& cps, bool rational = false)
{
    int d = (int)cps.size() - 1;
    std::vector<double> knots(d, 0.0);
    knots.insert(knots.end(), d, 1.0);
    return spline_test::make(d, knots, cps, rational);
}

// One meeting: s is the parameter on the first operand, t on the second, and a mark of 1 opens an
// overlap.
struct Found {
    double s, t;
    int mark;
};

// Runs the pair and returns the merged points in order of s.
std::vector<Found> intersect(AG_SPLINE* a, AG_SPLINE* b, int* status)
{
    // Each curve is a single segment, so its first node stands for the whole of it.
    AG_BS_SPAN A{a, a->node0, 0, nullptr}, B{b, b->node0, 0, nullptr};
    AG_XCC_PT_LIST result{nullptr, nullptr, nullptr};
    ag_cci_bezier_pair(&A, &B, &result, a->dim, status);
    std::vector<Found> out;
    // The points form a ring, so the walk ends on coming back to the first one; an empty result
    // makes no pass. The values are copied out before the ring is freed.
    for (AG_XCC_PT* p = result.pt0; p; p = p->next == result.pt0 ? nullptr : p->next)
        out.push_back({p->s, p->t, p->mark});
    ag_xcc_pt_ring_free(&result.pt0);
    return out;
}

// Distance between the two curve points, used to show that a reported pair of parameters is a real
// meeting.
double gap(AG_SPLINE* a, double s, AG_SPLINE* b, double t)
{
    return spline_test::dist(spline_test::point(a, s), spline_test::point(b, t));
}

// The flags ra and rb make the operands rational. An overlap adds its two ends to count but one to
// overlaps, since one end carries the mark of 1.
struct PairCase {
    const char* name;
    Points a, b;
    bool ra, rb;
    int count;
    int overlaps;
};

TEST_F(BezierPair, FindsEveryMeetingOnBothSegments)
{
    // In "twice" both curves have x = 2u, and their heights 4u - 4u^2 and 1.5 - 4u + 4u^2 agree at
    // u = 0.25 and 0.75. In "collinear overlap" x is 3s and 1 + 4t, so the shared stretch from 1
    // to 3 has the ends (1/3, 0) and (1, 0.5).
    PairCase cases[] = {
        {"transversal", {{0, 0}, {1, 1}, {2, -1}, {3, 0}}, {{1.4, -2}, {1.5, -1}, {1.6, 1}, {1.5, 2}}, 0, 0, 1, 0},
        {"twice", {{0, 0}, {1, 2}, {2, 0}}, {{0, 1.5}, {1, -0.5}, {2, 1.5}}, 0, 0, 2, 0},
        {"three times", {{0, 0}, {1, 2}, {2, -2}, {3, 0}}, {{0, 0.1}, {3, -0.1}}, 0, 0, 3, 0},
        {"apart", {{0, 0}, {1, 1}, {2, 0}}, {{0, 2}, {1, 3}, {2, 2}}, 0, 0, 0, 0},
        {"shared end, opposite sides", {{0, 0}, {1, 1}, {2, 0}}, {{2, 0}, {3, -1}, {4, 0}}, 0, 0, 1, 0},
        {"tangent end on the other's middle", {{1, 1}, {1, 2}, {2, 3}}, {{0, 0}, {1, 2}, {2, 0}}, 0, 0, 1, 0},
        {"rational crossing", {{1, 0, 1}, {1, 1, 0.7071067811865476}, {0, 1, 1}}, {{0, 0}, {1, 1}}, 1, 0, 1, 0},
        {"collinear overlap", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {3, 0}, {5, 0}}, 0, 0, 2, 1},
        {"two segments", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 0, 0, 1, 0},
        {"collinear segments", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, 0, 0, 2, 1},
    };
    for (const PairCase& c : cases) {
        AG_SPLINE* a = bezier(c.a, c.ra);
        AG_SPLINE* b = bezier(c.b, c.rb);
        int status = -1;
        auto found = intersect(a, b, &status);
        EXPECT_EQ(status, 0) << c.name;
        ASSERT_EQ((int)found.size(), c.count) << c.name;
        int overlaps = 0;
        for (const Found& f : found) {
            EXPECT_LE(gap(a, f.s, b, f.t), 1e-9) << c.name << " s " << f.s;
            overlaps += f.mark == 1;
        }
        EXPECT_EQ(overlaps, c.overlaps) << c.name;
        if (c.overlaps) {
            // Relies on the points coming in order of s.
            EXPECT_EQ(found[0].mark, 1) << "the first end opens the overlap";
        }
        // Swapping the operands swaps the parameters.
        auto swapped = intersect(b, a, &status);
        ASSERT_EQ(swapped.size(), found.size()) << c.name;
        // The swapped run is ordered by the other curve's parameter, so matches are searched for
        // instead of compared index by index.
        for (const Found& f : found) {
            bool seen = false;
            for (const Found& g : swapped)
                seen |= std::fabs(g.s - f.t) <= 1e-9 && std::fabs(g.t - f.s) <= 1e-9;
            EXPECT_TRUE(seen) << c.name << " s " << f.s;
        }
        ag_bs_free((void**)&a);
        ag_bs_free((void**)&b);
    }
}

TEST_F(BezierPair, ParametersAreThoseOfTheSpan)
{
    // The knots give two spans, [0, 2] and [2, 4], and the node after the first selects the
    // second. There x = 1.5 + u + 0.5 u^2 reaches 2.5 at u = 0.732, so s is 2 + 2 * 0.732 = 3.464;
    // a parameter local to the span would fail the test against 2.
    AG_SPLINE* a = spline_test::make(2, {0, 0, 2, 4, 4}, {{0, 0}, {1, 2}, {2, 0}, {3, 2}});
    AG_SPLINE* b = bezier({{2.5, -1}, {2.5, 3}});
    AG_BS_SPAN A{a, a->node0->next, 0, nullptr}, B{b, b->node0, 0, nullptr};
    AG_XCC_PT_LIST result{nullptr, nullptr, nullptr};
    int status = -1;
    ag_cci_bezier_pair(&A, &B, &result, 2, &status);
    ASSERT_NE(result.pt0, nullptr);
    EXPECT_GT(result.pt0->s, 2.0);
    EXPECT_LE(gap(a, result.pt0->s, b, result.pt0->t), 1e-9);
    ag_xcc_pt_ring_free(&result.pt0);
    ag_bs_free((void**)&a);
    ag_bs_free((void**)&b);
}

TEST_F(BezierPair, ClassifiesCapsulePairs)
{
    // All but y and bent run along the x axis direction. Expected answers are 0 for the pair 5
    // apart, 2 for the straight crossing and 3 for the parallel pair; the larger last numbers of
    // bent and curved turn the same positions into 1.
    AG_CAPSULE x{{0, 0, 0}, {1, 0, 0}, 2, 0, 0}, y{{1, -1, 0}, {0, 1, 0}, 2, 0, 0};
    AG_CAPSULE far{{0, 5, 0}, {1, 0, 0}, 2, 0, 0}, bent{{1, -1, 0}, {0, 1, 0}, 2, 0.5, 0.2};
    AG_CAPSULE parallel{{0, 0, 0}, {1, 0, 0}, 2, 0, 0.005}, curved{{0, 0, 0}, {1, 0, 0}, 2, 0, 0.05};
    struct Case {
        const AG_CAPSULE *b, *a;
        int expected;
    } cases[] = {{&far, &x, 0}, {&bent, &x, 1}, {&y, &x, 2}, {&parallel, &x, 3}, {&curved, &x, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ag_cci_classify_pair(c.b, c.a, 2), c.expected) << c.expected;
}

// Swallows the report in a test that provokes an error on purpose.
void ignore_error(int, int, int, int, int*) {}

TEST_F(BezierPair, CapsuleFailureReportsAndFreesWhatWasFound)
{
    ag_set_error_fn(ignore_error);
    // A shared end point is found first; the vanishing weight then stops
    // the subdivision.
    AG_SPLINE* a = bezier({{0, 0, 1}, {1, 1, 1e-20}, {2, 0, 1}}, true);
    AG_SPLINE* b = bezier({{0, 0}, {1, 0.5}, {2, 3}});
    int status = -1;
    auto found = intersect(a, b, &status);
    EXPECT_EQ(status, 2);
    // The end shared at (0, 0) must not survive as a partial result once the pair has failed.
    EXPECT_TRUE(found.empty());
    ag_bs_free((void**)&a);
    ag_bs_free((void**)&b);
}

TEST_F(BezierPair, PairStackHoldsReferences)
{
    AG_CCI_INTERVAL* a = ag_cci_interval_new(0, 1, 0, nullptr, nullptr, 2);
    AG_CCI_INTERVAL* b = ag_cci_interval_new(0, 1, 0, nullptr, nullptr, 2);
    AG_CCI_PAIR* stack = nullptr;
    ASSERT_EQ(ag_cci_pair_push(a, &stack, b), 1);
    EXPECT_EQ(a->refs, 1);
    AG_CCI_INTERVAL *first, *second;
    EXPECT_EQ(ag_cci_pair_pop(&stack, &second, &first), 1);
    // The pop takes its outputs in the opposite order to the push: the interval pushed as first
    // argument comes back through the last one.
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    // Popping an empty stack returns 0 and sets the output to null instead of leaving the old
    // pointer in it.
    EXPECT_EQ(ag_cci_pair_pop(&stack, &second, &first), 0);
    EXPECT_EQ(first, nullptr);
    a->refs = b->refs = 0;
    ag_cci_interval_free(&a);
    ag_cci_interval_free(&b);
}

TEST_F(BezierPair, EachRefusalFailsThePairWithOneReportOrLeavesItWhole)
{
    // End points found on the other segment, a shared end, tangent touches
    // merged and an overlap: every search the ends and the subdivision make.
    struct Case {
        const char* name;
        Points a, b;
    } cases[] = {
        {"tangent end on the other's middle", {{1, 1}, {1, 2}, {2, 3}}, {{0, 0}, {1, 2}, {2, 0}}},
        {"end on the other's middle", {{1, 2}, {1.5, 3}, {1, 4}}, {{0, 0}, {1, 4}, {2, 0}}},
        {"shared end, opposite sides", {{0, 0}, {1, 1}, {2, 0}}, {{2, 0}, {3, -1}, {4, 0}}},
        {"twice", {{0, 0}, {1, 2}, {2, 0}}, {{0, 1.5}, {1, -0.5}, {2, 1.5}}},
        {"collinear overlap", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {3, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the lambdas because the first builds the curves, the second intersects
        // them and the third frees them.
        AG_SPLINE *a = nullptr, *b = nullptr;
        long refusals = 0;
        kernel_test::expect_error_or_whole(
            [&] {
                a = bezier(c.a);
                b = bezier(c.b);
            },
            [&](int* err) {
                heard_errors::Recording heard;
                // Points are flattened to s, t and mark, so that whole results can be compared as
                // plain numbers, here with a tolerance of 0.
                std::vector<double> got;
                for (const Found& f : intersect(a, b, err))
                    got.insert(got.end(), {f.s, f.t, double(f.mark)});
                // A failed run must report exactly once, and a run with status 0 not at all.
                EXPECT_EQ(heard_errors::list().size(), *err ? 1u : 0u);
                return got;
            },
            [&] {
                ag_bs_free((void**)&a);
                ag_bs_free((void**)&b);
            },
            [](int e) { return e == 1 || e == 2; }, 0.0, kernel_test::refusing_alloc, &refusals);
        // Without a refusal the case would pass having tested no failure path.
        EXPECT_GT(refusals, 0);
    }
}

}  // namespace
