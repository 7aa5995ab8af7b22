/* Intersection branches where a surface edge is collapsed to a point: the
 * directions in which the intersection curve leaves a pole of one surface
 * through a regular point of the other, or where poles of both meet, each
 * with its start direction in 3D and on both surfaces. */
#ifndef QM_GEOMETRY_AG_XSS_POLES_H
#define QM_GEOMETRY_AG_XSS_POLES_H

#include "geometry/ag_intersect.h"
#include "geometry/ag_xss_work.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A polynomial spline over the edge's knots whose value is parallel to the
 * cross-boundary first derivative there (edges 0 v-min, 1 u-max, 2 v-max,
 * 3 u-min); null for another edge. The caller frees it. */
AG_SPLINE* ag_srf_pole_dir_bs(AG_SURFACE* srf, int edge);
/* Branches at collapsed edge `edge` of srfA through (u, v) of srfB, whose
 * current span must hold (u, v); the first of the list or null. err 5: not
 * in a proper current span, 1: the edge is not collapsed, 3: srfB's normal
 * vanishes there, 4: the edge's direction spline, its zeros or a branch
 * cannot be had (no list then). */
AG_XSS_BRANCH* ag_xss_branches_at_pole(AG_SURFACE* srfA, int edge, AG_SURFACE* srfB, double u, double v, int* err);

/* The direction spline of dimension n as a homogeneous one of dimension
 * n - 1 whose weight is coordinate k; null when k or n does not fit. */
AG_SPLINE* ag_bs_project_coord(AG_SPLINE* bs, int k);
/* Branches where collapsed edge edgeA of srfA meets collapsed edge edgeB of
 * srfB. err 1, 2: edgeA, edgeB not collapsed; 3: the direction sets could
 * not be intersected; 4: a branch record cannot be had (no list then). */
AG_XSS_BRANCH* ag_xss_branches_at_two_poles(AG_SURFACE* srfA, int edgeA, AG_SURFACE* srfB, int edgeB, int* err);
/* derivs: the six pointers S, Su, Suu, Sv, Suv, Svv. Returns 0. */
int ag_srf_pole_frame(double* d, double* b2, int edge, double* const* derivs, double* side, double* mixed);
/* Unit directions at the start, middle and end (pstart, pmid, pend); 1
 * when one is shorter than 1e-6 or they stay collinear. */
int ag_bs_dir_samples(double* pmid, double* pend, AG_SPLINE* bs, double* pstart);
/* The fallback of two direction sets that no coordinate plane separates:
 * A's unit directions (a circle) meet the plane of B's; crvL the polyline
 * from the first common direction through the origin to the second, crvA
 * a copy of dirA, xcc their intersection (null when the sets do not meet).
 * 0, or 1 when a set is unusable or the intersection fails. The caller
 * frees the curves and xcc. */
int ag_xss_pole_dirs_by_cone(AG_SPLINE* dirA, AG_SPLINE* dirB, AG_CURVE** crvA, AG_CURVE** crvL, AG_XCC_HEADER** xcc);

#ifdef __cplusplus
}
#endif

#endif
