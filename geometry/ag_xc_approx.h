/* Spline approximation of a curve known only through evaluators (an
 * intersection curve of two special surfaces): its 3D curve and its (u, v)
 * curve on each surface, refined together by bisection until every piece
 * lies within the tolerance. */
#ifndef QM_GEOMETRY_AG_XC_APPROX_H
#define QM_GEOMETRY_AG_XC_APPROX_H

#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The 3D point and tangent at t. */
typedef void (*ag_xc_eval3d_fn)(double t, void* ctx, double* P, double* T);
/* The (u, v) and its derivative at t; sets *err on failure. */
typedef void (*ag_xc_eval2d_fn)(double t, void* ctx, double* uv, double* duv, int* err);

/* The orientation flag of the approximation in progress; the previous one. */
int ag_set_reversed_flag(int flag);
int ag_reversed_flag(void);

/* The three splines (new, the caller's) of the curve on [a, b] (a > b: it
 * runs backwards): the 3D curve of cubic segments and, on each surface, a
 * (u, v) curve of lines and conic arcs, each within tol at the middles of
 * its pieces. *err 0 on success; else no spline is returned: 1 an
 * evaluation failed, 2 the tolerance was not reached within the depth
 * limit, 3 memory. The orientation flag is restored on every exit. */
void ag_xc_approx(double a, double b, ag_xc_eval3d_fn f3d, void* c3d, ag_xc_eval2d_fn fA, void* cA, ag_xc_eval2d_fn fB,
                  void* cB, AG_SPLINE** crv3d, AG_SPLINE** pcrvA, AG_SPLINE** pcrvB, AG_SURFACE* srfA, AG_SURFACE* srfB,
                  double tol, int* err);
/* The line from p0 to p1 on [t0, t1] when the unit end directions d0, d1
 * are parallel (within tol of 1) and parallel to the chord; else null. */
AG_SPLINE* ag_bs_line_if_straight(const double* p0, const double* d1, double t0, double t1, double tol,
                                  const double* d0, const double* p1, int* err, int dim);

#ifdef __cplusplus
}
#endif

#endif
