/* Further edits of a curve's ring: joining curves whose ends meet, choosing
 * the first spline, stepping span by span across splines, and gathering the
 * curves of a list into one curve. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

int ag_crv_end_pt_rc(AG_CURVE* crv, int end, double* P) { return ag_crv_end_pt(crv, end, P); }

static int meet(const double* a, const double* b, int dim) { return ag_v_dist2(a, b, dim) <= ag_tol.dist2; }

AG_CURVE* ag_crv_join_at_ends(AG_CURVE** pa, AG_CURVE** pb)
{
    if (!pa || !pb || !*pa || !*pb)
        return NULL;
    AG_CURVE *a = *pa, *b = *pb;
    int dim = a->dim;
    if (dim != b->dim || dim > AG_MAX_DIM)
        return NULL;
    double a0[AG_MAX_DIM], a1[AG_MAX_DIM], b0[AG_MAX_DIM], b1[AG_MAX_DIM];
    if (ag_crv_end_pt(a, 0, a0) != 0 || ag_crv_end_pt(a, 1, a1) != 0 || ag_crv_end_pt(b, 0, b0) != 0 ||
        ag_crv_end_pt(b, 1, b1) != 0)
        return NULL;
    AG_CURVE *joined, *emptied;
    if (meet(a1, b0, dim)) {
        joined = ag_crv_join(a, b), emptied = b;
    } else if (meet(a1, b1, dim)) {
        ag_crv_reverse(b);
        joined = ag_crv_join(a, b), emptied = b;
    } else if (meet(a0, b1, dim)) {
        joined = ag_crv_join(b, a), emptied = a;
    } else if (meet(a0, b0, dim)) {
        ag_crv_reverse(b);
        joined = ag_crv_join(b, a), emptied = a;
    } else {
        return NULL;
    }
    ag_free(&emptied);
    *pa = *pb = NULL;
    return joined;
}

int ag_crv_start_at_min_param(AG_CURVE* crv)
{
    if (!crv || !crv->bs0 || crv->nbs < 2 || ag_crv_form(crv) < 0)
        return 0;
    AG_SPLINE *best = crv->bs0, *q = crv->bs0->next;
    for (int i = 1; i < crv->nbs; ++i, q = q->next)
        if (ag_knot(q->node0) < ag_knot(best->node0))
            best = q;
    if (best == crv->bs0)
        return 0;
    crv->bs0 = best;
    return 1;
}

/* The start node of the next span of non-zero length after `node`, or null
 * past the last span. */
static AG_CNODE* next_span(AG_SPLINE* bs, AG_CNODE* node)
{
    for (AG_CNODE* q = node->next; q && q != bs->noden; q = q->next)
        if (q->t != q->next->t)
            return q;
    return NULL;
}

static AG_CNODE* prev_span(AG_SPLINE* bs, AG_CNODE* node)
{
    for (AG_CNODE* q = node->prev; q; q = q->prev) {
        if (q->t != q->next->t)
            return q;
        if (q == bs->node0)
            break;
    }
    return NULL;
}

static AG_CNODE* last_span(AG_SPLINE* bs)
{
    AG_CNODE* q = bs->noden->prev;
    while (q != bs->node0 && q->t == q->next->t)
        q = q->prev;
    return q;
}

int ag_crv_next_span(AG_CURVE* crv, AG_SPLINE** pbs, AG_CNODE** pnode)
{
    *pbs = NULL;
    *pnode = NULL;
    if (!crv || !crv->bs0)
        return 0;
    AG_SPLINE* bs = crv->bs ? crv->bs : crv->bs0;
    AG_CNODE* node = bs->node ? bs->node : bs->node0;
    AG_CNODE* n = next_span(bs, node);
    if (!n) {
        if (bs == crv->bs0->prev && ag_crv_form(crv) == 0)
            return 0;
        bs = bs->next;
        n = bs->node0;
    }
    *pbs = bs;
    *pnode = n;
    return 1;
}

int ag_crv_prev_span(AG_CURVE* crv, AG_SPLINE** pbs, AG_CNODE** pnode)
{
    *pbs = NULL;
    *pnode = NULL;
    if (!crv || !crv->bs0)
        return 0;
    AG_SPLINE* bs = crv->bs ? crv->bs : crv->bs0;
    AG_CNODE* node = bs->node ? bs->node : bs->node0;
    AG_CNODE* n = node == bs->node0 ? NULL : prev_span(bs, node);
    if (!n) {
        if (bs == crv->bs0 && ag_crv_form(crv) == 0)
            return 0;
        bs = bs->prev;
        n = last_span(bs);
    }
    *pbs = bs;
    *pnode = n;
    return 1;
}

AG_CURVE* ag_crvs_list_to_crv(AG_CRVS_LIST* list)
{
    if (!list || !list->crvs0 || list->n <= 0)
        return NULL;
    AG_CURVE* crv = ag_crv_new(list->crvs0->crv ? list->crvs0->crv->dim : 0);
    if (!crv)
        return NULL; /* the list stays as it was */
    for (AG_CRVS* link = list->crvs0; link;) {
        AG_CRVS* next = link->next;
        AG_CURVE* c = link->crv;
        if (c && c->bs0) {
            AG_SPLINE* first = c->bs0;
            c->bs0 = c->bs = NULL;
            c->nbs = 0;
            ag_crv_append_bs(crv, first);
        }
        ag_free(&c);
        ag_dealloc((void**)&link, sizeof *link);
        link = next;
    }
    list->crvs0 = list->crvs = NULL;
    list->n = 0;
    return crv;
}

/* Takes a spline out of the curve's ring, leaving it a ring of its own. */
static void detach(AG_CURVE* crv, AG_SPLINE* bs)
{
    if (bs->next == bs) {
        crv->bs0 = crv->bs = NULL;
    } else {
        if (crv->bs0 == bs)
            crv->bs0 = bs->next;
        if (crv->bs == bs)
            crv->bs = crv->bs0;
        bs->prev->next = bs->next;
        bs->next->prev = bs->prev;
        bs->next = bs->prev = bs;
    }
    --crv->nbs;
}

/* Links a lone spline in before `at` in its ring. */
static void link_before(AG_SPLINE* bs, AG_SPLINE* at)
{
    bs->next = at;
    bs->prev = at->prev;
    at->prev->next = bs;
    at->prev = bs;
}

/* 0, or -1 when the joins were refused (the chain whole, unjoined). */
static int finish_chain(AG_CURVE* chain, double t, int join)
{
    chain->bs = chain->bs0;
    if (join && ag_crv_join_splines(t, chain) == AG_CRV_JOIN_REFUSED)
        return -1;
    if (!join)
        ag_crv_set_start_param(t, chain);
    chain->form = -2;
    return 0;
}

/* Appends crv to the list; a link that cannot be allocated frees crv. 1
 * when appended. */
static int append_or_free(AG_CRVS_LIST* list, AG_CURVE* crv)
{
    if (ag_crvs_list_append(list, crv))
        return 1;
    void* p = crv;
    ag_free(&p);
    return 0;
}

AG_CRVS_LIST* ag_crv_split_chains(double t, AG_CURVE* crv, int join, double tol, AG_CRVS_LIST** plist)
{
    if (!crv || !crv->bs0 || !plist)
        return NULL;
    /* An end that cannot be evaluated (heard from the form) would pass the
     * curve over as one chain whose ends were never read. */
    int form = ag_crv_form(crv);
    if (form == -2)
        return NULL;
    if (!*plist)
        *plist = ag_crvs_list_new(NULL);
    AG_CRVS_LIST* list = *plist;
    if (!list)
        return NULL;
    int dim = crv->dim;
    if (form != -1 || crv->nbs == 1 || dim > AG_MAX_DIM) {
        /* One chain already: its splines move over whole, as they do one
         * by one below, and crv is left empty for its owner to free. */
        AG_CURVE* chain = ag_crv_new(dim);
        if (!chain)
            return NULL;
        chain->form = crv->form;
        chain->nbs = crv->nbs;
        chain->bs0 = chain->bs = crv->bs0;
        crv->bs0 = crv->bs = NULL;
        crv->nbs = 0;
        if (crv->box && ag_box_is_set(crv->box)) {
            AG_BOX* box = chain->box;
            chain->box = crv->box;
            crv->box = box;
        }
        if (finish_chain(chain, t, join) != 0) {
            void* p = chain;
            ag_free(&p);
            return NULL;
        }
        return append_or_free(list, chain) ? list : NULL;
    }
    /* Ends meet within the caller's tolerance, and never closer than the
     * kernel's point tolerance: a fixed reach would join curves that the
     * caller's answer keeps apart. */
    const double reach = fmax(tol, ag_tol.dist), near2 = reach * reach;
    while (crv->bs0) {
        AG_SPLINE* first = crv->bs0;
        detach(crv, first);
        AG_CURVE* chain = ag_crv_new(dim);
        if (!chain) {
            /* The splines not yet taken stay with crv, which its owner frees. */
            ag_bs_free((void**)&first);
            return NULL;
        }
        chain->bs0 = chain->bs = first;
        chain->nbs = 1;
        if (!append_or_free(list, chain))
            return NULL;
        int moved = 1;
        while (moved && crv->bs0) {
            moved = 0;
            double cs[AG_MAX_DIM], ce[AG_MAX_DIM], s[AG_MAX_DIM], e[AG_MAX_DIM];
            /* An end that cannot be evaluated would pass for one that meets
             * nothing: the chains fail instead. */
            if (ag_bs_end_pt(chain->bs0, 0, cs) != 0 || ag_bs_end_pt(chain->bs0->prev, 1, ce) != 0)
                return NULL;
            AG_SPLINE* q = crv->bs0;
            for (int i = 0, n = crv->nbs; i < n; ++i, q = q->next) {
                if (ag_bs_end_pt(q, 0, s) != 0 || ag_bs_end_pt(q, 1, e) != 0)
                    return NULL;
                if (ag_v_dist2(s, ce, dim) <= near2) {
                    detach(crv, q);
                    link_before(q, chain->bs0); /* after the chain's last spline */
                    ++chain->nbs;
                    moved = 1;
                    break;
                }
                if (ag_v_dist2(e, cs, dim) <= near2) {
                    detach(crv, q);
                    link_before(q, chain->bs0);
                    chain->bs0 = q;
                    ++chain->nbs;
                    moved = 1;
                    break;
                }
            }
        }
        if (finish_chain(chain, t, join) != 0)
            return NULL;
    }
    crv->nbs = 0;
    return list;
}
