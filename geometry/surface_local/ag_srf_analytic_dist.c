/* Signed distances from a point to planes and quadrics, from their cached
 * analytic records, positive on the side the surface normal points to. */
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_vec3.h"
#include "geometry/surfaces/ag_srf_internal.h"

double ag_pt_circle_dist(const double* p, const double* centre, const double* axis, double R, int dim)
{
    double w[3];
    ag_v_sub(p, centre, w, dim == 2 ? 2 : 3);
    double g = ag_v_len2(w, dim == 2 ? 2 : 3);
    if (dim == 2)
        return fabs(sqrt(g) - R);
    double h = ag_v_dot(w, axis, 3), rho = sqrt(fabs(g - h * h));
    return sqrt(fabs(R * R + g - 2.0 * R * rho));
}

/* The distance to a cone from the end of smaller radius: p is measured from
 * the axis point X whose normal line through the cone passes p. */
static double cone_dist(const double* p, const AG_CONE_DATA* c)
{
    const double *base = c->centre0, *axis = c->axis;
    double r1 = c->radius0, r2 = c->radius1, h = c->height, s = (r2 - r1) / h;
    double d[3], F[3], X[3];
    ag_v_sub(p, base, d, 3);
    double l = ag_v_dot(d, axis, 3);
    ag_v_add_scaled(base, l, axis, F, 3);
    double m = ag_v_dist(p, F, 3);
    if (m < AG_EPS)
        ag_v_copy(F, X, 3);
    else
        ag_v_add_scaled(F, ((h - l) * r1 + l * r2) / h > 0.0 ? m * s : -m * s, axis, X, 3);
    ag_v_sub(X, base, d, 3);
    double o = ag_v_dot(d, axis, 3);
    return ag_v_dist(p, X, 3) - fabs(((h - o) * r1 + o * r2) / h) / sqrt(s * s + 1.0);
}

double ag_srf_special_signed_dist(const double* p, AG_SURFACE* srf, int* bad)
{
    /* One record lookup: a surface with an attached evaluator has none. */
    int type = srf && !ag_srf_has_tag38(srf) ? srf->stype : 0;
    int analytic = (type >= AG_SRF_PLANE && type <= AG_SRF_TORUS) || type == AG_SRF_PLNQUAD;
    /* A record refused for want of memory is null here too, and null is bad. */
    void* data = analytic ? ag_srf_special_get(srf, NULL) : NULL;
    return ag_srf_special_signed_dist_of(p, type, data, bad);
}

double ag_srf_special_signed_dist_of(const double* p, int type, const void* data, int* bad)
{
    int unused = 0;
    if (!bad)
        bad = &unused;
    *bad = 0;
    int analytic = (type >= AG_SRF_PLANE && type <= AG_SRF_TORUS) || type == AG_SRF_PLNQUAD;
    if (!p || !data || !analytic) {
        *bad = 1;
        return 0.0;
    }
    double d[3], F[3], dist;
    int sense = 1;
    switch (type) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD: {
        const AG_PLANE_DATA* pl = data;
        ag_v_sub(p, pl->origin, d, 3);
        return ag_v_dot(d, pl->normal, 3);
    }
    case AG_SRF_CYLINDER: {
        const AG_CYLINDER_DATA* c = data;
        ag_v3_sub(p, c->centre0, d);
        ag_v3_add_scaled(c->centre0, ag_v3_dot(d, c->axis), c->axis, F);
        dist = ag_v3_dist(p, F) - c->radius;
        sense = c->sense;
        break;
    }
    case AG_SRF_CONE: {
        const AG_CONE_DATA* c = data;
        dist = cone_dist(p, c);
        sense = c->sense;
        break;
    }
    case AG_SRF_SPHERE: {
        const AG_SPHERE_DATA* c = data;
        dist = ag_v_dist(p, c->centre, 3) - c->radius;
        sense = c->sense;
        break;
    }
    default: {
        const AG_TORUS_DATA* c = data;
        dist = ag_pt_circle_dist(p, c->centre, c->axis, c->major_radius, 3) - c->minor_radius;
        sense = c->sense;
        break;
    }
    }
    return sense == -1 ? -dist : dist;
}
