/* Newton iterations on trimming edges, each evaluating the edge through its
 * best description with two derivatives: the closest points of two edges,
 * a 3D point projected onto an edge, and the closest or tangent points of
 * an edge and a surface. They share one convergence rule (the points stop
 * moving and the steps stop shrinking fourfold) and one boundary rule (a
 * parameter pinned at the same end twice with a tiny step). */
#include <math.h>

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_uv_trim.h"

/* The edge's point and two derivatives at t; 0 when err was set. An edge
 * whose description cannot be evaluated answers without setting err: the
 * iteration would go on with points never written, so it is heard here. */
static int eval2(AG_TEDGE* te, double t, double (*out)[3], int* err)
{
    AG_CNODE nodes[3];
    (void)ag_cnode_link_array(nodes, out[0], 2, 3); /* answers the first node */
    int st = 0;
    if (ag_te_eval_derivs(t, 2, te, 0, nodes, NULL, NULL, NULL, NULL, &st, err) < 0 && !*err) {
        ag_call_error_fn(AG_TE_EVAL_ERR, 2, 0, 0, NULL);
        *err = 1;
    }
    return !*err;
}

static int edge_domain(AG_TEDGE* te, double* d)
{
    AG_CURVE* crv = ag_te_edge(te);
    return crv && ag_crv_get_domain(crv, d) == 0;
}

static int stalled(double step, double prev_step) { return 4.0 * step >= prev_step; }

void ag_te_te_closest(AG_TEDGE* teA, AG_TEDGE* teB, double* t, double* s, double* PA, double* PB, int* err)
{
    *err = 0;
    double dA[2], dB[2];
    if (!edge_domain(teA, dA) || !edge_domain(teB, dB))
        return;
    const double r2 = 0.25e-12;
    double tt = *t, ss = *s, prev_step = 5000.0, step = 1000.0, Ap[3] = {0}, Bp[3] = {0};
    double A[3][3], B[3][3];
    for (int it = 0; it < 10; ++it) {
        if (!eval2(teA, tt, A, err) || !eval2(teB, ss, B, err))
            return;
        if (it >= 1 && ag_v_dist2(A[0], Ap, 3) <= r2 && ag_v_dist2(B[0], Bp, 3) <= r2 && stalled(step, prev_step)) {
            *t = tt;
            *s = ss;
            if (PA)
                ag_v_copy(A[0], PA, 3);
            if (PB)
                ag_v_copy(B[0], PB, 3);
            return;
        }
        ag_v_copy(A[0], Ap, 3);
        ag_v_copy(B[0], Bp, 3);
        double d[3];
        ag_v_sub(A[0], B[0], d, 3);
        double a11 = ag_v_dot(A[1], A[1], 3) + ag_v_dot(d, A[2], 3), a12 = -ag_v_dot(A[1], B[1], 3);
        double a21 = -a12, a22 = ag_v_dot(d, B[2], 3) - ag_v_dot(B[1], B[1], 3);
        double r1 = -ag_v_dot(d, A[1], 3), rr2 = -ag_v_dot(d, B[1], 3);
        double D = a12 * a21, E = a11 * a22;
        if (!((fabs(D) + fabs(E)) * 0x1p-52 < fabs(E - D)))
            break;
        double det = E - D;
        double nt = ag_clamp(tt + (r1 * a22 - a12 * rr2) / det, dA[0], dA[1]);
        double ns = ag_clamp(ss + (a11 * rr2 - a21 * r1) / det, dB[0], dB[1]);
        prev_step = step;
        step = fabs(nt - tt) + fabs(ns - ss);
        tt = nt;
        ss = ns;
    }
    if (PA && eval2(teA, tt, A, err))
        ag_v_copy(A[0], PA, 3);
    if (PB && eval2(teB, ss, B, err))
        ag_v_copy(B[0], PB, 3);
    *t = tt;
    *s = ss;
}

/* Clamped into [lo, hi]: -1 at or below lo, 1 at or above hi (strict:
 * only beyond), else 0. */
static int clamp_flag(double* x, const double* range, int strict)
{
    if (strict ? *x < range[0] : *x <= range[0]) {
        *x = range[0];
        return -1;
    }
    if (strict ? *x > range[1] : *x >= range[1]) {
        *x = range[1];
        return 1;
    }
    return 0;
}

int ag_te_pt_project(const double* P, AG_TEDGE* te, int max_iter, const double* range, double* t, double* C, int* err)
{
    *err = 0;
    double prev_step = 1.0, step = 1.0, Cp[3] = {0}, E[3][3];
    int flag_prev = 0;
    for (int it = 0; it < max_iter; ++it) {
        if (!eval2(te, *t, E, err))
            return 0;
        ag_v_copy(E[0], C, 3);
        if (it >= 2 && ag_v_dist2(E[0], Cp, 3) <= 1e-12 && stalled(step, prev_step))
            return 1;
        ag_v_copy(E[0], Cp, 3);
        double d[3];
        ag_v_sub(E[0], P, d, 3);
        double g = ag_v_dot(E[1], E[1], 3), D = g + ag_v_dot(d, E[2], 3);
        if (D < 0.5 * g)
            D = 0.5 * g;
        if (D == 0.0)
            return 0;
        double nt = *t - ag_v_dot(d, E[1], 3) / D;
        int flag = clamp_flag(&nt, range, 0);
        prev_step = step;
        step = fabs(nt - *t);
        *t = nt;
        if (it >= 2 && flag && flag == flag_prev && step < 1e-8) {
            if (eval2(te, *t, E, err))
                ag_v_copy(E[0], C, 3);
            return 1;
        }
        flag_prev = flag;
    }
    return 0;
}

/* The shared iteration of the two edge/surface solvers; tangent selects
 * the first equation C' . (Su x Sv) = 0 instead of d . C' = 0. */
static int te_srf_solve(int tangent, AG_TEDGE* te, AG_SURFACE* srf, int max_iter, const double* t_range,
                        const double* u_range, const double* v_range, double* t, double* u, double* v, double* C,
                        double* S, int* err)
{
    *err = 0;
    double prev_step = 1.0, step = 1.0, Cp[3] = {0}, Sp[3] = {0}, E[3][3];
    int flags_prev[3] = {0, 0, 0};
    for (int it = 0; it < max_iter; ++it) {
        AG_SNODE_DERIV2 rec;
        AG_SNODE* g = ag_snode_deriv2_init(&rec);
        if (!eval2(te, *t, E, err))
            return 0;
        if (ag_srf_eval_derivs(*u, *v, 2, 2, srf, g) < 0)
            return 0;
        const double *S0 = g->Pw, *Su = g->unext->Pw, *Sv = g->vnext->Pw;
        const double *Suu = g->unext->unext->Pw, *Suv = g->unext->vnext->Pw, *Svv = g->vnext->vnext->Pw;
        ag_v_copy(E[0], C, 3);
        ag_v_copy(S0, S, 3);
        if (it >= 2 && ag_v_dist2(C, Cp, 3) <= 1e-12 && ag_v_dist2(S, Sp, 3) <= 1e-12 && !flags_prev[0] &&
            !flags_prev[1] && !flags_prev[2] && stalled(step, prev_step))
            return 1;
        ag_v_copy(C, Cp, 3);
        ag_v_copy(S, Sp, 3);
        double d[3], c1[3], c2[3], c3[3], f[3];
        ag_v_sub(E[0], S0, d, 3);
        if (tangent) {
            double N[3], a[3], b[3];
            ag_v_cross(Su, Sv, N);
            f[0] = ag_v_dot(E[1], N, 3);
            c1[0] = ag_v_dot(E[2], N, 3);
            ag_v_cross(Suu, Sv, a);
            ag_v_cross(Su, Suv, b);
            c2[0] = ag_v_dot(E[1], a, 3) + ag_v_dot(E[1], b, 3);
            ag_v_cross(Suv, Sv, a);
            ag_v_cross(Su, Svv, b);
            c3[0] = ag_v_dot(E[1], a, 3) + ag_v_dot(E[1], b, 3);
        } else {
            f[0] = ag_v_dot(d, E[1], 3);
            c1[0] = ag_v_dot(E[1], E[1], 3) + ag_v_dot(d, E[2], 3);
            c2[0] = -ag_v_dot(E[1], Su, 3);
            c3[0] = -ag_v_dot(E[1], Sv, 3);
        }
        double SuSv = ag_v_dot(Su, Sv, 3);
        f[1] = ag_v_dot(d, Su, 3);
        c1[1] = ag_v_dot(E[1], Su, 3);
        c2[1] = ag_v_dot(d, Suu, 3) - ag_v_dot(Su, Su, 3);
        c3[1] = ag_v_dot(d, Suv, 3) - SuSv;
        f[2] = ag_v_dot(d, Sv, 3);
        c1[2] = ag_v_dot(E[1], Sv, 3);
        c2[2] = ag_v_dot(d, Suv, 3) - SuSv;
        c3[2] = ag_v_dot(d, Svv, 3) - ag_v_dot(Sv, Sv, 3);
        double r[3] = {-f[0], -f[1], -f[2]}, x[3], det = 0.0;
        if (ag_solve_3x3(c1, c2, c3, r, x, &det) != 0)
            return 0;
        double nt = *t + x[0], nu = *u + x[1], nv = *v + x[2];
        int flags[3] = {clamp_flag(&nt, t_range, 0), clamp_flag(&nu, u_range, 1), clamp_flag(&nv, v_range, 0)};
        prev_step = step;
        step = fabs(nt - *t) + fabs(nu - *u) + fabs(nv - *v);
        *t = nt;
        *u = nu;
        *v = nv;
        if (it >= 2 && (flags[0] || flags[1] || flags[2]) && step < 1e-8 && flags[0] == flags_prev[0] &&
            flags[1] == flags_prev[1] && flags[2] == flags_prev[2]) {
            /* The free side projected onto the pinned one; a projection
             * that does not converge, or a point that cannot be evaluated,
             * leaves no pair of closest points: failed. */
            if (flags[0]) {
                double Q[3];
                if (!eval2(te, *t, E, err))
                    return 0;
                ag_v_copy(E[0], C, 3);
                if (!ag_srf_closest_param_in(srf, C, u, v, Q, 1e-6))
                    return 0;
                *u = ag_clamp(*u, u_range[0], u_range[1]);
                *v = ag_clamp(*v, v_range[0], v_range[1]);
                if (ag_srf_eval_pt(*u, *v, srf, S) < 0)
                    return 0;
            } else if (ag_srf_eval_pt(*u, *v, srf, S) < 0 || ag_te_pt_project(S, te, 10, t_range, t, C, err) != 1) {
                return 0;
            }
            return -1;
        }
        for (int k = 0; k < 3; ++k)
            flags_prev[k] = flags[k];
    }
    return 0;
}

int ag_te_srf_closest(AG_TEDGE* te, AG_SURFACE* srf, int max_iter, const double* t_range, const double* u_range,
                      const double* v_range, double* t, double* u, double* v, double* C, double* S, int* err)
{
    return te_srf_solve(0, te, srf, max_iter, t_range, u_range, v_range, t, u, v, C, S, err);
}

int ag_te_srf_tangent_pt(AG_TEDGE* te, AG_SURFACE* srf, int max_iter, const double* t_range, const double* u_range,
                         const double* v_range, double* t, double* u, double* v, double* C, double* S, int* err)
{
    return te_srf_solve(1, te, srf, max_iter, t_range, u_range, v_range, t, u, v, C, S, err);
}
