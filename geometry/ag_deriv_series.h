/* Derivative series: the derivatives up to some order of products,
 * quotients, cross products, squared lengths, square roots, compositions
 * and inverse functions of quantities whose own derivatives are known.
 * Vector series are node lists (node k holds the k-th derivative in Pw,
 * output lists already long enough); scalar series are arrays. Nothing is
 * checked: callers keep divisors (w[0], f[0] of a root, f[1] of an
 * inverse) away from 0. */
#ifndef QM_GEOMETRY_AG_DERIV_SERIES_H
#define QM_GEOMETRY_AG_DERIV_SERIES_H

#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The node k steps after the head, or the last one reached. */
AG_CNODE* ag_dser_nth(AG_CNODE* list, int k);
/* (h D)^(k) for a scalar series h; out may be D. */
void ag_dser_scale(const double* h, AG_CNODE* D, int dim, AG_CNODE* out, int n);
/* (N / w)^(k); out may be N. */
void ag_dser_quot(AG_CNODE* N, int dim, const double* w, AG_CNODE* out, int n);
/* (A x B)^(k) in 3D. */
void ag_dser_cross(AG_CNODE* A, AG_CNODE* B, AG_CNODE* out, int n);
/* (D . D)^(k). */
void ag_dser_len2(AG_CNODE* D, int dim, double* out, int n);
/* g = sqrt(f). */
void ag_dser_sqrt(const double* f, double* g, int n);
/* The derivatives of f's inverse function, n at most 4. */
void ag_dser_inverse(const double* f, double* g, int n);
/* The n-th derivative of f(g(t)) from f's derivatives at g(t) and g's. */
double ag_faa_di_bruno(const double* f, const double* g, int n);
/* With a = (C - q).s and b = (C - q).r over the curve derivatives D, the
 * derivatives of a as a function of b, n at most 4; work (n + 1 doubles)
 * may be null. */
void ag_graph_derivs(AG_CNODE* D, int n, const double* q, const double* r, const double* s, double* out, double* work,
                     int dim);

/* Derivatives up to order n (at most 4; higher ones are set to 0) of
 * S(u(t), v(t)) from the parameter curve's derivative list (2-vectors)
 * and the surface's partials grid (node (i, j) holds the (i, j) partial,
 * i + j <= n), into D (dim-vectors). */
void ag_srf_crv_derivs(AG_CNODE* uv, AG_SNODE* grid, AG_CNODE* D, int n, int dim);

/* Derivatives to order n (at most 2; higher ones are set to 0) of the
 * intersection curve of two surfaces at a common point, from their
 * partials grids, in the parameter s with q . C'(s) = 1. Order 0 alone is
 * the midpoint of the two points. err 1 when the surfaces are tangent
 * there or q runs along the curve's normal plane. */
void ag_x_srf_srf_derivs(AG_SNODE* A, AG_SNODE* B, AG_CNODE* D, const double* q, int n, int* err);

/* With the condition (P(t) - Q(s)).Q'(s) = 0 (P's point in Q's normal
 * plane) and B = P0 - Q0: type 1 writes P's derivatives along s into R
 * (R0 = P0), type 2 Q's along t (R0 left to the caller), orders up to n
 * (at most 2; Q's list must reach order n + 1). err 1 for a zero
 * denominator, the higher orders then unwritten; other types do nothing. */
void ag_foot_derivs(AG_CNODE* P, AG_CNODE* Q, AG_CNODE* R, int n, int dim, int type, int* err);

/* For a space curve C (derivative list, orders 0..n, n at most 3) whose
 * foot point on the surface is the grid's point (partials to order n + 1):
 * the foot-point curve's parameter derivatives (u^(k), v^(k)) for k >= 1
 * into uv, its point derivatives into D and those of S - C into E; any
 * output may be null. A singular system gives zero derivatives. */
void ag_srf_proj_crv_derivs(AG_CNODE* C, AG_SNODE* grid, AG_CNODE* uv, AG_CNODE* D, AG_CNODE* E, int n);
/* ag_x_srf_srf_derivs in the parameter of a reference curve Q (orders
 * 0..n + 1 in its list) under the normal-plane correspondence, n at most
 * 2 (err 2 beyond); err 1 when singular. */
void ag_x_srf_srf_derivs_on(AG_SNODE* A, AG_SNODE* B, AG_CNODE* Q, AG_CNODE* D, int n, int* err);
/* The (u, v) of P on the surface (refined along the parameter curve pcrv
 * unless keep_uv), the partials there to order type (1..3; 0 as 1) into S
 * (by total order, u order first), and the surface tangents e_k of the
 * parameter curve whose space derivatives are d_k, decomposed on Su and Sv
 * (iso 0 drops the v part, iso 1 the u part). 1 done, 0 failed. */
int ag_srf_crv_proj_derivs(int type, int iso, const double* P, const double* d1, const double* d2, const double* d3,
                           AG_SURFACE* srf, void* pcrv, int keep_uv, double** S, double* e1, double* e2, double* e3,
                           double* u, double* v);

/* ---- Partial-derivative tables ------------------------------------------------ */

/* Tables of partials of a function of (u, v): entry [i][j] holds the
 * partial of order i in u and j in v, orders up to 4 each way. The
 * routines fill the triangle i <= m, j <= n, i + j <= max(m, n). */
#define AG_DGRID_SIZE 5

/* Vector pointers of a derivative grid (node (i, j) i steps along unext
 * and j along vnext from origin); 1 when every entry of the triangle has
 * a node and a vector, else 0. */
int ag_dgrid_ptrs(AG_SNODE* origin, double* table[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n);
/* C = A + x B; the tables may be the same. */
void ag_dgrid_add_scaled(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double x, double* B[AG_DGRID_SIZE][AG_DGRID_SIZE],
                         double* C[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n, int dim);
/* w = the partials of A . A. */
void ag_dgrid_dot_self(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double w[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n,
                       int dim);
/* C = the partials of A x B (3D); C may be A or B. */
void ag_dgrid_cross(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double* B[AG_DGRID_SIZE][AG_DGRID_SIZE],
                    double* C[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n);
/* g = the partials of sqrt(w); g may be w. 1 (error 4195 through the
 * error hook into err, g incomplete) when w[0][0] is below eps, else 0. */
int ag_dgrid_sqrt(double w[AG_DGRID_SIZE][AG_DGRID_SIZE], double g[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n,
                  int* err);
/* Q = the partials of A / w; Q may be A. 1 (error 4191) when w[0][0]
 * vanishes against A[0][0], else 0. */
int ag_dgrid_div(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double w[AG_DGRID_SIZE][AG_DGRID_SIZE],
                 double* Q[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n, int dim, int* err);
/* U = the partials of A / |A|; U may be A. 1 when a step above failed. */
int ag_dgrid_unit(double* A[AG_DGRID_SIZE][AG_DGRID_SIZE], double* U[AG_DGRID_SIZE][AG_DGRID_SIZE], int m, int n,
                  int dim, int* err);
/* The partials to (m, n) (at most (4, 4)) of the offset surface S + d N
 * (S - d N with flip 1), N the unit normal Su x Sv / |Su x Sv|, from the
 * partials grid S (which must reach total order max(m, n) + 1) into the
 * grid W. 1 when the normal vanishes (error 4195 or 4191 into err) or a
 * grid lacks an entry (err 1), else 0. */
int ag_srf_offset_derivs(AG_SNODE* S, double d, int flip, AG_SNODE* W, int m, int n, int* err);

#ifdef __cplusplus
}
#endif

#endif
