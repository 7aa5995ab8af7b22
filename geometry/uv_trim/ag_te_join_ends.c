/* Making consecutive trimming edges' parameter curves meet exactly: the end
 * of one and the start of the next moved onto each other coordinate by
 * coordinate (onto the one whose end leg runs along that axis, else to the
 * middle), or, where both ends lie on one collapsed side of the surface, a
 * new edge along that side. The level says how large the largest move
 * was. */
#include <math.h>

#include "geometry/ag_spline_shapes.h"
#include "geometry/topology/ag_uv_trim_internal.h"

static const double SNAP = 10.0 * 0x1p-52;

/* A control point's coordinate k read and written in Cartesian form. */
static double get(const AG_SPLINE* bs, const double* Pw, int k)
{
    return bs->rat == -1 && Pw[2] != 0.0 ? Pw[k] / Pw[2] : Pw[k];
}

static void set(const AG_SPLINE* bs, double* Pw, int k, double x) { Pw[k] = bs->rat == -1 ? x * Pw[2] : x; }

static AG_SPLINE* last_spline(const AG_CURVE* crv)
{
    AG_SPLINE* bs = crv->bs0;
    for (int i = 1; i < crv->nbs && bs->next; ++i)
        bs = bs->next;
    return bs;
}

/* The node of the last control point. */
static AG_CNODE* last_cv_node(const AG_SPLINE* bs)
{
    AG_CNODE* q = bs->noden;
    for (int i = 1; i < bs->degree && q && q->next; ++i)
        q = q->next;
    return q;
}

/* The leg at one end of a spline of degree 2 and up made exactly parallel
 * to an axis when it nearly is: u first, else v. */
static int snap_leg(AG_SPLINE* bs, AG_CNODE* end, AG_CNODE* inner)
{
    if (!end || !inner || !end->Pw || !inner->Pw)
        return 0;
    for (int k = 0; k < 2; ++k) {
        double e = get(bs, end->Pw, k), i = get(bs, inner->Pw, k);
        if (e != i && fabs(i - e) < SNAP) {
            set(bs, inner->Pw, k, e);
            return 1;
        }
    }
    return 0;
}

static int snap_start(AG_SPLINE* bs) { return bs->degree >= 2 && snap_leg(bs, bs->node0, bs->node0->next); }

static int snap_end(AG_SPLINE* bs)
{
    AG_CNODE* q = last_cv_node(bs);
    return bs->degree >= 2 && q && snap_leg(bs, q, q->prev);
}

void ag_pbs_snap_ends(AG_SPLINE* bs)
{
    if (bs && (snap_start(bs) | snap_end(bs)))
        ag_bs_box_invalidate(bs);
}

void ag_pbs_snap_split_ends(AG_SPLINE* bs)
{
    if (!bs)
        return;
    if (snap_start(bs))
        ag_bs_box_invalidate(bs);
    if (bs->prev && bs->prev != bs && snap_end(bs->prev))
        ag_bs_box_invalidate(bs->prev);
}

static int level_of(double gap)
{
    if (gap < SNAP)
        return 1;
    if (gap < 1e-10)
        return 2;
    if (gap < 1e-6)
        return 3;
    return 10;
}

/* 1 when (u, v) lies on the collapsed side i (0 v-min, 1 u-max, 2 v-max,
 * 3 u-min) of the surface. */
static int on_collapsed_side(AG_SURFACE* srf, const double* uv, int i)
{
    double u[2], v[2];
    if (!srf || ag_srf_domain(srf, u, v) != 0 || !ag_srf_edge_singular(srf, i))
        return 0;
    double du = 10.0 * 0x1p-52 * (u[1] - u[0]), dv = 10.0 * 0x1p-52 * (v[1] - v[0]);
    switch (i) {
    case 0:
        return fabs(uv[1] - v[0]) <= dv;
    case 1:
        return fabs(uv[0] - u[1]) <= du;
    case 2:
        return fabs(uv[1] - v[1]) <= dv;
    default:
        return fabs(uv[0] - u[0]) <= du;
    }
}

int ag_te_join_pcurve_ends(AG_TEDGE* A, AG_TEDGE* B, AG_SURFACE* srf)
{
    if (!A || !B || !A->pedge || !B->pedge || !A->pedge->bs0 || !B->pedge->bs0)
        return -1;
    AG_SPLINE *sa = last_spline(A->pedge), *sb = B->pedge->bs0;
    AG_CNODE *na = last_cv_node(sa), *nb = sb->node0;
    if (!na || !na->prev || !nb || !nb->next)
        return -1;
    double a[2], b[2];
    ag_uv_cv(sa, na->Pw, a);
    ag_uv_cv(sb, nb->Pw, b);
    if (fabs(a[0] - b[0]) > 1e-6 || fabs(a[1] - b[1]) > 1e-6) {
        for (int i = 0; i < 4; ++i) {
            if (!on_collapsed_side(srf, a, i) || !on_collapsed_side(srf, b, i))
                continue;
            int k = i % 2 == 0 ? 0 : 1;
            double t0 = a[k], t1 = t0 + fabs(b[k] - a[k]);
            AG_SPLINE* line = ag_bs_line_params(t0, t1, a, b, 2);
            if (!line)
                return -1;
            AG_CURVE* pc = ag_crv_from_bs(line);
            if (!pc) {
                ag_bs_free((void**)&line); /* a curve not made leaves its spline here */
                return -1;
            }
            double tol = A->pe_tol > B->pe_tol ? A->pe_tol : B->pe_tol;
            if (!ag_te_new(B, A, A->owner, NULL, 0.0, 0, -1, 1, pc, tol, NULL)) {
                ag_crv_free((void**)&pc);
                return -1;
            }
            return 20;
        }
    }
    int level = 0;
    for (int k = 0; k < 2; ++k) {
        double* pa = na->Pw;
        double* pb = nb->Pw;
        double* pa1 = na->prev->Pw;
        double* pb1 = nb->next->Pw;
        double va = get(sa, pa, k), vb = get(sb, pb, k), va1 = get(sa, pa1, k), vb1 = get(sb, pb1, k);
        /* Values within the snapping distance of zero are zero. */
        double* vals[4] = {&va, &vb, &va1, &vb1};
        for (int i = 0; i < 4; ++i)
            if (fabs(*vals[i]) < SNAP)
                *vals[i] = 0.0;
        if (va != vb) {
            level = level_of(fabs(vb - va));
            int a_axis = va == va1, b_axis = vb == vb1;
            if (a_axis)
                vb = va;
            if (b_axis)
                vb1 = va = vb;
            if (!a_axis && !b_axis)
                va = vb = 0.5 * (va + vb);
        }
        set(sa, pa, k, va);
        set(sb, pb, k, vb);
        set(sa, pa1, k, va1);
        set(sb, pb1, k, vb1);
    }
    ag_pbs_snap_split_ends(sb);
    ag_pbs_snap_split_ends(sa);
    ag_bs_box_invalidate(sa);
    ag_bs_box_invalidate(sb);
    ag_crv_box_invalidate(A->pedge);
    ag_crv_box_invalidate(B->pedge);
    return level;
}

int ag_te_chain_join_ends(AG_TEDGE* first, AG_TEDGE* last, AG_SURFACE* srf, int wrap)
{
    if (!first)
        return -2;
    int best = 0;
    if ((wrap == 1 || wrap == 3) && first->prev) {
        int r = ag_te_join_pcurve_ends(first->prev, first, srf);
        if (r > best)
            best = r;
    }
    for (AG_TEDGE* te = first; te && te != last; te = te->next) {
        int r = ag_te_join_pcurve_ends(te, te->next, srf);
        if (r < 0)
            return -2;
        if (r > best)
            best = r;
        if (r == 20)
            te = te->next; /* past the edge just inserted */
        if (te->next == first)
            break;
    }
    if ((wrap == 2 || wrap == 3) && last && last->next) {
        int r = ag_te_join_pcurve_ends(last, last->next, srf);
        if (r < 0)
            return -2;
        if (r > best)
            best = r;
    }
    return best;
}
