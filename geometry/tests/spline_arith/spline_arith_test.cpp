// Spline arithmetic against point-wise evaluation: products, sums and maps
// of plain and rational splines, the derivative spline against the
// evaluator's derivative, the tangent continuity test, and the zeros of
// scalar splines.
#include <cmath>

#include "geometry/ag_spline_arith.h"
#include "geometry/tests/curves/spline_helpers.h"
#include "geometry/tests/curves/unreadable_spline.h"
#include "geometry/tests/heard_errors.h"
#include "geometry/tests/refusing_alloc.h"

using spline_test::make;

namespace {

// Fixture that owns the splines a test makes. What passes through keep is released at teardown, so
// a test can stop at a failed ASSERT without freeing those by hand. Derivative chains and the
// splines of the allocation test stay out of it and are released where they are used.
class SplineArithTest : public KernelTest {
protected:
    void TearDown() override
    {
        // The loop variable is a copy of the pointer, so the vector still holds the old addresses
        // afterwards and must not be read again.
        for (AG_SPLINE* bs : made)
            ag_bs_release(&bs);
        // The base teardown comes last, so the splines are released while the base fixture is
        // still set up.
        KernelTest::TearDown();
    }
    // Registers a spline and hands it back, so calls can be nested. Results are registered before
    // they are tested for null, so a null can land in the list. Register a spline once and do not
    // release it elsewhere, or it would be freed twice.
    AG_SPLINE* keep(AG_SPLINE* bs)
    {
        made.push_back(bs);
        return bs;
    }
    std::vector<AG_SPLINE*> made;
};

std::vector<double> at(AG_SPLINE* bs, double t) { return spline_test::point(bs, t); }

// Sample i of n over the spline's domain, from the first knot (i = 0) to the last (i = n). The
// multiplication by i is done in double before the division, so no integer division truncates it:
// on [0, 4], i = 50 of 200 gives 1.
double domain_at(AG_SPLINE* bs, int i, int n)
{
    double a = *bs->node0->t, b = *bs->noden->t;
    return a + (b - a) * i / n;
}

TEST_F(SplineArithTest, DotWithItselfIsTheSquaredLength)
{
    for (AG_SPLINE* C : {keep(spline_test::cubic()), keep(spline_test::unit_circle()), keep(spline_test::quintic())}) {
        AG_SPLINE* D = keep(ag_bs_dot(C, C));
        ASSERT_NE(D, nullptr);
        EXPECT_EQ(D->dim, 1);
        // Multiplying two forms of degree p gives degree 2p; for a rational spline this holds for
        // the numerator N·N and the denominator W² alike.
        EXPECT_EQ(D->degree, 2 * C->degree);
        for (int i = 0; i <= 1000; ++i) {
            double t = domain_at(C, i, 1000);
            auto P = at(C, t);
            double len2 = 0;
            for (double x : P)
                len2 += x * x;
            // The bound grows with the squared length, so large values are held to a relative
            // error and values near zero to an absolute one.
            EXPECT_NEAR(at(D, t)[0], len2, 1e-11 * (1 + len2)) << t;
        }
    }
}

TEST_F(SplineArithTest, SumsAndDifferences)
{
    AG_SPLINE* C = keep(spline_test::cubic());
    AG_SPLINE* copy = keep(ag_bs_copy(C, nullptr, nullptr));
    AG_SPLINE* twice = keep(ag_bs_add(C, copy));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->degree, C->degree);
    EXPECT_EQ(twice->spans, C->spans);
    // The operands have the same knots, so nodes pair up one to one. The loop stops at the shorter
    // list, which is why degree and spans are compared first. Exact equality is fair here, since x
    // + x is 2x without rounding.
    for (AG_CNODE *p = C->node0, *q = twice->node0; p && q; p = p->next, q = q->next) {
        EXPECT_EQ(*q->t, *p->t);
        EXPECT_EQ(q->Pw[0], 2 * p->Pw[0]);
    }
    // A quadratic minus a cubic of other knots: raised, merged, subtracted.
    AG_SPLINE* Q = keep(make(2, {0, 0, 1, 2, 3, 3}, {{0, 1}, {1, 3}, {2, -1}, {4, 0}, {5, 2}}));
    // The operands differ in degree and knots, so the nodes cannot be compared and the difference
    // is checked by values.
    AG_SPLINE* diff = keep(ag_bs_sub(Q, C));
    ASSERT_NE(diff, nullptr);
    for (int i = 0; i <= 100; ++i) {
        double t = domain_at(C, i, 100);
        auto a = at(Q, t), b = at(C, t), d = at(diff, t);
        EXPECT_NEAR(d[0], a[0] - b[0], 1e-12);
        EXPECT_NEAR(d[1], a[1] - b[1], 1e-12);
    }
}

TEST_F(SplineArithTest, RationalSumsOverACommonDenominator)
{
    AG_SPLINE* K = keep(spline_test::unit_circle());
    // Equal weights: the difference keeps them.
    AG_SPLINE* zero = keep(ag_bs_sub(K, K));
    ASSERT_NE(zero, nullptr);
    // A rat of -1 marks a rational spline; in the plane its weight is the third entry, Pw[2].
    // Unchanged weights show that the common denominator was kept and not multiplied into W².
    EXPECT_EQ(zero->rat, -1);
    for (AG_CNODE *p = K->node0, *q = zero->node0; p && q; p = p->next, q = q->next) {
        EXPECT_EQ(q->Pw[2], p->Pw[2]);
        EXPECT_EQ(q->Pw[0], 0.0);
    }
    // Different weights: (N1 W2 + N2 W1) / (W1 W2).
    AG_SPLINE* R = keep(make(2, {0, 0, 4, 4}, {{0, 0, 1}, {1, 2, 3}, {2, 0, 1}}, true));
    AG_SPLINE* sum = keep(ag_bs_add(K, R));
    ASSERT_NE(sum, nullptr);
    for (int i = 0; i <= 200; ++i) {
        double t = domain_at(K, i, 200);
        auto a = at(K, t), b = at(R, t), s = at(sum, t);
        EXPECT_NEAR(s[0], a[0] + b[0], 1e-12) << t;
        EXPECT_NEAR(s[1], a[1] + b[1], 1e-12) << t;
    }
}

TEST_F(SplineArithTest, MapsAndTheReciprocal)
{
    AG_SPLINE* K = keep(spline_test::unit_circle());
    double v[2] = {0.5, -2};
    AG_SPLINE* moved = keep(ag_bs_translate_copy(K, v));
    AG_SPLINE* back = keep(ag_bs_translate_neg(moved, v));
    AG_SPLINE* scaled = keep(ag_bs_scale_copy(K, 3));
    // The dot product with a fixed vector is a scalar spline, here 0.5x - 2y, so the point (0, 1)
    // maps to -2.
    AG_SPLINE* along = keep(ag_bs_dot_vec(K, v));
    AG_SPLINE* W = keep(ag_bs_weights_spline(K));
    // The coefficients 1, 3, 2 are positive, so f has no zero on [0, 1] and 1/f exists throughout.
    // At u = 0.5, f is (1 + 2·3 + 2)/4 = 2.25 and the reciprocal must be 1/2.25.
    AG_SPLINE* f = keep(make(2, {0, 0, 1, 1}, {{1}, {3}, {2}}));
    AG_SPLINE* inv = keep(ag_bs_reciprocal(f));
    EXPECT_EQ(ag_bs_reciprocal(K), nullptr) << "only of a scalar spline";
    for (int i = 0; i <= 100; ++i) {
        double t = domain_at(K, i, 100);
        auto P = at(K, t);
        EXPECT_NEAR(at(moved, t)[0], P[0] + v[0], 1e-12);
        EXPECT_NEAR(at(back, t)[1], P[1], 1e-12);
        EXPECT_NEAR(at(scaled, t)[1], 3 * P[1], 1e-12);
        EXPECT_NEAR(at(along, t)[0], P[0] * v[0] + P[1] * v[1], 1e-12);
        // A spline of weights stays within the range of its coefficients. A quarter arc with
        // weights 1, 0.7071, 1 dips to about 0.854 at its middle.
        EXPECT_GT(at(W, t)[0], 0.7);
        // f and its reciprocal live on [0, 1], not on the circle's domain, so they get a parameter
        // of their own.
        double u = i / 100.0;
        EXPECT_NEAR(at(inv, u)[0] * at(f, u)[0], 1.0, 1e-12);
    }
}

TEST_F(SplineArithTest, UnsuitableProductsAreRefused)
{
    AG_SPLINE* C = keep(spline_test::cubic());
    EXPECT_EQ(ag_bs_scalar_mul(C, C), nullptr) << "neither is scalar";
    EXPECT_EQ(ag_bs_product(C, C, AG_PRODUCT_CROSS, nullptr, nullptr, 0), nullptr) << "cross of plane curves";
    // Bezier spans of different domains multiply on [0, 1].
    AG_SPLINE* a = keep(make(1, {0, 2}, {{1}, {2}}));
    AG_SPLINE* b = keep(make(1, {1, 3}, {{1, 0}, {0, 1}}));
    AG_SPLINE* p = keep(ag_bs_scalar_mul(a, b));
    ASSERT_NE(p, nullptr);
    // The result takes neither operand's interval, [0, 2] or [1, 3]; each is run through from
    // start to end. At 0.5 the factors are 1.5 and (0.5, 0.5), which makes (0.75, 0.75).
    EXPECT_EQ(*p->node0->t, 0.0);
    EXPECT_EQ(*p->noden->t, 1.0);
    EXPECT_EQ(p->ctype, AG_BEZIER);
}

TEST_F(SplineArithTest, DerivativeOfPolynomialSplines)
{
    AG_SPLINE* L = keep(make(1, {0, 2}, {{1, 1}, {5, 3}}));
    AG_SPLINE* dL = keep(ag_bs_derivative(L));
    ASSERT_NE(dL, nullptr);
    // The line moves by (4, 2) over a parameter length of 2, so its derivative is the constant (2,
    // 1). The x is read from the first node and the y from the second.
    EXPECT_EQ(dL->node0->Pw[0], 2.0);
    EXPECT_EQ(dL->node0->next->Pw[1], 1.0);
    // The knot list leaves out the extra knot at either end: the number of points is knots -
    // degree + 1, here 6 - 3 + 1 = 4.
    AG_SPLINE* B = keep(make(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {3, 3}, {4, 0}}));
    AG_SPLINE* dB = keep(ag_bs_derivative(B));
    ASSERT_NE(dB, nullptr);
    EXPECT_EQ(dB->degree, 2);
    // Three times the differences of neighbouring control points: 3·(1, 2), 3·(2, 1) and 3·(1,
    // -3). These small integers are exact in double, so the comparison is too.
    double expect[3][2] = {{3, 6}, {6, 3}, {3, -9}};
    int i = 0;
    for (AG_CNODE* q = dB->node0; q && i < 3; q = q->next, ++i) {
        EXPECT_EQ(q->Pw[0], expect[i][0]);
        EXPECT_EQ(q->Pw[1], expect[i][1]);
    }
    // A C1 cubic with a triple knot: one node goes, the derivative matches.
    AG_SPLINE* C = keep(spline_test::cubic());
    // Inserting a knot leaves the curve's shape alone. Multiplicity 3 in a cubic would allow a
    // corner at 1.5, but there is none, and the derivative must find that out from the geometry.
    ag_bs_insert_knot(1.5, 3, C, 0.0);
    // The span holding 1.6 starts at the knot 1.5, so its node gives the multiplicity of the
    // inserted knot.
    ASSERT_EQ(ag_knot_mult(ag_bs_span_node_at(C, 1.6)), 3);
    AG_SPLINE* dC = keep(ag_bs_derivative(C));
    ASSERT_NE(dC, nullptr);
    EXPECT_EQ(dC->next, nullptr);
    // Spans plus degree counts the control nodes. The plain rule gives one node fewer than C; at
    // the triple knot it would leave two equal nodes, one for either side, and one of them is
    // enough, hence minus 2.
    EXPECT_EQ(dC->spans + dC->degree, C->spans + C->degree - 2) << "one node fewer than the plain rule";
    for (int k = 0; k <= 300; ++k) {
        double t = domain_at(C, k, 300);
        double P[2], D[2];
        ag_eval_d1(t, C, P, D);
        auto d = at(dC, t);
        EXPECT_NEAR(d[0], D[0], 1e-10) << t;
        EXPECT_NEAR(d[1], D[1], 1e-10) << t;
    }
}

// The piece of a derivative chain whose domain holds t.
AG_SPLINE* piece_at(AG_SPLINE* chain, double t)
{
    // A parameter on a joint goes to the earlier piece, and one past the end to the last. With
    // pieces ending at 1 and 2, t = 1 gives the first, 1.5 and 2.5 the second. The return after
    // the loop is reached just for an empty chain.
    for (AG_SPLINE* p = chain; p; p = p->next)
        if (t <= *p->noden->t || !p->next)
            return p;
    return chain;
}

void release_chain(AG_SPLINE** pchain)
{
    for (AG_SPLINE* p = *pchain; p;) {
        // The successor is read before the piece is released, and the links are cleared so that
        // the release sees a single spline with no neighbours.
        AG_SPLINE* next = p->next;
        p->next = p->prev = nullptr;
        ag_bs_release(&p);
        p = next;
    }
    *pchain = nullptr;
}

// The quarter arcs meet with equal tangents but their homogeneous forms
// kink there: the derivative comes as a chain of four rational pieces, each
// of denominator W^2, together the analytic tangent.
TEST_F(SplineArithTest, HodographOfARationalCircleIsItsTangent)
{
    AG_SPLINE* K = keep(spline_test::unit_circle());
    AG_SPLINE* dK = ag_bs_derivative(K);
    ASSERT_NE(dK, nullptr);
    int pieces = 0;
    for (AG_SPLINE* p = dK; p; p = p->next) {
        ++pieces;
        EXPECT_EQ(p->rat, -1);
        // By the quotient rule the derivative is (N'W - NW')/W²; with W of degree 2 the
        // denominator has degree 4, and the numerator is brought to the same degree.
        EXPECT_EQ(p->degree, 4);
    }
    EXPECT_EQ(pieces, 4);
    for (int i = 0; i <= 400; ++i) {
        double t = domain_at(K, i, 400);
        double P[2], D[2];
        ag_eval_d1(t, K, P, D);
        auto d = at(piece_at(dK, t), t);
        EXPECT_NEAR(d[0], D[0], 1e-12) << t;
        EXPECT_NEAR(d[1], D[1], 1e-12) << t;
        // The analytic tangent is perpendicular to the radius.
        EXPECT_NEAR(d[0] * P[0] + d[1] * P[1], 0.0, 1e-12) << t;
    }
    release_chain(&dK);
}

TEST_F(SplineArithTest, CornersSplitTheDerivativeIntoAChain)
{
    // A polyline with a corner at its middle vertex.
    AG_SPLINE* V = keep(make(1, {0, 1, 2}, {{0, 0}, {1, 1}, {2, 0}}));
    AG_SPLINE* d = ag_bs_derivative(V);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->next, nullptr);
    // The slopes are (1, 1) before the corner and (1, -1) after it. No single continuous spline
    // holds both at t = 1, so the second piece starts there.
    EXPECT_EQ(d->node0->Pw[1], 1.0);
    EXPECT_EQ(d->next->node0->Pw[1], -1.0);
    EXPECT_EQ(*d->next->node0->t, 1.0);
    release_chain(&d);
}

TEST_F(SplineArithTest, TangentTest)
{
    // A kink of one degree at t = 1.
    double a = AG_DEG_TO_RAD;
    AG_SPLINE* K = keep(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1 + std::cos(a), std::sin(a)}}));
    // The cursor is cleared first, so that finding it at the kink afterwards proves the test put
    // it there.
    K->node = nullptr;
    // The two legs have unit length and differ in direction by one degree: a tolerance of half a
    // degree reports the kink with 0, and two degrees below passes it with 1.
    EXPECT_EQ(ag_bs_tangent_test(K, 0.5 * AG_DEG_TO_RAD, 1), 0);
    ASSERT_NE(K->node, nullptr);
    EXPECT_EQ(*K->node->t, 1.0) << "the cursor is left at the kink";
    K->node = nullptr;
    EXPECT_EQ(ag_bs_tangent_test(K, 2 * AG_DEG_TO_RAD, 1), 1);
    // Bad arguments have codes of their own: -3 for a last argument of 2, -2 for an angle that is
    // negative or reaches a right angle.
    EXPECT_EQ(ag_bs_tangent_test(K, 0.1, 2), -3);
    EXPECT_EQ(ag_bs_tangent_test(K, -1, 0), -2);
    EXPECT_EQ(ag_bs_tangent_test(K, AG_PI / 2, 1), -2);
}

TEST_F(SplineArithTest, TangentTestOfASplineThatCannotBeEvaluatedIsAnError)
{
    // Knots whose tangents cannot be had are not passed as continuous.
    double a = AG_DEG_TO_RAD;
    AG_SPLINE* K = keep(
        unreadable_spline::make_unreadable(make(1, {0, 1, 2}, {{0, 0}, {1, 0}, {1 + std::cos(a), std::sin(a)}})));
    for (int mode : {0, 1}) {
        heard_errors::Recording heard;
        K->node = nullptr;
        // Two degrees would pass this one-degree kink if the spline could be evaluated, so -4 can
        // come from the failed evaluation alone and not from the shape.
        EXPECT_EQ(ag_bs_tangent_test(K, 2 * AG_DEG_TO_RAD, mode), -4) << mode;
        heard_errors::expect_one_report_if(true, AG_SPLINE_ARITH_ERR);
    }
}

struct ZeroCase {
    const char* what;
    std::vector<std::vector<double>> cps;
    // Values of f no larger than this in size count as zero.
    double x;
    std::vector<double> t;  // the records' parameters
    // Kind 0 is a crossing, 1 a touch without change of sign, 2 a stretch where f stays within the
    // tolerance. before and after are the signs of f on either side, compared for isolated zeros
    // only.
    int kind, before, after;
};

TEST_F(SplineArithTest, ZerosOfScalarSplines)
{
    const ZeroCase cases[] = {
        {"t - 0.5", {{-0.5}, {0.5}}, 1e-12, {0.5}, 0, -1, 1},
        {"(t - 0.5)^2", {{0.25}, {-0.25}, {0.25}}, 1e-12, {0.5}, 1, 1, 1},
        {"1e-9 within 1e-6", {{1e-9}, {1e-9}, {1e-9}}, 1e-6, {0.0, 1.0}, 2, 0, 0},
        {"positive", {{1}, {0.5}, {2}}, 1e-6, {}, 0, 0, 0},
    };
    for (const ZeroCase& c : cases) {
        // The coefficients form one Bezier span on [0, 1]: three of them give degree 2 and the
        // knots 0, 0, 1, 1.
        int degree = (int)c.cps.size() - 1;
        std::vector<double> knots(degree, 0.0);
        knots.insert(knots.end(), degree, 1.0);
        AG_SPLINE* f = keep(make(degree, knots, c.cps));
        // Starts at a value that is not success, so the 0 expected below must have been written by
        // the call.
        int err = -1;
        AG_ZERO* z = ag_bs1_zeros(f, c.x, &err);
        EXPECT_EQ(err, 0) << c.what;
        std::vector<double> got;
        for (AG_ZERO* r = z; r; r = r->next)
            got.push_back(r->t);
        ASSERT_EQ(got.size(), c.t.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.t[i], 1e-12) << c.what;
        if (z) {
            EXPECT_EQ(z->kind, c.kind) << c.what;
            if (z->isolated) {
                EXPECT_EQ(z->before, c.before) << c.what;
                EXPECT_EQ(z->after, c.after) << c.what;
                EXPECT_EQ(z->pos, 0) << c.what;
            } else {
                // A stretch takes two records, its start marked -2 and its end 2. The size check
                // above guarantees that the second one exists.
                EXPECT_EQ(z->pos, -2) << c.what;
                EXPECT_EQ(z->next->pos, 2) << c.what;
            }
        }
        // Freeing an empty list returns 1, freeing a filled one 0.
        EXPECT_EQ(ag_zero_free(&z), c.t.empty() ? 1 : 0);
    }
}

TEST_F(SplineArithTest, ZerosAcrossSpansAndRoots)
{
    // A zigzag: one zero inside each span.
    AG_SPLINE* f = keep(make(1, {0, 1, 2, 3}, {{-1}, {1}, {-1}, {1}}));
    int err = -1;
    AG_ZERO* z = ag_bs1_zeros_auto(f, &err);
    EXPECT_EQ(err, 0);
    std::vector<double> got;
    for (AG_ZERO* r = z; r; r = r->next)
        got.push_back(r->t);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 0.5, 1e-12);
    EXPECT_NEAR(got[1], 1.5, 1e-12);
    EXPECT_NEAR(got[2], 2.5, 1e-12);
    // The middle zero lies on the falling leg from 1 to -1, so its signs are the reverse of its
    // neighbours'.
    EXPECT_EQ(z->next->before, 1);
    EXPECT_EQ(z->next->after, -1);
    ag_zero_free(&z);
    // A span of degree 15: its sign changes, each a zero where f vanishes.
    std::vector<std::vector<double>> cps;
    for (int i = 0; i <= 15; ++i)
        cps.push_back({std::cos(i * 1.7)});
    std::vector<double> knots(15, 0.0);
    knots.insert(knots.end(), 15, 1.0);
    AG_SPLINE* high = keep(make(15, knots, cps));
    int changes = 0;
    // Counts the cells of width 1/4000 whose ends differ in sign. This equals the number of zeros
    // as long as no cell holds two and f nowhere touches zero without crossing.
    for (int i = 0; i < 4000; ++i)
        changes += (at(high, i / 4000.0)[0] > 0) != (at(high, (i + 1) / 4000.0)[0] > 0);
    z = ag_bs1_zeros(high, 1e-12, &err);
    EXPECT_EQ(err, 0);
    int found = 0;
    for (AG_ZERO* r = z; r; r = r->next, ++found)
        EXPECT_NEAR(at(high, r->t)[0], 0.0, 1e-12);
    EXPECT_EQ(found, changes);
    // Guards against an empty comparison, where no changes and no zeros would agree.
    EXPECT_GT(found, 2);
    ag_zero_free(&z);
    // A cubic whose coefficients describe a quadratic is solved as one.
    double b[4] = {1, -1, -1, 1};
    // The degree goes in as 3 and comes back as 2: the third difference 1 + 3 - 3 - 1 vanishes,
    // which leaves 6t² - 6t + 1 with roots 0.5 ± √12/12, about 0.211 and 0.789.
    int n = 3;
    double roots[4];
    int nr = ag_bez1_roots(b, &n, roots, nullptr);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(nr, 2);
    EXPECT_NEAR(roots[0], 0.5 - std::sqrt(12.0) / 12, 1e-15);
    for (int i = 0; i < nr; ++i) {
        double v;
        // Evaluating with the lowered n works because the coefficients were rewritten along with
        // it, to 1, -2, 1 for the quadratic.
        ag_bez1_eval(b, roots[i], n, &v, nullptr, nullptr);
        EXPECT_NEAR(v, 0.0, 1e-15);
    }
}

// The zeros' kinds and sides come from evaluations: a spline that cannot
// be evaluated has no zeros to give, and says so once.
TEST_F(SplineArithTest, ZerosOfASplineThatCannotBeEvaluatedAreAnError)
{
    struct Case {
        int degree;
        std::vector<double> knots;
        std::vector<std::vector<double>> cps;
    } cases[] = {
        {1, {0, 1, 2, 3}, {{-1}, {1}, {-1}, {1}}},
        {2, {0, 0, 1, 1}, {{0.25}, {-0.25}, {0.25}}},
    };
    for (const Case& c : cases) {
        // The box is had first: the zeros' search starts from it.
        AG_SPLINE* f = keep(make(c.degree, c.knots, c.cps));
        ASSERT_NE(ag_box(f), nullptr);
        unreadable_spline::make_unreadable(f);
        heard_errors::Recording heard;
        // Starts as success, so the 2 must come from the call.
        int err = 0;
        EXPECT_EQ(ag_bs1_zeros(f, 1e-12, &err), nullptr) << c.degree;
        EXPECT_EQ(err, 2) << c.degree;
        heard_errors::expect_one_report_if(true, AG_SPLINE_ARITH_ERR);
    }
}

// With the n-th allocation refused, for every n: all three zeros of the
// zigzag, or none and the error; never a span's zero left out.
TEST_F(SplineArithTest, ZerosAreWholeOrAnErrorWhenMemoryRunsOut)
{
    bool refused = true;
    // Each pass refuses a later allocation. The loop ends after the first pass in which the search
    // finished before the refusal came due, and that pass must succeed.
    for (long n = 0; refused; ++n) {
        SCOPED_TRACE(n);
        // Built before the allocator is switched, so the refusal strikes inside the zero search
        // and not while the spline is made.
        AG_SPLINE* f = make(1, {0, 1, 2, 3}, {{-1}, {1}, {-1}, {1}});
        int err = 0;
        ag_set_mem_fns(kernel_test::refusing_alloc, kernel_test::counting_free);
        kernel_test::refuse_at() = n;
        AG_ZERO* z = ag_bs1_zeros_auto(f, &err);
        // The counter falls below zero once the refusal has happened. It has to be read before the
        // next line sets it to -1, which turns refusing off.
        refused = kernel_test::refuse_at() < 0;
        kernel_test::refuse_at() = -1;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        std::vector<double> got;
        for (AG_ZERO* r = z; r; r = r->next)
            got.push_back(r->t);
        // An error is accepted only after a refusal. The reverse is not demanded: a search that
        // gets by without the refused memory may still return its three zeros.
        if (err) {
            EXPECT_TRUE(refused);
            EXPECT_TRUE(got.empty());
        } else {
            ASSERT_EQ(got.size(), 3u);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], 0.5 + i, 1e-12);
        }
        ag_zero_free(&z);
        ag_bs_release(&f);
    }
}

}  // namespace
