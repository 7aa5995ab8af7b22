/* The pool of one-span surfaces, bracketed by the kernel's pool hooks. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

enum { MAX_DEGREE = AG_POOL_MAX_DEGREE, MAX_HDIM = AG_POOL_MAX_HDIM, SURFACES_PER_BUCKET = 10 };

/* A pooled surface keeps its link in the box field. */
static AG_SURFACE* pool_link(const AG_SURFACE* srf) { return (AG_SURFACE*)(void*)srf->box; }

static void clear_surface_pool(void)
{
    for (int a = 0; a <= MAX_DEGREE; ++a)
        for (int b = 0; b <= MAX_DEGREE; ++b)
            for (int h = 0; h <= MAX_HDIM; ++h) {
                AG_SURFACE_BUCKET* bucket = &ag_state.surface_pool[a][b][h];
                while (bucket->head) {
                    AG_SURFACE* srf = bucket->head;
                    bucket->head = pool_link(srf);
                    srf->box = NULL;
                    ag_free(&srf);
                }
                bucket->count = 0;
            }
    ag_state.surface_pool_ready = 0;
}

/* Surfaces are kept only once the pool's cleanup is registered: without
 * it they would never be freed. 1 when ready. */
static int ready_surface_pool(void)
{
    if (ag_state.surface_pool_ready)
        return 1;
    memset(ag_state.surface_pool, 0, sizeof ag_state.surface_pool);
    if (ag_add_cleanup(clear_surface_pool) < 0)
        return 0;
    ag_state.surface_pool_ready = 1;
    return 1;
}

static int homogeneous_dim(int dim, int ratu, int ratv) { return dim + ((ratu || ratv) ? 1 : 0); }

static int poolable(int mu, int mv, int h)
{
    return mu >= 0 && mu <= MAX_DEGREE && mv >= 0 && mv <= MAX_DEGREE && h >= 0 && h <= MAX_HDIM;
}

AG_SURFACE* ag_srf_pool_get(int mu, int mv, int ratu, int ratv, int dim)
{
    int h = homogeneous_dim(dim, ratu, ratv);
    AG_SURFACE* srf = NULL;
    if (poolable(mu, mv, h)) {
        ag_bs_pool_enter();
        AG_SURFACE_BUCKET* bucket = &ag_state.surface_pool[mu][mv][h];
        if (ag_state.surface_pool_ready && bucket->head) {
            srf = bucket->head;
            bucket->head = pool_link(srf);
            --bucket->count;
        }
        ag_bs_pool_leave();
    }
    if (!srf)
        return ag_srf_alloc_unit(dim, 0, mu, mv, ratu, ratv, 0, 0);
    srf->box = ag_box_new_empty(dim);
    srf->ratu = ratu;
    srf->ratv = ratv;
    srf->dim = dim;
    srf->attr = NULL;
    srf->node = srf->node0;
    return srf;
}

AG_SURFACE* ag_srf_new(int mu, int mv, int ratu, int ratv, int dim)
{
    AG_SURFACE* srf = ag_bs_pool_active() ? ag_srf_pool_get(mu, mv, ratu, ratv, dim)
                                          : ag_srf_alloc_unit(dim, 0, mu, mv, ratu, ratv, 0, 0);
    if (!srf)
        return NULL;
    *srf->node0->u = 0.0;
    *srf->node0->v = 0.0;
    *srf->noden->u = 1.0;
    *srf->noden->v = 1.0;
    srf->node = srf->node0;
    return srf;
}

void ag_srf_pool_put(AG_SURFACE** psrf)
{
    if (!psrf || !*psrf)
        return;
    AG_SURFACE* srf = *psrf;
    int h = homogeneous_dim(srf->dim, srf->ratu, srf->ratv);
    ag_bs_pool_enter();
    /* ag_srf_new resets just the two domain corners, which moves every
     * knot only when both ends are clamped: only Bezier patches are kept. */
    int keep = ready_surface_pool() && ag_srf_is_bezier(srf) && poolable(srf->mu, srf->mv, h) &&
               ag_state.surface_pool[srf->mu][srf->mv][h].count < SURFACES_PER_BUCKET;
    ag_bs_pool_leave();
    if (!keep) {
        ag_free(psrf);
        return;
    }
    ag_attr_clear(&srf->attr);
    ag_box_release_any(&srf->box, srf->dim);
    srf->dim = h;
    srf->ratu = srf->ratv = 0;
    srf->stype = 0;
    srf->formu = srf->formv = 0;
    srf->poleu = srf->polev = 0;
    srf->node = NULL;
    ag_bs_pool_enter();
    AG_SURFACE_BUCKET* bucket = &ag_state.surface_pool[srf->mu][srf->mv][h];
    srf->box = (AG_BOX*)(void*)bucket->head;
    bucket->head = srf;
    ++bucket->count;
    ag_bs_pool_leave();
    *psrf = NULL;
}

void ag_srf_release(AG_SURFACE** psrf)
{
    if (!psrf || !*psrf)
        return;
    if (ag_bs_pool_active())
        ag_srf_pool_put(psrf);
    else
        ag_free(psrf);
    *psrf = NULL;
}
