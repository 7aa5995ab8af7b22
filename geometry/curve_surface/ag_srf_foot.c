/* The foot point of a point on a surface: where P - S is perpendicular
 * to the surface, by a damped, bounded Newton iteration on the squared
 * distance, or through the parameter optimiser, which lets the parameters
 * cross spans and seams. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

#define STOP_TOL2 1e-12
#define NORMAL_TOL 1e-6

/* Returns 0 at a foot, 1 when it stops without one, -1 after ten steps and -2 when an evaluation
   fails. uv holds the last parameters on every return, but N is written and *r made nonzero only
   once the loop has converged. */
int ag_srf_foot_newton(AG_SURFACE* srf, const double* P, const double* start, const double* lo, const double* hi,
                       double* uv, double* S, double* N, double* r)
{
    double ur[2], vr[2], Sl[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3], prev[3], D[3];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, ur, vr);
    /* lo and hi may each be NULL on their own; the missing bound then comes from the domain. */
    double lou = lo ? lo[0] : ur[0], lov = lo ? lo[1] : vr[0], hiu = hi ? hi[0] : ur[1], hiv = hi ? hi[1] : vr[1];
    if (!S)
        S = Sl;
    *r = 0.0;
    double u = start[0], v = start[1], last = 1.0, before = 1.0;
    uv[0] = u, uv[1] = v;
    int i = 0;
    for (;; ++i) {
        if (ag_srf_eval_d2(u, v, srf, S, Su, Sv, Suu, Suv, Svv) < 0)
            return -2;
        ag_v_sub(S, P, D, 3);
        /* prev is unset on the first pass. The last test goes on while steps still shrink more
           than fourfold: after steps of 1e-4 and 1e-8 another is taken, since 1e-4 > 4e-8. */
        if (i >= 2 && ag_v_dist2(S, prev, 3) <= STOP_TOL2 && before <= 4.0 * last)
            break;
        if (i >= 10) {
            uv[0] = u, uv[1] = v;
            return -1;
        }
        /* With D = S - P, a, b and c are half the second derivatives of the squared distance, and
           fu and fv minus half its gradient. */
        double a = ag_v_dot(Su, Su, 3) + ag_v_dot(Suu, D, 3), b = ag_v_dot(Su, Sv, 3) + ag_v_dot(Suv, D, 3);
        double c = ag_v_dot(Sv, Sv, 3) + ag_v_dot(Svv, D, 3), fu = -ag_v_dot(Su, D, 3), fv = -ag_v_dot(Sv, D, 3);
        double x[2], nu = u, nv = v;
        if (ag_solve_2x2(x, a, b, fu, b, c, fv)) {
            /* A step that outgrew the one before halves the next: 0.1 then 0.3 gives h = 0.5. Both
               start at 1.0, so the first is full. */
            double h = last > before ? 0.5 : 1.0;
            nu = ag_clamp(u + h * x[0], lou, hiu);
            nv = ag_clamp(v + h * x[1], lov, hiv);
        } else if (srf->poleu && a != 0.0) {
            /* The pair is singular here, so one parameter moves by its own equation and the other
               stays. */
            nu = ag_clamp(u + fu / a, lou, hiu);
        } else if (srf->polev && c != 0.0) {
            nv = ag_clamp(v + fv / c, lov, hiv);
        } else {
            uv[0] = u, uv[1] = v;
            return 1;
        }
        ag_v_copy(S, prev, 3);
        before = last;
        last = fabs(nu - u) + fabs(nv - v);
        u = nu, v = nv;
        uv[0] = u, uv[1] = v;
    }
    uv[0] = u, uv[1] = v;
    double Nl[3], Pt[3];
    ag_v_cross(Su, Sv, Nl);
    if (ag_v_len(Nl, 3) >= NORMAL_TOL)
        (void)ag_v_unit(Nl, 3); /* its length is above the unit's tolerance */
    else if (ag_srf_pt_normal(u, v, srf, Pt, Nl) < 0)
        return -2;
    if (N)
        ag_v_copy(Nl, N, 3);
    double X[3];
    ag_v_cross(D, Nl, X);
    *r = ag_v_len(X, 3);
    /* *r is the part of D across the normal. A point beyond a bound ends clamped there with *r
       large, hence 1. */
    return ag_v_len_l1(D, 3) >= NORMAL_TOL && *r >= NORMAL_TOL ? 1 : 0;
}

int ag_srf_foot(AG_SURFACE* srf, const double* P, double* u, double* v, double* S)
{
    double lo[2] = {*srf->node0->u, *srf->node0->v}, hi[2] = {*srf->noden->u, *srf->noden->v};
    double start[2] = {*u, *v}, uv[2], N[3], r;
    /* *u and *v are overwritten whatever the result. */
    int res = ag_srf_foot_newton(srf, P, start, lo, hi, uv, S, N, &r);
    *u = uv[0], *v = uv[1];
    return res;
}

/* The optimiser's context: the record first, so that the callbacks reach
 * the rest through it. */
typedef struct FOOT_OPT {
    AG_PARAM_OPT opt;
    const double* P;
    /* du and dv pass from the evaluation to the step callback. */
    double du, dv, w;
} FOOT_OPT;

int ag_srf_foot_eval_cb(AG_PARAM_OPT* opt)
{
    FOOT_OPT* f = (FOOT_OPT*)opt;
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3], E[3];
    if (ag_srf_eval_d2(opt->u[0], opt->v[0], opt->srf[0], S, Su, Sv, Suu, Suv, Svv) < 0) {
        opt->error = 1;
        return -1;
    }
    ag_v_sub(f->P, S, E, 3);
    /* E is P - S, the reverse of D above, hence the minus signs. */
    double a = ag_v_dot(Su, Su, 3) - ag_v_dot(Suu, E, 3), b = ag_v_dot(Su, Sv, 3) - ag_v_dot(Suv, E, 3);
    double c = ag_v_dot(Sv, Sv, 3) - ag_v_dot(Svv, E, 3), g = a * c - b * b;
    double uu = ag_v_dot(Su, Su, 3), vv = ag_v_dot(Sv, Sv, 3);
    /* These are the divisors below; the negated tests also catch NaN. */
    if (g == 0.0 || !(uu > 0.0) || !(vv > 0.0)) {
        opt->error = 1;
        return -1;
    }
    double eu = ag_v_dot(E, Su, 3), ev = ag_v_dot(E, Sv, 3);
    f->du = (eu * c - b * ev) / g;
    f->dv = (a * ev - b * eu) / g;
    /* The sum of squared cosines between E and the two tangents, scaled by w; 1e-12 keeps it
       finite when P lies on the surface. */
    opt->value = (ev * ev / vv + eu * eu / uu) * f->w / (ag_v_len2(E, 3) + 1e-12);
    return 0;
}

int ag_srf_foot_step_cb(AG_PARAM_OPT* opt)
{
    FOOT_OPT* f = (FOOT_OPT*)opt;
    /* The target is not clamped, so it may leave the span. */
    opt->u_target[0] = opt->u[0] + f->du;
    opt->v_target[0] = opt->v[0] + f->dv;
    return 0;
}

int ag_srf_foot_opt(AG_SURFACE* srf, const double* P, double* u, double* v, double* S)
{
    static const int wrap = 1;
    /* The solver works on copies, so its failure leaves *u and *v untouched. */
    double ut = 0.0, vt = 0.0, uu = *u, vv = *v;
    AG_SURFACE* srfs[1] = {srf};
    FOOT_OPT f = {{0}, P, 0.0, 0.0, 1.0 / AG_XCS_SQRT_EPS};
    f.opt.n_srf = 1;
    f.opt.srf = srfs;
    f.opt.u_wrap = f.opt.v_wrap = &wrap;
    f.opt.u = &uu, f.opt.v = &vv;
    f.opt.u_target = &ut, f.opt.v_target = &vt;
    f.opt.step = ag_srf_foot_step_cb;
    f.opt.evaluate = ag_srf_foot_eval_cb;
    f.opt.max_iter = 20;
    f.opt.converged_evals = 2;
    int r = ag_param_opt_solve(&f.opt);
    if (r < 0)
        return -1;
    *u = uu, *v = vv;
    double Sl[3];
    if (ag_srf_eval_pt(uu, vv, srf, S ? S : Sl) < 0)
        return -1;
    return r;
}
