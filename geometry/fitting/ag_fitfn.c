/* Making, copying and releasing the fitting functions, and the indexing of
 * their coefficient vectors. */
#include <string.h>

#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"

/* Builds, copies and frees tensor-product fitting functions and turns index tuples into places in
   their flat coefficient table. ag_fitfn_new_uniform gives a function its own coefficient block,
   while ag_fitfn_from_bs and ag_fitfn_from_srf point the table at the control points of a spline
   or surface and record it in owner, which ag_fitfn_free_arrays consults. Knot pointers are
   shifted so that index 0 starts the first span: a cubic with 4 spans has 9 knots at indices -2 to
   6. The last parameter runs fastest wherever coefficients are numbered. */
static int knot_count(int degree, int spans) { return spans + 2 * degree - 1; }

static void* zeroed(size_t bytes)
{
    /* A size of zero asks for one byte, so a null result can only mean failure. */
    void* p = ag_alloc(bytes ? bytes : 1);
    if (p)
        memset(p, 0, bytes ? bytes : 1);
    return p;
}

/* The per-parameter arrays and the knot arrays, once degree and spans are
 * known; 0 on success. */
static int alloc_arrays(AG_FIT_FN* f, int nvar, int dim, const int* degree, const int* spans)
{
    /* Every pointer must be null before the first allocation, since a half-built function is
       handed to ag_fitfn_free_arrays, which tests them. */
    memset(f, 0, sizeof *f);
    f->nvar = nvar;
    f->dim = dim;
    size_t ints = (size_t)nvar * sizeof(int);
    f->degree = zeroed(ints);
    f->spans = zeroed(ints);
    f->ncoef = zeroed(ints);
    f->periodic = zeroed(ints);
    f->knots = zeroed((size_t)nvar * sizeof(double*));
    if (!f->degree || !f->spans || !f->ncoef || !f->periodic || !f->knots)
        return 1;
    for (int k = 0; k < nvar; ++k) {
        f->degree[k] = degree[k];
        f->spans[k] = spans[k];
        f->ncoef[k] = spans[k] + degree[k];
        double* block = ag_alloc_dbl(knot_count(degree[k], spans[k]));
        if (!block)
            return 1;
        /* For a cubic the pointer moves up by 2, making -2 the lowest valid index; whoever frees
           or copies the block must undo the shift. */
        f->knots[k] = block + degree[k] - 1;
    }
    /* Only the table is made here; its entries stay null until a caller points them at
       coefficients. */
    f->coef = zeroed((size_t)ag_fitfn_ncoef(f) * sizeof(double*));
    return f->coef ? 0 : 1;
}

int ag_fitfn_ncoef(const AG_FIT_FN* f)
{
    int n = 1;
    for (int k = 0; k < f->nvar; ++k)
        n *= f->ncoef[k];
    return n;
}

AG_FIT_FN* ag_fitfn_new_uniform(int nvar, const int* degree, const int* spans, int dim, int* status)
{
    *status = 0;
    AG_FIT_FN* f = ag_alloc(sizeof *f);
    if (!f || alloc_arrays(f, nvar, dim, degree, spans)) {
        *status = 1;
        if (f) {
            int ignored;
            ag_fitfn_free_arrays(f, &ignored);
            ag_dealloc((void**)&f, sizeof *f);
        }
        return NULL;
    }
    for (int k = 0; k < nvar; ++k) {
        int p = degree[k], s = spans[k];
        /* Clamped knots with unit spacing: degree 3 and 4 spans give 0 0 0 1 2 3 4 4 4. */
        for (int j = 1 - p; j <= s + p - 1; ++j)
            f->knots[k][j] = j <= 0 ? 0.0 : (j >= s ? s : j);
    }
    int count = ag_fitfn_ncoef(f);
    /* All coefficients share one block and coef[0] is its start, which ag_fitfn_free_arrays relies
       on. */
    double* block = zeroed((size_t)count * (size_t)dim * sizeof(double));
    if (!block) {
        *status = 1;
        /* This call resets the status to 0, hence the second assignment after it. */
        ag_fitfn_free_arrays(f, status);
        ag_dealloc((void**)&f, sizeof *f);
        *status = 1;
        return NULL;
    }
    for (int i = 0; i < count; ++i)
        f->coef[i] = block + (size_t)i * dim;
    return f;
}

int ag_fitfn_from_bs(AG_FIT_FN* f, AG_SPLINE* bs, int* status)
{
    *status = 0;
    if (alloc_arrays(f, 1, bs->dim, &bs->degree, &bs->spans)) {
        *status = 1;
        return 1;
    }
    f->rat = bs->rat;
    f->periodic[0] = ag_bs_form(bs) == 2;
    (void)ag_bs_knots_to_array(bs, f->knots[0]); /* refuses null arguments only */
    AG_CNODE* q = bs->node0;
    /* The entries alias the spline's control points, so a write through f->coef changes the
       spline, which must outlive f. The knots are copied. */
    for (int i = 0; i < f->ncoef[0] && q; ++i, q = q->next)
        f->coef[i] = q->Pw;
    f->owner = bs;
    return 0;
}

int ag_fitfn_from_srf(AG_FIT_FN* f, AG_SURFACE* srf, int* status)
{
    *status = 0;
    int degree[2] = {srf->mu, srf->mv}, spans[2] = {srf->nu, srf->nv};
    if (alloc_arrays(f, 2, srf->dim, degree, spans)) {
        *status = 1;
        return 1;
    }
    f->rat = srf->ratu || srf->ratv;
    f->periodic[0] = srf->formu == 2;
    f->periodic[1] = srf->formv == 2;
    AG_SNODE* corner = srf->node0;
    /* The knot run starts degree - 1 nodes before node0 in each direction, so for degree 3 the
       walk goes back two nodes. */
    for (int k = 1; k < srf->mu && corner->uprev; ++k)
        corner = corner->uprev;
    for (int k = 1; k < srf->mv && corner->vprev; ++k)
        corner = corner->vprev;
    /* Undoes the shift of the knot pointer, so u[0] is the first double of the block. */
    double* u = f->knots[0] + 1 - srf->mu;
    AG_SNODE* q = corner;
    for (int k = 0; k < knot_count(srf->mu, srf->nu) && q; ++k, q = q->unext)
        u[k] = *q->u;
    double* v = f->knots[1] + 1 - srf->mv;
    q = corner;
    for (int k = 0; k < knot_count(srf->mv, srf->nv) && q; ++k, q = q->vnext)
        v[k] = *q->v;
    AG_SNODE* column = srf->node0;
    /* Coefficients start at node0, not at the corner used for the knots. With 5 coefficients in v,
       the one at (2, 3) lands at 2 * 5 + 3 = 13. */
    for (int i = 0; i < f->ncoef[0] && column; ++i, column = column->unext) {
        q = column;
        for (int j = 0; j < f->ncoef[1] && q; ++j, q = q->vnext)
            f->coef[i * f->ncoef[1] + j] = q->Pw;
    }
    f->owner = srf;
    return 0;
}

/* Knots, periodic flags and rat are left out because ag_fitfn_copy overwrites them. */
static int same_shape(const AG_FIT_FN* a, const AG_FIT_FN* b)
{
    if (a->nvar != b->nvar || a->dim != b->dim)
        return 0;
    for (int k = 0; k < a->nvar; ++k)
        if (a->degree[k] != b->degree[k] || a->spans[k] != b->spans[k])
            return 0;
    return 1;
}

/* Makes the target when *dst is null, otherwise fills the existing one, which must have the same
   shape or is left untouched with NULL returned. Values go through the target's own pointers, so a
   target that borrows from a spline changes that spline. */
AG_FIT_FN* ag_fitfn_copy(const AG_FIT_FN* src, AG_FIT_FN** dst)
{
    if (!*dst) {
        int status;
        *dst = ag_fitfn_new_uniform(src->nvar, src->degree, src->spans, src->dim, &status);
        if (!*dst)
            return NULL;
    } else if (!same_shape(src, *dst)) {
        return NULL;
    }
    AG_FIT_FN* d = *dst;
    for (int k = 0; k < src->nvar; ++k) {
        int p = src->degree[k];
        ag_v_copy(src->knots[k] + 1 - p, d->knots[k] + 1 - p, knot_count(p, src->spans[k]));
        d->periodic[k] = src->periodic[k];
    }
    d->rat = src->rat;
    int count = ag_fitfn_ncoef(src);
    for (int i = 0; i < count; ++i)
        ag_v_copy(src->coef[i], d->coef[i], src->dim);
    return d;
}

/* Releases what f holds but not f itself. Block sizes are recomputed from nvar, degree, spans and
   ncoef, so these must be unchanged and go after the knots and coefficients. */
void ag_fitfn_free_arrays(AG_FIT_FN* f, int* status)
{
    *status = 0;
    if (f->knots)
        for (int k = 0; k < f->nvar; ++k)
            if (f->knots[k]) {
                double* block = f->knots[k] + 1 - f->degree[k];
                ag_free_dbl(&block, knot_count(f->degree[k], f->spans[k]));
            }
    if (f->coef) {
        int count = ag_fitfn_ncoef(f);
        /* With an owner the coefficients belong to the spline or surface, and only the pointer
           table is released. */
        if (!f->owner && f->coef[0])
            ag_dealloc((void**)&f->coef[0], (size_t)count * (size_t)f->dim * sizeof(double));
        ag_dealloc((void**)&f->coef, (size_t)count * sizeof(double*));
    }
    size_t ints = (size_t)f->nvar * sizeof(int);
    ag_dealloc((void**)&f->knots, (size_t)f->nvar * sizeof(double*));
    ag_dealloc((void**)&f->degree, ints);
    ag_dealloc((void**)&f->spans, ints);
    ag_dealloc((void**)&f->ncoef, ints);
    ag_dealloc((void**)&f->periodic, ints);
    f->nvar = f->dim = f->rat = 0;
    f->owner = NULL;
}

/* Steps count coefficients when flag is 0 and doubles otherwise: ncoef {7, 5} with dim 3 gives {5,
   1} or {15, 3}. */
void ag_fitfn_strides(const AG_FIT_FN* f, int* strides, int flag)
{
    if (f->nvar <= 0)
        return;
    strides[f->nvar - 1] = flag ? f->dim : 1;
    for (int k = f->nvar - 2; k >= 0; --k)
        strides[k] = f->ncoef[k + 1] * strides[k + 1];
}

double* ag_fitfn_coef_at(const AG_FIT_FN* f, const int* index)
{
    int flat = 0;
    for (int k = 0; k < f->nvar; ++k)
        flat = flat * f->ncoef[k] + index[k];
    return f->coef[flat];
}

/* Counts like an odometer, last index fastest: with limits {2, 3}, {0, 2} becomes {1, 0}. Indices
   whose mask is 0 keep their value, and a null mask moves them all. On returning 0 the moving
   indices are back at zero, ready for another round. */
int ag_multi_index_next(int n, const int* limits, int* index, const int* mask)
{
    for (int k = n - 1; k >= 0; --k) {
        if (mask && !mask[k])
            continue;
        if (++index[k] < limits[k])
            return 1;
        index[k] = 0;
    }
    return 0;
}
