/* Surface/surface intersections of special pairs (planes, cylinders,
 * cones, spheres) solved without marching: the closed forms, which write
 * circles, lines and points straight into the header, and the angle
 * families, which follow the intersection by the angle around one
 * surface's axis and fit the pieces between boundary and critical angles.
 * Every entry answers 1 when it handled the pair (also with nothing
 * found) and 0 when the kinds do not match or the configuration is left
 * to the general intersection; an entry that fails frees what it made. */
#ifndef QM_GEOMETRY_AG_ANALYTIC_XSS_H
#define QM_GEOMETRY_AG_ANALYTIC_XSS_H

#include "geometry/ag_analytic_pairs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Closed forms ---------------------------------------------------------------- */

/* The sphere point nearest to p: 1, or 0 when p lies within 1e-6 of the
 * centre. */
int ag_sph_project_pt(const double* p, const AG_SPHERE_DATA* sph, double* out);
/* The cylinder point nearest to p: 1, or 0 when p lies within 1e-6 of the
 * axis. */
int ag_cyl_project_pt(const double* p, const AG_CYLINDER_DATA* cyl, double* out);

/* The circle (centre, unit normal, radius) cut to the parts on both of the
 * header's surfaces, broken where it crosses the knot iso-curves of first,
 * then of second: 1, 0 on error (AG_XSS_ERR_MEMORY when its arcs cannot
 * be allocated) or when the circle has no frame to be built in. */
int ag_x_circle_output(AG_XSS_3D_HEADER* hdr, AG_SURFACE* first, AG_SURFACE* second, const double* centre,
                       const double* normal, double radius, int* err);
/* The same with the circle's points taken as on a surface within tol. */
int ag_x_circle_output_tol(AG_XSS_3D_HEADER* hdr, AG_SURFACE* first, AG_SURFACE* second, const double* centre,
                           const double* normal, double radius, double tol, int* err);
/* The same with the circle starting at from (a point of it; null: at its
 * first crossing of a knot iso-curve). */
int ag_x_circle_output_at(AG_XSS_3D_HEADER* hdr, AG_SURFACE* first, AG_SURFACE* second, const double* centre,
                          const double* normal, double radius, const double* from, double tol, int* err);

/* Cylinder/sphere; flag 1: srfA is the cylinder. */
int ag_x_cyl_sph(AG_XSS_3D_HEADER* hdr, int flag, int* err);
/* Two cylinders: touching points and lines; 0 for a general curve. */
int ag_x_cyl_cyl(AG_XSS_3D_HEADER* hdr, int* err);
/* Plane (PLANE or PLNQUAD)/sphere; flag 1: srfA is the plane. */
int ag_x_pln_sph(AG_XSS_3D_HEADER* hdr, int flag, int* err);
/* Plane (PLANE or PLNQUAD)/torus, the plane perpendicular to the axis
 * (ag_x_pln_torus_class, with the caller's tol), or tilted and dipping
 * into the tube by no more than tol (ag_x_pln_torus_loop); flag 1: srfA
 * is the plane. 0 for any other plane, which the general intersection
 * takes. When a curve cannot be made, nothing is written and the pair is
 * refused (err set, AG_XSS_ERR_UNTRACED when no callee said why). */
int ag_x_pln_torus(AG_XSS_3D_HEADER* hdr, int flag, double tol, int* err);
/* The closed loop a tilted plane cuts from a torus (whose tube clears the
 * axis) where it dips into the tube near its top or bottom circle by no
 * more than tol, lying on both surfaces, added to hdr's curves within
 * on_tol of both (its pieces ending where it crosses the torus's knot
 * lines and seams), or its touching point to hdr's points when the loop is
 * narrower across than on_tol: 1; 0 when the pair is no such case
 * (nothing written); -1 with err set when the loop cannot be made. */
int ag_x_pln_torus_loop(AG_XSS_3D_HEADER* hdr, int flag, const AG_PLANE_DATA* pln, const AG_TORUS_DATA* tor,
                        double tol, double on_tol, int* err);

/* At most 8 segments of a plane/plane intersection or overlap border. */
typedef struct AG_PLN_SEGS {
    int n;
    double start[8][3];
    double end[8][3];
} AG_PLN_SEGS;
/* The segment where two planar quadrilaterals meet, or the border of their
 * overlap when they lie in one plane (chained where ends meet): 1, or 0
 * (no segment) when a quadrilateral's corners lie on one line. */
int ag_x_pln_pln_segs(AG_SURFACE* A, AG_SURFACE* B, AG_PLN_SEGS* out);
/* Two planar surfaces: one segment to x_crvs, an overlap border to
 * x_crvs_ov, a single meeting point to x_pts: 1, or 0 with err
 * AG_XSS_ERR_MEMORY when a piece or the point cannot be had,
 * AG_XSS_ERR_UNTRACED when a surface's corners give it no plane. */
int ag_x_pln_pln(AG_XSS_3D_HEADER* hdr, int* err);

/* 0 when the surfaces' boxes are farther apart than tol, or a surface is
 * flat within 1e-6 and its plane misses the other's box by more than
 * 1e-6 + tol; else 1 (also when a box cannot be had). */
int ag_srf_srf_may_meet(AG_SURFACE* A, AG_SURFACE* B, double tol);

#ifdef __cplusplus
}
#endif

#endif
