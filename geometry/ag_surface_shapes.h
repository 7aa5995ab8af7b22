/* Elementary surfaces as B-spline surfaces of dimension 3: planes and
 * bilinear patches from corners, boundary-blended (Coons) patches, and
 * surfaces of revolution with the quadrics built on them. The quadric and
 * revolution constructors report through an out code, 0 on success; the
 * codes of each are listed with it. A tolerance above 0 asks for a
 * polynomial approximation of the circle direction within that tolerance,
 * and the result then keeps the general type. */
#ifndef QM_GEOMETRY_AG_SURFACE_SHAPES_H
#define QM_GEOMETRY_AG_SURFACE_SHAPES_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Planes and bilinear patches ----------------------------------------- */

/* Degree 1 x 1 plane p, q, q + r - p, r parametrised by distance: u over
 * [0, |q - p|], v over [0, |r - p|]. */
AG_SURFACE* ag_srf_plane_3pt(const double* p, const double* q, const double* r);
/* A square plane through p with normal n, centred on the projection of the
 * box's centre and 1.5 times the box's L1 diagonal wide. */
AG_SURFACE* ag_srf_plane_box(const double* p, const double* n, const AG_BOX* box);
/* p + u a + v b over rect = (umin, vmin, umax, vmax); null when a or b is
 * shorter than sqrt(eps). */
AG_SURFACE* ag_srf_plane_rect(const double* p, const double* a, const double* b, const double* rect);
/* Corners in order around: p (0, 0), q (U, 0), r (U, V), s (0, V). A
 * coplanar non-convex quadrilateral gives null, a convex one PLNQUAD. */
AG_SURFACE* ag_srf_bilinear_knots(const double* p, const double* q, const double* r, const double* s, double U,
                                  double V);
/* The same with U and V the longer of the opposite sides, poles set. */
AG_SURFACE* ag_srf_bilinear_4pt(const double* p, const double* q, const double* r, const double* s);
/* On the unit square: p (0, 0), r (1, 0), q (0, 1), s (1, 1). */
AG_SURFACE* ag_srf_bilinear_new(const double* p, const double* q, const double* r, const double* s);

/* ---- Boundary-blended patches --------------------------------------------- */

/* The Coons patch of three or four boundary splines given in any order and
 * orientation around the loop (a null argument is a missing side); the
 * splines are not changed. With three, the fourth side collapses to a
 * corner. Null with fewer than three or when the sides do not close. */
AG_SURFACE* ag_srf_coons(AG_SPLINE* c0, AG_SPLINE* c1, AG_SPLINE* c2, AG_SPLINE* c3);
/* The Coons patch of the u sides a0 (v = v0), a1 (v = v1) and the v sides
 * b0 (u = u0), b1 (u = u1), each pair already compatible; null when they
 * are not or the corners do not meet. */
AG_SURFACE* ag_srf_coons_pairs(AG_SPLINE* a0, AG_SPLINE* a1, AG_SPLINE* b0, AG_SPLINE* b1);
/* The Coons patch through the corners P[0..3] whose sides P0 -> P1, P1 ->
 * P2, P3 -> P2 and P0 -> P3 are cubics leaving each corner along the chord
 * made perpendicular to that corner's normal N[k]; null with err 1 when a
 * chord or such a tangent is shorter than 1e-6. */
AG_SURFACE* ag_srf_corner_normals(const double* const* P, const double* const* N, int* err);
/* The bicubically blended patch of boundary curves c0 (v = v0), c1 (u =
 * u1), c2 (v = v1), c3 (u = u0), ordered as for ag_srf_coons, and cross
 * curves beside them that hold the boundary point plus the derivative
 * across it (d/dv for c0, c2; d/du for c1, c3). u runs over c0's domain,
 * v over c1's. mismatch receives the sum over the corners of how far the
 * two cross curves disagree on the twist. Null for missing or non-3D
 * curves, or when they cannot be matched. */
AG_SURFACE* ag_srf_hermite_patch(AG_SPLINE* const* curves, AG_SPLINE* const* cross, double* mismatch);

/* ---- Surfaces of revolution -------------------------------------------------- */

/* Where the path point (x, y) takes the profile point p about the axis
 * through o with unit direction a: foot + x (a x r) + y r, r = p - foot. */
void ag_rev_map(const double* o, const double* a, const double* p, double x, double y, double* out);
/* Codes: 1 the circle failed, 2 the approximation failed. */
AG_SURFACE* ag_srf_revolve(AG_SPLINE* profile, const double* o, const double* a, int swap, double tol, int* code);
/* Code 1 the circle failed. */
AG_SURFACE* ag_srf_revolve_from(AG_SPLINE* profile, const double* o, const double* a, double angle, int swap,
                                int* code);
/* Codes: 1 the arc failed, 2 the sweep failed. */
AG_SURFACE* ag_srf_revolve_arc(AG_SPLINE* profile, const double* o, const double* a, double a1, double a2, int swap,
                               double tol, int* code);

/* ---- Quadrics ------------------------------------------------------------------ */

/* Null with code 0 when p and q coincide and the radii are equal. */
AG_SURFACE* ag_srf_cone_tol(const double* p, const double* q, double rp, double rq, double tol, int* code);
AG_SURFACE* ag_srf_cone(const double* p, const double* q, double rp, double rq, int* code);
AG_SURFACE* ag_srf_cylinder(const double* p, const double* q, double r, int* code);
/* Codes: 1 radius below eps, 2 meridian arc, 3 approximation, then the
 * revolution's codes as it gives them. */
AG_SURFACE* ag_srf_sphere_tol(const double* c, double r, double tol, int* code);
AG_SURFACE* ag_srf_sphere(const double* c, double r, int* code);
/* Codes: 1 radius, 2 axis, 3 meridian arc, 4 approximation, 5 revolution. */
AG_SURFACE* ag_srf_sphere_patch_tol(const double* c, double r, const double* axis, const double* ref, double m1,
                                    double m2, double l1, double l2, double tol, int* code);
AG_SURFACE* ag_srf_sphere_patch(const double* c, double r, const double* axis, const double* ref, double m1, double m2,
                                double l1, double l2, int* code);
/* Codes: 1 a radius, 2 axis, 3 tube circle, 4 approximation, 5 revolution. */
AG_SURFACE* ag_srf_torus_tol(const double* c, const double* axis, double R, double r, double tol, int* code);
AG_SURFACE* ag_srf_torus(const double* c, const double* axis, double R, double r, int* code);
/* Codes: 1 a radius, 2 axis, 3 reference point on the axis, 4 tube arc, 5
 * approximation, 6 revolution. */
AG_SURFACE* ag_srf_torus_patch_tol(const double* c, const double* axis, double R, double r, const double* ref,
                                   double l1, double l2, double t1, double t2, double tol, int* code);
AG_SURFACE* ag_srf_torus_patch(const double* c, const double* axis, double R, double r, const double* ref, double l1,
                               double l2, double t1, double t2, int* code);

#ifdef __cplusplus
}
#endif

#endif
