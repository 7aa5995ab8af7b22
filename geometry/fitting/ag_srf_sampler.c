/* A walk over a surface's spans of nonzero size, a grid of sub-steps per
 * span (or along one domain edge), placing the smoothing samples of the
 * surface fits; walks may nest, an inner one giving back the outer one's
 * place when it ends. */
#include "geometry/ag_fit.h"
#include "geometry/ag_surface.h"

enum { GRID = 1, EDGE_VMIN = 10, EDGE_UMAX = 11, EDGE_VMAX = 12, EDGE_UMIN = 13 };

static int walks_u(int kind) { return kind == GRID || kind == EDGE_VMIN || kind == EDGE_VMAX; }
static int walks_v(int kind) { return kind == GRID || kind == EDGE_UMAX || kind == EDGE_UMIN; }

/* The next span start of nonzero length along u (v) after q, or null. */
static AG_SNODE* next_u(AG_SNODE* q, double end)
{
    for (q = q->unext; q && q->unext && *q->u < end; q = q->unext)
        if (*q->unext->u > *q->u)
            return q;
    return NULL;
}

static AG_SNODE* next_v(AG_SNODE* q, double end)
{
    for (q = q->vnext; q && q->vnext && *q->v < end; q = q->vnext)
        if (*q->vnext->v > *q->v)
            return q;
    return NULL;
}

static AG_SNODE* first_u(AG_SNODE* q, double end) { return *q->unext->u > *q->u ? q : next_u(q, end); }
static AG_SNODE* first_v(AG_SNODE* q, double end) { return *q->vnext->v > *q->v ? q : next_v(q, end); }

/* Sub-steps of the current spans; the sample at the centre of the first. */
static void start_cell(AG_SRF_SAMPLER* w, AG_SRF_SAMPLER_LEVEL* l)
{
    l->cu = l->cv = 0;
    if (walks_u(l->kind)) {
        l->du = (*l->unode->unext->u - *l->unode->u) / l->ku;
        w->u = *l->unode->u + l->du / 2;
    }
    if (walks_v(l->kind)) {
        l->dv = (*l->vnode->vnext->v - *l->vnode->v) / l->kv;
        w->v = *l->vnode->v + l->dv / 2;
    }
}

static int per_span(int k, int degree, int spans, int distinct)
{
    if (k == 0)
        return (spans + degree - 1) / (distinct > 0 ? distinct : 1) + 1;
    return k < 0 ? degree - k : k;
}

int ag_srf_sampler_init(AG_SURFACE* srf, int ku, int kv, AG_SRF_SAMPLER* w, int kind)
{
    int nested = kind < 0, k = nested ? -kind : kind;
    if (!walks_u(k) && !walks_v(k))
        return -1;
    int depth = nested ? w->depth + 1 : 0;
    if (depth >= AG_SRF_SAMPLER_LEVELS)
        return -1;
    AG_SRF_SAMPLER_LEVEL* l = &w->level[depth];
    l->su = w->u;
    l->sv = w->v;
    w->depth = depth;
    l->kind = k;
    l->srf = srf;
    l->uend = srf->noden->u;
    l->vend = srf->noden->v;
    l->ku = per_span(ku, srf->mu, srf->nu, ag_srf_n_spans_u(srf));
    l->kv = per_span(kv, srf->mv, srf->nv, ag_srf_n_spans_v(srf));
    l->unode = first_u(srf->node0, *l->uend);
    l->vnode = first_v(srf->node0, *l->vend);
    l->fresh = 1;
    if (!walks_u(k))
        w->u = k == EDGE_UMAX ? *l->uend : *srf->node0->u;
    if (!walks_v(k))
        w->v = k == EDGE_VMAX ? *l->vend : *srf->node0->v;
    start_cell(w, l);
    return depth;
}

int ag_srf_sampler_next(AG_SRF_SAMPLER* w)
{
    AG_SRF_SAMPLER_LEVEL* l = &w->level[w->depth];
    if (l->fresh) {
        l->fresh = 0;
        return -1;
    }
    if (walks_u(l->kind) && ++l->cu < l->ku) {
        w->u += l->du;
        return 1;
    }
    if (l->kind == GRID && ++l->cv < l->kv) {
        l->cu = 0;
        w->u = *l->unode->u + l->du / 2;
        w->v += l->dv;
        return 1;
    }
    if (!walks_u(l->kind) && ++l->cv < l->kv) {
        w->v += l->dv;
        return 1;
    }
    /* The next span along the row, else the first of the next row. */
    AG_SNODE* u = walks_u(l->kind) ? next_u(l->unode, *l->uend) : NULL;
    if (u) {
        l->unode = u;
        start_cell(w, l);
        return -1;
    }
    AG_SNODE* v = walks_v(l->kind) ? next_v(l->vnode, *l->vend) : NULL;
    if (v) {
        l->vnode = v;
        if (walks_u(l->kind))
            l->unode = first_u(l->srf->node0, *l->uend);
        start_cell(w, l);
        return -1;
    }
    if (w->depth == 0)
        return 0;
    w->u = l->su;
    w->v = l->sv;
    --w->depth;
    return -2;
}
