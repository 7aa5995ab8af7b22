/* A curved Bezier segment against a straight line or a circle arc: the
 * candidate parameters come from the segment's distance polynomials, each
 * candidate point and every end of either spline is taken to its nearest
 * point on the other, and what lies within eps becomes a data point. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"

#include <math.h>

/* Candidates of the distance polynomials of a degree-32 segment, with the
 * stationary points, plus the end samples. */
#define MAX_CANDIDATES 300
#define TABLE_SIZE (MAX_CANDIDATES + 8)

int ag_bs_near_pt(const double* p, AG_SPLINE* seg, AG_BS_NEAR* near)
{
    int dim = seg->dim;
    double t0 = *seg->node0->t, t1 = *seg->noden->t;
    double E0[AG_MAX_DIM], E1[AG_MAX_DIM];
    near->found = 0;
    near->end_ok = 0;
    if (ag_eval_pt(t0, seg, E0) < 0 || ag_eval_pt(t1, seg, E1) < 0)
        return -1;
    double on[MAX_CANDIDATES], ext[MAX_CANDIDATES];
    int n_on = 0, n_ext = 0;
    if (ag_bez_sphere_params(seg, p, 0.0, on, &n_on, ext, &n_ext) < 0)
        return -1;
    if (n_on > 0) {
        if (ag_eval_pt(on[0], seg, near->pt) < 0)
            return -1;
        near->found = 1;
        near->t = on[0];
        near->dist = ag_v_dist(near->pt, p, dim);
    } else {
        for (int i = 0; i < n_ext; ++i) {
            double X[AG_MAX_DIM];
            /* A foot left out could be the nearest one. */
            if (ag_eval_pt(ext[i], seg, X) < 0) {
                near->found = 0;
                return -1;
            }
            double d = ag_v_dist(X, p, dim);
            if (!near->found || d < near->dist) {
                near->found = 1;
                near->t = ext[i];
                near->dist = d;
                ag_v_copy(X, near->pt, dim);
            }
        }
    }
    double d0 = ag_v_dist(E0, p, dim), d1 = ag_v_dist(E1, p, dim);
    int second = d1 < d0;
    near->end_ok = 1;
    near->end_t = second ? t1 : t0;
    near->end_dist = second ? d1 : d0;
    ag_v_copy(second ? E1 : E0, near->end_pt, dim);
    return 1;
}

typedef struct collect {
    AG_XCC_HEADER* hdr;
    int swapped, dim;
    AG_CCXD* ring;
    double par[TABLE_SIZE], dist[TABLE_SIZE];
    int n;
} collect;

/* One sample (segment parameter, other parameter) and, when close, one
 * data point. */
static void sample(collect* c, double ts, double to, const double* ps, const double* po, double d)
{
    if (c->n < TABLE_SIZE)
        ag_xcc_table_add(ts, to, c->swapped, d, c->dist, &c->n, c->par);
    if (d < c->hdr->eps) {
        AG_CCXD* p = ag_ccxd_new(c->ring, NULL, ts, to, ps, po, d, c->swapped, c->dim);
        if (p && !c->ring)
            c->ring = p;
    }
}

/* The candidates of seg, then the ends of both splines against each other;
 * classification, side codes and the merge into the header. Returns 1 when
 * a sample could not be evaluated or the classification failed (the points
 * found are kept). */
static int collect_pair(AG_SPLINE* seg, AG_SPLINE* other, const double* cands, int count, AG_XCC_HEADER* hdr,
                        int swapped)
{
    collect c = {.hdr = hdr, .swapped = swapped, .dim = seg->dim, .ring = NULL, .n = 0};
    double t0 = *seg->node0->t, t1 = *seg->noden->t;
    AG_BS_NEAR near;
    double p[AG_MAX_DIM];
    int lost = 0;
    for (int i = 0; i < count && !lost; ++i) {
        if (cands[i] < t0 || cands[i] > t1)
            continue;
        if (ag_eval_pt(cands[i], seg, p) < 0 || ag_bs_near_pt(p, other, &near) < 0)
            lost = 1;
        else if (near.found)
            sample(&c, cands[i], near.t, p, near.pt, near.dist);
    }
    for (int k = 0; k < 2 && !lost; ++k) {
        double tk = k ? t1 : t0;
        if (ag_eval_pt(tk, seg, p) < 0 || ag_bs_near_pt(p, other, &near) < 0) {
            lost = 1;
            break;
        }
        if (near.found)
            sample(&c, tk, near.t, p, near.pt, near.dist);
        sample(&c, tk, near.end_t, p, near.end_pt, near.end_dist);
    }
    double o0 = *other->node0->t, o1 = *other->noden->t;
    for (int k = 0; k < 2 && !lost; ++k) {
        double tk = k ? o1 : o0;
        if (ag_eval_pt(tk, other, p) < 0 || ag_bs_near_pt(p, seg, &near) < 0) {
            lost = 1;
            break;
        }
        if (near.found)
            sample(&c, near.t, tk, near.pt, p, near.dist);
        sample(&c, near.end_t, tk, near.end_pt, p, near.end_dist);
    }
    if (!c.ring)
        return lost;
    AG_XCC_HEADER local = *hdr;
    local.ccxd0 = c.ring;
    int status = 0;
    ag_ccxd_classify(&local, &status);
    ag_xcc_set_from_to(c.ring, hdr->eps, c.par, c.dist, c.n);
    ag_xcc_merge(hdr, &c.ring);
    return status || lost;
}

/* Two arcs whose chord parallelograms stay more than eps apart. */
static int arcs_apart(AG_SPLINE* a, AG_SPLINE* b, double eps)
{
    double P1[3], U1[3], V1[3], W1[3], a1, b1, P2[3], U2[3], V2[3], W2[3], a2, b2;
    return ag_bs_arc_chord_data(a, P1, U1, V1, &a1, &b1, W1) && ag_bs_arc_chord_data(b, P2, U2, V2, &a2, &b2, W2) &&
           !ag_pgram_pgram_near(P1, U1, V1, a1, b1, W1, P2, U2, V2, a2, b2, W2, eps);
}

void ag_x_bez_line(AG_SPLINE* seg, AG_SPLINE* line, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    if (err)
        *err = 0;
    if (seg->dim != line->dim) {
        if (err)
            *err = 1;
        return;
    }
    if (seg->ctype == AG_CIRCLE && !ag_arc_line_apart(seg, line, hdr->eps))
        return;
    int dim = seg->dim;
    double P0[3] = {0, 0, 0}, D[3] = {0, 0, 0}, P1[3] = {0, 0, 0};
    if (ag_eval_pt(*line->node0->t, line, P0) < 0 || ag_eval_pt(*line->noden->t, line, P1) < 0) {
        if (err)
            *err = 2;
        return;
    }
    ag_v_sub(P1, P0, D, dim);
    double cands[MAX_CANDIDATES];
    int count = ag_bez_line_params(seg, P0, D, cands);
    if (collect_pair(seg, line, cands, count > 0 ? count : 0, hdr, swapped) && err)
        *err = 2;
}

void ag_x_bez_arc(AG_SPLINE* seg, AG_SPLINE* arc, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    if (err)
        *err = 0;
    if (seg->dim != arc->dim) {
        if (err)
            *err = 1;
        return;
    }
    if (seg->ctype == AG_CIRCLE && arcs_apart(seg, arc, hdr->eps))
        return;
    double C[3] = {0, 0, 0}, N[3] = {0, 0, 0}, R = 0;
    if (!ag_conic_circle(arc, NULL, C, &R, N)) {
        /* Not an exact arc: the general spline/spline intersection takes
         * the pair; err 2 when it failed (its points stay). */
        int general = 0;
        ag_x_bez_bez_general(seg, arc, hdr, swapped, &general);
        if (general && err)
            *err = 2;
        return;
    }
    double cands[MAX_CANDIDATES];
    int count = ag_bez_circle_params(seg, C, N, R, cands);
    /* The roots of the distance polynomial are polished on the distance
     * itself, which the polynomial only approximates near a touch. */
    for (int i = 0; i < count; ++i)
        ag_bs_circle_refine(&cands[i], seg, C, R, N, sqrt(AG_EPS), 6);
    if (collect_pair(seg, arc, cands, count > 0 ? count : 0, hdr, swapped) && err)
        *err = 3;
}
