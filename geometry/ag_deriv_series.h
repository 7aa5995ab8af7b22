/* Derivative series: the derivatives up to some order of products,
 * quotients, cross products, squared lengths, square roots, compositions
 * and inverse functions of quantities whose own derivatives are known.
 * Vector series are node lists (node k holds the k-th derivative in Pw,
 * output lists already long enough); scalar series are arrays. Nothing is
 * checked: callers keep divisors (w[0], f[0] of a root, f[1] of an
 * inverse) away from 0. */
#ifndef QM_GEOMETRY_AG_DERIV_SERIES_H
#define QM_GEOMETRY_AG_DERIV_SERIES_H

#include "geometry/ag_kernel.h"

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

#ifdef __cplusplus
}
#endif

#endif
