/* The spline of a plane conic, given by its implicit equation, between two
 * points: the equation is reduced to its geometric form and the piece is
 * built by the builder of that kind. */
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_spline_shapes.h"

#include <math.h>

/* The angle of p about c counted from axis1 towards axis2, in [0, 2 pi). */
static double angle_about(const double* p, const double* c, const double* axis1, const double* axis2)
{
    double d[2] = {p[0] - c[0], p[1] - c[1]};
    double len = sqrt(d[0] * d[0] + d[1] * d[1]);
    if (len == 0.0)
        return 0.0;
    double x = (d[0] * axis1[0] + d[1] * axis1[1]) / len;
    double a = acos(x < -1.0 ? -1.0 : x > 1.0 ? 1.0 : x);
    return d[0] * axis2[0] + d[1] * axis2[1] < 0 ? 2.0 * AG_PI - a : a;
}

static AG_SPLINE* line_piece(const double* point, const double* dir, const double* start, const double* end, int dim)
{
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    double sp = (start[0] - point[0]) * dir[0] + (start[1] - point[1]) * dir[1];
    double sq = (end[0] - point[0]) * dir[0] + (end[1] - point[1]) * dir[1];
    for (int k = 0; k < 2; ++k) {
        p[k] = point[k] + sp * dir[k];
        q[k] = point[k] + sq * dir[k];
    }
    return ag_bs_line(p, q, dim);
}

static AG_SPLINE* circle_piece(const double* centre, const double* axis1, const double* axis2, double r,
                               const double* start, const double* end, int dim)
{
    double a0 = angle_about(start, centre, axis1, axis2), a1 = angle_about(end, centre, axis1, axis2);
    if (a1 < a0)
        a1 += 2.0 * AG_PI;
    double normal[3] = {0, 0, axis1[0] * axis2[1] - axis1[1] * axis2[0]};
    double ref[3] = {centre[0] + axis1[0], centre[1] + axis1[1], 0.0};
    return ag_bs_arc_angles(centre, normal, r, ref, a0, a1, dim);
}

/* The equation fixes neither the side a parabola opens to nor the branch
 * of a hyperbola: the axis is turned towards the start point. */
static void face_start(const double* origin, double* axis, const double* start)
{
    double d = (start[0] - origin[0]) * axis[0] + (start[1] - origin[1]) * axis[1];
    if (d < 0.0) {
        axis[0] = -axis[0];
        axis[1] = -axis[1];
    }
}

AG_SPLINE* ag_bs_from_implicit(double A, double B, double C, double D, double E, double F, const double* start,
                               const double* end, int dim, int* status)
{
    int local = 0;
    if (!status)
        status = &local;
    *status = 0;
    if (dim != 2 && dim != 3)
        return NULL;
    double point[3] = {0, 0, 0}, axis1[3] = {0, 0, 0}, axis2[3] = {0, 0, 0}, s1 = 0, s2 = 0;
    int kind = ag_conic_from_implicit(A, B, C, D, E, F, dim, point, axis1, &s1, axis2, &s2);
    AG_SPLINE* bs = NULL;
    switch (kind) {
    case AG_LINE:
        bs = line_piece(point, axis1, start, end, dim);
        break;
    case AG_CIRCLE:
        bs = circle_piece(point, axis1, axis2, s1, start, end, dim);
        break;
    case AG_PARABOLA:
        face_start(point, axis1, start);
        bs = ag_bs_parabola(point, axis2, axis1, s1, start, end, dim);
        break;
    case AG_ELLIPSE: {
        int err = 0;
        bs = ag_bs_ellipse_arc_pts(point, axis1, s1, axis2, s2, start, end, dim, &err);
        if (err)
            *status = -1;
        break;
    }
    case AG_HYPERBOLA:
        face_start(point, axis1, start);
        bs = ag_bs_hyperbola(point, axis2, s2, axis1, s1, start, end, dim);
        break;
    default:
        return NULL;
    }
    if (!bs)
        return NULL;
    AG_CONIC_DESC desc;
    int found = ag_bs_conic_desc(bs, &desc, NULL);
    if (found != kind)
        *status = found;
    return bs;
}
