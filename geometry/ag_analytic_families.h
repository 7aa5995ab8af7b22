/* The angle families of special-pair surface/surface intersections (a
 * plane, cylinder or cone against a cone, or a plane against a cylinder):
 * the intersection is followed by the angle theta around one surface's
 * axis, on one or two branches; pieces between consecutive valid angles
 * (boundary crossings, branch meetings) are fitted, and valid angles that
 * end no piece are isolated points. Also the dispatcher that picks the
 * entry for a pair of special kinds. Lives above the fitters. */
#ifndef QM_GEOMETRY_AG_ANALYTIC_FAMILIES_H
#define QM_GEOMETRY_AG_ANALYTIC_FAMILIES_H

#include "geometry/ag_fit_samples.h"
#include "geometry/ag_analytic_xss.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The shared frame ------------------------------------------------------------- */

/* The most angles, points of the pieces' ends and isolated points a family
 * keeps; more makes it give the pair up (0) to the general route. */
#define AG_ANGLE_MAX 50
/* The most boundary points kept for a line case. */
#define AG_ANGLE_LINE_MAX 10

/* One call's work: the angle list, the positions valid on each branch,
 * the points found (piece ends first), and the piece being fitted. */
typedef struct AG_ANGLE_WORK {
    double angles[AG_ANGLE_MAX];
    int n_angles;
    int valid[2][AG_ANGLE_MAX];
    int n_valid[2];
    double valid_pts[2][AG_ANGLE_MAX][3]; /* the branch's point at each valid position */
    double pts[AG_ANGLE_MAX + 1][3]; /* one slot to try a new point in */
    int n_pts, n_ends;
    double start, end;
    double line_pts[AG_ANGLE_LINE_MAX][3];
    double line_angles[AG_ANGLE_LINE_MAX];
    int n_line;
    int full; /* a list overflowed */
    /* Each surface's special kind and record as the point tests first
     * looked them up (known_srf null until then). */
    AG_SURFACE* known_srf[2];
    int known_kind[2];
    const void* known_record[2];
} AG_ANGLE_WORK;

/* What a family gives the shared passes. pt: the point at theta on the
 * branch of the pair record, 0 when there is none. mid_ok (may be null):
 * the family's own conditions on a piece [a, b] besides its middle point
 * lying on both surfaces. eval: the fitting callback on a pair record.
 * plane_normal: fit conic arcs in that plane, else rational cubics. */
typedef struct AG_ANGLE_FAMILY {
    int branches;
    void* pair[2]; /* branch +1, branch -1 */
    AG_SURFACE* srf[2];
    int (*pt)(double theta, void* pair, double* P);
    int (*mid_ok)(void* pair, const AG_ANGLE_WORK* work, double a, double b);
    ag_pt_tan_fn eval;
    const double* plane_normal;
    int skip[2];      /* branches the piece pass leaves out */
    double ftol;
    /* The piece from t0 to t1 in closed form (may be null: then it is
     * fitted); null with err set when it cannot be built. */
    AG_SPLINE* (*exact)(void* pair, double t0, double t1, int* err);
} AG_ANGLE_FAMILY;

/* 1 when P lies within tol on the special surface and inside its domain. */
int ag_angle_pt_on(AG_SURFACE* srf, const double* P, double tol, int* err);
/* Normalises, sorts and merges the work's angles, closes the turn and
 * fills the valid positions of each branch. 0 on an error (err) or when
 * the list is full. */
int ag_angle_pass(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, int* err);
/* Fits the pieces between consecutive valid angles of each branch into
 * crv and records their end points. 0 on an error or a full list. */
int ag_angle_pieces(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, AG_CURVE* crv, int* err);
/* Valid points that end no piece, to the header's x_pts: the valid
 * positions ag_angle_pass found, which must have run on the same work and
 * family. 0 on a full list, or with err AG_XSS_ERR_MEMORY when a point
 * cannot be kept. */
int ag_angle_iso_pts(AG_ANGLE_WORK* work, const AG_ANGLE_FAMILY* fam, AG_XSS_3D_HEADER* hdr, int* err);
/* The boundary points of the pair into the work's point list: their
 * count, -1 when more than fit (work->full set), 0 with err on failure. */
int ag_angle_bnd_pts(AG_ANGLE_WORK* work, AG_SURFACE* A, AG_SURFACE* B, int* err);
/* Keeps the first points (up to AG_ANGLE_LINE_MAX) and their angles for a
 * line case; more marks the case unsettled (n_line = -1). */
void ag_angle_keep_line_pts(AG_ANGLE_WORK* work, const double* angles, int n);
/* Segments of a line case through an apex: 2 or 4 points sorted by angle
 * pair off; of 3, the one at the apex (within 1e-6) joins the other two;
 * apex null takes no 3-point case; no points give none. 1, or 0 with err
 * AG_XSS_ERR_MEMORY when a segment cannot be made, AG_XSS_ERR_UNTRACED for
 * any other count (odd, more than kept, or more than four). */
int ag_angle_apex_lines(const AG_ANGLE_WORK* work, const double* apex, AG_CURVE* crv, int* err);
/* The result curve attached to x_crvs when it has a spline, else freed: 1,
 * or 0 with the curve freed and err set when it cannot be linked in. */
int ag_angle_attach(AG_XSS_3D_HEADER* hdr, AG_CURVE* crv, int* err);
/* With ok, the curve attached (ag_angle_attach: 1, or 0 with err); else
 * freed and 0. */
int ag_angle_finish(AG_XSS_3D_HEADER* hdr, AG_CURVE* crv, int ok, int* err);
/* A new curve of separate pieces (form -1), or null. */
AG_CURVE* ag_angle_curve_new(void);

/* ---- Plane/cylinder ------------------------------------------------------------------ */

typedef struct AG_PLN_CYL_PAIR {
    AG_SURFACE* cyl;
    AG_SURFACE* pln;
    double R;
    double N[3], UP[3], WP[3], P00[3];
    double C[3];  /* the cylinder's axis point */
    double AC[3]; /* unit axis */
    double UA[3], WA[3];
} AG_PLN_CYL_PAIR;

/* Plane (PLANE only)/cylinder; flag 1: srfA is the plane. */
int ag_x_pln_cyl(AG_XSS_3D_HEADER* hdr, int flag, int* err);
/* The section of the cylinder cs (its record cyl) by the plane through
 * origin with the given unit normal, cut to cs and other: 1, 0 when the
 * family gave up (a list too small for the case), or 0 with err set when
 * a step could not be done. */
int ag_x_cyl_plane_section(AG_XSS_3D_HEADER* hdr, AG_SURFACE* cs, const AG_CYLINDER_DATA* cyl, AG_SURFACE* other,
                           const double* normal, const double* origin, int* err);
int ag_x_pln_cyl_pt(double theta, void* pair, double* P);
void ag_x_pln_cyl_tan(double theta, const AG_PLN_CYL_PAIR* pair, double* T);
/* The fitting callback: 0, or 1 where the ruling misses the plane. */
int ag_x_pln_cyl_eval(double theta, void* pair, double* P, double* T);
/* The section from theta t0 to t1 as exact conic arcs: over the angle about
 * the axis it is C + cos(theta) Q + sin(theta) R. */
AG_SPLINE* ag_x_pln_cyl_arc(void* pair, double t0, double t1, int* err);
void ag_x_pln_cyl_bnd_angles(const AG_PLN_CYL_PAIR* pair, const double (*pts)[3], int n, double* angles);

/* Two cylinders of one radius whose axes meet: their two ellipses, 1; 0
 * for any other pair of cylinders; err AG_XSS_ERR_UNTRACED (answered 1)
 * when an ellipse could not be traced. */
int ag_x_cyl_cyl_equal(AG_XSS_3D_HEADER* hdr, int* err);

/* ---- Plane/cone ------------------------------------------------------------------------ */

typedef struct AG_PLN_CONE_PAIR {
    AG_SURFACE* cone;
    AG_SURFACE* pln;
    double k; /* radius lost per unit of axis towards the apex */
    double N[3], UP[3], WP[3], P00[3];
    double apex[3];
    double ZK[3]; /* towards the apex */
    double UK[3], WK[3];
} AG_PLN_CONE_PAIR;

/* Plane (PLANE only)/cone; flag 1: srfA is the plane. */
int ag_x_pln_cone(AG_XSS_3D_HEADER* hdr, int flag, int* err);
int ag_x_pln_cone_pt(double theta, void* pair, double* P);
void ag_x_pln_cone_tan(double theta, const AG_PLN_CONE_PAIR* pair, double* T);
/* The fitting callback: 0, or 1 where the ruling misses the plane. */
int ag_x_pln_cone_eval(double theta, void* pair, double* P, double* T);
void ag_x_pln_cone_bnd_angles(const AG_PLN_CONE_PAIR* pair, const double (*pts)[3], int n, double* angles);

/* A cone's slope k = (r0 - r1)/h, apex and unit axis towards the apex. */
void ag_cone_apex_frame(const AG_CONE_DATA* cone, double* k, double* apex, double* Z);

/* ---- A cone's generators against a quadric ------------------------------------------------ */

/* The generator of a cone at theta, apex + s D(theta) with D = k cos W + k
 * sin U + Z, against the quadric |v|^2 - mu (v . E)^2 = rho, v = X - Q (a
 * cylinder: mu 1, rho R^2; a cone with apex Q: mu 1 + kB^2, rho 0; a
 * sphere: mu 0, rho R^2). The points solve q s^2 + 2 p s + c = 0 with
 * discriminant p^2 - q c; sigma picks the root. */
typedef struct AG_CONE_QUADRIC_PAIR {
    AG_SURFACE* srf[2]; /* the cone first */
    double k, O[3], Z[3], U[3], W[3];
    double mu, rho, Q[3], E[3];
    double a[3]; /* O - Q */
    int sigma;
    double disc_eps;           /* below it the branches meet: the double root */
    int disc_scaled;           /* disc_eps is taken times max(q, 1) */
    double tan_eps;            /* near tangency of the tangent rule */
    double tan_min;            /* shorter tangents become zero */
    int keep_s;                /* the double root away from the piece's ends keeps s */
    const double* apex;        /* a piece's middle point here fails, when set */
    const AG_ANGLE_WORK* work; /* the piece being fitted */
} AG_CONE_QUADRIC_PAIR;

/* q, p, c and the discriminant at theta (with their theta derivatives
 * when d1, d2 are given: q', p', Delta' and q'', p'', Delta''). */
double ag_x_cone_quadric_disc(double theta, const AG_CONE_QUADRIC_PAIR* pair, double* qpc, double* d1, double* d2);
/* The point at theta on the record's branch: 0 when there is none. */
int ag_x_cone_quadric_pt(double theta, void* pair, double* P);
/* The unit tangent by the tangent rule (zero when too short): 0 when there
 * is no point. */
int ag_x_cone_quadric_tan(double theta, const AG_CONE_QUADRIC_PAIR* pair, double* T);
/* The fitting callback on a record: 0, or 1 when the branch has no point
 * at theta. */
int ag_x_cone_quadric_eval(double theta, void* pair, double* P, double* T);
/* Appends (at most cap in all) the angles where the discriminant vanishes
 * within 1e-6; 0 when the list would overflow. */
int ag_x_cone_quadric_crit_angles(const AG_CONE_QUADRIC_PAIR* pair, double* angles, int* n, int cap);
/* Appends the angles with (k cos W + k sin U - axis) . v = 0 (D(theta) . v
 * with Z = -axis): how many were added, -1 when the list would overflow. */
int ag_x_cone_gen_perp_angles(const double* v, double k, const double* U, const double* W, const double* axis,
                              double* angles, int* n, int cap);

/* Cone/sphere; flag 1: srfA is the cone. */
int ag_x_cone_sph(AG_XSS_3D_HEADER* hdr, int flag, int* err);
/* Cylinder/cone; flag 1: srfA is the cone, srfB the cylinder. */
int ag_x_cyl_cone(AG_XSS_3D_HEADER* hdr, int flag, int* err);
/* Two cones; the angle runs around srfA's axis. */
int ag_x_cone_cone(AG_XSS_3D_HEADER* hdr, int* err);
/* 1 when a generator of the cone (apex, stored axis, sine of the half
 * angle) lies on the cylinder (axis point C0, unit axis ZC, radius R). */
int ag_x_cyl_cone_common_gen(const double* apex, const double* axis, const double* C0, const double* ZC, double R,
                             double sin_half);

/* ---- Dispatch --------------------------------------------------------------------------- */

/* -1 when either surface is not special, 0 when the kinds differ or the
 * surfaces are not the same, 1 when they are the same surface within tol
 * (dist: how far apart, where the test gives it). */
int ag_srf_srf_same(AG_SURFACE* A, AG_SURFACE* B, double tol, double* dist, int* err);
/* 1 when the two are the same special surface and their overlap border
 * was recorded; else 0. */
int ag_x_srf_srf_overlap(AG_XSS_3D_HEADER* hdr, double tol, int* err);
/* 1 when surfaces of any kind lie on one another within tol wherever
 * they overlap (samples of each on the other or beyond its boundary, some
 * on it); else 0. */
int ag_srf_srf_lie_on(AG_SURFACE* A, AG_SURFACE* B, double tol);
/* The special-pair intersection of the header's surfaces: nonzero when it
 * was handled here, 0 when the general intersection must run. tol is the
 * caller's distance tolerance (the plane/torus pair classifies by it; the
 * other pairs keep their own). */
int ag_x_srf_srf_special(AG_XSS_3D_HEADER* hdr, double tol, int* err);
/* The same for a caller that has found the surfaces' boxes meet within its tol
 * (ag_srf_srf_may_meet), which is not asked again. */
int ag_x_srf_srf_special_met(AG_XSS_3D_HEADER* hdr, double tol, int* err);

/* ---- Two surfaces touching at a point -------------------------------------------------- */

/* A surface's point and partial derivatives up to second order. */
typedef struct AG_SRF_D2 {
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
} AG_SRF_D2;
/* The directions (unit, into d1 and d2) in which intersection branches
 * leave a point where the two surfaces touch, from where their second-order
 * terms differ: 0, 1 or 2; -1 when they agree to second order, or with
 * err 1 when a surface has no tangent plane there. */
int ag_ss_tangent_dirs(const AG_SRF_D2* A, const AG_SRF_D2* B, double* d1, double* d2, int* err);
/* The branch directions at A(uvA) = B(uvB): as ag_ss_tangent_dirs; -1 also
 * with err set (an evaluation failed). */
int ag_srf_srf_branch_dirs(const double* uvA, AG_SURFACE* A, const double* uvB, AG_SURFACE* B, int* err);
/* 1 when the surfaces are the same special surface or the same plane
 * within tol, -1 when they agree to second order at the points, else 0. */
int ag_srf_srf_coincide(const double* uvA, AG_SURFACE* A, const double* uvB, AG_SURFACE* B, double tol, int* err);

#ifdef __cplusplus
}
#endif

#endif
