/* Two surfaces' common point in a given plane, by moving both (u, v) to
 * where the two tangent planes and that plane meet: a crease edge's 3D
 * curve lies only near both surfaces, and projecting its point onto each
 * surface alone gives two different points. */
#include <math.h>

#include "geometry/ag_srf_srf_refine.h"
#include "geometry/surfaces/ag_srf_internal.h"

enum { MAX_STEPS = 17 };

/* Below this sine two planes count as parallel. */
#define PARALLEL_SIN 1e-12

typedef struct SIDE {
    AG_SURFACE* srf;
    double* uv;
    double S[3], Su[3], Sv[3], n[3];
    double lo[2], hi[2];
} SIDE;

static int side_eval(SIDE* s)
{
    if (ag_srf_eval_d1(s->uv[0], s->uv[1], s->srf, s->S, s->Su, s->Sv) < 0)
        return 0;
    ag_v_cross(s->Su, s->Sv, s->n);
    return ag_v_unit(s->n, 3) == 0 ? 0 : 1;
}

/* The (u, v) step whose first-order image is the move to X, least squares
 * on the tangent plane; the result kept in the domain. */
static int side_move(SIDE* s, const double* X)
{
    double d[3], x[2];
    ag_v_sub(X, s->S, d, 3);
    double a = ag_v_dot(s->Su, s->Su, 3), b = ag_v_dot(s->Su, s->Sv, 3), c = ag_v_dot(s->Sv, s->Sv, 3);
    if (!ag_solve_2x2(x, a, b, ag_v_dot(d, s->Su, 3), b, c, ag_v_dot(d, s->Sv, 3)))
        return 0;
    for (int i = 0; i < 2; ++i) {
        double w = s->uv[i] + x[i];
        s->uv[i] = w < s->lo[i] ? s->lo[i] : w > s->hi[i] ? s->hi[i] : w;
    }
    return 1;
}

int ag_srf_srf_pt_refine(AG_SURFACE* srfA, AG_SURFACE* srfB, double* uvA, double* uvB, const double* P, const double* T,
                         double tol)
{
    if (!srfA || !srfB || !uvA || !uvB || !P || !T || srfA->dim != 3 || srfB->dim != 3)
        return -3;
    SIDE side[2] = {{.srf = srfA, .uv = uvA}, {.srf = srfB, .uv = uvB}};
    for (int k = 0; k < 2; ++k) {
        double u[2], v[2];
        if (ag_srf_domain(side[k].srf, u, v) != 0)
            return -3;
        side[k].lo[0] = u[0];
        side[k].hi[0] = u[1];
        side[k].lo[1] = v[0];
        side[k].hi[1] = v[1];
    }
    double t[3] = {T[0], T[1], T[2]};
    if (ag_v_unit(t, 3) == 0)
        return -2;
    for (int step = 1; step <= MAX_STEPS; ++step) {
        if (!side_eval(&side[0]) || !side_eval(&side[1]))
            return -3;
        double D[3], BxT[3], TxA[3];
        ag_v_cross(side[0].n, side[1].n, D);
        double sine = ag_v_len(D, 3);
        if (sine < PARALLEL_SIN)
            return -1;
        double det = ag_v_dot(D, t, 3);
        if (fabs(det) < PARALLEL_SIN * sine)
            return -2;
        /* The point of the three planes n_A.X = n_A.S_A, n_B.X = n_B.S_B
         * and t.X = t.P. */
        ag_v_cross(side[1].n, t, BxT);
        ag_v_cross(t, side[0].n, TxA);
        double a = ag_v_dot(side[0].n, side[0].S, 3), b = ag_v_dot(side[1].n, side[1].S, 3), c = ag_v_dot(t, P, 3);
        double X[3];
        for (int i = 0; i < 3; ++i)
            X[i] = (a * BxT[i] + b * TxA[i] + c * D[i]) / det;
        int close = ag_v_dist(X, side[0].S, 3) <= tol && ag_v_dist(X, side[1].S, 3) <= tol;
        /* One more move after the point is within tol: the steps converge
         * fast, and the last one costs little. */
        if (!side_move(&side[0], X) || !side_move(&side[1], X))
            return -3;
        if (close)
            return step;
    }
    return 0;
}
