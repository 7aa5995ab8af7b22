/* Moving the seam of a cylinder, cone or sphere away from a curve: the
 * surface is turned about its own axis until the seam lies opposite the
 * curve, so that a curve crossing the seam no longer does. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_topology.h"
#include "geometry/splitting/ag_x_crv_face.h"

#include <math.h>

#define CENTROID_SAMPLES 20
#define ON_AXIS 1e-6

/* 1 when the curve crosses the surface's seam (the boundary curve of its
 * closed direction): an intersection point within tol, inside the curve
 * and passing across (not along) the seam. */
static int crosses_seam(AG_SURFACE* srf, AG_CURVE* crv, double tol)
{
    int sides[2] = {srf->formu >= 1 ? 3 : -1, srf->formv >= 1 ? 0 : -1};
    double d[2];
    if (ag_crv_domain(crv, d) != 0)
        return 0;
    for (int k = 0; k < 2; ++k) {
        if (sides[k] < 0)
            continue;
        AG_CURVE* seam = ag_srf_edge_crv(srf, sides[k]);
        AG_XCC_HEADER* hdr = seam ? ag_xcc_header_new(crv, seam, tol, NULL) : NULL;
        int status = 0, found = 0;
        if (hdr) {
            ag_xcc_intersect(hdr, &status);
            AG_CCXD* p = status == 0 ? hdr->ccxd0 : NULL;
            if (p)
                do {
                    if (p->dist <= tol && p->from != 0 && p->to != 0 && p->s > d[0] && p->s < d[1])
                        found = 1;
                    p = p->next;
                } while (p != hdr->ccxd0 && !found);
            ag_xcc_header_free(&hdr);
        }
        if (seam)
            ag_free(&seam);
        if (found)
            return 1;
    }
    return 0;
}

/* The foot of p on the line through o along the unit vector a. */
static void foot_on_axis(const double* p, const double* o, const double* a, double* f)
{
    double s = 0.0;
    for (int i = 0; i < 3; ++i)
        s += (p[i] - o[i]) * a[i];
    for (int i = 0; i < 3; ++i)
        f[i] = o[i] + s * a[i];
}

int ag_srf_seam_clear(AG_SURFACE* srf, AG_CURVE* crv, double tol)
{
    if (!srf || !crv)
        return -1;
    AG_SPECIAL_DATA sd;
    const int filled = ag_srf_special_fill(srf, &sd);
    if (filled < 0)
        return -1;
    int kind = filled ? sd.stype : 0;
    /* Only the axis of a cylinder, cone or sphere is read: a revolution's
     * views are given back at once. */
    if (kind == AG_SRF_REV)
        ag_srf_rev_data_release(&sd.data.rev);
    if (kind == AG_SRF_PLANE || !crosses_seam(srf, crv, tol))
        return 0;
    const double *o, *axis_in;
    if (kind == AG_SRF_CYLINDER)
        o = sd.data.cylinder.centre0, axis_in = sd.data.cylinder.axis;
    else if (kind == AG_SRF_CONE)
        o = sd.data.cone.centre0, axis_in = sd.data.cone.axis;
    else if (kind == AG_SRF_SPHERE)
        o = sd.data.sphere.centre, axis_in = sd.data.sphere.axis;
    else
        return kind == AG_SRF_TORUS ? -1 : -2;
    double a[3], len = sqrt(axis_in[0] * axis_in[0] + axis_in[1] * axis_in[1] + axis_in[2] * axis_in[2]);
    if (len == 0.0)
        return -1;
    for (int i = 0; i < 3; ++i)
        a[i] = axis_in[i] / len;

    /* The curve's centroid mirrored through the axis: where the seam goes. */
    double d[2], C[3] = {0, 0, 0};
    if (ag_crv_domain(crv, d) != 0)
        return -1;
    for (int k = 0; k < CENTROID_SAMPLES; ++k) {
        double P[3] = {0, 0, 0};
        if (ag_crv_pt_at(crv, d[0] + (d[1] - d[0]) * (k + 0.5) / CENTROID_SAMPLES, P) != 0)
            return -1; /* a centroid missing a sample would turn the seam wrong */
        for (int i = 0; i < 3; ++i)
            C[i] += P[i] / CENTROID_SAMPLES;
    }
    double F[3], m[3], r2 = 0.0;
    foot_on_axis(C, o, a, F);
    for (int i = 0; i < 3; ++i) {
        m[i] = F[i] - C[i]; /* the mirrored centroid's direction from the axis */
        r2 += m[i] * m[i];
    }
    if (sqrt(r2) < ON_AXIS)
        return -1;

    /* The seam point at the middle of the other direction's range. */
    double ud[2], vd[2], S[3], G[3], s[3];
    if (ag_srf_domain(srf, ud, vd) != 0)
        return -1;
    int u_closed = srf->formu >= 1;
    if (ag_srf_eval_pt(u_closed ? ud[0] : 0.5 * (ud[0] + ud[1]), u_closed ? 0.5 * (vd[0] + vd[1]) : vd[0], srf, S) < 0)
        return -1;
    foot_on_axis(S, o, a, G);
    for (int i = 0; i < 3; ++i)
        s[i] = S[i] - G[i];
    double cross[3] = {s[1] * m[2] - s[2] * m[1], s[2] * m[0] - s[0] * m[2], s[0] * m[1] - s[1] * m[0]};
    double sin_t = cross[0] * a[0] + cross[1] * a[1] + cross[2] * a[2];
    double cos_t = s[0] * m[0] + s[1] * m[1] + s[2] * m[2];
    double degrees = atan2(sin_t, cos_t) / AG_DEG_TO_RAD;
    if (ag_rotate(srf, o, a, degrees) != 0)
        return -1;
    return crosses_seam(srf, crv, tol) ? -1 : 1;
}
