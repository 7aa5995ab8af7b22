/* Projection of points onto surfaces with the (u, v) direction of a 3D
 * tangent there (also at poles, where the partials degenerate), the small
 * linear algebra behind it, and the closest point of a surface or a curve
 * by branch and bound over a patch quadtree, by bounded descent from a grid
 * and by marching along a curve. */
#ifndef QM_GEOMETRY_AG_SRF_PROJECT_H
#define QM_GEOMETRY_AG_SRF_PROJECT_H

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Point projection with (u, v) tangents ---------------------------------------------------- */

/* A projection onto one surface, kept on the caller's stack. crv is the 3D
 * curve or spline being projected (null for points). */
typedef struct AG_SRF_PROJ {
    AG_SURFACE* srf;
    void* crv;
    double tol;
    double umin, vmin, umax, vmax;
} AG_SRF_PROJ;

/* tol 1e-6 and the surface's domain; the result of ag_domain (negative on
 * failure). */
int ag_srf_proj_init(AG_SRF_PROJ* ctx, AG_SURFACE* srf);
/* Pole codes: 0 regular; 1 on the pole edge u = umin, 2 v = vmax, 3 u = umax,
 * 4 v = vmin; 5 regular but the (u, v) tangent needed a fallback. mode < 0
 * keeps uv and only classifies it, 0 searches without a guess, >= 1 from
 * uv first. duv (with T, both optional) receives the unit (u, v) tangent of
 * T. -1 no projection, -2 an evaluation failed, -3 no (u, v) tangent. */
int ag_srf_pt_project_ctx(AG_SRF_PROJ* ctx, const double* p, const double* T, int mode, double* uv, double* duv);
/* The pole edge (codes 1..4 as above, within 1e-10) that uv lies on by the
 * surface's pole flags, tested in the order 1, 2, 3, 4 or, from_bottom,
 * 4, 3, 2, 1; 0 for none. */
int ag_uv_pole_edge(const AG_SRF_PROJ* ctx, const double* uv, int from_bottom);
/* The same with a context made on the spot; -1 for a null surface. */
int ag_srf_pt_project(const double* p, const double* T, AG_SURFACE* srf, int mode, double* uv, double* duv);
/* Unit normal, from Su x Sv (0) or, where the partials degenerate, from its
 * derivative along the quadrant's diagonal (1); -1 when there is none. */
int ag_srf_normal_2nd(int quadrant, const double* Su, const double* Sv, const double* Suu, const double* Suv,
                      const double* Svv, double* N);
/* The unit (u, v) direction of the 3D tangent T at a point h off the
 * surface along its normal: 0, 1 when a fallback was used, -1 for a zero
 * direction, -2 when it was shorter than 1e-10 before normalising. */
int ag_uv_tangent(const double* T, double h, const double* Su, const double* Sv, const double* Suu, const double* Suv,
                  const double* Svv, double* duv);
/* a = |Su|^2, b = Su.Sv, c = |Sv|^2: 1 when one partial is negligible against
 * the other or they are nearly parallel; out (optional) receives ac - b^2. */
int ag_partials_degenerate(double a, double b, double c, double* out);
/* Derivatives of the unit normal along u and v; -1 with both zero when the
 * partials degenerate. */
int ag_normal_derivs(const double* Su, const double* Sv, const double* Suu, const double* Suv, const double* Svv,
                     double* Nu, double* Nv);
/* T = du A + dv B (+ w A x B) by pivoted elimination; 1 when degenerate. */
int ag_solve_tangent3(const double* B, const double* T, const double* A, double* du, double* dv);
/* The same, falling back on the one partial that carries more of T (the
 * result stays 1). */
int ag_solve_tangent(const double* A, const double* B, const double* T, double* du, double* dv);
/* Euclidean length computed without overflow or underflow of the squares. */
double ag_v_norm_robust(const double* v, int n);

/* ---- Seams and poles of (u, v) points ------------------------------------------------------- */

/* Seam flags per direction: 0 none, 1 on the minimum side (partner at the
 * maximum), 2 on the maximum side. Direction codes per direction: 0 not on a
 * seam, 1 the tangent points into the domain, 2 out of it (the curve goes
 * on at the partner), 3 along the seam. */

/* 1 when uv is on a seam (exactly, or within 0.001 of the domain with the
 * surface points at both sides within 2 tol); partner, fu, fv optional. */
int ag_uv_seam_partner(const AG_SRF_PROJ* ctx, const double* uv, double* partner, int* fu, int* fv);
/* 1 when |S(uv) - S(u, v)| <= tol. */
int ag_srf_pts_near(double tol, double u, double v, const double* uv, AG_SURFACE* srf);
void ag_uv_seam_dir(const AG_SRF_PROJ* ctx, const double* uv, const double* duv, int* cu, int* cv);
/* 1 when uv moved to the seam side facing uv2 (closed directions only). */
int ag_uv_seam_side_toward(AG_SURFACE* srf, double* uv, const double* uv2);
/* 1 when an end's uv (on a seam) moved to its partner because samples of
 * ctx->crv inside from that end lie on the partner's side. */
int ag_uv_end_side_from_inside(AG_SRF_PROJ* ctx, int near_start, double t0, double t1, double* uv);
/* ag_uv_seam_side_toward with the curve's sample a tenth of the way from
 * that end (at_end 0 start, 1 end) to tmid. */
int ag_uv_end_side_near(AG_SRF_PROJ* ctx, double t0, double tmid, double t1, int at_end, double* uv);
/* Snaps uv onto the domain edges (and poles) near which the 3D point p lies
 * (tol doubled in closed directions unless exact is 1); 1 when uv changed.
 * code (optional): 1 pole at umin, 3 at umax, 4 at vmin, 2 at vmax, else 0. */
int ag_uv_snap_edges(double tol, int exact, const double* p, double* uv, int do_u, int do_v, int* code,
                     AG_SURFACE* srf);
/* One end's u and v direction codes into one code, and coord 1 when it came
 * from u, 2 from v, 0 when both were 0. */
void ag_seam_codes_combine(int cv, int cu, int at_start, int* code, int* coord);
/* Both ends at once: {cu, cv} of start and end into codes[2] and coords[2]
 * (optional). */
void ag_seam_codes_combine2(const int* start_codes, const int* end_codes, int* codes, int* coords);
/* When an end sits in a corner of two seams, copy seam sides between the
 * ends: the end (start) takes what the other end's flags fu, fv say. */
void ag_uv_corner_fix_end(const AG_SRF_PROJ* ctx, double* end, const double* start, int efu, int efv, int fu, int fv);
void ag_uv_corner_fix_start(const AG_SRF_PROJ* ctx, double* start, const double* end, int sfu, int sfv, int fu, int fv);
/* The two ends and the middle of a curve to project, with their combined
 * codes; given0 and given1 say whether the caller fixed an end. */
typedef struct AG_UV_ENDS {
    AG_SRF_PROJ* ctx;
    int given0, given1;
    double uv0[2], uvm[2], uv1[2];
    double duv0[2], duv1[2];
    double t0, tm, t1;
    int code0, codem, code1;
} AG_UV_ENDS;
/* Reconciles the seam sides of the ends and the middle: 2 when all three
 * run along a seam, 1 when a given end had to change side, else 0. */
int ag_uv_ends_reconcile(AG_UV_ENDS* ends);

/* ---- Closest point on a curve by marching --------------------------------------------------- */

/* The largest dimension a marching cursor holds. */
#define AG_CURSOR_MAX_DIM 24

/* A marching cursor. state: 0 inside a span; 1 at an interior knot as the
 * start of the span after it, 4 as the end of the span before it; 2 at the
 * start of a spline that is not the curve's first, 5 at the end of one that
 * is not the last; 3 the curve's start, 6 its end; -1 outside the domain. */
typedef struct AG_CRV_CURSOR {
    double Q[AG_CURSOR_MAX_DIM];
    double t;
    double d2; /* |C(t) - Q|^2 */
    double g;  /* d(d2)/dt */
    double ta, tb;
    int state;
    int evalrc;
    AG_CNODE* node;
    AG_SPLINE* bs;
    AG_CURVE* crv;
} AG_CRV_CURSOR;

/* The nearest local minimum of the distance to P reached from the start
 * parameter t (in and out); 1 success, -1 when a minimisation did not
 * converge. dist is optional. */
int ag_crv_closest_march(const double* P, AG_CURVE* crv, double* t, double* dist);
/* Started from the best of degree + 1 even samples; 1 converged, 0 not
 * (t and dist set either way). */
int ag_bs_closest_march(const double* P, AG_SPLINE* bs, double* t, double* dist);
AG_CRV_CURSOR* ag_crv_cursor_new(const double* P, double t, AG_CURVE* crv);
void ag_crv_cursor_free(AG_CRV_CURSOR** pc);
void ag_crv_cursor_copy(const AG_CRV_CURSOR* src, AG_CRV_CURSOR* dst);
/* Sets state, span, node and spline from t, snapping t to knots within
 * 1e-10. */
void ag_crv_cursor_locate(AG_CRV_CURSOR* c);
/* d2 and g at t, from the right at start-side positions and from the left
 * at end-side ones. */
void ag_crv_cursor_eval(AG_CRV_CURSOR* c);
/* Brackets and closes in on the minimum within the span; 1 converged, 0
 * not within 40 interpolation steps. */
int ag_crv_cursor_minimise(AG_CRV_CURSOR* c);

/* ---- Closest point on a surface by bounded descent ------------------------------------------ */

/* The squared distance |P - p|^2 at a surface point, its gradient in (u, v)
 * and the point's frame. */
typedef struct AG_SRF_DIST2 {
    double P[3], Su[3], Sv[3], N[3];
    double gu, gv, F;
} AG_SRF_DIST2;

/* box is a parameter rectangle (umin, vmin, umax, vmax) the search stays in.
 * Best of an (nu + 2) x (nv + 2) grid, then the descent from there: -1 an
 * evaluation failed, 1 a grid point within sqrt(eps), else as
 * ag_srf_closest_param_from. */
int ag_srf_closest_param_grid(AG_SURFACE* srf, const double* box, const double* p, int nu, int nv, double* u, double* v,
                              double* dist);
/* From (u, v) (in and out): 1 converged, 0 not within 40 iterations (dist
 * not written), negative on failure. steps >= 0 takes the first line-search
 * step from the rectangle (extent / (steps + 1)), < 0 from the knot span
 * around (u, v). */
int ag_srf_closest_param_from(AG_SURFACE* srf, const double* box, const double* p, double* u, double* v, int steps,
                              double* dist);
/* The first closest point of the grid; 1 at once when a squared distance
 * is below eps, -1 when an evaluation fails, else 0. */
int ag_srf_grid_closest(int nu, const double* box, int nv, AG_SURFACE* srf, const double* p, double* u, double* v,
                        double* dist);
/* Fills rec at (u, v); the result of the normal evaluation (negative on
 * failure). */
int ag_srf_dist2_eval(double u, double v, const double* p, AG_SURFACE* srf, AG_SRF_DIST2* rec);
/* Where (u, v) lies in box, within sqrt(eps): -1 outside, 0 inside, edges 1
 * v = vmin, 2 u = umax, 3 v = vmax, 4 u = umin, corners 5 (umax, vmin), 6
 * (umax, vmax), 7 (umin, vmax), 8 (umin, vmin). */
int ag_uv_box_locate(const double* box, double u, double v);
/* 1 when (du, dv) points out of the rectangle at a position code. */
int ag_uv_dir_leaves(int code, double du, double dv);
/* Shortens (du, dv) from (u, v) to stay in box: 0, or -1 (-2) when the
 * travel allowed is below sqrt(eps) (10 eps; the step is then kept). */
int ag_uv_step_clip(const double* box, double u, double v, double* du, double* dv);
/* -2 when (u, v) is within 10 eps of the boundary, -1 within sqrt(eps), else 0. */
int ag_uv_box_margin(const double* box, double u, double v);
/* The descent direction along the boundary at a position code; 1 when the
 * point is stationary there. */
int ag_uv_edge_dir(int code, double gu, double gv, double* du, double* dv);
/* The knot span rectangle holding (u, v); on a knot line the span that
 * (du, dv) points into. */
int ag_srf_span_box_at(const AG_SURFACE* srf, double u, double v, double du, double dv, double* span);

/* ---- Closest point on a surface by a patch quadtree ----------------------------------------- */

/* A block of nu x nv knot spans from the surface node first. state: -2
 * empty, -1 not split, 0 split, 1 split with every non-empty child built
 * (state > 0), 2 leaf (one span each way). box_kind: 0 control points; a
 * leaf's -1 patch box, 1 patch not made. status: -1 pruned, 0 untouched, 1
 * candidate, 2 under search, 3 holds the best point. lower and upper bound
 * the distance from the query point to the box. domain: a leaf's. */
typedef struct AG_SRF_QTNODE {
    double box_min[3], box_max[3];
    double lower, upper;
    double domain[4];
    int state;
    int box_kind;
    int status;
    int nu, nv;
    AG_SNODE* first;
    struct AG_SRF_QTNODE* parent;
    struct AG_SRF_QTNODE* child[4];
} AG_SRF_QTNODE;

/* 1 when a point nearer than *best was found (uv and *best updated), else 0;
 * -1 when a request is refused (the search could not be made).
 * reuse with an existing *tree resets and reuses it, else the root is built
 * (in place when there is one). Without keep the search starts from the
 * root's upper bound instead of *best. The tree is the caller's to free. */
int ag_srf_closest_qt(AG_SURFACE* srf, const double* X, double* best, AG_SRF_QTNODE** tree, int keep, int reuse,
                      double* uv);
/* One search: without use_start through a tree made and freed on the spot
 * (-1 as ag_srf_closest_qt); with it uv is refined by Newton over the whole
 * domain. */
typedef struct AG_SRF_QT_RUN {
    AG_SURFACE* srf;
    const double* P;
    int use_start;
    double uv[2];
    int keep;
    double best;
} AG_SRF_QT_RUN;
int ag_srf_closest_qt_run(AG_SRF_QT_RUN* run);
void ag_srf_qt_free(AG_SRF_QTNODE** pnode);
/* Building blocks: the root over all spans (re-initialised in place when
 * given), a node's initialisation (-1 out of memory, 0 empty), its split
 * into quarters (1 done, 0 not from state -1), the quarters' sizes and
 * first nodes, distinct span counts, the control points influencing n
 * spans, the boxes, the bounds for X and the status reset. */
AG_SRF_QTNODE* ag_srf_qt_root(AG_SURFACE* srf, AG_SRF_QTNODE* root);
int ag_srf_qt_node_init(AG_SRF_QTNODE** pnode, int nu, int nv, AG_SNODE* first, AG_SRF_QTNODE* parent, AG_SURFACE* srf);
int ag_srf_qt_split(AG_SRF_QTNODE* node, AG_SURFACE* srf, const double* X);
void ag_srf_qt_quarters(const AG_SRF_QTNODE* node, int* nus, int* nvs, AG_SNODE** firsts);
int ag_srf_qt_span_counts(const AG_SURFACE* srf, int* nu, int* nv);
int ag_srf_qt_cv_count(AG_SNODE* first, int n, int along_u, int degree);
void ag_srf_qt_box(AG_SRF_QTNODE* node, AG_SURFACE* srf);
void ag_srf_qt_leaf_box(AG_SRF_QTNODE* node, AG_SURFACE* srf);
void ag_srf_qt_bounds(AG_SRF_QTNODE* node, const double* X);
void ag_srf_qt_reset(AG_SRF_QTNODE* node);

#ifdef __cplusplus
}
#endif

#endif
