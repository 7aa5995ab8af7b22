/* Projection of a point onto a surface with the (u, v) direction of a 3D
 * tangent there. At poles the partials degenerate, so the normal comes from
 * second derivatives on the side the tangent points into, and the tangent
 * is solved against the partials of the offset surface through the point. */
#include <float.h>
#include <math.h>

#include "geometry/ag_srf_project.h"
#include "geometry/ag_surface_closest.h"

/* Parameter distance within which a point counts as on a pole edge. */
static const double POLE_TOL = 1e-10;

/* Length computed relative to the largest component for n up to 3, so the squares cannot overflow:
   for 3e200 and 4e200 the ratio is 0.75 and the result 4e200 * 1.25 = 5e200. Longer vectors use
   the plain sum of squares. */
double ag_v_norm_robust(const double* x, int n)
{
    if (n == 1)
        return fabs(x[0]);
    if (n == 2) {
        double a = fabs(x[0]), c = fabs(x[1]);
        if (a > c)
            return a * sqrt((c / a) * (c / a) + 1.0);
        if (a < c)
            return c * sqrt((a / c) * (a / c) + 1.0);
        /* Equal components, including two zeros, come here, which avoids dividing 0 by 0. */
        return a * sqrt(2.0);
    }
    if (n == 3) {
        double a[3] = {fabs(x[0]), fabs(x[1]), fabs(x[2])};
        int k = a[0] >= a[1] ? (a[0] >= a[2] ? 0 : 2) : (a[1] >= a[2] ? 1 : 2);
        double m = a[k];
        if (m == 0.0)
            return 0.0;
        if (a[0] == a[1] && a[1] == a[2])
            return m * sqrt(3.0);
        double s = 1.0;
        for (int i = 0; i < 3; ++i)
            if (i != k)
                s += (a[i] / m) * (a[i] / m);
        return m * sqrt(s);
    }
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += x[i] * x[i];
    return sqrt(s);
}

/* Takes the dot products Su.Su, Su.Sv and Sv.Sv. The partials count as degenerate if one is
   negligible beside the other or if they are nearly parallel. The determinant is the product of
   the squared lengths times the squared sine of the angle, so the last test catches angles below
   about 1.2e-4 radians. Two zero vectors pass the first test. */
int ag_partials_degenerate(double a, double b, double c, double* out)
{
    double det = a * c - b * b;
    if (out)
        *out = det;
    double ac = a * c, bb = b * b;
    return c * DBL_EPSILON >= a || c <= a * DBL_EPSILON || fabs(det) <= sqrt(DBL_EPSILON) * fmax(ac, bb);
}

static int partials_degenerate(const double* Su, const double* Sv)
{
    return ag_partials_degenerate(ag_v_dot(Su, Su, 3), ag_v_dot(Su, Sv, 3), ag_v_dot(Sv, Sv, 3), NULL);
}

/* Gives 0 for an ordinary normal, 1 for one from second derivatives and -1 if no direction could
   be found. */
int ag_srf_normal_2nd(int quadrant, const double* Su, const double* Sv, const double* Suu, const double* Suv,
                      const double* Svv, double* N)
{
    int second = partials_degenerate(Su, Sv);
    if (!second)
        ag_v_cross(Su, Sv, N);
    else {
        /* Signs of the diagonal step into quadrants 1 to 4; another quadrant number is treated as
           1. */
        static const double diag[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        int q = quadrant >= 1 && quadrant <= 4 ? quadrant - 1 : 0;
        double h = diag[q][0], l = diag[q][1], a[3], b[3], x[3], y[3];
        /* Where Su x Sv vanishes, its derivative along the diagonal (h, l) gives the direction it
           takes just inside that quadrant. By the product rule this is (h Suu + l Suv) x Sv + Su x
           (h Suv + l Svv). */
        ag_v_lin_comb(h, Suu, l, Suv, a, 3);
        ag_v_lin_comb(h, Suv, l, Svv, b, 3);
        ag_v_cross(a, Sv, x);
        ag_v_cross(Su, b, y);
        ag_v_add(x, y, N, 3);
    }
    if (!ag_v_unit(N, 3))
        return -1;
    return second;
}

/* Derivatives of the unit normal. Both results are zeroed first, so they are defined even when -1
   reports that there is no usable normal. */
int ag_normal_derivs(const double* Su, const double* Sv, const double* Suu, const double* Suv, const double* Svv,
                     double* Nu, double* Nv)
{
    ag_v_zero(Nu, 3);
    ag_v_zero(Nv, 3);
    if (partials_degenerate(Su, Sv))
        return -1;
    double n[3], N[3], nu[3], nv[3], x[3], y[3];
    ag_v_cross(Su, Sv, n);
    double len = ag_v_norm_robust(n, 3);
    if (len == 0.0)
        return -1;
    ag_v_scale(1.0 / len, n, N, 3);
    ag_v_add(ag_v_cross(Suu, Sv, x), ag_v_cross(Su, Suv, y), nu, 3);
    ag_v_add(ag_v_cross(Suv, Sv, x), ag_v_cross(Su, Svv, y), nv, 3);
    /* A unit vector can only turn, so the part of the derivative along N is removed before
       dividing by the length of Su x Sv. */
    ag_v_sub_scaled(nu, ag_v_dot(N, nu, 3), N, Nu, 3);
    ag_v_scale(1.0 / len, Nu, Nu, 3);
    ag_v_sub_scaled(nv, ag_v_dot(N, nv, 3), N, Nv, 3);
    ag_v_scale(1.0 / len, Nv, Nv, 3);
    return 0;
}

/* Solves du A + dv B + w n = T with n = A x B. The unknown w takes up whatever part of T leaves
   the tangent plane and is dropped. For A = (1,0,0), B = (0,2,0), T = (3,4,5) this gives du = 3
   and dv = 2. Returns 1, with du and dv untouched, if the system is near singular. Note that B
   comes before T and A here. */
int ag_solve_tangent3(const double* B, const double* T, const double* A, double* du, double* dv)
{
    double n[3];
    ag_v_cross(A, B, n);
    if (ag_v_dot(n, n, 3) < DBL_EPSILON)
        return 1;
    /* Rows of [A B n | T]. */
    double m[3][4];
    for (int i = 0; i < 3; ++i)
        m[i][0] = A[i], m[i][1] = B[i], m[i][2] = n[i], m[i][3] = T[i];
    const double tiny = sqrt(DBL_EPSILON);
    for (int col = 0; col < 3; ++col) {
        /* The largest entry of the column becomes the pivot, which limits rounding error and
           leaves divisors of at least tiny for the back substitution. */
        int p = col;
        for (int r = col + 1; r < 3; ++r)
            if (fabs(m[r][col]) > fabs(m[p][col]))
                p = r;
        if (fabs(m[p][col]) < tiny)
            return 1;
        if (p != col)
            for (int k = 0; k < 4; ++k) {
                double t = m[p][k];
                m[p][k] = m[col][k];
                m[col][k] = t;
            }
        for (int r = col + 1; r < 3; ++r) {
            double f = m[r][col] / m[col][col];
            for (int k = col; k < 4; ++k)
                m[r][k] -= f * m[col][k];
        }
    }
    double x[3];
    for (int r = 2; r >= 0; --r) {
        double s = m[r][3];
        for (int k = r + 1; k < 3; ++k)
            s -= m[r][k] * x[k];
        x[r] = s / m[r][r];
    }
    *du = x[0];
    *dv = x[1];
    return 0;
}

int ag_solve_tangent(const double* A, const double* B, const double* T, double* du, double* dv)
{
    if (ag_solve_tangent3(B, T, A, du, dv) == 0)
        return 0;
    /* With no unique solution, the tangent is assigned wholly to the partial it has the larger dot
       product with, u on a tie. The value is not scaled to a true parameter speed, so its sign is
       what matters once ag_uv_tangent normalizes it. */
    double at = ag_v_dot(A, T, 3), bt = ag_v_dot(B, T, 3);
    if (fabs(bt) <= fabs(at))
        *du = at, *dv = 0.0;
    else
        *du = 0.0, *dv = bt;
    return 1;
}

/* Turns T into a unit (u, v) direction on the surface offset by h along its normal. Gives 0, or 1
   if some step had to fall back, -1 for no direction and -2 for one too short to rely on, in which
   case duv is still written. */
int ag_uv_tangent(const double* T, double h, const double* Su, const double* Sv, const double* Suu, const double* Suv,
                  const double* Svv, double* duv)
{
    double A[3], B[3];
    ag_v_copy(Su, A, 3);
    ag_v_copy(Sv, B, 3);
    int fallback = 0;
    if (h != 0.0) {
        double Nu[3], Nv[3];
        if (ag_normal_derivs(Su, Sv, Suu, Suv, Svv, Nu, Nv) < 0)
            fallback = 1;
        else {
            /* The partials of S + h N are Su + h Nu and Sv + h Nv. On a sphere of radius 2 with
               outward normal, h = 1 lengthens both by a factor of 1.5. */
            ag_v_add_scaled(Su, h, Nu, A, 3);
            ag_v_add_scaled(Sv, h, Nv, B, 3);
        }
    }
    double d[2];
    if (ag_solve_tangent(A, B, T, &d[0], &d[1]))
        fallback = 1;
    double len = ag_v_norm_robust(d, 2);
    if (len == 0.0)
        return -1;
    duv[0] = d[0] / len;
    duv[1] = d[1] / len;
    if (len < 1e-10)
        return -2;
    return fallback;
}

int ag_srf_proj_init(AG_SRF_PROJ* ctx, AG_SURFACE* srf)
{
    ctx->srf = srf;
    ctx->crv = NULL;
    ctx->tol = 1e-6;
    /* Zeros keep the limits defined even if the domain cannot be read; the caller must still check
       the result. */
    double d[4] = {0.0, 0.0, 0.0, 0.0};
    int r = ag_domain(srf, d);
    ctx->umin = d[0], ctx->vmin = d[1], ctx->umax = d[2], ctx->vmax = d[3];
    return r;
}

/* Codes are 1 for low u, 2 for high v, 3 for high u and 4 for low v, or 0 off the poles. A corner
   shared by two poles gets the code met first: at low u and low v that is 1 normally and 4 with
   from_bottom. */
int ag_uv_pole_edge(const AG_SRF_PROJ* ctx, const double* uv, int from_bottom)
{
    int pu = ctx->srf->poleu, pv = ctx->srf->polev;
    /* Codes 1..4 in the order asked for. */
    static const int orders[2][4] = {{1, 2, 3, 4}, {4, 3, 2, 1}};
    for (int i = 0; i < 4; ++i) {
        int c = orders[from_bottom ? 1 : 0][i];
        int on = c == 1   ? (pu & 1) && fabs(uv[0] - ctx->umin) <= POLE_TOL
                 : c == 2 ? (pv & 2) && fabs(uv[1] - ctx->vmax) <= POLE_TOL
                 : c == 3 ? (pu & 2) && fabs(uv[0] - ctx->umax) <= POLE_TOL
                          : (pv & 1) && fabs(uv[1] - ctx->vmin) <= POLE_TOL;
        if (on)
            return c;
    }
    return 0;
}

/* A negative mode takes uv as the foot point already; otherwise uv is the guess and receives the
   result. Returns 0 or a pole code from 1 to 4, 5 for a point off the poles whose direction needed
   a fallback, and -1, -2 or -3 if projection, evaluation or direction failed. */
int ag_srf_pt_project_ctx(AG_SRF_PROJ* ctx, const double* p, const double* T, int mode, double* uv, double* duv)
{
    AG_SURFACE* srf = ctx->srf;
    int code;
    if (mode < 0)
        code = ag_uv_pole_edge(ctx, uv, 0);
    else {
        code = ag_srf_closest_param_guess(srf, p, mode, uv);
        if (code < 0 || code > 4)
            return -1;
    }
    if (!T || !duv)
        return code;
    int rc = -1;
    /* At a pole the derivatives depend on the side they are taken from, so quadrants are tried in
       turn until one yields a direction. */
    for (int q = 1; q <= 4; ++q) {
        double t[6][3];
        double* out[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
        /* Open forms, so that a parameter on the seam is not wrapped. */
        int fu = srf->formu, fv = srf->formv;
        srf->formu = srf->formv = 0;
        int e = ag_eval_srf(uv[0], uv[1], srf, q, 2, out);
        /* Restored before the result is checked, so that an error return also leaves the surface
           as it was. */
        srf->formu = fu;
        srf->formv = fv;
        if (e < 0)
            return -2;
        double N[3] = {0.0, 0.0, 0.0}, D[3];
        int n = ag_srf_normal_2nd(q, t[1], t[2], t[3], t[4], t[5], N);
        ag_v_sub(p, t[0], D, 3);
        /* The offset is the signed height of p above the surface point. Without a normal it is
           taken as 0, which solves against the surface's own partials. */
        rc = ag_uv_tangent(T, n < 0 ? 0.0 : ag_v_dot(D, N, 3), t[1], t[2], t[3], t[4], t[5], duv);
        /* A regular point has the same partials from every side. */
        if (rc >= 0 || n == 0)
            break;
    }
    if (rc < 0)
        return -3;
    if (code == 0 && rc > 0)
        return 5;
    return code;
}

int ag_srf_pt_project(const double* p, const double* T, AG_SURFACE* srf, int mode, double* uv, double* duv)
{
    if (!srf)
        return -1;
    AG_SRF_PROJ ctx;
    if (ag_srf_proj_init(&ctx, srf) < 0)
        return -1;
    return ag_srf_pt_project_ctx(&ctx, p, T, mode, uv, duv);
}
