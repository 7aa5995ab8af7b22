// Degree elevation, added and dropped coordinates, weights, and making two
// splines compatible: the curves must not change, only how they are held.
#include "geometry/ag_spline_repr.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/refusing_alloc.h"

namespace {

using namespace spline_test;
// Some test splines have corners on purpose (a polyline, a double knot of
// a quadratic): the check's tangent-continuity test is off here.
class DegreeCompat : public KernelTest {
protected:
    // The tangent-continuity switch is set through calls without arguments, so it lives outside
    // the fixture. TearDown has to turn it back on, or tests that run later would lose that check.
    void SetUp() override
    {
        KernelTest::SetUp();
        ag_g1_check_off();
    }
    void TearDown() override
    {
        ag_g1_check_on();
        KernelTest::TearDown();
    }
};

AG_SPLINE* quintic_3d()
{
    // Knot vectors here hold control points + degree - 1 values, with end knots repeated degree
    // times, not degree + 1. For this quintic that is 9 + 5 - 1 = 13 knots: five 0s, one 1, a
    // double 2.5 and five 3s.
    std::vector<double> knots = {0, 0, 0, 0, 0, 1, 2.5, 2.5, 3, 3, 3, 3, 3};
    Points cps;
    for (int i = 0; i < 9; ++i)
        cps.push_back({std::cos(i * 0.7) * (1 + i), std::sin(i * 0.9), i * 0.3});
    return make(5, knots, cps);
}

AG_SPLINE* polyline() { return make(1, {0, 1, 2, 4}, {{0, 0}, {1, 1}, {2, 0}, {3, 3}}); }

AG_SPLINE* double_knot_quadratic()
{
    return make(2, {0, 0, 1, 1, 2, 3, 3}, {{0, 0}, {1, 3}, {2, 1}, {3, 2}, {4, 0}, {5, 1}});
}

AG_SPLINE* rational_arc()
{
    // The middle weight of a quarter circle is cos(45°). Control points are held as plain (x, y)
    // followed by the weight, not multiplied by it, so the corner is (1, 1) with weight w.
    const double w = std::sqrt(0.5);
    return make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true);
}

AG_SPLINE* homogeneous_circle() { return ag_bs_to_homogeneous(unit_circle()); }

using Builder = AG_SPLINE* (*)();
// The table holds builders rather than splines because the tests change and free what they get;
// each call must give a fresh spline.
const Builder kSplines[] = {cubic,        quintic_3d,     polyline,    double_knot_quadratic,
                            rational_arc, periodic_cubic, unit_circle, homogeneous_circle};

std::vector<std::vector<double>> control_points(const AG_SPLINE* bs)
{
    std::vector<std::vector<double>> out;
    // A rational spline stores its weight right after the dim coordinates, so it is copied out as
    // one more value.
    int n = bs->dim + (bs->rat ? 1 : 0);
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        out.emplace_back(q->Pw, q->Pw + n);
    return out;
}

// An in-place change kept the curve and left a valid spline; frees both.
void expect_same_curve_and_free(AG_SPLINE* changed, AG_SPLINE* orig, const std::vector<double>& d)
{
    // Both splines are evaluated at the same parameters, taken from the domain before the change.
    // A spline with the right shape but a shifted or stretched parameter would therefore fail too.
    EXPECT_LE(max_difference(changed, orig, d[0], d[1], 1000), 1e-12);
    EXPECT_EQ(ag_check(changed), 0);
    ag_free(&changed);
    ag_free(&orig);
}

TEST_F(DegreeCompat, RaisingByOneKeepsTheCurve)
{
    for (Builder build : kSplines) {
        AG_SPLINE* bs = build();
        auto d = domain(bs);
        AG_SPLINE* up = ag_bs_raise_degree_1(bs);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->degree, bs->degree + 1);
        EXPECT_EQ(up->rat, bs->rat);
        // Spans count zero-length ones. Elevation raises the multiplicity of each distinct
        // interior knot by one, and there is one such knot fewer than there are distinct spans.
        // The double-knot quadratic has 4 spans, 3 of them distinct, and becomes a cubic with 4 +
        // 3 - 1 = 6.
        EXPECT_EQ(up->spans, bs->spans + ag_bs_n_distinct_spans(bs) - 1);
        EXPECT_EQ(domain(up), d);
        EXPECT_LE(max_difference(bs, up, d[0], d[1], 1000), 1e-12);
        EXPECT_EQ(ag_check(up), 0);
        EXPECT_EQ(ag_check(bs), 0) << "the given spline is unchanged";
        ag_free(&up);
        ag_free(&bs);
    }
}

TEST_F(DegreeCompat, RaisingToADegreeInPlace)
{
    for (Builder build : kSplines) {
        // The builder runs twice because the raise overwrites bs, and the untouched twin is the
        // reference.
        AG_SPLINE *bs = build(), *orig = build();
        auto d = domain(bs);
        int target = bs->degree + 3;
        EXPECT_EQ(ag_bs_raise_degree_to(bs, target), 0);
        EXPECT_EQ(bs->degree, target);
        expect_same_curve_and_free(bs, orig, d);
    }
}

TEST_F(DegreeCompat, ElevationEdgeCases)
{
    // The Bezier quadratic (0,0), (1,2), (2,0) as a cubic.
    const Points expected = {{0, 0}, {2.0 / 3, 4.0 / 3}, {4.0 / 3, 4.0 / 3}, {2, 0}};
    // The first pass raises into a new spline, the second raises the given one in place, and both
    // must agree. The inner cubic points are P0/3 + 2·P1/3 = (2/3, 4/3) and 2·P1/3 + P2/3 = (4/3,
    // 4/3).
    for (int in_place = 0; in_place < 2; ++in_place) {
        AG_SPLINE* bez = make(2, {0, 0, 1, 1}, {{0, 0}, {1, 2}, {2, 0}});
        AG_SPLINE* up = in_place ? bez : ag_bs_raise_degree_1(bez);
        if (in_place) {
            EXPECT_EQ(ag_bs_raise_degree_bezier(bez), 1);
        }
        EXPECT_EQ(up->degree, 3);
        EXPECT_EQ(up->spans, 1);
        auto cps = control_points(up);
        ASSERT_EQ(cps.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_LE(dist(cps[i], expected[i]), 1e-15) << i;
        EXPECT_EQ(ag_check(up), 0);
        // In the in-place pass up and bez are the same spline, so freeing both would free it
        // twice.
        if (!in_place)
            ag_free(&up);
        ag_free(&bez);
    }
    // A clamped cubic with one simple interior knot: a quartic whose interior
    // knot is double, one span more.
    AG_SPLINE* bs = make(3, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, 1}});
    AG_SPLINE* up = ag_bs_raise_degree_1(bs);
    EXPECT_EQ(up->spans, bs->spans + 1);
    // Every distinct knot gains one repeat: the ends go from 3 to 4 and the knot 1 from 1 to 2.
    // That makes 10 knots, which for degree 4 means 7 control points and 3 spans.
    EXPECT_EQ(knot_values(up), std::vector<double>({0, 0, 0, 0, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(ag_knot_mult(up->node0->next), 2);
    ag_free(&up);
    // Lower target: -1 and nothing changes; same degree: 0; null: 2.
    AG_SPLINE* orig = (AG_SPLINE*)ag_copy(bs);
    EXPECT_EQ(ag_bs_raise_degree_to(bs, 2), -1);
    EXPECT_EQ(ag_bs_raise_degree_to(bs, 3), 0);
    // One comparison covers both calls above: neither the refused lower target nor the equal
    // degree may touch the spline.
    EXPECT_EQ(ag_bs_compare(bs, orig), 0);
    EXPECT_EQ(ag_bs_raise_degree_to(nullptr, 3), 2);
    EXPECT_EQ(ag_bs_raise_degree_1(nullptr), nullptr);
    EXPECT_EQ(ag_bs_raise_degree_bezier(bs), 0) << "a simple interior knot is not a Bezier joint";
    ag_free(&orig);
    ag_free(&bs);
}

TEST_F(DegreeCompat, BezierSegmentsAreRaisedInPlace)
{
    for (Builder build : {cubic, double_knot_quadratic, homogeneous_circle, unit_circle}) {
        AG_SPLINE *bs = build(), *orig = build();
        auto d = domain(bs);
        ag_bs_to_bezier_segments(bs);
        // These are read after the split into segments, which itself may add knots and so change
        // the span count.
        int spans = bs->spans, p = bs->degree, rat = bs->rat;
        ASSERT_EQ(ag_bs_raise_degree_bezier(bs), 1);
        EXPECT_EQ(bs->degree, p + 1);
        // With m segments of degree p, joints have p-fold knots and there are (m - 1)·p + 1 spans,
        // so (spans - 1) / p is the number of joints, each gaining one knot. The double-knot
        // quadratic has 3 segments and 5 spans, and comes out with 5 + 4 / 2 = 7.
        EXPECT_EQ(bs->spans, spans + (spans - 1) / p);
        EXPECT_EQ(bs->rat, rat);
        expect_same_curve_and_free(bs, orig, d);
    }
}

TEST_F(DegreeCompat, ABezierRaiseWithANodeRefusedLeavesTheSplineAsItWas)
{
    // Each node the raise adds refused in turn: 0 with the knots and control
    // points as they were, or the whole raise.
    for (Builder build : {cubic, homogeneous_circle}) {
        AG_SPLINE* bs = nullptr;
        // Flattens knots, control points, degree and rationality into one vector, so a single
        // comparison shows whether anything of the spline changed. It reads bs by reference and so
        // sees whichever spline the setup step built last.
        auto held = [&] {
            std::vector<double> v = knot_values(bs);
            for (const auto& p : control_points(bs))
                v.insert(v.end(), p.begin(), p.end());
            v.push_back(bs->degree);
            v.push_back(bs->rat);
            return v;
        };
        kernel_test::expect_error_or_whole(
            [&] {
                bs = build();
                ag_bs_to_bezier_segments(bs);
            },
            [&](int* err) {
                const std::vector<double> before = held();
                // Only 1 means the raise was done. Any other result is reported as the error case
                // and must leave the snapshot taken just before the call unchanged.
                if (ag_bs_raise_degree_bezier(bs) != 1) {
                    *err = 1;
                    EXPECT_EQ(held(), before);
                }
                EXPECT_EQ(ag_check(bs), 0);
                return held();
            },
            [&] { ag_free(&bs); }, [](int err) { return err == 1; });
    }
}

TEST_F(DegreeCompat, CtypeAndWeights)
{
    AG_SPLINE* line = make(1, {0, 1}, {{0, 0}, {1, 1}});
    EXPECT_EQ(ag_bs_set_ctype(line), AG_LINE);
    AG_SPLINE* bez = make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    EXPECT_EQ(ag_bs_set_ctype(bez), AG_BEZIER);
    AG_SPLINE* arc = rational_arc();
    // Flipping the sign of all weights leaves the arc where it is, since a common factor cancels
    // in the rational form.
    for (AG_CNODE* q = arc->node0; q; q = q->next)
        q->Pw[2] = -q->Pw[2];
    ag_bs_set_ctype(arc);
    EXPECT_GT(arc->node0->Pw[2], 0) << "negative weights change sign";
    AG_SPLINE *circle = unit_circle(), *orig = unit_circle();
    EXPECT_EQ(ag_bs_normalize_weights(circle), 1);
    double sum = 0;
    int count = 0;
    for (AG_CNODE* q = circle->node0; q; q = q->next, ++count)
        sum += q->Pw[2];
    // Normalizing scales the weights to an average of 1, not to a largest or first weight of 1.
    // The common factor leaves the curve alone, as the next comparison confirms.
    EXPECT_NEAR(sum / count, 1.0, 1e-15);
    EXPECT_LE(max_difference(circle, orig, 0, 4, 1000), 1e-12);
    // A polynomial spline has no weights to scale, which is reported as 0.
    EXPECT_EQ(ag_bs_normalize_weights(line), 0);
    for (AG_SPLINE* bs : {line, bez, arc, circle, orig})
        ag_free(&bs);
}

TEST_F(DegreeCompat, AddAndDropCoordinates)
{
    AG_SPLINE *bs = cubic(), *orig = cubic();
    // Asking for the box first means one exists for two coordinates before the third is added. The
    // later call must give a box that covers the new coordinate, not the earlier result.
    ag_bs_box(bs);
    EXPECT_EQ(ag_bs_add_coord(bs, 5.0), bs);
    EXPECT_EQ(bs->dim, 3);
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        EXPECT_EQ(q->Pw[2], 5.0);
    AG_BOX* box = ag_bs_box(bs);
    EXPECT_EQ(box->min[2], 5.0);
    EXPECT_EQ(box->max[2], 5.0);
    EXPECT_EQ(ag_check(bs), 0);
    EXPECT_EQ(ag_bs_drop_coord(bs, 2), 0);
    EXPECT_EQ(ag_bs_compare(bs, orig), 0);
    // A rational spline keeps its weight last; dropping x leaves (y, w).
    AG_SPLINE* arc = rational_arc();
    ag_bs_add_coord(arc, -1.0);
    // The new coordinate goes in before the weight: (1, 1, w) becomes (1, 1, -1, w).
    EXPECT_EQ(control_points(arc)[1], std::vector<double>({1, 1, -1, std::sqrt(0.5)}));
    EXPECT_EQ(ag_bs_drop_coord(arc, 0), 0);
    EXPECT_EQ(control_points(arc)[1], std::vector<double>({1, -1, std::sqrt(0.5)}));
    EXPECT_EQ(ag_check(arc), 0);
    EXPECT_EQ(ag_bs_add_coord(nullptr, 1.0), nullptr);
    // The arc has two coordinates at this point, so index 5 is out of range.
    EXPECT_EQ(ag_bs_drop_coord(arc, 5), -1);
    for (AG_SPLINE* s : {bs, orig, arc})
        ag_free(&s);
}

// Both splines must come out with one degree, rationality and knot vector,
// each tracing its own curve over the common domain.
void expect_compatible(AG_SPLINE* a, AG_SPLINE* b)
{
    // Only structure and validity are tested here. Making splines compatible rewrites both in
    // place, so callers compare the curves themselves with copies or twins of the inputs.
    EXPECT_EQ(a->degree, b->degree);
    EXPECT_EQ(a->rat, b->rat);
    EXPECT_TRUE(ag_bs_same_knots(a, b));
    EXPECT_EQ(knot_values(a), knot_values(b));
    EXPECT_EQ(ag_check(a), 0);
    EXPECT_EQ(ag_check(b), 0);
}

TEST_F(DegreeCompat, CompatibleLineAndCubic)
{
    AG_SPLINE* line = make(1, {0, 1}, {{0, 0}, {2, 1}});
    AG_SPLINE* c = make(3, {2, 2, 2, 3, 4, 4, 4}, {{0, 0}, {1, 2}, {2, 2.5}, {3.5, 1}, {4, -1}});
    AG_SPLINE *line0 = (AG_SPLINE*)ag_copy(line), *c0 = (AG_SPLINE*)ag_copy(c);
    EXPECT_EQ(ag_bs_make_compatible_tol(line, c), 0);
    expect_compatible(line, c);
    EXPECT_EQ(line->degree, 3);
    // The common domain averages the two given ones: [0, 1] and [2, 4] give (0 + 2) / 2 = 1 and (1
    // + 4) / 2 = 2.5. The functions passed below map an old parameter linearly to the new one, for
    // example 4 to 1 + 0.75·2 = 2.5.
    EXPECT_EQ(domain(line), std::vector<double>({1, 2.5}));
    EXPECT_EQ(domain(c), std::vector<double>({1, 2.5}));
    EXPECT_LE(max_difference(line0, line, 0, 1, 1000, [](double t) { return 1 + 1.5 * t; }), 1e-12);
    EXPECT_LE(max_difference(c0, c, 2, 4, 1000, [](double t) { return 1 + 0.75 * (t - 2); }), 1e-12);
    for (AG_SPLINE* s : {line, c, line0, c0})
        ag_free(&s);
}

TEST_F(DegreeCompat, ToleranceZeroKeepsTheFirstSplinesKnots)
{
    AG_SPLINE* a = make(3, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}});
    AG_SPLINE* b = make(3, {0, 0, 0, 1.004, 1.6, 3, 3, 3}, {{0, 2}, {1, 3}, {2, 2}, {3, 3}, {4, 2}, {5, 3}});
    AG_SPLINE* b0 = (AG_SPLINE*)ag_copy(b);
    EXPECT_EQ(ag_bs_make_compatible(a, 0.0, b, 0.01), 0);
    expect_compatible(a, b);
    // B's 1.004 lies within its tolerance of 0.01 from A's 1 and snaps to it. The 1.6 has no
    // partner and is inserted into A, as A's 2 is into B.
    EXPECT_EQ(knot_values(a), std::vector<double>({0, 0, 0, 1, 1.6, 2, 3, 3, 3}));
    // B's knot moved from 1.004 to 1: its curve moves a little, by design.
    EXPECT_LE(max_difference(b0, b, 0, 3, 200), 0.05);
    for (AG_SPLINE* s : {a, b, b0})
        ag_free(&s);
}

TEST_F(DegreeCompat, CompatibleRationalAndPolynomial)
{
    AG_SPLINE* arc = rational_arc();
    for (AG_CNODE* q = arc->node0; q; q = q->next)
        q->Pw[2] *= 3.0;  // same arc, other weights
    AG_SPLINE* c = cubic();
    AG_SPLINE* c0 = cubic();
    EXPECT_EQ(ag_bs_make_compatible_tol(arc, c), 0);
    expect_compatible(arc, c);
    EXPECT_EQ(arc->rat, 1);
    // The arc went in with weights 3, 3w, 3 and must come out with end weights of 1.
    EXPECT_NEAR(arc->node0->Pw[2], 1.0, 1e-15);
    EXPECT_NEAR(ag_bs_last_node(arc)->Pw[2], 1.0, 1e-15);
    auto d = domain(arc);
    // The arc is tested against its geometry instead of a copy. The radius alone would also accept
    // other parts of the circle, hence the quadrant test.
    for (int i = 0; i <= 200; ++i) {
        auto p = point(arc, d[0] + (d[1] - d[0]) * i / 200);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12) << "still on the unit circle";
        EXPECT_GE(std::min(p[0], p[1]), -1e-12) << "still the first quadrant";
    }
    auto c0d = domain(c0);
    EXPECT_LE(max_difference(c0, c, c0d[0], c0d[1], 1000,
                             [&](double t) { return d[0] + (d[1] - d[0]) * (t - c0d[0]) / (c0d[1] - c0d[0]); }),
              1e-12);
    for (AG_SPLINE* s : {arc, c, c0})
        ag_free(&s);
}

TEST_F(DegreeCompat, MergeAndMatchErrors)
{
    AG_SPLINE* a = cubic();
    EXPECT_EQ(ag_bs_merge_knots(a, nullptr, 1e-10), 1);
    EXPECT_EQ(ag_bs_merge_knots(a, a, -1.0), 1);
    EXPECT_EQ(ag_bs_match_mult(nullptr, a, 1e-10), 1);
    EXPECT_EQ(ag_bs_make_compatible(nullptr, 0, a, 0), 1);
    // Matching raises the lower multiplicity, never beyond the degree.
    AG_SPLINE* b = make(2, {0, 0, 0.7, 0.7, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    AG_SPLINE* a0 = cubic();
    EXPECT_EQ(ag_bs_match_mult(a, b, 1e-10), 0);
    EXPECT_EQ(ag_knot_mult(a->node0->next), 2);
    // Raising a knot's multiplicity is knot insertion, so the cubic must not move although it
    // gained control points.
    EXPECT_LE(max_difference(a, a0, 0, 3, 1000), 1e-12);
    for (AG_SPLINE* s : {a, b, a0})
        ag_free(&s);
}

}  // namespace

namespace {

using namespace spline_test;

TEST_F(DegreeCompat, RingMergeJoinsWhatMeets)
{
    // A line, a quadratic and a rational cubic arc in space: the first two
    // meet, the third starts elsewhere.
    AG_SPLINE* s = make(1, {0, 1}, {{0, 0}, {1, 0}});
    AG_SPLINE* q = make(2, {0, 0, 1, 1}, {{1, 0}, {2, 1}, {3, 0}});
    AG_SPLINE* c = make(3, {0, 0, 0, 1, 1, 1}, {{5, 5, 1, 1}, {6, 5, 1, 2}, {7, 6, 1, 1}, {8, 5, 2, 1}}, true);
    AG_SPLINE *s0 = (AG_SPLINE*)ag_copy(s), *q0 = (AG_SPLINE*)ag_copy(q), *c0 = (AG_SPLINE*)ag_copy(c);
    // Copies of q and c are linked into the ring of s. The originals stay outside it and are freed
    // separately at the end.
    AG_SPLINE *r1 = ag_bs_copy(q, nullptr, s), *r2 = ag_bs_copy(c, nullptr, r1);
    EXPECT_EQ(ag_bs_ring_merge(s), s);
    EXPECT_EQ(s->next->next, s) << "the line and the quadratic became one spline";
    // Both remaining splines take the highest dimension, degree and rationality found among the
    // three inputs, even though the third joined nothing.
    for (AG_SPLINE* bs : {s, s->next}) {
        EXPECT_EQ(bs->dim, 3);
        EXPECT_EQ(bs->degree, 3);
        EXPECT_EQ(bs->rat, 1);
        EXPECT_EQ(ag_check(bs), 0);
    }
    // The joined spline runs along the line and then the quadratic, its
    // parameter stretched after the joint so that the speeds agree there
    // (1 on the line, 2·sqrt(2) at the quadratic's start), over [0, 2].
    auto d = domain(s);
    EXPECT_EQ(d, std::vector<double>({0, 2}));
    // The line crosses its unit length over [0, j] at speed 1/j, and the quadratic starts at
    // 2·sqrt(2) / (2 - j) over [j, 2]. Setting these equal gives j = 2 / (1 + 2·sqrt(2)), about
    // 0.522.
    const double j = 2 / (1 + 2 * std::sqrt(2.0));
    // The input line and quadratic are planar while the merged spline is in space, so their points
    // get z = 0 before the distance is taken.
    auto flat = [](std::vector<double> p) {
        p.push_back(0.0);
        return p;
    };
    for (int i = 0; i <= 100; ++i) {
        double t = i / 100.0;
        EXPECT_LE(dist(point(s, j * t), flat(point(s0, t))), 1e-12);
        EXPECT_LE(dist(point(s, j + (2 - j) * t), flat(point(q0, t))), 1e-12);
    }
    double P[3], L[3], R[3];
    ag_eval_d1_left(j, s, P, L);
    ag_eval_d1(j, s, P, R);
    // Only the lengths are compared, because the joint is a corner: the line arrives along (1, 0)
    // and the quadratic leaves along (1, 1).
    EXPECT_NEAR(ag_v_len(L, 3), ag_v_len(R, 3), 1e-12);
    auto dc = domain(s->next);
    EXPECT_LE(max_difference(c0, s->next, 0, 1, 200, [&](double t) { return dc[0] + t * (dc[1] - dc[0]); }), 1e-12);
    AG_SPLINE* rest = s->next;
    for (AG_SPLINE* bs : {s, rest, s0, q0, c0, q, c})
        ag_free(&bs);
    (void)r2;
}

}  // namespace
