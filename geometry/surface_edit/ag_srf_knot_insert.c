/* Knot insertion into a surface in either direction, on the shared-knot
 * node grid: Boehm's algorithm applied to every control-point row (u) or
 * column (v). Everything the insertion needs is allocated before the grid
 * is touched, so running out of memory leaves the surface as it was. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* Link fields and knot pointer of a node, along the insertion direction
 * (along = 1 for u) or across it. */
static AG_SNODE** next_of(AG_SNODE* nd, int along_u) { return along_u ? &nd->unext : &nd->vnext; }
static AG_SNODE** prev_of(AG_SNODE* nd, int along_u) { return along_u ? &nd->uprev : &nd->vprev; }
static double** knot_of(AG_SNODE* nd, int along_u) { return along_u ? &nd->u : &nd->v; }

static AG_SNODE* step(AG_SNODE* nd, int k, int along_u)
{
    return along_u ? ag_snode_step_u(nd, k) : ag_snode_step_v(nd, k);
}

/* dst = (1 - a) A + a B. Points stored as (x, w) blend their weights and
 * their coordinates with the weighted fraction so that the rational curve
 * is what is blended; others blend all L values alike. */
static void blend(double* dst, const double* A, const double* B, double a, int dim, int len, int weighted)
{
    if (weighted) {
        double w = (1.0 - a) * A[dim] + a * B[dim];
        double b = w != 0.0 ? a * B[dim] / w : a;
        for (int i = 0; i < dim; ++i)
            dst[i] = (1.0 - b) * A[i] + b * B[i];
        dst[dim] = w;
    } else {
        for (int i = 0; i < len; ++i)
            dst[i] = (1.0 - a) * A[i] + a * B[i];
    }
}

/* The knot t(c) of grid column (row) c counted from the corner. */
static double grid_knot(AG_SNODE* corner, int c, int along_u) { return **knot_of(step(corner, c, along_u), along_u); }

/* What the new lines need, made before the grid changes. */
typedef struct {
    AG_SNODE** nodes; /* r per line across, line by line */
    double** points;  /* r per control-point line */
    double* work;
    double* knot; /* a fresh knot double, or null when one is shared */
} INSERT_STORE;

static void store_free(INSERT_STORE* st, int n_nodes, int n_points, int len, int n_work)
{
    for (int i = 0; st->nodes && i < n_nodes; ++i)
        if (st->nodes[i])
            ag_dealloc((void**)&st->nodes[i], sizeof(AG_SNODE));
    for (int i = 0; st->points && i < n_points; ++i)
        if (st->points[i])
            ag_free_dbl(&st->points[i], len);
    if (st->nodes)
        ag_dealloc((void**)&st->nodes, (size_t)n_nodes * sizeof(AG_SNODE*));
    if (st->points)
        ag_dealloc((void**)&st->points, (size_t)n_points * sizeof(double*));
    if (st->work)
        ag_free_dbl(&st->work, n_work);
    if (st->knot)
        ag_free_dbl(&st->knot, 1);
}

static int store_alloc(INSERT_STORE* st, int n_nodes, int n_points, int len, int n_work, int fresh_knot)
{
    memset(st, 0, sizeof *st);
    st->nodes = ag_alloc((size_t)n_nodes * sizeof(AG_SNODE*));
    st->points = ag_alloc((size_t)n_points * sizeof(double*));
    if (st->nodes)
        memset(st->nodes, 0, (size_t)n_nodes * sizeof(AG_SNODE*));
    if (st->points)
        memset(st->points, 0, (size_t)n_points * sizeof(double*));
    int ok = st->nodes && st->points;
    for (int i = 0; ok && i < n_nodes; ++i)
        ok = (st->nodes[i] = ag_alloc(sizeof(AG_SNODE))) != NULL;
    for (int i = 0; ok && i < n_points; ++i)
        ok = (st->points[i] = ag_alloc_dbl(len)) != NULL;
    if (ok)
        ok = (st->work = ag_alloc_dbl(n_work)) != NULL;
    if (ok && fresh_knot)
        ok = (st->knot = ag_alloc_dbl(1)) != NULL;
    if (!ok)
        store_free(st, n_nodes, n_points, len, n_work);
    return ok;
}

static int insert_raw(double x, int m, AG_SURFACE* srf, double tol, int along_u)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    int p = along_u ? srf->mu : srf->mv;
    int n_spans = along_u ? srf->nu : srf->nv;
    int p_across = along_u ? srf->mv : srf->mu;
    int n_across = along_u ? srf->nv : srf->nu;
    int rat = along_u ? srf->ratu : srf->ratv;
    if (m > p)
        m = p;
    double lo = **knot_of(srf->node0, along_u), hi = **knot_of(srf->noden, along_u);
    if (x - lo < tol || hi - x < tol)
        return 0;

    /* Grid column c holds the knot t(c + 1) of the full vector; the control
     * point P(i) sits on column i + p - 1. Find c with t(c + 1) <= x in the
     * domain, then snap to a neighbouring knot within the tolerance. */
    AG_SNODE* corner = ag_srf_corner(srf);
    int last_col = n_spans + p - 1; /* noden's column */
    int c = p - 1;
    while (c + 1 < last_col && grid_knot(corner, c + 1, along_u) <= x)
        ++c;
    double K = grid_knot(corner, c, along_u), K_next = grid_knot(corner, c + 1, along_u);
    int s = 0, k; /* k: index of the last knot <= x in the full vector */
    if (x - K < tol) {
        x = K;
        for (int i = c; i >= 0 && grid_knot(corner, i, along_u) == K; --i)
            ++s;
        k = c + 1;
    } else if (K_next - x < tol) {
        x = K_next;
        for (int i = c + 1; i <= last_col + p - 1 && grid_knot(corner, i, along_u) == K_next; ++i)
            ++s;
        k = c + s + 1;
    } else {
        k = c + 1;
    }
    int r = m - s;
    if (r <= 0)
        return 0;

    int dim = srf->dim, len = ag_srf_cv_size(srf);
    int weighted = rat == 1 && len > dim;
    int lines = n_across + 2 * p_across - 1; /* grid lines across the insertion */
    int cv_lines = n_across + p_across;
    int n_mid = p - s + r - 1; /* new values Q(k - p + 1) .. Q(k - s + r - 1) */
    int n_work = (p - s + 1 + n_mid) * len + 2 * p;
    INSERT_STORE st;
    if (!store_alloc(&st, r * lines, r * cv_lines, len, n_work, s == 0)) {
        ag_call_error_fn(AG_BS_INSERT_ERR, 4, 904, 2, NULL);
        return AG_BS_INSERT_REFUSED;
    }
    AG_SNODE* at = step(corner, k - 1, along_u); /* new lines go right after this one */
    /* The knots t(k - p + 1) .. t(k + p) the blends use, as they were. */
    double* knots = st.work + (size_t)(p - s + 1 + n_mid) * len;
    for (int i = 0; i < 2 * p; ++i)
        knots[i] = grid_knot(corner, k - p + i, along_u);
    double* knot = s > 0 ? *knot_of(at, along_u) : st.knot;
    *knot = x;

    /* Link r new nodes after `at` in every line, bottom (left) line first. */
    AG_SNODE** below = NULL;
    int line = 0;
    for (AG_SNODE* A = at; A; A = *next_of(A, !along_u), ++line) {
        AG_SNODE** fresh = st.nodes + (size_t)line * r;
        AG_SNODE* B = *next_of(A, along_u);
        AG_SNODE* left = A;
        int cv_line = line - (p_across - 1);
        for (int i = 0; i < r; ++i) {
            AG_SNODE* nd = fresh[i];
            memset(nd, 0, sizeof *nd);
            *knot_of(nd, along_u) = knot;
            *knot_of(nd, !along_u) = *knot_of(A, !along_u);
            *prev_of(nd, along_u) = left;
            *next_of(left, along_u) = nd;
            if (below) {
                *prev_of(nd, !along_u) = below[i];
                *next_of(below[i], !along_u) = nd;
            }
            if (cv_line >= 0)
                nd->Pw = st.points[(size_t)cv_line * r + i];
            left = nd;
        }
        *next_of(left, along_u) = B;
        if (B)
            *prev_of(B, along_u) = left;
        below = fresh;
    }

    /* Boehm's algorithm on each control-point line: R holds P(k - p) ..
     * P(k - s), Q the changed points Q(k - p + 1) onwards. */
    double* R = st.work;
    double* Q = R + (size_t)(p - s + 1) * len;
    AG_SNODE* first_cv = step(corner, p_across - 1, !along_u);
    for (AG_SNODE* row = first_cv; row; row = *next_of(row, !along_u)) {
        AG_SNODE* P0 = step(row, k - 1, along_u); /* P(k - p), column k - 1 */
        AG_SNODE* nd = P0;
        for (int i = 0; i <= p - s; ++i) {
            memcpy(R + (size_t)i * len, nd->Pw, (size_t)len * sizeof(double));
            nd = *next_of(nd, along_u);
            if (i == 0)
                nd = step(nd, r, along_u); /* skip the new lines */
        }
        int L = 0;
        for (int j = 1; j <= r; ++j) {
            L = k - p + j;
            for (int i = 0; i <= p - j - s; ++i) {
                double ta = knots[L + i - (k - p + 1)], tb = knots[i + k + 1 - (k - p + 1)];
                double a = (x - ta) / (tb - ta);
                blend(R + (size_t)i * len, R + (size_t)i * len, R + (size_t)(i + 1) * len, a, dim, len, weighted);
            }
            memcpy(Q + (size_t)(L - (k - p + 1)) * len, R, (size_t)len * sizeof(double));
            memcpy(Q + (size_t)(k + r - j - s - (k - p + 1)) * len, R + (size_t)(p - j - s) * len,
                   (size_t)len * sizeof(double));
        }
        for (int i = L + 1; i <= k - s - 1; ++i)
            memcpy(Q + (size_t)(i - (k - p + 1)) * len, R + (size_t)(i - L) * len, (size_t)len * sizeof(double));
        nd = *next_of(P0, along_u);
        for (int i = 0; i < n_mid; ++i, nd = *next_of(nd, along_u))
            memcpy(nd->Pw, Q + (size_t)i * len, (size_t)len * sizeof(double));
    }

    st.knot = NULL; /* now the grid's */
    for (int i = 0; i < r * lines; ++i)
        st.nodes[i] = NULL;
    for (int i = 0; i < r * cv_lines; ++i)
        st.points[i] = NULL;
    store_free(&st, r * lines, r * cv_lines, len, n_work);

    if (along_u)
        srf->nu += r;
    else
        srf->nv += r;
    if (srf->stype == AG_BEZIER || srf->stype == AG_BEZIER01)
        srf->stype = 0;
    return r;
}

int ag_srf_insert_knot_u_raw(double x, int m, AG_SURFACE* srf, double tol) { return insert_raw(x, m, srf, tol, 1); }

int ag_srf_insert_knot_v_raw(double x, int m, AG_SURFACE* srf, double tol) { return insert_raw(x, m, srf, tol, 0); }

int ag_srf_insert_knot_u(double x, int m, AG_SURFACE* srf, double tol)
{
    int r = insert_raw(x, m, srf, tol, 1);
    if (r > 0)
        ag_srf_box_invalidate(srf);
    return r;
}

int ag_srf_insert_knot_v(double x, int m, AG_SURFACE* srf, double tol)
{
    int r = insert_raw(x, m, srf, tol, 0);
    if (r > 0)
        ag_srf_box_invalidate(srf);
    return r;
}

/* One copy of x into a periodic surface. The ordinary insertion is right on
 * the domain; where it touched control lines that have periodic images, the
 * images are copied over and the outer knots made the periodic extension of
 * the new knots again. */
static int insert_periodic(double x, AG_SURFACE* srf, double tol, int along_u)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    int p = along_u ? srf->mu : srf->mv;
    int n = along_u ? srf->nu : srf->nv;
    double lo = **knot_of(srf->node0, along_u), hi = **knot_of(srf->noden, along_u);
    if (n < p || x - lo < tol || hi - x < tol)
        return 0;
    if (!(along_u ? ag_srf_is_periodic_u(srf) : ag_srf_is_periodic_v(srf)))
        return 0;
    /* x must keep tol away from both knots around it. */
    int i = 0;
    AG_SNODE* nd = srf->node0;
    while (nd && !(**knot_of(nd, along_u) + tol > x)) {
        nd = *next_of(nd, along_u);
        ++i;
    }
    if (!nd || !(**knot_of(nd, along_u) - tol >= x))
        return 0;
    const int made = (along_u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v)(x, 1, srf, tol);
    if (made != 1)
        return made < 0 ? AG_BS_INSERT_REFUSED : 0;
    int N = along_u ? srf->nu : srf->nv;
    int lines = along_u ? srf->nv + srf->mv : srf->nu + srf->mu;
    int len = ag_srf_cv_size(srf);
    double period = hi - lo;
    if (i > N - p || i < p) {
        if (i > N - p)
            for (int c = 0; c <= i - N + p - 1; ++c)
                ag_srf_copy_cvs(step(srf->node0, N + c, along_u), step(srf->node0, c, along_u), !along_u, lines, len);
        else
            for (int c = i; c <= p - 1; ++c)
                ag_srf_copy_cvs(step(srf->node0, c, along_u), step(srf->node0, N + c, along_u), !along_u, lines, len);
        AG_SNODE* out = *prev_of(srf->node0, along_u);
        AG_SNODE* in = *prev_of(srf->noden, along_u);
        for (int k = 0; k < p - 1 && out && in; ++k) {
            if (*knot_of(out, along_u) != *knot_of(srf->node0, along_u))
                **knot_of(out, along_u) = **knot_of(in, along_u) - period;
            out = *prev_of(out, along_u);
            in = *prev_of(in, along_u);
        }
        out = *next_of(srf->noden, along_u);
        in = *next_of(srf->node0, along_u);
        for (int k = 0; k < p - 1 && out && in; ++k) {
            if (*knot_of(out, along_u) != *knot_of(srf->noden, along_u))
                **knot_of(out, along_u) = **knot_of(in, along_u) + period;
            out = *next_of(out, along_u);
            in = *next_of(in, along_u);
        }
    }
    if (srf->stype == AG_BEZIER || srf->stype == AG_BEZIER01)
        srf->stype = 0;
    return 1;
}

int ag_srf_insert_knot_u_per(double x, AG_SURFACE* srf, double tol) { return insert_periodic(x, srf, tol, 1); }

int ag_srf_insert_knot_v_per(double x, AG_SURFACE* srf, double tol) { return insert_periodic(x, srf, tol, 0); }

int ag_srf_insert_knot(double x, int m, AG_SURFACE* srf, int dir, double tol)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    int along_u = dir == 0;
    int periodic = along_u ? ag_srf_is_periodic_u(srf) : ag_srf_is_periodic_v(srf);
    int (*ordinary)(double, int, AG_SURFACE*, double) = along_u ? ag_srf_insert_knot_u : ag_srf_insert_knot_v;
    if (!periodic)
        return ordinary(x, m, srf, tol);
    int p = along_u ? srf->mu : srf->mv, n = along_u ? srf->nu : srf->nv;
    /* Spans whose control points have no periodic image take the ordinary
     * insertion at any multiplicity. */
    double h = **knot_of(step(srf->node0, p - 1, along_u), along_u);
    double k = **knot_of(step(srf->node0, n - p + 1, along_u), along_u);
    if (h <= x && x <= k)
        return ordinary(x, m, srf, tol);
    return insert_periodic(x, srf, tol, along_u);
}
