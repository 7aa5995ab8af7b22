/* Two surfaces touching at a point: whether they are one surface, agree to
 * second order there, or how many intersection branches leave the point.
 * The branches follow the tangent directions r in which the two surfaces'
 * second fundamental forms (taken with one normal) are equal: the zeros of
 * the difference form, a x^2 + 2 b x y + c y^2, in a frame of the common
 * tangent plane. */
#include <math.h>

#include "geometry/ag_analytic_families.h"

/* The second fundamental form of a surface, along n, written in the
 * tangent frame (e1, e2): M[0] x^2 + 2 M[1] x y + M[2] y^2. 0 when its
 * partials do not span the tangent plane. */
static int form_in_frame(const AG_SRF_D2* s, const double* n, const double* e1, const double* e2, double* M)
{
    /* (alpha, beta) with alpha Su + beta Sv = e, for e = e1 and e2. */
    double g11 = ag_v_dot(s->Su, s->Su, 3), g12 = ag_v_dot(s->Su, s->Sv, 3), g22 = ag_v_dot(s->Sv, s->Sv, 3);
    double det = g11 * g22 - g12 * g12;
    if (!(det > 1e-24 * (g11 * g22 + 1e-300)))
        return 0;
    double J[2][2];
    for (int k = 0; k < 2; ++k) {
        const double* e = k ? e2 : e1;
        double a = ag_v_dot(s->Su, e, 3), b = ag_v_dot(s->Sv, e, 3);
        J[0][k] = (g22 * a - g12 * b) / det;
        J[1][k] = (g11 * b - g12 * a) / det;
    }
    double H[2][2] = {{ag_v_dot(n, s->Suu, 3), ag_v_dot(n, s->Suv, 3)},
                      {ag_v_dot(n, s->Suv, 3), ag_v_dot(n, s->Svv, 3)}};
    /* M = J^T H J. */
    double HJ[2][2];
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
            HJ[i][k] = H[i][0] * J[0][k] + H[i][1] * J[1][k];
    M[0] = J[0][0] * HJ[0][0] + J[1][0] * HJ[1][0];
    M[1] = J[0][0] * HJ[0][1] + J[1][0] * HJ[1][1];
    M[2] = J[0][1] * HJ[0][1] + J[1][1] * HJ[1][1];
    return 1;
}

static void frame_dir(double x, double y, const double* e1, const double* e2, double* d)
{
    for (int i = 0; i < 3; ++i)
        d[i] = x * e1[i] + y * e2[i];
    /* One coefficient is 1 on an orthonormal pair: d is at least that long. */
    (void)ag_v_unit(d, 3);
}

int ag_ss_tangent_dirs(const AG_SRF_D2* A, const AG_SRF_D2* B, double* d1, double* d2, int* err)
{
    *err = 0;
    double n[3], e1[3], e2[3], MA[3], MB[3];
    ag_v_cross(A->Su, A->Sv, n);
    if (!ag_v_ortho_frame(n, n, e1, e2) || !form_in_frame(A, n, e1, e2, MA) || !form_in_frame(B, n, e1, e2, MB)) {
        *err = 1;
        return -1;
    }
    double a = MA[0] - MB[0], b = MA[1] - MB[1], c = MA[2] - MB[2];
    double scale = fmax(1.0, fabs(MA[0]) + fabs(MA[1]) + fabs(MA[2]) + fabs(MB[0]) + fabs(MB[1]) + fabs(MB[2]));
    if (fabs(a) + fabs(b) + fabs(c) <= 1e-8 * scale)
        return -1;
    double disc = b * b - a * c, eps = 1e-12 * scale * scale;
    if (disc < -eps)
        return 0;
    double r = disc > eps ? sqrt(disc) : 0.0;
    if (a == 0.0 && c == 0.0) {
        /* 2 b x y = 0: the frame's own axes, where neither axis solves. */
        ag_v_copy(e1, d1, 3);
        ag_v_copy(e2, d2, 3);
        return 2;
    }
    /* Solve along the better conditioned axis. */
    if (fabs(a) >= fabs(c)) {
        frame_dir((-b + r) / a, 1.0, e1, e2, d1);
        frame_dir((-b - r) / a, 1.0, e1, e2, d2);
    } else {
        frame_dir(1.0, (-b + r) / c, e1, e2, d1);
        frame_dir(1.0, (-b - r) / c, e1, e2, d2);
    }
    return r > 0.0 ? 2 : 1;
}

static int eval_d2(const double* uv, AG_SURFACE* srf, AG_SRF_D2* d)
{
    return ag_srf_eval_d2(uv[0], uv[1], srf, d->S, d->Su, d->Sv, d->Suu, d->Suv, d->Svv) >= 0;
}

int ag_srf_srf_branch_dirs(const double* uvA, AG_SURFACE* A, const double* uvB, AG_SURFACE* B, int* err)
{
    AG_SRF_D2 a, b;
    if (!eval_d2(uvA, A, &a) || !eval_d2(uvB, B, &b)) {
        *err = 1;
        return -1;
    }
    double d1[3], d2[3];
    return ag_ss_tangent_dirs(&a, &b, d1, d2, err);
}

int ag_srf_srf_coincide(const double* uvA, AG_SURFACE* A, const double* uvB, AG_SURFACE* B, double tol, int* err)
{
    *err = 0;
    double dist = 0.0;
    int same = ag_srf_srf_same(A, B, tol, &dist, err);
    if (*err)
        return 0;
    if (same != -1)
        return same;
    double P[3], N[3];
    if (ag_srf_is_planar(A, tol, P, N) && ag_srf_cvs_near_plane(B, tol, P, N))
        return 1;
    int dirs = ag_srf_srf_branch_dirs(uvA, A, uvB, B, err);
    return dirs < 0 && !*err ? -1 : 0;
}
