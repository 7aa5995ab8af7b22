/* Where a 2D spline that is monotone in both coordinates reaches a value of
 * one coordinate: walk the control points to the span holding the target,
 * then solve on that span (a line at degree 1, the explicit root of a
 * rational quadratic at degree 2, polynomial roots of the span's Bezier
 * form above). One routine serves the three entries; the side test also
 * settles early where the span's hull decides. */
#include <math.h>

#include "geometry/ag_spline.h"
#include "geometry/ag_uv_trim.h"

enum { STACK_DEGREE = 10 };

/* A control point in Cartesian form with its weight (1 when not
 * rational). */
typedef struct mono_pt {
    double x[2];
    double w;
} mono_pt;

/* One query: axis a is compared with the target, the other axis answered;
 * side mode compares the answer with Y instead. */
typedef struct mono_query {
    double X;
    double Y;
    int a;
    int side;
    int inc;
    double tol;
    int err_code;
    int err_class;
    int call_error;
    int* status;
} mono_query;

static double knot(const AG_CNODE* q) { return *q->t; }

static mono_pt cv_of(const AG_SPLINE* bs, const double* Pw)
{
    mono_pt p = {{Pw[0], Pw[1]}, 1.0};
    if (bs->rat) {
        p.w = Pw[2];
        if (bs->rat == -1 && p.w != 0.0) {
            p.x[0] /= p.w;
            p.x[1] /= p.w;
        }
    }
    return p;
}

/* The point at ratio r between two control points, weights blended first. */
static mono_pt blend(mono_pt p, mono_pt q, double r)
{
    mono_pt m;
    m.w = (1.0 - r) * p.w + r * q.w;
    double s = m.w != 0.0 ? r * q.w / m.w : r;
    for (int i = 0; i < 2; ++i)
        m.x[i] = p.x[i] + s * (q.x[i] - p.x[i]);
    return m;
}

int ag_mono_interval_pos(int increasing, double x, double a, double b, double tol)
{
    if (increasing) {
        if (x < a - tol)
            return -2;
        if (x < a + tol)
            return -1;
        if (x > b + tol)
            return 2;
        if (x > b - tol)
            return 1;
        return 0;
    }
    if (x > a + tol)
        return -2;
    if (x > a - tol)
        return -1;
    if (x < b - tol)
        return 2;
    if (x < b + tol)
        return 1;
    return 0;
}

void ag_bs_end_box(AG_SPLINE* bs, double* min, double* max)
{
    double* last = ag_bs_last_cv(bs);
    if (!last || !bs->node0 || !bs->node0->Pw)
        return;
    mono_pt f = cv_of(bs, bs->node0->Pw), l = cv_of(bs, last);
    for (int i = 0; i < 2; ++i) {
        min[i] = fmin(f.x[i], l.x[i]);
        max[i] = fmax(f.x[i], l.x[i]);
    }
}

static int fail(const mono_query* q, int detail)
{
    if (q->call_error)
        ag_call_error_fn(q->err_code, detail, q->err_class, 2, q->status);
    *q->status = detail;
    return 0;
}

/* The side test's answer from the other coordinate at the target. */
static int side_of(const mono_query* q, double vs)
{
    if (fabs(q->Y - vs) < q->tol)
        return -1;
    return q->Y < vs ? 1 : 0;
}

/* Writes the answer (or the side) for a value found. */
static int answer(const mono_query* q, double o, double t, double* out, double* tout)
{
    if (q->side)
        return side_of(q, o);
    *out = o;
    *tout = t;
    return 1;
}

/* Side test shortcuts: 0 above the larger of two values, 1 below the
 * smaller; 2 when undecided. */
static int side_by_range(const mono_query* q, double a, double b)
{
    if (q->Y > fmax(a, b) + q->tol)
        return 0;
    if (q->Y < fmin(a, b) - q->tol)
        return 1;
    return 2;
}

static int solve_linear(const mono_query* q, AG_SPLINE* bs, AG_CNODE* C, double* out, double* tout)
{
    int a = q->a, o = 1 - a;
    mono_pt c = cv_of(bs, C->Pw), p = cv_of(bs, C->prev->Pw);
    if (fabs(q->X - c.x[a]) < q->tol)
        return answer(q, c.x[o], knot(C), out, tout);
    if (!q->side && fabs(c.x[a] - p.x[a]) < q->tol)
        return fail(q, 2);
    double s = (q->X - p.x[a]) / (c.x[a] - p.x[a]);
    return answer(q, p.x[o] + s * (c.x[o] - p.x[o]), knot(C->prev) + s * (knot(C) - knot(C->prev)), out, tout);
}

/* The parameter s in [0, 1] of the rational quadratic B0 B1 B2 where its
 * tested coordinate equals X. */
static double quadratic_root(const mono_query* q, const mono_pt* B)
{
    int a = q->a;
    double a0 = B[0].w * (B[0].x[a] - q->X), a1 = B[1].w * (B[1].x[a] - q->X), a2 = B[2].w * (B[2].x[a] - q->X);
    double A = a0 - 2.0 * a1 + a2;
    if (fabs(A) < q->tol)
        return a0 / (a0 - a2);
    /* Rounding can leave the discriminant of a span that just touches the
     * target slightly negative; the root is then the double one. */
    double D = fmax(a1 * a1 - a0 * a2, 0.0);
    double r = q->inc ? (a0 - a1) + sqrt(D) : (a0 - a1) - sqrt(D);
    if (fabs(A) >= 1.0)
        return r / A;
    return ((r / A - 1.0) * r + a0) / (a0 - a2);
}

static double quadratic_value(const mono_pt* B, int o, double s)
{
    double b0 = (1.0 - s) * (1.0 - s) * B[0].w, b1 = 2.0 * s * (1.0 - s) * B[1].w, b2 = s * s * B[2].w;
    return (b0 * B[0].x[o] + b1 * B[1].x[o] + b2 * B[2].x[o]) / (b0 + b1 + b2);
}

/* The v of the line through p and c at the target (their tested
 * coordinates differ). */
static double line_at(const mono_query* q, mono_pt p, mono_pt c)
{
    int a = q->a, o = 1 - a;
    if (c.x[a] == p.x[a])
        return 0.5 * (p.x[o] + c.x[o]);
    return p.x[o] + (q->X - p.x[a]) / (c.x[a] - p.x[a]) * (c.x[o] - p.x[o]);
}

static int solve_quadratic(const mono_query* q, AG_SPLINE* bs, AG_CNODE* C, double* out, double* tout)
{
    int a = q->a, o = 1 - a;
    AG_CNODE *P = C->prev, *PP = P->prev, *N = C->next;
    double kPP = knot(PP), kP = knot(P), kC = knot(C);
    mono_pt c = cv_of(bs, C->Pw), p = cv_of(bs, P->Pw), M1;
    if (C->t == P->t)
        M1 = c;
    else if (P->t != PP->t)
        M1 = blend(p, c, (kP - kPP) / (kC - kPP));
    else
        M1 = p;
    if (fabs(q->X - M1.x[a]) < q->tol) {
        if (q->side) {
            if (fabs(q->Y - M1.x[o]) < q->tol)
                return -1;
            return M1.x[o] <= q->Y ? 0 : 1;
        }
        return answer(q, M1.x[o], kP, out, tout);
    }
    mono_pt B[3];
    double t0, t1;
    if (q->inc ? M1.x[a] < q->X : q->X < M1.x[a]) {
        B[0] = M1;
        B[1] = c;
        if (!N || N->t == C->t)
            B[2] = N && N->Pw ? cv_of(bs, N->Pw) : c;
        else
            B[2] = blend(c, cv_of(bs, N->Pw), (kC - kP) / (knot(N) - kP));
        t0 = kP;
        t1 = kC;
    } else {
        AG_CNODE* PPP = PP->prev;
        if (!PPP)
            return fail(q, 1);
        if (PP->t == PPP->t)
            B[0] = cv_of(bs, PP->Pw);
        else
            B[0] = blend(cv_of(bs, PP->Pw), p, (kPP - knot(PPP)) / (kP - knot(PPP)));
        B[1] = p;
        B[2] = M1;
        t0 = kPP;
        t1 = kP;
    }
    if (q->side) {
        int r = side_by_range(q, B[0].x[o], B[2].x[o]);
        if (r != 2)
            return r;
        r = side_by_range(q, line_at(q, B[0], B[2]), line_at(q, p, c));
        if (r != 2)
            return r;
    }
    double s = quadratic_root(q, B);
    return answer(q, quadratic_value(B, o, s), t0 + s * (t1 - t0), out, tout);
}

static AG_CNODE* span_before(AG_CNODE* n)
{
    AG_CNODE* r = n->prev;
    while (r && r->next && r->t == r->next->t)
        r = r->prev;
    return r && r->next ? r : NULL;
}

static AG_CNODE* span_after(AG_CNODE* n)
{
    AG_CNODE* r = n->next;
    while (r && r->next && r->t == r->next->t)
        r = r->next;
    return r && r->next ? r : NULL;
}

/* The roots in [0, 1] of the span's equation coordinate = X, through the
 * power form of its Bezier points (homogeneous, so that a rational span
 * gives w x - w X). Returns the root count, -1 on failure. */
static int span_roots(const mono_query* q, AG_SPLINE* bs, double* roots)
{
    int p = bs->degree, n = -1;
    AG_SPLINE* seg = ag_bs_span_bezier(bs, NULL);
    if (!seg)
        return -1;
    /* Answers the non-null seg it was given. */
    (void)ag_bs_to_homogeneous(seg);
    int rat = seg->rat != 0, dim = seg->dim;
    AG_CNODE* nd = seg->node0;
    for (int i = 0; i <= p; ++i, nd = nd->next)
        nd->Pw[q->a] -= q->X * (rat ? nd->Pw[dim] : 1.0);
    *seg->node0->t = 0.0;
    *seg->noden->t = 1.0;
    seg->ctype = AG_BEZIER01;
    if (ag_bs_bezier_to_power(seg)) {
        double local[STACK_DEGREE + 1];
        double* c = p <= STACK_DEGREE ? local : ag_alloc_dbl(p + 1);
        if (c) {
            nd = seg->node0;
            for (int i = 0; i <= p; ++i, nd = nd->next)
                c[i] = nd->Pw[q->a];
            n = ag_poly_roots(c, p, 0.0, 1, 1.0, 1, roots);
            if (c != local)
                ag_free_dbl(&c, p + 1);
        }
    }
    ag_bs_release(&seg);
    return n;
}

static int solve_high(const mono_query* q, AG_SPLINE* bs, AG_CNODE* P, double* out, double* tout)
{
    int a = q->a, o = 1 - a, dim = bs->dim;
    AG_CNODE* s = P;
    while (s && !(s->next && s->t != s->next->t))
        s = s->prev;
    if (!s)
        return 0;
    double E0[3], E1[3];
    double t0 = knot(s), t1 = knot(s->next);
    /* Evaluation works on the spline's current span. */
    bs->node = s;
    if (ag_bs_eval_pt(t0, bs, E0) != 0 || ag_bs_eval_pt(t1, bs, E1) != 0)
        return 0;
    int c = ag_mono_interval_pos(q->inc, q->X, E0[a], E1[a], q->tol), turns = 0;
    while (c == -2 || c == 2) {
        if (turns > 2)
            return fail(q, 3);
        AG_CNODE* n = c < 0 ? span_before(s) : span_after(s);
        if (!n || !n->Pw)
            return 0;
        s = n;
        bs->node = s;
        if (c < 0) {
            t1 = t0;
            ag_v_copy(E0, E1, dim);
            t0 = knot(s);
            if (ag_bs_eval_pt(t0, bs, E0) != 0)
                return 0;
        } else {
            t0 = t1;
            ag_v_copy(E1, E0, dim);
            t1 = knot(s->next);
            if (ag_bs_eval_pt(t1, bs, E1) != 0)
                return 0;
        }
        int prev = c;
        c = ag_mono_interval_pos(q->inc, q->X, E0[a], E1[a], q->tol);
        if ((prev > 0 && c < 0) || (prev < 0 && c > 0))
            ++turns;
    }
    if (turns > 2)
        return fail(q, 3);
    if (c == -1)
        return answer(q, E0[o], t0, out, tout);
    if (c == 1)
        return answer(q, E1[o], t1, out, tout);
    if (q->side) {
        int r = side_by_range(q, E0[o], E1[o]);
        if (r != 2)
            return r;
    }
    double local[STACK_DEGREE + 3];
    int p = bs->degree;
    double* roots = p <= STACK_DEGREE ? local : ag_alloc_dbl(p + 3);
    if (!roots)
        return 0;
    int n = span_roots(q, bs, roots);
    double s_root = n == 1 ? roots[0] : 0.0;
    if (roots != local)
        ag_free_dbl(&roots, p + 3);
    if (n != 1)
        return fail(q, 2);
    double t = t0 + s_root * (t1 - t0), E[3];
    bs->node = s;
    if (ag_bs_eval_pt(t, bs, E) != 0)
        return 0;
    return answer(q, E[o], t, out, tout);
}

static int mono_solve(mono_query* q, AG_SPLINE* bs, double* out, double* tout)
{
    *q->status = 0;
    double* last = ag_bs_last_cv(bs);
    if (!bs || !last || !bs->node0 || !bs->node0->Pw)
        return 0;
    int a = q->a;
    mono_pt first = cv_of(bs, bs->node0->Pw), end = cv_of(bs, last);
    q->inc = first.x[a] < end.x[a];
    int steps = bs->spans + bs->degree - 1;
    AG_CNODE* C = bs->node0;
    int found = 0;
    for (int i = 0; i < steps && C->next && C->next->Pw; ++i) {
        C = C->next;
        double x = cv_of(bs, C->Pw).x[a];
        if (q->inc ? q->X <= x : x <= q->X) {
            found = 1;
            break;
        }
    }
    if (!found)
        return 0;
    if (bs->degree == 1)
        return solve_linear(q, bs, C, out, tout);
    if (bs->degree == 2)
        return solve_quadratic(q, bs, C, out, tout);
    return solve_high(q, bs, C->prev, out, tout);
}

static double solver_tol(double X)
{
    double tol = 10.0 * ldexp(1.0, -52);
    return fabs(X) > 1.0 ? tol * fabs(X) : tol;
}

int ag_bs_mono_v_at_u(double X, AG_SPLINE* bs, double* v, double* t, int* status)
{
    mono_query q = {X, 0.0, 0, 0, 0, solver_tol(X), 7770, 904, 1, status};
    return mono_solve(&q, bs, v, t);
}

int ag_bs_mono_u_at_v(double Y, AG_SPLINE* bs, double* u, double* t, int* status)
{
    mono_query q = {Y, 0.0, 1, 0, 0, solver_tol(Y), 7770, 904, 0, status};
    return mono_solve(&q, bs, u, t);
}

int ag_bs_mono_side(double X, double Y, AG_SPLINE* bs, int* status)
{
    mono_query q = {X, Y, 0, 1, 0, 1e-10, 6004, 910, 1, status};
    double v, t;
    return mono_solve(&q, bs, &v, &t);
}
