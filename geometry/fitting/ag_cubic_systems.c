/* The tridiagonal systems of C2 cubic interpolation: end control points
 * from tangents, the rows of cubic B-spline values at the knots (with the
 * natural end form), their solution in place on control points (open and
 * cyclic), and the driver between two known ends. Small denominators never
 * stop a computation: they are replaced by 1 and reported. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/fitting/ag_curve_fit_internal.h"

static double knot(const AG_CNODE* q) { return *q->t; }

static AG_CNODE* step(AG_CNODE* q, int k)
{
    for (; q && k > 0; --k)
        q = q->next;
    return q;
}

/* A denominator or pivot of magnitude below 2^-52 becomes 1. */
static double guard(double x, int code, int* err)
{
    if (fabs(x) < AG_EPS) {
        *err = code;
        return 1.0;
    }
    return x;
}

/* Bit-like code: 1 applies the start tangent, 2 the end tangent, 3 both. An end without one gets
   its second control point equal to the end point. */
void ag_bs_cubic_set_ends(AG_SPLINE* bs, const double* P0, const double* T0, const double* P1, const double* T1,
                          int code)
{
    if (!bs || !bs->node0 || !bs->noden)
        return;
    int d = bs->dim;
    AG_CNODE *first = bs->node0, *last = ag_bs_last_node(bs);
    ag_v_copy(P0, first->Pw, d);
    /* A clamped cubic starts with derivative 3 (CV_1 - CV_0) / h, so a first span of length 0.6
       puts CV_1 at P0 + 0.2 T0. */
    if ((code == 1 || code == 3) && T0)
        ag_v_add_scaled(P0, (knot(first->next) - knot(first)) / 3.0, T0, first->next->Pw, d);
    else
        ag_v_copy(P0, first->next->Pw, d);
    ag_v_copy(P1, last->Pw, d);
    if ((code == 2 || code == 3) && T1)
        ag_v_add_scaled(P1, -(knot(bs->noden) - knot(bs->noden->prev)) / 3.0, T1, last->prev->Pw, d);
    else
        ag_v_copy(P1, last->prev->Pw, d);
}

void ag_bs_cubic_set_end_tangents(AG_SPLINE* bs, const double* P0, const double* T0, const double* P1, const double* T1)
{
    ag_bs_cubic_set_ends(bs, P0, T0, P1, T1, 3);
}

/* Row i holds the values, at the knot after its node, of the three cubic B-splines that are
   nonzero there; they sum to 1. Each node used needs one node before it and three after it.
   Equally spaced knots give 1/6, 2/3, 1/6. */
void ag_bs_cubic_rows(int n, AG_CNODE* node, double* a, double* b, double* c, int start, int end, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    AG_CNODE* q = node;
    for (int i = 0; i < n && q; ++i, q = q->next) {
        double k0 = knot(q->prev), k1 = knot(q), k2 = knot(q->next), k3 = knot(q->next->next);
        double k4 = knot(q->next->next->next);
        double v = guard((k3 - k1) * (k3 - k0), 1, err), w = guard((k3 - k1) * (k4 - k1), 2, err);
        a[i] = (k3 - k2) * (k3 - k2) / v;
        c[i] = (k2 - k1) * (k2 - k1) / w;
        b[i] = (k2 - k1) * (k4 - k2) / w + (k3 - k2) * (k2 - k0) / v;
        /* A natural end makes the second control point a blend of the end point and the first
           unknown. Its share of a[0] is folded into b[0], and what stays in a[0] multiplies the
           end point. Knots 0, 0, 1, 2, 3 turn a = 1/4, b = 7/12 into 1/6 and 2/3. b[0] must be
           updated first, while a[0] still has its old value. */
        if (i == 0 && start == AG_CUBIC_END_NATURAL) {
            double C = guard((k3 - k1) + (k2 - k1), 3, err);
            b[0] += (k2 - k1) * a[0] / C;
            a[0] = (k3 - k1) * a[0] / C;
        }
        if (i == n - 1 && end == AG_CUBIC_END_NATURAL) {
            double C = guard((k3 - k1) + (k3 - k2), 4, err);
            b[i] += (k3 - k2) * c[i] / C;
            c[i] = (k3 - k1) * c[i] / C;
        }
    }
}

void ag_bs_cubic_rows_plain(int n, AG_CNODE* node, double* a, double* b, double* c, int* err)
{
    ag_bs_cubic_rows(n, node, a, b, c, 1, 1, err);
}

/* Elimination without row exchanges. The right-hand sides stand in the nodes' Pw and are
   overwritten by the solution, and b ends up holding the pivots. a[0] and c[n - 1] are not read,
   so the caller must first move those known terms to the right-hand side. */
void ag_tridiag_solve(int n, double* a, double* b, double* c, AG_CNODE* first, int dim, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (n < 1 || !first)
        return;
    AG_CNODE* q = first;
    for (int i = 0; i < n - 1; ++i, q = q->next) {
        b[i] = guard(b[i], 1, err);
        double m = -a[i + 1] / b[i];
        b[i + 1] += m * c[i];
        ag_v_inc_scaled(m, q->Pw, q->next->Pw, dim);
    }
    b[n - 1] = guard(b[n - 1], 2, err);
    ag_v_scale(1.0 / b[n - 1], q->Pw, q->Pw, dim);
    /* q stands on the last node here; walking back over prev, each unknown is found from the one
       after it. */
    for (int i = n - 2; i >= 0; --i) {
        q = q->prev;
        ag_v_dec_scaled(c[i], q->next->Pw, q->Pw, dim);
        ag_v_scale(1.0 / b[i], q->Pw, q->Pw, dim);
    }
}

/* Here a[0] ties the first row to the last unknown and c[n - 1] ties the last row to the first.
   Fewer than three unknowns answer 0 with nothing solved. */
int ag_tridiag_solve_cyclic(int n, double* a, double* b, double* c, AG_CNODE* first, int dim, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (n < 3 || !first)
        return 0;
    double stack[64];
    double* col = n <= 64 ? stack : ag_alloc_dbl(n);
    if (!col)
        return ag_fit_refused(1);
    AG_CNODE** X = ag_alloc(sizeof(AG_CNODE*) * (size_t)n);
    if (!X) {
        if (col != stack)
            ag_free_dbl(&col, n);
        return ag_fit_refused(1);
    }
    AG_CNODE* q = first;
    for (int i = 0; i < n; ++i, q = q->next)
        X[i] = q;
    /* col[i]: row i's coefficient of the last unknown; last: the last row's
     * coefficient of the unknown being eliminated. */
    for (int i = 0; i < n; ++i)
        col[i] = 0.0;
    col[0] = a[0];
    /* In row n - 2 the upper neighbour already is the last unknown, so its coefficient belongs in
       col. */
    col[n - 2] += c[n - 2];
    double last = c[n - 1], diag = b[n - 1], before = a[n - 1];
    for (int i = 0; i <= n - 3; ++i) {
        b[i] = guard(b[i], 1, err);
        double m = -a[i + 1] / b[i];
        b[i + 1] += m * c[i];
        col[i + 1] += m * col[i];
        ag_v_inc_scaled(m, X[i]->Pw, X[i + 1]->Pw, dim);
        /* The same pivot row also clears the last row's entry. That leaves a new entry one column
           to the right, which the next pass clears in turn. */
        double m2 = -last / b[i];
        diag += m2 * col[i];
        ag_v_inc_scaled(m2, X[i]->Pw, X[n - 1]->Pw, dim);
        /* At the final pass the new entry falls on column n - 2, where the last row has its own
           a[n - 1], so the two are added in before. With n = 3 this happens on the first pass. */
        if (i + 1 == n - 2)
            before += m2 * c[i];
        else
            last = m2 * c[i];
    }
    /* Two unknowns are left, coupled by before and col[n - 2]; the last one is solved first
       because every other row may refer to it. */
    b[n - 2] = guard(b[n - 2], 2, err);
    double m = -before / b[n - 2];
    diag += m * col[n - 2];
    ag_v_inc_scaled(m, X[n - 2]->Pw, X[n - 1]->Pw, dim);
    diag = guard(diag, 3, err);
    b[n - 1] = diag;
    ag_v_scale(1.0 / diag, X[n - 1]->Pw, X[n - 1]->Pw, dim);
    ag_v_dec_scaled(col[n - 2], X[n - 1]->Pw, X[n - 2]->Pw, dim);
    ag_v_scale(1.0 / b[n - 2], X[n - 2]->Pw, X[n - 2]->Pw, dim);
    for (int i = n - 3; i >= 0; --i) {
        ag_v_dec_scaled(c[i], X[i + 1]->Pw, X[i]->Pw, dim);
        ag_v_dec_scaled(col[i], X[n - 1]->Pw, X[i]->Pw, dim);
        ag_v_scale(1.0 / b[i], X[i]->Pw, X[i]->Pw, dim);
    }
    ag_dealloc((void**)&X, sizeof(AG_CNODE*) * (size_t)n);
    if (col != stack)
        ag_free_dbl(&col, n);
    return 0;
}

/* x = g P + (1 - g) Q with g from three consecutive knots: the control
 * point that gives a zero second derivative at the end of knot t0. */
static void natural_cv(double t0, double t1, double t2, const double* P, const double* Q, double* x, int dim)
{
    /* Equal spans, such as 0, 1, 2, give g = 2/3, so x lies a third of the way from P to Q. */
    double g = (t2 - t0) / ((t1 - t0) + (t2 - t0));
    ag_v_lin_comb(g, P, 1.0 - g, Q, x, dim);
}

/* Interpolates data[i] at the knot of the (i + 1)th node after bs->node. The end control points
   must be in place beforehand: two at a plain end, as ag_bs_cubic_set_ends leaves them, and just
   the outermost at a natural one. */
int ag_bs_cubic_interp_pts(AG_SPLINE* bs, int n, double* const* data, int start, int end, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!bs || n <= 0 || !bs->node || !data)
        return 0;
    int dim = bs->dim;
    AG_CNODE* N = bs->node;
    AG_CNODE* unknown = step(N, 2);
    AG_CNODE* tail = step(N, n + 2);
    /* The chain must reach from one node before N to n + 3 after it; otherwise the answer is 0 and
       no control point changes. */
    if (!unknown || !tail || !tail->next || !N->prev)
        return 0;
    double* work = ag_alloc_dbl(3 * n);
    if (!work)
        return ag_fit_refused(3);
    double *a = work, *b = work + n, *c = work + 2 * n;
    int rows = 0;
    ag_bs_cubic_rows(n, N, a, b, c, start, end, &rows);
    if (rows)
        *err = 1;
    /* The known neighbours of the unknowns: the second control point from
     * each end, or the end point itself for a natural end. */
    const double* F0 = start == AG_CUBIC_END_NATURAL ? N->Pw : N->next->Pw;
    const double* F1 = end == AG_CUBIC_END_NATURAL ? tail->next->Pw : tail->Pw;
    /* A single unknown has known neighbours on both sides, so its one row is solved directly. */
    if (n == 1) {
        for (int k = 0; k < dim; ++k)
            unknown->Pw[k] = (data[0][k] - a[0] * F0[k] - c[0] * F1[k]) / b[0];
    } else {
        /* The data go into the unknown control points themselves, since the solver takes its
           right-hand sides there. The two known neighbours are then moved across, as the solver
           skips their coefficients. */
        AG_CNODE* q = unknown;
        for (int i = 0; i < n; ++i, q = q->next)
            ag_v_copy(data[i], q->Pw, dim);
        ag_v_dec_scaled(a[0], F0, unknown->Pw, dim);
        ag_v_dec_scaled(c[n - 1], F1, tail->prev->Pw, dim);
        int solve = 0;
        ag_tridiag_solve(n, a, b, c, unknown, dim, &solve);
        /* A replaced pivot overrides the 1 reported for a replaced row denominator. */
        if (solve)
            *err = 2;
    }
    /* The second control point at a natural end depends on the adjacent unknown, so it can be set
       only after the solve. */
    if (start == AG_CUBIC_END_NATURAL)
        natural_cv(knot(N), knot(N->next), knot(N->next->next), N->Pw, unknown->Pw, N->next->Pw, dim);
    if (end == AG_CUBIC_END_NATURAL) {
        AG_CNODE* E = tail->prev;
        /* Negated knots mirror the end, so the differences stay positive: end knots 3, 4, 5 are
           passed as -5, -4, -3. */
        natural_cv(-knot(E), -knot(E->prev), -knot(E->prev->prev), tail->next->Pw, tail->prev->Pw, tail->Pw, dim);
    }
    ag_free_dbl(&work, 3 * n);
    return 0;
}

int ag_bs_cubic_interp(AG_SPLINE* bs, int n, AG_CNODE* data, int start, int end, int* err)
{
    if (err)
        *err = 0;
    if (!bs || n <= 0 || !data)
        return 0;
    double** pts = ag_alloc(sizeof(double*) * (size_t)n);
    if (!pts)
        return ag_fit_refused(3);
    AG_CNODE* q = data;
    int i = 0;
    for (; i < n && q; ++i, q = q->next)
        pts[i] = q->Pw;
    /* pts borrows the nodes' Pw. A chain shorter than n answers 0 without interpolating. */
    int r = i == n ? ag_bs_cubic_interp_pts(bs, n, pts, start, end, err) : 0;
    ag_dealloc((void**)&pts, sizeof(double*) * (size_t)n);
    return r;
}

void ag_bs_copy_cvs_from(AG_SPLINE* bs, int count, AG_CNODE* list)
{
    if (!bs || !bs->node)
        return;
    /* A rational spline's points carry one more coordinate, which must be copied too. */
    int size = bs->dim + (bs->rat ? 1 : 0);
    AG_CNODE* q = bs->node;
    for (int i = 0; i < count && q && list; ++i, q = q->next, list = list->next)
        ag_v_copy(list->Pw, q->Pw, size);
    /* The control points have changed, so a box kept from the old ones would no longer fit. */
    ag_box_invalidate(bs);
}
