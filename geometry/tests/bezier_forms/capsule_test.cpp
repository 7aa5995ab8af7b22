// Capsules of Bezier pieces, their distances and point tests, interval
// halving and freeing, and the forms cache's point-on-segment search.
#include <cmath>
#include <vector>

#include "geometry/ag_capsule.h"
#include "geometry/tests/curves/spline_helpers.h"

namespace {

using spline_test::Points;

// Tests here may install their own error function, so teardown takes it out again and a later test
// does not report into this suite's record.
class Capsules : public KernelTest {
protected:
    void TearDown() override
    {
        // The hook goes before the base teardown, so nothing the base does can still reach
        // record_error.
        ag_set_error_fn(nullptr);
        KernelTest::TearDown();
    }
};

struct ErrorSeen {
    int code = 0, a = 0, b = 0, c = 0;
};
ErrorSeen& last_error()
{
    // One record lives for the whole run and holds just the latest report. It is not cleared
    // between tests, so read it right after the call that should have reported.
    static ErrorSeen e;
    return e;
}
void record_error(int code, int a, int b, int c, int*) { last_error() = {code, a, b, c}; }

AG_SPLINE* bezier(const Points& cps, bool rational = false)
{
    // The degree is one less than the number of control points, and the knots are d zeros followed
    // by d ones. Four points give d = 3 and {0, 0, 0, 1, 1, 1}: 2d knots, with no extra one at
    // either end.
    int d = (int)cps.size() - 1;
    std::vector<double> knots(d, 0.0);
    knots.insert(knots.end(), d, 1.0);
    AG_SPLINE* bs = spline_test::make(d, knots, cps, rational);
    bs->ctype = AG_BEZIER;
    return bs;
}

// Asks for a single capsule over [-1, 2], wider than the segment's own range of 0 to 1. The
// lengths expected below are those of the full polygon, so ends outside the range must count as
// the segment's ends.
AG_CAPSULE whole(AG_SPLINE* seg, int* status)
{
    AG_CAPSULE cap{};
    AG_CAPSULE* caps[1] = {&cap};
    double t[2] = {-1, 2};
    ag_bez_capsules(seg, 1, t, caps, status);
    return cap;
}

TEST_F(Capsules, ShapeOfTheControlPolygonSetsFlatnessAndRadius)
{
    // Both bent cubics rise from 0 to 1 off their chord, and the expected radius is half that
    // height, 0.5. The length is the polygon's extent along the chord: the third case reaches from
    // x = -1 to x = 4 and so gives 5, though its end points are 1 apart.
    struct Case {
        Points cps;
        double flat, radius, len;
    } cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.0, 0.0, 3.0},   // straight
        {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 0.5, 0.5, 3.0},   // arch: steepest leg at 45 degrees
        {{{0, 0}, {4, 1}, {-1, 1}, {1, 0}}, 3.0, 0.5, 5.0},  // runs back along the axis
        {{{0, 0}, {0, 0}, {0, 0}}, 0.0, 0.0, 0.0},           // a point
        {{{1, 1}, {2, 3}}, 0.0, 0.0, std::sqrt(5.0)},        // degree 1
    };
    for (const Case& c : cases) {
        AG_SPLINE* seg = bezier(c.cps);
        // Starting at -1 means a call that leaves status untouched cannot pass for success.
        int status = -1;
        AG_CAPSULE cap = whole(seg, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(cap.flat, c.flat, 1e-15) << c.cps[1][0];
        EXPECT_NEAR(cap.radius, c.radius, 1e-15) << c.cps[1][0];
        EXPECT_NEAR(cap.len, c.len, 1e-15) << c.cps[1][0];
        // Every sampled curve point lies inside the capsule.
        for (int i = 0; i <= 50; ++i)
            EXPECT_TRUE(ag_capsule_pt_within(&cap, spline_test::point(seg, i / 50.0).data(), 1e-12, 2));
        ag_bs_free((void**)&seg);
    }
}

TEST_F(Capsules, PiecesBoundTheirStretchOfTheCurve)
{
    AG_SPLINE* seg = bezier({{0, 0, 1}, {1, 2, 0.5}, {3, -1, 2}, {4, 1, 1}}, true);
    // Four pieces need five bounds, since piece i covers t[i] to t[i + 1]. The steps are uneven
    // and the first bound is not 0, so neither equal halving nor a start at the segment's end is
    // taken for granted.
    double t[5] = {0.1, 0.3, 0.55, 0.8, 1.0};
    AG_CAPSULE caps[4];
    // The kernel writes through pointers to capsules the caller already has, so these stay on the
    // stack and need no freeing.
    AG_CAPSULE* ptr[4] = {&caps[0], &caps[1], &caps[2], &caps[3]};
    int status = -1;
    ag_bez_capsules(seg, 4, t, ptr, &status);
    ASSERT_EQ(status, 0);
    // The last sample of one piece and the first of the next share a parameter, so the joint has
    // to lie in both capsules.
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k <= 20; ++k) {
            double u = t[i] + (t[i + 1] - t[i]) * k / 20;
            EXPECT_TRUE(ag_capsule_pt_within(&caps[i], spline_test::point(seg, u).data(), 1e-12, 2)) << i << " " << u;
        }
        EXPECT_LE(caps[i].radius, 1.0) << "pieces are tighter than the whole";
    }
    ag_bs_free((void**)&seg);
}

TEST_F(Capsules, VanishingWeightReportsTheError)
{
    ag_set_error_fn(record_error);
    // The curve itself stays finite, as its denominator (1 - u)^2 + u^2 is at least 0.5. It is the
    // middle control point, with weight 0, that has no position to bound.
    AG_SPLINE* seg = bezier({{0, 0, 1}, {0, 0, 0}, {1, 0, 1}}, true);
    int status = -1;
    whole(seg, &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(last_error().code, 5010);
    EXPECT_EQ(last_error().a, 2);
    EXPECT_EQ(last_error().b, 904);
    EXPECT_EQ(last_error().c, 2);
    ag_bs_free((void**)&seg);
}

TEST_F(Capsules, DistanceAndPointTests)
{
    // The values are start point, unit direction, length, radius and flatness. The axes of a and b
    // run parallel 1 apart, so the gap is 1 - 0.2 - 0.2 = 0.6; from the end of a at x = 2 to c at
    // x = 3 it is 1 - 0.2 - 0.5 = 0.3. The axes of b and c meet at (3, 1), and the result stops at
    // 0 instead of going negative.
    AG_CAPSULE a{{0, 0, 0}, {1, 0, 0}, 2, 0.2, 0}, b{{1, 1, 0}, {1, 0, 0}, 2, 0.2, 0};
    AG_CAPSULE c{{3, 0, 0}, {0, 1, 0}, 1, 0.5, 0};
    EXPECT_NEAR(ag_capsule_dist(&a, &b, 2), 0.6, 1e-15);
    EXPECT_NEAR(ag_capsule_dist(&a, &c, 2), 0.3, 1e-15) << "end to end";
    EXPECT_EQ(ag_capsule_dist(&b, &c, 2), 0.0) << "overlapping";
    struct Case {
        double x, y;
        // The ends are round: (2.15, 0.1) is 0.18 from the axis end (2, 0) and inside, (2.2, 0.1)
        // is 0.224 away and outside. Points at exactly 0.2 count as inside.
        bool in;
    } pts[] = {{1, 0.2, true}, {1, 0.21, false}, {-0.2, 0, true}, {2.15, 0.1, true}, {2.2, 0.1, false}};
    for (const Case& p : pts) {
        double P[2] = {p.x, p.y};
        EXPECT_EQ(ag_capsule_pt_within(&a, P, 1e-12, 2) != 0, p.in) << p.x << " " << p.y;
    }
    AG_CAPSULE* copy = ag_capsule_copy(&c, nullptr, 2);
    EXPECT_EQ(copy->radius, 0.5);
    ag_capsule_free(&copy);
}

TEST_F(Capsules, IntervalsSplitOnceAndFreeWhenUnheld)
{
    AG_SPLINE* seg = bezier({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    AG_CCI_INTERVAL* root = ag_cci_interval_new(0, 1, 0, nullptr, nullptr, 2);
    int status = -1;
    ag_cci_interval_split(root, seg, &status);
    ASSERT_EQ(status, 0);
    AG_CCI_INTERVAL* left = root->left;
    EXPECT_EQ(left->t1, 0.5);
    EXPECT_EQ(left->parent, root);
    ag_cci_interval_split(root, seg, &status);
    EXPECT_EQ(root->left, left) << "a split interval keeps its children";
    // Freeing a child that still has a parent leaves it alone, and the caller's pointer is not
    // cleared.
    ag_cci_interval_free(&left);
    EXPECT_NE(left, nullptr) << "a child goes with its parent";
    // A reference count above 0 marks the right half as held elsewhere. Its address is saved
    // before the root goes, since root->right cannot be read afterwards.
    root->right->refs = 1;
    AG_CCI_INTERVAL* right = root->right;
    ag_cci_interval_free(&root);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(right->parent, nullptr) << "a held child outlives its parent";
    // With no parent and no holder left, the same call that refused the left child now frees this
    // one.
    right->refs = 0;
    ag_cci_interval_free(&right);
    EXPECT_EQ(right, nullptr);
    ag_bs_free((void**)&seg);
}

TEST_F(Capsules, DegenerateSegmentIsOnePoint)
{
    // Both polygons have the same spread of 1e-10. At x = 1e6 that counts as one point and at x =
    // 1 it does not, so the tolerance grows with the size of the coordinates.
    AG_SPLINE* a = bezier({{1e6, 1}, {1e6, 1 + 1e-10}, {1e6, 1}});
    AG_SPLINE* b = bezier({{1, 1}, {1, 1 + 1e-10}, {1, 1}});
    EXPECT_EQ(ag_bs_is_degenerate(a), 1);
    EXPECT_EQ(ag_bs_is_degenerate(b), 0);
    ag_bs_free((void**)&a);
    ag_bs_free((void**)&b);
}

class FormsTree : public KernelTest {};

AG_BS_FORMS* forms_of(const Points& cps, bool rational = false)
{
    // A rational point carries its weight last, so {1, 2, 2} has three entries but dimension 2.
    AG_BS_FORMS* forms = ag_bs_forms_new((int)cps[0].size() - (rational ? 1 : 0));
    forms->nonhom = bezier(cps, rational);
    return forms;
}

TEST_F(FormsTree, PointOnTheSegmentGivesItsParameter)
{
    for (bool rational : {false, true}) {
        AG_BS_FORMS* forms = rational ? forms_of({{0, 0, 1}, {1, 2, 2}, {2, -1, 0.5}, {3, 1, 1}}, true)
                                      : forms_of({{0, 0}, {1, 2}, {2, -1}, {3, 1}});
        for (double u : {0.0, 0.3, 0.77, 1.0}) {
            auto P = spline_test::point(forms->nonhom, u);
            double t = -1;
            // The tree pointer starts empty for each parameter while the forms record is kept, so
            // later rounds must hand back the tree already cached.
            AG_CCI_INTERVAL* tree = nullptr;
            int status = -1;
            EXPECT_EQ(ag_bs_forms_pt_on(forms, P.data(), &t, &tree, &status), 1) << u;
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(t, u, 1e-10) << u;
            EXPECT_EQ(tree, forms->segments) << "the cache keeps its tree";
            P[1] += 1e-3;
            EXPECT_EQ(ag_bs_forms_pt_on(forms, P.data(), &t, &tree, &status), 0) << u;
        }
        ag_bs_forms_free(&forms);
    }
}

TEST_F(FormsTree, PointBesideAStraightSegmentIsRefusedWithoutSplitting)
{
    AG_BS_FORMS* forms = forms_of({{0, 0}, {1, 0}, {2, 0}});
    double P[2] = {1.3, 1e-3}, t = -1;
    int status = -1;
    AG_CCI_INTERVAL* tree = nullptr;
    EXPECT_EQ(ag_bs_forms_pt_on(forms, P, &t, &tree, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tree, nullptr) << "refused at the box";
    P[1] = 0;
    EXPECT_EQ(ag_bs_forms_pt_on(forms, P, &t, &tree, &status), 1);
    // The control points are evenly spaced from 0 to 2, so x is 2t and 1.3 gives t = 0.65.
    EXPECT_NEAR(t, 0.65, 1e-12);
    // Each offset alone is small enough for the box, which tests the axes separately. The true
    // distance from the end point is 8e-7 times sqrt(2), about 1.13e-6, and that is too far for
    // the capsule.
    P[0] = 2.0 + 8e-7;
    P[1] = 8e-7;
    EXPECT_EQ(ag_bs_forms_pt_on(forms, P, &t, &tree, &status), 0) << "inside the box, outside the capsule";
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->left, nullptr);
    ag_bs_forms_free(&forms);
}

TEST_F(FormsTree, TreeHandedOverIsNotFreedWithTheCache)
{
    AG_BS_FORMS* forms = forms_of({{0, 0}, {1, 2}, {2, 0}});
    // With keep at 0 the record does not hold on to the tree it builds: the caller gets it with no
    // references and has to free it.
    forms->keep = 0;
    int err = 0;
    AG_CCI_INTERVAL* tree = ag_bs_forms_segments(forms, &err);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(forms->segments, nullptr);
    EXPECT_EQ(tree->refs, 0);
    ag_bs_forms_free(&forms);
    EXPECT_EQ(tree->t1, 1.0) << "still alive";
    ag_cci_interval_free(&tree);
}

TEST_F(FormsTree, CacheFromASpanRefreshesTheBox)
{
    AG_SPLINE* bs = spline_test::make(2, {0, 0, 1, 2, 2}, {{0, 0}, {1, 2}, {2, 0}, {3, 3}});
    AG_BOX* box = ag_box_new(2);
    // The span starts at knot 1, with its refresh flag set. Its Bezier points are (1.5, 1), (2, 0)
    // and (3, 3), the first being the midpoint of (1, 2) and (2, 0); hence the box minimum of 1.5
    // in x and maximum of 3 in y.
    AG_BS_SPAN span{bs, bs->node0->next, 1, box};
    AG_BS_FORMS* forms = nullptr;
    int err = 0;
    EXPECT_EQ(ag_bs_forms_from_span(&span, &forms, &err), 1);
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(span.refresh, 0);
    EXPECT_EQ(forms->nonhom->ctype, AG_BEZIER);
    // The Bezier piece keeps the parameters of its span rather than starting again at 0.
    EXPECT_EQ(*forms->nonhom->node0->t, 1.0);
    EXPECT_NEAR(box->min[0], 1.5, 1e-15);
    EXPECT_NEAR(box->max[1], 3.0, 1e-15);
    ag_bs_forms_free(&forms);
    EXPECT_EQ(ag_bs_forms_from_span(&span, &forms, &err), 0) << "flag cleared";
    ag_bs_forms_free(&forms);
    ag_box_free(&box, 2);
    ag_bs_free((void**)&bs);
}

}  // namespace
