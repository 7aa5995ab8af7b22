/* The adaptive skin: every column of control points is first interpolated
 * on its own chord-length knots (the reference columns); the final columns
 * share one averaged knot vector, and a span of a final column that strays
 * from its reference column by more than the stretch's tolerance gets a new
 * point (taken from the reference) in every column and a new knot in every
 * final column made so far, until every span follows. */
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/fitting/ag_curve_fit_internal.h"
#include "geometry/surface_build/ag_srf_skin_internal.h"

#include <math.h>
#include <string.h>

int ag_bs_end_cvs_along(int* err, AG_SPLINE* F, AG_SPLINE* R, AG_CP_LIST* list, int start, int end)
{
    if (err)
        *err = 0;
    int dim = F->dim;
    AG_CNODE *f0 = F->node0, *fn = ag_fit_step(F->noden, F->degree - 1);
    AG_CNODE *r0 = R->node0, *rn = ag_fit_step(R->noden, R->degree - 1);
    double leg[AG_MAX_DIM];
    ag_v_copy(r0->Pw, f0->Pw, dim);
    ag_v_sub(r0->next->Pw, r0->Pw, leg, dim);
    if (start == AG_SKIN_FLAT || ag_v_len(leg, dim) < 1e-6 || !ag_v_unit(leg, dim))
        ag_v_zero(leg, dim);
    ag_v_add_scaled(f0->Pw, ag_v_dist(f0->Pw, list->cp1->next->P, dim) / 3.0, leg, f0->next->Pw, dim);
    ag_v_copy(rn->Pw, fn->Pw, dim);
    ag_v_sub(rn->prev->Pw, rn->Pw, leg, dim);
    if (end == AG_SKIN_FLAT || ag_v_len(leg, dim) < 1e-6 || !ag_v_unit(leg, dim))
        ag_v_zero(leg, dim);
    ag_v_add_scaled(fn->Pw, ag_v_dist(fn->Pw, list->cpn->prev->P, dim) / 3.0, leg, fn->prev->Pw, dim);
    return 0;
}

int ag_bs_follows_bs(AG_SPLINE* R, double a, double b, double tol, int count, AG_SPLINE* S)
{
    if (!R || !S || R->dim > AG_MAX_DIM)
        return 0;
    if (count < 1)
        count = 1;
    int dim = R->dim;
    double s0 = *S->node0->t, s1 = *S->node0->next->t;
    double P[AG_MAX_DIM], T[AG_MAX_DIM], X[AG_MAX_DIM], D[AG_MAX_DIM];
    AG_CNODE chain[2] = {{&chain[1], NULL, X, NULL}, {NULL, &chain[0], D, NULL}};
    for (int i = 1; i <= count; ++i) {
        double f = (double)i / (count + 1), t = a + f * (b - a);
        if (ag_eval_pt_unit_tan(t, R, P, T) < 0 || !ag_v_unit_tol(T, T, dim, ag_tol.eps))
            return 0;
        double s = s0 + f * (s1 - s0);
        S->node = S->node0;
        if (!ag_bs_plane_cross_node(S, &s, 0.1 * tol, P, T, chain))
            return 0;
        if (!(ag_v_dist2(X, P, dim) < tol * tol))
            return 0;
    }
    return 1;
}

/* Knots and stretch tolerances of a reference column carried by its
 * points, after the column's coordinates. */
static void carry_knots(AG_CP_LIST* list, AG_SPLINE* ref, double f)
{
    int dim = ref->dim;
    AG_CNODE* q = ref->node0;
    double prev = 0.0;
    int j = 0;
    for (AG_CPOINT* p = list->cp1; p; p = p->next, ++j) {
        double k = *q->t;
        p->P[dim] = k;
        p->P[dim + 1] = j > 0 && f > 0 ? f * (k - prev) : 0.0;
        prev = k;
        if (q != ref->noden)
            q = q->next;
    }
}

typedef struct {
    int n, ncols, dim, periodic, start, end;
    double f;
    AG_CP_LIST** lists;
    AG_SPLINE** refs;
    AG_SPLINE** cols;
    AG_CPOINT** cursor;
    int* err;
} SKIN_WORK;

/* Column i solved through its list (step 3.1); 1 when it collapsed, -1
 * when memory ran out. */
static int solve_final(SKIN_WORK* w, int i)
{
    AG_CP_LIST* list = w->lists[i];
    AG_SPLINE* F = w->cols[i];
    int n = ag_cp_recount(list), dim = w->dim, e = 0;
    if ((i == 0 || i == w->ncols - 1) && ag_pts_collapsed(list->cp1, n, dim, 1e-6)) {
        ag_bs_fill_cvs(list->cp1->P, F);
        return 1;
    }
    int r = 0;
    if (w->start == AG_SKIN_PERIODIC) {
        r = ag_bs_interp_periodic_solve(F, list->cp1, &e);
    } else {
        ag_bs_end_cvs_along(&e, F, w->refs[i], list, w->start, w->end);
        e = ag_skin_interior_solve(F, list);
        r = e < 0 ? -1 : 0;
    }
    F->node = F->node0;
    ag_box_invalidate(F);
    if (r != 0)
        return -1;
    if (e)
        *w->err = 2;
    return 0;
}

/* A new point in every list between each cursor and its next point, from
 * that list's reference column at the middle of their knots; -1 when a
 * point cannot be allocated or its reference not evaluated. */
static int split_lists(SKIN_WORK* w)
{
    int dim = w->dim;
    for (int k = 0; k < w->ncols; ++k) {
        AG_CPOINT *c = w->cursor[k], *next = c->next;
        AG_CPOINT* p = ag_cpoint_new(next, c, dim + 2);
        if (!p)
            return -1;
        double m = 0.5 * (c->P[dim] + next->P[dim]);
        if (ag_eval_pt(m, w->refs[k], p->P) < 0)
            return -1; /* the point stays in its list, counted when columns are made */
        p->P[dim] = m;
        p->P[dim + 1] = next->P[dim + 1];
        w->cursor[k] = next;
        (void)ag_cp_recount(w->lists[k]); /* only the list's own count is refreshed */
    }
    return 0;
}

/* x into the columns made so far; -1 when an insertion was refused. */
static int insert_everywhere(SKIN_WORK* w, int made, double x)
{
    for (int k = 0; k < made; ++k) {
        int r = w->start == AG_SKIN_PERIODIC ? ag_bs_insert_knot_periodic(x, 1, w->cols[k], 1e-10)
                                             : ag_bs_insert_knot_open(x, 1, w->cols[k], 1e-10);
        w->cols[k]->node = w->cols[k]->node0;
        if (r < 0)
            return -1;
    }
    return 0;
}

/* One pass of span tests over final column i; 1 when a span failed, -1
 * when memory ran out or a reference column could not be evaluated. */
static int test_column(SKIN_WORK* w, int i)
{
    AG_SPLINE* F = w->cols[i];
    for (int k = 0; k < w->ncols; ++k)
        w->cursor[k] = w->lists[k]->cp1;
    AG_SPLINE* form = ag_bs_new(F->degree, F->rat, 0, F->dim);
    if (!form)
        return -1;
    int failed = 0, dim = w->dim;
    AG_CNODE* q = F->node0;
    while (q && q != F->noden && w->cursor[i]->next) {
        if (q->t == q->next->t) {
            q = q->next;
            continue;
        }
        double b = *q->next->t, mid = 0.5 * (*q->t + b);
        F->node = q;
        AG_CPOINT *c = w->cursor[i], *next = c->next;
        if (!ag_bs_span_power(F, form, NULL)) {
            failed = -1;
            break;
        }
        int ok = ag_bs_follows_bs(w->refs[i], c->P[dim], next->P[dim], next->P[dim + 1], 3, form);
        if (ok) {
            for (int k = 0; k < w->ncols; ++k)
                w->cursor[k] = w->cursor[k]->next;
        } else {
            if (split_lists(w) != 0 || insert_everywhere(w, i + 1, mid) != 0) {
                failed = -1;
                break;
            }
            failed = 1;
        }
        q = F->node0;
        while (q != F->noden && !(*q->t >= b && q->t != q->next->t))
            q = q->next;
    }
    ag_bs_release(&form);
    F->node = F->node0;
    return failed;
}

AG_SURFACE* ag_srf_skin_tol(int n, AG_SPLINE* first, double tol, AG_SPLINE* start_row, AG_SPLINE* end_row, int start,
                            int end, int uniform, int* err)
{
    int dummy = 0;
    if (!err)
        err = &dummy;
    *err = 0;
    if (n < 2 || !first || first->dim > AG_MAX_DIM - 2)
        return NULL;
    SKIN_WORK w = {0};
    w.n = n;
    w.dim = first->dim;
    w.start = start;
    w.end = end;
    w.f = tol;
    w.err = err;
    w.ncols = ag_skin_columns_count(first, &w.periodic);
    size_t lb = sizeof(AG_CP_LIST*) * (size_t)w.ncols, sb = sizeof(AG_SPLINE*) * (size_t)w.ncols,
           cb = sizeof(AG_CPOINT*) * (size_t)w.ncols;
    w.lists = ag_alloc(lb);
    w.refs = ag_alloc(sb);
    w.cols = ag_alloc(sb);
    w.cursor = ag_alloc(cb);
    AG_SURFACE* srf = NULL;
    int ok = w.lists && w.refs && w.cols && w.cursor;
    /* Cleared one by one: the frees at the end walk whichever were had. */
    if (w.lists)
        memset(w.lists, 0, lb);
    if (w.refs)
        memset(w.refs, 0, sb);
    if (w.cols)
        memset(w.cols, 0, sb);
    /* Reference columns on their own knots. */
    AG_CNODE* saved[2];
    ag_skin_rows_start(start_row, end_row, saved);
    for (int i = 0; ok && i < w.ncols; ++i) {
        w.lists[i] = ag_skin_column_points(n, first, i, 2);
        w.refs[i] = ag_skin_column_new(n, w.dim, start == AG_SKIN_PERIODIC, 0);
        ok = w.lists[i] && w.refs[i];
        if (!ok)
            break;
        int knots = uniform ? ag_bs_uniform_knots(0.0, (double)(n - 1), w.refs[i])
                            : ag_cpoints_to_knots(w.refs[i], w.lists[i]->cp1, 0);
        if (!(ok = knots == 0))
            break;
        AG_SPLINE* R = w.refs[i];
        int e = 0;
        if ((i == 0 || i == w.ncols - 1) && ag_pts_collapsed(w.lists[i]->cp1, n, w.dim, 1e-6)) {
            ag_bs_fill_cvs(w.lists[i]->cp1->P, R);
        } else if (start == AG_SKIN_PERIODIC) {
            ok = ag_bs_knots_periodic_ends(R) == 0 && ag_bs_interp_periodic_solve(R, w.lists[i]->cp1, &e) == 0;
        } else {
            ag_bs_interp_end_cvs(R, w.lists[i]->cp1, start_row, w.lists[i]->cpn, end_row, start, end, &e);
            if (!e) {
                e = ag_skin_interior_solve(R, w.lists[i]);
                ok = e >= 0;
            }
        }
        if (!ok)
            break;
        R->node = R->node0;
        ag_box_invalidate(R);
        if (e)
            *err = 1;
        carry_knots(w.lists[i], R, tol);
        ag_skin_rows_next(start_row, end_row);
    }
    ag_skin_rows_restore(start_row, end_row, saved);
    /* Final columns in order, each tested and solved again until it
     * follows its reference. */
    int last_failed = -1;
    for (int i = 0; ok && i < w.ncols; ++i) {
        int pts = ag_cp_recount(w.lists[i]);
        w.cols[i] = ag_skin_column_new(pts, w.dim, start == AG_SKIN_PERIODIC, 0);
        if (!(ok = w.cols[i] != NULL))
            break;
        if (i == 0) {
            if (ag_bs_average_knots(w.ncols, w.refs, w.cols[0]) != 0) {
                ok = 0;
                break;
            }
            if (start == AG_SKIN_PERIODIC && ag_bs_knots_periodic_ends(w.cols[0]) != 0) {
                ok = 0;
                break;
            }
        } else if (ag_bs_knots_replace(w.cols[0], w.cols[i]) != 0) {
            ok = 0;
            break;
        }
        for (int guard = 0; ok && guard < 64; ++guard) {
            int solved = solve_final(&w, i);
            ok = solved >= 0;
            if (solved || tol <= 0)
                break;
            int t = test_column(&w, i);
            ok = t >= 0;
            if (t <= 0)
                break;
            last_failed = i;
        }
    }
    for (int i = 0; ok && i < last_failed; ++i)
        ok = solve_final(&w, i) >= 0;
    if (ok)
        srf = ag_skin_surface(first, w.ncols, w.periodic, w.cols);
    if (!srf)
        *err = 3;
    if (w.lists && w.refs)
        ag_skin_free_work(w.ncols, w.lists, w.refs);
    if (w.cols)
        ag_skin_free_work(w.ncols, NULL, w.cols);
    ag_dealloc((void**)&w.lists, lb);
    ag_dealloc((void**)&w.refs, sb);
    ag_dealloc((void**)&w.cols, sb);
    ag_dealloc((void**)&w.cursor, cb);
    return srf;
}

AG_SURFACE* ag_srf_skin_tol_chord(int n, AG_SPLINE* first, double tol, AG_SPLINE* start_row, AG_SPLINE* end_row,
                                  int start, int end, int* err)
{
    return ag_srf_skin_tol(n, first, tol, start_row, end_row, start, end, 0, err);
}
