/* Principal curvatures and directions from the fundamental forms, and the
 * asymptotic directions along which the normal curvature vanishes. Each
 * direction equation is a quadratic form in (du, dv); its roots are taken
 * in the arrangement that avoids cancellation, with the degenerate
 * coefficient patterns first. */
#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_surface_local.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Carries one surface point from its partial derivatives to its curvatures. The last function
   evaluates the surface into the record, forms E, F, G and L, M, N, and hands them to two solvers
   whose (du, dv) roots it maps back to space through Su and Sv. Both solvers give unit directions
   with du not negative and, where there are two, in order of rising dv/du. They return the number
   of directions, while a separate status tells a failed normalisation from a count of zero. The
   final result is the sign of the Gaussian curvature, and each early exit returns 0 as well. */
#define TEN_EPS (10.0 * AG_EPS)

static void set2(double* d, double x, double y)
{
    d[0] = x;
    d[1] = y;
}

/* Normalises d; on failure sets status and returns 0. */
static int unit2(double* d, int code, int* status)
{
    double len = sqrt(d[0] * d[0] + d[1] * d[1]);
    /* The negated test refuses a NaN length as well as a zero one. */
    if (!(len > 0.0)) {
        *status = code;
        return 0;
    }
    d[0] /= len;
    d[1] /= len;
    return 1;
}

/* Two directions, both normalised; 0 when either fails. */
static int pair(double* d1, double x1, double y1, int c1, double* d2, double x2, double y2, int c2, int* status)
{
    set2(d1, x1, y1);
    set2(d2, x2, y2);
    /* The && stops at the first failure, so status names that direction and d2 may stay
       unnormalised. */
    return unit2(d1, c1, status) && unit2(d2, c2, status) ? 2 : 0;
}

int ag_principal_dirs(double E, double F, double G, double L, double M, double N, double* d1, double* d2, int* status)
{
    *status = 0;
    /* Coefficients of R du^2 + Q du dv + P dv^2 = 0. With E = G = 1, F = L = N = 0 and M = 1 they
       are R = 1, Q = 0, P = -1, so disc = 4, s = 2 and the roots are (2, -2) and (2, 2) before
       scaling. */
    double R = E * M - F * L, Q = E * N - G * L, P = F * N - G * M;
    double tol = TEN_EPS, tol2 = tol * tol, disc = Q * Q - 4.0 * P * R;
    double s = disc > 0.0 ? sqrt(disc) : 0.0;
    if (fabs(P) < tol) {
        /* Only Q du dv is left, which the two parameter lines satisfy. If Q vanishes too, the
           point is umbilic and any direction is principal, so the same pair serves. */
        if (fabs(R) < tol) {
            set2(d1, 1, 0), set2(d2, 0, 1);
            return 2;
        }
        /* Only R du^2 is left, a double root at du = 0. With a count of 1 this solver leaves d2
           unwritten. */
        if (fabs(Q) < tol) {
            set2(d1, 0, 1);
            return 1;
        }
        set2(d2, 0, 1);
        set2(d1, Q > 0 ? Q : -Q, Q > 0 ? -R : R);
        return unit2(d1, 1, status) ? 2 : 0;
    }
    if (fabs(R) < tol) {
        if (fabs(Q) < tol) {
            set2(d1, 1, 0);
            return 1;
        }
        /* The roots are (1, 0) and (P, -Q) up to sign. The four sign cases keep du positive and
           put the smaller dv/du first. */
        if (P > 0 && Q > 0) {
            set2(d2, 1, 0), set2(d1, P, -Q);
            return unit2(d1, 2, status) ? 2 : 0;
        }
        if (P > 0) {
            set2(d1, 1, 0), set2(d2, P, -Q);
            return unit2(d2, 3, status) ? 2 : 0;
        }
        if (Q > 0) {
            set2(d1, 1, 0), set2(d2, -P, Q);
            return unit2(d2, 4, status) ? 2 : 0;
        }
        set2(d2, 1, 0), set2(d1, -P, Q);
        return unit2(d1, 5, status) ? 2 : 0;
    }
    if (fabs(R) <= fabs(P)) {
        if (disc < -tol2)
            return 0;
        /* disc is quadratic in the coefficients, so it is held against tol squared; inside that
           band the two roots count as one. */
        if (disc < tol2) {
            set2(d1, P > 0 ? 2 * P : -2 * P, P > 0 ? -Q : Q);
            return unit2(d1, 9, status) ? 1 : 0;
        }
        if (P > 0)
            return pair(d1, 2 * P, -Q - s, 10, d2, 2 * P, s - Q, 11, status);
        return pair(d1, -2 * P, Q - s, 10, d2, -2 * P, Q + s, 11, status);
    }
    if (disc < -tol2)
        return 0;
    if (disc < tol2) {
        set2(d1, Q > 0 ? Q : -Q, Q > 0 ? -2 * R : 2 * R);
        return unit2(d1, 6, status) ? 1 : 0;
    }
    /* Here du/dv = (-Q +- s) / (2R), dividing by the larger coefficient. The sign of R and the
       place of Q relative to [-s, s] tell which vectors must be negated to keep du from going
       negative, and which comes first. */
    if (R <= 0) {
        if (Q >= -s && Q <= s)
            return pair(d1, s - Q, 2 * R, 7, d2, Q + s, -2 * R, 8, status);
        if (Q > s)
            return pair(d1, s + Q, -2 * R, 7, d2, Q - s, -2 * R, 8, status);
        return pair(d1, -Q - s, 2 * R, 7, d2, s - Q, 2 * R, 8, status);
    }
    if (Q >= -s && Q <= s)
        return pair(d1, s + Q, -2 * R, 7, d2, s - Q, 2 * R, 8, status);
    if (Q < -s)
        return pair(d1, s - Q, 2 * R, 7, d2, -Q - s, 2 * R, 8, status);
    /* For P = 1, Q = 3, R = 2: s = 1, giving (2, -4) and (4, -4), which are the slopes -2 and -1. */
    return pair(d1, Q - s, -2 * R, 7, d2, s + Q, -2 * R, 8, status);
}

/* Solves L du^2 + 2M du dv + N dv^2 = 0; the factor 2 is taken out, so disc is M^2 - LN and the
   roots use M +- s. Unlike the principal solver, a double root is written to both d1 and d2
   although the count is 1. */
int ag_asymptotic_dirs(double L, double M, double N, double* d1, double* d2, int* status)
{
    *status = 0;
    double tol = TEN_EPS, tol2 = tol * tol, disc = M * M - L * N;
    double s = disc > 0.0 ? sqrt(disc) : 0.0;
    if (fabs(L) < tol) {
        if (fabs(N) < tol) {
            /* All three coefficients vanish, so no direction is singled out. The test is exact: a
               tiny nonzero M still yields both parameter lines. */
            if (M == 0.0)
                return 0;
            set2(d1, 1, 0), set2(d2, 0, 1);
            return 2;
        }
        if (fabs(M) < tol) {
            set2(d1, 1, 0), set2(d2, 1, 0);
            return 1;
        }
        if (N > 0 && M > 0) {
            set2(d2, 1, 0), set2(d1, N, -2 * M);
            return unit2(d1, 1, status) ? 2 : 0;
        }
        if (N > 0) {
            set2(d1, 1, 0), set2(d2, N, -2 * M);
            return unit2(d2, 2, status) ? 2 : 0;
        }
        if (M > 0) {
            set2(d1, 1, 0), set2(d2, -N, 2 * M);
            return unit2(d2, 3, status) ? 2 : 0;
        }
        set2(d2, 1, 0), set2(d1, -N, 2 * M);
        return unit2(d1, 4, status) ? 2 : 0;
    }
    if (fabs(N) < tol) {
        if (fabs(M) < tol) {
            set2(d1, 0, 1), set2(d2, 0, 1);
            return 1;
        }
        set2(d1, M > 0 ? 2 * M : -2 * M, M > 0 ? -L : L);
        set2(d2, 0, 1);
        return unit2(d1, 5, status) ? 2 : 0;
    }
    if (fabs(N) <= fabs(L)) {
        if (disc < -tol2)
            return 0;
        if (disc < tol2) {
            double x = M > 0 ? M : -M, y = M > 0 ? -L : L;
            return pair(d1, x, y, 9, d2, x, y, 10, status) ? 1 : 0;
        }
        /* For L = 1, M = 0, N = -1: s = 1, and the middle case gives (1, -1) and (1, 1) before
           scaling. */
        if (L > 0) {
            if (M > s)
                return pair(d1, M - s, -L, 11, d2, M + s, -L, 12, status);
            if (M >= -s)
                return pair(d1, s + M, -L, 11, d2, s - M, L, 12, status);
            return pair(d1, s - M, L, 11, d2, -M - s, L, 12, status);
        }
        if (M > s)
            return pair(d1, s + M, -L, 11, d2, M - s, -L, 12, status);
        if (M >= -s)
            return pair(d1, s - M, L, 11, d2, s + M, -L, 12, status);
        return pair(d1, -M - s, L, 11, d2, s - M, L, 12, status);
    }
    if (disc < -tol2)
        return 0;
    if (disc < tol2) {
        double x = N > 0 ? N : -N, y = N > 0 ? -M : M;
        return pair(d1, x, y, 6, d2, x, y, 7, status) ? 1 : 0;
    }
    if (N > 0)
        return pair(d1, N, -M - s, 1, d2, N, s - M, 8, status);
    return pair(d1, -N, M - s, 1, d2, -N, M + s, 8, status);
}

/* unit(du Su + dv Sv); 0 when it vanishes. */
static int image(const double* d, const double* Su, const double* Sv, double* out)
{
    ag_v_lin_comb(d[0], Su, d[1], Sv, out, 3);
    return ag_v_unit(out, 3);
}

/* k[i], pdir[i] and puv[i] belong together and are ordered by parameter angle, not by size of
   curvature. Status 1 to 4 names the stage that failed; a failed evaluation or degenerate tangents
   return 0 with status still 0. */
int ag_srf_curvatures(AG_SSX_REC* rec, AG_SURFACE* std_srf, double* k, double (*pdir)[3], double (*puv)[2],
                      double (*adir)[3], double (*auv)[2], int* status)
{
    *status = 0;
    double Suu[3], Suv[3], Svv[3];
    AG_SNODE grid[6];
    /* Links the caller's nodes and answers the first: nothing to fail. */
    (void)ag_snode_link6(&grid[0], &grid[1], &grid[2], &grid[3], &grid[4], &grid[5], rec->P, rec->Su, rec->Sv, Suu, Suv,
                         Svv);
    AG_SURFACE* srf = std_srf ? std_srf : rec->srf;
    /* The quadrics' parametrisations are orthogonal with conjugate
     * parameter lines, so rounding in F and M is dropped outright. */
    int special = rec->srf->stype >= AG_SRF_CYLINDER && rec->srf->stype <= AG_SRF_REV;
    if (ag_srf_eval_derivs(rec->uv[0], rec->uv[1], 2, 2, srf, grid) < 0)
        return 0;
    double E = ag_v_dot(rec->Su, rec->Su, 3), F = ag_v_dot(rec->Su, rec->Sv, 3), G = ag_v_dot(rec->Sv, rec->Sv, 3);
    ag_v_cross(rec->Su, rec->Sv, rec->N);
    /* Equals |Su x Sv| by Lagrange's identity; fmax keeps rounding from giving sqrt a negative
       argument. It must be taken before F is cleared below. */
    double w = sqrt(fmax(E * G - F * F, 0.0));
    if (w < AG_EPS)
        return 0;
    ag_v_scale(1.0 / w, rec->N, rec->N, 3);
    double L = ag_v_dot(rec->N, Suu, 3), M = ag_v_dot(rec->N, Suv, 3), N = ag_v_dot(rec->N, Svv, 3);
    if (special) {
        F = M = 0.0;
    } else {
        if (fabs(F) < AG_EPS)
            F = 0.0;
        if (fabs(M) < AG_EPS)
            M = 0.0;
    }
    int st = 0;
    int count = ag_principal_dirs(E, F, G, L, M, N, puv[0], puv[1], &st);
    if (st) {
        *status = 1;
        return 0;
    }
    int acount = ag_asymptotic_dirs(L, M, N, auv[0], auv[1], &st);
    if (st) {
        *status = 2;
        return 0;
    }
    /* Makes the two pairs alternate in angle. With principal directions at -45 and 45 degrees and
       asymptotic ones at 0 and 90, the cross product is positive, so the latter become -90 and 0. */
    if (count == 2 && acount == 2 && puv[1][0] * auv[1][1] - puv[1][1] * auv[1][0] > 0.0) {
        double a0[2] = {auv[0][0], auv[0][1]};
        set2(auv[0], -auv[1][0], -auv[1][1]);
        set2(auv[1], a0[0], a0[1]);
    }
    for (int i = 0; i < count; ++i) {
        double du = puv[i][0], dv = puv[i][1];
        if (!image(puv[i], rec->Su, rec->Sv, pdir[i])) {
            *status = 3;
            return 0;
        }
        double kk = (L * du * du + 2 * M * du * dv + N * dv * dv) / (E * du * du + 2 * F * du * dv + G * dv * dv);
        /* Small curvatures become exactly 0, which the equality tests at the end rely on to report
           a flat direction. */
        k[i] = fabs(kk) < sqrt(AG_EPS) ? 0.0 : kk;
    }
    for (int i = 0; i < acount; ++i)
        if (!image(auv[i], rec->Su, rec->Sv, adir[i])) {
            *status = 4;
            return 0;
        }
    if (count != 2 || k[0] == 0.0 || k[1] == 0.0)
        return 0;
    /* Reversing the normal flips both curvatures, so this sign does not depend on the side chosen. */
    return (k[0] > 0.0) == (k[1] > 0.0) ? 1 : -1;
}
