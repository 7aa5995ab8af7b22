/* Two planar quadrilaterals: the segment of their planes' common line that
 * lies in both, or, when they lie in one plane, the border of their
 * overlap, found by clipping each one's edges against the other's edge
 * half-planes. Also the cheap "may these two surfaces meet" pre-test. */
#include <math.h>

#include "geometry/ag_analytic_xss.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_vec3.h"

#define SIN_HALF_DEGREE 0.008726535498373935

typedef struct QUAD {
    double P[4][3]; /* (0, 0), (1, 0), (1, 1), (0, 1): around the face */
    double n[3];
} QUAD;

static void corner(const AG_SNODE* node, int rat, double* out)
{
    double P[4];
    if (rat)
        ag_v_dehomog(node->Pw, P, 3);
    else
        ag_v3_copy(node->Pw, P);
    ag_v3_copy(P, out);
}

/* The corner nodes of the first patch and the normal across the first two
 * edges, or across the two at the opposite corner when those are
 * parallel: 0 when the corners lie on one line (no normal). */
static int quad_of(AG_SURFACE* srf, QUAD* q)
{
    AG_SNODE* n0 = srf->node0;
    int rat = srf->ratu || srf->ratv;
    corner(n0, rat, q->P[0]);
    corner(n0->unext, rat, q->P[1]);
    corner(n0->unext->vnext, rat, q->P[2]);
    corner(n0->vnext, rat, q->P[3]);
    double a[3], b[3];
    ag_v3_sub(q->P[1], q->P[0], a);
    ag_v3_sub(q->P[3], q->P[0], b);
    ag_v_cross(a, b, q->n);
    if (ag_v_is_small(q->n, 1e-6, 3)) {
        ag_v3_sub(q->P[3], q->P[2], a);
        ag_v3_sub(q->P[1], q->P[2], b);
        ag_v_cross(a, b, q->n);
    }
    return ag_v_unit(q->n, 3);
}

/* Narrows [t0, t1] of P + t d to the inside of q's four edge half-planes:
 * 0 when nothing is left. */
static int clip(const QUAD* q, const double* P, const double* d, double* t0, double* t1)
{
    for (int k = 0; k < 4; ++k) {
        double edge[3], E[3], w[3];
        ag_v3_sub(q->P[(k + 1) % 4], q->P[k], edge);
        ag_v_cross(edge, q->n, E);
        ag_v3_sub(q->P[k], P, w);
        double wl = ag_v3_dot(w, E), l = ag_v3_dot(d, E);
        if (fabs(l) > 1e-6) {
            double u = wl / l;
            if (l > 0.0)
                *t1 = fmin(*t1, u);
            else
                *t0 = fmax(*t0, u);
        } else if (wl < -1e-6) {
            return 0;
        }
        if (*t0 > *t1)
            return 0;
    }
    return 1;
}

static void push(AG_PLN_SEGS* out, const double* P, const double* d, double t0, double t1)
{
    if (out->n >= 8)
        return;
    ag_v3_add_scaled(P, t0, d, out->start[out->n]);
    ag_v3_add_scaled(P, t1, d, out->end[out->n]);
    ++out->n;
}

static void remove_seg(AG_PLN_SEGS* s, int i)
{
    for (int k = i + 1; k < s->n; ++k) {
        ag_v3_copy(s->start[k], s->start[k - 1]);
        ag_v3_copy(s->end[k], s->end[k - 1]);
    }
    --s->n;
}

static void swap_seg(AG_PLN_SEGS* s, int i, int j)
{
    ag_v_swap(s->start[i], s->start[j], 3);
    ag_v_swap(s->end[i], s->end[j], 3);
}

/* Drops points and repeats, then orders the segments into a chain where
 * their ends meet. */
static void tidy(AG_PLN_SEGS* s)
{
    for (int i = s->n - 1; i >= 0; --i)
        if (ag_v_dist_l1(s->start[i], s->end[i], 3) < 1e-6)
            remove_seg(s, i);
    for (int i = 0; i < s->n; ++i)
        for (int j = s->n - 1; j > i; --j)
            if (ag_v_dist_l1(s->start[i], s->start[j], 3) < 1e-6 && ag_v_dist_l1(s->end[i], s->end[j], 3) < 1e-6)
                remove_seg(s, j);
    for (int i = 1; i < s->n; ++i)
        for (int j = i; j < s->n; ++j)
            if (ag_v_dist_l1(s->start[j], s->end[i - 1], 3) < 1e-6) {
                swap_seg(s, i, j);
                break;
            }
}

int ag_x_pln_pln_segs(AG_SURFACE* A, AG_SURFACE* B, AG_PLN_SEGS* out)
{
    QUAD qa, qb;
    out->n = 0;
    if (!quad_of(A, &qa) || !quad_of(B, &qb))
        return 0;
    double ea[3], fa[3], eb[3], fb[3];
    ag_v3_sub(qa.P[1], qa.P[0], ea);
    ag_v3_sub(qa.P[3], qa.P[0], fa);
    ag_v3_sub(qb.P[1], qb.P[0], eb);
    ag_v3_sub(qb.P[3], qb.P[0], fb);
    double size = ag_v_len_l1(ea, 3) + ag_v_len_l1(fa, 3) + ag_v_len_l1(eb, 3) + ag_v_len_l1(fb, 3) +
                  ag_v_dist_l1(qa.P[0], qb.P[0], 3);
    if (ag_v3_dot(qa.n, qb.n) < 0.0) {
        /* Swapping B's u and v turns its loop to run the way A's does. */
        ag_v_swap(qb.P[1], qb.P[3], 3);
        ag_v_neg(qb.n, qb.n, 3);
    }
    double cr[3];
    ag_v_cross(qa.n, qb.n, cr);
    if (ag_v_len_l1(cr, 3) < SIN_HALF_DEGREE && fabs(ag_v3_dot_diff(qa.P[0], qb.P[0], qa.n)) < 1e-6) {
        for (int side = 0; side < 2; ++side) {
            const QUAD* q = side ? &qb : &qa;
            const QUAD* other = side ? &qa : &qb;
            for (int k = 0; k < 4; ++k) {
                double d[3], t0 = 0.0, t1 = 1.0;
                ag_v3_sub(q->P[(k + 1) % 4], q->P[k], d);
                if (clip(other, q->P[k], d, &t0, &t1))
                    push(out, q->P[k], d, t0, t1);
            }
        }
    } else {
        double P[3], d[3];
        if (!ag_planes_line(qa.P[0], qa.n, qb.P[0], qb.n, P, d) || !ag_v_unit(d, 3))
            return 1;
        double t0 = -10.0 * size, t1 = 10.0 * size;
        if (clip(&qb, P, d, &t0, &t1) && clip(&qa, P, d, &t0, &t1))
            push(out, P, d, t0, t1);
    }
    if (out->n >= 2)
        tidy(out);
    if (out->n == 2)
        out->n = 1;
    return 1;
}

int ag_x_pln_pln(AG_XSS_3D_HEADER* hdr, int* err)
{
    *err = 0;
    AG_PLN_SEGS s;
    if (!ag_x_pln_pln_segs(hdr->srfA, hdr->srfB, &s)) {
        *err = AG_XSS_ERR_UNTRACED; /* no plane to meet the other in */
        return 0;
    }
    if (s.n == 0)
        return 1;
    if (s.n == 1 && ag_v_dist_l1(s.start[0], s.end[0], 3) < 1e-6) {
        double M[3];
        ag_v_mid(s.start[0], s.end[0], M, 3);
        return ag_xss_pt_add(hdr, M, err);
    }
    AG_CURVE* crv = ag_crv_new(3);
    for (int i = 0; i < s.n && crv; ++i) {
        AG_SPLINE* bs = ag_bs_line(s.start[i], s.end[i], 3);
        if (bs) {
            ag_crv_append_bs(crv, bs);
        } else {
            void* p = crv;
            ag_free(&p);
            crv = NULL;
        }
    }
    if (!crv) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    crv->form = -2; /* worked out again when asked */
    return ag_xss_crv_add(s.n == 1 ? &hdr->x_crvs : &hdr->x_crvs_ov, crv, err);
}

/* 1 when the box's corners lie on both sides of the plane, or within d. */
static int plane_meets_box(const double* P, const double* N, const AG_BOX* box, double d)
{
    int below = 0, above = 0;
    for (int c = 0; c < 8; ++c) {
        double X[3] = {(c & 1) ? box->max[0] : box->min[0], (c & 2) ? box->max[1] : box->min[1],
                       (c & 4) ? box->max[2] : box->min[2]};
        double s = ag_v3_dot_diff(X, P, N);
        if (fabs(s) <= d)
            return 1;
        below |= s < 0.0;
        above |= s > 0.0;
    }
    return below && above;
}

int ag_srf_srf_may_meet(AG_SURFACE* A, AG_SURFACE* B, double tol)
{
    AG_BOX* ba = ag_srf_box(A);
    AG_BOX* bb = ag_srf_box(B);
    /* A box that cannot be had rules nothing out. */
    if (!ba || !bb)
        return 1;
    if (!ag_box_overlap(ba, bb, tol, 3))
        return 0;
    double P[3], N[3];
    if (ag_srf_is_planar(A, 1e-6, P, N) && !plane_meets_box(P, N, bb, 1e-6 + tol))
        return 0;
    if (ag_srf_is_planar(B, 1e-6, P, N) && !plane_meets_box(P, N, ba, 1e-6 + tol))
        return 0;
    return 1;
}
