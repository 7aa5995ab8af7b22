/* Local re-interpolation of a periodic cubic: a run of its points gets
 * chord-length knots from new points, and the run's control points are
 * solved again through them with the neighbours kept. Point i of a
 * periodic cubic with s spans is its value at t_i, i = 0 .. s - 1; a run
 * a .. b wraps from s - 1 to 0 when b < a. */
#include "geometry/fitting/ag_curve_fit_internal.h"

#define knot ag_fit_knot

static int run_length(int s, int a, int b) { return b >= a ? b - a + 1 : s + b - a + 1; }

/* The curve at t, its current node kept; -1 when it cannot be evaluated. */
static int eval_at(AG_SPLINE* bs, double t, double* P)
{
    AG_CNODE* keep = bs->node;
    /* t is one of the curve's own knots: its span is always found. */
    (void)ag_bs_find_span(t, bs);
    int r = ag_bs_eval_pt(t, bs, P);
    bs->node = keep;
    return r < 0 ? -1 : 0;
}

int ag_bs_reparam_chord_range(AG_SPLINE* bs, int a, int b, AG_CPOINT* first)
{
    if (!bs || !bs->node || !bs->node0 || !bs->noden || !first || bs->dim > AG_MAX_DIM)
        return 0;
    int s = bs->spans, dim = bs->dim, n = run_length(s, a, b);
    AG_CNODE* N = bs->node;
    double T = knot(bs->noden) - knot(bs->node0), tN = knot(N);
    double A[AG_MAX_DIM], B[AG_MAX_DIM];
    int whole = n >= s;
    if (whole) {
        /* The run's last point keeps its knot: it closes the polygon at
         * both ends and the other s - 1 are spaced over one period. */
        AG_CPOINT* last = first;
        for (int k = 1; k < s && last->next; ++k)
            last = last->next;
        ag_v_copy(last->P, A, dim);
        ag_v_copy(last->P, B, dim);
        n = s - 1;
        b = b == 0 ? s - 1 : b - 1;
    }
    int wraps = b < a;
    AG_CNODE* E = wraps ? ag_fit_step(bs->node0, b + 1) : ag_fit_step(N, n + 1);
    if (!E || n < 1)
        return 0;
    if (!whole) {
        /* A partial run: its neighbours on the curve as it is. */
        if (eval_at(bs, a == 0 ? knot(bs->noden->prev) : tN, A) < 0 || eval_at(bs, knot(E), B) < 0) {
            (void)ag_fit_unreadable(5);
            return AG_FIT_UNREADABLE_RUN;
        }
    }
    double L = wraps ? (knot(bs->noden) - tN) + (knot(E) - knot(bs->node0)) : knot(E) - tN;
    double* c = ag_alloc_dbl(n + 1);
    if (!c)
        return ag_fit_refused(5);
    c[0] = 0.0;
    const double* prev = A;
    AG_CPOINT* cp = first;
    for (int k = 1; k <= n && cp; ++k, cp = cp->next) {
        c[k] = c[k - 1] + ag_v_dist(cp->P, prev, dim);
        prev = cp->P;
    }
    double C = c[n] + ag_v_dist(B, prev, dim);
    if (C > 0.0) {
        AG_CNODE* q = N;
        for (int k = 1, j = a; k <= n; ++k, ++j) {
            q = j == s ? bs->node0 : q->next;
            double value = tN + L * c[k] / C;
            *q->t = j >= s ? value - T : value;
        }
        if (wraps || a == 0)
            *bs->noden->t = knot(bs->node0) + T;
        AG_CNODE *before = bs->node0->prev, *after = bs->noden->next;
        double t0 = knot(bs->node0), ts = knot(bs->noden);
        for (int k = 1; k <= 2 && before && after; ++k, before = before->prev, after = after->next) {
            *before->t = t0 - (ts - knot(ag_fit_step(bs->noden, -k)));
            *after->t = ts + (knot(ag_fit_step(bs->node0, k)) - t0);
        }
    }
    ag_free_dbl(&c, n + 1);
    bs->node = N;
    return 0;
}

int ag_bs_reinterp_range(AG_SPLINE* bs, int a, int b, AG_CPOINT* first, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!bs || !bs->node || !bs->node0 || !bs->noden || !first || bs->spans < 3)
        return 0;
    int s = bs->spans, dim = bs->dim, n = run_length(s, a, b);
    if (n < 1)
        return 0;
    if (n > s)
        n = s;
    AG_CNODE* N = bs->node;
    double* work = ag_alloc_dbl(3 * n);
    if (!work)
        return ag_fit_refused(5);
    double *al = work, *be = work + n, *ga = work + 2 * n;
    int rows = 0;
    if (b >= a) {
        ag_bs_cubic_rows(n, N, al, be, ga, 1, 1, &rows);
    } else {
        ag_bs_cubic_rows(s - a, N, al, be, ga, 1, 1, &rows);
        ag_bs_cubic_rows(n - (s - a), bs->node0->prev, al + (s - a), be + (s - a), ga + (s - a), 1, 1, &rows);
    }
    if (rows)
        *err = 1;
    /* The s distinct control points as a ring, so that indices run mod s. */
    AG_CNODE *tail = bs->noden->prev, *head = bs->node0;
    AG_CNODE *tail_next = tail->next, *head_prev = head->prev;
    tail->next = head;
    head->prev = tail;
    AG_CNODE* cv_a = ag_fit_step(head, a);
    AG_CNODE* cv_a1 = cv_a->next;
    int solve = 0, r = 0;
    if (n == 1) {
        AG_CNODE* cv_a2 = cv_a1->next;
        for (int k = 0; k < dim; ++k)
            cv_a1->Pw[k] = (first->P[k] - al[0] * cv_a->Pw[k] - ga[0] * cv_a2->Pw[k]) / be[0];
    } else {
        AG_CNODE* q = cv_a1;
        AG_CPOINT* cp = first;
        for (int i = 0; i < n && cp; ++i, q = q->next, cp = cp->next)
            ag_v_copy(cp->P, q->Pw, dim);
        if (n == s) {
            r = ag_tridiag_solve_cyclic(n, al, be, ga, cv_a1, dim, &solve);
        } else {
            AG_CNODE* cv_an = ag_fit_step(cv_a1, n - 1);
            ag_v_dec_scaled(al[0], cv_a->Pw, cv_a1->Pw, dim);
            ag_v_dec_scaled(ga[n - 1], cv_an->next->Pw, cv_an->Pw, dim);
            ag_tridiag_solve(n, al, be, ga, cv_a1, dim, &solve);
        }
    }
    if (solve)
        *err = 2;
    tail->next = tail_next;
    head->prev = head_prev;
    ag_periodic_close_cvs(bs, 0);
    ag_free_dbl(&work, 3 * n);
    bs->node = N;
    return r;
}
