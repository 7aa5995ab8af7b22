/* A plane conic A x^2 + B xy + C y^2 + D x + E y + F = 0 and its
 * geometric form, both ways: the reduction rotates the xy term away and
 * completes the squares along the rotated axes; the coefficients come from
 * expanding the conic's equation in its own axes. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

static void set2(double* out, double x, double y, int dim)
{
    out[0] = x;
    out[1] = y;
    if (dim == 3)
        out[2] = 0.0;
}

int ag_conic_from_implicit(double A, double B, double C, double D, double E, double F, int dim, double* point,
                           double* axis1, double* scalar1, double* axis2, double* scalar2)
{
    const double eps = AG_EPS;
    double a = A, c = C, d = D, e = E, cs = 1.0, sn = 0.0;
    if (fabs(B) >= eps) {
        double R = sqrt((A - C) * (A - C) + B * B), k, s2;
        if (R < 1e-12) {
            k = 1.0;
            s2 = 0.0;
        } else {
            k = fabs(B / R);
            s2 = B > 0 ? (A - C) / R : (C - A) / R;
        }
        double sin2 = (1.0 - s2) / 2.0, cos2 = 1.0 - sin2;
        sn = sqrt(sin2);
        cs = sqrt(cos2);
        a = B * k / 2.0 + A * cos2 + C * sin2;
        c = A + C - a;
        d = D * cs + E * sn;
        e = E * cs - D * sn;
    }
    double X[2] = {cs, sn}, Y[2] = {-sn, cs};
    if (fabs(a) > eps && fabs(c) > eps) {
        double f = F - d * d / (4.0 * a) - e * e / (4.0 * c);
        double p = -f / a, q = -f / c;
        if (!(p > eps) && !(q > eps))
            return 0;
        double u = -d / (2.0 * a), v = -e / (2.0 * c);
        set2(point, u * X[0] + v * Y[0], u * X[1] + v * Y[1], dim);
        double sp = sqrt(fabs(p)), sq = sqrt(fabs(q));
        if (fabs(p / sp - q / sq) < 1e-6) {
            *scalar1 = sqrt((D * D + E * E - 4.0 * a * F) / (4.0 * a * a));
            *scalar2 = *scalar1;
            set2(axis1, X[0], X[1], dim);
            set2(axis2, Y[0], Y[1], dim);
            return AG_CIRCLE;
        }
        int x_first = p > q;
        set2(axis1, x_first ? X[0] : Y[0], x_first ? X[1] : Y[1], dim);
        set2(axis2, x_first ? Y[0] : X[0], x_first ? Y[1] : X[1], dim);
        *scalar1 = x_first ? sp : sq;
        *scalar2 = x_first ? sq : sp;
        return p * q > 0 ? AG_ELLIPSE : AG_HYPERBOLA;
    }
    if (fabs(a) <= eps && fabs(c) <= eps) {
        double dir[2];
        if (fabs(e) > eps) {
            set2(point, -(F / e) * Y[0], -(F / e) * Y[1], dim);
            dir[0] = e * X[0] - d * Y[0];
            dir[1] = e * X[1] - d * Y[1];
        } else {
            if (fabs(d) <= eps)
                return 0;
            set2(point, -(F / d) * X[0], -(F / d) * X[1], dim);
            dir[0] = Y[0];
            dir[1] = Y[1];
        }
        double len = sqrt(dir[0] * dir[0] + dir[1] * dir[1]);
        set2(axis1, dir[0] / len, dir[1] / len, dim);
        return AG_LINE;
    }
    if (fabs(a) <= eps) {
        if (fabs(d) < eps)
            return 0;
        double u = (e * e / (4.0 * c) - F) / d, v = -e / (2.0 * c);
        set2(point, u * X[0] + v * Y[0], u * X[1] + v * Y[1], dim);
        *scalar1 = fabs(d / (4.0 * c));
        set2(axis1, X[0], X[1], dim);
        set2(axis2, Y[0], Y[1], dim);
        return AG_PARABOLA;
    }
    if (fabs(e) < eps)
        return 0;
    double u = -d / (2.0 * a), v = (d * d / (4.0 * a) - F) / e;
    set2(point, u * X[0] + v * Y[0], u * X[1] + v * Y[1], dim);
    *scalar1 = fabs(e / (4.0 * a));
    set2(axis1, Y[0], Y[1], dim);
    set2(axis2, X[0], X[1], dim);
    return AG_PARABOLA;
}

/* The six coefficients of alpha xi^2 + beta eta^2 + lin xi + gamma = 0
 * with xi = U.(p - c) and eta = V.(p - c), U and V unit, in x and y. */
static void expand(const double* U, const double* V, const double* c, double alpha, double beta, double lin,
                   double gamma, double* coef)
{
    double cu = U[0] * c[0] + U[1] * c[1], cv = V[0] * c[0] + V[1] * c[1];
    coef[0] = alpha * U[0] * U[0] + beta * V[0] * V[0];
    coef[1] = 2.0 * (alpha * U[0] * U[1] + beta * V[0] * V[1]);
    coef[2] = alpha * U[1] * U[1] + beta * V[1] * V[1];
    coef[3] = -2.0 * (alpha * cu * U[0] + beta * cv * V[0]) + lin * U[0];
    coef[4] = -2.0 * (alpha * cu * U[1] + beta * cv * V[1]) + lin * U[1];
    coef[5] = alpha * cu * cu + beta * cv * cv - lin * cu + gamma;
}

static void store(const double* coef, double* A, double* B, double* C, double* D, double* E, double* F)
{
    *A = coef[0];
    *B = coef[1];
    *C = coef[2];
    *D = coef[3];
    *E = coef[4];
    *F = coef[5];
}

static int unit2(const double* v, double* out)
{
    double len = sqrt(v[0] * v[0] + v[1] * v[1]);
    if (len < 1e-6)
        return 0;
    out[0] = v[0] / len;
    out[1] = v[1] / len;
    return 1;
}

int ag_conic_implicit_central(const double* centre, const double* u, double a, const double* v, double b, int hyperbola,
                              int dim, double* A, double* B, double* C, double* D, double* E, double* F)
{
    (void)dim;
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    double U[2], V[2];
    if (a < 1e-6 || b < 1e-6 || !unit2(u, U) || !unit2(v, V)) {
        store(zero, A, B, C, D, E, F);
        return 1;
    }
    if (fabs(U[0] * V[0] + U[1] * V[1]) > sin(0.5 * AG_DEG_TO_RAD))
        return 1;
    /* b^2 xi^2 + a^2 eta^2 = a^2 b^2, or a^2 eta^2 - b^2 xi^2 = -a^2 b^2;
     * the signs of the axes do not matter to the squares. */
    double coef[6], a2 = a * a, b2 = b * b;
    if (hyperbola)
        expand(U, V, centre, -b2, a2, 0.0, a2 * b2, coef);
    else
        expand(U, V, centre, b2, a2, 0.0, -a2 * b2, coef);
    store(coef, A, B, C, D, E, F);
    return 0;
}

int ag_conic_implicit_parabola(const double* w, const double* vertex, double focal, int dim, double* A, double* B,
                               double* C, double* D, double* E, double* F)
{
    (void)dim;
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    double W[2];
    if (!unit2(w, W)) {
        store(zero, A, B, C, D, E, F);
        return 1;
    }
    if (focal < 1e-6) {
        /* No opening left: the axis line through the vertex. */
        const double line[6] = {0, 0, 0, w[1], -w[0], vertex[1] * w[0] - vertex[0] * w[1]};
        store(line, A, B, C, D, E, F);
        return 2;
    }
    /* eta^2 = 4 f xi with xi along the axis from the vertex. */
    double N[2] = {-W[1], W[0]}, coef[6];
    expand(W, N, vertex, 0.0, 1.0, -4.0 * focal, 0.0, coef);
    store(coef, A, B, C, D, E, F);
    return 0;
}
