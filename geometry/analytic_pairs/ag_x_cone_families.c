/* A cone against a sphere, a cylinder or another cone: two branches over
 * the angle around the (first) cone's axis, where each generator meets the
 * other surface in up to two points. The special positions answered with
 * straight segments (a common apex, a common generator) or left to the
 * general intersection (an apex on the other cone) are found first. */
#include <math.h>

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_spline_shapes.h"

#define EPS52 2.220446049250313e-16

/* The cone's generator frame (apex O, Z towards it, U, W across) into
 * both branch records, and the sine of the half angle. */
static double cone_frame(const AG_CONE_DATA* cone, AG_CONE_QUADRIC_PAIR* pr)
{
    double z[3];
    ag_cone_apex_frame(cone, &pr->k, pr->O, z);
    (void)ag_v_ortho_frame(z, pr->Z, pr->U, pr->W); /* z is the cone's unit axis turned */
    double r1 = cone->radius1, h = cone->height, l = r1 * h / (cone->radius0 - r1);
    return r1 / sqrt(l * l + r1 * r1);
}

static void set_quadric(AG_CONE_QUADRIC_PAIR* pr, const double* Q, const double* E, double mu, double rho)
{
    ag_v_copy(Q, pr->Q, 3);
    if (E)
        ag_v_copy(E, pr->E, 3);
    pr->mu = mu;
    pr->rho = rho;
    ag_v_sub(pr->O, Q, pr->a, 3);
}

/* A piece whose middle point falls on the apex is refused. */
static int apex_mid_ok(void* data, const AG_ANGLE_WORK* work, double a, double b)
{
    (void)work;
    const AG_CONE_QUADRIC_PAIR* pr = data;
    double M[3];
    return !pr->apex || !ag_x_cone_quadric_pt(0.5 * (a + b), data, M) || ag_v_dist(M, pr->apex, 3) > 1e-7;
}

/* The angles of the boundary points about the cone's axis; a point at the
 * apex is skipped (or, with zero_at_apex, gets angle 0). */
static int bnd_angles(const AG_CONE_QUADRIC_PAIR* pr, AG_ANGLE_WORK* w, int n, int zero_at_apex)
{
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double d[3];
        ag_v_sub(w->pts[i], pr->O, d, 3);
        double x = ag_v_dot(d, pr->W, 3), y = ag_v_dot(d, pr->U, 3);
        if (fabs(x) <= 1e-8 && fabs(y) <= 1e-8) {
            if (zero_at_apex)
                w->angles[m++] = 0.0;
            continue;
        }
        w->angles[m++] = atan2(y, x);
    }
    return m;
}

/* The second record (branch -1) and the family around both. */
static void two_branches(AG_CONE_QUADRIC_PAIR* pr, AG_ANGLE_WORK* work, AG_SURFACE* cone, AG_SURFACE* other,
                         double ftol, AG_ANGLE_FAMILY* fam)
{
    pr[0].sigma = 1;
    pr[0].work = work;
    pr[0].srf[0] = cone;
    pr[0].srf[1] = other;
    pr[1] = pr[0];
    pr[1].sigma = -1;
    AG_ANGLE_FAMILY f = {.branches = 2,
                         .pair = {&pr[0], &pr[1]},
                         .srf = {cone, other},
                         .pt = ag_x_cone_quadric_pt,
                         .mid_ok = apex_mid_ok,
                         .eval = ag_x_cone_quadric_eval,
                         .ftol = ftol};
    *fam = f;
}

/* Critical angles, the angle pass, pieces and isolated points: 1, or 0
 * (err set on an error, else a list was full). */
static int passes(AG_XSS_3D_HEADER* hdr, AG_ANGLE_FAMILY* fam, AG_ANGLE_WORK* w, AG_CURVE* crv, int* err)
{
    if (!ag_x_cone_quadric_crit_angles(fam->pair[0], w->angles, &w->n_angles, AG_ANGLE_MAX))
        return 0;
    return ag_angle_pass(w, fam, err) && ag_angle_pieces(w, fam, crv, err) && ag_angle_iso_pts(w, fam, hdr, err);
}

/* The cone and the other surface by the flag (flag 1: srfA is the cone),
 * their records, the result curve and the boundary points: 1, else 0. */
static int start(AG_XSS_3D_HEADER* hdr, int flag, int kind, AG_SURFACE** cone, AG_SURFACE** other,
                 const AG_CONE_DATA** kd, const void** od, AG_ANGLE_WORK* w, AG_CURVE** crv, int* err)
{
    *err = 0;
    *cone = flag ? hdr->srfA : hdr->srfB;
    *other = flag ? hdr->srfB : hdr->srfA;
    if (!*cone || !*other || ag_x_special_kind(*cone, err) != AG_SRF_CONE || ag_x_special_kind(*other, err) != kind)
        return 0;
    *kd = ag_x_special_record(*cone, err);
    *od = *kd && !*err ? ag_x_special_record(*other, err) : NULL;
    if (!*kd || !*od || *err)
        return 0;
    *crv = ag_angle_curve_new();
    if (!*crv) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    if (ag_angle_bnd_pts(w, *cone, *other, err) < 0 || *err) {
        void* p = *crv;
        ag_free(&p);
        return 0;
    }
    return 1;
}

int ag_x_cone_sph(AG_XSS_3D_HEADER* hdr, int flag, int* err)
{
    AG_SURFACE *ks, *ss;
    const AG_CONE_DATA* cone;
    const void* od;
    AG_ANGLE_WORK w = {.n_angles = 0};
    AG_CURVE* crv;
    if (!start(hdr, flag, AG_SRF_SPHERE, &ks, &ss, &cone, &od, &w, &crv, err))
        return 0;
    const AG_SPHERE_DATA* sph = od;
    AG_CONE_QUADRIC_PAIR pr[2] = {{.disc_eps = 1e-12, .tan_eps = 1e-8, .tan_min = 1e-8, .keep_s = 1}};
    cone_frame(cone, &pr[0]);
    set_quadric(&pr[0], sph->centre, NULL, 0.0, sph->radius * sph->radius);
    AG_ANGLE_FAMILY fam;
    two_branches(pr, &w, ks, ss, hdr->ftol, &fam);
    pr[0].apex = pr[0].O;
    pr[1].apex = pr[1].O;
    w.n_angles = bnd_angles(&pr[0], &w, w.n_pts, 0);
    double v[3];
    ag_v_sub(sph->centre, pr[0].O, v, 3);
    if (fabs(cone->radius0) < 1e-10 && fabs(ag_v_len(v, 3) - sph->radius) < 1e-10) {
        /* The apex lies on the sphere: s = 0 is a root, and the cone
         * surface (s <= 0) is carried by branch -1 alone. */
        if (ag_x_cone_gen_perp_angles(v, pr[0].k, pr[0].U, pr[0].W, cone->axis, w.angles, &w.n_angles, AG_ANGLE_MAX) <
            0)
            return ag_angle_finish(hdr, crv, 0, err);
        fam.skip[0] = 1;
    }
    return ag_angle_finish(hdr, crv, passes(hdr, &fam, &w, crv, err), err);
}

/* Closest points of the lines P + t d and Q + u e (unit d, e) within 1e-6
 * of each other: 1 with their midpoint, 0 for parallel or passing lines. */
static int lines_meet(const double* P, const double* d, const double* Q, const double* e, double* M)
{
    double w[3], b = ag_v_dot(d, e, 3), den = 1.0 - b * b;
    if (den < 1e-12)
        return 0;
    ag_v_sub(P, Q, w, 3);
    double dw = ag_v_dot(d, w, 3), ew = ag_v_dot(e, w, 3);
    double t = (b * ew - dw) / den, u = (ew - b * dw) / den, X[3], Y[3];
    ag_v_add_scaled(P, t, d, X, 3);
    ag_v_add_scaled(Q, u, e, Y, 3);
    if (ag_v_dist(X, Y, 3) >= 1e-6)
        return 0;
    ag_v_mid(X, Y, M, 3);
    return 1;
}

int ag_x_cyl_cone_common_gen(const double* apex, const double* axis, const double* C0, const double* ZC, double R,
                             double sin_half)
{
    double M[3], d[3];
    if (!lines_meet(apex, axis, C0, ZC, M))
        return 0;
    ag_v_sub(apex, M, d, 3);
    double z = ag_v_dot(d, ZC, 3), c = ag_v_dot(axis, ZC, 3);
    return fabs(ag_v_len2(d, 3) - z * z - R * R) <= 1e-7 && fabs(1.0 - c * c - sin_half * sin_half) <= 1e-7;
}

int ag_x_cyl_cone(AG_XSS_3D_HEADER* hdr, int flag, int* err)
{
    AG_SURFACE *ks, *cs;
    const AG_CONE_DATA* cone;
    const void* od;
    AG_ANGLE_WORK w = {.n_angles = 0};
    AG_CURVE* crv;
    if (!start(hdr, flag, AG_SRF_CYLINDER, &ks, &cs, &cone, &od, &w, &crv, err))
        return 0;
    const AG_CYLINDER_DATA* cyl = od;
    AG_CONE_QUADRIC_PAIR pr[2] = {{.disc_eps = 1e-8, .tan_eps = 1e-8, .tan_min = 1e-8}};
    double sin_half = cone_frame(cone, &pr[0]);
    set_quadric(&pr[0], cyl->centre0, cyl->axis, 1.0, cyl->radius * cyl->radius);
    AG_ANGLE_FAMILY fam;
    two_branches(pr, &w, ks, cs, hdr->ftol, &fam);
    pr[0].apex = pr[0].O;
    pr[1].apex = pr[1].O;
    int n = w.n_pts;
    w.n_angles = bnd_angles(&pr[0], &w, n, 0);
    int e = 0;
    if (fabs(cone->radius0) < 1e-6 && ag_angle_pt_on(cs, pr[0].O, 1e-6, &e)) {
        /* Generators tangent to the cylinder at the apex. */
        double v[3];
        ag_v_sub_scaled(pr[0].a, ag_v_dot(pr[0].a, cyl->axis, 3), cyl->axis, v, 3);
        if (ag_x_cone_gen_perp_angles(v, pr[0].k, pr[0].U, pr[0].W, cone->axis, w.angles, &w.n_angles, AG_ANGLE_MAX) <
            0)
            return ag_angle_finish(hdr, crv, 0, err);
    }
    int line = ag_x_cyl_cone_common_gen(pr[0].O, cone->axis, cyl->centre0, cyl->axis, cyl->radius, sin_half);
    if (line)
        ag_angle_keep_line_pts(&w, w.angles, n);
    if (!line)
        return ag_angle_finish(hdr, crv, passes(hdr, &fam, &w, crv, err), err);
    if (!ag_x_cone_quadric_crit_angles(&pr[0], w.angles, &w.n_angles, AG_ANGLE_MAX) || !ag_angle_pass(&w, &fam, err))
        return ag_angle_finish(hdr, crv, 0, err);
    /* The generator on the cylinder, between the first two boundary
     * points as they were collected. */
    if (w.n_line >= 2 && w.n_angles >= 2 && w.n_angles <= 4) {
        AG_SPLINE* bs = ag_bs_line(w.line_pts[0], w.line_pts[1], 3);
        if (bs)
            ag_crv_append_bs(crv, bs);
    }
    return ag_angle_finish(hdr, crv, 1, err);
}

int ag_x_cone_cone(AG_XSS_3D_HEADER* hdr, int* err)
{
    AG_SURFACE *as, *bs;
    const AG_CONE_DATA* A;
    const void* od;
    AG_ANGLE_WORK w = {.n_angles = 0};
    AG_CURVE* crv;
    if (!start(hdr, 1, AG_SRF_CONE, &as, &bs, &A, &od, &w, &crv, err))
        return 0;
    const AG_CONE_DATA* B = od;
    AG_CONE_QUADRIC_PAIR other = {.k = 0},
                         pr[2] = {{.disc_eps = 1e-12, .disc_scaled = 1, .tan_eps = EPS52, .tan_min = EPS52}};
    double sB = cone_frame(B, &other), sA = cone_frame(A, &pr[0]);
    set_quadric(&pr[0], other.O, other.Z, 1.0 + other.k * other.k, 0.0);
    AG_ANGLE_FAMILY fam;
    two_branches(pr, &w, as, bs, hdr->ftol, &fam);
    fam.mid_ok = NULL;
    int n = w.n_pts;
    w.n_angles = bnd_angles(&pr[0], &w, n, 1);
    if (ag_v_within(pr[0].O, other.O, 1e-7, 3)) {
        /* A common apex: only segments through it. */
        ag_angle_keep_line_pts(&w, w.angles, n);
        return ag_angle_finish(hdr, crv, ag_angle_apex_lines(&w, pr[0].O, crv, err), err);
    }
    int e = 0;
    if (fabs(A->radius0) < 1e-7 && ag_angle_pt_on(bs, pr[0].O, 1e-7, &e))
        return ag_angle_finish(hdr, crv, 0, err); /* left to the general intersection */
    double K[3];
    int bad = 0;
    (void)ag_v_unit_or_axis(pr[0].a, K, 3, &bad); /* bad says what the answer does */
    if (bad)
        return ag_angle_finish(hdr, crv, 0, err);
    double kb = ag_v_dot(K, other.Z, 3), ka = ag_v_dot(K, pr[0].Z, 3);
    if (fabs(1.0 - sB * sB - kb * kb) < 1e-7 && fabs(1.0 - sA * sA - ka * ka) < 1e-7) {
        /* The line through both apexes is a generator of both. */
        ag_angle_keep_line_pts(&w, w.angles, n);
        return ag_angle_finish(hdr, crv, ag_angle_apex_lines(&w, NULL, crv, err), err);
    }
    return ag_angle_finish(hdr, crv, passes(hdr, &fam, &w, crv, err), err);
}
