/* Splines fitted to data within tolerances by adaptive knot bisection,
 * families of compatible splines fitted together on one knot vector, and
 * approximations of splines on prescribed knots. */
#ifndef QM_GEOMETRY_AG_CURVE_FAMILIES_H
#define QM_GEOMETRY_AG_CURVE_FAMILIES_H

#include "geometry/ag_curve.h"
#include "geometry/ag_topology.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Adaptive fitting ------------------------------------------------------------------ */

/* Refits bs (its knot vector the start) to n data points (null ones
 * skipped) with optional per-point tangents and normals at params, and
 * ncon hard constraints (points, tangents, normals at cparams), bisecting
 * every span that misses a point by tol_d, its tangent by tol_a1 radians or
 * has |T . normal| >= tol_a2, until all pass. 0 done, 1 bad arguments, 2
 * the fit failed, 3 a span could not be converted, 4 more spans than 2n
 * (n >= 50) or 100, or than bs had. Inserted knots stay on failure. */
int ag_bs_fit_adaptive(AG_SPLINE* bs, int n, double** pts, double** tans, double** nrms, const double* params, int ncon,
                       double** cpts, double** ctans, double** cnrms, const double* cparams, double tol_d,
                       double tol_a1, double tol_a2, double fair);
/* The same with at most max_passes fits (the spline then accepted as it
 * stands, result 0; none for max_passes <= 0) and the limit 2n or 100 only. */
int ag_bs_fit_adaptive_passes(AG_SPLINE* bs, int max_passes, int n, double** pts, double** tans, double** nrms,
                              const double* params, int ncon, double** cpts, double** ctans, double** cnrms,
                              const double* cparams, double tol_d, double tol_a1, double tol_a2, double fair);
/* A new 3D cubic through n points at their chord-length parameters, with
 * per-point normals (|T . normal| < tol_n), ncon pass-through points that
 * must be data points (with normals), spans initial spans placed like
 * breaks (spans + 1 values) or uniformly. *err 0 done, 1 arguments, 2 a
 * pass-through point is not on the data (in order), 3 allocation, 4 breaks
 * without range, 5 the fit failed, 6 a span conversion failed, 7 more than
 * 2n spans; null for 1, 2, 3 and 5. */
AG_SPLINE* ag_bs_fit_points(int n, double** pts, double** nrms, int ncon, double** cpts, double** cnrms, double tol_d,
                            double tol_n, double fair, int spans, const double* breaks, int* err);

#ifdef __cplusplus
}
#endif

#endif
