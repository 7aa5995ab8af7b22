// The closed-form route on a header's current splines: lines and
// circles against other splines, span by span, into the header's ring.
#include <cmath>

#include "geometry/tests/curve_curve/intersect_helpers.h"

using namespace intersect_test;

namespace {

// Runs pairs of splines through ag_x_bs_bs_special and checks the points it leaves in the header's
// ring. The return value tells whether the pair has a closed form: 1 means it was handled, 0 sends
// the caller elsewhere with the ring still empty. The fixture wraps both splines in curves, which
// own them from then on, and keeps one header per test. A test that intersects again on that
// header frees the ring first, so that old points do not mix with new ones.
AG_SPLINE* unit_circle()
{
    AG_SPLINE* bs = spline_test::unit_circle();
    bs->ctype = AG_CIRCLE;
    return bs;
}

// A planar cubic of two spans that winds across the unit circle.
AG_SPLINE* wave()
{
    return spline_test::make(3, {0, 0, 0, 1, 2, 2, 2}, {{-2, 0.3}, {-1, 1.5}, {0, -1.5}, {1, 1.5}, {2, -0.2}});
}

class ClosedFormRouteTest : public KernelTest {
protected:
    void TearDown() override
    {
        ag_xcc_header_free(&hdr);
        for (AG_CURVE* c : curves)
            free_curve(c);
        KernelTest::TearDown();
    }
    int run(AG_SPLINE* a, AG_SPLINE* b, double eps = 1e-9)
    {
        curves = {curve(a), curve(b)};
        hdr = ag_xcc_header_new(curves[0], curves[1], eps, nullptr);
        int err = -1;
        int handled = ag_x_bs_bs_special(hdr, &err);
        EXPECT_EQ(err, 0);
        return handled;
    }
    // Each point lies on crvA at s and on crvB at t, within eps.
    void expect_on_both() const
    {
        // An empty ring would pass this loop unchecked, so the tests also check the ring's size.
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
            auto A = spline_test::point(hdr->crvA, p->s), B = spline_test::point(hdr->crvB, p->t);
            EXPECT_LT(spline_test::dist(A, B), 1e-9) << "s " << p->s << " t " << p->t;
            EXPECT_NEAR(A[0], p->A[0], 1e-12);
            EXPECT_NEAR(B[1], p->B[1], 1e-12);
        }
    }
    std::vector<AG_CURVE*> curves;
    AG_XCC_HEADER* hdr = nullptr;
};

TEST_F(ClosedFormRouteTest, LineAcrossACubic)
{
    ASSERT_EQ(run(wave(), spline_test::make(1, {0, 1}, {{-2, 0.1}, {2, 0.1}})), 1);
    // The cubic's height is 0.3 at parameter 0, 0 at the knot 1, about 0.54 at 1.5 and -0.2 at 2.
    // Against the line at 0.1 that gives one crossing in the first span and two in the second.
    EXPECT_EQ(ring_size(hdr), 3);
    expect_on_both();
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
        EXPECT_EQ(p->from, 1);
        EXPECT_EQ(p->to, 1);
    }
}

TEST_F(ClosedFormRouteTest, CircleAgainstACubic)
{
    ASSERT_EQ(run(unit_circle(), wave()), 1);
    // The cubic starts and ends outside the circle and passes through its centre at parameter 1,
    // so it must cross at least twice.
    EXPECT_GE(ring_size(hdr), 2);
    expect_on_both();
}

TEST_F(ClosedFormRouteTest, SwappingTheCurvesSwapsTheFields)
{
    ASSERT_EQ(run(spline_test::make(1, {0, 1}, {{-2, 0.1}, {2, 0.1}}), unit_circle()), 1);
    ASSERT_EQ(ring_size(hdr), 2);
    std::vector<std::vector<double>> forward;
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
        forward.push_back({p->s, p->t, p->A[0], p->B[0], (double)p->parallel});
    // Only the header's view is exchanged; the curves vector still owns both, so TearDown is
    // unaffected.
    std::swap(hdr->crvA, hdr->crvB);
    ag_ccxd_ring_free(&hdr->ccxd0);
    int err = -1;
    ASSERT_EQ(ag_x_bs_bs_special(hdr, &err), 1);
    ASSERT_EQ(ring_size(hdr), 2);
    expect_on_both();
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
        bool matched = false;
        // The points may come back in another order, so each is looked up by its exchanged
        // parameters: the old s against the new t and the old t against the new s.
        for (auto& f : forward)
            if (std::fabs(f[0] - p->t) < 1e-12 && std::fabs(f[1] - p->s) < 1e-12) {
                matched = true;
                EXPECT_NEAR(f[2], p->B[0], 1e-12);
                EXPECT_NEAR(f[3], p->A[0], 1e-12);
                EXPECT_EQ(f[4], p->parallel);
            }
        EXPECT_TRUE(matched) << "s " << p->s << " t " << p->t;
        EXPECT_EQ(p->from, 1);
        EXPECT_EQ(p->to, 1);
    }
}

TEST_F(ClosedFormRouteTest, TangentLineTouchesTheCircleOnce)
{
    ASSERT_EQ(run(spline_test::make(1, {0, 1}, {{-2, 1}, {2, 1}}), unit_circle(), 1e-7), 1);
    ASSERT_EQ(ring_size(hdr), 1);
    // A touch fixes x far less sharply than height: near the top the circle drops by x * x / 2, so
    // a height error of 5e-13 already shifts x by 1e-6.
    EXPECT_NEAR(hdr->ccxd0->A[0], 0.0, 1e-6);
    EXPECT_EQ(hdr->ccxd0->parallel, -1) << "the circle runs leftwards at its top";
}

TEST_F(ClosedFormRouteTest, TwoOrdinarySplinesHaveNoClosedForm)
{
    EXPECT_EQ(run(wave(), spline_test::cubic()), 0);
    EXPECT_EQ(hdr->ccxd0, nullptr);
}

TEST_F(ClosedFormRouteTest, RationalStraightSplineIsALineOnlyByItsCtype)
{
    // Weights 1 and 2 keep the shape straight but not the speed: parameter 0.5 gives x = (-2 + 4)
    // / 3 = 2/3, not the midpoint 0.
    AG_SPLINE* rational = spline_test::make(1, {0, 1}, {{-2, 0.1, 1}, {2, 0.1, 2}}, true);
    EXPECT_EQ(run(rational, spline_test::cubic()), 0);
    ag_xcc_header_free(&hdr);
    hdr = ag_xcc_header_new(curves[0], curves[1], 1e-9, nullptr);
    // Set after the header was made, and still seen by the call below, so the header works on the
    // curve's own spline rather than on a copy.
    curves[0]->bs->ctype = AG_LINE;
    int err = -1;
    EXPECT_EQ(ag_x_bs_bs_special(hdr, &err), 1);
}

// An arc leaf whose "arc" is no exact circle has no closed form: the
// general spline/spline intersection takes the pair instead.
TEST_F(ClosedFormRouteTest, ArcLeafTakesTheGeneralRoadForASpanThatIsNoCircle)
{
    // With middle weight 0.5 the point at parameter 0.5 is (2/3, 2/3), about 0.943 from the
    // origin, while the ends are at 1; a circle needs the weight sqrt(0.5). The ctype set next
    // therefore claims more than the shape holds.
    AG_SPLINE* ellipse = spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, 0.5}, {0, 1, 1}}, true);
    ellipse->ctype = AG_CIRCLE;
    AG_SPLINE* seg = spline_test::make(2, {0, 0, 1, 1}, {{0, 0}, {0.5, 0.6}, {1, 1}});
    curves = {curve(seg), curve(ellipse)};
    hdr = ag_xcc_header_new(curves[0], curves[1], 1e-9, nullptr);
    int err = -1;
    ag_x_bez_arc(seg, ellipse, hdr, 0, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(ring_size(hdr), 1);
    expect_on_both();
    // Swapped, the parameters change places.
    double s = hdr->ccxd0->s, t = hdr->ccxd0->t;
    ag_ccxd_ring_free(&hdr->ccxd0);
    // The splines are passed in the same order as before; the flag alone exchanges the parameters
    // in the stored point.
    ag_x_bez_arc(seg, ellipse, hdr, 1, &err);
    ASSERT_EQ(ring_size(hdr), 1);
    EXPECT_NEAR(hdr->ccxd0->s, t, 1e-12);
    EXPECT_NEAR(hdr->ccxd0->t, s, 1e-12);
    ag_ccxd_ring_free(&hdr->ccxd0);
    // The true arc of the same ends is answered in closed form.
    AG_SPLINE* arc = spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, std::sqrt(0.5)}, {0, 1, 1}}, true);
    ag_x_bez_arc(seg, arc, hdr, 0, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ring_size(hdr), 1);
    // This arc was never wrapped in a curve, so TearDown would not release it.
    ag_bs_release(&arc);
}

}  // namespace
