/* Clamping a surface's u or v ends at given values: knot insertion at the
 * end until the end knot is full, done in place so that the outermost
 * control line drops out for every copy inserted and the number of control
 * points stays. Nothing is allocated. */
#include "geometry/surfaces/ag_srf_internal.h"

static AG_SNODE* next_of(AG_SNODE* nd, int along_u) { return along_u ? nd->unext : nd->vnext; }
static AG_SNODE* prev_of(AG_SNODE* nd, int along_u) { return along_u ? nd->uprev : nd->vprev; }
static double** knot_of(AG_SNODE* nd, int along_u) { return along_u ? &nd->u : &nd->v; }

static AG_SNODE* step(AG_SNODE* nd, int k, int along_u)
{
    return along_u ? ag_snode_step_u(nd, k) : ag_snode_step_v(nd, k);
}

/* P(dst) = (1 - a) P(A) + a P(B) in every control-point line, the nodes
 * given on the first line. Only points stored as (x, w) blend with the
 * weights; homogeneous points are blended as plain vectors, which is what
 * keeps their curve. */
static void blend_lines(AG_SNODE* dst, AG_SNODE* A, AG_SNODE* B, double a, const AG_SURFACE* srf, int along_u)
{
    int dim = srf->dim, len = ag_srf_cv_size(srf);
    int rat = along_u ? srf->ratu : srf->ratv;
    int weighted = rat == 1 && len > dim;
    for (; dst && A && B; dst = next_of(dst, !along_u), A = next_of(A, !along_u), B = next_of(B, !along_u)) {
        double *d = dst->Pw, *p = A->Pw, *q = B->Pw;
        if (!d || !p || !q)
            continue;
        if (weighted) {
            double w = (1.0 - a) * p[dim] + a * q[dim];
            double b = w != 0.0 ? a * q[dim] / w : a;
            for (int i = 0; i < dim; ++i)
                d[i] = (1.0 - b) * p[i] + b * q[i];
            d[dim] = w;
        } else {
            for (int i = 0; i < len; ++i)
                d[i] = (1.0 - a) * p[i] + a * q[i];
        }
    }
}

/* Points every line from `from` outwards (dir -1 left/below, 1 right/above)
 * at from's knot double, freeing each double left without users once. */
static void share_end_knot(AG_SNODE* from, int dir, int along_u)
{
    double* keep = *knot_of(from, along_u);
    AG_SNODE* nd = dir < 0 ? prev_of(from, along_u) : next_of(from, along_u);
    while (nd) {
        AG_SNODE* after = dir < 0 ? prev_of(nd, along_u) : next_of(nd, along_u);
        double* old = *knot_of(nd, along_u);
        if (old != keep) {
            /* Every node of the line across shares the line's double. */
            AG_SNODE* base = nd;
            while (prev_of(base, !along_u))
                base = prev_of(base, !along_u);
            for (AG_SNODE* x = base; x; x = next_of(x, !along_u))
                *knot_of(x, along_u) = keep;
            if (!(after && *knot_of(after, along_u) == old))
                ag_free_dbl(&old, 1);
        }
        nd = after;
    }
}

/* The first node of every column (row) on the first control line is
 * line0; columns are counted from the grid's corner. */
#define T(c) (**knot_of(step(corner, (c), along_u), along_u))
#define CV(c) step(line0, (c), along_u)

/* The start clamped at a (a below u0 clamps at u0): node0 is column
 * p - 1. */
static void clamp_start(double a, AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    AG_SNODE* corner = ag_srf_corner(srf);
    AG_SNODE* line0 = step(corner, (along_u ? srf->mv : srf->mu) - 1, !along_u);
    double u0 = **knot_of(srf->node0, along_u);
    int s = 0;
    if (a <= u0) {
        a = u0;
        for (AG_SNODE* nd = srf->node0; nd && *knot_of(nd, along_u) == *knot_of(srf->node0, along_u);
             nd = prev_of(nd, along_u))
            ++s;
    }
    for (int k = 0; k < p - s; ++k)
        for (int j = 0; j < p - s - k; ++j) {
            double t0 = T(k + j), t1 = T(p + j);
            double al = (a - t0) / (t1 - t0);
            blend_lines(CV(p - 1 + j), CV(p - 1 + j), CV(p + j), al, srf, along_u);
        }
    if (s < p) {
        **knot_of(srf->node0, along_u) = a;
        share_end_knot(srf->node0, -1, along_u);
    }
}

/* The end clamped at b: noden is column n + p - 1, the last column
 * n + 2p - 2. */
static void clamp_end(double b, AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    int n = along_u ? srf->nu : srf->nv;
    AG_SNODE* corner = ag_srf_corner(srf);
    AG_SNODE* line0 = step(corner, (along_u ? srf->mv : srf->mu) - 1, !along_u);
    double un = **knot_of(srf->noden, along_u);
    int s = 0;
    if (b >= un) {
        b = un;
        for (AG_SNODE* nd = srf->noden; nd && *knot_of(nd, along_u) == *knot_of(srf->noden, along_u);
             nd = next_of(nd, along_u))
            ++s;
    }
    int M = n + p - 2, R = n + 2 * p - 2;
    for (int k = 0; k < p - s; ++k)
        for (int j = 0; j < p - s - k; ++j) {
            double t0 = T(M - j), t1 = T(R - k - j);
            double al = (b - t0) / (t1 - t0);
            blend_lines(CV(R - j), CV(R - j - 1), CV(R - j), al, srf, along_u);
        }
    if (s < p) {
        **knot_of(srf->noden, along_u) = b;
        share_end_knot(srf->noden, 1, along_u);
    }
}
#undef T
#undef CV

static int clamp(double a, double b, AG_SURFACE* srf, int along_u)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    clamp_start(a, srf, along_u);
    clamp_end(b, srf, along_u);
    ag_srf_box_invalidate(srf);
    return 0;
}

int ag_srf_clamp_u(double a, double b, AG_SURFACE* srf) { return clamp(a, b, srf, 1); }

int ag_srf_clamp_v(double a, double b, AG_SURFACE* srf) { return clamp(a, b, srf, 0); }

/* One end clamped at x, which must lie at least the knot tolerance inside
 * the end span; 1 done, 0 refused. */
static int clamp_one_end_at(AG_SURFACE* srf, double x, int along_u, int at_end)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    AG_SNODE* end = at_end ? srf->noden : srf->node0;
    AG_SNODE* inner = end;
    while (inner && *knot_of(inner, along_u) == *knot_of(end, along_u))
        inner = at_end ? prev_of(inner, along_u) : next_of(inner, along_u);
    if (!inner)
        return 0;
    double k = **knot_of(inner, along_u);
    if (at_end ? !(x >= k + ag_tol.param) : !(x <= k - ag_tol.param))
        return 0;
    if (at_end)
        clamp_end(x, srf, along_u);
    else
        clamp_start(x, srf, along_u);
    ag_srf_box_invalidate(srf);
    /* Setting the poles and forms only records what the net shows: always 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return 1;
}

int ag_srf_clamp_u_start_at(AG_SURFACE* srf, double x) { return clamp_one_end_at(srf, x, 1, 0); }
int ag_srf_clamp_u_end_at(AG_SURFACE* srf, double x) { return clamp_one_end_at(srf, x, 1, 1); }
int ag_srf_clamp_v_start_at(AG_SURFACE* srf, double x) { return clamp_one_end_at(srf, x, 0, 0); }
int ag_srf_clamp_v_end_at(AG_SURFACE* srf, double x) { return clamp_one_end_at(srf, x, 0, 1); }

/* 0 when the selected ends of one direction (-1 start, 1 end, 0 both, -2
 * none) can be clamped, else 2 (start) or 3 (end). */
static int check_ends(AG_SURFACE* srf, int which, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    for (int at_end = 0; at_end < 2; ++at_end) {
        if (which == -2 || which == (at_end ? -1 : 1))
            continue;
        int code = at_end ? 3 : 2;
        AG_SNODE* end = at_end ? srf->noden : srf->node0;
        AG_SNODE* inner = end ? (at_end ? prev_of(end, along_u) : next_of(end, along_u)) : NULL;
        if (!end || !inner)
            return code;
        int mult = ag_srf_end_mult(srf, along_u ? (at_end ? 1 : 3) : (at_end ? 2 : 0));
        if (mult > p || fabs(**knot_of(inner, along_u) - **knot_of(end, along_u)) <= ag_tol.param)
            return code;
    }
    return 0;
}

static void clamp_selected(AG_SURFACE* srf, int which, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    if (which == -2)
        return;
    if (which != 1 && ag_srf_end_mult(srf, along_u ? 3 : 0) < p)
        clamp_one_end_at(srf, **knot_of(srf->node0, along_u), along_u, 0);
    if (which != -1 && ag_srf_end_mult(srf, along_u ? 1 : 2) < p)
        clamp_one_end_at(srf, **knot_of(srf->noden, along_u), along_u, 1);
    int* form = along_u ? &srf->formu : &srf->formv;
    if (*form == 2)
        *form = 1;
}

int ag_srf_clamp_ends(AG_SURFACE* srf, int a, int b)
{
    if (!srf || !srf->node0 || !srf->noden || a < -2 || a > 1 || b < -2 || b > 1 || srf->mu < 1 || srf->mv < 1)
        return 1;
    int code = check_ends(srf, a, 1);
    if (code == 0)
        code = check_ends(srf, b, 0);
    if (code)
        return code;
    clamp_selected(srf, a, 1);
    clamp_selected(srf, b, 0);
    return 0;
}
