/* Conic arcs as one-span rational quadratic splines (control points P0,
 * P1, P2 with weights 1, w, 1; ctype 2 parabola, 4 ellipse, 5 hyperbola):
 * from three points and a weight, a shoulder ratio or a shoulder point,
 * from the parametric forms of the three kinds, between angles or points
 * of an ellipse, and a chain of arcs approximating any curve; the small
 * solvers beside them (circle through three points, the apex and weight
 * of a circular arc, the centre of curvature, the best plane of a point
 * set) and forcing a curve through a point with given tangents. Points
 * have dim coordinates (2 or 3 unless stated). */
#ifndef QM_GEOMETRY_AG_CONIC_ARCS_H
#define QM_GEOMETRY_AG_CONIC_ARCS_H

#include "geometry/ag_curve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Building a spline node by node --------------------------------------- */

/* Makes node0 current and writes its knot (shared with the knot-only
 * nodes before it) and control point; the weight is stored only when the
 * spline is rational. */
void ag_bs_build_start(AG_SPLINE* bs, double t, const double* P, double w);
/* Steps to the next node and writes it; a null knot repeats the previous
 * node's knot double. */
void ag_bs_build_next(AG_SPLINE* bs, const double* t, const double* P, double w);

/* ---- Conic arcs ------------------------------------------------------------- */

/* |P0 - M| + |M - P2| with M the arc's parameter midpoint. */
double ag_conic_length_est(const double* P0, const double* P1, const double* P2, double w, int dim);
/* A negative ctype is chosen from w; knots [start or 0, end or start + the
 * length estimate]. Null when the domain would be empty or w is not
 * finite. */
AG_SPLINE* ag_bs_conic(const double* P0, const double* P1, const double* P2, double w, const double* t0,
                       const double* t1, int dim, int ctype);
AG_CURVE* ag_crv_conic(const double* P0, const double* P1, const double* P2, double w, const double* t0,
                       const double* t1, int dim, int ctype);
/* Shoulder ratio rho in (0, 1): w = rho / (1 - rho); null outside. */
AG_SPLINE* ag_bs_conic_rho(const double* P0, const double* P1, const double* P2, double rho, int dim);
/* The conic from P0 to P2 with tangent apex P1 through S; null when P0,
 * P1, P2 are collinear. */
AG_SPLINE* ag_bs_conic_shoulder(const double* P0, const double* P1, const double* P2, const double* S, int dim);
/* End weights made 1 without changing the curve. */
void ag_bs_conic_normalize(AG_SPLINE* bs);
/* A spline the conic and plane routines cannot evaluate where they must
 * (AG_CONIC_EVAL_ERR through the error hook: detail 1 a curvature centre's
 * point, 2 an end point of a projected area, 3 an end point of a common
 * plane). */
enum { AG_CONIC_EVAL_ERR = 7427 };
/* X = midpoint of the closest points of the lines P + uT and Q + vU; 1
 * when they are not parallel and come within 1e-6, else 0. */
int ag_tangent_apex(const double* P, const double* T, const double* Q, const double* U, double* X, int dim);

/* C(u) = p + u q + u^2 r on [a, b]. */
AG_SPLINE* ag_bs_parabola_piece(const double* p, const double* q, const double* r, double a, double b, int dim);
/* C(u) = p + u q + sqrt(u^2 + 1) r on [a, b]. */
AG_SPLINE* ag_bs_hyperbola_piece(const double* p, const double* q, const double* r, double a, double b, int dim);
/* C(theta) = p + cos(theta) q + sin(theta) r from ta to tb (at most a
 * quarter turn); *err 1 when a short arc could not be cut back. */
AG_SPLINE* ag_bs_ellipse_piece(const double* p, const double* q, const double* r, double ta, double tb, int dim,
                               int* err);
AG_SPLINE* ag_bs_ellipse_small(const double* p, const double* q, const double* r, double ta, double tb, int dim,
                               int* err);
/* Vertex V, tangent direction Q, axis direction R, focal length f, from the
 * foot of start to the foot of end along Q. */
AG_SPLINE* ag_bs_parabola(const double* V, const double* Q, const double* R, double f, const double* start,
                          const double* end, int dim);
/* Centre C, unit Q with semi-axis a, unit R with semi-axis b (the branch
 * on R's side). */
AG_SPLINE* ag_bs_hyperbola(const double* C, const double* Q, double a, const double* R, double b, const double* start,
                           const double* end, int dim);
/* Q and R are the full semi-axis vectors; up to four joined pieces. */
AG_SPLINE* ag_bs_ellipse_arc(const double* C, const double* Q, const double* R, double ta, double tb, int dim,
                             int* err);
/* Unit Q and R with their semi-axes; equal start and end points give the
 * full ellipse. */
AG_SPLINE* ag_bs_ellipse_arc_pts(const double* C, const double* Q, double a, const double* R, double b,
                                 const double* start, const double* end, int dim, int* err);

/* Point and tangent of a curve at t; non-zero on failure. */
typedef int (*ag_pt_tan_fn)(double t, void* data, double* P, double* T);
/* Deepest subdivision of the conic fit: its ranges have shrunk by 2^40. */
enum { AG_CONIC_FIT_MAX_DEPTH = 40 };
/* A chain of conic arcs over [a, b] whose knots are the curve's own
 * parameters. *err 1 an evaluation failed (or a part of the range was lost
 * below), 2 the range's points coincide, 3 the subdivision reached its
 * depth limit or met a point that is not finite (null then). */
AG_SPLINE* ag_bs_conic_fit(double a, double b, ag_pt_tan_fn eval, void* data, int dim, int* err);

/* ---- Circle, curvature and plane-fit solvers ------------------------------- */

/* 0 success; 1 or 2 a bisector vanished (centre P, radius 0); 3 collinear
 * (nothing written); 4 the bisectors do not meet (centre at their nearest
 * point). normal is three doubles. */
int ag_circle_3pt(const double* P, const double* Q, const double* R, int dim, double* centre, double* radius,
                  double* normal);
/* Apex X and middle weight w of the circular arc from P0 to P2 about C (3
 * doubles each); *err 1 when the apex coincides with the centre, 2 when
 * P0, P2 and C span no plane (nothing written); each reported as 1141
 * with that detail. */
void ag_arc_apex_weight(const double* P0, const double* P2, const double* C, double* X, double* w, int* err);
/* 0 curved, 1 straight, 2 no curvature vector (centre P, radius 0). */
int ag_curvature_center(const double* P, const double* D1, const double* D2, double* centre, double* radius, int dim);
/* The same at t of a spline; 3 for a null spline or one that cannot be
 * evaluated at t (AG_CONIC_EVAL_ERR detail 1). */
int ag_bs_curvature_center(AG_SPLINE* bs, double t, double* centre, double* radius);
/* RMS distance of 3D points from their best plane through the centroid;
 * *flag 1 when the points define no plane well (nearly collinear or not
 * flat), -1 when the data are unusable (result 0). */
double ag_pts_plane_fit(int n, double** pts, double* centroid, double* normal, int* flag);
double ag_cvs_plane_fit(int n, AG_CNODE* list, double* centroid, double* normal, int* flag);
double ag_cpl_plane_fit(AG_CP_LIST* list, double* centroid, double* normal, int* flag);

/* ---- A point with given tangents on a curve ---------------------------------- */

/* Makes crv pass through P at *t, leaving it along dl towards smaller and
 * along dr towards larger parameters, by local knot insertion. 0 done (also
 * for a direction that cannot be normalised, nothing changed, and a null
 * curve), 1 no spline holds t, 2 periodic or undetermined form, 3 memory
 * ran out (the curve as it was). */
int ag_crv_set_pt_tan(AG_CURVE* crv, double* t, const double* P, const double* dl, const double* dr);
/* where 0 interior, 1 at node0, 2 at noden; unit directions. 0, or -1 when
 * memory runs out (the spline as it was). */
int ag_bs_set_pt_tan(AG_SPLINE* bs, int where, double t, const double* P, const double* dl, const double* dr);
/* side 0 larger parameters, 1 smaller; node holds the point P. 1 done, 0
 * when the side cannot be set, -1 when a knot could not be inserted (the
 * spline then the same curve, perhaps with a knot more). */
int ag_bs_set_tan_side(const double* dir, int side, AG_SPLINE* bs, AG_CNODE* node, const double* P);
/* Moves Padj onto the ray P + x dir keeping the control polygon's leg
 * ratio. */
void ag_bs_tan_cv_place(const double* Pfar, const double* Pt, double* Padj, int dim, const double* P,
                        const double* dir);

#ifdef __cplusplus
}
#endif

#endif
