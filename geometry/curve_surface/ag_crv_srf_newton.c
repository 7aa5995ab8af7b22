/* Newton iterations on a spline and a surface: polishing a meeting point
 * (t, u, v) inside parameter boxes, alternating closest-point steps, and
 * a touching point where the curve's tangent lies in the tangent plane. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

/* Each solver evaluates curve and surface together through eval_cs, solves for a parameter step
   and evaluates again. ag_crv_srf_newton and ag_x_bs_srf_touch move t, u and v in place through
   take_step, which keeps them in their boxes, and return 1 for success, 0 for failure and -1 when
   stuck against a bound; the parameters may have changed in all three cases. ag_bs_srf_refine also
   serves as the fallback of the touching search where its linear system is singular. */
#define MOVE_TOL2 1e-14
#define STALL_TOL 1e-8

/* Curve and surface values at (t, u, v). */
typedef struct CS_EVAL {
    double C[3], C1[3], C2[3];
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
} CS_EVAL;

static int eval_cs(AG_SPLINE* bs, AG_SURFACE* srf, double t, double u, double v, CS_EVAL* e)
{
    if (ag_bs_eval_d2(t, bs, e->C, e->C1, e->C2) < 0)
        return 0;
    return ag_srf_eval_d2(u, v, srf, e->S, e->Su, e->Sv, e->Suu, e->Suv, e->Svv) >= 0;
}

/* The clamps of the last two steps and their lengths. */
typedef struct STEP_STATE {
    /* Each flag is -1, 0 or 1 as clamp_flag returns it, in the order t, u, v; pflags holds those
       of the step before. */
    int flags[3], pflags[3], clamped;
    /* Sums of the absolute moves in t, u and v, taken after clamping. */
    double last, before;
} STEP_STATE;

/* x clamped to [b[0], b[1]]: -1 at the lower bound, 1 the upper, 0. */
static int clamp_flag(double* x, const double* b)
{
    if (*x < b[0]) {
        *x = b[0];
        return -1;
    }
    if (*x > b[1]) {
        *x = b[1];
        return 1;
    }
    return 0;
}

/* Moves to the clamped (nt, nu, nv); 1 when the iteration (from its
 * fourth step) keeps pressing against the same sides without moving. */
static int take_step(STEP_STATE* st, int i, double nt, double nu, double nv, const double* tb, const double* ub,
                     const double* vb, double* t, double* u, double* v)
{
    st->flags[0] = clamp_flag(&nt, tb);
    st->flags[1] = clamp_flag(&nu, ub);
    st->flags[2] = clamp_flag(&nv, vb);
    st->clamped = st->flags[0] || st->flags[1] || st->flags[2];
    st->before = st->last;
    /* A step that the box swallows counts as no move: at t = 1 with upper bound 1, a target of 1.3
       adds 0. */
    st->last = fabs(nt - *t) + fabs(nu - *u) + fabs(nv - *v);
    *t = nt, *u = nu, *v = nv;
    /* The flags must match those of the last step, since a change of side still counts as
       progress. */
    int stuck = i >= 3 && st->clamped && st->last < STALL_TOL && st->flags[0] == st->pflags[0] &&
                st->flags[1] == st->pflags[1] && st->flags[2] == st->pflags[2];
    for (int k = 0; k < 3; ++k)
        st->pflags[k] = st->flags[k];
    return stuck;
}

/* Solves D . C' = D . Su = D . Sv = 0 with D = C - S, the conditions for a stationary distance,
   and only then asks whether that distance is within x. So it can settle on a near miss and return
   0. k limits the number of steps. */
int ag_crv_srf_newton(AG_SPLINE* bs, AG_SURFACE* srf, double x, int k, const double* tb, const double* ub,
                      const double* vb, double* t, double* u, double* v, double* S)
{
    CS_EVAL e, prev;
    STEP_STATE st = {{0, 0, 0}, {0, 0, 0}, 0, 1.0, 1.0};
    int have_prev = 0;
    double x2 = x * x;
    for (int i = 0; i < k; ++i) {
        if (!eval_cs(bs, srf, *t, *u, *v, &e))
            return 0;
        /* The first five passes leave out the second derivatives, which can mislead far from the
           solution; later ones use the full Newton matrix. */
        int second = i >= 5;
        /* Small moves alone do not end the search: it goes on while steps still shrink by more
           than a factor of four. Lengths 8e-9 then 1e-9 continue, 8e-9 then 3e-9 stop. A clamped
           step never counts as converged. */
        if (i >= 2 && !st.clamped && have_prev && ag_v_dist2(e.C, prev.C, 3) <= MOVE_TOL2 &&
            ag_v_dist2(e.S, prev.S, 3) <= MOVE_TOL2 && st.before <= 4.0 * st.last) {
            if (S)
                ag_v_copy(e.S, S, 3);
            return ag_v_dist2(e.C, e.S, 3) <= x2;
        }
        double D[3];
        ag_v_sub(e.C, e.S, D, 3);
        double cu = ag_v_dot(e.C1, e.Su, 3), cv = ag_v_dot(e.C1, e.Sv, 3), uv = ag_v_dot(e.Su, e.Sv, 3);
        double uu = ag_v_dot(e.Su, e.Su, 3), vv = ag_v_dot(e.Sv, e.Sv, 3);
        /* c0, c1 and c2 are the columns for t, u and v. The minus signs come from S entering D
           negatively. */
        double c0[3] = {ag_v_dot(e.C1, e.C1, 3) + (second ? ag_v_dot(D, e.C2, 3) : 0.0), cu, cv};
        double c1[3] = {-cu, -uu + (second ? ag_v_dot(D, e.Suu, 3) : 0.0),
                        -uv + (second ? ag_v_dot(D, e.Suv, 3) : 0.0)};
        double c2[3] = {-cv, c1[2], -vv + (second ? ag_v_dot(D, e.Svv, 3) : 0.0)};
        double rhs[3] = {-ag_v_dot(D, e.C1, 3), -ag_v_dot(D, e.Su, 3), -ag_v_dot(D, e.Sv, 3)}, d[3], det;
        prev = e;
        have_prev = 1;
        /* A singular system is forgiven only at the starting point, which may lie where one
           surface derivative vanishes, as at a pole. The vanishing direction is then held fixed,
           and t and the other parameter are solved from the two remaining equations. */
        if (ag_solve_3x3(c0, c1, c2, rhs, d, &det) != 0) {
            if (i > 0)
                return 0;
            double x01[2];
            int ok = 0;
            if ((uu < AG_XCS_TEN_EPS || uu < 1e-14) && !(vv < AG_XCS_TEN_EPS || vv < 1e-14)) {
                ok = ag_solve_2x2(x01, c0[0], c2[0], rhs[0], c0[2], c2[2], rhs[2]);
                d[0] = x01[0], d[1] = 0.0, d[2] = x01[1];
            } else if ((vv < AG_XCS_TEN_EPS || vv < 1e-14) && !(uu < AG_XCS_TEN_EPS || uu < 1e-14)) {
                ok = ag_solve_2x2(x01, c0[0], c1[0], rhs[0], c0[1], c1[1], rhs[1]);
                d[0] = x01[0], d[1] = x01[1], d[2] = 0.0;
            }
            /* Nothing has moved, so the next pass, if k allows one, meets the same singular system
               and returns 0. */
            if (!ok)
                continue;
        }
        /* Half steps at the start and at the first use of second derivatives, where the prediction
           is least reliable. */
        double f = i == 0 || i == 5 ? 0.5 : 1.0;
        if (take_step(&st, i, *t + f * d[0], *u + f * d[1], *v + f * d[2], tb, ub, vb, t, u, v))
            return -1;
    }
    /* The last step has not been evaluated yet. With k at 0 there is no earlier point to compare
       with, so the result is 0 though S is still filled. */
    if (!eval_cs(bs, srf, *t, *u, *v, &e))
        return 0;
    if (S)
        ag_v_copy(e.S, S, 3);
    return have_prev && ag_v_dist2(e.C, prev.C, 3) <= MOVE_TOL2 && ag_v_dist2(e.S, prev.S, 3) <= MOVE_TOL2 &&
           ag_v_dist2(e.C, e.S, 3) <= x2;
}

/* Each round moves t towards the surface point held fixed, then u and v towards the new curve
   point. The outputs are written only on success, and 1 says that the rounds ran through, not that
   the points meet: the caller must check the distance. */
int ag_bs_srf_refine(AG_SPLINE* bs, AG_SURFACE* srf, int n, const double* tb, const double* ub, const double* vb,
                     double t, double u, double v, double* t_out, double* u_out, double* v_out, double* S)
{
    CS_EVAL e;
    int ok = eval_cs(bs, srf, t, u, v, &e);
    for (int c = 0; c < n && ok; ++c) {
        double q[3];
        ag_v_sub(e.S, e.C, q, 3);
        /* The negated second derivative of half the squared distance in t; where it is zero, t
           keeps its value for this round. */
        double den = ag_v_dot(q, e.C2, 3) - ag_v_dot(e.C1, e.C1, 3);
        if (den != 0.0)
            t = ag_clamp(t - ag_v_dot(q, e.C1, 3) / den, tb[0], tb[1]);
        /* The surface step below needs the curve point at the new t. */
        if (!eval_cs(bs, srf, t, u, v, &e))
            return 0;
        ag_v_sub(e.S, e.C, q, 3);
        double a = ag_v_dot(e.Su, e.Su, 3) + ag_v_dot(e.Suu, q, 3), b = ag_v_dot(e.Su, e.Sv, 3) + ag_v_dot(e.Suv, q, 3);
        double cc = ag_v_dot(e.Sv, e.Sv, 3) + ag_v_dot(e.Svv, q, 3), det = a * cc - b * b;
        /* A nearly singular 2x2 system gives no usable step in u and v. */
        if (fabs(det) < 1e-24)
            return 0;
        double ru = -ag_v_dot(e.Su, q, 3), rv = -ag_v_dot(e.Sv, q, 3);
        u = ag_clamp(u + (ru * cc - b * rv) / det, ub[0], ub[1]);
        v = ag_clamp(v + (a * rv - b * ru) / det, vb[0], vb[1]);
        ok = eval_cs(bs, srf, t, u, v, &e);
    }
    if (!ok)
        return 0;
    *t_out = t, *u_out = u, *v_out = v;
    if (S)
        ag_v_copy(e.S, S, 3);
    return 1;
}

/* Replaces the condition D . C' = 0 by C' . N = 0, so it seeks a tangent direction lying in the
   tangent plane. The final answer rests on the distance against tol alone. */
int ag_x_bs_srf_touch(AG_SPLINE* bs, AG_SURFACE* srf, double tol, int iters, const double* tb, const double* ub,
                      const double* vb, double* t, double* u, double* v, double* S)
{
    CS_EVAL e, prev;
    STEP_STATE st = {{0, 0, 0}, {0, 0, 0}, 0, 1.0, 1.0};
    for (int i = 0; i < iters; ++i) {
        if (!eval_cs(bs, srf, *t, *u, *v, &e))
            return 0;
        /* prev is first read at i = 2, after earlier passes have set it. */
        if (i >= 2 && !st.clamped && ag_v_dist2(e.C, prev.C, 3) < 1e-12 && ag_v_dist2(e.S, prev.S, 3) < 1e-12 &&
            st.last >= 0.25 * st.before)
            break;
        prev = e;
        double N[3], D[3], a[3], b[3], w[3];
        ag_v_cross(e.Su, e.Sv, N);
        /* N is left at its natural length, so its derivatives below are plain sums of cross
           products. */
        ag_v_sub(e.C, e.S, D, 3);
        /* Columns t, u, v of the Jacobian of (C'.N, D.Su, D.Sv). */
        ag_v_cross(e.Suu, e.Sv, a), ag_v_cross(e.Su, e.Suv, b), ag_v_add(a, b, w, 3);
        double F1u = ag_v_dot(e.C1, w, 3);
        ag_v_cross(e.Suv, e.Sv, a), ag_v_cross(e.Su, e.Svv, b), ag_v_add(a, b, w, 3);
        double F1v = ag_v_dot(e.C1, w, 3);
        double uv = ag_v_dot(e.Su, e.Sv, 3);
        double c0[3] = {ag_v_dot(e.C2, N, 3), ag_v_dot(e.C1, e.Su, 3), ag_v_dot(e.C1, e.Sv, 3)};
        double c1[3] = {F1u, ag_v_dot(D, e.Suu, 3) - ag_v_dot(e.Su, e.Su, 3), ag_v_dot(D, e.Suv, 3) - uv};
        double c2[3] = {F1v, ag_v_dot(D, e.Suv, 3) - uv, ag_v_dot(D, e.Svv, 3) - ag_v_dot(e.Sv, e.Sv, 3)};
        double rhs[3] = {-ag_v_dot(e.C1, N, 3), -ag_v_dot(D, e.Su, 3), -ag_v_dot(D, e.Sv, 3)}, d[3], det;
        double nt, nu, nv;
        if (ag_solve_3x3(c0, c1, c2, rhs, d, &det) != 0) {
            /* Five alternating rounds supply a target instead; it goes through take_step like a
               Newton step, so the stall test still applies. */
            if (!ag_bs_srf_refine(bs, srf, 5, tb, ub, vb, *t, *u, *v, &nt, &nu, &nv, NULL))
                return 0;
        } else {
            nt = *t + d[0], nu = *u + d[1], nv = *v + d[2];
        }
        if (take_step(&st, i, nt, nu, nv, tb, ub, vb, t, u, v))
            return -1;
    }
    if (!eval_cs(bs, srf, *t, *u, *v, &e))
        return 0;
    if (S)
        ag_v_copy(e.S, S, 3);
    return ag_v_dist(e.C, e.S, 3) <= tol;
}
