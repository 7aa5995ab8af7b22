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

#ifdef __cplusplus
}
#endif

#endif
