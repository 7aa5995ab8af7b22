/* Structural conditions of the constraint system, set on its unknowns'
 * states before they are numbered: fixed end points, borders and rings of
 * control points, the control points freed around a parameter; and the
 * records of its objects. */
#include <math.h>
#include <stdlib.h>

#include "geometry/ag_lsq_system.h"
#include "geometry/ag_numeric.h"

enum { MAX_DEGREE = 64, MAX_VARS = 8 };

void ag_lsq_obj_free(AG_LSQ_OBJ** pobj, int* status)
{
    *status = 0;
    if (!pobj || !*pobj)
        return;
    ag_fitfn_free_arrays(*pobj, status);
    ag_dealloc((void**)pobj, sizeof **pobj);
}

static int bad_object(const AG_LSQ_SYSTEM* sys, int obj) { return obj < 0 || obj >= sys->nfn || !sys->fns[obj]; }

void ag_lsq_fix_ends(AG_LSQ_SYSTEM* sys, int obj, int first, int last, int* status)
{
    *status = 0;
    if (bad_object(sys, obj) || sys->fns[obj]->nvar != 1) {
        *status = 1;
        return;
    }
    int count = sys->fns[obj]->ncoef[0];
    if (first + last >= count) {
        ag_fit_fix_fn(sys, obj);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (i < first || i >= count - last)
            ag_fit_fix_coef(sys, obj, &i);
}

/* Fixes every control point whose index in direction d is `layer`. */
static void fix_layer(AG_LSQ_SYSTEM* sys, int obj, int d, int layer)
{
    const AG_LSQ_OBJ* f = sys->fns[obj];
    int limits[MAX_VARS], mask[MAX_VARS], at[MAX_VARS];
    for (int j = 0; j < f->nvar; ++j) {
        limits[j] = f->ncoef[j];
        mask[j] = j != d;
        at[j] = j == d ? layer : 0;
    }
    do
        ag_fit_fix_coef(sys, obj, at);
    while (ag_multi_index_next(f->nvar, limits, at, mask));
}

void ag_lsq_fix_border(AG_LSQ_SYSTEM* sys, int obj, const int* layers, int unused, int* status)
{
    (void)unused;
    *status = 0;
    if (bad_object(sys, obj) || sys->fns[obj]->nvar > MAX_VARS) {
        *status = 1;
        return;
    }
    const AG_LSQ_OBJ* f = sys->fns[obj];
    for (int pass = 0; pass < 2; ++pass)
        for (int d = 0; d < f->nvar; ++d)
            for (int j = 0; j < layers[d] && j < f->ncoef[d]; ++j)
                fix_layer(sys, obj, d, pass ? f->ncoef[d] - 1 - j : j);
}

void ag_lsq_fix_boundary_ring(AG_LSQ_SYSTEM* sys, int obj, int* status)
{
    *status = 0;
    if (bad_object(sys, obj) || sys->fns[obj]->nvar != 2) {
        *status = 1;
        return;
    }
    ag_fit_fix_border(sys, obj, 1, 1, 1, 1);
}

void ag_lsq_basis_range(const AG_LSQ_OBJ* o, double t, int order, int count, int* first, int* last, int dir,
                        int* status)
{
    if (count < 1 || dir < 0 || dir >= o->nvar || o->degree[dir] > MAX_DEGREE) {
        *status = -2;
        return;
    }
    int p = o->degree[dir], span;
    double x, basis[MAX_DEGREE + 1];
    ag_knot_span_find(o->knots[dir], o->spans[dir], o->periodic[dir], t, &span, &x, order);
    ag_basis_deriv(o->knots[dir] + span, p, x, basis, abs(order));
    /* Derivative values of either sign count: a control point with a
     * negative weight moves the derivative as much as one with a positive
     * weight. */
    int j = 0, k = p;
    while (j <= p && fabs(basis[j]) <= 1e-10)
        ++j;
    while (k >= j && fabs(basis[k]) <= 1e-10)
        --k;
    if (k < j) {
        *status = -1;
        return;
    }
    *first = span + j;
    *last = span + k;
    *status = 0;
}

int ag_lsq_free_span(AG_LSQ_SYSTEM* sys, int obj, int order, double t, int count)
{
    if (bad_object(sys, obj) || sys->fns[obj]->nvar > MAX_VARS)
        return 0;
    const AG_LSQ_OBJ* f = sys->fns[obj];
    int first, last, status;
    ag_lsq_basis_range(f, t, order, count, &first, &last, 0, &status);
    if (status)
        return 0;
    int limits[MAX_VARS], mask[MAX_VARS], at[MAX_VARS];
    for (int j = 0; j < f->nvar; ++j) {
        limits[j] = f->ncoef[j];
        mask[j] = j != 0;
        at[j] = 0;
    }
    for (at[0] = first; at[0] <= last; ++at[0]) {
        for (int j = 1; j < f->nvar; ++j)
            at[j] = 0;
        do
            ag_fit_free_coef(sys, obj, at);
        while (ag_multi_index_next(f->nvar, limits, at, mask));
    }
    return last - first + 1;
}

void ag_lsq_obj_set_greville(AG_LSQ_OBJ* o)
{
    int dirs = o->nvar < o->dim ? o->nvar : o->dim, count = ag_fitfn_ncoef(o);
    for (int d = 0; d < dirs; ++d) {
        int p = o->degree[d];
        if (p < 1)
            continue;
        /* Consecutive indexes in direction d are `stride` coefficients
         * apart, and the pattern repeats every count[d] of them. */
        int stride = 1;
        for (int j = d + 1; j < o->nvar; ++j)
            stride *= o->ncoef[j];
        for (int k = 0; k < count; ++k) {
            int i = k / stride % o->ncoef[d];
            double sum = 0.0;
            for (int m = i - p + 1; m <= i; ++m)
                sum += o->knots[d][m];
            o->coef[k][d] = sum / p;
        }
    }
}
