/* A circle in space against a plane: the line the two planes share, and
 * where it crosses the circle; a band about tangency gives one point. */
#include "geometry/ag_intersect.h"

#include <math.h>

int ag_circle_pln_x(const double* centre, const double* axis, double radius, const double* q, const double* n,
                    double par_tol, double dist_tol, double pts[2][3])
{
    /* The plane normal's part within the circle's plane points to the
     * shared line. */
    double p[3], na = ag_v_dot(n, axis, 3);
    for (int k = 0; k < 3; ++k)
        p[k] = n[k] - na * axis[k];
    double len = ag_v_len(p, 3);
    if (len < par_tol)
        return 0;
    for (int k = 0; k < 3; ++k)
        p[k] /= len;
    double d[3];
    ag_v_sub(q, centre, d, 3);
    double f = ag_v_dot(d, n, 3) / ag_v_dot(p, n, 3);
    double band = dist_tol * dist_tol / (8.0 * radius);
    if (band < 1e-6)
        band = 1e-6;
    if (fabs(f) > radius + band)
        return 0;
    if (fabs(f) > radius - band) {
        double r = f < 0 ? -radius : radius;
        for (int k = 0; k < 3; ++k)
            pts[0][k] = centre[k] + r * p[k];
        return 1;
    }
    double h = sqrt(radius * radius - f * f), w[3];
    ag_v_cross(axis, p, w);
    for (int k = 0; k < 3; ++k) {
        double m = centre[k] + f * p[k];
        pts[0][k] = m + h * w[k];
        pts[1][k] = m - h * w[k];
    }
    return 2;
}
