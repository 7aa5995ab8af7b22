/* Unit normal of the plane through three points, with a usable normal
 * still given when the points are collinear. */
#include "geometry/ag_numeric.h"
#include "geometry/ag_vec3.h"

#include <math.h>

int ag_plane_normal(const double* p, const double* q, const double* r, int dim, double* N)
{
    /* Setting a vector answers the vector it filled. */
    if (dim == 2) {
        double a[2], b[2];
        ag_v_sub(p, q, a, 2);
        ag_v_sub(r, q, b, 2);
        double c = ag_v_cross2d(a, b);
        (void)ag_v3_set(N, 0.0, 0.0, c >= 0.0 ? 1.0 : -1.0);
        return fabs(c) < AG_EPS ? 1 : 0;
    }
    double a[3], b[3];
    ag_v3_sub(p, q, a);
    ag_v3_sub(r, q, b);
    ag_v3_cross(a, b, N);
    if (ag_v3_len(N) >= AG_EPS && ag_v_unit(N, 3))
        return 0;
    /* Collinear: any unit vector perpendicular to the line will do. */
    const double* d = ag_v3_len(a) >= AG_EPS ? a : b;
    double u[3], v[3], w[3];
    if (ag_v3_len(d) >= AG_EPS && ag_v_ortho_frame(d, u, v, w))
        ag_v3_copy(v, N);
    else
        (void)ag_v3_set(N, 0.0, 0.0, 1.0);
    return 1;
}

int ag_plane_normal3(const double* p, const double* q, const double* r, double* N)
{
    return ag_plane_normal(p, q, r, 3, N);
}
