/* A walk along the crossing of two whole surfaces, from a point of it in
 * a given direction: a step along the line where the tangent planes meet,
 * then back onto both surfaces in the plane across the step; steps shrink
 * where the crossing turns or the surfaces' angle closes. The (u, v) on
 * each surface are carried from step to step, never looked up afresh:
 * near a rim the surfaces share, a point has a second foot on the sheet
 * that continues the other surface. */
#include "geometry/ag_xff_driver.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_srf_srf_refine.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_ssx_fit.h"

#include <math.h>
#include <string.h>

#define MAX_STEPS 20000
#define MAX_TURN_COS 0.996 /* about 5 degrees between one step's tangents */
#define EASE_SIN 0.1       /* below this sine the steps shrink with it */
#define BOUNDARY_STEPS 30
#define CORNER_STEP 1e-6 /* of the longest step: a turn taken in one step */

typedef struct {
    AG_SURFACE* srf[2];
    double lo[2][2], hi[2][2];
    double tol;
} walk_frame;

static int frame_make(AG_SURFACE* srfA, AG_SURFACE* srfB, double tol, walk_frame* w)
{
    w->srf[0] = srfA, w->srf[1] = srfB, w->tol = tol;
    for (int k = 0; k < 2; ++k) {
        double u[2], v[2];
        if (ag_srf_domain(w->srf[k], u, v) != 0)
            return -1;
        w->lo[k][0] = u[0], w->hi[k][0] = u[1];
        w->lo[k][1] = v[0], w->hi[k][1] = v[1];
    }
    return 0;
}

static double* uv_of(AG_XFF_WALK_PT* p, int k) { return k ? p->uvB : p->uvA; }

/* The (u, v) move of surface k whose first-order image is T, least
 * squares on the tangent plane; 0 when degenerate. */
static int uv_tangent(const double* Su, const double* Sv, const double* T, double* d)
{
    const double a = ag_v_dot(Su, Su, 3), b = ag_v_dot(Su, Sv, 3), c = ag_v_dot(Sv, Sv, 3);
    return ag_solve_2x2(d, a, b, ag_v_dot(T, Su, 3), b, c, ag_v_dot(T, Sv, 3));
}

/* The point's tangent (along NA x NB, turned towards dir), the sine of the
 * surfaces' angle and the (u, v) tangents on each; 0 when a surface cannot
 * be evaluated or its tangent plane is degenerate. */
static int tangent_at(const walk_frame* w, AG_XFF_WALK_PT* p, const double* dir, double* sine, double d[2][2])
{
    double S[2][3], Su[2][3], Sv[2][3], N[2][3];
    for (int k = 0; k < 2; ++k) {
        const double* uv = uv_of(p, k);
        if (ag_eval_srf_d1(uv[0], uv[1], w->srf[k], S[k], Su[k], Sv[k]) < 0)
            return 0;
        ag_v_cross(Su[k], Sv[k], N[k]);
        if (ag_v_unit(N[k], 3) == 0)
            return 0;
    }
    double T[3];
    ag_v_cross(N[0], N[1], T);
    *sine = ag_v_len(T, 3);
    if (*sine == 0.0 || ag_v_unit(T, 3) == 0)
        return 0;
    if (ag_v_dot(T, dir, 3) < 0)
        for (int i = 0; i < 3; ++i)
            T[i] = -T[i];
    memcpy(p->T, T, sizeof T);
    memcpy(p->P, S[0], sizeof p->P);
    for (int k = 0; k < 2; ++k)
        if (!uv_tangent(Su[k], Sv[k], T, d[k]))
            return 0;
    return 1;
}

/* The step along the (u, v) tangents at which a side of either domain is
 * met, and that side (4 * surface + side), or INFINITY. */
static double step_to_side(const walk_frame* w, AG_XFF_WALK_PT* p, double d[2][2], int* which)
{
    double best = INFINITY;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 2; ++i) {
            const double x = uv_of(p, k)[i], dx = d[k][i];
            const double s = dx > 0 ? (w->hi[k][i] - x) / dx : dx < 0 ? (w->lo[k][i] - x) / dx : INFINITY;
            if (s < best) {
                best = s;
                *which = 4 * k + 2 * i + (dx > 0);
            }
        }
    return best;
}

/* The point where the crossing meets side `which`: surface k's (u, v) held
 * on that side, Newton on its other parameter and the other surface's two
 * until the points agree. p holds the first guess and the answer. 1, or 0
 * when it does not converge inside the domains. */
static int meet_side(const walk_frame* w, int which, AG_XFF_WALK_PT* p)
{
    const int k = which / 4, fixed = (which / 2) % 2, other = 1 - k;
    double* uk = uv_of(p, k);
    double* uo = uv_of(p, other);
    uk[fixed] = which % 2 ? w->hi[k][fixed] : w->lo[k][fixed];
    for (int it = 0; it < BOUNDARY_STEPS; ++it) {
        double Sk[3], Sku[3], Skv[3], So[3], Sou[3], Sov[3];
        if (ag_eval_srf_d1(uk[0], uk[1], w->srf[k], Sk, Sku, Skv) < 0 ||
            ag_eval_srf_d1(uo[0], uo[1], w->srf[other], So, Sou, Sov) < 0)
            return 0;
        double F[3], x[3], det = 0.0, nu[3], nv[3];
        for (int i = 0; i < 3; ++i) {
            F[i] = So[i] - Sk[i];
            nu[i] = -Sou[i];
            nv[i] = -Sov[i];
        }
        if (ag_v_len(F, 3) <= 1e-3 * w->tol) {
            memcpy(p->P, Sk, sizeof p->P);
            return 1;
        }
        if (ag_solve_3x3(fixed ? Sku : Skv, nu, nv, F, x, &det) != 0)
            return 0;
        uk[1 - fixed] += x[0];
        uo[0] += x[1];
        uo[1] += x[2];
        for (int s = 0; s < 2; ++s)
            if (uk[s] < w->lo[k][s] || uk[s] > w->hi[k][s] || uo[s] < w->lo[other][s] || uo[s] > w->hi[other][s])
                return 0;
    }
    return 0;
}

static int grow(AG_XFF_WALK* walk)
{
    if (walk->n < walk->cap)
        return 1;
    const int cap = walk->cap ? 2 * walk->cap : 64;
    AG_XFF_WALK_PT* pts = ag_alloc((size_t)cap * sizeof *pts);
    if (!pts)
        return 0;
    if (walk->n)
        memcpy(pts, walk->pts, (size_t)walk->n * sizeof *pts);
    ag_dealloc((void**)&walk->pts, (size_t)walk->cap * sizeof *pts);
    walk->pts = pts;
    walk->cap = cap;
    return 1;
}

void ag_xff_walk_free(AG_XFF_WALK* walk)
{
    ag_dealloc((void**)&walk->pts, (size_t)walk->cap * sizeof *walk->pts);
    walk->n = walk->cap = 0;
}

static int push(AG_XFF_WALK* walk, const AG_XFF_WALK_PT* p)
{
    if (!grow(walk))
        return 0;
    walk->pts[walk->n++] = *p;
    return 1;
}

int ag_xff_walk_crossing(AG_SURFACE* srfA, AG_SURFACE* srfB, const AG_XFF_WALK_PT* start, double h0, double tol,
                         ag_xff_walk_stop stop, void* ctx, AG_XFF_WALK* walk)
{
    walk_frame w;
    if (frame_make(srfA, srfB, tol, &w) != 0)
        return AG_XFF_WALK_LOST;
    AG_XFF_WALK_PT cur = *start;
    double sine, d[2][2];
    if (!tangent_at(&w, &cur, start->T, &sine, d))
        return AG_XFF_WALK_LOST;
    if (!push(walk, &cur))
        return AG_XFF_WALK_MEMORY;
    const double h_min = 1e-9 * h0;
    double h = h0;
    for (int step = 0; step < MAX_STEPS; ++step) {
        /* Across the crossing its place is known only to tol / sine: where
         * that grows past what the walk can hold, the surfaces are taken
         * as touching there. */
        if (sine < AG_XFF_WALK_MIN_SIN)
            return AG_XFF_WALK_TANGENT;
        double hs = fmin(h, h0 * fmin(1.0, sine / EASE_SIN));
        int which = -1;
        const double to_side = step_to_side(&w, &cur, d, &which);
        if (to_side <= 1.5 * hs) {
            AG_XFF_WALK_PT end = cur;
            for (int k = 0; k < 2; ++k)
                for (int i = 0; i < 2; ++i)
                    uv_of(&end, k)[i] += to_side * d[k][i];
            double dP[3];
            if (meet_side(&w, which, &end)) {
                ag_v_sub(end.P, cur.P, dP, 3);
                double s2, d2[2][2];
                if (ag_v_dot(dP, cur.T, 3) >= 0 && ag_v_len(dP, 3) <= 2.0 * to_side + 10.0 * tol &&
                    tangent_at(&w, &end, cur.T, &s2, d2)) {
                    const int met = stop(ctx, &end, ag_v_len(dP, 3), &cur);
                    if (met < 0)
                        return AG_XFF_WALK_LOST;
                    if (!push(walk, &end))
                        return AG_XFF_WALK_MEMORY;
                    return met ? AG_XFF_WALK_MET : AG_XFF_WALK_SIDE;
                }
            }
            hs = fmin(hs, 0.5 * to_side);
        }
        AG_XFF_WALK_PT next = cur;
        double Q[3];
        for (int i = 0; i < 3; ++i)
            Q[i] = cur.P[i] + hs * cur.T[i];
        double s2 = 0.0, d2[2][2];
        int ok = ag_srf_srf_pt_refine(srfA, srfB, next.uvA, next.uvB, Q, cur.T, 1e-3 * tol) > 0 &&
                 tangent_at(&w, &next, cur.T, &s2, d2);
        if (ok) {
            /* A crossing over a crease of either surface (a knot where it
             * is only continuous) turns there at once: a step that short
             * which still lands on the crossing takes the turn. */
            double dQ[3];
            ag_v_sub(next.P, Q, dQ, 3);
            const double turn = ag_v_dot(next.T, cur.T, 3);
            ok = ag_v_len(dQ, 3) <= 0.25 * hs && (turn > MAX_TURN_COS || (hs <= CORNER_STEP * h0 && turn > 0));
        }
        if (!ok) {
            h = 0.5 * hs;
            if (h < h_min)
                return AG_XFF_WALK_LOST;
            continue;
        }
        const int met = stop(ctx, &next, hs, &cur);
        if (met < 0)
            return AG_XFF_WALK_LOST;
        if (!push(walk, &next))
            return AG_XFF_WALK_MEMORY;
        if (met)
            return AG_XFF_WALK_MET;
        cur = next;
        sine = s2;
        memcpy(d, d2, sizeof d2);
        h = fmin(h0, 1.5 * hs);
    }
    return AG_XFF_WALK_LOST;
}

/* The (u, v) tangents of a walk point on both surfaces; 0 when degenerate. */
static int uv_tangents(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_XFF_WALK_PT* p, double* dA, double* dB)
{
    AG_SURFACE* srf[2] = {srfA, srfB};
    double* out[2] = {dA, dB};
    for (int k = 0; k < 2; ++k) {
        double S[3], Su[3], Sv[3];
        const double* uv = uv_of(p, k);
        if (ag_eval_srf_d1(uv[0], uv[1], srf[k], S, Su, Sv) < 0 || !uv_tangent(Su, Sv, p->T, out[k]))
            return 0;
    }
    return 1;
}

AG_CURVE* ag_xff_walk_curve(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_XFF_WALK* walk, double tol)
{
    AG_UV_BOX box[2];
    AG_SURFACE* srf[2] = {srfA, srfB};
    for (int k = 0; k < 2; ++k) {
        double dom[4];
        if (ag_domain(srf[k], dom) < 0)
            return NULL;
        box[k] = (AG_UV_BOX){dom[0], dom[1], dom[2], dom[3]};
    }
    AG_CURVE* out = NULL;
    for (int i = 0; i + 1 < walk->n; ++i) {
        AG_XFF_WALK_PT* p = &walk->pts[i];
        AG_XFF_WALK_PT* q = &walk->pts[i + 1];
        double dA0[2], dB0[2], dA1[2], dB1[2], tols[3];
        AG_CURVE* piece[3] = {NULL, NULL, NULL};
        int r = -1;
        if (uv_tangents(srfA, srfB, p, dA0, dB0) && uv_tangents(srfA, srfB, q, dA1, dB1))
            r = ag_ssx_fit_segment(p->P, p->T, q->P, q->T, p->uvA, dA0, q->uvA, dA1, p->uvB, dB0, q->uvB, dB1, srfA,
                                   srfB, &box[0], &box[1], tol, &piece[0], &piece[1], &piece[2], &tols[0], &tols[1],
                                   &tols[2]);
        ag_free(&piece[1]);
        ag_free(&piece[2]);
        if (r != 0 || !piece[0]) {
            ag_free(&piece[0]);
            ag_free(&out);
            return NULL;
        }
        if (!out) {
            out = piece[0];
        } else {
            (void)ag_crv_join(out, piece[0]); /* two curves are relinked: no failure */
            ag_free(&piece[0]);
        }
    }
    return out;
}
