// Curves whose splines are brought to one representation: one spline from
// a curve of mixed degrees, tangent-continuous neighbours merged, splines of
// one or several curves made compatible, and parameter clean-up.
#include <functional>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace spline_test;

// Every test here runs with the tangent-continuity check switched off. The switch takes no curve
// or spline, so it isn't tied to one object; TearDown turns it back on, and googletest runs
// TearDown even after an ASSERT has ended a test early.
class CurveCompat : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        ag_g1_check_off();  // some fixtures have corners on purpose
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the check comes back on while the base fixture is
        // still set up.
        ag_g1_check_on();
        KernelTest::TearDown();
    }
};

AG_SPLINE* line(double x0, double y0, double x1, double y1) { return make(1, {0, 1}, {{x0, y0}, {x1, y1}}); }

// A curve of the given splines, in order.
AG_CURVE* curve_of(std::initializer_list<AG_SPLINE*> splines)
{
    // The curve is two-dimensional and takes over the splines given to it: the tests free the
    // curve and never the appended splines. Each spline continues the parameter of the one before,
    // so two pieces built on [0, 1] run over [0, 2].
    AG_CURVE* crv = ag_crv_new(2);
    for (AG_SPLINE* bs : splines)
        ag_crv_append_bs(crv, bs);
    return crv;
}

// The quarter of the unit circle from (1, 0) to (0, 1) as a rational quadratic; the third value of
// each point is its weight. At t = 0.5 x is (0.25 + 0.5w) / (0.5 + 0.5w) = 0.7071 with w =
// sqrt(0.5), which lies on the circle.
AG_SPLINE* arc()
{
    const double w = std::sqrt(0.5);
    return make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true);
}

TEST_F(CurveCompat, CurveToSplineRaisesDegreesAndMakesRational)
{
    // The line ends at (1, 0), where the arc starts, but it has degree 1 and no weights. One
    // spline can hold both only at the higher degree and with weights, hence degree 2 and rat 1
    // below.
    AG_CURVE* crv = curve_of({line(2, 0, 1, 0), arc()});
    AG_SPLINE* bs = ag_crv_to_bs(crv);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->next, bs) << "every neighbour pair met";
    EXPECT_EQ(bs->degree, 2);
    EXPECT_EQ(bs->rat, 1);
    EXPECT_EQ(domain(bs), std::vector<double>({0, 2}));
    EXPECT_LE(max_difference(crv, bs, 0, 2, 400), 1e-12);
    EXPECT_EQ(ag_check(bs), 0);
    EXPECT_EQ(crv->bs0->degree, 1) << "the curve itself is unchanged";
    ag_free(&bs);
    ag_free(&crv);
}

// A curve's neighbours joined where they meet, each request refused in
// turn: every meeting pair joined and the curve started at the given
// parameter, or AG_CRV_JOIN_REFUSED heard once with the curve as it was.
TEST_F(CurveCompat, JoiningSplinesIsWholeOrNone)
{
    // Joints is the answer expected from the join, the meeting places left unjoined; spans is the
    // first spline's span count afterwards. In "a jump" the first two lines become one spline of 2
    // spans and the third, starting at (5, 5), stays apart: 1 joint. Unlike ag_crv_to_bs, joining
    // does not raise degrees, so a line and an arc that meet still count as 1 joint.
    struct Case {
        const char* what;
        std::function<AG_CURVE*()> make;
        double joints;
        double spans;
    };
    const std::vector<Case> cases = {
        {"all meet", [] { return curve_of({line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 2, 1)}); }, 0, 3},
        {"a jump", [] { return curve_of({line(0, 0, 1, 0), line(1, 0, 1, 1), line(5, 5, 6, 5)}); }, 1, 2},
        {"degrees differ", [] { return curve_of({line(2, 0, 1, 0), arc()}); }, 1, 1},
        {"one spline", [] { return curve_of({arc()}); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AG_CURVE* crv = nullptr;
        std::vector<double> before;
        kernel_test::expect_error_or_whole(
            [&] {
                crv = c.make();
                // Taken during set-up because the join works in place. Joining lowers the number
                // of splines and raises the first one's spans, so this pair shows a join that was
                // only partly done.
                before = {double(crv->nbs), double(crv->bs0->spans)};
            },
            [&](int* err) {
                heard_errors::Recording heard;
                const int joints = ag_crv_join_splines(5.0, crv);
                std::vector<double> got = {double(crv->nbs), double(crv->bs0->spans)};
                // A refused run returns here with the two counts alone; the joint count and the
                // start parameter are added only after a join that went through.
                if (joints == AG_CRV_JOIN_REFUSED) {
                    *err = 1;
                    EXPECT_EQ(got, before) << "the curve as it was";
                    EXPECT_EQ(heard_errors::list().size(), 1u);
                    EXPECT_EQ(heard_errors::list().at(0).first, AG_CRV_JOIN_ERR);
                    return got;
                }
                EXPECT_EQ(joints, c.joints);
                EXPECT_TRUE(heard_errors::list().empty());
                EXPECT_EQ(ag_check(crv), 0);
                got.push_back(joints);
                got.push_back(domain(crv->bs0)[0]);
                return got;
            },
            [&] { ag_free(&crv); }, [](int e) { return e == 1; });
        // the first spline's spans tell whether its neighbours joined it
        AG_CURVE* whole = c.make();
        EXPECT_EQ(ag_crv_join_splines(0.0, whole), c.joints);
        EXPECT_EQ(whole->bs0->spans, c.spans);
        ag_free(&whole);
    }
}

// A curve merged into one spline, each request refused in turn: one
// spline through every piece, or none and nothing kept. Pieces that do
// not make one spline give none.
TEST_F(CurveCompat, CurveToSplineIsWholeOrNone)
{
    // Shared by the three lambdas by reference: the first fills it, the second merges it, the
    // third frees it. The pieces meet at (1, 0) and (0, 1), so a full merge runs over [0, 3].
    AG_CURVE* crv = nullptr;
    kernel_test::expect_error_or_whole(
        [&] { crv = curve_of({line(2, 0, 1, 0), arc(), line(0, 1, -1, 1)}); },
        [&](int* err) {
            AG_SPLINE* bs = ag_crv_to_bs(crv);
            *err = bs ? 0 : 1;
            std::vector<double> got;
            if (bs) {
                got = domain(bs);
                got.push_back(bs->next == bs);
                got.push_back(max_difference(crv, bs, 0, 3, 40) <= 1e-12);
            }
            ag_free(&bs);
            // Read after the merged spline has been freed, so it also shows that the curve did not
            // give its own splines away to the result.
            got.push_back(crv->nbs);
            return got;
        },
        [&] { ag_free(&crv); }, [](int e) { return e == 1; });
    AG_CURVE* jump = curve_of({line(0, 0, 1, 0), line(5, 5, 6, 5)});
    EXPECT_EQ(ag_crv_to_bs(jump), nullptr);
    EXPECT_EQ(jump->nbs, 2);
    ag_free(&jump);
}

TEST_F(CurveCompat, MergeG1JoinsOnlyTangentJoints)
{
    // Line into a quadratic tangentially, then a corner into another line.
    AG_SPLINE* quad = make(2, {0, 0, 1, 1}, {{1, 0}, {2, 0}, {3, 1}});
    // The line and the quadratic both head along (1, 0) where they meet, though the speed goes
    // from 1 to 2: direction is enough for a merge. The quadratic leaves along (1, 1) and the last
    // line along (0, 1), so that joint must stay.
    AG_CURVE* crv = curve_of({line(0, 0, 1, 0), quad, line(3, 1, 3, 5)});
    // The merge changes the curve in place, so the shape can only be compared with a copy made
    // beforehand.
    AG_CURVE* orig = ag_crv_copy(crv, nullptr);
    ag_crv_merge_g1(crv);
    EXPECT_EQ(crv->nbs, 2);
    EXPECT_EQ(ag_crv_count_bs(crv), 2);
    EXPECT_EQ(crv->bs0->degree, 2);
    EXPECT_EQ(crv->bs0->next->degree, 1) << "the corner stays a joint";
    EXPECT_EQ(domain(crv), std::vector<double>({0, 3}));
    EXPECT_LE(max_difference(orig, crv, 0, 3, 600), 1e-12);
    EXPECT_EQ(ag_check(crv), 0);
    ag_crv_merge_g1(nullptr);
    ag_free(&crv);
    ag_free(&orig);
}

TEST_F(CurveCompat, SplinesOfOneCurveShareTheFirstsKnots)
{
    AG_SPLINE *a = cubic(), *b = line(4, -1, 6, 0);
    AG_SPLINE* c = make(2, {0, 0, 0.3, 1, 1}, {{6, 0}, {7, 1}, {8, 0}, {9, 2}});
    // The originals go into the curve and are rewritten there, so each needs a twin to compare
    // with. The twins belong to no curve and are freed one by one at the end.
    AG_SPLINE *a0 = cubic(), *b0 = (AG_SPLINE*)ag_copy(b), *c0 = (AG_SPLINE*)ag_copy(c);
    auto da = domain(a);
    AG_CURVE* crv = curve_of({a, b, c});
    EXPECT_EQ(ag_crv_bs_compatible(crv, 1e-10), 0);
    AG_SPLINE* first = crv->bs0;
    // The splines form a ring with no null at its end; the walk stops on coming back to the first.
    for (AG_SPLINE* q = first->next; q != first; q = q->next) {
        EXPECT_TRUE(ag_bs_same_knots(first, q));
        EXPECT_EQ(knot_values(first), knot_values(q));
        EXPECT_EQ(ag_check(q), 0);
    }
    auto d = domain(first);
    std::vector<std::pair<AG_SPLINE*, AG_SPLINE*>> pairs = {{a0, first}, {b0, first->next}, {c0, first->next->next}};
    for (auto [before, after] : pairs) {
        auto od = domain(before);
        // Each spline now runs over the first one's domain, so a parameter of the old spline is
        // carried over linearly before comparing. For c, built on [0, 1], the old knot 0.3 lands
        // three tenths of the way along the first spline's domain.
        EXPECT_LE(max_difference(before, after, od[0], od[1], 400,
                                 [&](double t) { return d[0] + (d[1] - d[0]) * (t - od[0]) / (od[1] - od[0]); }),
                  1e-12);
    }
    EXPECT_EQ(std::vector<double>(d), da) << "the first spline keeps its domain";
    EXPECT_EQ(ag_crv_bs_compatible(nullptr, 0.0), 0);
    for (AG_SPLINE* s : {a0, b0, c0})
        ag_free(&s);
    ag_free(&crv);
}

TEST_F(CurveCompat, SeveralCurvesGetCommonJointsAndKnots)
{
    AG_CURVE* a = curve_of({line(0, 0, 1, 0), make(2, {0, 0, 1, 1}, {{1, 0}, {2, 1}, {3, 0}})});
    AG_CURVE* b = curve_of({make(3, {0, 0, 0, 0.25, 1, 1, 1}, {{0, 2}, {1, 3}, {2, 2}, {3, 3}, {4, 2}})});
    AG_CURVE *a0 = ag_crv_copy(a, nullptr), *b0 = ag_crv_copy(b, nullptr);
    AG_CURVE* crvs[2] = {a, b};
    // Curve a has its joint at 1 of [0, 2], which is 0.5 once both run over [0, 1]. The single
    // cubic b must be cut there, giving two splines each, and b's knot at 0.25 has to appear in
    // a's first piece.
    EXPECT_EQ(ag_crvs_make_compatible(2, crvs), 0);
    ASSERT_EQ(a->nbs, 2);
    ASSERT_EQ(b->nbs, 2);
    // The two rings are walked in step. Both were asserted to hold two splines, so testing a's
    // ring alone for the end is enough.
    for (AG_SPLINE *p = a->bs0, *q = b->bs0;; p = p->next, q = q->next) {
        EXPECT_TRUE(ag_bs_same_knots(p, q));
        EXPECT_EQ(ag_check(p), 0);
        EXPECT_EQ(ag_check(q), 0);
        if (p->next == a->bs0)
            break;
    }
    EXPECT_EQ(a->bs, a->bs0);
    EXPECT_EQ(domain(a), std::vector<double>({0, 1}));
    // Curve a was squeezed from [0, 2] to [0, 1], so its old t is found at t / 2; b already ran
    // over [0, 1] and needs no mapping.
    EXPECT_LE(max_difference(a0, a, 0, 2, 400, [](double t) { return t / 2; }), 1e-12);
    EXPECT_LE(max_difference(b0, b, 0, 1, 400), 1e-12);
    AG_CURVE* with_null[2] = {a, nullptr};
    // A null array and a null entry have different codes, while a count of zero is a success with
    // nothing to do.
    EXPECT_EQ(ag_crvs_make_compatible(2, nullptr), -1);
    EXPECT_EQ(ag_crvs_make_compatible(2, with_null), -2);
    EXPECT_EQ(ag_crvs_make_compatible(0, crvs), 0);
    for (AG_CURVE* c : {a, b, a0, b0})
        ag_free(&c);
}

TEST_F(CurveCompat, ThreeCurvesAllAgreeAfterward)
{
    // Knots met only in the last pairings must still reach the second-last curve.
    AG_CURVE* crvs[3] = {curve_of({make(2, {0, 0, 0.2, 1, 1}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}})}),
                         curve_of({make(2, {0, 0, 0.5, 1, 1}, {{0, 1}, {1, 2}, {2, 1}, {3, 2}})}),
                         curve_of({make(2, {0, 0, 0.8, 1, 1}, {{0, 2}, {1, 3}, {2, 2}, {3, 3}})})};
    EXPECT_EQ(ag_crvs_make_compatible(3, crvs), 0);
    // Comparing the first two curves with the last is enough for all three to agree. Each began
    // with an interior knot the others lacked: 0.2, 0.5 and 0.8.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(ag_bs_same_knots(crvs[i]->bs0, crvs[2]->bs0)) << i;
        EXPECT_EQ(knot_values(crvs[i]->bs0), knot_values(crvs[2]->bs0)) << i;
    }
    for (AG_CURVE* c : crvs)
        ag_free(&c);
}

TEST_F(CurveCompat, NormalizeParams)
{
    // A corner where the speed triples: afterwards both sides run at one speed.
    AG_SPLINE* bs = make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1, 3}});
    // The sides have lengths 1 and 3 over one unit of parameter each. Sharing [0, 2] in the ratio
    // 1 to 3 moves the knot from 1 to 0.5, where both sides have speed 2 (1 / 0.5 and 3 / 1.5).
    EXPECT_EQ(ag_bs_normalize_params(bs, 0, 1, 0, 1e-10), 0);
    EXPECT_EQ(domain(bs), std::vector<double>({0, 2}));
    EXPECT_DOUBLE_EQ(*bs->node0->next->t, 0.5);
    double P[2], L[2], R[2];
    // The tangent turns at the corner, so the derivatives from left and right differ as vectors;
    // only their lengths can be compared.
    ag_eval_d1_left(0.5, bs, P, L);
    ag_eval_d1(0.5, bs, P, R);
    EXPECT_NEAR(ag_v_len(L, 2), ag_v_len(R, 2), 1e-12);
    EXPECT_EQ(ag_check(bs), 0);
    // By the control polygon's length.
    EXPECT_EQ(ag_bs_normalize_params(bs, 1, 0, 0, 1e-10), 0);
    EXPECT_EQ(domain(bs), std::vector<double>({0, 4}));
    // A knot between collinear points goes.
    AG_SPLINE* straight = make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(ag_bs_normalize_params(straight, 0, 0, 1, 1e-10), 0);
    EXPECT_EQ(straight->spans, 1);
    // The span pointer must not be left on a node that went with the removed knot.
    EXPECT_EQ(straight->node, straight->node0);
    EXPECT_EQ(ag_check(straight), 0);
    for (AG_SPLINE* s : {bs, straight})
        ag_free(&s);
}

TEST_F(CurveCompat, NormalizingWhatCannotBeDoneIsHeardOnceAndAnsweredAsFailed)
{
    // A joint whose speeds cannot be evaluated keeps its parameters; a
    // polygon of no length cannot give the domain's length.
    AG_SPLINE* joint = unreadable_spline::make_unreadable(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1, 3}}));
    AG_SPLINE* point = make(1, {0, 1}, {{1, 1}, {1, 1}});
    struct {
        AG_SPLINE* bs;
        // The first two are the flags passed in the call, and detail is the second number of the
        // error heard. The knots are those the spline was built with, since a failed call must
        // leave them alone.
        int by_length, joints, detail;
        std::vector<double> knots;
    } cases[] = {{joint, 0, 1, 2, {0, 1, 2}}, {point, 1, 0, 1, {0, 1}}};
    for (const auto& c : cases) {
        heard_errors::Recording heard;
        EXPECT_EQ(ag_bs_normalize_params(c.bs, c.by_length, c.joints, 0, 1e-10), -1) << c.detail;
        ASSERT_EQ(heard_errors::list().size(), 1u) << c.detail;
        EXPECT_EQ(heard_errors::list()[0], std::make_pair(static_cast<int>(AG_BS_NORMALIZE_ERR), c.detail));
        EXPECT_EQ(knot_values(c.bs), c.knots);
    }
    EXPECT_EQ(ag_bs_normalize_params(nullptr, 1, 1, 1, 1e-10), -1);
    for (AG_SPLINE* s : {joint, point})
        ag_free(&s);
}

}  // namespace
