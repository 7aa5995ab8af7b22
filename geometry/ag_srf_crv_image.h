/* Curves on surfaces between (u, v) space and 3D: the 3D spline that
 * follows the image of a (u, v) curve, fitted adaptively with the curve's
 * own parameter. */
#ifndef QM_GEOMETRY_AG_SRF_CRV_IMAGE_H
#define QM_GEOMETRY_AG_SRF_CRV_IMAGE_H

#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A 3D spline within tol of S(c(t)) for t in [a, b] of the (u, v) curve c,
 * with c's parameter; P0/T0 and P1/T1 (optional) impose the end points and
 * tangents. depth is the fitter's maximum subdivision depth. 0 success; -1
 * for a bad interval or a failed evaluation at a, (a + b)/2 or b; else the
 * fitter's code (a spline may still be delivered). *out is the caller's. */
int ag_srf_uv_crv_image(void* c, AG_SURFACE* srf, double a, const double* P0, const double* T0, double b,
                        const double* P1, const double* T1, double tol, int depth, AG_SPLINE** out);
/* The fitter's callbacks: the image point and unit tangent at t[0] (-1 when
 * an evaluation fails or the tangent vanishes), and 1 when p and q are
 * farther apart than the tolerance. user is the fit's own record. */
int ag_uv_image_pt(int depth, int max_depth, void* user, int n, const int* dims, const double* tA, const double* SA,
                   const double* DA, const double* tB, const double* SB, const double* DB, const double* t, double* S,
                   double* D);
int ag_pts_far(int depth, int max_depth, void* user, int n, const int* dims, const double* p, const double* q);

#ifdef __cplusplus
}
#endif

#endif
