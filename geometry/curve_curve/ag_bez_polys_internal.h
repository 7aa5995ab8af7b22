/* The polynomial framework of one Bezier segment shared by the distance
 * and the special-surface polynomials: control values minus a point in
 * the power basis of the local parameter, weighted, with the weight
 * polynomial and its square. */
#ifndef QM_GEOMETRY_CURVE_CURVE_AG_BEZ_POLYS_INTERNAL_H
#define QM_GEOMETRY_CURVE_CURVE_AG_BEZ_POLYS_INTERNAL_H

#include "geometry/ag_intersect.h"

/* Room for products of up to four segment polynomials. */
#define AG_SEG_POLYS_PROD (4 * AG_BERNSTEIN_MAX_DEGREE + 1)

typedef struct AG_SEG_POLYS {
    int n;
    double f[3][AG_BERNSTEIN_MAX_DEGREE + 1]; /* coordinates minus the point, weighted */
    double W[AG_BERNSTEIN_MAX_DEGREE + 1];    /* 1 for a polynomial segment */
    double W2[2 * AG_BERNSTEIN_MAX_DEGREE + 1], dW2[2 * AG_BERNSTEIN_MAX_DEGREE + 1];
    int dW2deg, W2deg;
    int rat;
} AG_SEG_POLYS;

/* 0 for a degree above 32 or a dimension other than 2 and 3; planar data
 * get z = 0. */
int ag_seg_polys_setup(AG_SPLINE* seg, const double* p, AG_SEG_POLYS* sp);
/* 1 when the sum of the coefficients' magnitudes is at most 1e-6. */
int ag_poly_negligible(const double* c, int d);
/* N = X' V - X V', the numerator of (X / V)'. */
void ag_poly_quotient_deriv(const double* X, int dx, const double* V, int dv, const double* dV, int ddv, double* N,
                            int* dn);
/* Roots in [0, 1], ends included; 0 for the zero polynomial. */
int ag_poly_roots01(const double* c, int d, double* out);

#endif
