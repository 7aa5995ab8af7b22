/* A plane conic A x^2 + B xy + C y^2 + D x + E y + F = 0 reduced to its
 * geometric form: the xy term is rotated away, then the squares are
 * completed along the rotated axes. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

/* Rotating the quadratic part onto its own axes gives a u^2 + c v^2 + d u + e v + F = 0, and which
   of a and c vanish then selects circle, ellipse, hyperbola, line or parabola. Centres and
   vertices are found in (u, v) and mapped back through the unit axes X and Y. A return of 0 comes
   before any output is written, while a line sets only point and axis1. */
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
            /* k is the sine of twice the rotation angle, so B * k / 2 below equals B * cs * sn.
               For 2xy (A = C = 0, B = 2) k is 1 and s2 is 0, giving a = 1 and c = -1. */
            k = fabs(B / R);
            s2 = B > 0 ? (A - C) / R : (C - A) / R;
        }
        double sin2 = (1.0 - s2) / 2.0, cos2 = 1.0 - sin2;
        sn = sqrt(sin2);
        cs = sqrt(cos2);
        a = B * k / 2.0 + A * cos2 + C * sin2;
        /* Rotation keeps the sum A + C, so c follows from a. */
        c = A + C - a;
        d = D * cs + E * sn;
        e = E * cs - D * sn;
    }
    double X[2] = {cs, sn}, Y[2] = {-sn, cs};
    if (fabs(a) > eps && fabs(c) > eps) {
        double f = F - d * d / (4.0 * a) - e * e / (4.0 * c);
        /* p and q are signed squares of the semi-axes in u^2/p + v^2/q = 1; with neither positive
           there is no curve to report. */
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
        /* The larger signed square goes first: the major axis of an ellipse, or the axis of a
           hyperbola that meets the curve. */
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
        /* Completing the square in v leaves u linear, so the vertex is where the squared term is
           zero. For y^2 - 4x = 0 the focal length |d / 4c| is 1. */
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
