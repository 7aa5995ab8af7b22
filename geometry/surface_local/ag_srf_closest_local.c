/* Questions answered near a known foot point: the signed distance along
 * the normal, the distance to the normal line, projection from a guess
 * with the global search behind it, and the closest point on a curve that
 * runs in a surface's parameters. */
#include "geometry/ag_surface_closest.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Parameter distance (relative to the domain) within which a result is a
 * domain end or a pole. */
static const double END_TOL = 1e-10;

double ag_srf_closest_signed(AG_SURFACE* srf, const double* P, double* S, double* u, double* v, double tol, int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    *status = 0;
    double Q[3], N[3], X[3];
    if (!ag_srf_closest_param_in(srf, P, u, v, Q, tol)) {
        *status = 1;
        return 0.0;
    }
    int r = ag_srf_pt_normal_side(*u, *v, srf, 0, X, N);
    if (S)
        ag_v_copy(X, S, 3);
    if (r < 0) {
        *status = 2;
        return 0.0;
    }
    if (r == 1)
        *status = 3;
    double D[3];
    ag_v_sub(P, X, D, 3);
    return ag_v_dot(D, N, 3);
}

double ag_srf_pt_normal_offset(const double* P, AG_SURFACE* srf, const double* uv, double* S, double* N)
{
    double X[3] = {0.0, 0.0, 0.0}, M[3] = {0.0, 0.0, 0.0}, D[3], C[3];
    int r = ag_srf_pt_normal_side(uv[0], uv[1], srf, 0, X, M);
    if (S)
        ag_v_copy(X, S, 3);
    if (N)
        ag_v_copy(M, N, 3);
    ag_v_sub(P, X, D, 3);
    if (r != 0)
        return ag_v_len(D, 3);
    return ag_v_len(ag_v_cross(D, M, C), 3);
}

/* A closed direction's result that jumped across most of the domain from
 * the guess goes back to the guess's side of the seam. */
static double seam_side(double x, double guess, double lo, double hi)
{
    double L = hi - lo;
    if (fabs(x - guess) <= 0.6 * L)
        return x;
    if (x - lo <= 0.01 * L)
        return hi;
    if (hi - x <= 0.01 * L)
        return lo;
    return x;
}

int ag_srf_closest_param_guess(AG_SURFACE* srf, const double* P, int n, double* uv)
{
    if (!srf || !srf->node0 || !P || !uv || srf->dim != 3)
        return -1;
    double u0 = *srf->node0->u, u1 = *srf->noden->u, v0 = *srf->node0->v, v1 = *srf->noden->v;
    double g[2] = {0.0, 0.0}, Q[3];
    int solved = 0;
    if (n >= 1) {
        g[0] = uv[0], g[1] = uv[1];
        /* Open forms for the local solve, so that it never wraps across a
         * seam away from the guess. */
        int fu = srf->formu, fv = srf->formv;
        srf->formu = srf->formv = 0;
        double u = g[0], v = g[1];
        solved = ag_srf_closest_param_in(srf, P, &u, &v, Q, -1.0);
        srf->formu = fu;
        srf->formv = fv;
        if (solved)
            uv[0] = u, uv[1] = v;
    }
    if (!solved) {
        int status = 0;
        if (!ag_srf_closest_param(srf, P, uv, &status))
            return -1;
    }
    if (n > 0) {
        if (srf->formu > 0)
            uv[0] = seam_side(uv[0], g[0], u0, u1);
        if (srf->formv > 0)
            uv[1] = seam_side(uv[1], g[1], v0, v1);
    }
    double eu = (u1 - u0) * END_TOL, ev = (v1 - v0) * END_TOL;
    if (fabs(uv[0] - u0) <= eu)
        uv[0] = u0;
    else if (fabs(uv[1] - v0) <= ev)
        uv[1] = v0;
    if (fabs(uv[0] - u1) <= eu)
        uv[0] = u1;
    else if (fabs(uv[1] - v1) <= ev)
        uv[1] = v1;
    int pu = srf->poleu, pv = srf->polev;
    if (!pu && !pv)
        return 0;
    if ((pu == 1 || pu == 3) && fabs(uv[0] - u0) <= END_TOL)
        return 1;
    if ((pv == 2 || pv == 3) && fabs(uv[1] - v1) <= END_TOL)
        return 2;
    if ((pu == 2 || pu == 3) && fabs(uv[0] - u1) <= END_TOL)
        return 3;
    if ((pv == 1 || pv == 3) && fabs(uv[1] - v0) <= END_TOL)
        return 4;
    return 0;
}

/* ---- Closest point on a curve in the surface's parameters ------------------------------------- */

typedef struct {
    void* uvcrv;
    AG_SURFACE* srf;
    const double* P;
} composite;

/* X, X' and X'' of t -> srf(uvcrv(t)) by the chain rule; -1 when either
 * evaluation fails. */
static int composite_eval(const composite* c, double t, double* X, double* X1, double* X2)
{
    double w[3], w1[3], w2[3];
    if (ag_eval_d2(t, c->uvcrv, w, w1, w2) < 0)
        return -1;
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    if (ag_srf_eval_d2(w[0], w[1], c->srf, S, Su, Sv, Suu, Suv, Svv) < 0)
        return -1;
    double a = w1[0], b = w1[1];
    for (int i = 0; i < 3; ++i) {
        X[i] = S[i];
        X1[i] = Su[i] * a + Sv[i] * b;
        X2[i] = Suu[i] * a * a + 2.0 * Suv[i] * a * b + Svv[i] * b * b + Su[i] * w2[0] + Sv[i] * w2[1];
    }
    return 0;
}

/* (P - X).X' / |X'|: zero at a foot point, with the sign of f. */
static double normalized_foot(double t, void* data)
{
    const composite* c = data;
    double X[3], X1[3], X2[3], D[3];
    if (composite_eval(c, t, X, X1, X2) < 0)
        return 0.0;
    ag_v_sub(c->P, X, D, 3);
    double s = ag_v_len(X1, 3);
    return s > 0.0 ? ag_v_dot(D, X1, 3) / s : 0.0;
}

int ag_crv_on_srf_closest(void* uvcrv, AG_SURFACE* srf, const double* P, double tol, double* t, double* X)
{
    double dom[2];
    if (!uvcrv || !srf || !P || !t || ag_domain(uvcrv, dom) < 0)
        return -1;
    composite c = {uvcrv, srf, P};
    double tmin = dom[0], tmax = dom[1], damping = 0.0625, x = ag_clamp(*t, tmin, tmax);
    double pos_t = 0.0, neg_t = 0.0;
    int have_pos = 0, have_neg = 0, result = -1, done = 0;
    for (int it = 0; it < 9 && !done; ++it, damping *= 2.0) {
        double Xv[3], X1[3], X2[3], D[3];
        if (composite_eval(&c, x, Xv, X1, X2) < 0)
            return -1;
        ag_v_sub(P, Xv, D, 3);
        double speed2 = ag_v_dot(X1, X1, 3);
        double f = ag_v_dot(D, X1, 3), fp = ag_v_dot(D, X2, 3) - speed2;
        if (f >= 0.0 && !have_pos)
            have_pos = 1, pos_t = x;
        if (f <= 0.0 && !have_neg)
            have_neg = 1, neg_t = x;
        if (have_pos && have_neg) {
            double a = pos_t < neg_t ? pos_t : neg_t, b = pos_t < neg_t ? neg_t : pos_t;
            x = a == b ? a
                       : ag_zero_brent(a, b, normalized_foot(a, &c), normalized_foot(b, &c), tol > 0.0 ? tol : 1e-12,
                                       normalized_foot, &c);
            result = 0;
            done = 1;
            break;
        }
        if (!(fabs(fp) > 0.0))
            continue;
        double step = -f / fp;
        double next = ag_clamp(x + damping * step, tmin, tmax);
        if (next == x) {
            if ((x == tmin && step < 0.0) || (x == tmax && step > 0.0)) {
                result = 1;
            } else {
                /* Stalled inside the domain: the point moves no farther
                 * than the step would carry it along the curve, so a step
                 * shorter than tol in space is a foot point. */
                result = fabs(step) * sqrt(speed2) <= (tol > 0.0 ? tol : 1e-6) ? 0 : -1;
            }
            done = 1;
            break;
        }
        x = next;
    }
    if (!done)
        return -1;
    *t = x;
    if (X) {
        double X1[3], X2[3];
        if (composite_eval(&c, x, X, X1, X2) < 0)
            return -1;
    }
    return result;
}
