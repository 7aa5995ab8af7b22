/* Brent's zero finder: bisection safeguarding secant and inverse quadratic
 * steps, on an interval whose ends bracket a sign change. */
#include <math.h>

#include "geometry/ag_numeric.h"

/* An end where f is already negligible is returned at once, so f(b) may never be evaluated.
   Otherwise f must have opposite signs at a and b. */
double ag_zero(double a, double b, double tol, ag_zero_fn f, void* data)
{
    double fa = f(a, data);
    if (fabs(fa) < AG_EPS)
        return a;
    double fb = f(b, data);
    if (fabs(fb) < AG_EPS)
        return b;
    return ag_zero_brent(a, b, fa, fb, tol, f, data);
}

double ag_zero_brent(double a, double b, double fa, double fb, double tol, ag_zero_fn f, void* data)
{
    double c, fc, d, e;
    for (;;) {
        /* A new bracket [b, c]. */
        c = a;
        fc = fa;
        d = e = b - a;
        for (;;) {
            /* b must hold the smaller residual, as it is both the estimate returned and the point
               each step starts from. */
            if (fabs(fc) < fabs(fb)) {
                a = b;
                b = c;
                c = a;
                fa = fb;
                fb = fc;
                fc = fa;
            }
            double tol1 = 2.0 * AG_EPS * fabs(b) + 0.5 * tol;
            double xm = 0.5 * (c - b);
            if (fabs(xm) <= tol1 || fb == 0.0)
                return b;
            if (fabs(e) >= tol1 && fabs(fa) > fabs(fb)) {
                double s = fb / fa, p, q;
                /* With two distinct points a secant step is all there is; with three, inverse
                   quadratic interpolation is used. */
                if (a == c) {
                    p = 2.0 * xm * s;
                    q = 1.0 - s;
                } else {
                    double q0 = fa / fc, r = fb / fc;
                    p = s * (2.0 * xm * q0 * (q0 - r) - (b - a) * (r - 1.0));
                    q = (q0 - 1.0) * (r - 1.0) * (s - 1.0);
                }
                if (p > 0.0)
                    q = -q;
                else
                    p = -p;
                /* An interpolated step is kept if it stays within three quarters of the way to c
                   and is under half the step before last; otherwise the interval is halved. */
                if (2.0 * p < 3.0 * xm * q - fabs(tol1 * q) && p < fabs(0.5 * e * q)) {
                    e = d;
                    d = p / q;
                } else {
                    d = xm;
                    e = d;
                }
            } else {
                d = xm;
                e = d;
            }
            a = b;
            fa = fb;
            /* Moving by at least tol1 keeps b from stalling beside the root. */
            if (fabs(d) > tol1)
                b += d;
            else
                b += xm > 0.0 ? tol1 : -tol1;
            fb = f(b, data);
            /* Dividing by |fc| leaves just its sign, so the product cannot underflow. */
            if (fb * (fc / fabs(fc)) > 0.0)
                break; /* same sign as c: rebuild the bracket */
        }
    }
}
