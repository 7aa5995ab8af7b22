/* Exact arithmetic on splines as functions of their parameter: products
 * (scalar times vector, dot, cross, component-wise, or by a callback), sums
 * and differences, point-wise maps; the derivative spline and the tangent
 * continuity test; the zeros of a scalar spline. Every result is a new
 * spline (or chain of records) owned by the caller; rational inputs give
 * homogeneous rational results (rat -1). */
#ifndef QM_GEOMETRY_AG_SPLINE_ARITH_H
#define QM_GEOMETRY_AG_SPLINE_ARITH_H

#include "geometry/ag_spline.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Products, sums and maps -------------------------------------------- */

enum {
    AG_PRODUCT_CALLBACK = 0,
    AG_PRODUCT_SCALAR = 1,
    AG_PRODUCT_DOT = 2,
    AG_PRODUCT_CROSS = 3,
    AG_PRODUCT_COMPONENTS = 4
};
enum { AG_COMBINE_CALLBACK = 0, AG_COMBINE_ADD = 1, AG_COMBINE_SUB = 2 };

/* A product of two control points (dim coordinates each) into out. */
typedef void (*ag_cv_product_fn)(const double* P, const double* Q, void* aux, double* out);
/* A combination of two control points into P. */
typedef void (*ag_cv_combine_fn)(double* P, const double* Q, void* aux, double* out);

/* The type of a finished result: LINE, BEZIER or 0; a negative start
 * weight negates the weights (rat 1) or all coordinates (rat -1); the
 * cursor goes back to the first node. */
void ag_bs_finish(AG_SPLINE* bs);

AG_SPLINE* ag_bs_weights_spline(const AG_SPLINE* bs);
/* Scaled and translated copies (the names ag_bs_scale and ag_bs_translate
 * are the in-place class methods). */
AG_SPLINE* ag_bs_scale_copy(const AG_SPLINE* bs, double s);
AG_SPLINE* ag_bs_translate_copy(const AG_SPLINE* bs, const double* v);
AG_SPLINE* ag_bs_translate_neg(const AG_SPLINE* bs, const double* v);
AG_SPLINE* ag_bs_dot_vec(const AG_SPLINE* bs, const double* v);
/* 1 / f of a dimension-1 spline; null for other dimensions. */
AG_SPLINE* ag_bs_reciprocal(const AG_SPLINE* bs);

AG_SPLINE* ag_bez_product(int out_dim, AG_SPLINE* A, AG_SPLINE* B, int type, ag_cv_product_fn fn, void* aux);
AG_SPLINE* ag_bs_product(AG_SPLINE* A, AG_SPLINE* B, int type, ag_cv_product_fn fn, void* aux, int out_dim);
AG_SPLINE* ag_bs_scalar_mul(AG_SPLINE* A, AG_SPLINE* B);
AG_SPLINE* ag_bs_dot(AG_SPLINE* A, AG_SPLINE* B);
/* In place into A, whose knots B shares; returns 0. */
int ag_bs_cv_combine(AG_SPLINE* A, const AG_SPLINE* B, int type, ag_cv_combine_fn fn, void* aux);
AG_SPLINE* ag_bs_combine(AG_SPLINE* A, AG_SPLINE* B, int type, ag_cv_combine_fn fn, void* aux);
AG_SPLINE* ag_bs_add(AG_SPLINE* A, AG_SPLINE* B);
AG_SPLINE* ag_bs_sub(AG_SPLINE* A, AG_SPLINE* B);

/* Reports of spline arithmetic that could not be done: detail 1 the zeros
 * of a spline that cannot be evaluated, 2 the tangents at a knot that
 * cannot be evaluated, 3 the tangent test's work memory refused. */
enum { AG_SPLINE_ARITH_ERR = 7426 };

/* ---- Derivative and tangent continuity ------------------------------------ */

/* 1 continuous at every tested knot, 0 a knot fails (the cursor is left
 * there), -1 the cursor lies outside the domain, -2 a bad tolerance, -3 a
 * bad mode, -4 a knot's tangents cannot be evaluated or work memory was
 * refused (AG_SPLINE_ARITH_ERR detail 2 or 3). Mode 0: first derivatives within tol; 1: unit tangents within
 * the angle tol; -1: mode 0 on the homogeneous form. */
int ag_bs_tangent_test(AG_SPLINE* bs, double tol, int mode);
/* The hodograph: a new spline, or a chain (next/prev) of the derivatives
 * of the smooth pieces between corners; null on failure. */
AG_SPLINE* ag_bs_derivative(AG_SPLINE* bs);

/* ---- Zeros of a scalar spline ------------------------------------------- */

/* kind: interval ends 2; isolated zeros 0 simple, 1 tangent, 2 flat. pos:
 * -2 first knot, -1 a span start, 0 inside, 1 a span end, 2 last knot. */
typedef struct AG_ZERO {
    double t;
    struct AG_ZERO* next;
    struct AG_ZERO* prev;
    int kind;
    int before;
    int after;
    int pos;
    int isolated;
} AG_ZERO;

/* The zeros of a 1D spline, |f| <= x, in order; null when it has none,
 * null with *err 1 when a box, a span's segment or a record cannot be
 * had, and null with *err 2 when the spline cannot be evaluated at or
 * beside a zero (AG_SPLINE_ARITH_ERR detail 1 through the error hook).
 * The _auto form takes x from the spline's range. */
AG_ZERO* ag_bs1_zeros(AG_SPLINE* bs, double x, int* err);
AG_ZERO* ag_bs1_zeros_auto(AG_SPLINE* bs, int* err);
AG_ZERO* ag_zero_new(AG_ZERO* last);
int ag_zero_free(AG_ZERO** pfirst);
/* Roots in [0, 1] of a Bernstein polynomial of degree *n (which may be
 * lowered); work holds 2 n + 2 doubles or is null. */
int ag_bez1_roots(double* b, int* n, double* roots, double* work);
double ag_bez1_root_bracketed(double a, double b, int n, double* work, const double* c);
void ag_bez1_eval(const double* c, double s, int n, double* value, double* deriv, double* work);
void ag_sign_runs(double v, double x, int* neg_run, int* pos_run, int* small_run);

#ifdef __cplusplus
}
#endif

#endif
