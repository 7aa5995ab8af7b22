/* Derivatives of curves that a surface makes from other curves: the foot
 * points of a space curve projected onto the surface, the intersection
 * curve of two surfaces restated in a reference curve's parameter, and
 * the parameter-space derivatives of a point's projection. */
#include "geometry/ag_curve.h"
#include "geometry/ag_deriv_series.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_local.h"
#include "geometry/surfaces/ag_srf_internal.h"

#define MAX_PROJ_ORDER 3

/* Derivatives along (u(t), v(t)) of the surface and of its first partials,
 * orders 0..n. */
static void along(AG_CNODE* uv, AG_SNODE* grid, int n, double (*S)[3], double (*Su)[3], double (*Sv)[3])
{
    AG_CNODE nodes[3][MAX_PROJ_ORDER + 2];
    ag_srf_crv_derivs(uv, grid, ag_cnode_link_array(nodes[0], S[0], n, 3), n, 3);
    ag_srf_crv_derivs(uv, grid->unext, ag_cnode_link_array(nodes[1], Su[0], n, 3), n, 3);
    ag_srf_crv_derivs(uv, grid->vnext, ag_cnode_link_array(nodes[2], Sv[0], n, 3), n, 3);
}

void ag_srf_proj_crv_derivs(AG_CNODE* C, AG_SNODE* grid, AG_CNODE* uv_out, AG_CNODE* D, AG_CNODE* E, int n)
{
    if (n < 0 || !C || !grid)
        return;
    if (n > MAX_PROJ_ORDER)
        n = MAX_PROJ_ORDER;
    double uv[MAX_PROJ_ORDER + 1][2] = {{0}}, c[MAX_PROJ_ORDER + 1][3];
    double S[MAX_PROJ_ORDER + 1][3], Su[MAX_PROJ_ORDER + 1][3], Sv[MAX_PROJ_ORDER + 1][3], R[MAX_PROJ_ORDER + 1][3];
    AG_CNODE uvn[MAX_PROJ_ORDER + 2];
    AG_CNODE* uvl = ag_cnode_link_array(uvn, uv[0], n, 2);
    for (int k = 0; k <= n; ++k)
        ag_v_copy(ag_dser_nth(C, k)->Pw, c[k], 3);
    const double *S0 = grid->Pw, *S_u = grid->unext->Pw, *S_v = grid->vnext->Pw;
    const double *S_uu = grid->unext->unext->Pw, *S_uv = grid->unext->vnext->Pw, *S_vv = grid->vnext->vnext->Pw;
    double R0[3];
    ag_v_sub(S0, c[0], R0, 3);
    /* (S - C).S_u and (S - C).S_v stay 0 along the curve. Differentiated k
     * times, the unknowns (u^(k), v^(k)) enter through R^(k) and S_u^(k),
     * S_v^(k) with the same matrix H at every order; the rest is known. */
    double h11 = ag_v_dot(S_u, S_u, 3) + ag_v_dot(R0, S_uu, 3), h12 = ag_v_dot(S_u, S_v, 3) + ag_v_dot(R0, S_uv, 3);
    double h22 = ag_v_dot(S_v, S_v, 3) + ag_v_dot(R0, S_vv, 3);
    for (int k = 1; k <= n; ++k) {
        uv[k][0] = uv[k][1] = 0.0;
        along(uvl, grid, k, S, Su, Sv);
        for (int j = 0; j <= k; ++j)
            ag_v_sub(S[j], c[j], R[j], 3);
        double r1 = 0.0, r2 = 0.0;
        for (int j = 0; j <= k; ++j) {
            double b = ag_binom(k, j);
            r1 += b * ag_v_dot(R[j], Su[k - j], 3);
            r2 += b * ag_v_dot(R[j], Sv[k - j], 3);
        }
        /* A singular H gives zero steps (the solve writes them). */
        (void)ag_solve_2x2(uv[k], h11, h12, -r1, h12, h22, -r2);
    }
    along(uvl, grid, n, S, Su, Sv);
    for (int k = 0; k <= n; ++k) {
        ag_v_sub(S[k], c[k], R[k], 3);
        if (uv_out && k >= 1)
            ag_v_copy(uv[k], ag_dser_nth(uv_out, k)->Pw, 2);
        if (D)
            ag_v_add(R[k], c[k], ag_dser_nth(D, k)->Pw, 3);
        if (E)
            ag_v_copy(R[k], ag_dser_nth(E, k)->Pw, 3);
    }
}

void ag_x_srf_srf_derivs_on(AG_SNODE* A, AG_SNODE* B, AG_CNODE* Q, AG_CNODE* D, int n, int* err)
{
    *err = 0;
    if (n > 2) {
        *err = 2;
        return;
    }
    if (n < 0)
        return;
    double c[3][3];
    AG_CNODE nodes[3];
    AG_CNODE* C = ag_cnode_link_array(nodes, c[0], n, 3);
    ag_x_srf_srf_derivs(A, B, C, ag_dser_nth(Q, 1)->Pw, n, err);
    if (*err)
        return;
    /* The normal-plane correspondence (C(s) - Q(t)).Q'(t) = 0 moves the
     * curve onto Q's parameter. */
    ag_foot_derivs(C, Q, D, n, 3, 1, err);
}

/* The projection's (u, v) refined along the parameter curve by Newton
 * steps on (P - S).T = 0; 0 when the curve gives no start. */
static int refine_on_pcurve(void* pcrv, AG_SURFACE* srf, const double* P, double* uv)
{
    double t, dom[2];
    if (ag_closest_param_guess(pcrv, uv, 0, &t) != 0 || ag_domain(pcrv, dom) < 0)
        return 0;
    double stop = fmax((dom[1] - dom[0]) * 1e-6, 1e-10);
    t = fmin(fmax(t, dom[0]), dom[1]);
    for (int i = 0; i < 10; ++i) {
        double c[3], dc[3], S[3], Su[3], Sv[3], T[3], d[3];
        if (ag_eval_d1(t, pcrv, c, dc) < 0 || ag_eval_srf_d1(c[0], c[1], srf, S, Su, Sv) < 0)
            return 0;
        ag_v_lin_comb(dc[0], Su, dc[1], Sv, T, 3);
        double TT = ag_v_dot(T, T, 3);
        if (!(TT > 0.0))
            break;
        ag_v_sub(P, S, d, 3);
        double step = ag_v_dot(d, T, 3) / TT;
        t = fmin(fmax(t + step, dom[0]), dom[1]);
        if (i > 0 && fabs(step) < stop)
            break;
    }
    double c[3];
    if (ag_eval_pt(t, pcrv, c) < 0)
        return 0;
    uv[0] = c[0];
    uv[1] = c[1];
    return 1;
}

int ag_srf_crv_proj_derivs(int type, int iso, const double* P, const double* d1, const double* d2, const double* d3,
                           AG_SURFACE* srf, void* pcrv, int keep_uv, double** S, double* e1, double* e2, double* e3,
                           double* u, double* v)
{
    if (type < 0 || type > 3 || !P || !srf || srf->dim != 3 || !S)
        return 0;
    double uv[2];
    int status = 0;
    if (!ag_srf_closest_param(srf, P, uv, &status))
        return 0;
    if (!keep_uv && (!pcrv || !refine_on_pcurve(pcrv, srf, P, uv)))
        return 0;
    *u = uv[0];
    *v = uv[1];
    int r = type <= 1   ? ag_eval_srf_d1(uv[0], uv[1], srf, S[0], S[1], S[2])
            : type == 2 ? ag_eval_srf_d2(uv[0], uv[1], srf, S[0], S[1], S[2], S[3], S[4], S[5])
                        : ag_eval_srf_d3(uv[0], uv[1], srf, S);
    if (r < 0)
        return 0;
    const double *Su = S[1], *Sv = S[2];
    const double* d[3] = {d1, d2, d3};
    double* e[3] = {e1, e2, e3};
    double a = 0, b = 0, A = 0, B = 0;
    for (int k = 1; k <= (type < 1 ? 1 : type); ++k) {
        /* The terms of order k that do not hold the k-th parameter
         * derivatives (none for k = 1). */
        double known[3] = {0, 0, 0}, rhs[3], x, y;
        if (k == 2)
            ag_v_lin_comb3(a * a, S[3], 2 * a * b, S[4], b * b, S[5], known, 3);
        else if (k == 3) {
            ag_v_lin_comb3(3 * a * A, S[3], 3 * (A * b + a * B), S[4], 3 * b * B, S[5], known, 3);
            double cubic[3];
            ag_v_lin_comb4(a * a * a, S[6], 3 * a * a * b, S[7], 3 * a * b * b, S[8], b * b * b, S[9], cubic, 3);
            ag_v_add(known, cubic, known, 3);
        }
        ag_v_sub(d[k - 1], known, rhs, 3);
        if (!ag_v_decompose2(rhs, Sv, Su, &x, &y))
            return 0;
        if (iso == 0)
            y = 0.0;
        else if (iso == 1)
            x = 0.0;
        ag_v_lin_comb(x, Su, y, Sv, e[k - 1], 3);
        ag_v_add(e[k - 1], known, e[k - 1], 3);
        if (k == 1)
            a = x, b = y;
        else
            A = x, B = y;
    }
    return 1;
}
