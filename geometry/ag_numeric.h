/* The kernel's numeric layer, which calls nothing above it: the allocation
 * and error hooks every part of the kernel goes through, the tolerance
 * record, n-vectors and scalar helpers, boxes, small and transform matrices,
 * plane normals and distances on points, lines, segments and parallelograms,
 * B-spline basis values from a plain knot array, heap sorts, the
 * one-dimensional zero finder, Romberg integration, polynomial arithmetic and
 * real roots, and the small and banded linear solvers. */
#ifndef QM_GEOMETRY_AG_NUMERIC_H
#define QM_GEOMETRY_AG_NUMERIC_H

#include <stddef.h>

#include "geometry/ag_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Small records ------------------------------------------------------ */

/* Axis-aligned box; the dimension is always passed separately. */
typedef struct AG_BOX {
    double* min;
    double* max;
} AG_BOX;

/* Node of a spline's node list (and of evaluator output lists). */
typedef struct AG_CNODE {
    struct AG_CNODE* next;
    struct AG_CNODE* prev;
    double* Pw;
    double* t;
} AG_CNODE;

/* ---- Tolerance record --------------------------------------------------- */

typedef struct AG_TOL {
    double eps, eps2, eps10, sqrt_eps;
    double dist, dist2, coarse;
    double param, param2;
    double sin_angle, sin2_angle, cos_angle;
    /* Cosine of the angle tolerance as the angle setter keeps it; cos_angle
   * above is the start-up copy that the tangent-continuity tests read. */
    double cos_angle_set;
    double* binom[66];
} AG_TOL;

/* Sets the constants that depend on nothing but the arithmetic, and the
 * binomial rows. */
void ag_tol_init(void);

/* ---- Memory and error hooks --------------------------------------------- */

typedef void* (*ag_alloc_fn)(size_t size);
typedef void (*ag_free_fn)(void** pptr, size_t size);
typedef void (*ag_error_fn)(int code, int a, int b, int c, int* status);

void ag_set_mem_fns(ag_alloc_fn alloc, ag_free_fn release);
void ag_set_error_fn(ag_error_fn fn);
void* ag_alloc(size_t size);
void ag_dealloc(void** pptr, size_t size);
double* ag_alloc_dbl(int n);
void ag_free_dbl(double** pptr, int n);
void ag_default_free(void** pptr, size_t size);
void ag_default_error_fn(int code, int a, int b, int c, int* status);
void ag_call_error_fn(int code, int a, int b, int c, int* status);

/* ---- The numeric layer's process-wide state ----------------------------- */

#define AG_BINOM_ROWS 66

/* The numeric routines' share of the kernel's process-wide state: the
 * tolerance record with the rows of binomial coefficients it points into,
 * the memo of larger binomial coefficients, and the allocation and error
 * hooks. It is a record of its own, and not part of AG_KERNEL_STATE, only
 * because the numeric layer sits below the kernel and must reach it without
 * calling up; the kernel's record points at it, and its comment says which
 * calls are not safe to run on two threads at once. The settings are
 * reached through their functions and through ag_tol, not through this
 * record. */
typedef struct AG_NUMERIC_STATE {
    AG_TOL tol;
    double binom_rows[AG_BINOM_ROWS * (AG_BINOM_ROWS + 1) / 2];
    /* C(n, k) for odd n = 2r + 7 (7..51) and 3 <= k <= (n - 1) / 2; zero
     * marks an entry not computed yet. */
    double binom_memo[23][23];
    ag_alloc_fn alloc;
    ag_free_fn release;
    ag_error_fn error;
} AG_NUMERIC_STATE;

extern AG_NUMERIC_STATE ag_numeric_state;

/* The tolerance record. */
#define ag_tol (ag_numeric_state.tol)

/* ---- n-vectors and scalars ----------------------------------------------- */

void ag_v_copy(const double* a, double* out, int n);
void ag_v_zero(double* a, int n);
void ag_v_fill(double* a, double x, int n);
void ag_v_swap(double* a, double* b, int n);
void ag_v_neg(const double* a, double* out, int n);
void ag_v_add(const double* a, const double* b, double* out, int n);
void ag_v_sub(const double* a, const double* b, double* out, int n);
void ag_v_add_scalar(double s, const double* a, double* out, int n);
void ag_v_scale(double s, const double* a, double* out, int n);
void ag_v_add_scaled(const double* a, double s, const double* b, double* out, int n);
void ag_v_sub_scaled(const double* a, double s, const double* b, double* out, int n);
void ag_v_scale_add(double s, const double* a, const double* b, double* out, int n);
void ag_v_scale_sub(double s, const double* a, const double* b, double* out, int n);
void ag_v_inc_scaled(double s, const double* a, double* b, int n);
void ag_v_dec_scaled(double s, const double* a, double* b, int n);
void ag_v_lin_comb(double s, const double* a, double t, const double* b, double* out, int n);
void ag_v_lin_diff(double s, const double* a, double t, const double* b, double* out, int n);
void ag_v_add_lin_comb(const double* c, double s, const double* a, double t, const double* b, double* out, int n);
void ag_v_lin_comb_add(double s, const double* a, double t, const double* b, const double* c, double* out, int n);
void ag_v_lin_comb_sub(double s, const double* a, double t, const double* b, const double* c, double* out, int n);
void ag_v_lin_comb3(double s, const double* a, double t, const double* b, double u, const double* c, double* out,
                    int n);
void ag_v_lin_comb4(double s, const double* a, double t, const double* b, double u, const double* c, double w,
                    const double* d, double* out, int n);
void ag_v_lerp(const double* a, double x, const double* b, double* out, int n);
void ag_v_mid(const double* a, const double* b, double* out, int n);
void ag_v_mul(const double* a, const double* b, double* out, int n);
void ag_v_scale_mul(double s, const double* a, const double* b, double* out, int n);
void ag_v_clean(const double* a, double* out, int n);
double* ag_v2_set(double* out, double x, double y);
double* ag_v3_set(double* out, double x, double y, double z);
double* ag_v4_set(double* out, double x, double y, double z, double w);

double ag_v_dot(const double* a, const double* b, int n);
double ag_v_dot_diff(const double* a, const double* b, const double* c, int n);
double ag_v_len(const double* a, int n);
double ag_v_len2(const double* a, int n);
double ag_v_len_l1(const double* a, int n);
double ag_v_dist(const double* a, const double* b, int n);
double ag_v_dist2(const double* a, const double* b, int n);
double ag_v_dist_l1(const double* a, const double* b, int n);
double ag_v_sum(const double* a, int n);
double* ag_v_cross(const double* a, const double* b, double* out);
double ag_v_cross2d(const double* a, const double* b);
double ag_v_triple(const double* a, const double* b, const double* c);
double ag_v_det(const double* a, const double* b, const double* c, int n);
double ag_v3_cross_len2(const double* a, const double* b);
double ag_v3_cross_len(const double* a, const double* b);
double ag_v_angle(const double* a, const double* b, int n);
double ag_signed_curvature(const double* d1, const double* d2, const double* normal, int flip);

int ag_v_unit(double* a, int n);
int ag_v_unit_tol(const double* a, double* out, int n, double tol);
int ag_v_unit_or_axis(const double* a, double* out, int n, int* flag);
void ag_v_unit_l1(const double* a, double* out, int n, int* status);

int ag_v_within(const double* a, const double* b, double tol, int n);
int ag_v_within2(const double* a, const double* b, double tol2, int n);
int ag_v_within_l1(const double* a, const double* b, double tol, int n);
int ag_v_is_small(const double* a, double tol, int n);
int ag_v_is_small2(const double* a, double tol2, int n);
int ag_v_is_small_l1(const double* a, double tol, int n);
int ag_v_identical(const double* a, const double* b, int n);
int ag_v_equal(const double* a, const double* b, int n);
int ag_v_parallel(const double* a, const double* b, double tol, int n);
int ag_v_is_parallel(const double* a, const double* b, int n);
int ag_v_cross_check(const double* a, const double* b, double* out);
int ag_in_range(double x, double a, double b, double tol);
int ag_equal_digits(double a, double b, int digits);

void ag_v_homog(const double* src, double* dst, int n);
void ag_v_dehomog(const double* src, double* dst, int n);
void ag_v_convert_rat(const double* src, int src_rat, double* dst, int dst_rat, int n);
void ag_v_perp(const double* normal, int flag, const double* d, double* out, int n);
double* ag_v_ortho_frame(const double* d, double* u, double* v, double* w);
void ag_v3_rotate(const double* p, double angle, const double* axis, double* out);

double ag_clamp(double x, double lo, double hi);
int ag_clamp_code(double* x, double lo, double hi);
double ag_wrap(double x, double a, double b);
double ag_fmod_period(double x, double p);
void ag_param_wrap(double a, double b, double* t);
/* Brings t into [a, b] (b > a) by whole periods, without snapping to an
 * end: b stays b. */
void ag_param_reduce_period(double* t, double a, double b);
int ag_param_map(double a, double b, double* t);
double ag_pow_int(double x, int k);
double ag_binom(int n, int k);
void ag_binom_fill(void);
int ag_max_index(const double* values, int n);
int ag_min_index(const double* values, int n);
int ag_find_interval(int* index, double t, const double* x, int n);
int ag_merge_values(double tol, const double* a, int na, const double* b, int nb, double* out);
double ag_taylor_eval(double t, const double* c, int k);

/* ---- Boxes -------------------------------------------------------------- */

AG_BOX* ag_box_new(int n);
void ag_box_free(AG_BOX** pbox, int n);
void ag_box_copy(const AG_BOX* src, AG_BOX* dst, int n);
void ag_box_union(const AG_BOX* a, const AG_BOX* b, AG_BOX* out, int n);
void ag_box_add_pt(const AG_BOX* in, const double* p, AG_BOX* out, int n);
int ag_box_intersect(const AG_BOX* a, const AG_BOX* b, AG_BOX* out, int n);
int ag_box_overlap(const AG_BOX* a, const AG_BOX* b, double tol, int n);
int ag_box_inside(const AG_BOX* a, const AG_BOX* b, int n);
int ag_box_equal(const AG_BOX* a, const AG_BOX* b, double tol, int n);
int ag_box_compare(const AG_BOX* a, const AG_BOX* b, int n);
int ag_box_check(const AG_BOX* box, int n);
int ag_box_is_set(const AG_BOX* box);
int ag_box_pt_in(const double* p, const AG_BOX* box, int n);
double ag_box_pt_dist2(const AG_BOX* box, const double* p, int n);
int ag_box_pt_near(const AG_BOX* box, const double* p, double tol2, int n);
double ag_box_dist2(const AG_BOX* a, const AG_BOX* b, int n);
double ag_box_max_dist2(const AG_BOX* a, const AG_BOX* b, int n);
double ag_interval_dist(double x, double lo, double hi);
double ag_interval_gap(double a0, double a1, double b0, double b1);
double ag_interval_dist2(double a0, double a1, double b0, double b1);
int ag_box_plane_near(const double* point, const double* normal, const AG_BOX* box, double tol);
int ag_box_seg_hit(const AG_BOX* box, const double* a, const double* b, int n, double tol);
void ag_box_farthest_corner(const AG_BOX* box, const double* p, double* out, int n);
void ag_box_center(const AG_BOX* box, double* out, int n);
int ag_box_translate(AG_BOX* box, const double* v, int n);
int ag_box_scale(AG_BOX* box, const double* p, double s, int n);
int ag_box_mem_size(const AG_BOX* box, int n);
void ag_set_box_init(void);

/* ---- Small and transform matrices --------------------------------------- */

int ag_mat_identity(double** rows, int n);
int ag_mat_equal(double** A, double** B, int rows, int columns);
void ag_rows_copy(double** from, double** to, int rows, int length);
int ag_rows_setup(double** rows, double* block, int count, int length);
void ag_mat_mul(double** A, double** B, double** C, int rows, int inner, int columns);
void ag_mat_vec(double** M, const double* v, double* out, int n);
void ag_mat_vec_rows(double** M, const double* v, double* out, int length, int rows);
void ag_mat_affine_vec(double** M, const double* v, double* out, int n, int rows);
int ag_transform_pt(double** M, const double* v, double* out, int n, int m);
int ag_mat_mirror(const double* p, const double* u, double** rows, int n);
int ag_mat_scale(const double* c, double s, double** rows, int n);
int ag_mat_scale3(const double* c, double s, double** rows);
int ag_mat_translate(const double* v, double** rows, int n);
void ag_mat_rotation_axis(const double* u, double theta, double** rows);
void ag_mat_rotation_about(const double* P, const double* u, double theta, double** rows);
int ag_mat_transpose(double** A, int n, int m, double** B);
/* 0 with the inverse (A is reduced in place), 1 when A is singular (det
 * 0), -1 when inverse has no n rows (A untouched). */
int ag_mat_invert(double** A, int n, double** inverse, double* det);
/* The eigenvectors of the symmetric S into the columns of V (S is
 * changed); not_converged also when V has no n rows (S untouched). */
void ag_jacobi_eigen(double** S, double** V, int n, int limit, double tol, int* not_converged);
void ag_jacobi_rotate(double** V, double** S, int p, int q, int n);
void ag_mat_best_axis_perm(double** M, int perm[3], int sign[3]);
void ag_mat_axis_angle(double** rows, double axis[3], double* sine, double* cosine);

/* ---- Plane normals and distances -------------------------------------- */

int ag_plane_normal(const double* p, const double* q, const double* r, int dim, double* N);
int ag_plane_normal3(const double* p, const double* q, const double* r, double* N);
double ag_v_dist_line(const double* p, const double* q, const double* d, int n);
double ag_v3_dist_line(const double* p, const double* q, const double* d);
double ag_v_dist_plane(const double* p, const double* q, const double* normal, int n);
double ag_v3_project_plane(const double* p, const double* q, const double* normal, double* out);
double ag_v_project_line(const double* p, const double* q, const double* r, double* out, double* t, int n, int* flag);
double ag_v_project_segment(const double* p, const double* q, const double* r, double* out, double* t, int n,
                            int* flag);
int ag_line_line(const double* P, const double* U, const double* Q, const double* V, double* dist, double* P1,
                 double* Q1, int n);
double ag_seg_seg_dist2(const double* P, const double* U, double la, const double* Q, const double* V, double lb,
                        double* s, double* t, double* s2, double* t2, int* parallel, int* unique, int n);
double ag_pt_pgram_dist2(const double* P, const double* U, const double* V, const double* W, double a, double b,
                         const double* q, double* st);
double ag_seg_pgram_dist(const double* P, const double* W, const double* U, const double* V, double a, double b,
                         const double* Q, const double* D, double length);
int ag_pgram_pgram_near(const double* P1, const double* U1, const double* V1, double a1, double b1, const double* W1,
                        const double* P2, const double* U2, const double* V2, double a2, double b2, const double* W2,
                        double tol);

/* ---- B-spline basis values on a knot array ------------------------------ */

void ag_basis_deriv(const double* u, int p, double t, double* out, int r);
void ag_basis_derivs(const double* u, int p, double t, double** rows, int n);
void ag_rat_basis_derivs(int p, double** N, int n, const double* w, double** R);

/* ---- Heap sorts ------------------------------------------------------------ */

typedef void (*ag_swap_fn)(int i, int j);
typedef int (*ag_greater_fn)(int i, int j);
typedef void (*ag_swap_data_fn)(int i, int j, void* data);
typedef int (*ag_greater_data_fn)(int i, int j, void* data);

void ag_sort_dbl(double* a, int n);
void ag_sort_int(int* a, int n);
void ag_sort_index(const double* keys, int* index, int n);
void ag_sort_index_int(const int* keys, int* index, int n);
void ag_sort_cb(ag_swap_fn swap, ag_greater_fn greater, int n);
void ag_sort_cb_data(ag_swap_data_fn swap, ag_greater_data_fn greater, int n, void* data);
void ag_heap_sift_dbl(int k, double* a, int n);
void ag_heap_sift_int(int k, int* a, int n);
void ag_heap_sift_index_dbl(int k, const double* keys, int* index, int n);
void ag_heap_sift_index_int(int k, const int* keys, int* index, int n);
void ag_heap_sift_cb(int k, ag_swap_fn swap, ag_greater_fn greater, int n);
void ag_heap_sift_cb_data(int k, ag_swap_data_fn swap, ag_greater_data_fn greater, int n, void* data);

/* ---- Zeros of a function of one variable -------------------------------------- */

typedef double (*ag_zero_fn)(double x, void* data);

double ag_zero(double a, double b, double tol, ag_zero_fn f, void* data);
double ag_zero_brent(double a, double b, double fa, double fb, double tol, ag_zero_fn f, void* data);

/* ---- Integration ------------------------------------------------------------------- */

typedef double (*ag_integrand_fn)(double x, void* data);
typedef void (*ag_integrand_nd_fn)(const double* x, int extra, double* out);

int ag_romberg(ag_integrand_fn f, void* data, double a, double b, double tol, double* out);
int ag_romberg_nd(ag_integrand_nd_fn f, int extra, const double* lo, const double* hi, int n, int m,
                  const double* abs_tol, const double* rel_tol, int max_level, double* result, double* error);

/* ---- Polynomials (ascending coefficients c[0..n]) ----------------------------------- */

double ag_poly_eval(const double* c, int n, double x);
void ag_poly_copy(const double* a, int da, double* out, int* dout);
void ag_poly_deriv(const double* a, int da, double* out, int* dout);
void ag_poly_scale(double s, const double* a, int da, double* out, int* dout);
void ag_poly_add(const double* a, int da, const double* b, int db, double* out, int* dout);
void ag_poly_sub(const double* a, int da, const double* b, int db, double* out, int* dout);
void ag_poly_mul(const double* a, int da, const double* b, int db, double* out, int* dout);
int ag_poly_normalize(int count, const double* c, double* out);
int ag_sign_tol(double v, double t);
int ag_poly_roots(const double* c, int n, double a, int closed_a, double b, int closed_b, double* roots);
int ag_poly_roots_cascade(const double* c, int n, double a, int closed_a, double b, int closed_b, double* roots);
double ag_poly_zero_in(double a, double b, const double* c, int n);
int ag_poly_has_root_at(const double* c, int n, double x);

/* Context of ag_poly_eval_cb: the coefficients and the degree. */
typedef struct AG_POLY {
    const double* c;
    int n;
} AG_POLY;
double ag_poly_eval_cb(double x, void* poly);

int ag_quadratic_roots(double a, double b, double c, double* roots);
int ag_quad_form_null_dirs(double a, double b, double c, double tol, double* dir1, double* dir2);
int ag_quad_form_null_dirs_5eps(double a, double b, double c, double* dir1, double* dir2);

/* ---- Small linear systems ------------------------------------------------------------ */

int ag_solve_2x2(double* out, double a, double b, double c, double d, double e, double f);
int ag_solve_3x3(const double* c1, const double* c2, const double* c3, const double* r, double* out, double* det);
int ag_line_line_params(const double* p, const double* q, const double* r, const double* s, double* out);
/* The unit direction (s, t) of the parameter plane whose image s A + t B
 * (3D) points along D, by the normal equations. A vanishing A gives
 * (0, +-1), a vanishing B (+-1, 0), signed by the projection of D. -1 with
 * *error 1 (both vanish), 2 (parallel) or 3 (D has no part in their plane),
 * reported through the error callback too. */
int ag_line_line_closest(const double* D, const double* A, const double* B, double* st, int* error);
int ag_solve_gauss(double** rows, double* rhs, double* x, int n);

/* Tridiagonal rows sub[i] x[i-1] + diag[i] x[i] + super[i] x[i+1] = d[i], the
 * d[i] held as the Pw vectors of a node chain from first. The cyclic form
 * keeps A[n-1][0] in super[n-1], A[0][n-1] in lastcol[0] and the sub-diagonal
 * in lastcol[1..n-1]. A zero pivot goes to the kernel's error callback. */
void ag_solve_tridiag(int n, double* sub, double* diag, double* super, AG_CNODE* first, int dim, int* status);
void ag_solve_tridiag_cyclic(int n, double* lastcol, double* diag, double* super, AG_CNODE* first, int dim,
                             int* status);
/* Banded system without pivoting; diags[k][i] is row i's entry in column
 * i + k - nsub. Status 1 on a zero pivot, else 0. */
void ag_solve_band(int n, double** diags, int nsub, int nsuper, double** rhs, int dim, int* status);

#ifdef __cplusplus
}
#endif

#endif
