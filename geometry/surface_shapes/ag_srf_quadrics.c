/* Cylinders, cones, spheres and tori, whole or in patches, as surfaces of
 * revolution of a line or circular-arc profile. An exact result carries
 * its quadric type; one asked for within a tolerance has polynomial circle
 * directions and the general type. */
#include "geometry/ag_proximity.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/surface_shapes/ag_srf_arc_poly.h"
#include "geometry/surfaces/ag_srf_internal.h"

static void set_code(int* code, int value)
{
    if (code)
        *code = value;
}

/* The profile arc c + r (cos t x + sin t y), t from t0 to t1, exact or
 * within tol; x, y unit and perpendicular. */
static AG_SPLINE* profile_arc(const double* c, const double* x, const double* y, double r, double t0, double t1,
                              double tol)
{
    /* Both branches measure t from x towards y; the exact one gets this from the reference point c
       + x and the normal x cross y. */
    if (tol > 0.0)
        return ag_arc_poly_approx(c, x, y, r, t0, t1, 3, tol);
    double ref[3], n[3];
    ag_v_add(c, x, ref, 3);
    ag_v_cross(x, y, n);
    return ag_bs_arc_angles_3d(c, n, r, ref, t0, t1);
}

/* The revolution's surface typed as the given quadric when exact. */
static AG_SURFACE* typed(AG_SURFACE* srf, double tol, int stype)
{
    /* The test mirrors the tol > 0.0 choice made for the profile and the path, so the quadric type
       goes only on a surface built from exact arcs. A null surface passes through. */
    if (srf && !(tol > 0.0))
        srf->stype = stype;
    return srf;
}

AG_SURFACE* ag_srf_cone_tol(const double* p, const double* q, double rp, double rq, double tol, int* code)
{
    /* The code is cleared before the arguments are checked, so a null argument returns null with
       code 0. Callers must test the surface as well as the code. */
    set_code(code, 0);
    if (!p || !q)
        return NULL;
    /* Coincident centres with equal radii leave with code 0. With different radii they go on to
       the frame, whose refusal gives code 1. */
    int same_radius = fabs(rp - rq) < AG_DIST_TOL;
    if (ag_v_dist(p, q, 3) < AG_DIST_TOL && same_radius)
        return NULL;
    double d[3], a[3], e1[3], e2[3];
    ag_v_sub(q, p, d, 3);
    if (!ag_v_ortho_frame(d, a, e1, e2)) {
        set_code(code, 1);
        return NULL;
    }
    double s[3], t[3];
    /* The profile joins the two rims on the e1 side, so turning it about a gives radius rp at p
       and rq at q. With rp = 2 and rq = 0 it ends on the axis, at the apex q. */
    ag_v_add_scaled(p, rp, e1, s, 3);
    ag_v_add_scaled(q, rq, e1, t, 3);
    AG_SPLINE* line = ag_bs_line(s, t, 3);
    if (!line) {
        set_code(code, 1);
        return NULL;
    }
    /* The swap makes u run round the axis and v along the profile. The revolution clears code and
       writes its own value there. */
    AG_SURFACE* srf = ag_srf_revolve(line, p, a, 1, tol, code);
    ag_bs_free((void**)&line);
    return typed(srf, tol, same_radius ? AG_SRF_CYLINDER : AG_SRF_CONE);
}

AG_SURFACE* ag_srf_cone(const double* p, const double* q, double rp, double rq, int* code)
{
    return ag_srf_cone_tol(p, q, rp, rq, 0.0, code);
}

AG_SURFACE* ag_srf_cylinder(const double* p, const double* q, double r, int* code)
{
    return ag_srf_cone_tol(p, q, r, r, 0.0, code);
}

AG_SURFACE* ag_srf_sphere_tol(const double* c, double r, double tol, int* code)
{
    set_code(code, 0);
    if (!c)
        return NULL;
    if (r < AG_EPS) {
        set_code(code, 1);
        return NULL;
    }
    /* Half a circle from the -x pole through +y to the +x pole; a full turn about the x axis
       closes it into the sphere. */
    double P1[3] = {c[0] - r, c[1], c[2]}, P2[3] = {c[0], c[1] + r, c[2]}, P3[3] = {c[0] + r, c[1], c[2]};
    int flag = 0;
    if (ag_v_collinear3(P1, P2, P3, 3, &flag))
        return NULL;
    AG_SPLINE* arc = NULL;
    if (tol > 0.0) {
        /* The same half circle as the three points give: angle 0 is the -x pole, pi/2 is +y and pi
           is the +x pole. */
        static const double X[3] = {-1.0, 0.0, 0.0}, Y[3] = {0.0, 1.0, 0.0};
        if (!(arc = profile_arc(c, X, Y, r, 0.0, AG_PI, tol))) {
            set_code(code, 3);
            return NULL;
        }
    } else {
        int status = 0;
        arc = ag_bs_arc_3pt(P1, P2, P3, 3, &status);
        /* A nonzero status is reported even when an arc came back, and the construction then goes
           on. */
        if (status)
            set_code(code, 2);
        if (!arc)
            return NULL;
    }
    static const double axis[3] = {1.0, 0.0, 0.0};
    /* The revolution clears the code it is given, so it gets a separate one; otherwise a 2 set
       above would be lost. */
    int rev = 0;
    AG_SURFACE* srf = ag_srf_revolve(arc, c, axis, 1, tol, &rev);
    ag_bs_free((void**)&arc);
    if (rev)
        set_code(code, rev);
    return typed(srf, tol, AG_SRF_SPHERE);
}

AG_SURFACE* ag_srf_sphere(const double* c, double r, int* code) { return ag_srf_sphere_tol(c, r, 0.0, code); }

AG_SURFACE* ag_srf_sphere_patch_tol(const double* c, double r, const double* axis, const double* ref, double m1,
                                    double m2, double l1, double l2, double tol, int* code)
{
    set_code(code, 0);
    if (!c || !axis || !ref)
        return NULL;
    if (r < AG_EPS) {
        set_code(code, 1);
        return NULL;
    }
    double a[3], n[3], d[3], y[3];
    /* The axis may have any usable length, but the revolution map projects onto it with a plain
       dot product and needs it unit, so a copy is normalised. */
    ag_v_copy(axis, a, 3);
    if (!ag_v_unit(a, 3)) {
        set_code(code, 2);
        return NULL;
    }
    ag_v_sub(c, ref, d, 3);
    ag_v_cross(d, a, n);
    /* This fails when ref lies on the axis through c, where it fixes no meridian plane. */
    if (!ag_v_unit(n, 3)) {
        set_code(code, 3);
        return NULL;
    }
    /* y is the unit direction from the axis towards ref. Meridian angles therefore start at the
       pole along a: 0 is that pole, pi/2 the equator on ref's side, pi the opposite pole. */
    ag_v_cross(n, a, y);
    AG_SPLINE* meridian = profile_arc(c, a, y, r, m1, m2, tol);
    if (!meridian) {
        set_code(code, tol > 0.0 ? 4 : 3);
        return NULL;
    }
    int rev = 0;
    AG_SURFACE* srf = ag_srf_revolve_arc(meridian, c, a, l2, l1, 1, tol, &rev);
    ag_bs_free((void**)&meridian);
    if (!srf) {
        set_code(code, 5);
        return NULL;
    }
    return typed(srf, tol, AG_SRF_SPHERE);
}

AG_SURFACE* ag_srf_sphere_patch(const double* c, double r, const double* axis, const double* ref, double m1, double m2,
                                double l1, double l2, int* code)
{
    return ag_srf_sphere_patch_tol(c, r, axis, ref, m1, m2, l1, l2, 0.0, code);
}

AG_SURFACE* ag_srf_torus_tol(const double* c, const double* axis, double R, double r, double tol, int* code)
{
    set_code(code, 0);
    if (!c || !axis)
        return NULL;
    /* Only the sizes are checked: R below r is accepted, and the tube then crosses the axis. */
    if (R < AG_EPS || r < AG_EPS) {
        set_code(code, 1);
        return NULL;
    }
    double a[3], e1[3], e2[3];
    if (!ag_v_ortho_frame(axis, a, e1, e2)) {
        set_code(code, 2);
        return NULL;
    }
    double m[3], X[3];
    ag_v_add_scaled(c, R, e1, m, 3);
    /* The tube circle starts at the -a side and turns outwards first, as the three points of the
       exact branch do. With R = 5 and r = 1 it passes radius 5 at height -1, radius 6 at height 0,
       then radius 5 at height 1. */
    ag_v_neg(a, X, 3);
    AG_SPLINE* tube = NULL;
    if (tol > 0.0) {
        if (!(tube = profile_arc(m, X, e1, r, 0.0, 2.0 * AG_PI, tol))) {
            set_code(code, 4);
            return NULL;
        }
    } else {
        double p1[3], p2[3], p3[3];
        ag_v_add_scaled(m, -r, a, p1, 3);
        ag_v_add_scaled(m, r, e1, p2, 3);
        ag_v_add_scaled(m, r, a, p3, 3);
        int status = 0;
        if (!(tube = ag_bs_circle_3pt(p1, p2, p3, 3, &status))) {
            set_code(code, 3);
            return NULL;
        }
    }
    int rev = 0;
    AG_SURFACE* srf = ag_srf_revolve(tube, c, a, 1, tol, &rev);
    ag_bs_free((void**)&tube);
    if (!srf) {
        set_code(code, 5);
        return NULL;
    }
    return typed(srf, tol, AG_SRF_TORUS);
}

AG_SURFACE* ag_srf_torus(const double* c, const double* axis, double R, double r, int* code)
{
    return ag_srf_torus_tol(c, axis, R, r, 0.0, code);
}

AG_SURFACE* ag_srf_torus_patch_tol(const double* c, const double* axis, double R, double r, const double* ref,
                                   double l1, double l2, double t1, double t2, double tol, int* code)
{
    set_code(code, 0);
    if (!c || !axis || !ref)
        return NULL;
    if (R < AG_EPS || r < AG_EPS) {
        set_code(code, 1);
        return NULL;
    }
    double a[3], d[3], n[3], e[3], y[3];
    ag_v_copy(axis, a, 3);
    if (!ag_v_unit(a, 3)) {
        set_code(code, 2);
        return NULL;
    }
    ag_v_sub(c, ref, d, 3);
    ag_v_cross(a, d, n);
    /* a cross (a cross d) is d's part across the axis, negated, so e points from the axis towards
       ref. Both vectors vanish when ref is on the axis, which gives code 3. */
    ag_v_cross(a, n, e);
    if (!ag_v_unit(e, 3) || !ag_v_unit(n, 3)) {
        set_code(code, 3);
        return NULL;
    }
    double tc[3];
    ag_v_add_scaled(c, R, e, tc, 3);
    /* y comes out equal to a, so tube angles start at the outer rim: with R = 5 and r = 1, angle 0
       is at radius 6, pi/2 at radius 5 and height 1, pi at radius 4. */
    ag_v_cross(n, e, y);
    AG_SPLINE* tube = profile_arc(tc, e, y, r, t1, t2, tol);
    if (!tube) {
        set_code(code, tol > 0.0 ? 5 : 4);
        return NULL;
    }
    int rev = 0;
    AG_SURFACE* srf = ag_srf_revolve_arc(tube, c, a, l1, l2, 1, tol, &rev);
    ag_bs_free((void**)&tube);
    if (!srf) {
        /* The revolution's own code in rev is not passed on; its failures all become 6. */
        set_code(code, 6);
        return NULL;
    }
    return typed(srf, tol, AG_SRF_TORUS);
}

AG_SURFACE* ag_srf_torus_patch(const double* c, const double* axis, double R, double r, const double* ref, double l1,
                               double l2, double t1, double t2, int* code)
{
    /* Zero tolerance takes the exact arcs, so a failed tube reports 4 here, not 5. */
    return ag_srf_torus_patch_tol(c, axis, R, r, ref, l1, l2, t1, t2, 0.0, code);
}
