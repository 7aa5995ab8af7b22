/* Two straight segments against each other, closed form: the crossing of
 * the two lines, the four end pairs and the four end projections are the
 * only places two segments can meet or part, so they are all sampled. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

#define SHORT2 1e-12

typedef struct line_pair {
    AG_XCC_HEADER* hdr;
    int swapped, dim;
    double eps2;
    AG_CCXD* ring;
    double par[9], dist[9];
    int n;
    int short_of; /* a meeting point's record could not be had */
} line_pair;

/* Snaps a parameter that lies within the tolerance of an end onto it. */
static double snap(double t, double t0, double t1, double* frac)
{
    if (fabs(t - t0) <= AG_PARAM_TOL) {
        *frac = 0.0;
        return t0;
    }
    if (fabs(t - t1) <= AG_PARAM_TOL) {
        *frac = 1.0;
        return t1;
    }
    return t;
}

static void keep(line_pair* lp, double ta, double tb, const double* K, const double* J, double d2)
{
    AG_CCXD* p = ag_ccxd_new(lp->ring, NULL, ta, tb, K, J, sqrt(d2), lp->swapped, lp->dim);
    if (!p)
        lp->short_of = 1;
    else if (!lp->ring)
        lp->ring = p;
}

static void feed(line_pair* lp, double ta, double tb, const double* K, const double* J)
{
    double d2 = ag_v_dist2(K, J, lp->dim);
    if (d2 < 0)
        d2 = 0;
    ag_xcc_table_add(ta, tb, lp->swapped, d2, lp->dist, &lp->n, lp->par);
    if (d2 < lp->eps2)
        keep(lp, ta, tb, K, J, d2);
}

static void along(const double* P0, const double* P1, double s, double* out, int dim)
{
    for (int k = 0; k < dim; ++k)
        out[k] = (1.0 - s) * P0[k] + s * P1[k];
}

void ag_x_line_line(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    if (err)
        *err = 0;
    line_pair lp = {.hdr = hdr, .swapped = swapped, .dim = A->dim, .eps2 = hdr->eps * hdr->eps, .ring = NULL, .n = 0};
    int dim = A->dim;
    const double *P0 = A->node0->Pw, *P1 = A->noden->Pw, *Q0 = B->node0->Pw, *Q1 = B->noden->Pw;
    double a0 = *A->node0->t, a1 = *A->noden->t, b0 = *B->node0->t, b1 = *B->noden->t;
    double w[3], v[3], r[3], K[3] = {0, 0, 0}, J[3] = {0, 0, 0};
    ag_v_sub(P1, P0, w, dim);
    ag_v_sub(Q1, Q0, v, dim);
    ag_v_sub(P0, Q0, r, dim);
    double ww = ag_v_dot(w, w, dim), vv = ag_v_dot(v, v, dim), wv = ag_v_dot(w, v, dim);
    double wr = ag_v_dot(w, r, dim), vr = ag_v_dot(v, r, dim);

    /* The crossing of the two lines, from the normal equations scaled so
     * that the parallel test does not depend on the segments' size. */
    double E = ww < vv ? ww : vv;
    if (E > 0) {
        double G = (wv / E) * (wv / E) - (ww / E) * (vv / E);
        if (fabs(G) > 10.0 * AG_EPS) {
            double s = ((wr / E) * (vv / E) - (vr / E) * (wv / E)) / G;
            double u = ((wr / E) * (wv / E) - (vr / E) * (ww / E)) / G;
            double ta = snap(a0 + s * (a1 - a0), a0, a1, &s);
            double tb = snap(b0 + u * (b1 - b0), b0, b1, &u);
            if (a0 <= ta && ta <= a1 && b0 <= tb && tb <= b1) {
                along(P0, P1, s, K, dim);
                along(Q0, Q1, u, J, dim);
                feed(&lp, ta, tb, K, J);
            }
        }
    }

    /* The four end pairs: all sampled first, then the close ones kept. */
    const double* PA[4] = {P0, P0, P1, P1};
    const double* PB[4] = {Q0, Q1, Q0, Q1};
    double TA[4] = {a0, a0, a1, a1}, TB[4] = {b0, b1, b0, b1}, D2[4];
    for (int i = 0; i < 4; ++i) {
        D2[i] = ag_v_dist2(PA[i], PB[i], dim);
        if (D2[i] < 0)
            D2[i] = 0;
        ag_xcc_table_add(TA[i], TB[i], swapped, D2[i], lp.dist, &lp.n, lp.par);
    }
    for (int i = 0; i < 4; ++i)
        if (D2[i] < lp.eps2)
            keep(&lp, TA[i], TB[i], PA[i], PB[i], D2[i]);

    /* Each end of one segment projected onto the other. */
    if (ww > SHORT2) {
        for (int e = 0; e < 2; ++e) {
            const double* Q = e ? Q1 : Q0;
            double rq[3];
            ag_v_sub(P0, Q, rq, dim);
            double s = -ag_v_dot(rq, w, dim) / ww;
            double ta = snap(a0 + s * (a1 - a0), a0, a1, &s);
            if (a0 <= ta && ta <= a1) {
                along(P0, P1, s, K, dim);
                feed(&lp, ta, e ? b1 : b0, K, Q);
            }
        }
    }
    if (vv > SHORT2) {
        for (int e = 0; e < 2; ++e) {
            const double* P = e ? P1 : P0;
            double rp[3];
            ag_v_sub(P, Q0, rp, dim);
            double u = ag_v_dot(rp, v, dim) / vv;
            double tb = snap(b0 + u * (b1 - b0), b0, b1, &u);
            if (b0 <= tb && tb <= b1) {
                along(Q0, Q1, u, J, dim);
                feed(&lp, e ? a1 : a0, tb, P, J);
            }
        }
    }

    if (lp.short_of) {
        ag_ccxd_ring_free(&lp.ring);
        if (err)
            *err = 1;
        return;
    }
    if (!lp.ring)
        return;
    AG_XCC_HEADER local = *hdr;
    local.ccxd0 = lp.ring;
    int status = 0;
    ag_ccxd_classify(&local, &status);
    if (status && err)
        *err = 1;
    ag_xcc_set_from_to(lp.ring, lp.eps2, lp.par, lp.dist, lp.n);
    ag_xcc_merge(hdr, &lp.ring);
}
