/* Whole-grid operations: mapping the knots onto new intervals, reversing a
 * direction, exchanging u and v or two records, copying control points,
 * snapping to knots and testing whether two surfaces meet along an edge. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

static int reparam(AG_SURFACE* srf, double a, double b, int along_u)
{
    if (!srf || !srf->node0)
        return 0;
    ag_attr_clear(&srf->attr);
    double t0 = along_u ? *srf->node0->u : *srf->node0->v;
    double t1 = along_u ? *srf->noden->u : *srf->noden->v;
    AG_SNODE* nd = along_u ? ag_snode_step_u(srf->node0, 1 - srf->mu) : ag_snode_step_v(srf->node0, 1 - srf->mv);
    for (AG_SNODE* prev = NULL; nd; prev = nd, nd = along_u ? nd->unext : nd->vnext) {
        double* k = along_u ? nd->u : nd->v;
        if (prev && k == (along_u ? prev->u : prev->v))
            continue;
        double f = (*k - t0) / (t1 - t0);
        *k = a * (1.0 - f) + b * f;
    }
    /* The ends exactly, whatever the rounding. */
    *(along_u ? srf->node0->u : srf->node0->v) = a;
    *(along_u ? srf->noden->u : srf->noden->v) = b;
    return 1;
}

int ag_srf_reparam_u(AG_SURFACE* srf, double a, double b) { return reparam(srf, a, b, 1); }
int ag_srf_reparam_v(AG_SURFACE* srf, double a, double b) { return reparam(srf, a, b, 0); }
int ag_srf_reparam(AG_SURFACE* srf, int flag, double a, double b)
{
    return flag ? ag_srf_reparam_v(srf, a, b) : ag_srf_reparam_u(srf, a, b);
}

void ag_srf_shift_u(double x, AG_SURFACE* srf)
{
    if (srf && srf->node0) /* all a reparametrisation needs */
        (void)ag_srf_reparam_u(srf, x, x + *srf->noden->u - *srf->node0->u);
}

void ag_srf_shift_v(double x, AG_SURFACE* srf)
{
    if (srf && srf->node0) /* all a reparametrisation needs */
        (void)ag_srf_reparam_v(srf, x, x + *srf->noden->v - *srf->node0->v);
}

void ag_srf_swap_uv(AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return;
    ag_attr_clear(&srf->attr);
    for (AG_SNODE* row = ag_srf_corner(srf); row;) {
        AG_SNODE* up = row->vnext;
        for (AG_SNODE* nd = row; nd;) {
            AG_SNODE* right = nd->unext;
            AG_SNODE* t = nd->unext;
            nd->unext = nd->vnext;
            nd->vnext = t;
            t = nd->uprev;
            nd->uprev = nd->vprev;
            nd->vprev = t;
            double* k = nd->u;
            nd->u = nd->v;
            nd->v = k;
            nd = right;
        }
        row = up;
    }
#define SWAP(a, b)    \
    do {              \
        int t_ = (a); \
        (a) = (b);    \
        (b) = t_;     \
    } while (0)
    SWAP(srf->mu, srf->mv);
    SWAP(srf->nu, srf->nv);
    SWAP(srf->ratu, srf->ratv);
    SWAP(srf->formu, srf->formv);
    SWAP(srf->poleu, srf->polev);
#undef SWAP
}

/* Reverses the v direction; u is done by exchanging the directions round
 * it. Knots t become -t, each shared double negated once. */
void ag_srf_reverse_v(AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return;
    ag_attr_clear(&srf->attr);
    AG_SNODE* bottom = ag_snode_step_v(srf->node0, 1 - srf->mv);
    AG_SNODE* top = bottom;
    while (top->vnext)
        top = top->vnext;
    /* Negate each distinct double of the column once. */
    for (AG_SNODE* nd = bottom; nd; nd = nd->vnext)
        if (!nd->vprev || nd->vprev->v != nd->v)
            *nd->v = -*nd->v;
    /* Reverse the order of the knot pointers along the column. */
    for (AG_SNODE *a = bottom, *b = top; a != b && a->vprev != b; a = a->vnext, b = b->vprev) {
        double* t = a->v;
        a->v = b->v;
        b->v = t;
        if (a->vnext == b)
            break;
    }
    /* Control rows exchanged pairwise in every column. */
    int rows = srf->nv + srf->mv;
    AG_SNODE* first = srf->node0;
    AG_SNODE* last = ag_snode_step_v(first, rows - 1);
    for (int k = 0; k < rows / 2; ++k, first = first->vnext, last = last->vprev)
        for (AG_SNODE *a = first, *b = last; a && b; a = a->unext, b = b->unext) {
            double* t = a->Pw;
            a->Pw = b->Pw;
            b->Pw = t;
        }
    /* Every column takes its v pointers from node0's column. */
    AG_SNODE* corner = ag_srf_corner(srf);
    for (AG_SNODE* row = corner; row; row = row->vnext) {
        AG_SNODE* ref = ag_snode_step_u(row, srf->mu - 1);
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            nd->v = ref->v;
    }
    if (srf->polev == 1 || srf->polev == 2)
        srf->polev = 3 - srf->polev;
    ag_srf_geometry_changed(srf);
}

void ag_srf_reverse_u(AG_SURFACE* srf)
{
    ag_srf_swap_uv(srf);
    ag_srf_reverse_v(srf);
    ag_srf_swap_uv(srf);
}

void ag_srf_swap_data(AG_SURFACE* a, AG_SURFACE* b)
{
    if (!a || !b)
        return;
    /* Boxes are caches: one refused now is made again on demand. */
    (void)ag_box(a);
    (void)ag_box(b);
    AG_SURFACE t = *a;
    int ta = a->type, tb = b->type;
    *a = *b;
    *b = t;
    a->type = ta;
    b->type = tb;
}

void ag_srf_copy_cvs(AG_SNODE* src, AG_SNODE* dst, int along_u, int count, int length)
{
    for (int i = 0; i < count && src && dst; ++i) {
        if (src->Pw && dst->Pw)
            memcpy(dst->Pw, src->Pw, (size_t)length * sizeof(double));
        src = along_u ? src->unext : src->vnext;
        dst = along_u ? dst->unext : dst->vnext;
    }
}

static double snap(const AG_SURFACE* srf, double x, double fraction, int along_u)
{
    if (!srf || !srf->node0)
        return x;
    double best = x, dist = 1e100;
    AG_SNODE* nd = srf->node0;
    int n = along_u ? srf->nu : srf->nv;
    for (int i = 0; i <= n && nd; ++i, nd = along_u ? nd->unext : nd->vnext) {
        double k = *(along_u ? nd->u : nd->v);
        if (fabs(k - x) < dist) {
            dist = fabs(k - x);
            best = k;
        }
    }
    double length = along_u ? *srf->noden->u - *srf->node0->u : *srf->noden->v - *srf->node0->v;
    return dist < length * fraction ? best : x;
}

double ag_srf_snap_u(const AG_SURFACE* srf, double x, double fraction) { return snap(srf, x, fraction, 1); }
double ag_srf_snap_v(const AG_SURFACE* srf, double x, double fraction) { return snap(srf, x, fraction, 0); }

/* A's far edge against B's near edge: knots within the parameter
 * tolerance, control points within the distance tolerance. */
static int join_test(const AG_SURFACE* a, const AG_SURFACE* b, int along_u)
{
    if (!a || !b || !a->node0 || !b->node0 || a->mu != b->mu || a->mv != b->mv || a->ratu != b->ratu ||
        a->ratv != b->ratv || (along_u ? a->nv != b->nv : a->nu != b->nu))
        return 0;
    AG_SNODE* p = along_u ? ag_snode_step_u(a->node0, a->nu + a->mu - 1) : ag_snode_step_v(a->node0, a->nv + a->mv - 1);
    AG_SNODE* q = b->node0;
    while (along_u ? p->vnext != NULL : p->unext != NULL)
        p = along_u ? p->vnext : p->unext;
    while (along_u ? q->vnext != NULL : q->unext != NULL)
        q = along_u ? q->vnext : q->unext;
    for (; p && q; p = along_u ? p->vprev : p->uprev, q = along_u ? q->vprev : q->uprev) {
        double kp = *(along_u ? p->v : p->u), kq = *(along_u ? q->v : q->u);
        if (fabs(kp - kq) > ag_tol.param)
            return 0;
        if (p->Pw && q->Pw && ag_v_dist2(p->Pw, q->Pw, a->dim) > ag_tol.dist2)
            return 0;
    }
    return !p && !q;
}

int ag_srf_join_test_u(const AG_SURFACE* a, const AG_SURFACE* b) { return join_test(a, b, 1); }
int ag_srf_join_test_v(const AG_SURFACE* a, const AG_SURFACE* b) { return join_test(a, b, 0); }

/* Distances from p to the corners (u0, v0), (u1, v0), (u0, v1), (u1, v1);
 * -1 when a corner cannot be evaluated. */
static int corner_distances(AG_SURFACE* srf, const double* p, double* d)
{
    double u[2], v[2], S[AG_POOL_MAX_HDIM];
    if (ag_srf_domain(srf, u, v) != 0)
        return -1;
    for (int k = 0; k < 4; ++k) {
        if (ag_srf_eval_pt(u[k & 1], v[k >> 1], srf, S) < 0)
            return -1;
        d[k] = sqrt(ag_v_dist2(S, p, 3));
    }
    return 0;
}

int ag_srf_orient_corners(AG_SURFACE* srf, const double* p, const double* q)
{
    if (!srf || !srf->node0 || srf->dim != 3)
        return -1;
    const double D = ag_tol.dist;
    enum { C00, C10, C01, C11 };
    double d[4];
    if (corner_distances(srf, p, d) != 0)
        return -1;
    if (!(d[C00] <= D || d[C10] <= D || d[C01] <= D || d[C11] <= D))
        return -1;
    int rev_u = 0, rev_v = 0;
    if (d[C01] < d[C00] && d[C01] < d[C10] && d[C01] < d[C11])
        rev_v = 1;
    else if (d[C11] < d[C00] && d[C11] < d[C10])
        rev_u = rev_v = 1;
    else if (d[C10] < d[C00])
        rev_u = 1;
    if (rev_u)
        ag_srf_reverse_u(srf);
    if (rev_v)
        ag_srf_reverse_v(srf);
    /* The surface has its grid (checked above): neither the domain nor
     * the reparametrisations below can fail. */
    double u[2], v[2];
    (void)ag_srf_domain(srf, u, v);
    double Lu = u[1] - u[0], Lv = v[1] - v[0];
    int fits = corner_distances(srf, q, d) == 0 && (d[C01] <= D || d[C10] <= D || d[C11] <= D);
    int swap = d[C01] < d[C10] && d[C01] < d[C11];
    if (!fits || (!swap && d[C10] > d[C11])) {
        if (rev_u)
            ag_srf_reverse_u(srf);
        if (rev_v)
            ag_srf_reverse_v(srf);
        return -1;
    }
    if (swap)
        ag_srf_swap_uv(srf);
    /* The lengths as they were before any exchange, as callers pairing
     * corners expect. */
    (void)ag_srf_reparam_u(srf, 0.0, Lu);
    (void)ag_srf_reparam_v(srf, 0.0, Lv);
    return 0;
}
