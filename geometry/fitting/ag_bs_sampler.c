/* The span sampler that places the smoothing samples of the spline fits,
 * and the pointer blocks the fits keep their point rows in. */
#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"

static double knot_of(const AG_CNODE* node) { return *node->t; }

/* Where a span's samples start and how far apart they are. */
static void start_span(AG_BS_SAMPLER* s)
{
    double a = knot_of(s->node), b = knot_of(s->node->next);
    s->h = (b - a) / s->k;
    /* Mode 2 samples from the knot itself, the other modes from the middle of each step: on the
       span 0 to 1 with k = 4 that gives 0, 0.25, 0.5, 0.75 against 0.125, 0.375, 0.625, 0.875. */
    s->t = s->mode == 2 ? a : a + s->h / 2;
    s->count = 0;
}

int ag_bs_sampler_init(AG_SPLINE* bs, int k, AG_BS_SAMPLER* s, int mode)
{
    int p = bs->degree;
    if (k == 0) {
        int d = ag_bs_n_distinct_spans(bs);
        /* Rounded up past the quotient so that all spans together get at least spans + p samples:
           5 distinct spans of degree 3 give 7 / 5 + 1 = 2 each. */
        k = (bs->spans + p - 1) / (d > 0 ? d : 1) + 1;
    } else if (k < 0) {
        k = p - k;
    }
    s->bs = bs;
    s->k = k;
    s->mode = mode;
    s->node = bs->node0;
    s->tend = knot_of(bs->noden);
    start_span(s);
    s->state = -1;
    return 0;
}

/* Answers -1 when s->t is the first sample of a span, 1 for a further one in it, and 0 at the end. */
int ag_bs_sampler_next(AG_BS_SAMPLER* s)
{
    if (s->state == -1) {
        s->state = 0;
        return -1;
    }
    if (s->state == 1)
        return 0;
    if (++s->count < s->k) {
        s->t += s->h;
        return 1;
    }
    /* Repeated knots are passed over, so that start_span never gets an empty span inside the
       domain. */
    AG_CNODE* q = s->node->next;
    while (q != s->bs->noden && knot_of(q->next) == knot_of(q))
        q = q->next;
    s->node = q;
    if (q == s->bs->noden) {
        s->state = 1;
        if (s->mode != 2)
            return 0;
        /* Mode 2 leaves out each span's far end, so the domain end comes as one last sample. */
        s->t = s->tend;
        return -1;
    }
    start_span(s);
    return -1;
}

double** ag_ptr_block_new(int count, int step)
{
    if (count < 1)
        return NULL;
    double** rows = ag_alloc((size_t)count * sizeof *rows);
    double* block = ag_alloc_dbl(count * step);
    if (!rows || !block) {
        ag_dealloc((void**)&rows, (size_t)count * sizeof *rows);
        ag_free_dbl(&block, count * step);
        return NULL;
    }
    for (int i = 0; i < count; ++i)
        rows[i] = block + (size_t)i * step;
    return rows;
}

void ag_ptr_block_free(double*** pblock, int count, int step)
{
    if (!pblock)
        return;
    if (count >= 1 && *pblock) {
        /* The first row pointer owns the whole block, so rows[0] must still be the one set at
           allocation. */
        ag_free_dbl(&(*pblock)[0], count * step);
        ag_dealloc((void**)pblock, (size_t)count * sizeof **pblock);
    }
    *pblock = NULL;
}
