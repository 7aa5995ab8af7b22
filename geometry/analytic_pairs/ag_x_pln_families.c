/* A plane against a cylinder or a cone: every ruling meets the plane at
 * most once, so the section (an ellipse, or any conic for the cone) is
 * one branch over the angle around the axis, fitted by conic arcs in the
 * plane. A cylinder axis parallel to the plane, or a plane through the
 * cone's apex, gives straight segments between boundary points instead. */
#include <math.h>

#include "geometry/ag_analytic_families.h"
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_vec3.h"

/* The frame of the plane through origin with the given normal: N, UP
 * perpendicular to it, WP = N x UP. */
static void plane_frame(const double* normal, const double* origin, double* N, double* UP, double* WP, double* P00)
{
    double n[3];
    (void)ag_v_ortho_frame(normal, n, UP, WP); /* a plane's normal is a unit vector */
    ag_v3_copy(n, N);
    ag_v3_copy(origin, P00);
}

/* P moved onto the plane by its in-plane components. */
static void in_plane(const double* P, const double* P00, const double* UP, const double* WP, double* out)
{
    double x = ag_v3_dot_diff(P, P00, UP), y = ag_v3_dot_diff(P, P00, WP);
    for (int i = 0; i < 3; ++i)
        out[i] = P00[i] + x * UP[i] + y * WP[i];
}

/* The in-plane part of a tangent, normalised (zero when too short). */
static void in_plane_dir(const double* T, const double* UP, const double* WP, double* out)
{
    double x = ag_v3_dot(T, UP), y = ag_v3_dot(T, WP);
    for (int i = 0; i < 3; ++i)
        out[i] = x * UP[i] + y * WP[i];
    if (!ag_v_unit(out, 3))
        out[0] = out[1] = out[2] = 0.0;
}

/* The angle of P about the axis point O in the frame (W, U): 0 for a point
 * on the axis. */
static double axis_angle(const double* P, const double* O, const double* U, const double* W)
{
    double d[3];
    ag_v3_sub(P, O, d);
    double x = ag_v3_dot(d, W), y = ag_v3_dot(d, U);
    return fabs(x) < 1e-7 && fabs(y) < 1e-7 ? 0.0 : atan2(y, x);
}

/* ---- Plane/cylinder --------------------------------------------------------------------- */

int ag_x_pln_cyl_pt(double theta, void* data, double* P)
{
    const AG_PLN_CYL_PAIR* p = data;
    double d = ag_v3_dot(p->AC, p->N), X[3];
    if (d == 0.0)
        return 0;
    double c = cos(theta), s = sin(theta);
    for (int i = 0; i < 3; ++i)
        X[i] = p->C[i] + p->R * c * p->WA[i] + p->R * s * p->UA[i];
    double h = -ag_v3_dot_diff(X, p->P00, p->N) / d;
    ag_v3_add_scaled(X, h, p->AC, X);
    in_plane(X, p->P00, p->UP, p->WP, P);
    return 1;
}

void ag_x_pln_cyl_tan(double theta, const AG_PLN_CYL_PAIR* p, double* T)
{
    double dX[3];
    double c = cos(theta), s = sin(theta);
    for (int i = 0; i < 3; ++i)
        dX[i] = -p->R * s * p->WA[i] + p->R * c * p->UA[i];
    double h1 = -ag_v3_dot(dX, p->N) / ag_v3_dot(p->AC, p->N);
    ag_v3_add_scaled(dX, h1, p->AC, dX);
    in_plane_dir(dX, p->UP, p->WP, T);
}

int ag_x_pln_cyl_eval(double theta, void* data, double* P, double* T)
{
    if (P && !ag_x_pln_cyl_pt(theta, data, P))
        return 1; /* no point on the branch here */
    if (T)
        ag_x_pln_cyl_tan(theta, data, T);
    return 0;
}

AG_SPLINE* ag_x_pln_cyl_arc(void* data, double t0, double t1, int* err)
{
    const AG_PLN_CYL_PAIR* p = data;
    double d = ag_v3_dot(p->AC, p->N);
    if (d == 0.0) {
        *err = 1;
        return NULL;
    }
    /* The height along the axis where the ruling at theta meets the plane
     * is h0 + h1 cos(theta) + h2 sin(theta). */
    double h0 = -ag_v3_dot_diff(p->C, p->P00, p->N) / d;
    double h1 = -p->R * ag_v3_dot(p->WA, p->N) / d, h2 = -p->R * ag_v3_dot(p->UA, p->N) / d;
    double C[3], Q[3], R[3];
    ag_v3_add_scaled(p->C, h0, p->AC, C);
    for (int i = 0; i < 3; ++i) {
        Q[i] = p->R * p->WA[i] + h1 * p->AC[i];
        R[i] = p->R * p->UA[i] + h2 * p->AC[i];
    }
    AG_SPLINE* bs = ag_bs_ellipse_arc(C, Q, R, t0, t1, 3, err);
    if (!bs && !*err)
        *err = 1;
    return bs;
}

void ag_x_pln_cyl_bnd_angles(const AG_PLN_CYL_PAIR* p, const double (*pts)[3], int n, double* angles)
{
    for (int i = 0; i < n; ++i) {
        double d[3];
        ag_v3_sub(pts[i], p->C, d);
        angles[i] = atan2(ag_v3_dot(d, p->UA), ag_v3_dot(d, p->WA));
    }
}

/* ---- Plane/cone ------------------------------------------------------------------------- */

void ag_cone_apex_frame(const AG_CONE_DATA* cone, double* k, double* apex, double* Z)
{
    double r0 = cone->radius0, r1 = cone->radius1, h = cone->height;
    *k = (r0 - r1) / h;
    ag_v3_add_scaled(cone->centre1, r1 * h / (r0 - r1), cone->axis, apex);
    ag_v_neg(cone->axis, Z, 3);
}

static void cone_dir(const AG_PLN_CONE_PAIR* p, double theta, double* D, double* D1)
{
    double c = cos(theta), s = sin(theta);
    for (int i = 0; i < 3; ++i) {
        D[i] = p->k * c * p->WK[i] + p->k * s * p->UK[i] + p->ZK[i];
        if (D1)
            D1[i] = -p->k * s * p->WK[i] + p->k * c * p->UK[i];
    }
}

int ag_x_pln_cone_pt(double theta, void* data, double* P)
{
    const AG_PLN_CONE_PAIR* p = data;
    double D[3], X[3];
    cone_dir(p, theta, D, NULL);
    double dn = ag_v3_dot(D, p->N);
    if (dn == 0.0)
        return 0; /* the generator runs parallel to the plane */
    ag_v3_add_scaled(p->apex, -ag_v3_dot_diff(p->apex, p->P00, p->N) / dn, D, X);
    in_plane(X, p->P00, p->UP, p->WP, P);
    return 1;
}

void ag_x_pln_cone_tan(double theta, const AG_PLN_CONE_PAIR* p, double* T)
{
    double D[3], D1[3], dT[3];
    cone_dir(p, theta, D, D1);
    double an = ag_v3_dot_diff(p->apex, p->P00, p->N), dn = ag_v3_dot(D, p->N);
    double s = -an / dn, s1 = an * ag_v3_dot(D1, p->N) / (dn * dn);
    for (int i = 0; i < 3; ++i)
        dT[i] = s1 * D[i] + s * D1[i];
    in_plane_dir(dT, p->UP, p->WP, T);
}

int ag_x_pln_cone_eval(double theta, void* data, double* P, double* T)
{
    if (P && !ag_x_pln_cone_pt(theta, data, P))
        return 1; /* no point on the branch here */
    if (T)
        ag_x_pln_cone_tan(theta, data, T);
    return 0;
}

void ag_x_pln_cone_bnd_angles(const AG_PLN_CONE_PAIR* p, const double (*pts)[3], int n, double* angles)
{
    for (int i = 0; i < n; ++i)
        angles[i] = axis_angle(pts[i], p->apex, p->UK, p->WK);
}

/* ---- The shared entry ------------------------------------------------------------------- */

/* The plane and the other surface by the flag, or 0 when the kinds do not
 * match (with err set when a record could not be made). */
static int pick(AG_XSS_3D_HEADER* hdr, int flag, int kind, AG_SURFACE** pln, AG_SURFACE** other, int* err)
{
    *err = 0;
    *pln = flag ? hdr->srfA : hdr->srfB;
    *other = flag ? hdr->srfB : hdr->srfA;
    return *pln && *other && ag_x_special_kind(*pln, err) == AG_SRF_PLANE && ag_x_special_kind(*other, err) == kind;
}

/* Boundary points, then the line case or the passes; 1 done, 0 given up
 * (a list that cannot hold the case), or 0 with err set when a step could
 * not be done: the general route would answer in its place without a word. */
static int run(AG_XSS_3D_HEADER* hdr, AG_ANGLE_FAMILY* fam, AG_ANGLE_WORK* work, int line_case, const double* apex,
               void (*bnd_angles)(const void*, const double (*)[3], int, double*), AG_CURVE* crv, int* err)
{
    int n = ag_angle_bnd_pts(work, fam->srf[0], fam->srf[1], err);
    if (*err || n < 0)
        return 0;
    bnd_angles(fam->pair[0], (const double(*)[3])work->pts, n, work->angles);
    work->n_angles = n;
    if (line_case) {
        ag_angle_keep_line_pts(work, work->angles, n);
        return ag_angle_apex_lines(work, apex, crv, err);
    }
    return ag_angle_pass(work, fam, err) && ag_angle_pieces(work, fam, crv, err) &&
           ag_angle_iso_pts(work, fam, hdr, err);
}

static void cyl_angles(const void* p, const double (*pts)[3], int n, double* angles)
{
    ag_x_pln_cyl_bnd_angles(p, pts, n, angles);
}

static void cone_angles(const void* p, const double (*pts)[3], int n, double* angles)
{
    ag_x_pln_cone_bnd_angles(p, pts, n, angles);
}

int ag_x_cyl_plane_section(AG_XSS_3D_HEADER* hdr, AG_SURFACE* cs, const AG_CYLINDER_DATA* cyl, AG_SURFACE* other,
                           const double* normal, const double* origin, int* err)
{
    AG_CURVE* crv = ag_angle_curve_new();
    if (!crv) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    AG_PLN_CYL_PAIR pair = {.cyl = cs, .pln = other, .R = cyl->radius};
    plane_frame(normal, origin, pair.N, pair.UP, pair.WP, pair.P00);
    ag_v3_copy(cyl->centre0, pair.C);
    double ax[3];
    (void)ag_v_ortho_frame(cyl->axis, ax, pair.UA, pair.WA); /* a cylinder's axis is a unit vector */
    ag_v3_copy(ax, pair.AC);
    AG_ANGLE_FAMILY fam = {.branches = 1,
                           .pair = {&pair, &pair},
                           .srf = {cs, other},
                           .pt = ag_x_pln_cyl_pt,
                           .eval = ag_x_pln_cyl_eval,
                           .plane_normal = pair.N,
                           .ftol = hdr->ftol,
                           .exact = ag_x_pln_cyl_arc};
    AG_ANGLE_WORK work = {.n_angles = 0};
    int line_case = fabs(ag_v3_dot(pair.AC, pair.N)) <= 1e-7;
    return ag_angle_finish(hdr, crv, run(hdr, &fam, &work, line_case, NULL, cyl_angles, crv, err), err);
}

int ag_x_pln_cyl(AG_XSS_3D_HEADER* hdr, int flag, int* err)
{
    AG_SURFACE *ps, *cs;
    if (!pick(hdr, flag, AG_SRF_CYLINDER, &ps, &cs, err))
        return 0;
    const AG_PLANE_DATA* pln = ag_x_special_record(ps, err);
    const AG_CYLINDER_DATA* cyl = pln ? ag_x_special_record(cs, err) : NULL;
    if (!pln || !cyl)
        return 0;
    return ag_x_cyl_plane_section(hdr, cs, cyl, ps, pln->normal, pln->origin, err);
}

/* 1 when the plane through the cone's apex holds no generator: its normal
 * lies nearer the axis than the generators lie to the plane across it. */
static int apex_alone(const AG_PLN_CONE_PAIR* p)
{
    double along = fabs(ag_v3_dot(p->N, p->ZK));
    double across = hypot(ag_v3_dot(p->N, p->UK), ag_v3_dot(p->N, p->WK));
    return along > fabs(p->k) * across + 1e-7;
}

/* The apex as the one point of a plane that meets the cone nowhere else,
 * when it lies on both surfaces (on the cone: one of its ends has no
 * radius; a frustum has no apex): 1, or 0 with err set when its record
 * cannot be had. */
static int apex_point(AG_XSS_3D_HEADER* hdr, const AG_PLN_CONE_PAIR* p, const AG_CONE_DATA* cone, int* err)
{
    if (fmin(cone->radius0, cone->radius1) > 1e-7)
        return 1;
    int e = 0;
    int on = ag_angle_pt_on(p->pln, p->apex, 1e-7, &e);
    if (e) {
        *err = e;
        return 0;
    }
    return !on || ag_xss_pt_add(hdr, p->apex, err);
}

int ag_x_pln_cone(AG_XSS_3D_HEADER* hdr, int flag, int* err)
{
    AG_SURFACE *ps, *ks;
    if (!pick(hdr, flag, AG_SRF_CONE, &ps, &ks, err))
        return 0;
    const AG_PLANE_DATA* pln = ag_x_special_record(ps, err);
    const AG_CONE_DATA* cone = pln ? ag_x_special_record(ks, err) : NULL;
    if (!pln || !cone)
        return 0;
    AG_PLN_CONE_PAIR pair = {.cone = ks, .pln = ps};
    plane_frame(pln->normal, pln->origin, pair.N, pair.UP, pair.WP, pair.P00);
    double z[3];
    ag_cone_apex_frame(cone, &pair.k, pair.apex, z);
    (void)ag_v_ortho_frame(z, pair.ZK, pair.UK, pair.WK); /* z is the cone's unit axis turned */
    int line_case = fabs(ag_v3_dot_diff(pair.apex, pair.P00, pair.N)) < 1e-7;
    /* A plane through the apex steeper than the generators has no
     * boundary point to pair off: the apex is the whole answer. */
    if (line_case && apex_alone(&pair))
        return apex_point(hdr, &pair, cone, err);
    AG_CURVE* crv = ag_angle_curve_new();
    if (!crv) {
        *err = AG_XSS_ERR_MEMORY;
        return 0;
    }
    AG_ANGLE_FAMILY fam = {.branches = 1,
                           .pair = {&pair, &pair},
                           .srf = {ks, ps},
                           .pt = ag_x_pln_cone_pt,
                           .eval = ag_x_pln_cone_eval,
                           .plane_normal = pair.N,
                           .ftol = hdr->ftol};
    AG_ANGLE_WORK work = {.n_angles = 0};
    return ag_angle_finish(hdr, crv, run(hdr, &fam, &work, line_case, pair.apex, cone_angles, crv, err), err);
}
