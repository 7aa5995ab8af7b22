/* Rows and columns of a surface seen as splines without copying them: a
 * view's nodes borrow the surface's control points and knot doubles, so
 * the view is valid only while the surface is unchanged. */
#include "geometry/ag_surface_analytic.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

static AG_SNODE* step(AG_SNODE* nd, int along_u) { return along_u ? nd->unext : nd->vnext; }
static AG_SNODE* back(AG_SNODE* nd, int along_u) { return along_u ? nd->uprev : nd->vprev; }
static double* knot(const AG_SNODE* nd, int along_u) { return along_u ? nd->u : nd->v; }

static AG_SNODE* line_first(AG_SNODE* nd, int along_u)
{
    while (nd && back(nd, along_u))
        nd = back(nd, along_u);
    return nd;
}

static int line_count(AG_SNODE* nd, int along_u)
{
    int n = 0;
    for (nd = line_first(nd, along_u); nd; nd = step(nd, along_u))
        ++n;
    return n;
}

int ag_srf_n_nodes_dir(const AG_SURFACE* srf, int dir)
{
    return srf && srf->node ? line_count(srf->node, dir == 1) : 0;
}

double ag_box_max_extent(int n, const double* min, const double* max)
{
    double e = 0.0;
    for (int i = 0; i < n; ++i)
        if (max[i] - min[i] > e)
            e = max[i] - min[i];
    return e;
}

void ag_srf_iso_view(int dir, AG_SURFACE* srf, AG_SNODE* snode, AG_SPLINE_VIEW* view)
{
    int along_u = dir == 1;
    AG_SPLINE* bs = &view->bs;
    bs->type = AG_SPLINE_ID;
    bs->next = bs->prev = NULL;
    bs->ctype = AG_CIRCLE;
    bs->dim = 3;
    bs->degree = along_u ? srf->mu : srf->mv;
    bs->spans = along_u ? srf->nu : srf->nv;
    bs->rat = along_u ? srf->ratu : srf->ratv;
    bs->form = along_u ? srf->formu : srf->formv;
    bs->attributes = NULL;
    view->box.min = view->box_min;
    view->box.max = view->box_max;
    bs->box = &view->box;
    int n = 0;
    for (AG_SNODE* nd = line_first(snode, along_u); nd && n < view->capacity; nd = step(nd, along_u), ++n) {
        AG_CNODE* c = &view->nodes[n];
        c->prev = n > 0 ? &view->nodes[n - 1] : NULL;
        c->next = NULL;
        if (n > 0)
            view->nodes[n - 1].next = c;
        c->Pw = nd->Pw;
        c->t = knot(nd, along_u);
    }
    /* node0 ends the leading run of one knot, noden starts the trailing
     * one. */
    AG_CNODE* first = n > 0 ? &view->nodes[0] : NULL;
    AG_CNODE* last = n > 0 ? &view->nodes[n - 1] : NULL;
    bs->node0 = first;
    while (bs->node0 && bs->node0->next && bs->node0->next->t == bs->node0->t)
        bs->node0 = bs->node0->next;
    bs->noden = last;
    while (bs->noden && bs->noden->prev && bs->noden->prev->t == bs->noden->t)
        bs->noden = bs->noden->prev;
    bs->node = bs->node0;
    ag_bs_box_invalidate(bs);
    /* The box is a cache filled ahead: one that cannot be had now is left
     * unset, and the next request for it computes it again. */
    if (bs->node0)
        (void)ag_bs_box(bs);
}

int ag_view_conic_spans(AG_SRF_ARC_SPAN* arcs, AG_SPLINE_VIEW* view)
{
    int n = ag_bs_arc_spans(&view->bs, arcs);
    view->bs.node = view->bs.node0;
    return n;
}

int ag_srf_view_open(AG_SPLINE_VIEW* view, AG_SURFACE* srf, AG_SNODE* nd, int along_u)
{
    memset(view, 0, sizeof *view);
    int n = line_count(nd, along_u);
    if (n <= 0)
        return 0;
    if (!(view->nodes = ag_alloc(sizeof(AG_CNODE) * (size_t)n)))
        return -1;
    view->capacity = n;
    ag_srf_iso_view(along_u ? 1 : 2, srf, nd, view);
    return 1;
}

int ag_srf_view_over(AG_SPLINE_VIEW* view, AG_SURFACE* srf, AG_SNODE* nd, int along_u, AG_CNODE* room, int capacity)
{
    memset(view, 0, sizeof *view);
    int n = line_count(nd, along_u);
    if (n <= 0 || n > capacity)
        return 0;
    view->nodes = room;
    view->capacity = n;
    ag_srf_iso_view(along_u ? 1 : 2, srf, nd, view);
    return 1;
}

void ag_srf_view_close(AG_SPLINE_VIEW* view)
{
    if (view && view->nodes)
        ag_dealloc((void**)&view->nodes, sizeof(AG_CNODE) * (size_t)view->capacity);
    if (view)
        view->capacity = 0;
}
