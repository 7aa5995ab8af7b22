/* (u, v) of a point that lies on a surface: closed forms for planes,
 * bilinear plane patches, cylinders, cones, spheres, tori and surfaces of
 * revolution read from their special records, the closest-point search for
 * every other surface.
 *
 * Every routine answers non-zero when the point lies on the surface within
 * tol and (u, v) is inside the domain, else 0; u and v may be written even
 * when the answer is 0. status, where there is one, receives the error of
 * the special record's lookup (0 when there was none). */
#ifndef QM_GEOMETRY_AG_SURFACE_INVERT_H
#define QM_GEOMETRY_AG_SURFACE_INVERT_H

#include "geometry/ag_surface_analytic.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Marks an output slot that holds no parameter. */
#define AG_NO_PARAM 1e15

/* Any surface. The fall-back is Newton from (u, v) inside the domain;
 * when it lands within tol, P is replaced by the foot point (P is left
 * alone otherwise). */
int ag_srf_param_of_pt_in(AG_SURFACE* srf, double* P, double* u, double* v, double tol, int* status);
/* Any surface. The fall-back is the closest-point search from (u, v),
 * refined by Newton when the foot's normal misses P; the final (u, v) is
 * written back in every case. */
int ag_srf_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status);

/* Writes (u, v, 0) over every point of the list that lies within 1e-6 of
 * the surface; along a closed direction the values run on past the seam
 * rather than jumping back. Points off the surface stay as they are and
 * are counted in failed; warned is set when a lookup did not settle. -1
 * for a missing surface or list, or points of fewer than 3 coordinates. */
int ag_srf_params_of_pts(AG_SURFACE* srf, AG_CP_LIST* list, int* failed, int* warned);

/* A flat bilinear patch: P is projected onto the patch plane first (and
 * stays projected). At a collapsed corner the answer is that corner's code
 * 2 to 5 (2: A = B, 3: B = C, 4: C = D, 5: D = A, with A the patch's lower
 * left corner and B, C, D the others counter-clockwise), else 1; -1 when
 * a point of the patch cannot be evaluated (the search then). */
int ag_plnquad_param_of_pt(AG_SURFACE* srf, double* P, double* u, double* v, double tol);
int ag_plane_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status);
int ag_cyl_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status);
/* The same from the cylinder's record d, which the caller already holds. */
int ag_cyl_param_of_pt_rec(AG_SURFACE* srf, const AG_CYLINDER_DATA* d, const double* P, double* u, double* v,
                           double tol);
/* On the apex the other parameter is the start of its domain. */
int ag_cone_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status);
/* At a pole the other parameter is the start of its circle's first arc. */
int ag_sphere_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status);
int ag_torus_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, int* status);
/* data is the caller's record, made again when it belongs to another
 * surface (the caller releases it with ag_srf_rev_data_release); status 1
 * when that could not be done for want of memory. */
int ag_srf_rev_param_of_pt(AG_SURFACE* srf, const double* P, double* u, double* v, double tol, AG_SRF_REV_DATA* data,
                           int* status);

/* The first of n arcs on which P lies (ag_conic_param_of_pt), its
 * parameter in t; 0 when none takes it. */
int ag_arcs_param_of_pt(const AG_SRF_ARC_SPAN* arcs, int n, const double* P, double* t, double tol);
/* 1 when P lies on the rational quadratic span (within tol of its implicit
 * equation in barycentric coordinates), with its parameter in [t0, t1]. */
int ag_conic_param_of_pt(const AG_SRF_ARC_SPAN* arc, const double* P, double* t, double tol);

/* 1 when the cone's axial parameter runs from centre1 to centre0 of its
 * record (the record always has radius0 <= radius1). */
int ag_cone_axis_reversed(AG_SURFACE* srf, const AG_CONE_DATA* d);

/* The point and first partials of a special surface at (u, v) from its
 * record, where that form is as exact as the control net's evaluation (a
 * parallelogram plane; a cylinder or cone of one straight span along its
 * axis, the parameter round the axis inside its arcs): 1 when written, 0
 * when the caller must evaluate the net. */
int ag_srf_special_eval_d1(AG_SURFACE* srf, double u, double v, double* S, double* Su, double* Sv);
/* The same from the record d of the surface's special kind (what
 * ag_srf_special answers), which the caller already holds. */
int ag_srf_special_eval_d1_of(AG_SURFACE* srf, int kind, const void* d, double u, double v, double* S, double* Su,
                              double* Sv);

/* *x (a fraction of [a, b]) mapped onto [a, b]; AG_NO_PARAM stays. */
void ag_param_lerp(double* x, double a, double b);

#ifdef __cplusplus
}
#endif

#endif
