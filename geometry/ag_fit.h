/* Splines and surfaces seen by the fitting code as tensor-product B-spline
 * functions of one or more variables whose coefficient vectors are the
 * unknowns, with their evaluation, the knot-span search and the weights of
 * divided differences. */
#ifndef QM_GEOMETRY_AG_FIT_H
#define QM_GEOMETRY_AG_FIT_H

#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AG_FIT_FN {
    int nvar; /* parameters: 1 for a spline, 2 for a surface */
    int dim;  /* doubles per coefficient vector */
    int rat;
    int* degree;   /* [nvar] */
    int* spans;    /* [nvar] */
    int* ncoef;    /* [nvar]: spans + degree */
    int* periodic; /* [nvar] */
    /* One pointer per coefficient vector, the first parameter varying
     * slowest. */
    double** coef;
    /* Per parameter; index 0 is the first domain knot, valid indexes run
     * from 1 - degree to spans + degree - 1. */
    double** knots;
    /* The spline or surface whose control points coef points at; null when
     * the record owns one block of coefficients. */
    void* owner;
} AG_FIT_FN;

int ag_fitfn_from_bs(AG_FIT_FN* f, AG_SPLINE* bs, int* status);
int ag_fitfn_from_srf(AG_FIT_FN* f, AG_SURFACE* srf, int* status);
AG_FIT_FN* ag_fitfn_new_uniform(int nvar, const int* degree, const int* spans, int dim, int* status);
AG_FIT_FN* ag_fitfn_copy(const AG_FIT_FN* src, AG_FIT_FN** dst);
void ag_fitfn_free_arrays(AG_FIT_FN* f, int* status);

int ag_fitfn_ncoef(const AG_FIT_FN* f);
double* ag_fitfn_coef_at(const AG_FIT_FN* f, const int* index);
void ag_fitfn_strides(const AG_FIT_FN* f, int* strides, int flag);
int ag_multi_index_next(int n, const int* limits, int* index, const int* mask);

/* The span (0 .. spans - 1) holding x on knots t; side < 0 takes a knot as
 * the end of the span on its left. *xout is x after a periodic wrap. */
void ag_knot_span_find(const double* t, int spans, int periodic, double x, int* span, double* xout, int side);
void ag_fitfn_eval(const AG_FIT_FN* f, const double* x, const int* order, double* out, int* status);
void ag_fitfn_eval_dir(const AG_FIT_FN* f, const double* x, const double* w, double* out);
void ag_fitfn_sum(double** coef, int level, const int* counts, const int* strides, double** basis, double* out,
                  int dim);
void ag_fitfn_basis_window(const AG_FIT_FN* f, double x, int side, int b, int* window, int i, int* status);
int ag_diff_weights(int n, double** points, double* weights, const double* spacings, int dim);

#ifdef __cplusplus
}
#endif

#endif
