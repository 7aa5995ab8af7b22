/* Closed-form tools for pairs of special surfaces (plane, cylinder, cone,
 * sphere, torus): how a pair meets (kind codes with the points, directions
 * and radii the curve constructors need), the sphere/sphere circle and its
 * trimming to both surfaces, the common normals of two surfaces, the
 * three-plane corrector of a surface/surface point, and the small aids and
 * chain-step tools the conic and rational cubic fitting shares. */
#ifndef QM_GEOMETRY_AG_ANALYTIC_PAIRS_H
#define QM_GEOMETRY_AG_ANALYTIC_PAIRS_H

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_surface_analytic.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Aids ------------------------------------------------------------------------- */

/* The lines P + s Q and R - t S (dimension dim): 1 with out = P + s Q when
 * their closest points have s > 1e-5 and t > 1e-5, else 0 with out the
 * midpoint of P and R. */
int ag_tangents_apex(const double* P, const double* Q, const double* R, const double* S, double* out, int dim);
/* The same lines in 3D with unit Q, S: 1 when they meet (closest points
 * within 1e-6), 2 when they pass each other, both with 0.1 < s/(s+t) < 0.9;
 * 0 otherwise, both outputs then the midpoint of P and R. */
int ag_tangents_closest(const double* P, const double* Q, const double* R, const double* S, double* on_first,
                        double* on_second);
/* The angles in [0, 2pi), ascending, where a(cos x) +- b(cos x) sin x
 * vanishes (coefficients from the constant term up); the count, -1 when
 * a^2 - (1 - x^2) b^2 vanishes identically (or the roots cannot be had).
 * out needs room for 2 max(2 na, 2 nb + 2) angles. */
int ag_trig_poly_roots(const double* a, int na, const double* b, int nb, double* out);
/* 1 when 3D point n of pts lies farther than 1e-6 from points 0 .. n-1. */
int ag_pt_is_new(const double* pts, int n);
/* Appends to pts (3 doubles each, *n of them) the curve point of every
 * data point of the header's ring that ag_pt_is_new accepts, then frees
 * the ring. */
void ag_xcs_collect_pts(double* pts, int* n, AG_XCS_HEADER* hdr);
/* The distinct knots of a surface in u (dir 0) or v (dir 1), from node0's
 * to noden's, into out (at most cap); the count. */
int ag_srf_iso_knots(AG_SURFACE* srf, int dir, double* out, int cap);
/* The crossings of B's knot iso-curves with A, then of A's with B (a pole
 * side's iso-curve skipped), 3 doubles each into pts (the caller gives
 * room for all); the count, 0 when an intersection fails (err set). */
int ag_x_ss_bnd_pts(AG_SURFACE* A, AG_SURFACE* B, double* pts, int* err);
/* The same with at most cap points (pts has room for cap + 1): -1 when
 * more would come. */
int ag_x_ss_bnd_pts_cap(AG_SURFACE* A, AG_SURFACE* B, double* pts, int cap, int* err);
/* As ag_x_ss_bnd_pts_cap with every iso-curve through the general
 * curve/surface intersection, none in closed form. */
int ag_x_ss_bnd_pts_general(AG_SURFACE* A, AG_SURFACE* B, double* pts, int cap, int* err);
/* A special surface as the closed-form boundary crossings see it. */
typedef struct AG_CLOSED_SRF {
    int kind; /* AG_SRF_PLANE, _CYLINDER, _CONE, _SPHERE or _TORUS */
    AG_SURFACE* srf;
    const AG_PLANE_DATA* pln;
    const AG_CYLINDER_DATA* cyl;
    const AG_CONE_DATA* cone;
    const AG_SPHERE_DATA* sph;
    const AG_TORUS_DATA* tor;
    /* A cylinder's or cone's circles run in u (0) or v (1); a sphere's or
     * torus's circles about the axis run in that direction. */
    int circle_dir;
    /* The circles about the axis close; for a sphere also that it runs from
     * pole to pole, for a torus that its tube circles close too. */
    int full_turn;
} AG_CLOSED_SRF;
/* 1 with the record of a parallelogram plane, a cylinder or cone of one
 * straight span along its axis, a sphere or a torus, else 0. */
int ag_closed_srf_of(AG_SURFACE* srf, AG_CLOSED_SRF* out);
/* The most crossings of one knot iso-curve that ag_iso_closed_crossings
 * gives (a circle against a torus). */
#define AG_ISO_CROSSINGS_MAX 8
/* The crossings of the knot iso-curve of srf at knot (index i of n_knots
 * distinct knots in direction dir, 0 for u constant) with other, in closed
 * form when the case is clear of boundaries, poles, tangencies and
 * grazing: 1 with the points (at most AG_ISO_CROSSINGS_MAX) in out, 0 when
 * the general route must decide. */
int ag_iso_closed_crossings(const AG_CLOSED_SRF* srf, int dir, double knot, int i, int n_knots,
                            const AG_CLOSED_SRF* other, double (*out)[3], int* n);
/* 1 when the same iso-curve surely lies farther than tol from the curve
 * span (their boxes apart, or the lines of a straight span and a straight
 * iso-curve, or a circle's plane and a straight span on one side of it);
 * 0 when it may come nearer, or the iso-curve is not a case for the
 * closed forms. */
int ag_iso_closed_far(const AG_CLOSED_SRF* srf, int dir, double knot, int i, int n_knots, AG_SPLINE* span, double tol);

/* ---- Special kinds and records -------------------------------------------------- */

/* The special kind of srf as the closed forms take it (PLANE, PLNQUAD or
 * CYLINDER..TORUS), 0 for any other surface, err set to 0; 0 with err
 * AG_XSS_ERR_MEMORY when its record could not be made. */
int ag_x_special_kind(AG_SURFACE* srf, int* err);
/* The special record of srf (err set to 0): null when the surface has
 * none, null with err AG_XSS_ERR_MEMORY when it could not be made. */
void* ag_x_special_record(AG_SURFACE* srf, int* err);

/* ---- Pair classifiers --------------------------------------------------------------- */

/* Output slots of the classifiers that report straight lines: line 1 runs
 * from P to Q with unit direction R, line 2 from S to P2 with unit
 * direction P3; a single touching point or a reference point on an axis
 * goes to P4. Which slots are written depends on the kind. */
typedef struct AG_PAIR_LINES {
    double P[3], Q[3], R[3];
    double S[3], P2[3], P3[3];
    double P4[3];
} AG_PAIR_LINES;

/* Two planes (PLANE or PLNQUAD): -1 a record fails (err set) or the line
 * cannot be computed; 0 apart, or no corner of either lies on both sides
 * of the other plane; 1 they cut along the line through point with unit
 * direction nB x nA; 2 they coincide, dist = the largest corner distance. */
int ag_x_pln_pln_class(AG_SURFACE* A, AG_SURFACE* B, double tol, double* point, double* dir, double* dist, int* err);
/* Plane and cylinder: 0 none, 1 ellipse, 2 circle (P4 the axis point on
 * the plane, or the foot of the nearer end centre), 3 or 4 touching along
 * line 1 (4 when exactly one of "the base lies below the plane" and "the
 * normal points away from the axis" holds), 5 two generators, -1 a line
 * direction cannot be normalised. */
int ag_x_pln_cyl_class(const AG_PLANE_DATA* pln, const AG_CYLINDER_DATA* cyl, double tol, AG_PAIR_LINES* out);
/* Plane and cone: 0 none, 1 ellipse, 2 circle, 3 parabola, 4 hyperbola, 5
 * or 6 touching along line 1, 7 two generators, 8 only the apex or a
 * vanishing end circle (P4), 9 one touching point on an end circle (P4),
 * -1 end-circle results that do not fit together. For the conics P4 is a
 * point of the section's plane on the axis. */
int ag_x_pln_cone_class(const AG_PLANE_DATA* pln, const AG_CONE_DATA* cone, double tol, AG_PAIR_LINES* out);
/* Plane and sphere: 0 none, 4 touching (centre = the point, radius 0),
 * else the circle's kind from ag_sph_circle_kind with its centre and
 * radius. */
int ag_x_pln_sph_class(const AG_PLANE_DATA* pln, const AG_SPHERE_DATA* sph, double tol, double* centre, double* radius);
/* A circle (centre, radius, unit axis) against the plane (q, n), f the
 * centre's signed distance: 0 in the plane, 1 / 2 parallel above / below,
 * 3 / 7 no common point with the centre above / below, 4 / 6 touching
 * (the point in both slots of pts), 5 two crossings, -1 touching or
 * missing with the centre within tol of the plane. */
int ag_x_circle_pln_class(const double* centre, double radius, double tol, double angle, double pts[6],
                          const double* axis, const double* n, const double* q);
/* The circle cut from a sphere by the plane (point, normal): 2 the plane
 * is perpendicular to the pole axis, 3 it holds both poles, else 1. */
int ag_sph_circle_kind(const AG_SPHERE_DATA* sph, const double* point, const double* normal, double tol, double angle);

/* Two cylinders: 0 none, 1 a general curve, 2 one touching point (P4), 3
 * or 4 touching along line 1 (inside: 3 when the orientation signs agree;
 * outside: the reverse), 5 two parallel lines, 6 the same cylinder over
 * the common length (dist below tol). */
int ag_x_cyl_cyl_class(const AG_CYLINDER_DATA* c1, const AG_CYLINDER_DATA* c2, double tol, AG_PAIR_LINES* out,
                       double* dist);
/* Cylinder and sphere: 0 none, 1 a general curve, 2 touching in one point
 * (touch), 3 or 4 touching along a circle (first), 5 one circle (first),
 * 6 one circle (second), 7 two circles (both). */
int ag_x_cyl_sph_class(const AG_CYLINDER_DATA* cyl, const AG_SPHERE_DATA* sph, double tol, double* first,
                       double* second, double* touch);
/* The circle or point where two spheres meet, with the circle kinds on
 * each (ag_sph_circle_kind). */
typedef struct AG_SPH_SPH_RESULT {
    double dist;
    double point[3];
    double dir[3];
    double radius;
    int kind1, kind2;
} AG_SPH_SPH_RESULT;
/* Two spheres: 0 concentric or one inside the other, 1 apart, 2 touching
 * from inside, 3 from outside (point), 4 the same sphere (dist below tol),
 * 5 a circle (point its centre, dir its normal, radius). */
int ag_x_sph_sph_class(const AG_SPHERE_DATA* s1, const AG_SPHERE_DATA* s2, double tol, AG_SPH_SPH_RESULT* out);
/* A plane and a torus: -1 the plane is not perpendicular to the axis
 * (within a small share of tol over the torus) or the tube reaches within
 * tol of the axis; 0 none; 1 the plane touches the torus along its top or
 * bottom circle within tol (radius R in both slots of radii); 2 two
 * circles, radii R - d and R + d with d = sqrt(r^2 - s^2) above tol, s the
 * plane's height above the torus's centre. centre: the circles' centre on
 * the axis (the tangent circle's on the torus). */
int ag_x_pln_torus_class(const AG_PLANE_DATA* pln, const AG_TORUS_DATA* tor, double tol, double* centre, double* radii);
/* 1 when two cone surfaces are the same cone within tol (dist the larger
 * of the two end measures), else 0 (also when a record fails, err set). */
int ag_cone_cone_same(int* err, AG_SURFACE* A, AG_SURFACE* B, double tol, double* dist);
/* 1 when two torus surfaces are the same torus within tol. */
int ag_tor_tor_same(AG_SURFACE* A, AG_SURFACE* B, int* err, double tol, double* dist);

/* ---- Surface/surface point correctors ------------------------------------------------ */

/* A parameter rectangle. */
typedef struct AG_UV_BOX {
    double umin, vmin, umax, vmax;
} AG_UV_BOX;

/* Moves both marching records' (u, v) to the point on both surfaces and
 * the cutting plane (p, q), out the last computed point: the iterations
 * used (1 to 17) when every surface point of an iteration lies within tol
 * of its point, 0 not converged, -1 parallel tangent planes, -2 their line
 * lies in the cutting plane, -3 a (u, v) step cannot be solved. Each step
 * wraps periodic directions and clamps to the record's box (or the domain
 * widened by 1e-10). */
int ag_ssx_correct(AG_SSX_REC* ptA, AG_SSX_REC* ptB, const double* p, const double* q, double* out, double tol);
/* The same on plain (u, v) pairs clamped to the domains (filled into the
 * boxes), with normals that fall back to second order at singular points;
 * tol2 is squared. iterations + 1 (1 to 17) when converged, codes as
 * above. PA, PB the surface points, dir the unit line direction. */
int ag_ssx_correct_box(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_UV_BOX* boxA, AG_UV_BOX* boxB, double* PA, double* PB,
                       const double* p, const double* q, double* out, double* dir, double tol2, double* uvB,
                       double* uvA);
void ag_uv_clamp(const AG_UV_BOX* box, double* uv);

/* ---- Sphere/sphere and circle tools ----------------------------------------------------- */

/* The closed-form intersection of two special spheres into the header:
 * the circle's pieces on both surfaces to x_crvs, a touching point to
 * x_pts. 1 handled (also with nothing found), 0 on failure (err set by a
 * callee, or an arc could not be made). */
int ag_x_sph_sph(AG_XSS_3D_HEADER* hdr, int* err);
/* The plane of the iso-curve u = x (dir 0) or v = x (dir 1) of a surface
 * whose iso-curves are lines or plane curves: 1 with a point and the unit
 * normal, 0 when it cannot be had. */
int ag_srf_iso_plane(AG_SURFACE* srf, int dir, double x, double* point, double* normal);
/* Appends to list (4 doubles per point) where the circle crosses the
 * surface's knot iso-curves (pole sides skipped), each projected onto the
 * surface near its iso-curve; tol is the parallel tolerance. 0 on error. */
int ag_circle_srf_isos(AG_SURFACE* srf, const double* centre, const double* axis, double radius, double tol,
                       AG_CP_LIST* list, int* err);
/* The same with the crossings kept when they lie within dist_tol of the
 * surface (1e-6 above). */
int ag_circle_srf_isos_tol(AG_SURFACE* srf, const double* centre, const double* axis, double radius, double tol,
                           double dist_tol, AG_CP_LIST* list, int* err);
/* The circular curve from start through the sweep about the unit axis,
 * with breakpoints at the listed points (their fourth slot receives their
 * angle; the list is sorted by it); null when an arc fails. */
AG_CURVE* ag_circle_arcs(const double* centre, const double* axis, double radius, const double* start, double sweep,
                         AG_CP_LIST* list);
/* The spans of the circle spline that lie on both surfaces (within 1e-6,
 * or tol), chained, to the header's x_crvs; isolated points on both to
 * x_pts. err AG_XSS_ERR_MEMORY when a span or point cannot be kept. */
void ag_circle_trim_to_srfs(AG_XSS_3D_HEADER* hdr, AG_SPLINE* bs, int* err);
/* P as a new point of the header's x_pts (made when missing): 1, or 0 with
 * err AG_XSS_ERR_MEMORY when the list or the point cannot be had, so the
 * answer would lack it. */
int ag_xss_pt_add(AG_XSS_3D_HEADER* hdr, const double* P, int* err);
/* crv to the end of *list (made when missing), which then owns it: 1, or 0
 * with crv freed and err AG_XSS_ERR_MEMORY when it cannot be linked in. */
int ag_xss_crv_add(AG_CRVS_LIST** list, AG_CURVE* crv, int* err);
void ag_circle_trim_to_srfs_tol(AG_XSS_3D_HEADER* hdr, AG_SPLINE* bs, double tol, int* err);

/* ---- Common normals and critical point pairs --------------------------------------------- */

/* Foot points of the common perpendicular of the lines (p, q) (into on_pq)
 * and (s, r) (into on_sr), unit directions: 1 when found and the joining
 * vector is perpendicular to both within 1e-7, 0 for parallel lines. */
int ag_line_line_normal(const double* p, const double* q, const double* r, const double* s, double* on_pq,
                        double* on_sr);
/* Pairs (circle point, line point) on common perpendiculars of a circle
 * (centre, radius R, unit axis) and a line (B, unit A): the count, with the
 * circle angles and both points (3 doubles each; room for 64). */
int ag_circle_line_normals(const double* centre, double R, const double* B, const double* A, double* angles,
                           double* line_pts, double* circle_pts, const double* axis);
/* Common-perpendicular point pairs of two circles (room for 64). */
int ag_circle_circle_normals(int* err, const double* N1, const double* N2, const double* C1, double R1,
                             const double* C2, double R2, double* pts1, double* pts2);
/* Points of a unit circle (in a cone's frame: apex at the origin, axis z)
 * whose meridian normal line to the cone is perpendicular to the circle,
 * with the circle's tangents there (room for 64). */
int ag_circle_cone_normals(double cot_a, double* tangents, const double* axis, double* pts, const double* centre);
/* The four unit u perpendicular to D with u . z = +-sin a (two each); 0
 * when D is parallel to z or no such u exists. */
int ag_cone_cyl_dirs(double dirs[4][3], const double* D, double sin_a);
/* 0, 2 or 4 unit u with u . D = -sin a2 and u . z = +s1, then -s1. */
int ag_cone_cone_dirs(const double* D, double s1, double tan2, double dirs[4][3], int* err);
/* 0, 1 or 2 points P = B + s D of the line where cot^2 a (Dxy . Pxy)^2 =
 * G^2 |Pxy|^2, G = Dz (cylinder) or c k + Dz with k = sin a2 / sin a1
 * (cones); none when the quadratic's leading coefficient vanishes. */
int ag_cone_cyl_axis_pts(double cot_a, double* pts, const double* D, const double* B);
int ag_cone_cone_axis_pts(double cot1, double cot2, double c, double* pts, const double* D, const double* B);
/* Candidate pairs of the two special surfaces on a common normal line,
 * A's points to LA and B's to LB (pairwise); nothing for pairs without a
 * generator (plane with plane, cylinder or cone; non-special surfaces).
 * err -1 for a direction that cannot be normalised, AG_XSS_ERR_MEMORY
 * when a point or a surface's special record cannot be had. */
void ag_ssx_normal_candidates(AG_SURFACE* A, AG_SURFACE* B, AG_CP_LIST* LA, AG_CP_LIST* LB, int* err);

/* The critical points of a special surface pair, computed once. */
typedef struct AG_SSX_SPECIAL {
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
    int computed;
    AG_SSX_PT* cpts;
} AG_SSX_SPECIAL;
/* Fills work->cpts once (ids from ++*id): the candidate pairs whose points
 * both invert onto their surfaces within 1e-7, with normals, (u, v) and
 * distance. A pair where either surface has no normal stops the list
 * with err AG_XSS_ERR_UNTRACED (heard once, detail
 * AG_XSS_UNTRACED_NO_NORMAL). */
void ag_ssx_special_cpts(AG_SSX_SPECIAL* work, int* id, int* err);
/* A new ring (the caller's) of copies of the critical points inside both
 * patches' rectangles (corner nodes; bounds included): the count. */
int ag_ssx_special_cpts_in(AG_SSX_SPECIAL* work, const AG_SNODE* patchA, const AG_SNODE* patchB, AG_SSX_PT** result,
                           int* id, int* err);

/* ---- Plane crossing of a curve on a surface ------------------------------------------------ */

/* The block of the crossing functions: a 2D curve or spline, its surface
 * and the plane (P, N). */
typedef struct AG_UV_PLANE_CROSS {
    void* crv;
    AG_SURFACE* srf;
    const double* P;
    const double* N;
} AG_UV_PLANE_CROSS;
/* The parameter t (in: the start) where S(c(t)) crosses the plane (P, N),
 * |f| below x: the evaluations used (1 to 17), 0 on failure (|f'| below
 * sqrt(eps), an open curve pressed past its end, a closed one past both,
 * no convergence, or a point that cannot be evaluated). uv and the 3D
 * point are those of the final t. The spline form turns at its ends
 * without limit and leaves everything unwritten when f' vanishes. */
int ag_crv_uv_plane_cross(AG_SURFACE* srf, AG_CURVE* crv, double* t, const double* P, const double* N, double* uv,
                          double* point, double x);
int ag_bs_uv_plane_cross(AG_SURFACE* srf, AG_SPLINE* bs, double* t, const double* P, const double* N, double* uv,
                         double* point, double x);
/* The root of f on [t1, t2] by Brent's method with tolerance x. */
double ag_crv_uv_plane_cross_brent(AG_SURFACE* srf, AG_CURVE* crv, double t1, double t2, double f1, double f2,
                                   const double* N, double x, const double* P);
double ag_bs_uv_plane_cross_brent(AG_SURFACE* srf, AG_SPLINE* bs, double t1, double t2, double f1, double f2,
                                  const double* N, double x, const double* P);
/* f(t) = (P - S(c(t))) . N from points only (block: AG_UV_PLANE_CROSS);
 * NaN where a point cannot be evaluated. */
double ag_uv_plane_cross_f(double t, void* block);
double ag_crv_uv_plane_cross_f(double t, void* block);
double ag_bs_uv_plane_cross_f(double t, void* block);

/* ---- Overlap of coincident special surfaces --------------------------------------------------- */

/* One pairing of a boundary piece of A with one of B (splines borrowed
 * from the boundary curves): edge indices 0 v = vmin, 1 u = umax, 2 v =
 * vmax, 3 u = umin; dir +1 the pieces run the same way, -1 opposite. */
typedef struct AG_BND_OVERLAP {
    struct AG_BND_OVERLAP* next;
    struct AG_BND_OVERLAP* prev;
    int ia;
    AG_SPLINE* bsA;
    AG_SPLINE* pbsA;
    int ib;
    AG_SPLINE* bsB;
    AG_SPLINE* pbsB;
    int dir;
} AG_BND_OVERLAP;

/* The parameter rectangle from the first and last node's knots. */
void ag_srf_uv_box(AG_SURFACE* srf, double* umin, double* vmin, double* umax, double* vmax);
/* The four boundary curves of a surface in space and in its (u, v) plane
 * (null for a collapsed or empty edge), counter-clockwise around the
 * rectangle (clockwise with reverse). The caller frees them. 1, or 0 when
 * an edge's curves could not be made (it is null, the others are kept). */
int ag_srf_bnd_curves(AG_SURFACE* srf, AG_CURVE** pcrvs, AG_CURVE** crvs, int reverse);
/* +1 the two surfaces' normals agree, -1 they are opposite, 0 undecided
 * (with err 1 when a special record cannot be made). */
int ag_srf_srf_orient(int* err, AG_SURFACE* A, AG_SURFACE* B);
/* Splits (3D and parameter curve alike) the boundary curve that P lies on
 * within tol, away from its ends: 1, 0 when a split failed, -1 when a
 * closest point or an end could not be had. */
int ag_bnd_split_at_pt(double tol, AG_CURVE** crvs, AG_CURVE** pcrvs, const double* P);
/* Whether a curve/curve data point is a crossing of two boundary curves
 * at which to split them: 1 or 0, -1 when a curve's end cannot be had. */
int ag_x_bnd_cross_ok(const AG_XCC_HEADER* hdr, const AG_CCXD* pt, double tol);
/* A record pairing the pieces into the ring: 1, or 0 when it cannot be had. */
int ag_bnd_overlap_add(AG_BND_OVERLAP** ring, int ia, int ib, AG_SPLINE* bsA, AG_SPLINE* bsB, AG_SPLINE* pbsA,
                       AG_SPLINE* pbsB, int dir);
/* The record pairing bs (side 0: as A's spline, 1: as B's) in direction
 * dir, or null. */
AG_BND_OVERLAP* ag_bnd_overlap_find(AG_BND_OVERLAP* ring, const AG_SPLINE* bs, int side, int dir);
void ag_bnd_overlap_free(AG_BND_OVERLAP** ring);
/* Builds both boundary curve sets into the arrays, splits them at each
 * other's corners and crossings and pairs the pieces: the ring (null for
 * none or on error; err AG_XSS_ERR_UNTRACED when a corner or a crossing
 * cannot be had or judged). */
AG_BND_OVERLAP* ag_x_bnd_bnd_overlap(AG_SURFACE* A, AG_SURFACE* B, AG_CURVE** crvsA, AG_CURVE** crvsB,
                                     AG_CURVE** pcrvsA, AG_CURVE** pcrvsB, double tol, void* scratch, int* err);
/* 1 when a spline of the boundary curves ends within tol of P (that end
 * into P3 and its (u, v) into uv when given), 0 when none does, -1 when an
 * end cannot be had. */
int ag_bnd_end_near(const double* P, double tol, AG_CURVE** crvs, AG_CURVE** pcrvs, double* P3, double* uv);
/* 1 when P lies within tol of a curve's start or a spline's end, 0 when
 * not, -1 when an end cannot be had. */
int ag_crvs_end_near(double tol, const AG_CRVS_LIST* list, const double* P);
/* The overlap border of two coincident surfaces into x_crvs_ov (copies of
 * boundary pieces on the other surface) and x_pts (corners where pieces
 * of the two boundaries meet that no overlap piece ends at): 1 done, 0
 * when an error stopped it. */
int ag_x_ss_overlap_bnd(AG_XSS_3D_HEADER* hdr, double tol, int* err);

#ifdef __cplusplus
}
#endif

#endif
