/* Circular arcs as rational quadratic splines of one to four pieces: about
 * a centre between two points, through three points, or between two
 * angles; their curves and the arc closed into a segment or a sector. */
#include "geometry/conics/ag_arc_internal.h"
#include "geometry/curves/ag_spline_internal.h"

/* Square root of the machine epsilon: a sweep of exactly 90, 180 or 270
 * degrees stays with the fewer pieces. */
#define SWEEP_SLACK 1.49e-8
/* This bounds the cosine of half the sweep: one piece covers up to 90 degrees, so its half angle
   is at most 45. */
#define COS_45 0.7071067811865476
/* Radii, arc lengths and gaps between end points below this length count as nothing; for angles it
   is first divided by the radius. */
#define MIN_RADIUS 1e-6

static int set_status(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

/* c + r unit(v); 0 when v cannot be normalised. */
static int on_circle(const double* c, double r, const double* v, double* out)
{
    double u[3];
    /* Work goes on in a copy, so v keeps its length, and out is not written when the direction
       fails. */
    ag_v_copy(v, u, 3);
    if (!ag_v_unit(u, 3))
        return 0;
    ag_v_add_scaled(c, r, u, out, 3);
    return 1;
}

/* The point of the circle halfway from p to q, for the arc running
 * clockwise about nrm. */
static int halfway(const double* p, const double* q, const double* c, const double* nrm, double r, double* out)
{
    double chord[3], m[3];
    ag_v_sub(q, p, chord, 3);
    /* Turning the chord a quarter turn about nrm gives the middle direction even for arcs past 180
       degrees. From (1,0) to (0,1) about the origin with nrm (0,0,1), the chord (-1,1) turns into
       (-1,-1), the middle of the 270-degree clockwise way round. */
    ag_v_cross(nrm, chord, m);
    return on_circle(c, r, m, out);
}

/* The arc runs clockwise about nrm from a to b. Both ends are stored as given while inner joints
   are set at r from c, so a and b must already lie at that distance. nrm is read as three numbers
   even when dim is 2, and must be a unit vector for the three-piece case. Coincident ends leave no
   chord direction and give status 2, not a full circle. */
AG_SPLINE* ag_bs_arc_center(const double* a, const double* b, const double* c, const double* nrm, double r, int dim,
                            int* status)
{
    set_status(status, 0);
    if (dim != 2 && dim != 3) {
        set_status(status, 1);
        return NULL;
    }
    AG_ARC_SEGMENTS arc;
    double A[3], B[3], C[3], N[3] = {nrm[0], nrm[1], nrm[2]}, chord[3], m[3], g[3];
    ag_arc_pt3(a, dim, A);
    ag_arc_pt3(b, dim, B);
    ag_arc_pt3(c, dim, C);
    ag_v_sub(B, A, chord, 3);
    ag_v_cross(N, chord, m);
    ag_v_sub(B, C, g, 3);
    if (!ag_v_unit(m, 3) || !ag_v_unit(g, 3)) {
        set_status(status, 2);
        return NULL;
    }
    /* m points at the arc's middle and g at its end, so f is the cosine of half the sweep: 0.7071
       for 90 degrees, 0 for 180, -0.7071 for 270. */
    double f = ag_v_dot(m, g, 3);
    ag_v_copy(A, arc.end[0], 3);
    if (f > COS_45 - SWEEP_SLACK) {
        arc.k = 1;
    } else if (f > -SWEEP_SLACK) {
        arc.k = 2;
        ag_v_add_scaled(C, r, m, arc.end[1], 3);
    } else if (f > -COS_45 - SWEEP_SLACK) {
        arc.k = 3;
        /* alpha is a sixth of the sweep, and the two inner joints lie alpha to either side of m.
           For 270 degrees, acos(f) is 135 degrees and alpha 45. The first joint takes +d because
           the start lies anticlockwise of m. */
        double alpha = acos(f) / 3.0, d[3], u[3];
        ag_v_cross(N, m, d);
        ag_v_lin_comb(sin(alpha), d, cos(alpha), m, u, 3);
        ag_v_add_scaled(C, r, u, arc.end[1], 3);
        ag_v_lin_comb(-sin(alpha), d, cos(alpha), m, u, 3);
        ag_v_add_scaled(C, r, u, arc.end[2], 3);
    } else {
        arc.k = 4;
        /* The middle joint has to be set first, as both halfway calls use it as an end. */
        ag_v_add_scaled(C, r, m, arc.end[2], 3);
        if (!halfway(A, arc.end[2], C, N, r, arc.end[1]) || !halfway(arc.end[2], B, C, N, r, arc.end[3]))
            return NULL;
    }
    ag_v_copy(B, arc.end[arc.k], 3);
    int tangent = ag_arc_segments_tangents(&arc, C);
    /* The status takes the tangent step's code once a spline exists; it stays 0 when none was
       made, so callers must test the pointer too. */
    AG_SPLINE* bs = ag_arc_segments_spline(&arc, dim, 0);
    if (bs)
        set_status(status, tangent);
    return bs;
}

AG_SPLINE* ag_bs_arc_3pt(const double* p1, const double* p2, const double* p3, int dim, int* status)
{
    set_status(status, 0);
    if (dim != 2 && dim != 3) {
        set_status(status, 1);
        return NULL;
    }
    double P1[3], P2[3], P3[3], c[3], n[3], r;
    ag_arc_pt3(p1, dim, P1);
    ag_arc_pt3(p2, dim, P2);
    ag_arc_pt3(p3, dim, P3);
    if (ag_circle_3pt_3d(P1, P2, P3, c, &r, n)) {
        set_status(status, 2);
        return NULL;
    }
    /* p2 is not passed on: which way round the arc runs from p1 to p3 rests on the sign of n
       alone. */
    return ag_bs_arc_center(P1, P3, c, n, r, dim == 2 ? 2 : 3, status);
}

/* x, y of the angle frame; 0 when a direction cannot be normalised. */
static int angle_frame(const double* c, const double* nrm, const double* ref, int dim, double* x, double* y)
{
    double v[3];
    ag_v_sub(ref, c, v, 3);
    if (dim == 2) {
        ag_v_copy(v, x, 3);
        x[2] = 0.0;
        if (!ag_v_unit(x, 3))
            return 0;
        /* Setting a vector answers the vector it filled. */
        (void)ag_v3_set(y, -x[1], x[0], 0.0);
        return 1;
    }
    /* Crossing twice removes the part of v along nrm, so ref may lie off the circle's plane but
       not on its axis. With nrm (0,0,1) and v (2,0,5), u becomes (0,1,0) and x (1,0,0). y is a
       unit vector only if nrm is one. */
    double u[3];
    ag_v_cross(nrm, v, u);
    if (!ag_v_unit(u, 3))
        return 0;
    ag_v_cross(u, nrm, x);
    if (!ag_v_unit(x, 3))
        return 0;
    ag_v_cross(nrm, x, y);
    return 1;
}

/* Angle 0 lies towards ref and a quarter turn lies along y. */
static void angle_pt(const double* c, double r, const double* x, const double* y, double angle, double* out)
{
    double u[3];
    ag_v_lin_comb(cos(angle), x, sin(angle), y, u, 3);
    ag_v_add_scaled(c, r, u, out, 3);
    ag_v_clean(out, out, 3);
}

/* In 2D a negative sweep runs clockwise; in 3D a1 must exceed a0, otherwise the result is NULL. A
   sweep beyond one turn is cut to a single turn starting at a0. */
AG_SPLINE* ag_bs_arc_angles(const double* c, const double* nrm, double r, const double* ref, double a0, double a1,
                            int dim)
{
    if (r < MIN_RADIUS || (dim != 2 && dim != 3))
        return NULL;
    /* d is the angle whose arc is 1e-6 long, 5e-7 for r = 2. The radius test before it keeps the
       division sound. */
    double d = MIN_RADIUS / r, sweep = a1 - a0;
    int full = 0;
    if (dim == 2) {
        if (fabs(sweep) < d)
            return NULL;
        if (fabs(sweep) > 2.0 * AG_PI - d) {
            sweep = sweep > 0 ? 2.0 * AG_PI : -2.0 * AG_PI;
            full = 1;
        }
    } else {
        if (sweep < d)
            return NULL;
        if (sweep > 2.0 * AG_PI - d) {
            sweep = 2.0 * AG_PI;
            full = 1;
        }
    }
    double C[3], R[3], N[3] = {0.0, 0.0, 1.0}, x[3], y[3];
    ag_arc_pt3(c, dim, C);
    ag_arc_pt3(ref, dim, R);
    if (dim == 3)
        ag_v_copy(nrm, N, 3);
    if (!angle_frame(C, N, R, dim, x, y))
        return NULL;
    AG_ARC_SEGMENTS arc;
    double a = fabs(sweep);
    arc.k = a < d + AG_PI / 2 ? 1 : a < d + AG_PI ? 2 : a < d + 1.5 * AG_PI ? 3 : 4;
    /* step carries the sign of the sweep, but the cosine does not depend on it. Pieces hardly pass
       90 degrees, so w stays about 0.7071 or more and r / w below is finite. */
    double step = sweep / arc.k, w = cos(step / 2.0);
    angle_pt(C, r, x, y, a0, arc.end[0]);
    for (int j = 1; j <= arc.k; ++j)
        angle_pt(C, r, x, y, a0 + j * step, arc.end[j]);
    /* The sine and cosine one turn later may differ in their last bits; copying the first point
       closes the circle exactly. */
    if (full)
        ag_v_copy(arc.end[0], arc.end[arc.k], 3);
    /* The middle control point is where the end tangents meet, out through the chord's middle at
       distance r / w. A quarter of a unit circle has w = 0.7071 and puts it at 1.4142. */
    for (int j = 0; j < arc.k; ++j) {
        double m[3];
        ag_v_mid(arc.end[j], arc.end[j + 1], m, 3);
        ag_v_sub(m, C, m, 3);
        if (!on_circle(C, r / w, m, arc.mid[j]))
            return NULL;
        ag_v_clean(arc.mid[j], arc.mid[j], 3);
        arc.w[j] = w;
    }
    AG_SPLINE* bs = ag_arc_segments_spline(&arc, dim, 0);
    ag_bs_form_reset(bs);
    return bs;
}

AG_SPLINE* ag_bs_arc_angles_2d(const double* c, double r, const double* ref, double a0, double a1)
{
    /* The normal may be NULL here, since it is read for dim 3 alone. */
    return ag_bs_arc_angles(c, NULL, r, ref, a0, a1, 2);
}

AG_SPLINE* ag_bs_arc_angles_3d(const double* c, const double* nrm, double r, const double* ref, double a0, double a1)
{
    return ag_bs_arc_angles(c, nrm, r, ref, a0, a1, 3);
}

AG_CURVE* ag_crv_arc_3pt(const double* p1, const double* p2, const double* p3, int dim, int* status)
{
    int local = 0;
    if (!status)
        status = &local;
    AG_SPLINE* bs = ag_bs_arc_3pt(p1, p2, p3, dim, status);
    /* A positive status rejects the arc even when a spline was built, so that spline is freed
       here. */
    if (*status > 0) {
        if (bs)
            ag_bs_free((void**)&bs);
        return NULL;
    }
    return ag_crv_from_bs(bs);
}

AG_CURVE* ag_crv_arc_angles(const double* c, const double* nrm, double r, const double* ref, double a0, double a1,
                            int dim)
{
    return ag_crv_from_bs(ag_bs_arc_angles(c, nrm, r, ref, a0, a1, dim));
}

/* c is the centre on entry and the middle of the shorter arc on return. With a (1,0), b (0,1) and
   c (0,0), u is (1,1) and c becomes (0.7071,0.7071). Opposite ends cancel in u, which gives -1 and
   leaves c alone. */
int ag_arc_mid_2d(const double* a, const double* b, double* c)
{
    double u[2] = {a[0] + b[0] - 2.0 * c[0], a[1] + b[1] - 2.0 * c[1]};
    double r = ag_v_dist(a, c, 2);
    if (!ag_v_unit(u, 2))
        return -1;
    ag_v_add_scaled(c, r, u, c, 2);
    return 0;
}

AG_CURVE* ag_crv_arc_3pt_closed(const double* p1, const double* p2, const double* p3, int kind, int dim, int* status)
{
    int local = 0;
    if (!status)
        status = &local;
    AG_CURVE* crv = ag_crv_arc_3pt(p1, p2, p3, dim, status);
    if (!crv)
        return NULL;
    /* Kind 1 adds the chord back to p1, kind 2 the two radii by way of the centre; each line
       starts where the last piece ended. Ends closer than 1e-6 need no closing line. */
    if (kind > 0 && ag_v_dist(p1, p3, dim) > MIN_RADIUS) {
        if (kind == 1) {
            ag_crv_append_bs(crv, ag_bs_line(p3, p1, dim));
        } else if (kind == 2) {
            double P1[3], P2[3], P3[3], c[3], n[3], r;
            ag_arc_pt3(p1, dim, P1);
            ag_arc_pt3(p2, dim, P2);
            ag_arc_pt3(p3, dim, P3);
            /* The finished curve does not hand out its centre, so the circle is solved again from
               the same points. */
            if (ag_circle_3pt_3d(P1, P2, P3, c, &r, n)) {
                *status = 4;
                ag_crv_free((void**)&crv);
                return NULL;
            }
            ag_crv_append_bs(crv, ag_bs_line(p3, c, dim));
            ag_crv_append_bs(crv, ag_bs_line(c, p1, dim));
        }
    }
    if (crv)
        crv->form = -2;
    return crv;
}
