/* Samples and steps of the curve fitters that turn a curve known by its
 * points and tangents (a callback, or a traced surface/surface chain) into
 * conic arcs or rational cubic spans: the three-sample record of a span
 * and the chain step that adds the (u, v) on two surfaces, their halving,
 * knots, cutting planes and straightness tests, the shape values of a
 * conic through a middle point, the inner control points of a rational
 * cubic span from them, and evaluation callbacks for curves on surfaces. */
#ifndef QM_GEOMETRY_AG_FIT_SAMPLES_H
#define QM_GEOMETRY_AG_FIT_SAMPLES_H

#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The three-sample record and the chain step -------------------------------------- */

/* Start, middle and end of a span: points, unit tangents and knots, each
 * slot pointing at storage held elsewhere. kind: 0 general, 1 straight, 2
 * an arc whose end tangent lines meet, 3 one whose tangent lines are skew. */
typedef struct AG_FIT_SAMPLE3 {
    int kind;
    double *P0, *Pm, *P1;
    double *T0, *Tm, *T1;
    double *k0, *km, *k1;
} AG_FIT_SAMPLE3;

/* Points the nine slots at the given storage (kind untouched). */
AG_FIT_SAMPLE3* ag_sample3_set(double* P0, double* Pm, double* P1, double* T0, double* Tm, double* T1, double* k0,
                               double* km, double* k1, AG_FIT_SAMPLE3* rec);
/* The halves: the first takes (start, middle) as its (start, end), the
 * second (middle, end); their middle slots are left to the caller. */
void ag_sample3_halves(const AG_FIT_SAMPLE3* rec, AG_FIT_SAMPLE3* first, AG_FIT_SAMPLE3* second);

/* A step of a traced chain: the samples, and on each surface the (u, v)
 * and the (u, v) direction at start, middle and end. */
typedef struct AG_X_STEP {
    AG_FIT_SAMPLE3 s;
    double *uvA0, *uvAm, *uvA1, *dA0, *dAm, *dA1;
    double *uvB0, *uvBm, *uvB1, *dB0, *dBm, *dB1;
} AG_X_STEP;

/* Points the middle slots (and the three knots) at the given storage. */
void ag_x_step_mid_set(double* M, double* TM, double* uvA, double* uvB, double* dA, double* dB, double* t0, double* tm,
                       double* t1, AG_X_STEP* step);
void ag_x_step_mid_set_tm(double* M, double* TM, double* uvA, double* uvB, double* dA, double* dB, double* tm,
                          AG_X_STEP* step);
/* first runs from the step's start to its middle, second from its middle
 * to its end; their middle slots are left to the caller. */
void ag_x_step_split(AG_X_STEP* second, AG_X_STEP* first, const AG_X_STEP* step);
/* t0 = 0, t1 = |M - P0| + |P1 - M|, tm = t1 / 2. */
void ag_x_step_chord_knots(AG_FIT_SAMPLE3* step);
/* The point at fraction f of the planar cubic from uv0 to uv1 whose end
 * legs are a third of the chord along d0 and d1 (the straight mix when the
 * chord is below 3e-6). */
void ag_uv_hermite_at(double f, const double* uv0, const double* d0, const double* uv1, const double* d1, double* out);
/* The plane through the chord midpoint M used to find a span's middle
 * point: normal from the tangent lines' closest points Q0, Q1 (kind 1
 * meeting, 2 skew) when it makes |cos| >= 0.25 with the chord, else the
 * chord direction. 0 when |P1 - P0| < eps (nothing set). */
int ag_fit_cut_plane(const double* P0, const double* Q0, const double* Q1, const double* P1, int kind, double* M,
                     double* N);
/* 1 when M lies within tol of both end tangent lines and both ends within
 * tol of the middle tangent line. */
int ag_x_step_on_tangents(const AG_FIT_SAMPLE3* step, double tol);
/* 1 when the samples form a straight step within tol (or coincide). */
int ag_x_step_is_straight(const AG_FIT_SAMPLE3* step, double tol);
/* Inner control points C1 (over Q0), C2 (over Q1) and weights of a
 * rational cubic span from the two shape values. */
void ag_cubic_inner_cvs(double f1, double f2, const double* P0, double* Q0, double* Q1, const double* P1, double* w1,
                        double* w2);
/* The step kind, straightness first: 1 straight, else a + 1 for a tangent
 * kind a > 0 whose shape values were found (conic_ok), else 0. */
int ag_x_chain_kind_a(int a, int conic_ok, AG_FIT_SAMPLE3* step, double tol);
/* The same with the conic case first. */
int ag_x_chain_kind_b(int a, int conic_ok, AG_FIT_SAMPLE3* step, double tol);

/* ---- Conic shape values ----------------------------------------------------------------- */

/* Shape values of a span through the middle point s, from the closest
 * points p, q of its end tangent lines (mode: 1 they meet, 2 skew, 0 none)
 * and the chord midpoint r: 1 when found, else 0 with both 0.5. */
int ag_conic_mid_fracs(const double* p, const double* q, int mode, const double* r, const double* s, double tol,
                       double* f1, double* f2);
/* 1 when a >= 0, b > 0 and c >= 0, or a, b, c <= 0. */
int ag_same_sign3(double a, double b, double c);
/* The shoulder ratio of s in the control triangle with ends p, r and apex
 * q (3D): 1 when found, else 0 with ratio 0.5. */
int ag_tri_pt_shape(const double* p, const double* q, const double* r, const double* s, double* ratio);
/* Apex and weight of the conic arc from start (tangent T0) through mid to
 * end (tangent T1), in 2D: nonzero when the tangent lines meet ahead and
 * the weight lies in [0.01, 99]; else 0 with the mirror of mid's foot on
 * the chord as apex. Error 1349 through the error hook for a degenerate
 * chord or triangle. */
int ag_conic_apex_2d(const double* start, const double* T0, const double* mid, const double* end, const double* T1,
                     double* apex, double* w, int* err);
/* The same in 3D, areas measured along the plane normal; when the lines do
 * not meet, apex 2 mid - (start + end) / 2 and weight 1 (result 0), error
 * 1375 when start, mid and end coincide. */
int ag_conic_apex_3d(const double* start, const double* T0, const double* mid, const double* end, const double* T1,
                     const double* normal, double* apex, double* w, int* err);

/* Whether a middle point s lies between a chord and two tangent lines,
 * measured along the test line (p, unit q): lines A (a, unit da) and B (b,
 * unit db). result 1 all within tol (straight), 2 s strictly between the
 * chord and both crossings, else 0. */
typedef struct AG_LINE_ORDER {
    int result;
    const double *a, *s, *b, *da, *db;
} AG_LINE_ORDER;
void ag_line_order_test(const double* p, double tol, const double* q, AG_LINE_ORDER* rec, int dim);

/* ---- The fitters' reversed-direction flag and callbacks ------------------------------- */

/* While set, the fitters negate the tangents their callback delivers. */
void ag_fit_set_reversed(int reversed);
int ag_fit_reversed(void);

/* (P(t) - q) . d for the callback's point P(t): a function for root
 * searches (the record as data). Where the callback fails the answer is
 * 0 and failed is set (start it at 0). */
typedef struct AG_PLANE_DIST {
    const double* q;
    const double* d;
    int dim;
    ag_pt_tan_fn fn;
    void* data;
    int failed;
} AG_PLANE_DIST;
double ag_param_crv_plane_dist(double t, void* rec);

/* u and v clamped into the surface's domain, each unless the surface is
 * closed in that direction. */
void ag_srf_uv_clamp_open(double* v, const AG_SURFACE* srf, double* u);
/* A parameter-space curve (a 2D curve or spline) on a surface. */
typedef struct AG_UV_CRV_SRF {
    void* crv;
    AG_SURFACE* srf;
} AG_UV_CRV_SRF;
/* An ag_pt_tan_fn: the surface point at the curve's (u, v) and the unit
 * tangent (left unscaled when shorter than 1e-6); T may be null. 0, or -1
 * when the curve or the surface cannot be evaluated there (the offset
 * form also when the surface has no normal there). */
int ag_uv_crv_srf_eval(double t, void* rec, double* P, double* T);
/* A callback's answer for a failure it has reported through the error hook
 * itself: the fits that call it then report it no second time. */
enum { AG_PT_TAN_HEARD = 2 };
/* The same on the surface offset by a distance along its unit normal;
 * AG_PT_TAN_HEARD where the offset's derivatives vanish with the normal
 * (heard there, error 4195 or 4191). */
typedef struct AG_UV_CRV_OFFSET {
    AG_UV_CRV_SRF on;
    double offset;
} AG_UV_CRV_OFFSET;
int ag_uv_crv_offset_eval(double t, void* rec, double* P, double* T);

/* ---- Principal axes of a point set --------------------------------------------------- */

/* Sums over a point set: the count (or mass), the coordinates, their
 * squares and their mixed products. */
typedef struct AG_MOMENTS {
    double n;
    double sx, sy, sz;
    double sxx, syy, szz;
    double syz, sxz, sxy;
} AG_MOMENTS;
/* The principal axes of inertia of the set about q - p, ordered and signed
 * as the frame nearest the identity, with their values; err 1 when the
 * rotations do not settle within 100 sweeps (tol bounds the largest
 * off-diagonal term). */
void ag_inertia_axes(const AG_MOMENTS* m, const double* p, const double* q, double tol, double* ax1, double* ax2,
                     double* ax3, double* val1, double* val2, double* val3, int* err);

#ifdef __cplusplus
}
#endif

#endif
