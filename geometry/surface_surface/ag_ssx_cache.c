/* The entity-pair cache of the surface/surface boundary search: four
 * levels of rings sorted by knot-pointer keys, a cursor that remembers the
 * leaf found last, and the key normalisation for seams and poles. */
#include <string.h>

#include "geometry/ag_ssx_cache.h"

/* The first fields every level and the leaf share. */
typedef struct cache_rec {
    /* The record one level up, or the cache itself for level 1; ag_ssx_cache_path climbs these
       links from the cursor to compare keys. */
    void* up;
    /* The ring is circular, so the head, which has the smallest key, reaches the largest through
       prev. */
    struct cache_rec* prev;
    struct cache_rec* next;
    AG_SSX_KEY key;
} cache_rec;

AG_SSX_CACHE* ag_ssx_cache_new(void)
{
    AG_SSX_CACHE* c = ag_alloc(sizeof *c);
    if (c)
        c->first = NULL, c->cursor = NULL;
    return c;
}

/* Find or make in the sorted ring held at *phead. */
static cache_rec* find_or_make(void** phead, void* owner, AG_SSX_KEY key, int find_only, size_t size)
{
    /* A NULL result means "no such key" with find_only set, but a failed allocation without it. */
    cache_rec* h = *phead;
    cache_rec* after = NULL;
    if (h) {
        if (h->key == key)
            return h;
        if (h->prev->key == key)
            return h->prev;
        /* With keys 10, 20, 30: 35 goes after 30 at once, 25 walks to 20 and stops because 30 is
           larger, and 5 matches neither branch, so after stays NULL and marks a new head. */
        if (key > h->prev->key) {
            after = h->prev;
        } else if (key > h->key) {
            cache_rec* r = h;
            while (r->next != h && r->next->key <= key) {
                r = r->next;
                if (r->key == key)
                    return r;
            }
            after = r;
        }
    }
    if (find_only)
        return NULL;
    cache_rec* n = ag_alloc(size);
    if (!n)
        return NULL;
    /* Zeroing makes a new level's down read as an empty ring, which the next find_or_make and
       ring_free both rely on. */
    memset(n, 0, size);
    n->up = owner;
    n->key = key;
    if (!h) {
        n->next = n->prev = n;
        *phead = n;
        return n;
    }
    if (!after) /* smaller than every key: in front of the head */
        after = h->prev;
    /* A new smallest and a new largest key enter the same gap between last and head; only moving
       *phead below tells them apart. */
    n->prev = after;
    n->next = after->next;
    after->next->prev = n;
    after->next = n;
    if (key < h->key)
        *phead = n;
    return n;
}

AG_SSX_CACHE_LEVEL* ag_ssx_cache_level1(AG_SSX_CACHE* owner, AG_SSX_KEY key, int find_only)
{
    return (AG_SSX_CACHE_LEVEL*)find_or_make((void**)&owner->first, owner, key, find_only, sizeof(AG_SSX_CACHE_LEVEL));
}

AG_SSX_CACHE_LEVEL* ag_ssx_cache_level2(AG_SSX_CACHE_LEVEL* owner, AG_SSX_KEY key, int find_only)
{
    /* Levels 2 and 3 share one record type and hang from down, so one function serves both. */
    return (AG_SSX_CACHE_LEVEL*)find_or_make(&owner->down, owner, key, find_only, sizeof(AG_SSX_CACHE_LEVEL));
}

AG_SSX_CACHE_LEVEL* ag_ssx_cache_level3(AG_SSX_CACHE_LEVEL* owner, AG_SSX_KEY key, int find_only)
{
    return ag_ssx_cache_level2(owner, key, find_only);
}

AG_SSX_CACHE_LEAF* ag_ssx_cache_leaf(AG_SSX_KEY key, int find_only, AG_SSX_CACHE_LEVEL* owner)
{
    return (AG_SSX_CACHE_LEAF*)find_or_make(&owner->down, owner, key, find_only, sizeof(AG_SSX_CACHE_LEAF));
}

/* ---- Keys ------------------------------------------------------------------------------ */

static AG_SSX_KEY key_of(const double* knot) { return (AG_SSX_KEY)knot; }

void ag_ssx_corner_key(const AG_SNODE* start, const AG_SURFACE* srf, int index, AG_SSX_KEY* key1, AG_SSX_KEY* key2)
{
    /* Corners run round the span: 0 is (u, v), 1 the far u, 2 both far, 3 the far v. */
    const double* u = index == 1 || index == 2 ? start->unext->u : start->u;
    const double* v = index >= 2 ? start->vnext->v : start->v;
    const double *u0 = srf->node0->u, *v0 = srf->node0->v, *u1 = srf->noden->u, *v1 = srf->noden->v;
    /* Knots are compared by address, not by value. Folding the closing knot onto the first gives
       both sides of a seam one key, and it must come before the pole tests, which look at the
       folded knots. */
    if (u == u1 && srf->formu > 0)
        u = u0;
    if (v == v1 && srf->formv > 0)
        v = v0;
    /* A pole's whole side is one point, so the coordinate along it is replaced by its first knot.
       With formu 1 and polev 3, a corner at (u1, v1) first folds to (u0, v1), the key every other
       corner on that pole gets too. */
    if ((u == u0 && (srf->poleu & 1)) || (v == v0 && (srf->polev & 1))) {
        u = u0;
        v = v0;
    } else if (u == u1 && (srf->poleu & 2)) {
        v = v0;
    } else if (v == v1 && (srf->polev & 2)) {
        u = u0;
    }
    *key1 = key_of(u);
    *key2 = key_of(v);
}

void ag_ssx_edge_key(const AG_SNODE* start, const AG_SURFACE* srf, int index, AG_SSX_KEY* key1, AG_SSX_KEY* key2,
                     int* dir)
{
    const double* u = index == 1 ? start->unext->u : start->u;
    const double* v = index == 2 ? start->vnext->v : start->v;
    const double *u0 = srf->node0->u, *v0 = srf->node0->v, *u1 = srf->noden->u, *v1 = srf->noden->v;
    int along_v = index == 1 || index == 3;
    /* Edge 1 lies at the span's far u and edge 2 at its far v, so these are the ones that can
       reach the closing knot. */
    if (index == 1 && u == u1 && srf->formu > 0)
        u = u0;
    if (index == 2 && v == v1 && srf->formv > 0)
        v = v0;
    /* An edge lying on a pole has no length, and all spans along that pole share the key with v0. */
    if (along_v && ((u == u0 && (srf->poleu & 1)) || (u == u1 && (srf->poleu & 2))))
        v = v0;
    if (!along_v && ((v == v0 && (srf->polev & 1)) || (v == v1 && (srf->polev & 2))))
        u = u0;
    *key1 = key_of(u);
    *key2 = key_of(v);
    if (dir)
        *dir = along_v;
}

/* The keys leave out the kind of entity and the edge direction: away from seams and poles, corner
   0, edges 0 and 3 and the face of one node all give the same pair and so share a leaf. */
static void entity_keys(const AG_XSS_BOX_NODE* leaf, const AG_SURFACE* srf, int mode, int index, AG_SSX_KEY* k)
{
    if (mode == 0)
        ag_ssx_corner_key(leaf->node, srf, index, &k[0], &k[1]);
    else if (mode == 1)
        ag_ssx_edge_key(leaf->node, srf, index, &k[0], &k[1], NULL);
    else
        k[0] = key_of(leaf->node->u), k[1] = key_of(leaf->node->v);
}

/* The answer is left in cache->cursor. Surface A's two keys choose levels 1 and 2, surface B's
   choose level 3 and the leaf, so swapping the surfaces leads to another path. */
void ag_ssx_cache_path(AG_SSX_CACHE_REQ* req, int modeA, int indexA, AG_SURFACE* srfA, int find_only)
{
    AG_SSX_KEY k[4];
    entity_keys(req->leafA, srfA, modeA, indexA, &k[0]);
    entity_keys(req->leafB, req->srfB, req->modeB, req->indexB, &k[2]);
    AG_SSX_CACHE* cache = req->cache;
    AG_SSX_CACHE_LEAF* cur = cache->cursor;
    AG_SSX_CACHE_LEVEL *l1 = NULL, *l2 = NULL, *l3 = NULL;
    if (cur) {
        AG_SSX_CACHE_LEVEL* c3 = cur->up;
        AG_SSX_CACHE_LEVEL* c2 = c3->up;
        AG_SSX_CACHE_LEVEL* c1 = c2->up;
        /* Levels are reused only as far as the keys agree from the top, since a lower record
           belongs to its owner's ring alone. With the cursor at (a, b, c, d), a request for (a, b,
           e, f) keeps l1 and l2 and searches from level 3. */
        if (c1->key == k[0]) {
            l1 = c1;
            if (c2->key == k[1]) {
                l2 = c2;
                if (c3->key == k[2]) {
                    l3 = c3;
                    if (cur->key == k[3])
                        return;
                }
            }
        }
    } else if (find_only) {
        return;
    }
    if (!l1)
        l1 = ag_ssx_cache_level1(cache, k[0], find_only);
    if (l1 && !l2)
        l2 = ag_ssx_cache_level2(l1, k[1], find_only);
    if (l2 && !l3)
        l3 = ag_ssx_cache_level3(l2, k[2], find_only);
    /* A miss or a failed allocation at any level clears the cursor, so the next search starts from
       the top. */
    cache->cursor = l3 ? ag_ssx_cache_leaf(k[3], find_only, l3) : NULL;
}

AG_SSX_CACHE_LEAF* ag_ssx_cache_find(AG_SSX_CACHE_REQ* req, int modeA, int indexA, AG_SURFACE* srfA)
{
    AG_SSX_CACHE* cache = req->cache;
    /* Without a cursor, ag_ssx_cache_path in find-only mode returns at once, so that case is
       searched from the top below. The leaf returned still belongs to the cache. */
    if (cache->cursor) {
        ag_ssx_cache_path(req, modeA, indexA, srfA, 1);
        return cache->cursor;
    }
    AG_SSX_KEY k[4];
    entity_keys(req->leafA, srfA, modeA, indexA, &k[0]);
    entity_keys(req->leafB, req->srfB, req->modeB, req->indexB, &k[2]);
    AG_SSX_CACHE_LEVEL* l1 = cache->first ? ag_ssx_cache_level1(cache, k[0], 1) : NULL;
    AG_SSX_CACHE_LEVEL* l2 = l1 ? ag_ssx_cache_level2(l1, k[1], 1) : NULL;
    AG_SSX_CACHE_LEVEL* l3 = l2 ? ag_ssx_cache_level3(l2, k[2], 1) : NULL;
    cache->cursor = l3 ? ag_ssx_cache_leaf(k[3], 1, l3) : NULL;
    return cache->cursor;
}

/* ---- Copies and swaps ---------------------------------------------------------------------- */

void ag_ccxd_ring_swap(AG_CCXD* ring)
{
    /* Exchanges the roles of the two curves in place; a second call restores the ring. Links and
       order stay as they were. */
    for (AG_CCXD* p = ring; p; p = p->next == ring ? NULL : p->next) {
        double s = p->s, A[3];
        p->s = p->t;
        p->t = s;
        memcpy(A, p->A, sizeof A);
        memcpy(p->A, p->B, sizeof A);
        memcpy(p->B, A, sizeof A);
        int k = p->at_s_knot;
        p->at_s_knot = p->at_t_knot;
        p->at_t_knot = k;
    }
}

void ag_bs_near_copy(AG_PONCRV* to, const AG_PONCRV* from) { *to = *from; }

void ag_srf_pt_report_copy(const AG_SRF_PT_REPORT* from, AG_SRF_PT_REPORT* to)
{
    to->on_u_iso = from->on_u_iso;
    to->u_iso = from->u_iso;
    /* The near record is copied only when its flag is set; otherwise the target keeps its former
       u_iso_near, which must not be read without checking on_u_iso. */
    if (from->on_u_iso)
        to->u_iso_near = from->u_iso_near;
    to->on_v_iso = from->on_v_iso;
    to->v_iso = from->v_iso;
    if (from->on_v_iso)
        to->v_iso_near = from->v_iso_near;
    to->on_srf = from->on_srf;
    memcpy(to->uv, from->uv, sizeof to->uv);
    memcpy(to->S, from->S, sizeof to->S);
    to->dist = from->dist;
}

/* ---- Freeing ------------------------------------------------------------------------------- */

static void leaf_free(AG_SSX_CACHE_LEAF* lf)
{
    ag_dealloc((void**)&lf->cp_report, sizeof(AG_SRF_PT_REPORT));
    ag_dealloc((void**)&lf->pc_report, sizeof(AG_SRF_PT_REPORT));
    for (int i = 0; i < 2; ++i) {
        ag_dealloc((void**)&lf->ce_near[i], sizeof(AG_PONCRV));
        ag_dealloc((void**)&lf->ec_near[i], sizeof(AG_PONCRV));
    }
    for (int i = 0; i < 4; ++i) {
        ag_ccxd_ring_free(&lf->ee[i]);
        ag_ccxd_ring_free(&lf->ee_swapped[i]);
    }
    ag_dealloc((void**)&lf, sizeof *lf);
}

/* Frees the ring at head; depth 1..3 for levels (their rings below go
 * first), 4 for leaves. */
static void ring_free(void* head, int depth)
{
    cache_rec* h = head;
    if (!h)
        return;
    /* Opening the ring into a NULL-ended list lets the loop finish without comparing against a
       head already freed. */
    h->prev->next = NULL;
    for (cache_rec* r = h; r;) {
        cache_rec* next = r->next;
        if (depth == 4) {
            leaf_free((AG_SSX_CACHE_LEAF*)r);
        } else {
            AG_SSX_CACHE_LEVEL* l = (AG_SSX_CACHE_LEVEL*)r;
            /* The level's own ring goes first, while down can still be read; from depth 3 this
               call reaches the leaves at depth 4. */
            ring_free(l->down, depth + 1);
            ag_dealloc((void**)&l, sizeof *l);
        }
        r = next;
    }
}

void ag_ssx_cache_free(AG_SSX_CACHE** pcache)
{
    if (!pcache || !*pcache)
        return;
    /* The cursor only borrows a leaf from these rings, so it needs no freeing of its own. */
    ring_free((*pcache)->first, 1);
    ag_dealloc((void**)pcache, sizeof(AG_SSX_CACHE));
}
