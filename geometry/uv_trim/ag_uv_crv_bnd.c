/* (u, v) curves against the boundary of a surface's parameter rectangle
 * and of a trimmed face: which side of the rectangle a curve runs along,
 * and the boundary point of a face nearest a (u, v) point, with the rule
 * that moves a foot at an edge's end onto the neighbouring edge. */
#include <math.h>

#include "geometry/ag_uv_trim.h"

static const double SIDE_TOL = 1.4901161193847656e-08; /* sqrt(2^-52) */

/* Distance of (u, v) from side s (1 u-min, 2 v-min, 3 u-max, 4 v-max). */
static double off_side(int s, const double* p, const double* u, const double* v)
{
    switch (s) {
    case 1:
        return fabs(p[0] - u[0]);
    case 2:
        return fabs(p[1] - v[0]);
    case 3:
        return fabs(p[0] - u[1]);
    default:
        return fabs(p[1] - v[1]);
    }
}

int ag_uv_crv_on_srf_bnd(AG_CURVE* crv, AG_SURFACE* srf)
{
    double u[2], v[2], d[2];
    if (!crv || !srf || ag_srf_domain(srf, u, v) != 0 || ag_crv_get_domain(crv, d) != 0)
        return 0;
    AG_BOX* box = ag_box(crv);
    if (!box)
        return -1;
    const double tau = SIDE_TOL;
    if (box->max[0] - box->min[0] < 2 * tau) {
        double m = 0.5 * (box->min[0] + box->max[0]);
        if (fabs(m - u[0]) <= tau)
            return 1;
        if (fabs(m - u[1]) <= tau)
            return 3;
    }
    if (box->max[1] - box->min[1] < 2 * tau) {
        double m = 0.5 * (box->min[1] + box->max[1]);
        if (fabs(m - v[0]) <= tau)
            return 2;
        if (fabs(m - v[1]) <= tau)
            return 4;
    }
    double mid[2], start[2];
    if (ag_eval_pt(0.5 * (d[0] + d[1]), crv, mid) != 0 || ag_eval_pt(d[0], crv, start) != 0)
        return -1;
    int side = 0;
    for (int s = 1; s <= 4 && !side; ++s)
        if (off_side(s, mid, u, v) <= tau)
            side = s;
    if (!side || off_side(side, start, u, v) > tau)
        return 0;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next)
        for (AG_CNODE* q = bs->node0; q && q != bs->noden && q->next; q = q->next) {
            if (q->t == q->next->t)
                continue;
            double a = *q->t, b = *q->next->t;
            for (int k = 1; k <= bs->degree + 1; ++k) {
                double P[2];
                if (ag_eval_pt(a + (b - a) * k / (bs->degree + 1), bs, P) != 0)
                    return -1;
                if (off_side(side, P, u, v) > tau)
                    return 0;
            }
        }
    return side;
}

double ag_face_bnd_closest(double* out, AG_FACE* face, const double* P, int direction, AG_TEDGE** te_out,
                           AG_BOUNDARY** bnd_out, double* t_out)
{
    AG_BOUNDARY* best_bnd = face ? face->ob : NULL;
    AG_TEDGE* best_te = best_bnd ? best_bnd->te0 : NULL;
    if (!best_te || !best_te->pedge)
        return -1.0;
    double d[2], best_t = 0.0, best_d = 0.0, Q[2], best_Q[2];
    if (ag_crv_get_domain(best_te->pedge, d) != 0 || ag_eval_pt(d[0], best_te->pedge, best_Q) != 0)
        return -1.0;
    best_t = d[0];
    best_d = hypot(best_Q[0] - P[0], best_Q[1] - P[1]);
    AG_BOUNDARY* bnd = face->ob;
    do {
        AG_TEDGE* te = bnd->te0;
        do {
            double t = 0.0;
            if (te->pedge && ag_closest_param_guess(te->pedge, P, 0, &t) == 0 && ag_eval_pt(t, te->pedge, Q) == 0) {
                double dist = hypot(Q[0] - P[0], Q[1] - P[1]);
                if (dist < best_d) {
                    best_d = dist;
                    best_Q[0] = Q[0];
                    best_Q[1] = Q[1];
                    best_t = t;
                    best_te = te;
                    best_bnd = bnd;
                }
            }
            te = te->next;
        } while (te && te != bnd->te0);
        bnd = bnd->next;
    } while (bnd && bnd != face->ob);
    if (direction) {
        if (ag_crv_get_domain(best_te->pedge, d) != 0)
            return -1.0;
        double f = fmax(1e-4 * (d[1] - d[0]), 1e-10);
        if (best_t - d[0] < f) {
            if (direction < 0 && best_te->prev && best_te->prev->pedge) {
                best_te = best_te->prev;
                if (ag_crv_get_domain(best_te->pedge, d) != 0)
                    return -1.0;
                best_t = d[1];
            } else {
                best_t = d[0];
            }
        } else if (d[1] - best_t < f) {
            if (direction > 0 && best_te->next && best_te->next->pedge) {
                best_te = best_te->next;
                if (ag_crv_get_domain(best_te->pedge, d) != 0)
                    return -1.0;
                best_t = d[0];
            } else {
                best_t = d[1];
            }
        }
        if (ag_eval_pt(best_t, best_te->pedge, best_Q) != 0)
            return -1.0;
        best_d = hypot(best_Q[0] - P[0], best_Q[1] - P[1]);
    }
    if (out)
        ag_v_copy(best_Q, out, 2);
    if (te_out)
        *te_out = best_te;
    if (bnd_out)
        *bnd_out = best_bnd;
    if (t_out)
        *t_out = best_t;
    return best_d;
}

/* The face of the ring from record whose surface holds the first face's
 * interior point P at (u, v) (within 1e-6), with (u, v) inside its domain
 * by more than 1e-10 and inside its loops; null when none does. */
static AG_FACE* face_holding(AG_FACE* record, const double* uv, const double* P)
{
    AG_FACE* f = record;
    do {
        double u[2], v[2], S[3];
        int err = 0;
        if (f->srf && ag_srf_domain(f->srf, u, v) == 0 && uv[0] > u[0] + 1e-10 && uv[0] < u[1] - 1e-10 &&
            uv[1] > v[0] + 1e-10 && uv[1] < v[1] - 1e-10 && ag_eval_srf_pt(uv[0], uv[1], f->srf, S) >= 0 &&
            ag_v_dist(S, P, 3) <= 1e-6 && ag_face_pt_in(f, uv[0], uv[1], &err) == 1)
            return f;
        f = f->next;
    } while (f && f != record);
    return NULL;
}

int ag_uv_crv_bnd_run(AG_FACE* face, AG_CURVE* crv, AG_FACE* record, AG_FACE** face_out, int* count,
                      AG_TEDGE** te_first, AG_TEDGE** te_last, double* t_first, double* t_last, int* direction)
{
    double uv[2], P[3], u[2], v[2], d[2];
    int err = 0;
    if (!face || !face->srf || !crv || !record || ag_crv_get_domain(crv, d) != 0 ||
        ag_srf_domain(face->srf, u, v) != 0 || !ag_face_inner_pt(face, &uv[0], &uv[1], 1e-12, &err) ||
        ag_eval_srf_pt(uv[0], uv[1], face->srf, P) < 0)
        return 0;
    AG_FACE* F = face_holding(record, uv, P);
    if (!F)
        return 0;
    const double tol = 1e-4 * (u[1] - u[0]) + 1e-4 * (v[1] - v[0]);
    /* The middle sample sits off the middle, away from a joint that a
     * curve made of equal halves would put there. */
    double A[2], B[2], M[2], D[2], T[2], Q[2];
    if (ag_eval_pt(d[0], crv, A) != 0 || ag_eval_pt(d[1], crv, B) != 0 ||
        ag_eval_d1(0.399721 * d[1] + 0.600279 * d[0], crv, M, D) < 0)
        return 0;
    AG_TEDGE *te_m = NULL, *te_a = NULL, *te_b = NULL;
    AG_BOUNDARY *bnd_m = NULL, *bnd_a = NULL, *bnd_b = NULL;
    double tm = 0.0, ta = 0.0, tb = 0.0;
    double dm = ag_face_bnd_closest(Q, F, M, 0, &te_m, &bnd_m, &tm);
    if (dm < 0.0 || dm > tol || ag_eval_d1(tm, te_m->pedge, Q, T) < 0)
        return 0;
    const int dir = D[0] * T[0] + D[1] * T[1] < 0.0 ? -1 : 1;
    double da = ag_face_bnd_closest(Q, F, A, dir, &te_a, &bnd_a, &ta);
    double db = ag_face_bnd_closest(Q, F, B, -dir, &te_b, &bnd_b, &tb);
    if (da < 0.0 || da > tol || db < 0.0 || db > tol || bnd_a != bnd_m || bnd_b != bnd_m)
        return 0;
    /* The run from the start's edge to the end's, the way the curve goes
     * round the loop. */
    int n = 1;
    for (AG_TEDGE* te = te_a; te != te_b; ++n) {
        te = dir > 0 ? te->next : te->prev;
        if (!te || te == te_a)
            return 0;
    }
    if (face_out)
        *face_out = F;
    if (count)
        *count = n;
    if (te_first)
        *te_first = te_a;
    if (te_last)
        *te_last = te_b;
    if (t_first)
        *t_first = ta;
    if (t_last)
        *t_last = tb;
    if (direction)
        *direction = dir;
    return 1;
}
