/* Surfaces built from splines (tensor products of two splines, ruled and
 * translational surfaces, linear lofts, Hermite blends, ribbons, lofts
 * through arc-length matched sections, skins through section splines),
 * bicubic approximation of a surface or of its offset, and moving or
 * growing a surface beyond its ends (re-clamping, extension strips). Every
 * surface returned is new and belongs to the caller; input splines are
 * only read unless a line says otherwise. */
#ifndef QM_GEOMETRY_AG_SURFACE_CONSTRUCT_H
#define QM_GEOMETRY_AG_SURFACE_CONSTRUCT_H

#include "geometry/ag_curve.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Tensor surfaces from two splines -------------------------------------------------- */

/* A surface of dimension dim with A's degree, spans, rat and form in u and
 * B's in v, their knots copied, control points zero; null when A or B is
 * missing. */
AG_SURFACE* ag_srf_new_tensor(int dim, AG_SPLINE* A, AG_SPLINE* B);
/* S_ij from the Cartesian control points A_i and B_j; the result is not
 * read. */
typedef int (*ag_srf_two_bs_fn)(void* user, const double* A_i, const double* B_j, double* S_ij);
/* The 3D tensor surface whose control point (i, j) the callback makes;
 * rational in u (v) when A (B) is, the weight A_i's, B_j's or their
 * product. Null when A or B is missing. */
AG_SURFACE* ag_srf_from_two_bs(AG_SPLINE* A, AG_SPLINE* B, ag_srf_two_bs_fn fn, void* user);
/* out = a + b - base (three coordinates); 0. */
int ag_v_translate_cb(void* base, const double* a, const double* b, double* out);
/* The profile A moved along the path B: S_ij = A_i + B_j - B_0. */
AG_SURFACE* ag_srf_translational(AG_SPLINE* A, AG_SPLINE* B);
AG_SURFACE* ag_srf_translational_or_null(AG_SPLINE* A, AG_SPLINE* B);
/* n compatible splines chained through ->next as the rows of a surface of
 * degree 1 across them (type SRF_RULED), the knots across from the mean
 * control-point distances of neighbours; rational in v only where a weight
 * changes from row to row. Null for n < 2 or a missing spline. */
AG_SURFACE* ag_srf_loft_linear(int n, AG_SPLINE* first);

/* ---- Ruled surfaces, sweeps, blends and ribbons ---------------------------------------- */

/* The ruled surface between two 3D splines sharing bs1's knots, rulings
 * over [a, b] in v (dir 1) or u (dir 0); a = b gives [0, mean ruling
 * length]. Only the control points both splines have are used. Null when a
 * spline is missing or not 3D, and, heard as AG_SRF_RULED_ERR detail 1,
 * when a = b and the rulings' length cannot be measured or is zero. */
enum { AG_SRF_RULED_ERR = 7434 };
AG_SURFACE* ag_srf_ruled(AG_SPLINE* bs1, AG_SPLINE* bs2, double a, double b, int dir);
/* bs swept along s w over [min(b, c), max(b, c)]. */
AG_SURFACE* ag_srf_extrude(AG_SPLINE* bs, const double* w, double s, double b, double c);
/* The cubic Hermite blend over [a, b] (in v, or in u when along_v is 0)
 * from c0 to c1, whose cross derivatives are d0 - c0 and d1 - c1 point by
 * point; null unless all four share spans, degree and dimension and none
 * is rational. */
AG_SURFACE* ag_srf_hermite(AG_SPLINE* c0, AG_SPLINE* d0, AG_SPLINE* c1, AG_SPLINE* d1, double a, double b, int along_v);
/* The unit sideways direction of a 3D spline at t (towards pt when
 * toward_pt is set, else the plane normal, else the binormal, else a
 * perpendicular to an axis); 1 when out was normalised, 0 when not or
 * when the spline cannot be evaluated or, closed in a plane, its turning
 * cannot be had. */
int ag_bs_offset_dir(AG_SPLINE* crv, double t, int toward_pt, const double* pt, double* out);
/* The ruled surface from crv to its copy moved sideways by dist (the
 * sideways direction carried along the curve); null when it cannot be
 * made. */
AG_SURFACE* ag_srf_ribbon(AG_SPLINE* crv, double dist, int toward_pt, const double* pt);
/* A copy of bs1 whose control points are s P_i + t Q_i over the points
 * both have (bs1's weights kept). */
AG_SPLINE* ag_bs_lin_comb(double s, AG_SPLINE* bs1, double t, AG_SPLINE* bs2);

/* ---- Lofts through arc-length matched sections ----------------------------------------- */

/* bs's first knot becomes 0, its last 1 and every interior knot the length
 * fraction of the spans before it, from the length cache of ag_bs_length;
 * min is lowered to the smallest span fraction. 0, or -1 without a cache. */
int ag_bs_knots_arc_fraction(AG_LENGTH_CACHE* cache, AG_SPLINE* bs, double* min);
/* Splits the common span around t_mid of the ring of n copies (Bezier
 * form, knots as length fractions, lengths[i] their lengths) until the
 * copies' parameters at equal fractions lie within 0.9 tol; params holds
 * n doubles of work. *err 1 when a length step failed, 2 when memory ran
 * out (a knot could not be inserted; the copies stay whole). */
void ag_bs_sections_match_span(double t_mid, int n, AG_SPLINE* ring, double* lengths, double tol, double* params,
                               int* err);
/* A new ring of copies of the curve's (3D, at least two) section splines
 * on one knot vector over [0, mean length], equal parameters at nearly
 * equal length fractions (tol <= 0: 0.05), all of the largest degree and
 * rational when any section is. Null for unusable input or copies that
 * end with different span counts (nothing is left allocated); *err 1 after
 * a failed length step, 2 when memory ran out (null). */
AG_SPLINE* ag_bs_sections_match(AG_CURVE* crv, double tol, int* err);
/* The linear loft through the matched sections; *err as for the match, 2
 * also when the loft cannot be made. */
AG_SURFACE* ag_srf_ruled_sections(AG_CURVE* crv, double tol, int* err);

/* ---- Skinned surfaces ------------------------------------------------------------------ */

/* End codes of the skins' columns, one per end. */
enum { AG_SKIN_CIRCLE = 0, AG_SKIN_FOUR_POINT = 1, AG_SKIN_PERIODIC = 2, AG_SKIN_FLAT = 3 };

/* 1 when the summed distances of the first count consecutive points are
 * at most tol. */
int ag_pts_collapsed(AG_CPOINT* first, int count, int dim, double tol);
/* Every control point of bs becomes P; 1. */
int ag_bs_fill_cvs(const double* P, AG_SPLINE* bs);
/* The first two and last two control points of a column through the point
 * chain first .. last: the end points, then the second-row splines' current
 * points or the end tangent estimates (code 0 three points, 1 four, 3 zero
 * derivative). 0; 1 for missing arguments. */
int ag_bs_interp_end_cvs(AG_SPLINE* col, AG_CPOINT* first, AG_SPLINE* start_row, AG_CPOINT* last, AG_SPLINE* end_row,
                         int start, int end, int* err);
/* New copies of count splines of one dimension, degree and periodicity on
 * one knot vector over the first one's domain (knots within tol of the
 * first's moved onto them). 0; 1 fewer than two or unlike splines, 2 a
 * repeated interior knot, 3 memory ran out (out cleared). */
int ag_bs_array_make_compatible(int count, AG_SPLINE** splines, double tol, AG_SPLINE** out);
/* The surface through n compatible sections chained by ->next, each an
 * iso-curve at v = its column knot; second-row splines (or null) give the
 * second control points of every column at either end. *err 1 a column
 * solve failed, 2 the columns could not be made compatible, 3 memory ran
 * out (null all three). */
AG_SURFACE* ag_srf_skin(int n, AG_SPLINE* first, double tol, AG_SPLINE* start_row, AG_SPLINE* end_row, int start,
                        int end, int uniform, int* err);

/* The adaptive skin: columns first interpolated on their own knots
 * (references), then on one averaged knot vector, with a point and a knot
 * added across all columns wherever a final column strays from its
 * reference by tol times the knot step of the stretch (tol <= 0: no test).
 * *err 1 a reference solve, 2 a final solve reported a problem (the work
 * goes on), 3 memory ran out (null). */
AG_SURFACE* ag_srf_skin_tol(int n, AG_SPLINE* first, double tol, AG_SPLINE* start_row, AG_SPLINE* end_row, int start,
                            int end, int uniform, int* err);
AG_SURFACE* ag_srf_skin_tol_chord(int n, AG_SPLINE* first, double tol, AG_SPLINE* start_row, AG_SPLINE* end_row,
                                  int start, int end, int* err);
/* The end control points of final column F along reference column R (the
 * first third of the distance to the list's second point along R's first
 * leg); 0. */
int ag_bs_end_cvs_along(int* err, AG_SPLINE* F, AG_SPLINE* R, AG_CP_LIST* list, int start, int end);
/* 1 when the one-span power form S meets the normal planes of R at count
 * points evenly inside [a, b] closer than tol. */
int ag_bs_follows_bs(AG_SPLINE* R, double a, double b, double tol, int count, AG_SPLINE* S);

/* ---- Moving and growing the ends of a surface ------------------------------------------- */

/* The high (1) or low (0) u (v) end moved to x: the end span's polynomial
 * continued beyond the old end or cut short inside it, the end clamped.
 * 1 done, 0 refused (x not beyond the end span's other knot by more than
 * 1e-10; the surface untouched). */
int ag_srf_reclamp_u1(AG_SURFACE* srf, double x);
int ag_srf_reclamp_u0(AG_SURFACE* srf, double x);
int ag_srf_reclamp_v1(AG_SURFACE* srf, double x);
int ag_srf_reclamp_v0(AG_SURFACE* srf, double x);
/* All four ends moved out by fractions of the domain (low u, high u, low
 * v, high v, each on its own), on srf or on a new copy; the surface worked
 * on, null without one. */
AG_SURFACE* ag_srf_extend_frac(AG_SURFACE* srf, int copy, double fv0, double fu1, double fv1, double fu0);
/* A ruled strip of length len leaving side 0 (low v), 1 (high u), 2 (high
 * v) or 3 (low u) along the surface's cross direction, over the parameter
 * range beyond the side; null for a surface that is not 3D, or when the
 * strip cannot be made (its cross direction not evaluated, say). */
AG_SURFACE* ag_srf_ruled_strip(AG_SURFACE* srf, int side, double len);
/* A strip continuing the spans next to the side over their own parameter
 * length, truncated to degree |cont| across (cont < 0: raised back to the
 * degree), its extent fitted to a mean row polygon length len when len > 0.
 * Null for cont 0, no surface or a side outside 0..3. */
AG_SURFACE* ag_srf_ext_strip(AG_SURFACE* srf, int side, int cont, double len);
/* The strip joined at the side (degrees raised to agree); *psrf becomes the
 * joined surface. 0 joined; 1 no strip, or one that does not fit (freed). */
int ag_srf_join_strip(AG_SURFACE** psrf, int side, AG_SURFACE* strip);
int ag_srf_extend_ruled(AG_SURFACE** psrf, int side, double len);
int ag_srf_extend_natural(AG_SURFACE** psrf, int side, int cont, double len);

/* ---- Bicubic approximation of a surface or its offset ----------------------------------- */

/* The target of an approximation: kind 1 the surface itself, 2 displaced by
 * dist along its unit normal, 3 by dist times the one-dimensional scale
 * surface, 4 projected onto the first surface of targets whose foot has its
 * normal along the point's offset. */
typedef struct AG_SRF_EVAL {
    int kind;
    AG_SURFACE* srf;
    AG_SURFACE* scale;
    AG_SRFS_LIST* targets;
    double dist;
} AG_SRF_EVAL;

/* The target's point (and normal) at (u, v) of the base, taken from the
 * side of the domain that lies inside; 0, or 1 when a normal or projection
 * fails. */
int ag_srf_eval_target(double u, double v, const AG_SRF_EVAL* target, double* P, double* N);
typedef int (*ag_srf_target_fn)(double u, double v, const AG_SRF_EVAL* target, double* P, double* N);
/* The approximant (bicubic, 3D, polynomial, the base's domain, forms and
 * poles; or the one given) with zero control points and its knots: for a
 * new one the base's interior knots where nu (nv) is 0, then every span
 * split into nu (nv) parts, or extra + 1 when nu (nv) is not positive.
 * Null when memory runs out (a new one freed, a given one partly split). */
AG_SURFACE* ag_srf_approx_template(AG_SURFACE* approx, AG_SURFACE* base, int nu, int nv, int extra_u, int extra_v);
/* The approximant's control points from samples of the target: rows fitted
 * along u, their control points fitted along v; *err 1 when a column fit
 * failed. */
void ag_srf_refit(ag_srf_target_fn fn, const AG_SRF_EVAL* target, AG_SURFACE* approx, int* err);
/* The deviation of the approximant from the target at a grid of at most
 * about 1000 samples (foot points from the samples' own parameters): the
 * largest with its (u, v), the mean, the count, and with mincos the
 * smallest |cosine| between the normals on the boundary. 0, or -1 when
 * the approximant cannot be evaluated at a sample's foot (the figures then
 * not written). */
int ag_srf_approx_error(AG_SURFACE* approx, const AG_SRF_EVAL* target, double* max, double* mincos, double* mean,
                        double* wu, double* wv, int* count);
/* Fit, measure and refine (at most 4 rounds, 6 with the normal check) until
 * the deviation is below tol (or its mean below tol / 10), with mincos also
 * the normals within cos_bound; tol <= 0 gives the first fit. The
 * approximant (new unless given); *err 1 when a fit failed or its
 * deviation could not be measured, 2 when memory
 * ran out (null when no approximant could be made, else the last fit, its
 * refinement not made). */
AG_SURFACE* ag_srf_approx_run(const AG_SRF_EVAL* target, AG_SURFACE* approx, int nu, int nv, double tol,
                              double cos_bound, double* max, double* mincos, double* mean, int* count, int* err);
AG_SURFACE* ag_srf_approx(AG_SURFACE* srf, AG_SURFACE* approx, int nu, int nv, double tol, double cos_bound,
                          double* max, double* mincos, double* mean, int* count, int* err);
/* The offset by dist (times the scale surface when given; the normals
 * checked against 0.99 unless it is). */
AG_SURFACE* ag_srf_offset_approx(AG_SURFACE* srf, AG_SURFACE* approx, AG_SURFACE* scale, double dist, int nu, int nv,
                                 double tol, double* max, double* mean, int* count, int* err);

#ifdef __cplusplus
}
#endif

#endif
