/* Coons patches: the sum of the ruled surface between the u sides and the
 * ruled surface between the v sides, less the bilinear patch of the four
 * corners. Once opposite sides share degree and knots, all three live on
 * one tensor-product basis (the u sides' in u, the v sides' in v), where a
 * ruled surface's control points are its sides' points mixed by the
 * Greville abscissae of the ruling direction, those being the B-spline
 * coefficients of the linear blend. So the patch is summed point by point
 * in homogeneous form, which also keeps rational sides exact. */
#include <string.h>

#include "geometry/ag_spline_repr.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Sides within this distance of each other are taken to meet. */
#define CORNER_TOL 1e-4
/* End points as far apart as this are still paired as one corner. */
#define PAIR_DIST2 99999.0

enum { MAX_CVS = 4096 };

/* Homogeneous (x w, w) of control point i of a side. */
static void homog_cv(const AG_SPLINE* bs, const AG_CNODE* q, double* H)
{
    double w = bs->rat ? q->Pw[3] : 1.0;
    for (int k = 0; k < 3; ++k)
        H[k] = bs->rat == 1 ? q->Pw[k] * w : q->Pw[k];
    H[3] = w;
}

/* The Greville abscissae of a side mapped onto [0, 1] over its domain. */
static double* unit_greville(const AG_SPLINE* bs, int* n)
{
    double* g = ag_bs_greville(bs, NULL, n);
    if (!g)
        return NULL;
    double a = *bs->node0->t, b = *bs->noden->t;
    for (int i = 0; i < *n; ++i)
        g[i] = (g[i] - a) / (b - a);
    return g;
}

/* The patch whose u sides are lo_u (v = v0) and hi_u (v = v1), compatible,
 * and whose v sides are lo_v (u = u0) and hi_v (u = u1), compatible; the
 * corners come from the u sides. */
static AG_SURFACE* blend_net(AG_SPLINE* lo_u, AG_SPLINE* hi_u, AG_SPLINE* lo_v, AG_SPLINE* hi_v)
{
    int rational = lo_u->rat || hi_u->rat || lo_v->rat || hi_v->rat;
    int r = rational ? -1 : 0;
    AG_SURFACE* srf = ag_srf_alloc(3, 0, lo_u->degree, hi_v->degree, lo_u->spans, hi_v->spans, r, r, 0, 0);
    if (!srf)
        return NULL;
    int nf = 0, ng = 0;
    double* f = unit_greville(lo_u, &nf);
    double* g = unit_greville(hi_v, &ng);
    if (!f || !g || ag_srf_knots_u_from_bs(lo_u, srf) < 0 || ag_srf_knots_v_from_bs(hi_v, srf) < 0) {
        ag_free_dbl(&f, nf);
        ag_free_dbl(&g, ng);
        ag_srf_free((void**)&srf);
        return NULL;
    }
    double P00[4], P10[4], P01[4], P11[4];
    homog_cv(lo_u, lo_u->node0, P00);
    homog_cv(lo_u, ag_bs_last_node(lo_u), P10);
    homog_cv(hi_u, hi_u->node0, P01);
    homog_cv(hi_u, ag_bs_last_node(hi_u), P11);
    AG_SNODE* row = srf->node0;
    AG_CNODE *b = lo_v->node0, *d = hi_v->node0;
    for (int j = 0; j < ng; ++j, row = row->vnext, b = b->next, d = d->next) {
        double B[4], D[4];
        homog_cv(lo_v, b, B);
        homog_cv(hi_v, d, D);
        AG_SNODE* nd = row;
        AG_CNODE *a = lo_u->node0, *c = hi_u->node0;
        for (int i = 0; i < nf; ++i, nd = nd->unext, a = a->next, c = c->next) {
            double A[4], C[4], S[4];
            homog_cv(lo_u, a, A);
            homog_cv(hi_u, c, C);
            double s = f[i], t = g[j];
            for (int k = 0; k < 4; ++k)
                S[k] = (1 - t) * A[k] + t * C[k] + (1 - s) * B[k] + s * D[k] -
                       ((1 - s) * (1 - t) * P00[k] + s * (1 - t) * P10[k] + (1 - s) * t * P01[k] + s * t * P11[k]);
            memcpy(nd->Pw, S, (size_t)(rational ? 4 : 3) * sizeof(double));
        }
    }
    ag_free_dbl(&f, nf);
    ag_free_dbl(&g, ng);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return srf;
}

static int meets(const double* p, const double* q) { return ag_v_dist(p, q, 3) <= CORNER_TOL; }

/* The sides and their end points (snapped) while they are put in order. */
typedef struct coons_sides {
    AG_SPLINE* bs[4];
    double end[4][2][3];
} coons_sides;

static void swap_sides(coons_sides* s, int i, int j)
{
    AG_SPLINE* t = s->bs[i];
    s->bs[i] = s->bs[j];
    s->bs[j] = t;
    double e[2][3];
    memcpy(e, s->end[i], sizeof e);
    memcpy(s->end[i], s->end[j], sizeof e);
    memcpy(s->end[j], e, sizeof e);
}

static void reverse_side(coons_sides* s, int i)
{
    /* A side is a spline of one span at least: its reversal cannot fail. */
    (void)ag_bs_reverse_keep_domain(s->bs[i]);
    double e[3];
    memcpy(e, s->end[i][0], sizeof e);
    memcpy(s->end[i][0], s->end[i][1], sizeof e);
    memcpy(s->end[i][1], e, sizeof e);
}

/* Pairs every end point with the nearest end of another side and makes
 * the two equal, so that the orientation tests see closed corners. */
static void snap_corners(coons_sides* s, int n)
{
    int done[4][2] = {{0}};
    for (int k = 0; k < n; ++k)
        for (int e = 0; e < 2; ++e) {
            if (done[k][e])
                continue;
            int bk = -1, be = 0;
            double best = PAIR_DIST2;
            for (int m = 0; m < n; ++m)
                for (int f = 0; f < 2; ++f) {
                    double d2 = ag_v_dist2(s->end[k][e], s->end[m][f], 3);
                    if (m != k && !done[m][f] && d2 < best)
                        best = d2, bk = m, be = f;
                }
            if (bk < 0)
                continue;
            memcpy(s->end[bk][be], s->end[k][e], sizeof s->end[k][e]);
            done[k][e] = done[bk][be] = 1;
        }
}

/* Finds among sides from..n-1 the one with an end at P, moves it to slot
 * `to` and turns it to start there; 0 when none meets P. */
static int take_side_from(coons_sides* s, int from, int n, int to, const double* P)
{
    for (int k = from; k < n; ++k)
        for (int e = 0; e < 2; ++e)
            if (meets(s->end[k][e], P)) {
                swap_sides(s, k, to);
                if (e == 1)
                    reverse_side(s, to);
                return 1;
            }
    return 0;
}

/* Orders the sides as c0 (P00 -> P10), c1 (P10 -> P11), c2 (P01 -> P11)
 * and c3 (P00 -> P01); with three, c2 is left to be made. */
static int order_sides(coons_sides* s, int n)
{
    double P00[3], P10[3];
    memcpy(P00, s->end[0][0], sizeof P00);
    memcpy(P10, s->end[0][1], sizeof P10);
    if (n == 3) {
        /* The side at P00 is c3, the one at P10 c1; c2 is still missing. */
        if (!take_side_from(s, 1, 3, 2, P00) || !take_side_from(s, 1, 2, 1, P10))
            return 0;
        s->bs[3] = s->bs[2];
        memcpy(s->end[3], s->end[2], sizeof s->end[2]);
        s->bs[2] = NULL;
        return meets(s->end[1][1], s->end[3][1]);
    }
    if (!take_side_from(s, 1, 4, 3, P00) || !take_side_from(s, 1, 3, 1, P10))
        return 0;
    if (meets(s->end[2][0], s->end[1][1]) && !meets(s->end[2][1], s->end[1][1]))
        reverse_side(s, 2);
    return meets(s->end[2][0], s->end[3][1]) && meets(s->end[2][1], s->end[1][1]);
}

/* The collapsed side: a degree-1 spline whose points are all P. */
static AG_SPLINE* point_side(const double* P)
{
    double pts[6];
    ag_v_copy(P, pts, 3);
    ag_v_copy(P, pts + 3, 3);
    return ag_srf_bezier_curve(1, 0.0, 1.0, pts);
}

AG_SURFACE* ag_srf_coons(AG_SPLINE* c0, AG_SPLINE* c1, AG_SPLINE* c2, AG_SPLINE* c3)
{
    AG_SPLINE* given[4] = {c0, c1, c2, c3};
    coons_sides s;
    memset(&s, 0, sizeof s);
    int n = 0;
    for (int k = 0; k < 4; ++k)
        if (given[k])
            s.bs[n++] = given[k];
    if (n < 3)
        return NULL;
    AG_SURFACE* srf = NULL;
    int ok = 1;
    for (int k = 0; k < n; ++k) {
        if (s.bs[k]->dim != 3 || !(s.bs[k] = ag_srf_bs_copy(s.bs[k]))) {
            ok = 0;
            continue;
        }
        if (!ag_bs_clamped(s.bs[k]) && ag_bs_clamp_ends(s.bs[k], 0) == AG_BS_CLAMP_REFUSED) {
            ok = 0;
            continue;
        }
        if (ag_bs_end_pt(s.bs[k], 0, s.end[k][0]) < 0 || ag_bs_end_pt(s.bs[k], 1, s.end[k][1]) < 0)
            ok = 0;
    }
    if (ok) {
        snap_corners(&s, n);
        ok = order_sides(&s, n);
    }
    if (ok && n == 3)
        ok = (s.bs[2] = point_side(s.end[3][1])) != NULL;
    if (ok) {
        for (int k = 0; k < 4; ++k)
            ag_bs_set_start_param(0.0, s.bs[k]);
        ok = ag_bs_make_compatible(s.bs[0], CORNER_TOL, s.bs[2], CORNER_TOL) == 0 &&
             ag_bs_make_compatible(s.bs[1], CORNER_TOL, s.bs[3], CORNER_TOL) == 0;
    }
    if (ok)
        srf = blend_net(s.bs[0], s.bs[2], s.bs[3], s.bs[1]);
    for (int k = 0; k < 4; ++k)
        if (s.bs[k] && s.bs[k] != given[0] && s.bs[k] != given[1] && s.bs[k] != given[2] && s.bs[k] != given[3])
            ag_bs_free((void**)&s.bs[k]);
    return srf;
}

/* Same degree, span count, rational flag and knots within 1e-10. */
static int same_shape(AG_SPLINE* a, AG_SPLINE* b)
{
    if (a->dim != 3 || b->dim != 3 || a->degree != b->degree || a->spans != b->spans || (a->rat != 0) != (b->rat != 0))
        return 0;
    const AG_CNODE *p = ag_bs_first_node(a), *q = ag_bs_first_node(b);
    for (; p && q; p = p->next, q = q->next)
        if (fabs(*p->t - *q->t) > AG_PARAM_TOL)
            return 0;
    return !p && !q;
}

static int corner_match(AG_SPLINE* a, int ea, AG_SPLINE* b, int eb)
{
    double P[3], Q[3];
    if (ag_bs_end_pt(a, ea, P) < 0 || ag_bs_end_pt(b, eb, Q) < 0)
        return 0;
    return ag_v_dist_l1(P, Q, 3) <= AG_DIST_TOL;
}

AG_SURFACE* ag_srf_coons_pairs(AG_SPLINE* a0, AG_SPLINE* a1, AG_SPLINE* b0, AG_SPLINE* b1)
{
    if (!a0 || !a1 || !b0 || !b1 || !same_shape(a0, a1) || !same_shape(b0, b1))
        return NULL;
    if (!corner_match(a0, 0, b0, 0) || !corner_match(a1, 0, b0, 1) || !corner_match(a0, 1, b1, 0) ||
        !corner_match(a1, 1, b1, 1))
        return NULL;
    return blend_net(a0, a1, b0, b1);
}
