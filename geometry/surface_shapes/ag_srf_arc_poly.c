/* Cubic approximation of circular arcs: each of k equal pieces takes the
 * circle's end points and tangent directions, with the tangent length
 * 4/3 tan(angle / 4) that makes the piece's middle lie on the circle.
 * Doubling k shrinks the radial error about 64 times. */
#include "geometry/surface_shapes/ag_srf_arc_poly.h"

#include <math.h>

#include "geometry/ag_constants.h"

enum { MAX_PIECES = 4096, SAMPLES = 32 };

/* Largest radial deviation of the unit-circle piece over the angle d,
 * sampled; every piece of an arc has the same. */
static double piece_error(double d)
{
    double h = 4.0 / 3.0 * tan(d / 4.0);
    double P[4][2] = {{1.0, 0.0}, {1.0, h}, {cos(d) + h * sin(d), sin(d) - h * cos(d)}, {cos(d), sin(d)}};
    double worst = 0.0;
    for (int k = 1; k < SAMPLES; ++k) {
        double s = (double)k / SAMPLES, t = 1.0 - s;
        double b[4] = {t * t * t, 3.0 * s * t * t, 3.0 * s * s * t, s * s * s};
        double X = 0.0, Y = 0.0;
        for (int i = 0; i < 4; ++i) {
            X += b[i] * P[i][0];
            Y += b[i] * P[i][1];
        }
        worst = fmax(worst, fabs(sqrt(X * X + Y * Y) - 1.0));
    }
    return worst;
}

static void arc_pt(const double* c, const double* x, const double* y, double r, double t, int dim, double* P)
{
    for (int i = 0; i < dim; ++i)
        P[i] = c[i] + r * (cos(t) * x[i] + sin(t) * y[i]);
}

static void arc_tan(const double* x, const double* y, double t, int dim, double* T)
{
    for (int i = 0; i < dim; ++i)
        T[i] = -sin(t) * x[i] + cos(t) * y[i];
}

AG_SPLINE* ag_arc_poly_approx(const double* c, const double* x, const double* y, double r, double a0, double a1,
                              int dim, double tol)
{
    double sweep = a1 - a0;
    if (!(tol > 0.0) || !(r > 0.0) || fabs(sweep) < AG_EPS || (dim != 2 && dim != 3))
        return NULL;
    int k = (int)ceil(fabs(sweep) / (AG_PI / 2.0) - 1e-9);
    if (k < 1)
        k = 1;
    while (r * piece_error(fabs(sweep) / k) > tol)
        if ((k *= 2) > MAX_PIECES)
            return NULL;
    double d = sweep / k, h = 4.0 / 3.0 * tan(d / 4.0) * r;
    int n = 3 * k + 1;
    double* cps = ag_alloc_dbl(n * dim);
    double* knots = ag_alloc_dbl(n + 2);
    AG_SPLINE* bs = NULL;
    if (cps && knots) {
        for (int j = 0; j <= k; ++j) {
            double t = a0 + j * d, P[3], T[3];
            arc_pt(c, x, y, r, t, dim, P);
            arc_tan(x, y, t, dim, T);
            for (int i = 0; i < dim; ++i) {
                cps[3 * j * dim + i] = P[i];
                if (j > 0)
                    cps[(3 * j - 1) * dim + i] = P[i] - h * T[i];
                if (j < k)
                    cps[(3 * j + 1) * dim + i] = P[i] + h * T[i];
            }
            for (int m = 0; m < 3; ++m)
                knots[3 * j + m] = fabs(r * d) * j;
        }
        int err = 0;
        bs = ag_bs_build(3, 3 * k - 2, knots, 0, cps, dim, 0, &err);
    }
    ag_free_dbl(&cps, n * dim);
    ag_free_dbl(&knots, n + 2);
    return bs;
}
