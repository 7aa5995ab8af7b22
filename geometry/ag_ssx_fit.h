/* Fitting one traced piece of a surface/surface intersection: the 3D curve
 * and its (u, v) curves on both surfaces at once, by the adaptive cubic
 * fitter driven with true intersection points, with the tolerance each of
 * the three curves achieved. */
#ifndef QM_GEOMETRY_AG_SSX_FIT_H
#define QM_GEOMETRY_AG_SSX_FIT_H

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One fit, on the caller's stack. Samples are 7 doubles: the 3D point, the
 * (u, v) on A, the (u, v) on B (their derivatives likewise). tol2 is the
 * squared acceptance distance F^2, F = max(tol, 5e-5); ctol2 the
 * corrector's, F^2 1e-6; errP, errA, errB the largest squared errors
 * measured at full depth (-1 until measured). */
typedef struct AG_SSX_FIT {
    AG_UV_BOX boxA, boxB;
    double tol2;
    double ctol2;
    double errP, errA, errB;
    AG_SURFACE* srfA;
    AG_SURFACE* srfB;
} AG_SSX_FIT;

/* The piece between (P0, T0) and (P1, T1), with its (u, v) points and
 * tangents on A and B, as three new curves (3D, on A, on B; the caller's)
 * and their achieved tolerances. 0 fitted within tolerance; 1 the fitter
 * gave up (curves still returned); 2 the first midpoint failed and the
 * curves are straight lines; -1 bad input or a refused allocation (nothing
 * returned). */
int ag_ssx_fit_segment(const double* P0, const double* T0, const double* P1, const double* T1, const double* uvA0,
                       const double* dA0, const double* uvA1, const double* dA1, const double* uvB0, const double* dB0,
                       const double* uvB1, const double* dB1, AG_SURFACE* srfA, AG_SURFACE* srfB, const AG_UV_BOX* boxA,
                       const AG_UV_BOX* boxB, double tol, AG_CURVE** crv, AG_CURVE** crvA, AG_CURVE** crvB,
                       double* tolP, double* tolA, double* tolB);
/* The fitter's callbacks, user being the AG_SSX_FIT: the true intersection
 * point between two samples, in the plane through their 3D midpoint normal
 * to their chord (0, -1 when none of five starting fractions converges or a
 * (u, v) tangent cannot be had); and 0 when a fitted sample is within
 * tolerance of the true one, else 3 (3D point), 1 (surface A), 2 (B). */
int ag_ssx_mid_point(int depth, int max_depth, void* user, int n, const int* dims, const double* tA, const double* SA,
                     const double* DA, const double* tB, const double* SB, const double* DB, const double* t, double* S,
                     double* D);
int ag_ssx_fit_error(int depth, int max_depth, void* user, int n, const int* dims, const double* S1, const double* S2);
/* The tolerance reported for one tracker (a squared error, negative when
 * never measured) of a fit with acceptance distance F and the fit's result:
 * 0 at or below 2^-52, at least 1.01e-6 otherwise. */
double ag_ssx_fit_tol(double tracker, double F, int result);
/* A degree-1 one-span spline from p to q with knots 0 and |q - p| (1 when
 * that is below 1e-10 + 1e-6); null for dim < 1, a null point or a refused
 * allocation. */
AG_SPLINE* ag_bs_line_unit(int dim, const double* p, const double* q);

/* ---- Curves of a marching chain ------------------------------------------------------------- */

/* A marching point of a traced branch: type < 0 a piece starts here, > 0 a
 * piece ends here (the next piece starts at its successor), 0 the chain's
 * last point; the 3D point and tangent, the (u, v) and derivative on each
 * surface. */
typedef struct AG_MARCHPT {
    struct AG_MARCHPT* next;
    int type;
    double P[3], T[3];
    double uvA[2], dA[2], uvB[2], dB[2];
} AG_MARCHPT;

/* The curves of the chain's pieces from first up to last, each fitted by
 * ag_ssx_fit_segment within the surfaces' domains (narrowed to subA/subB,
 * optional, where they lie strictly inside) and joined: the three curves
 * (the caller's) and the largest tolerance of each kind. 1 (a null first:
 * empty outputs), 0 when the chain is malformed or a piece fails (outputs
 * null). */
int ag_xc_chain_curves(const AG_UV_BOX* subA, const AG_UV_BOX* subB, AG_SURFACE* srfA, AG_SURFACE* srfB, double tol,
                       AG_MARCHPT* first, AG_MARCHPT* last, AG_CURVE** crv3d, AG_CURVE** pcrvA, AG_CURVE** pcrvB,
                       double* tol3d, double* tolA, double* tolB);
/* 1 when the 2D chord b - a points the way of d. */
int ag_v2_chord_same_dir(const double* d, const double* a, const double* b);

#ifdef __cplusplus
}
#endif

#endif
