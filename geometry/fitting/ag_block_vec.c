/* Block vectors: values in blocks (uniform or of given sizes) whose
 * changes are scattered, scaled, into vectors elsewhere, so that a value
 * and the places that depend on it move together. */
#include <string.h>

#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"

/* Keeps one flat array of doubles divided into blocks and passes each change of a block on to
   other doubles, scaled by stored coefficients. A sizing call lays out the blocks and zeroes the
   values; block_span then turns a block number into an offset and length for reads and writes.
   Setting a block goes through ag_bvec_add as a difference, so targets accumulate changes and are
   not overwritten. Scatter entries are indexed by block for kind 1 and by element for kind 0. */
AG_BLOCK_VEC* ag_bvec_new(void)
{
    AG_BLOCK_VEC* v = ag_alloc(sizeof *v);
    if (v) {
        memset(v, 0, sizeof *v);
        /* Kind -1 matches neither scatter branch of ag_bvec_add and is refused by
           ag_bvec_set_sizes, so a kind has to be given first. */
        v->kind = -1;
    }
    return v;
}

static int new_values(AG_BLOCK_VEC* v, int total)
{
    ag_free_dbl(&v->values, v->total);
    v->total = 0;
    if (total <= 0)
        return 0;
    v->values = ag_alloc_dbl(total);
    if (!v->values)
        return 1;
    memset(v->values, 0, (size_t)total * sizeof(double));
    v->total = total;
    return 0;
}

static void free_sizes(AG_BLOCK_VEC* v)
{
    /* The byte counts come from nblocks, so this must run before nblocks takes its new value. */
    int n = v->nblocks > 0 ? v->nblocks : 1;
    ag_dealloc((void**)&v->bsize, (size_t)n * sizeof(int));
    ag_dealloc((void**)&v->boff, (size_t)n * sizeof(int));
}

void ag_bvec_set_sizes(AG_BLOCK_VEC* v, int count, const int* sizes, int* status)
{
    *status = 0;
    if (v->kind != 0 || count < 0) {
        *status = 1;
        return;
    }
    free_sizes(v);
    int n = count > 0 ? count : 1;
    v->nblocks = count;
    v->bsize = ag_alloc((size_t)n * sizeof(int));
    v->boff = ag_alloc((size_t)n * sizeof(int));
    if (!v->bsize || !v->boff) {
        *status = 1;
        return;
    }
    int total = 0;
    /* Offsets are running sums: sizes 2, 3, 1 give offsets 0, 2, 5 and a total of 6. */
    for (int b = 0; b < count; ++b) {
        v->bsize[b] = sizes[b];
        v->boff[b] = total;
        total += sizes[b];
    }
    if (new_values(v, total))
        *status = 1;
}

/* Width 0 keeps the present width. The number of blocks is taken from count, so count must be set
   first. A kind 1 vector whose width is already set refuses a different one and stays unchanged. */
int ag_bvec_set_uniform(AG_BLOCK_VEC* v, int width, int* status)
{
    *status = 0;
    if (width == 0)
        width = v->width;
    else if (v->kind == 1 && v->width != 0 && width != v->width) {
        *status = 1;
        return v->width;
    }
    free_sizes(v);
    v->width = width;
    v->nblocks = v->count;
    if (new_values(v, v->count * width))
        *status = 1;
    return width;
}

/* Where block b starts and how long it is; 0 when it is out of range. */
static int block_span(const AG_BLOCK_VEC* v, int b, int* off, int* size)
{
    if (b < 0 || b >= v->nblocks)
        return 0;
    if (v->bsize) {
        *off = v->boff[b];
        *size = v->bsize[b];
    } else {
        *off = b * v->width;
        *size = v->width;
    }
    return *off + *size <= v->total;
}

void ag_bvec_get(const AG_BLOCK_VEC* v, int b, double* out, int* status)
{
    int off, size;
    *status = !block_span(v, b, &off, &size);
    if (!*status)
        ag_v_copy(v->values + off, out, size);
}

/* vector is read again after the values are updated, so it must not point into v->values. */
void ag_bvec_add(AG_BLOCK_VEC* v, int b, const double* vector, int* status)
{
    int off, size;
    *status = !block_span(v, b, &off, &size);
    if (*status)
        return;
    ag_v_add(v->values + off, vector, v->values + off, size);
    if (v->kind == 1) {
        /* Entry b scatters the whole block into whole target vectors. */
        for (int k = 0; b < v->count && k < v->nscat[b]; ++k)
            ag_v_inc_scaled(v->coefs[b][k], vector, v->targets[b][k], size);
    } else if (v->kind == 0) {
        /* One entry per element, each scattering into single doubles. */
        for (int j = 0; j < size; ++j) {
            int e = off + j;
            for (int k = 0; e < v->count && k < v->nscat[e]; ++k)
                *v->targets[e][k] += vector[j] * v->coefs[e][k];
        }
    }
}

/* Turns vector into the change, adds it, then refills it from the stored values: with 2 stored and
   5 wanted, targets gain 3 times their coefficients and vector ends as 5 again, up to rounding. */
void ag_bvec_set(AG_BLOCK_VEC* v, int b, double* vector)
{
    int off, size, status;
    if (!block_span(v, b, &off, &size))
        return;
    ag_v_sub(vector, v->values + off, vector, size);
    ag_bvec_add(v, b, vector, &status);
    ag_v_copy(v->values + off, vector, size);
}

void ag_bvec_free_scatter(AG_BLOCK_VEC* v)
{
    int n = v->count > 0 ? v->count : 1;
    for (int e = 0; e < v->count; ++e) {
        int m = v->nscat ? v->nscat[e] : 0;
        if (v->coefs)
            ag_dealloc((void**)&v->coefs[e], (size_t)(m > 0 ? m : 1) * sizeof(double));
        if (v->targets)
            ag_dealloc((void**)&v->targets[e], (size_t)(m > 0 ? m : 1) * sizeof(double*));
    }
    ag_dealloc((void**)&v->nscat, (size_t)n * sizeof(int));
    ag_dealloc((void**)&v->coefs, (size_t)n * sizeof(double*));
    ag_dealloc((void**)&v->targets, (size_t)n * sizeof(double**));
    v->count = 0;
}

void ag_bvec_free(AG_BLOCK_VEC** pv)
{
    if (!pv || !*pv)
        return;
    AG_BLOCK_VEC* v = *pv;
    ag_bvec_free_scatter(v);
    new_values(v, 0);
    if (v->kind == 0)
        free_sizes(v);
    ag_dealloc((void**)pv, sizeof *v);
}
