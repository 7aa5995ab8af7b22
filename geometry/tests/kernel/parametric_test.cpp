// Generic operations of one-parameter objects, exercised on a straight
// segment class installed into the curve-level class record.
#include <cmath>

#include "geometry/tests/kernel_fixture.h"

namespace {

// A straight line from a to b over the parameter range t0 to t1. The type id and the two links
// come first, as in the ring members of the frame tests. t1 must differ from t0, because
// evaluation divides by their difference.
struct Segment {
    int type;
    Segment* next;
    Segment* prev;
    double a[2], b[2];
    double t0, t1;
};

// The derivative count that last reached seg_eval, which lets a test see what the generic call
// passed on; -1 means no evaluation yet.
int last_eval_n = -1;

// The whole struct is assigned after ag_alloc, so no member is left unset. The type id is part of
// that, and the generic calls need it to find the methods.
void* seg_create()
{
    auto* s = static_cast<Segment*>(ag_alloc(sizeof(Segment)));
    *s = Segment{AG_POB1_ID, nullptr, nullptr, {0, 0}, {0, 0}, 0, 1};
    return s;
}
int seg_free(void** p)
{
    ag_dealloc(p, sizeof(Segment));
    return 0;
}
void* seg_copy(void* ob)
{
    auto* c = static_cast<Segment*>(seg_create());
    *c = *static_cast<Segment*>(ob);
    // The struct assignment also copied the links. They are cleared so that the copy does not
    // point into the chain of its source.
    c->next = c->prev = nullptr;
    return c;
}
int seg_dim(void*) { return 2; }
int seg_domain(void* ob, double* out)
{
    auto* s = static_cast<Segment*>(ob);
    out[0] = s->t0;
    out[1] = s->t1;
    return 0;
}
// Maps t to a fraction of the range and interpolates between the ends. For (0, 0) to (4, 0) over 0
// to 2, t = 0.5 gives 0.25 and the point (1, 0).
void seg_point(const Segment* s, double t, double* P)
{
    double x = (t - s->t0) / (s->t1 - s->t0);
    ag_v_lerp(s->a, x, s->b, P, 2);
}
// Fills only those outputs that are both within n and not null. The first derivative is constant,
// (b - a) / (t1 - t0), and the second is zero. The side argument is ignored because a line has the
// same derivative on both sides.
int seg_eval(double t, void* ob, int, int n, double** out)
{
    auto* s = static_cast<Segment*>(ob);
    last_eval_n = n;
    if (out[0])
        seg_point(s, t, out[0]);
    if (n >= 1 && out[1]) {
        ag_v_sub(s->b, s->a, out[1], 2);
        ag_v_scale(1.0 / (s->t1 - s->t0), out[1], out[1], 2);
    }
    if (n >= 2 && out[2])
        ag_v_zero(out[2], 2);
    return 0;
}
int seg_n_spans(void*) { return 1; }
// With one span the breaks are just the two ends of the domain; the return value is how many were
// written.
int seg_breaks(void* ob, double* out)
{
    seg_domain(ob, out);
    return 2;
}
// Returns a new segment for the part before t and shortens ob to the rest. The copy and the split
// point are both taken before ob changes, since seg_point reads its old start and range.
void* seg_split(void* ob, double t)
{
    auto* s = static_cast<Segment*>(ob);
    auto* first = static_cast<Segment*>(seg_copy(ob));
    double mid[2];
    seg_point(s, t, mid);
    ag_v_copy(mid, first->b, 2);
    first->t1 = t;
    ag_v_copy(mid, s->a, 2);
    s->t0 = t;
    return first;
}

class Curves : public KernelTest {
protected:
    // The base set-up runs first, then the segment methods are written into the shared class
    // record. Every object of that type id uses them from then on.
    void SetUp() override
    {
        KernelTest::SetUp();
        AG_METHODS& m = ag_class_of(AG_POB1_ID)->methods;
        m.create = seg_create;
        m.free = seg_free;
        m.copy = seg_copy;
        m.dim = seg_dim;
        m.domain = seg_domain;
        m.eval.c = seg_eval;
        m.n_spans.c = seg_n_spans;
        m.breaks.c = seg_breaks;
        m.split = seg_split;
    }
    // Runs from (0, 0) to (4, 0) over 0 to 2, so x = 2t and the speed is 2. The expected values in
    // the tests follow from this. The caller frees the segment.
    Segment* segment()
    {
        auto* s = static_cast<Segment*>(ag_create(AG_POB1_ID));
        *s = Segment{AG_POB1_ID, nullptr, nullptr, {0, 0}, {4, 0}, 0, 2};
        return s;
    }
};

TEST_F(Curves, EvalLowersTheDerivativeCountToTheLastOutput)
{
    Segment* s = segment();
    double P[2], D1[2];
    // Two derivatives are asked for, but only the point has a place to go, so the class method
    // sees n = 0.
    double* only_point[3] = {P, nullptr, nullptr};
    EXPECT_EQ(ag_eval(0.5, s, 1, 2, only_point), 0);
    EXPECT_EQ(last_eval_n, 0);
    EXPECT_EQ(P[0], 1.0);
    // A null entry below the last used one does not lower the count: the derivative is in slot 1,
    // so n stays 1.
    double* to_d1[3] = {nullptr, D1, nullptr};
    EXPECT_EQ(ag_eval(0.5, s, 1, 2, to_d1), 0);
    EXPECT_EQ(last_eval_n, 1);
    EXPECT_EQ(D1[0], 2.0);
    EXPECT_EQ(ag_eval_d1_left(1.0, s, P, D1), 0);
    EXPECT_EQ(P[0], 2.0);
    void* p = s;
    ag_free(&p);
}

TEST_F(Curves, SplitAtTheEndsAndInTheMiddle)
{
    Segment* s = segment();
    EXPECT_EQ(ag_split(s, 1e-11), nullptr) << "within the parameter tolerance of the start";
    // Here the returned pointer is the object itself and not a new piece, so a caller must compare
    // the two before freeing both.
    EXPECT_EQ(ag_split(s, 2.0 - 1e-11), s) << "all of it lies before the parameter";
    auto* first = static_cast<Segment*>(ag_split(s, 0.5));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, s);
    EXPECT_EQ(first->t1, 0.5);
    EXPECT_EQ(first->b[0], 1.0);
    EXPECT_EQ(s->t0, 0.5);
    EXPECT_EQ(s->a[0], 1.0);
    void* p = first;
    ag_free(&p);
    p = s;
    ag_free(&p);
}

TEST_F(Curves, ExtractKeepsTheMiddle)
{
    Segment* s = segment();
    auto* piece = static_cast<Segment*>(ag_extract(s, 0.5, 1.5));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->t0, 0.5);
    EXPECT_EQ(piece->t1, 1.5);
    // The ends follow x = 2t: 0.5 gives 1 and 1.5 gives 3.
    EXPECT_EQ(piece->a[0], 1.0);
    EXPECT_EQ(piece->b[0], 3.0);
    EXPECT_EQ(s->t0, 0.0) << "the original is untouched";
    EXPECT_EQ(ag_extract(s, 1.0, 1.0), nullptr);
    // The full range also yields a separate object, which is why the loop below frees it as well
    // as s.
    void* whole = ag_extract(s, 0.0, 2.0);
    EXPECT_EQ(static_cast<Segment*>(whole)->t1, 2.0);
    for (void* p : {static_cast<void*>(piece), whole, static_cast<void*>(s)})
        ag_free(&p);
}

TEST_F(Curves, FrenetDataOfASegment)
{
    Segment* s = segment();
    // K starts at 9 so that the zero curvature checked below must have been written by the call.
    double P[2], T[2], K[2] = {9, 9};
    EXPECT_EQ(ag_eval_pt_frenet(1.0, s, P, T, K), 0);
    EXPECT_EQ(P[0], 2.0);
    EXPECT_EQ(T[0], 1.0);
    EXPECT_EQ(T[1], 0.0);
    EXPECT_EQ(K[0], 0.0);
    double len = -1;
    EXPECT_EQ(ag_eval_curvature_len(1.0, s, 1, &len, K), 0);
    EXPECT_EQ(len, 0.0);
    EXPECT_EQ(ag_is_g1(s), 1);
    EXPECT_EQ(ag_is_g1_at(s, 1.0, 0.99), 1);
    // Both ends now coincide, so the derivative is zero and cannot be normalized.
    ag_v_zero(s->b, 2);  // a degenerate segment has no tangent
    EXPECT_EQ(ag_eval_unit_tan(1.0, s, T), -1);
    void* p = s;
    ag_free(&p);
}

TEST_F(Curves, UnitDerivativeDropsANonPerpendicularCurvature)
{
    const double d1[2] = {2, 0}, d2[2] = {0, 4};
    double T[2], K[2];
    EXPECT_EQ(ag_v_unit_deriv(d1, d2, 0.0, 2, T, K), 0);
    EXPECT_EQ(T[0], 1.0);
    // The curvature is the part of d2 across the tangent divided by the squared length of d1: 4 /
    // (2 * 2) = 1.
    EXPECT_EQ(K[1], 1.0);
    const double still[2] = {0, 0};
    // A first derivative within the tolerance returns 1 rather than -1, and the curvature is set
    // to zero.
    EXPECT_EQ(ag_v_unit_deriv(still, d2, 1e-12, 2, T, K), 1);
    EXPECT_EQ(K[1], 0.0);
    EXPECT_EQ(ag_v_unit_deriv(d1, nullptr, 0.0, 2, T, K), -1);
    EXPECT_EQ(ag_v_unit_deriv(d1, d2, -1.0, 2, T, K), -1);
    EXPECT_EQ(ag_v_unit_deriv(d1, d2, 0.0, 0, T, K), -1);
    EXPECT_EQ(ag_v_unit_deriv(d1, d2, 0.0, 2, nullptr, K), 0) << "a scratch tangent is used";
    EXPECT_EQ(K[1], 1.0);
}

}  // namespace
