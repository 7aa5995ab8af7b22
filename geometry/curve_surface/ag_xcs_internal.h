/* Helpers shared by the curve/surface intersection's files. */
#ifndef QM_GEOMETRY_CURVE_SURFACE_AG_XCS_INTERNAL_H
#define QM_GEOMETRY_CURVE_SURFACE_AG_XCS_INTERNAL_H

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_surface_analytic.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_iso.h"

#define AG_XCS_PARAM_TOL 1e-10
#define AG_XCS_TEN_EPS 2.220446049250313e-15
#define AG_XCS_SQRT_EPS 1.4901161193847656e-08

/* Walks every point of a ring once. */
#define AG_XCS_EACH(p, first) for (AG_CSXD* p = (first); p; p = p->next == (first) ? NULL : p->next)

/* The rectangle of points projected across a line (P0, d): whether it,
 * grown by max(tol, 1e-6), holds the line. */
typedef struct AG_LINE_HULL {
    double P0[3], e1[3], e2[3];
    double lo[2], hi[2];
    double grow;
    int n;
} AG_LINE_HULL;

/* 1 when the line is too short to test (the answer is then "may meet"). */
int ag_line_hull_init(AG_LINE_HULL* hull, const double* P0, const double* P1, double tol);
/* Adds a control point (weight w > 0 divides homogeneous coordinates when
 * hom is set); 1 as soon as the grown rectangle holds the line. */
int ag_line_hull_add(AG_LINE_HULL* hull, const double* Q, int hom);

/* The record of a surface of special kind `kind` when it is a cylinder
 * of one straight span along its axis, else null (a record refused
 * included: the general route answers then). */
const AG_CYLINDER_DATA* ag_xcs_straight_cyl(AG_SURFACE* srf, int kind);
/* ag_xcs_segment_cyl_clear on the cylinder of record c, the header's
 * surface. */
int ag_xcs_segment_cyl_clear_rec(AG_SPLINE* seg, AG_XCS_HEADER* hdr, const AG_CYLINDER_DATA* c, double* roots,
                                 int* nroots, int* on, double* stat, int* nstat, AG_XCS_SIDE_DISTS* dists);
/* ag_xcs_points_from_params with the header surface's special kind and
 * record (data, null for a kind without one) looked up already. */
void ag_xcs_points_from_params_of(AG_SPLINE* span, AG_XCS_HEADER* hdr, int kind, const void* data, int nroots,
                                  const double* roots, int nstat, const double* stat, int* err);

/* The foot F of P on the cylinder of record c across its axis, with the
 * signed radial distance d: 1, or -1 when P lies farther than tol from
 * the surface or on the axis. */
int ag_cyl_foot(const AG_CYLINDER_DATA* c, const double* P, double tol, double* d, double* F);
/* The points of a plain segment at its crossings ts (n of them, rising)
 * with the cylinder of record c, the header's surface, made and merged
 * into the header as ag_xcs_points_from_params makes and merges them: 1,
 * or 0 with the header untouched when one of them is not a plain crossing
 * that lies on the surface to full precision (the caller then takes that
 * road). */
int ag_xcs_cyl_crossings(AG_SPLINE* seg, AG_XCS_HEADER* hdr, const AG_CYLINDER_DATA* c, int n, const double* ts);

/* The side codes ag_xcs_classify_sides_known gives the points of a ring
 * on a plain segment (rising, each at one of the rising roots, none
 * parallel) where every point's neighbouring references are a segment end
 * or the stationary point, clearly off the surface and clearly apart from
 * it: 1 (an empty ring has nothing to code), or 0 with the ring untouched
 * when the case is less clear. */
int ag_xcs_clear_segment_sides(AG_CSXD* ring, double eps, AG_SPLINE* seg, const double* roots, int nroots,
                               const double* stat, int nstat, const AG_XCS_SIDE_DISTS* known);

/* Links pt just before at in at's ring. */
void ag_csxd_link_before(AG_CSXD* pt, AG_CSXD* at);
/* Unlinks pt, leaving a ring of one. */
void ag_csxd_unlink(AG_CSXD* pt);
/* The curve's parameter range, first knot of its first spline to last
 * knot of its last. */
void ag_crv_param_range(const AG_CURVE* crv, double* t0, double* t1);
/* 1 when the spline is one straight polynomial span without an
 * evaluator. */
int ag_bs_is_plain_segment(const AG_SPLINE* bs);
/* Coordinates of a control point (homogeneous ones divided). */
void ag_cv_coords(const AG_SPLINE* bs, const double* Pw, double* out);
/* Evaluates a spline's point and first derivative at t (null-safe). */
int ag_xcs_eval_crv_d1(double t, void* crv, double* C, double* D);

/* parallel and the perpendicularity flags from the curve derivative, the
 * partials and the normal N of length lN (ag_v3_len, which the maker has
 * at hand). */
void ag_xcs_point_flags(AG_CSXD* p, const double* D1, const double* Su, const double* Sv, const double* N, double lN);

/* One step along u (along_u set) or v, forward or back, and the knot
 * pointer a node carries in that direction. */
AG_SNODE* ag_snode_step(AG_SNODE* nd, int along_u, int forward);
const double* ag_snode_knot(const AG_SNODE* nd, int along_u);
/* The node starting the next (previous) span of length: runs of a shared
 * knot are walked through. */
AG_SNODE* ag_snode_span_next(AG_SNODE* nd, int along_u);
AG_SNODE* ag_snode_span_prev(AG_SNODE* nd, int along_u);
/* Flags set in `from` are set in `to` too. */
void ag_csxd_or_flags(AG_CSXD* to, const AG_CSXD* from);

#endif
