/* Generic entries for two-parameter objects: points and partials from
 * quadrant 1, unit normals from a chosen quadrant (with the second-order
 * limit where the first partials degenerate), span counts and breakpoints. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Puts separate output arguments into the pointer array that ag_eval_srf fills, ordered by
   derivative order: 1, 3, 6 or 10 vectors for orders 0 to 3. A negative result means failure. The
   normal routines share one worker, which turns to second partials where the first ones give no
   reliable normal. */
int ag_eval_srf_pt(double u, double v, void* ob, double* P)
{
    double* out[1] = {P};
    return ag_eval_srf(u, v, ob, 1, 0, out);
}

int ag_eval_srf_d1(double u, double v, void* ob, double* P, double* Su, double* Sv)
{
    double* out[3] = {P, Su, Sv};
    return ag_eval_srf(u, v, ob, 1, 1, out);
}

int ag_eval_srf_d2(double u, double v, void* ob, double* P, double* Su, double* Sv, double* Suu, double* Suv,
                   double* Svv)
{
    double* out[6] = {P, Su, Sv, Suu, Suv, Svv};
    return ag_eval_srf(u, v, ob, 1, 2, out);
}

int ag_eval_srf_d3(double u, double v, void* ob, double** out) { return ag_eval_srf(u, v, ob, 1, 3, out); }

int ag_n_spans_uv(void* ob, int* nu, int* nv) { return ag_n_spans2(ob, nu, nv); }
int ag_breaks_uv(void* ob, double* u, double* v) { return ag_breaks2(ob, u, v); }

/* Within the parameter tolerance of an edge the surface marks as a pole. */
static int on_pole(void* ob, double u, double v)
{
    /* The pole flags exist only on surfaces; in each flag word bit 1 marks the low edge and bit 2
       the high one. */
    if (ag_type(ob) != AG_SURFACE_ID)
        return 0;
    AG_SURFACE* srf = ob;
    double tol = ag_tol.param;
    return ((srf->polev & 1) && fabs(v - *srf->node0->v) <= tol) ||
           ((srf->polev & 2) && fabs(v - *srf->noden->v) <= tol) ||
           ((srf->poleu & 1) && fabs(u - *srf->node0->u) <= tol) ||
           ((srf->poleu & 2) && fabs(u - *srf->noden->u) <= tol);
}

/* Returns 0 for the ordinary normal, 1 for the limit normal and -1 on failure. P, Su and Sv may be
   null, N may not; those given can already be written when -1 comes back. */
int ag_srf_normal_side(double u, double v, void* ob, int quadrant, double* P, double* Su, double* Sv, double* N)
{
    if (quadrant < 1 || quadrant > 4)
        quadrant = 1;
    double t[6][3];
    double* out[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    if (ag_dim(ob) != 3 || ag_eval_srf(u, v, ob, quadrant, 1, out) < 0)
        return -1;
    if (P)
        ag_v_copy(t[0], P, 3);
    if (Su)
        ag_v_copy(t[1], Su, 3);
    if (Sv)
        ag_v_copy(t[2], Sv, 3);
    int result = 0;
    /* A marked pole takes the limit even if the cross product passes, because a tangent that
       should vanish there may survive as rounding noise. */
    if (ag_v_cross_check(t[1], t[2], N) || on_pole(ob, u, v)) {
        /* The derivative of Su x Sv along the direction into the quadrant. */
        if (ag_eval_srf(u, v, ob, quadrant, 2, out) < 0)
            return -1;
        double d[4];
        if (ag_domain(ob, d) < 0)
            return -1;
        double tol = ag_tol.param;
        /* An edge of the domain overrides the quadrant, so the step points inward: at the high u
           edge su is -1 even for quadrant 1. The sign matters because it sets the side of the
           limit normal. */
        double su = fabs(u - d[0]) <= tol              ? 1.0
                    : fabs(u - d[2]) <= tol            ? -1.0
                    : (quadrant == 1 || quadrant == 4) ? 1.0
                                                       : -1.0;
        double sv = fabs(v - d[1]) <= tol              ? 1.0
                    : fabs(v - d[3]) <= tol            ? -1.0
                    : (quadrant == 1 || quadrant == 2) ? 1.0
                                                       : -1.0;
        /* Product rule: a and b are the changes of Su and Sv along the step, and N = a x Sv + Su x
           b. For (u cos v, u sin v, 0) at u = v = 0, Sv is zero, Su = (1, 0, 0) and b = (0, 1, 0),
           so N = (0, 0, 1). */
        double a[3], b[3], x[3], y[3];
        ag_v_lin_comb(su, t[3], sv, t[4], a, 3);
        ag_v_lin_comb(su, t[4], sv, t[5], b, 3);
        ag_v_cross(a, t[2], x);
        ag_v_cross(t[1], b, y);
        ag_v_add(x, y, N, 3);
        result = 1;
    }
    /* If the first-order term vanishes too, there is no direction to scale and the call fails. */
    return ag_v_unit(N, 3) == 0 ? -1 : result;
}

int ag_srf_pt_normal_side(double u, double v, void* ob, int quadrant, double* P, double* N)
{
    return ag_srf_normal_side(u, v, ob, quadrant, P, NULL, NULL, N);
}

int ag_srf_unit_normal_side(double u, double v, void* ob, int quadrant, double* N)
{
    return ag_srf_normal_side(u, v, ob, quadrant, NULL, NULL, NULL, N);
}
