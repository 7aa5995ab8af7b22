/* Recycling pools of one-span splines and of boxes, bracketed by the pool
 * hooks, and the scratch block chains of large work arrays. */
#include "geometry/curves/ag_spline_internal.h"

#include <stdlib.h>
#include <string.h>

/* The pools themselves are part of the kernel's process-wide state. */
enum { MAX_DEGREE = AG_POOL_MAX_DEGREE, MAX_HDIM = AG_POOL_MAX_HDIM, SPLINES_PER_BUCKET = 10, BOXES_PER_DIM = 660 };

static void clear_spline_pool(void)
{
    for (int d = 0; d <= MAX_DEGREE; ++d)
        for (int h = 0; h <= MAX_HDIM; ++h) {
            AG_SPLINE_BUCKET* b = &ag_state.spline_pool[d][h];
            while (b->head) {
                AG_SPLINE* bs = b->head;
                b->head = bs->next;
                bs->next = bs->prev = NULL;
                ag_free(&bs);
            }
            b->count = 0;
        }
    ag_state.spline_pool_ready = 0;
}

static AG_BOX* box_link(const AG_BOX* box)
{
    AG_BOX* next;
    memcpy(&next, box->min, sizeof next);
    return next;
}

static void set_box_link(AG_BOX* box, AG_BOX* next) { memcpy(box->min, &next, sizeof next); }

static void clear_box_pool(void)
{
    for (int h = 0; h <= MAX_HDIM; ++h) {
        AG_BOX_BUCKET* b = &ag_state.box_pool[h];
        while (b->head) {
            AG_BOX* box = b->head;
            b->head = box_link(box);
            ag_box_free(&box, h);
        }
        b->count = 0;
    }
    ag_state.box_pool_ready = 0;
}

/* A pool keeps records only once its cleanup is registered: what it held
 * without one would never be freed. 1 when ready. */
static int ready_spline_pool(void)
{
    if (ag_state.spline_pool_ready)
        return 1;
    memset(ag_state.spline_pool, 0, sizeof ag_state.spline_pool);
    if (ag_add_cleanup(clear_spline_pool) < 0)
        return 0;
    ag_state.spline_pool_ready = 1;
    return 1;
}

static int ready_box_pool(void)
{
    if (ag_state.box_pool_ready)
        return 1;
    memset(ag_state.box_pool, 0, sizeof ag_state.box_pool);
    if (ag_add_cleanup(clear_box_pool) < 0)
        return 0;
    ag_state.box_pool_ready = 1;
    return 1;
}

static void mark_stale(AG_BOX* box)
{
    if (!box || !box->min || !box->max)
        return;
    box->min[0] = 1.0;
    box->max[0] = -1.0;
}

AG_BOX* ag_box_new_empty(int dim)
{
    AG_BOX* box = NULL;
    if (ag_bs_pool_active() && dim >= 0 && dim <= MAX_HDIM) {
        ag_bs_pool_enter();
        AG_BOX_BUCKET* b = &ag_state.box_pool[dim];
        if (ag_state.box_pool_ready && b->head) {
            box = b->head;
            b->head = box_link(box);
            --b->count;
        }
        ag_bs_pool_leave();
    }
    if (!box)
        box = ag_box_new(dim);
    mark_stale(box);
    return box;
}

void ag_box_release(int dim, AG_BOX** pbox)
{
    if (!pbox || !*pbox)
        return;
    AG_BOX* box = *pbox;
    ag_bs_pool_enter();
    int kept = 0;
    if (ready_box_pool() && dim > 0 && dim <= MAX_HDIM && ag_state.box_pool[dim].count < BOXES_PER_DIM && box->min &&
        box->max) {
        set_box_link(box, ag_state.box_pool[dim].head);
        ag_state.box_pool[dim].head = box;
        ++ag_state.box_pool[dim].count;
        kept = 1;
    }
    ag_bs_pool_leave();
    if (!kept)
        ag_box_free(&box, dim);
    *pbox = NULL;
}

void ag_box_release_any(AG_BOX** pbox, int dim)
{
    if (ag_bs_pool_active())
        ag_box_release(dim, pbox);
    else
        ag_box_free(pbox, dim);
}

/* One span on knots 0 and 1, each end run sharing its knot; a knot that
 * cannot be allocated gives no spline at all. */
AG_SPLINE* ag_bs_new_raw(int dim, int ctype, int degree, int rat)
{
    return ag_bs_alloc_knots(dim, NULL, NULL, ctype, degree, 1, rat, 0, 1);
}

static int homogeneous_dim(int dim, int rat) { return dim + (rat ? 1 : 0); }

AG_SPLINE* ag_bs_pool_get(int degree, int rat, int dim, int ctype)
{
    int h = homogeneous_dim(dim, rat);
    AG_SPLINE* bs = NULL;
    if (degree >= 0 && degree <= MAX_DEGREE && h >= 0 && h <= MAX_HDIM) {
        ag_bs_pool_enter();
        AG_SPLINE_BUCKET* b = &ag_state.spline_pool[degree][h];
        if (ag_state.spline_pool_ready && b->head) {
            bs = b->head;
            b->head = bs->next;
            --b->count;
        }
        ag_bs_pool_leave();
    }
    if (!bs)
        return ag_bs_new_raw(dim, ctype, degree, rat);
    bs->next = bs->prev = bs;
    bs->rat = rat;
    bs->dim = dim;
    bs->ctype = ctype;
    bs->box = ag_box_new_empty(dim);
    bs->attributes = NULL;
    return bs;
}

AG_SPLINE* ag_bs_new(int degree, int rat, int ctype, int dim)
{
    AG_SPLINE* bs =
        ag_bs_pool_active() ? ag_bs_pool_get(degree, rat, dim, ctype) : ag_bs_new_raw(dim, ctype, degree, rat);
    if (!bs)
        return NULL;
    *bs->node0->t = 0.0;
    if (degree > 0)
        *bs->noden->t = 1.0;
    bs->node = bs->node0;
    return bs;
}

static void free_released(AG_SPLINE** pbs)
{
    (*pbs)->next = (*pbs)->prev = NULL;
    ag_free(pbs);
}

void ag_bs_pool_put(AG_SPLINE** pbs)
{
    if (!pbs || !*pbs)
        return;
    AG_SPLINE* bs = *pbs;
    int h = homogeneous_dim(bs->dim, bs->rat);
    ag_bs_pool_enter();
    /* Only one-span splines are kept: ag_bs_new hands them out again with
     * just their two end knots reset, so a spline left without them (its
     * making failed) is not kept. */
    int knots = bs->node0 && bs->node0->t && (bs->degree == 0 || (bs->noden && bs->noden->t));
    int keep = ready_spline_pool() && knots && bs->spans == 1 && bs->degree >= 0 && bs->degree <= MAX_DEGREE &&
               h <= MAX_HDIM && ag_state.spline_pool[bs->degree][h].count < SPLINES_PER_BUCKET;
    ag_bs_pool_leave();
    if (!keep) {
        free_released(pbs);
        return;
    }
    ag_attr_clear(&bs->attributes);
    ag_box_release_any(&bs->box, bs->dim);
    bs->dim = h;
    bs->rat = 0;
    bs->ctype = 0;
    bs->form = 0;
    ag_bs_pool_enter();
    AG_SPLINE_BUCKET* b = &ag_state.spline_pool[bs->degree][h];
    bs->prev = NULL;
    bs->next = b->head;
    b->head = bs;
    ++b->count;
    ag_bs_pool_leave();
    *pbs = NULL;
}

void ag_bs_release(AG_SPLINE** pbs)
{
    if (!pbs || !*pbs)
        return;
    if (ag_bs_pool_active())
        ag_bs_pool_put(pbs);
    else
        free_released(pbs);
    *pbs = NULL;
}

void* ag_scratch_alloc(AG_SCRATCH** head, size_t bytes)
{
    /* Through the kernel's allocate hook like every other request, so a
     * host's accounting and its refusals reach the scratch too. */
    AG_SCRATCH* block = ag_alloc(sizeof *block);
    if (!block)
        return NULL;
    block->bytes = bytes ? bytes : 1;
    block->data = ag_alloc(block->bytes);
    if (!block->data) {
        ag_dealloc((void**)&block, sizeof *block);
        return NULL;
    }
    block->next = *head;
    *head = block;
    return block->data;
}

void ag_scratch_release(AG_SCRATCH** head)
{
    while (head && *head) {
        AG_SCRATCH* block = *head;
        *head = block->next;
        ag_dealloc(&block->data, block->bytes);
        ag_dealloc((void**)&block, sizeof *block);
    }
}
