/* The curve/surface intersection: result-header makers and point rings,
 * points on special surfaces, the closed-form route over Bezier spans of
 * the curve against plane, cylinder, cone, sphere and torus, and the
 * general route by box trees over curve and surface, span/patch
 * subdivision and Newton solves, with the side codes that say where the
 * curve runs before and after each point. Also the surface foot point and
 * the damped optimiser over curve and surface parameters. */
#ifndef QM_GEOMETRY_AG_CURVE_SURFACE_H
#define QM_GEOMETRY_AG_CURVE_SURFACE_H

#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_intersect_headers.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_forms.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result headers and parameter lists ----------------------------------------- */

AG_XCS_HEADER* ag_xcs_header_new(AG_CURVE* crv, AG_SURFACE* srf, double eps, AG_CSXD* csxd0);
void ag_xcs_header_free(AG_XCS_HEADER** phdr);
/* Null curve lists become empty ones, a null point list an empty list of
 * the larger surface dimension (3 without both surfaces). */
AG_XSS_3D_HEADER* ag_xss3d_header_new(AG_SURFACE* srfA, AG_SURFACE* srfB, AG_CRVS_LIST* x_crvs, AG_CP_LIST* x_pts,
                                      AG_CRVS_LIST* x_crvs_ov, double ftol);
void ag_xss3d_header_free(AG_XSS_3D_HEADER** phdr);
/* Unlinks one point from its ring and frees it. */
void ag_csxd_unlink_free(AG_CSXD** ppt);
/* x into an ascending list of one-double points (made when *plist is
 * null); equal values stay side by side. */
void ag_param_list_add(double x, AG_CP_LIST** plist);
void ag_cpl_insert_sorted(double x, AG_CP_LIST* list);

/* ---- Point rings ----------------------------------------------------------------- */

/* The work record of one span/patch pair: tolerance, the span and patch as
 * one-span Bezier forms, and the pair's ring of points ordered by t. */
typedef struct AG_XCS_WORK {
    double tol;
    AG_BS_FORMS* span;
    AG_SRF_FORMS* patch;
    AG_CSXD* points;
    /* Calls of the span/patch subdivision made for this work: the user hook
     * is asked on every 500th. */
    int calls;
} AG_XCS_WORK;

/* Merge-insert in t order: 1 linked, 0 merged into a point already there
 * (the caller frees pt). */
int ag_xcs_insert_point(AG_CSXD* pt, AG_XCS_HEADER* hdr);
/* Every point of the ring into the header; merged ones are freed. */
void ag_xcs_take_points(AG_XCS_HEADER* hdr, AG_CSXD** pring);
/* from -2 at the curve's first knot, to -2 at its last (within 1e-10). */
void ag_xcs_mark_curve_ends(AG_XCS_HEADER* hdr);
/* 1 when uv lies within 1e-10 of a collapsed edge; flags (when given) by
 * edge 0 v = vmin, 1 u = umax, 2 v = vmax, 3 u = umin. */
int ag_srf_uv_pole_edges(AG_SURFACE* srf, const double* uv, int* flags);
/* The free parameter along a collapsed edge moved to its middle; 1 when
 * uv was on one. */
int ag_srf_uv_at_pole(AG_SURFACE* srf, double* uv);
/* The work's point at (t, u, v) snapped onto the ends and poles; null when
 * refused or the span or the patch cannot be evaluated there. */
AG_CSXD* ag_xcs_work_point_new(AG_XCS_WORK* work, double t, double u, double v);
/* 1 inserted, 0 merged into an equal point (the caller frees pt). */
int ag_xcs_work_insert(AG_CSXD* pt, AG_XCS_WORK* work);
/* 0 when a straight 3D span cannot come within tol of the Bezier curve's
 * control hull (seen along the line), else 1. */
int ag_line_bez_hull_test(double tol, AG_SPLINE* line, AG_SPLINE* bez);

/* ---- Points on special surfaces ---------------------------------------------------- */

/* What a point is to a surface: on it (uv, S, dist), or near one of its
 * knot iso-curves. */
typedef struct AG_SRF_PT_REPORT {
    int on_u_iso;
    double u_iso;
    AG_PONCRV u_iso_near;
    int on_v_iso;
    double v_iso;
    AG_PONCRV v_iso_near;
    int on_srf;
    double uv[2];
    double S[3];
    double dist;
} AG_SRF_PT_REPORT;

/* Signed distances to special surfaces: ag_srf_special_signed_dist
 * (ag_surface_analytic.h). */
/* (u, v) of a point F on the surface (a foot point): 1 when F lies within
 * tol of it with (u, v) inside the domain; 0 with *err 1 when the plane's
 * record cannot be made. */
int ag_pln_pt_params(AG_SURFACE* srf, const double* F, double* u, double* v, double tol, int* err);
int ag_special_pt_params(AG_SURFACE* srf, const double* F, double* u, double* v, double tol, int* err);
/* Closed-form foot points: non-zero when P lies within tol of the surface
 * with its (u, v) inside the domain; 0 at once for another kind, 0 with
 * *err 1 when the surface's record cannot be made. */
int ag_pln_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err);
int ag_cyl_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err);
int ag_cone_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                       int* err);
int ag_sph_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err);
int ag_tor_pt_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, double* F,
                      int* err);
/* Any surface: the closed forms for the special kinds, the closest-point
 * search otherwise. */
int ag_srf_special_project(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, double* dist, int* err);
/* The same for the surface's special kind (what ag_srf_special answers)
 * and its record data when the caller holds it (else null). */
int ag_srf_special_project_of(AG_SURFACE* srf, int kind, const void* data, const double* P, double* u, double* v,
                              double tol, double* dist, int* err);
/* Whether P lies on the surface or on one of its knot iso-curves (1), the
 * report filled; 0 with *err 1 when an iso-curve test or the surface's
 * special record cannot be made. */
int ag_srf_pt_report(const double* P, AG_SURFACE* srf, double tol, double* uv, AG_SRF_PT_REPORT* report, int* err);
/* 1 when P lies near a knot iso-curve of either direction, 0 when not, -1
 * when an iso-curve cannot be made or P told near it or not. */
int ag_srf_pt_on_iso_knots(AG_SURFACE* srf, const double* P, AG_SRF_PT_REPORT* report, double tol);
/* The report of P against one Bezier patch (its forms). */
int ag_srf_patch_pt_report(const double* P, AG_SRF_FORMS* forms, double tol, AG_SRF_PT_REPORT* report, int* err);
/* 1 when the near record's curve end or perpendicular foot lies within tol,
 * t the parameter of the nearer of them. */
int ag_poncrv_within(const AG_PONCRV* r, double tol, double* t);
/* The report of P against the patch given what P is to its four edges
 * (edges 0 v = vmin, 1 u = umax, 2 v = vmax, 3 u = umin; null entries, or
 * null for none): each edge within tol gives its iso-curve entry, and (u, v)
 * is their mean, the surface point and dist taken there and on_srf set
 * within tol; 1 then. Without an edge within tol, ag_srf_patch_pt_report.
 * 0 with err 1 when the patch cannot be had or evaluated. */
int ag_srf_patch_pt_report_edges(const double* P, AG_SRF_FORMS* forms, double tol, AG_PONCRV* const* edges,
                                 AG_SRF_PT_REPORT* report, int* err);

/* ---- The closed-form route over Bezier spans ---------------------------------------- */

/* Room for the parameters of one span against a torus (degree 32). */
#define AG_XCS_MAX_PARAMS 520

/* Roots (where the span lies on the surface) and stationary parameters of
 * its implicit function, mapped onto the span's knots; -1 for a polynomial
 * that vanishes (for the roots: the whole span lies on the surface). 0 when
 * the span cannot be taken (degree above 32, not 3D). */
int ag_bez_plane_params(AG_SPLINE* span, const double* p, const double* n, double* roots, int* nroots, double* stat,
                        int* nstat);
int ag_bez_cyl_params(AG_SPLINE* span, const double* p, const double* a, double r, double* roots, int* nroots,
                      double* stat, int* nstat);
int ag_bez_cone_params(AG_SPLINE* span, const double* c, const double* a, double rc, double b, double* roots,
                       int* nroots, double* stat, int* nstat);
int ag_bez_torus_params(AG_SPLINE* span, const double* c, const double* a, double R, double r, double* roots,
                        int* nroots, double* stat, int* nstat);
/* The case routines: the polynomials of the header's surface and their
 * points into the header; err 1 no special data, 2 the points failed, 3
 * the span cannot be taken (no crossing is then known, not even none). */
void ag_x_bez_plane(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat,
                    int* err);
void ag_x_bez_cyl(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat, int* err);
void ag_x_bez_cone(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat, int* err);
void ag_x_bez_sphere(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat,
                     int* err);
void ag_x_bez_torus(AG_SPLINE* span, AG_XCS_HEADER* hdr, double* roots, int* nroots, double* stat, int* nstat,
                    int* err);

/* A point of the span at t on the surface at (u, v), snapped onto knots
 * within 1e-10; null when (u, v) is in no span or t outside the span. err
 * 1 when the signed distance failed (the point is still made), or when
 * the record cannot be had or either side cannot be evaluated (null). */
AG_CSXD* ag_xcs_point_new(double t, double u, double v, AG_SPLINE* span, AG_SURFACE* srf, int* err);
void ag_xcs_points_from_params(AG_SPLINE* span, AG_XCS_HEADER* hdr, int nroots, const double* roots, int nstat,
                               const double* stat, int* err);
void ag_xcs_end_points(AG_SPLINE* span, AG_XCS_HEADER* hdr, int* err);
/* Crossings of the span with the surface's knot iso-curves. */
void ag_xcs_isoline_points(AG_SPLINE* span, AG_XCS_HEADER* hdr, int* err);

/* Side codes of a span's points on a special surface (the sorted lists of
 * the case routine); err 1 when a signed distance failed or the span
 * cannot be evaluated. */
void ag_xcs_classify_sides(AG_CSXD* ring, double eps, AG_SPLINE* span, AG_SURFACE* srf, const double* roots, int nroots,
                           const double* stat, int nstat, int* err);
/* Signed distances a case routine already has at the side coding's
 * reference parameters: at the span's ends and at its first two
 * stationary parameters (in the order of the sorted list). Its roots lie
 * within eps of the surface. */
typedef struct AG_XCS_SIDE_DISTS {
    double end[2];
    double stat[2];
} AG_XCS_SIDE_DISTS;
/* ag_xcs_classify_sides taking the distances in known (null: every one is
 * worked out) in place of evaluating the span and the surface there. */
void ag_xcs_classify_sides_known(AG_CSXD* ring, double eps, AG_SPLINE* span, AG_SURFACE* srf, const double* roots,
                                 int nroots, const double* stat, int nstat, const AG_XCS_SIDE_DISTS* known, int* err);
/* The general route's provisional codes mapped, and the boundary rule. */
void ag_xcs_boundary_sides(AG_XCS_HEADER* hdr);
/* Drops points that describe one intersection twice and the interiors of
 * overlaps, and reconciles the side codes of points met on both sides of a
 * closed surface's seam. */
void ag_xcs_tidy(AG_XCS_HEADER* hdr);

/* Every spline, then every Bezier span against a special surface; err 1
 * when a span fails or the surface's special record cannot be made. */
void ag_x_bs_srf_special(AG_SPLINE* bs, AG_XCS_HEADER* hdr, int* err);
void ag_x_bez_srf_special(AG_SPLINE* span, AG_XCS_HEADER* hdr, int* err);
/* The crossings (roots, with on[i] set where the crossing lies on the
 * surface's axial range rather than clearly beyond it) and the stationary
 * point (stat) of a plain segment against the header's cylinder, as curve
 * parameters: 1 when the case is clear, so that neither the knot
 * iso-curves nor the segment's ends can add a point and the stationary
 * point lies off the surface, with the signed distances at the segment's
 * ends and its stationary point in dists; 0 (nothing set) when the span
 * route must decide. */
int ag_xcs_segment_cyl_clear(AG_SPLINE* seg, AG_XCS_HEADER* hdr, double* roots, int* nroots, int* on, double* stat,
                             int* nstat, AG_XCS_SIDE_DISTS* dists);

/* ---- Surface span box tree ---------------------------------------------------------- */

/* A block of nu x nv spans from its lower-left node. For a leaf nu is also
 * a flag: 1 while the box is the control points', 0 once it is exact. */
typedef struct AG_SRF_BLOCK {
    AG_SNODE* node;
    int nu, nv;
} AG_SRF_BLOCK;

/* keep counts the pending uses; a leaf keeps the forms of its patch once
 * made (freed with it), so that every curve leaf meeting it shares them. */
typedef struct AG_SRF_BOX_NODE {
    AG_SRF_BLOCK* block;
    AG_BOX* box;
    struct AG_SRF_BOX_NODE* parent;
    struct AG_SRF_BOX_NODE* child[2];
    int keep;
    AG_SRF_FORMS* forms;
} AG_SRF_BOX_NODE;

void ag_srf_block_init(AG_SRF_BLOCK* block, AG_SURFACE* srf);
/* The two halves, along the direction with more spans; both null for one
 * span each way. */
void ag_srf_block_split(AG_SRF_BLOCK** halves, const AG_SRF_BLOCK* block);
void ag_srf_block_box(const AG_SRF_BLOCK* block, AG_BOX* box, AG_SURFACE* srf);
AG_SRF_BOX_NODE* ag_srf_box_tree_new(AG_SURFACE* srf);
/* 1 with the node itself for a leaf, else 0 with the two children (made
 * on the first call); -1 when they could not be made. */
int ag_srf_box_tree_children(AG_SURFACE* srf, AG_SRF_BOX_NODE* node, int* count, AG_SRF_BOX_NODE** nodes);
/* The leaf's Bezier patch forms (kept by the leaf); 1 when its box was
 * tightened now. err 1 when the patch could not be made. */
int ag_srf_box_tree_leaf_patch(AG_SRF_BOX_NODE* leaf, AG_SURFACE* srf, AG_SRF_FORMS** pforms, int* err);
/* Frees a parentless node without keep, with its subtree. */
void ag_srf_box_tree_free(AG_SRF_BOX_NODE** pnode);

/* ---- Boundary rows of one-span patches ---------------------------------------------- */

/* The row at the first (which 0) or last u as a one-span spline in v, into
 * bs when given; ag_srf_bnd_row_v the same in u. */
AG_SPLINE* ag_srf_bnd_row_u(int which, AG_SURFACE* srf, AG_SPLINE* bs);
AG_SPLINE* ag_srf_bnd_row_v(int which, AG_SURFACE* srf, AG_SPLINE* bs);

/* ---- General route ------------------------------------------------------------------ */

/* The tree roots, when given, are used (made when null) and, with their
 * keep flag positive, handed back for the next call; otherwise freed and
 * the addresses cleared. err: the kernel error flag of any step. */
void ag_x_crv_srf_general(AG_XCS_HEADER* hdr, AG_BOX_TREE** pcroot, AG_SRF_BOX_NODE** psroot, int keep_crv,
                          int keep_srf, int* err);
/* 0 when a straight span cannot come within tol of the patch's hull. */
int ag_line_patch_hull_test(double tol, AG_SPLINE* span, AG_SURFACE* patch);

/* 1 when the span may take the closed-form interior search against the
 * surface: a plane, or a cylinder, cone, sphere or torus with a span below
 * degree 3; 0 for a span with an attached evaluator and everything else;
 * 0 with err 1 when the surface's special record cannot be made. */
int ag_bs_on_special_flag(AG_SPLINE* bs, AG_SURFACE* srf, int* err);
/* The ctype that lets the curve/curve intersection use a closed form on an
 * edge of a patch of a surface of the given special kind: AG_LINE for a
 * non-rational degree-1 spline, else AG_CIRCLE on a cylinder, cone, sphere
 * or torus, or on a surface of revolution for a rational quadratic across
 * u (along_u 0), else AG_NOTHING_SPECIAL. */
void ag_bs_mark_conic_ctype(AG_SPLINE* bs, int along_u, int kind);
/* One span against one patch into the work ring; err on failure. */
void ag_x_span_patch(AG_XCS_WORK* work, int* err);
/* Edge crossings (rings of AG_CCXD, s on the span, t on the edge), end
 * reports, then the interior (subdivision, or the closed form with
 * special 1), side codes and thinning. */
void ag_x_span_patch_points(AG_XCS_WORK* work, AG_SRF_PT_REPORT* start, AG_SRF_PT_REPORT* end, AG_CCXD** rings,
                            int special, int* err);
/* Crossings with patch edge 0 v = vmin, 1 u = umax, 2 v = vmax, 3 u = umin. */
void ag_x_span_patch_edge(AG_XCS_WORK* work, int edge, AG_CCXD** pring, int* err);

/* Distance between a curve piece's capsule and a patch's slab, 0 when they
 * overlap. */
double ag_slab_gap(const AG_CAPSULE* span, const AG_SLAB* patch);
/* 0 apart, 1 split, 2 transversal solve, 3 tangential solve. */
int ag_span_patch_decide(const AG_SLAB* patch, const AG_CAPSULE* span, double tol);
int ag_x_span_patch_search(int* err, AG_XCS_WORK* work);
/* 1 when the depth limit (16) was reached on the way; err 5836 when the
 * user hook stopped it. */
int ag_x_span_patch_subdiv(AG_XCS_WORK* work, AG_CCI_INTERVAL* sseg, AG_SRF_SEG* pseg, int depth, int* err);
/* 1 when the span lies on the patch between the points found so far. */
int ag_xcs_work_span_on_patch(AG_XCS_WORK* work, int* err);
/* The crossing (or touching) points of the pieces into the work ring; 0,
 * or 1 when a point found cannot be kept. */
int ag_x_span_patch_transversal(AG_XCS_WORK* work, AG_CCI_INTERVAL* sseg, AG_SRF_SEG* pseg);
int ag_x_span_patch_tangential(AG_SRF_SEG* pseg, AG_XCS_WORK* work, AG_CCI_INTERVAL* sseg);

/* Provisional side codes of the work ring (3/-3 from above/below, 4
 * undetermined, -4 at the span's end, 1/0/-1 between runs); 0, or -1 when
 * the span or the patch cannot be evaluated where a side is read. */
int ag_xcs_work_sides(AG_XCS_WORK* work);
void ag_xcs_thin_span(AG_SPLINE* span, AG_SURFACE* patch, AG_CSXD** pring, double tol);
void ag_xcs_run_end(AG_CSXD* first, AG_CSXD* stop, AG_CSXD** last);
void ag_xcs_set_side_run(AG_CSXD* first, AG_CSXD* last, int code, int from);
int ag_csxd_flags_within(const AG_CSXD* a, const AG_CSXD* b);
int ag_between3(double a, double b, double c);

/* ---- Newton iterations on curve and surface ----------------------------------------- */

/* Bounded Newton on |C(t) - S(u, v)|^2 (bounds are [lo, hi] pairs): 1 met
 * within x, 0 not, -1 stuck against a bound. S receives the surface point. */
int ag_crv_srf_newton(AG_SPLINE* bs, AG_SURFACE* srf, double x, int k, const double* tb, const double* ub,
                      const double* vb, double* t, double* u, double* v, double* S);
/* n cycles of a curve step then a surface step; 0 when the surface system
 * becomes singular. */
int ag_bs_srf_refine(AG_SPLINE* bs, AG_SURFACE* srf, int n, const double* tb, const double* ub, const double* vb,
                     double t, double u, double v, double* t_out, double* u_out, double* v_out, double* S);
/* Start (t, u, v) at fraction f along the span piece's chord, projected
 * onto the patch piece's parallelogram. */
void ag_seg_patch_params(const AG_CCI_INTERVAL* seg, const AG_SRF_SEG* patch, double f, double* t, double* u,
                         double* v);
/* A touching point (tangent in the tangent plane, S the foot of C): 1
 * found within tol, 0 not, -1 stuck on the boxes. */
int ag_x_bs_srf_touch(AG_SPLINE* bs, AG_SURFACE* srf, double tol, int iters, const double* tb, const double* ub,
                      const double* vb, double* t, double* u, double* v, double* S);

/* ---- Parameter optimiser -------------------------------------------------------------- */

#define AG_PARAM_OPT_MAX 64

/* A problem over spline, curve and surface parameters: the evaluation
 * callback writes value (|value| <= 1 means solved), the step callback the
 * targets; either may set error. */
typedef struct AG_PARAM_OPT {
    double value;
    int error;
    int n_bs, n_crv, n_srf;
    AG_SPLINE** bs;
    AG_CURVE** crv;
    AG_SURFACE** srf;
    const int* bs_wrap;
    const int* crv_cross;
    const int* u_wrap;
    const int* v_wrap;
    double* bs_t;
    double* crv_t;
    double* u;
    double* v;
    double* bs_target;
    double* crv_target;
    double* u_target;
    double* v_target;
    int (*step)(struct AG_PARAM_OPT* opt);
    int (*evaluate)(struct AG_PARAM_OPT* opt);
    void* user;
    int max_iter;
    int converged_evals;
} AG_PARAM_OPT;

/* 0 when the last value is at most 1 in size, 1 when greater, -1 when a
 * callback set error. */
int ag_param_opt_solve(AG_PARAM_OPT* opt);
void ag_bs_param_classify(AG_SPLINE* bs, int* state, double* t);
void ag_srf_param_classify(AG_PARAM_OPT* opt, int k, int* ustate, int* vstate);
double ag_param_opt_step_limit(AG_PARAM_OPT* opt);
void ag_param_span_step_limit(double target, double current, double span_end, double span_start, double* fraction);
void ag_bs_param_move(double s, int* state, AG_PARAM_OPT* opt, int k);
void ag_crv_param_move(double s, int* state, AG_PARAM_OPT* opt, int k);
void ag_srf_param_move_u(double s, int* state, AG_PARAM_OPT* opt, int k);
void ag_srf_param_move_v(double s, int* state, AG_PARAM_OPT* opt, int k);

/* ---- Foot point on a surface ----------------------------------------------------------- */

/* 0 found (P on the surface or P - S along the normal), 1 not a foot point
 * or a singular system, -1 no stop within 10 iterations, -2 the surface
 * or its normal cannot be evaluated on the way (S and N not to be read).
 * Null bounds mean the domain; S (may be null), N the unit normal, r the
 * off-normal distance. */
int ag_srf_foot_newton(AG_SURFACE* srf, const double* P, const double* start, const double* lo, const double* hi,
                       double* uv, double* S, double* N, double* r);
int ag_srf_foot(AG_SURFACE* srf, const double* P, double* u, double* v, double* S);
/* Through the optimiser (spans and seams may be crossed): 0 converged, 1
 * not, -1 singular or the foot's point cannot be evaluated. */
int ag_srf_foot_opt(AG_SURFACE* srf, const double* P, double* u, double* v, double* S);
int ag_srf_foot_eval_cb(AG_PARAM_OPT* opt);
int ag_srf_foot_step_cb(AG_PARAM_OPT* opt);

/* ---- The entry ------------------------------------------------------------------------ */

/* The points of hdr->crv on hdr->srf into the header's ring. err 1 a
 * special span failed or the surface's special record cannot be made (no
 * points then), 2 the general route failed. */
void ag_x_crv_srf(AG_XCS_HEADER* hdr, int* err);
/* The same, with the general route's tree roots handed back through
 * pcroot and psroot when given. */
void ag_x_crv_srf_full(AG_XCS_HEADER* hdr, int* err, AG_BOX_TREE** pcroot, AG_SRF_BOX_NODE** psroot);

#ifdef __cplusplus
}
#endif

#endif
