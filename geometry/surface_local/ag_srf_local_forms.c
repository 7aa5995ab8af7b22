/* Directions moved between 3D space and a surface's parameter plane, the
 * inverse of a planar map with its second derivatives, and the second
 * derivatives of a surface seen as a height over its tangent plane. */
#include "geometry/ag_surface_local.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* Solves small linear systems built from a surface's first partials to carry vectors between 3D
   and (u, v). On the way to parameters a vector enters through its dot products with Su and Sv, so
   its part along the normal drops out; on the way back the partials are combined and the result is
   made unit. The height form projects the partials onto a local frame, inverts that planar map to
   first order and applies the chain rule. Success is 0 in some functions and nonzero in others. */
#define TEN_EPS (10.0 * AG_EPS)

/* Least-squares fit of p by a * r + b * q from the normal equations: *a belongs to r, the third
   argument, and *b to q. */
int ag_v_decompose2(const double* p, const double* q, const double* r, double* a, double* b)
{
    double x[2];
    int ok = ag_solve_2x2(x, ag_v_dot(r, r, 3), ag_v_dot(q, r, 3), ag_v_dot(p, r, 3), ag_v_dot(r, q, 3),
                          ag_v_dot(q, q, 3), ag_v_dot(p, q, 3));
    *a = x[0];
    *b = x[1];
    return ok;
}

/* The result has unit length in (u, v), not in space. With Su = (2, 0, 0), Sv = (0, 1, 0) and p =
   (2, 1, 0), x and y are both 4, so duv is about (0.707, 0.707). Returns 1 when p has no usable
   tangential part and 2 when both partials vanish; duv is then left unwritten. */
int ag_srf_uv_dir(int flag, const double* p, const double* Su, const double* Sv, double* duv, int* err)
{
    *err = 0;
    double a = ag_v_dot(Su, Su, 3), c = ag_v_dot(Sv, Sv, 3), b = ag_v_dot(Su, Sv, 3);
    double pu = ag_v_dot(p, Su, 3), pv = ag_v_dot(p, Sv, 3), h = a * c - b * b;
    if (fabs(h) > TEN_EPS) {
        /* Cramer's numerators; the determinant only scales and signs. */
        double x = pv * a - b * pu, y = c * pu - pv * b, l = sqrt(x * x + y * y);
        if (l < TEN_EPS)
            return 1;
        double s = h < 0.0 ? -1.0 / l : 1.0 / l;
        duv[0] = y * s;
        duv[1] = x * s;
        if (fabs(duv[0]) < TEN_EPS)
            duv[0] = 0.0;
        else if (fabs(duv[1]) < TEN_EPS)
            duv[1] = 0.0;
    } else if (a < TEN_EPS) {
        if (c < TEN_EPS)
            return 2;
        duv[0] = 0.0;
        duv[1] = pv > 0.0 && c > 0.0 ? 1.0 : -1.0;
    } else {
        /* The partials are parallel or Sv vanishes, so u alone carries the direction and only the
           sign of pu counts. */
        duv[0] = pu > 0.0 && a > 0.0 ? 1.0 : -1.0;
        duv[1] = 0.0;
    }
    if (flag == 1) {
        duv[0] = -duv[0];
        duv[1] = -duv[1];
    }
    return 0;
}

int ag_srf_dir_to_uv(AG_SURFACE* srf, const double* p, double u, double v, double* duv, int* err)
{
    double S[3], Su[3], Sv[3];
    *err = 0;
    if (!srf || srf->dim != 3 || ag_srf_eval_d1(u, v, srf, S, Su, Sv) < 0)
        return 0;
    if (fabs(ag_v_dot(p, Su, 3)) < TEN_EPS && fabs(ag_v_dot(p, Sv, 3)) < TEN_EPS)
        return 0;
    ag_srf_tan_to_uv(p, Su, Sv, duv, err);
    return 1;
}

/* Unlike ag_srf_uv_dir this keeps the magnitude: duv is the parameter step whose first-order move
   best matches p. */
int ag_srf_vec_to_uv(void* srf, const double* p, double u, double v, double* duv)
{
    double S[3], Su[3], Sv[3];
    if (!srf || ag_dim(srf) != 3 || ag_eval_srf_d1(u, v, srf, S, Su, Sv) < 0) {
        duv[0] = duv[1] = 0.0;
        return 0;
    }
    double e = ag_v_dot(Su, Su, 3), f = ag_v_dot(Su, Sv, 3), g = ag_v_dot(Sv, Sv, 3);
    return ag_solve_2x2(duv, e, f, ag_v_dot(p, Su, 3), f, g, ag_v_dot(p, Sv, 3));
}

int ag_srf_uv_to_dir(AG_SURFACE* srf, double u, double v, const double* duv, double* P, double* T)
{
    double Su[3], Sv[3];
    if (!srf || srf->dim != 3 || ag_srf_eval_d1(u, v, srf, P, Su, Sv) < 0)
        return 0;
    ag_v_lin_comb(duv[0], Su, duv[1], Sv, T, 3);
    double len = ag_v_len(T, 3);
    if (len < TEN_EPS)
        return 0;
    ag_v_scale(1.0 / len, T, T, 3);
    return 1;
}

/* The unext node holds the image's u partials (a, b), the vnext node its v partials (c, d). Jinv
   gets (u_x, v_x) and (u_y, v_y), and stays untouched when the determinant is exactly zero. */
int ag_jac2_inverse(AG_SNODE* J, AG_SNODE* Jinv)
{
    const double *X = J->unext->Pw, *Y = J->vnext->Pw;
    double a = X[0], b = X[1], c = Y[0], d = Y[1], e = a * d - b * c;
    if (e == 0.0)
        return 1;
    double *Ix = Jinv->unext->Pw, *Iy = Jinv->vnext->Pw;
    Ix[0] = d / e;
    Ix[1] = -b / e;
    Iy[0] = -c / e;
    Iy[1] = a / e;
    return 0;
}

int ag_jac2_inverse_d2(AG_SNODE* J, AG_SNODE* Jinv)
{
    if (ag_jac2_inverse(J, Jinv))
        return 1;
    /* J is read again after Jinv's first partials were written, so the two grids must not share
       storage. */
    const double *X = J->unext->Pw, *Y = J->vnext->Pw;
    const double *Fuu = J->unext->unext->Pw, *Fuv = J->unext->vnext->Pw, *Fvv = J->vnext->vnext->Pw;
    double a = X[0], b = X[1], c = Y[0], d = Y[1];
    double *Gx = Jinv->unext->Pw, *Gy = Jinv->vnext->Pw;
    double *Gxx = Jinv->unext->unext->Pw, *Gxy = Jinv->unext->vnext->Pw, *Gyy = Jinv->vnext->vnext->Pw;
    /* For x = u + u * u, y = v at the origin, M is the identity and Fuu = (2, 0), so u_xx = -2. */
    for (int k = 0; k < 2; ++k) {
        /* Twice differentiating k(F(u, v)) = u (or v) gives M (k_xx, k_xy,
         * k_yy) = -(k_x F_x.. + k_y F_y..) for uu, uv and vv. */
        double m[3][3] = {{a * a, 2 * a * b, b * b}, {a * c, b * c + a * d, b * d}, {c * c, 2 * c * d, d * d}};
        double* rows[3] = {m[0], m[1], m[2]};
        double kx = Gx[k], ky = Gy[k], x[3];
        double rhs[3] = {-(kx * Fuu[0] + ky * Fuu[1]), -(kx * Fuv[0] + ky * Fuv[1]), -(kx * Fvv[0] + ky * Fvv[1])};
        if (!ag_solve_gauss(rows, rhs, x, 3))
            return 1;
        Gxx[k] = x[0];
        Gxy[k] = x[1];
        Gyy[k] = x[2];
    }
    return 0;
}

/* Needs n perpendicular to Su and Sv: the height then has no first partials, and the chain-rule
   terms with the inverse's second derivatives vanish. */
int ag_srf_local_hessian(AG_SNODE* D, const double* e1, const double* e2, const double* n, double** out)
{
    const double *Su = D->unext->Pw, *Sv = D->vnext->Pw;
    const double *Suu = D->unext->unext->Pw, *Suv = D->unext->vnext->Pw, *Svv = D->vnext->vnext->Pw;
    AG_SNODE_DERIV2 map, inv;
    AG_SNODE *F = ag_snode_deriv2_init(&map), *G = ag_snode_deriv2_init(&inv);
    memset(map.vec, 0, sizeof map.vec);
    memset(inv.vec, 0, sizeof inv.vec);
    const double* S[5] = {Su, Sv, Suu, Suv, Svv};
    double* to[5] = {F->unext->Pw, F->vnext->Pw, F->unext->unext->Pw, F->unext->vnext->Pw, F->vnext->vnext->Pw};
    for (int i = 0; i < 5; ++i) {
        to[i][0] = ag_v_dot(e1, S[i], 3);
        to[i][1] = ag_v_dot(e2, S[i], 3);
        to[i][2] = i >= 2 ? ag_v_dot(n, S[i], 3) : 0.0;
    }
    /* Only the first partials of the inverse enter the form. A singular
     * tangent map has none: the inverse stays at zero, and the form with it,
     * which the hook hears and the caller is told. */
    int singular = ag_jac2_inverse(F, G) != 0;
    if (singular)
        ag_call_error_fn(AG_LOCAL_HESSIAN_ERR, 1, 904, 2, NULL);
    double e = G->unext->Pw[0], f = G->unext->Pw[1], h = G->vnext->Pw[0], l = G->vnext->Pw[1];
    double o = to[2][2], t = to[3][2], w = to[4][2];
    /* With e = 1/2, f = 0 and o = 4, zxx is 1. */
    double zxx = e * e * o + 2 * e * f * t + f * f * w;
    double zxy = t * (f * h + e * l) + h * e * o + l * f * w;
    double zyy = h * h * o + 2 * h * l * t + l * l * w;
    /* The first index of out is the order in e1, the second the order in e2; entries above total
       order two are not written. */
    out[2][0] = zxx;
    out[1][0] = 0.0;
    out[1][1] = zxy;
    out[0][0] = out[0][1] = 0.0;
    out[0][2] = zyy;
    return singular;
}
