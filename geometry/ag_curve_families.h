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
 * the fit failed, 3 a span could not be converted, evaluated (heard by the
 * span check) or split, 4 more spans than 2n (n >= 50) or 100, or than bs
 * had. Inserted knots stay on failure. */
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
 * pass-through point is not on the data (in order), 3 allocation (heard
 * once: AG_FIT_MEMORY_ERR detail 7 through the error hook), 4 breaks
 * without range, 5 the fit failed, 6 a span conversion or evaluation
 * failed (the latter heard by the span check), 7 more than 2n spans; null
 * for 1, 2, 3 and 5. */
AG_SPLINE* ag_bs_fit_points(int n, double** pts, double** nrms, int ncon, double** cpts, double** cnrms, double tol_d,
                            double tol_n, double fair, int spans, const double* breaks, int* err);

/* ---- Families of compatible splines ------------------------------------------------------ */

/* Splines fitted together on one knot vector, each to its own data, with
 * the adaptive fit (distance tol, angle 0.1, normal 0.1, fairing 0.001);
 * knots one fit adds go into all, the members fitted before the last change
 * are fitted again, and the targets end on [0, mean chord length]. Supplied
 * targets must be compatible (knots within 1e-10); created ones are freed
 * on failure. Results: 0; 1 bad arguments; 2 targets (or sources) not
 * compatible; then the first pass's and the second pass's failure codes
 * (3 and 4, onto 4 and 5), 3 (onto 4) also for a member or target whose
 * memory was refused (AG_FIT_MEMORY_ERR detail 8 through the error hook,
 * or the report of the step beneath) or whose source spline cannot be
 * evaluated where sampled (AG_FIT_SAMPLE_ERR detail 1). */
/* Point lists npts[i] x pts[i]; endkind[i] (or null) a pair of codes for
 * the ends (0 none, 1 tangent, 2 normal) of the vectors endvec[i]. */
int ag_bs_fit_family_points(int count, const int* npts, double** const* pts, const int* const* endkind,
                            double** const* endvec, double tol_d, AG_SPLINE** bs);
/* Point lists with per-point tangents and normals (null entries none); a
 * flagged point is a hard constraint with its tangent and normal. */
int ag_bs_fit_family_constrained(int count, const int* npts, double** const* pts, double** const* tans,
                                 double** const* nrms, const int* const* flags, double tol_d, double tol_a1,
                                 double tol_a2, AG_SPLINE** bs);
/* Splines of one dimension sampled per span; targets of the degree made
 * when bs[0] is null (periodic when every source is). */
int ag_bs_fit_family_to_degree(int count, AG_SPLINE** src, double tol, int degree, AG_SPLINE** bs);
/* Splines of one degree and span count without multiple knots, all
 * periodic or none: targets made with the averaged breakpoints as knots,
 * every source's samples moved onto them by its breakpoint map, a hard
 * point at every breakpoint. */
int ag_bs_fit_family_avg_breaks(int count, AG_SPLINE** src, double tol, AG_SPLINE** bs);
/* Compatible sources onto compatible supplied targets of the same domain,
 * in the sources' own parameter (3 domains differ). */
int ag_bs_fit_family_onto(int count, AG_SPLINE** src, double tol, AG_SPLINE** bs);
/* The 3D edges of a trimming edge and its twin (te[1] null: one), each
 * oriented by its face, sampled on the faces' surfaces; 1 also for an edge
 * that cannot be evaluated where sampled (AG_FIT_SAMPLE_ERR detail 1). */
int ag_te_fit_edge_pair(AG_TEDGE** te, double tol, int degree, AG_SPLINE** bs);

/* ---- Approximation on prescribed knots --------------------------------------------------- */

/* One round on two splines of one node structure: samples of ref (its
 * unit tangents with them) are projected along their normal planes onto
 * approx, spans where they stray by more than tol (tol < 1e-6: 0.001) are
 * halved in both, and approx is refitted to the samples with its ends and
 * end tangents held. 1 within tol (measured across the tangents), 0 not,
 * -1 a sample could not be projected or a spline not evaluated there
 * (AG_FIT_SAMPLE_ERR detail 2), -2 the refit failed, -3 memory ran
 * out while halving (the splines then no longer of one structure). */
int ag_bs_approx_refine(AG_SPLINE* approx, AG_SPLINE* ref, double tol);
/* A new approximation of bs whose distinct knots are knots (spans + 1
 * values), refined until within tol: *out the spline and 1, 2 when also
 * within tol_b at the breakpoints (or no knot had to move), 0 when the span
 * limit 128 spans + 1 came first; -1 a null argument, -2 a round failed
 * (*out null). */
int ag_bs_approx_on_knots(AG_SPLINE* bs, const double* knots, double tol, double tol_b, AG_SPLINE** out);
/* count new splines in out, compatible, approximating the inputs on their
 * averaged knots (the inputs are mapped onto the averaged domain). 0; 1
 * fewer than two, a null array or unlike dimension, degree or closure; 2 a
 * repeated knot or span counts that differ; 3 an approximation or the
 * knot merge failed (out cleared). */
int ag_bs_make_compatible_approx(int count, AG_SPLINE** bs, double tol, AG_SPLINE** out);
/* A new 3D spline of the degree fitted within tol to 100 .. 500 samples of
 * bs with its end points and tangents (an end whose derivative has no
 * length is left free), over bs's domain; *err 0, or -1 with
 * null (a null bs leaves *err alone; bs not evaluated where sampled is
 * heard once, AG_FIT_SAMPLE_ERR detail 3, and refused memory for the
 * samples AG_FIT_MEMORY_ERR detail 11). */
AG_SPLINE* ag_bs_refit_sampled(AG_SPLINE* bs, int degree, double tol, int* err);

#ifdef __cplusplus
}
#endif

#endif
