/* Curves from points: C2 cubic interpolation (its tridiagonal systems with
 * end conditions, open and periodic interpolants, re-interpolation of a run
 * of points), tangent estimates, plane-crossing solvers, interpolation
 * thinned to a tolerance, Hermite and least-squares fits, fitting with
 * adaptive knots and its checks, cubic Bezier segment tools and the
 * adaptive piecewise-cubic fitter. */
#ifndef QM_GEOMETRY_AG_CURVE_FIT_H
#define QM_GEOMETRY_AG_CURVE_FIT_H

#include "geometry/ag_curve.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Cubic interpolation systems ---------------------------------------------- */

/* End codes of the systems: 3 is the natural end (zero second derivative;
 * the second control point from that end lies between its neighbours),
 * any other value the plain row against a known second control point. */
enum { AG_CUBIC_END_NATURAL = 3 };

/* CV0 = P0 and the last control point P1; with code 1 or 3 the second
 * control point is P0 + (t1 - t0)/3 T0 (else P0), with 2 or 3 the last but
 * one P1 - (tn - tn-1)/3 T1 (else P1). */
void ag_bs_cubic_set_ends(AG_SPLINE* bs, const double* P0, const double* T0, const double* P1, const double* T1,
                          int code);
void ag_bs_cubic_set_end_tangents(AG_SPLINE* bs, const double* P0, const double* T0, const double* P1,
                                  const double* T1);
/* Row i holds the three cubic B-splines that are non-zero at the knot of
 * the node i + 1 steps after node (knots read from the node before). A
 * vanishing denominator is replaced by 1 and reported: 1 and 2 the plain
 * rows, 3 and 4 the natural start and end rows. */
void ag_bs_cubic_rows(int n, AG_CNODE* node, double* a, double* b, double* c, int start, int end, int* err);
void ag_bs_cubic_rows_plain(int n, AG_CNODE* node, double* a, double* b, double* c, int* err);
/* The solves and interpolations below that need work memory answer 0, or
 * AG_FIT_REFUSED when it is refused (AG_FIT_MEMORY_ERR then goes through
 * the error hook: detail 1 the cyclic solve, 2 the periodic solve, 3 the
 * cubic through points, 4 the periodic end knots, 5 a run of a periodic
 * cubic; 6 the knot removal's, below, 7 the fit through points', 8 the
 * family fit's members and targets, 9 the least-squares fit step's record,
 * system, rows or solve, 11 a sampled refit's samples, 12 the fit through
 * points with adaptive knots); the control points they would have set are
 * then not a solution. */
enum { AG_FIT_REFUSED = -1, AG_FIT_MEMORY_ERR = 7407 };
/* A fit's source that cannot be evaluated where it is sampled
 * (AG_FIT_SAMPLE_ERR through the error hook: detail 1 a family member's
 * spline or trimming edge, 2 the splines of a refinement, 3 a spline
 * refitted from its samples, 4 a callback curve fitted by spans or arcs, 5
 * the neighbours of a periodic cubic's run, 6 a span checked against its
 * points, 7 a curve sampled for its parameter pairs). */
enum { AG_FIT_SAMPLE_ERR = 7443 };
/* a[i] x[i-1] + b[i] x[i] + c[i] x[i+1] = the control points of n nodes
 * from first, solved in place; b is changed. Pivots below 2^-52 are
 * replaced by 1 and reported (1 forward, 2 the last). The cyclic form has
 * a[0] against x[n-1] and c[n-1] against x[0] (codes 1 to 4; nothing for
 * n < 3). */
void ag_tridiag_solve(int n, double* a, double* b, double* c, AG_CNODE* first, int dim, int* err);
int ag_tridiag_solve_cyclic(int n, double* a, double* b, double* c, AG_CNODE* first, int dim, int* err);
/* The control points between the ends already set, so that the cubic
 * passes through n data points at the knots of the n nodes after its
 * current node; *err 1 a row problem, 2 a solve problem. */
int ag_bs_cubic_interp(AG_SPLINE* bs, int n, AG_CNODE* data, int start, int end, int* err);
/* The same with the data points as an array of pointers. */
int ag_bs_cubic_interp_pts(AG_SPLINE* bs, int n, double* const* data, int start, int end, int* err);
/* Copies count control points from the list, from the current node on. */
void ag_bs_copy_cvs_from(AG_SPLINE* bs, int count, AG_CNODE* list);

/* ---- Tangent estimates ----------------------------------------------------- */

/* Unit tangent at the middle point of the circle through three points
 * (order 0: p is the middle, q after it, r before; 1 and 2 rotate the
 * roles); *flag 1 when degenerate (the longer chord, not normalised). */
void ag_v_circle_tangent(int order, const double* p, const double* q, const double* r, double* out, int n, int* flag);
/* Unit end tangent (end 0 at p, 1 at s) of the chord-length cubic through
 * four points; *flag 1 no length, 2 the circle estimate was used. */
void ag_v_end_tangent4(int end, const double* p, const double* q, const double* r, const double* s, double* out, int n,
                       int* flag);

/* ---- Plane crossings ------------------------------------------------------------ */

/* The root of (P - C(t)) . N from the start *t: the number of evaluations
 * (1 to 17), 0 when none was found or the spline could not be evaluated
 * (not heard here). The whole domain; the current span
 * (the node moves back afterwards); the current span with point and
 * derivative left in a two-node chain. */
int ag_spl_plane_cross(AG_SPLINE* bs, double* t, const double* P, const double* N, double* out, double tol);
int ag_bs_plane_cross(AG_SPLINE* bs, double* t, const double* P, const double* N, double* out, double tol);
int ag_bs_plane_cross_node(AG_SPLINE* bs, double* t, double tol, const double* P, const double* N, AG_CNODE* chain);
/* The root in [t1, t2]; NaN when the spline could not be evaluated there. */
double ag_bs_plane_cross_brent(AG_SPLINE* bs, double t1, double t2, double f1, double f2, const double* P,
                               const double* N, double tol);
/* block: an AG_PLANE_CROSS; unreadable set when bs could not be evaluated
 * at t (the answer is then 0, no root). */
typedef struct AG_PLANE_CROSS {
    AG_SPLINE* bs;
    const double* P;
    const double* N;
    int unreadable;
} AG_PLANE_CROSS;
double ag_bs_plane_cross_f(double t, void* block);

/* ---- Cubic interpolation and periodic re-interpolation ------------------------- */

/* End codes of ag_bs_interp_cubic. */
enum { AG_END_CIRCLE = 0, AG_END_FOUR_POINT = 1, AG_END_UNIT_TANGENT = 2, AG_END_TANGENT = -2, AG_END_FREE = 3 };

/* The open cubic through every point of the list; param: 0 chord length, 1
 * uniform, 2 centripetal, 3 the extra coordinate. A given tangent is
 * normalised (code 2) and scaled in place. *err 2 coincident points, 3 a
 * zero chord where the tangent comes from it (null then), 1 the solve
 * reported a pivot problem (the spline is returned). */
AG_SPLINE* ag_bs_interp_cubic(AG_CP_LIST* list, double* T0, int start, double* Tn, int end, int param, int* err);
/* 1 when the one-span S stays within tol of R at R's knots inside S. */
int ag_bs_span_within_tol(AG_SPLINE* S, AG_SPLINE* R, double tol);
/* The cubic Bezier P0, P0 + x T0, P1 - x T1, P1 with three legs of length
 * x; null when no positive x exists. */
AG_SPLINE* ag_bs_bezier_equal_legs(const double* P0, const double* T0, const double* P1, const double* T1, int dim);
/* The knots beyond a periodic spline's ends, repeating its first and last
 * spans: 0 or AG_FIT_REFUSED. */
int ag_bs_knots_periodic_ends(AG_SPLINE* bs);
/* Every control point of a periodic cubic through a chain of spans points
 * at its knots t_0 .. t_(s-1); *err 1 rows, 2 solve. */
int ag_bs_interp_periodic_solve(AG_SPLINE* bs, AG_CPOINT* first, int* err);
/* The run of points a .. b (wrapping when b < a) of a periodic cubic whose
 * current node is the one before the run's first knot node: chord-length
 * knots over the run, and its control points solved through new points.
 * The knots answer AG_FIT_UNREADABLE_RUN, unchanged, when the curve cannot
 * be evaluated at the run's neighbours (AG_FIT_SAMPLE_ERR detail 5). */
enum { AG_FIT_UNREADABLE_RUN = -2 };
int ag_bs_reparam_chord_range(AG_SPLINE* bs, int a, int b, AG_CPOINT* first);
int ag_bs_reinterp_range(AG_SPLINE* bs, int a, int b, AG_CPOINT* first, int* err);

/* ---- Cubic interpolation within a tolerance ----------------------------------- */

/* Samples a spline refit takes at a tolerance: 17 above 0.1, 1025 below
 * 1e-4, else the integer part of 0.5 / tol. */
int ag_bs_refit_samples(double tol);
/* A cubic within tol of bs (periodic when bs is closed); *err 1 fewer than
 * two distinct samples, 2 the thinning reported a problem, 3 bs cannot be
 * evaluated where sampled (null; AG_FIT_SAMPLE_ERR detail 3). */
AG_SPLINE* ag_bs_refit_cubic(AG_SPLINE* bs, double tol, int* err);
/* The interpolant of ag_bs_interp_cubic thinned to the fewest spans that
 * stay within tol of it; *err 1 the interpolation, 2 a re-solve reported a
 * problem, 3 a degenerate end direction (null), 4 memory ran out while
 * thinning or the interpolant could not be sampled (null). */
AG_SPLINE* ag_bs_interp_cubic_tol(AG_CP_LIST* list, double tol, double* T0, int start, double* Tn, int end, int param,
                                  int* err);
AG_SPLINE* ag_bs_interp_cubic_tol_chord(AG_CP_LIST* list, double tol, double* T0, int start, double* Tn, int end,
                                        int* err);
AG_CURVE* ag_crv_interp_cubic_tol(AG_CP_LIST* list, double tol, double* T0, int start, double* Tn, int end, int param,
                                  int* err);
AG_SPLINE* ag_bs_interp_cubic_chord(AG_CP_LIST* list, double* T0, int start, double* Tn, int end, int* err);
AG_CURVE* ag_crv_interp_cubic(AG_CP_LIST* list, double* T0, int start, double* Tn, int end, int param, int* err);
/* Periodic cubic through a list whose last point repeats the first; null
 * for fewer than 4 points. */
AG_SPLINE* ag_bs_interp_periodic(AG_CP_LIST* list, int param, int* err);
AG_CURVE* ag_crv_interp_periodic(AG_CP_LIST* list, int param, int* err);
AG_SPLINE* ag_bs_interp_periodic_tol(AG_CP_LIST* list, double tol, int param, int* err);

/* Places a .. b (counted from node0 as 1; b < a wraps) of a cubic replaced
 * by new points, with chord-length knots over the run when chord is set;
 * *err 1 a solve reported a problem, 2 memory ran out (the run unsolved),
 * 3 the run's neighbours could not be evaluated (the run unsolved). */
typedef struct AG_REINTERP {
    AG_SPLINE* bs;
    int a, b;
    int chord;
    AG_CPOINT* pts;
    int* err;
} AG_REINTERP;
void ag_bs_reinterp_points(AG_REINTERP* rec);
/* Cubic Bezier from P0 to P1 whose end tangents are the chord with its
 * component along the axes A0, A1 removed (3D); *err 1 degenerate. */
AG_SPLINE* ag_bs_bridge_perp(const double* P0, const double* P1, const double* A0, const double* A1, int* err);

/* ---- Fitting from points and derivatives ------------------------------------- */

/* The Hermite spline of degree 2n + 1 through count points with their
 * derivatives up to n: data->sp1 and its vnext chain are the points, each
 * point's unext chain its value and derivatives; C^n at the points. */
AG_SPLINE* ag_bs_hermite(int count, int n, int dim, const double* params, AG_SP_ARRAY* data);
/* Least-squares control points of bs (knots kept) to m points X at
 * ascending parameters u, the first h0 and last h1 control points held.
 * *err 1 a degree beyond the band store (no solve), 2 a singular system. */
void ag_bs_lsq_cvs(AG_SPLINE* bs, int m, const double* u, double** X, int h0, int h1, int* err);
/* A cubic with spans spans (interior knots spaced like kparams) fitted to
 * the points and refined until every span is within tol of their full
 * interpolant. *err 1 arguments, 2 interpolant, 3 allocation (null); 4
 * degenerate knot parameters, 5 the fit, 6 a span copy or a knot
 * insertion refused (the coarse spline); 7 the coarse spline outgrew the
 * interpolant (the interpolant). */
AG_SPLINE* ag_bs_fit_pts_interp(int dim, int count, double** pts, double* T0, double* T1, double tol, double fit_tol,
                                int spans, const double* kparams, int* err);
/* The value and m - 1 derivatives at a clamped end (end 0 start) as m
 * control points; with V the vectors are exchanged with the control points,
 * without the control points are converted in place. */
void ag_bs_derivs_to_cvs(AG_SPLINE* bs, int m, double** V, int end);
/* A one-span Bezier of degree p from m vectors at its start and p + 1 - m
 * at its end; bs or a new one on [0, 1]; null for a spline of another
 * form or m > p + 1. */
AG_SPLINE* ag_bs_bez_from_derivs(AG_SPLINE* bs, double** V, double** W, int m, int p, int dim);

/* ---- Fitting through points with adaptive knots, and its checks -------------- */

/* A spline of the degree with spans spans (interior knots spaced like
 * kparams), least-squares fitted to the points at their chord-length
 * parameters with the end points and optional end tangents, a knot added
 * in the middle of every span that misses a point by tol, until all pass.
 * *err 1 arguments (null), 2 allocation, 3 degenerate knot parameters (the
 * spline as it is), 4 the fit (null), 6 a knot insertion failed or the
 * spans outgrew twice the points (the spline so far); a span that cannot
 * be evaluated is 4, heard as by the span checks; refused memory is heard
 * once, where it was refused (this routine's own: AG_FIT_MEMORY_ERR detail
 * 12). */
AG_SPLINE* ag_bs_fit_pts(int dim, int degree, int n, double** pts, const double* T0, const double* T1, double tol,
                         double fit_tol, int spans, const double* kparams, int* err);
AG_SPLINE* ag_bs_fit_pts_cubic(int dim, int n, double** pts, const double* T0, const double* T1, double tol,
                               double fit_tol, int spans, const double* kparams, int* err);
/* 1 when every point whose parameter falls into the one-span span (its
 * domain) has a foot on it, or near its ends on a neighbour span, within
 * tol, else 0; -1 when a span tried cannot be evaluated (heard once:
 * AG_FIT_SAMPLE_ERR detail 6). prev and next may be null. */
int ag_bs_fit_span_ok(AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params, double** pts, double tol,
                      int n);
/* The same with, per point, a direction the curve must be perpendicular to
 * (|T . dir| < cos_tol), or a tangent within angle_tol and a normal; null
 * arrays and null entries are skipped. -1 as above. */
int ag_bs_fit_span_ok_dir(int n, AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params, double** pts,
                          double** dirs, double tol, double cos_tol);
int ag_bs_fit_span_ok_tan(int n, AG_SPLINE* prev, AG_SPLINE* span, AG_SPLINE* next, const double* params, double** pts,
                          double** tans, double** normals, double tol, double angle_tol, double cos_tol);
/* m x k doubles in one block with k row pointers into it. */
void ag_fit_work_alloc(int m, int k, double** block, double*** rows);
void ag_fit_work_free(int m, int k, double*** rows, double** block);
/* Samples for every span of nonzero length: its length times factor,
 * clamped to [m, 10 m] (wide: [m, 100 m]), m = 2 degree above 2, else 6;
 * counts holds one entry per such span. 0. */
int ag_crv_span_samples(AG_CURVE* crv, double factor, int* counts);
int ag_bs_span_samples(double factor, int* counts, AG_SPLINE* bs);
int ag_bs_span_samples_wide(double factor, int* counts, AG_SPLINE* bs);
/* Inserts knots until the k splines share every knot value: 0, or -1 when
 * an insertion was refused (the splines then partly merged, each still its
 * own curve). */
int ag_bss_knots_merge(int k, AG_SPLINE** splines);
/* The distinct knots take the values in order; 1 when one moved by more
 * than 1e-10, or AG_FIT_REFUSED when a periodic spline's end knots could
 * not be had (the knots as they were). */
int ag_bs_knots_set(const double* values, AG_SPLINE* bs);
void ag_bs_cvs_copy(const AG_SPLINE* from, AG_SPLINE* to);
/* The largest |A(k_i) - B(params[i])| over A's interior knots; -1 when it
 * has none, -2 when A or B cannot be evaluated there (heard once:
 * AG_FIT_SAMPLE_ERR detail 3). */
double ag_bs_max_dev(AG_SPLINE* A, const double* params, AG_SPLINE* B);
/* Knots into A and B where A strays from C by more than tol at C's
 * interior knots (params: their parameters on A and B); B's control points
 * then go into A. 0, or -1 when an insertion was refused (A and B then no
 * longer of one structure), -2 when C or A cannot be evaluated there (heard
 * once: AG_FIT_SAMPLE_ERR detail 3). */
int ag_bs_knots_refine_dev(AG_SPLINE* A, AG_SPLINE* B, AG_SPLINE* C, const double* params, double tol);
/* The extension knots of a periodic spline from the spacing one period
 * away; the form, or AG_FIT_REFUSED when memory ran out (the spline as it
 * was, AG_FIT_MEMORY_ERR through the error hook). */
int ag_bs_periodic_knots_fix(AG_SPLINE* bs);

/* ---- Cubic Bezier segment tools (n coordinates per control point) ---------- */

/* Point and first derivative at t (either may be null). */
void ag_bez3_eval(int n, const double* P0, const double* P1, const double* P2, const double* P3, double t, double* P,
                  double* D);
/* Length of an inner leg along the unit tangent T for the chord C of
 * length L: from L/3 (along the chord) to 2L/3 (across or backwards). */
double ag_bez3_leg(int n, const double* T, const double* C, double L);
/* Inner control points from unit end tangents; 1 when the chord vanishes
 * (P1 = P0, P2 = P3). */
int ag_bez3_inner(int n, const double* P0, const double* T0, const double* P3, const double* T3, double* P1,
                  double* P2);
/* The factor of both inner legs that brings the point at t nearest to X;
 * -1 (lambda 1) when the legs do not move it. */
int ag_bez3_leg_scale(const double* P0, int n, const double* P3, const double* P1, const double* P2, double t,
                      const double* X, double* lambda);
/* Inner points bent towards X; -2 for n <= 0, -1 degenerate, 0. */
int ag_bez3_fit_mid(int n, const double* P0, const double* T0, const double* P3, const double* T3, const double* X,
                    double* P1, double* P2);
/* The parameter in [a, b] nearest to X from the start *t: 1 a point within
 * dtol (used when dtol >= 0), 0 converged, -2 failure, -1 bad input. */
int ag_bez3_closest_t(int n, const double* P0, const double* P1, const double* P2, const double* P3, double a, double b,
                      const double* X, double dtol, double ptol, int max_steps, double* t);
/* The final stage on the bracket [a, b] around x. */
int ag_bez3_closest_brent(const double* P0, const double* P1, const double* P2, const double* P3, double a, double x,
                          double b, double* t, double dtol, double rtol, int n, int max_steps, const double* X);

/* ---- Adaptive piecewise-cubic fitter --------------------------------------- */

/* The true sample between two samples: t holds the middle parameters of
 * every block; writes S and D there; negative on failure. */
typedef int (*ag_fit_sample_fn)(int depth, int max_depth, void* user, int n, const int* dims, const double* tA,
                                const double* SA, const double* DA, const double* tB, const double* SB,
                                const double* DB, const double* t, double* S, double* D);
/* 0 when the fitted sample is close enough to the true one. */
typedef int (*ag_fit_check_fn)(int depth, int max_depth, void* user, int n, const int* dims, const double* true_S,
                               const double* fitted_S);

struct AG_FIT_CTX;
typedef int (*ag_fit_sample_entry)(struct AG_FIT_CTX* ctx, int depth, int max_depth, void* user, int n, const int* dims,
                                   const double* tA, const double* SA, const double* DA, const double* tB,
                                   const double* SB, const double* DB, const double* t, double* S, double* D);
typedef int (*ag_fit_check_entry)(struct AG_FIT_CTX* ctx, int depth, int max_depth, void* user, int n, const int* dims,
                                  const double* true_S, const double* fitted_S);

typedef struct AG_FIT_CTX {
    ag_fit_sample_entry sample_entry;
    ag_fit_check_entry check_entry;
    ag_fit_check_fn check;
    ag_fit_sample_fn sample;
} AG_FIT_CTX;

/* Accepted segments: knots and control points (total doubles each). */
typedef struct AG_FIT_ACC {
    int count;
    int capacity;
    int three;
    int total;
    int bytes;
    double* knots;
    double* cps;
    int lost; /* a segment could not be kept (refused memory): the fit fails */
    int calls; /* segments tried with this record; the user hook is asked on every hundredth */
} AG_FIT_ACC;

void ag_fit_ctx_init(AG_FIT_CTX* ctx);
int ag_fit_sample_fwd(AG_FIT_CTX* ctx, int depth, int max_depth, void* user, int n, const int* dims, const double* tA,
                      const double* SA, const double* DA, const double* tB, const double* SB, const double* DB,
                      const double* t, double* S, double* D);
int ag_fit_check_fwd(AG_FIT_CTX* ctx, int depth, int max_depth, void* user, int n, const int* dims,
                     const double* true_S, const double* fitted_S);
/* Fits n blocks of coordinates (dims[i] each) between the samples at t0
 * and t1 (with the middle one at tm) by C1 cubics, one spline per block
 * into out. Depth -3 with blocks (3, 2, 2) fits a 3D curve with its two
 * (u, v) curves. 0 fitted within tolerance; 1 to 7 a segment at the depth
 * limit failed (its test step + 1, 1 above); 8/9 a degenerate segment was
 * kept; 10 the sample callback failed; -1 stopped by the user hook or
 * nothing collected. Results other than -1 produce splines. */
int ag_fit_adaptive(ag_fit_check_fn check, ag_fit_sample_fn sample, void* user, int n, const int* dims,
                    const double* lower, const double* upper, const double* t0, const double* S0, const double* D0,
                    const double* tm, const double* Sm, const double* Dm, const double* t1, const double* S1,
                    const double* D1, int max_depth, int depth, AG_SPLINE** out);
int ag_fit_adaptive_ctx(AG_FIT_CTX* ctx, void* user, int n, const int* dims, const double* lower, const double* upper,
                        const double* t0, const double* S0, const double* D0, const double* tm, const double* Sm,
                        const double* Dm, const double* t1, const double* S1, const double* D1, int max_depth,
                        int depth, AG_SPLINE** out, AG_FIT_ACC* acc);
int ag_fit_seg_ctrl(const double* S0, int total, int n, const int* dims, int three, const double* lower,
                    const double* upper, const double* t0, const double* t1, const double* D0, const double* S1,
                    const double* D1, const double* Sm, double* P1, double* P2);
void ag_fit_acc_add(int total, const double* P0, const double* P1, const double* P2, const double* P3, double t0,
                    double t1, AG_FIT_ACC* acc);
void ag_fit_acc_splines(const double* S0, int count, double* knots, const double* cps, const double* t0,
                        const double* t1, const double* S1, int total, int n, const int* dims, AG_SPLINE** out);
void ag_fit_acc_splines3(const double* S1, const double* cps, const double* S0, int count, double* knots,
                         AG_SPLINE** out);
/* Knots of one block of a three-curve fit from its legs at the joints (in
 * place; cps holds the segments with their joints, dim of the block's
 * doubles taken at the block's offset by the caller). */
void ag_fit_knots_from_legs(double length, double* knots, int segments, double* const* cps, int dim);

/* ---- Knot removal with refit -------------------------------------------------- */

/* Removes the knot at bs->node (the first node of its run) and refits the
 * control points by least squares to the spline's own points at its
 * subdivided Greville abscissae, the end points kept; 1 done, 0 when the
 * knot is not interior, -1 when a request is refused or the refit fails
 * or the spline cannot be evaluated at its samples (the spline as it was;
 * heard once, AG_FIT_MEMORY_ERR detail 6 for a refused copy, samples or
 * rows, AG_FIT_SAMPLE_ERR detail 3 for samples, else the fit's report). */
int ag_bs_remove_knot(AG_SPLINE* bs);

#ifdef __cplusplus
}
#endif

#endif
