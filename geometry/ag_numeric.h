/* The kernel's free numeric routines: heap sorts, the one-dimensional zero
 * finder, Romberg integration, polynomial arithmetic and real roots, and the
 * small direct linear solvers. None of them allocates for ordinary sizes. */
#ifndef QM_GEOMETRY_AG_NUMERIC_H
#define QM_GEOMETRY_AG_NUMERIC_H

#include "geometry/ag_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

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
double ag_poly_eval_static_cb(double x, void* unused);

int ag_quadratic_roots(double a, double b, double c, double* roots);
int ag_quad_form_null_dirs(double a, double b, double c, double tol, double* dir1, double* dir2);
int ag_quad_form_null_dirs_5eps(double a, double b, double c, double* dir1, double* dir2);

/* ---- Small linear systems ------------------------------------------------------------ */

int ag_solve_2x2(double* out, double a, double b, double c, double d, double e, double f);
int ag_solve_3x3(const double* c1, const double* c2, const double* c3, const double* r, double* out, double* det);
int ag_line_line_params(const double* p, const double* q, const double* r, const double* s, double* out);
int ag_solve_gauss(double** rows, double* rhs, double* x, int n);

/* Tridiagonal rows sub[i] x[i-1] + diag[i] x[i] + super[i] x[i+1] = d[i], the
 * d[i] held as the Pw vectors of a node chain from first. The cyclic form
 * keeps A[n-1][0] in super[n-1], A[0][n-1] in lastcol[0] and the sub-diagonal
 * in lastcol[1..n-1]. A zero pivot goes to the kernel's error callback. */
struct AG_CNODE;
void ag_solve_tridiag(int n, double* sub, double* diag, double* super, struct AG_CNODE* first, int dim, int* status);
void ag_solve_tridiag_cyclic(int n, double* lastcol, double* diag, double* super, struct AG_CNODE* first, int dim,
                             int* status);
/* Banded system without pivoting; diags[k][i] is row i's entry in column
 * i + k - nsub. Status 1 on a zero pivot, else 0. */
void ag_solve_band(int n, double** diags, int nsub, int nsuper, double** rhs, int dim, int* status);

#ifdef __cplusplus
}
#endif

#endif
