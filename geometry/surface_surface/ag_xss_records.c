/* Makers and destructors of the surface/surface tracer's work records:
 * span-pair points, point segments, common-normal and inactive points, the
 * span-pair index, the vertex/edge tree and pole branches. */
#include <string.h>

#include "geometry/ag_ssx_cache.h"
#include "geometry/ag_xss_box_tree.h"
#include "geometry/ag_xss_work.h"
#include "geometry/surface_surface/ag_xss_internal.h"

/* ---- Span-pair points ---------------------------------------------------------------- */

AG_SSXD* ag_ssxd_add(AG_SSXD** ploop) { return ag_xss_ring_add(ploop, sizeof(AG_SSXD)); }

/* The links of the target are kept, so a point can be overwritten while it stays in its own ring. */
void ag_ssxd_copy(const AG_SSXD* from, AG_SSXD* to)
{
    AG_SSXD* next = to->next;
    AG_SSXD* prev = to->prev;
    *to = *from;
    to->next = next;
    to->prev = prev;
}

void ag_ssxd_loop_free(AG_SSXD** ploop)
{
    if (ploop)
        ag_xss_ring_free(ploop, sizeof(AG_SSXD), NULL);
}

int ag_ssxd_loop_has_vid(const AG_SSXD* loop, int V_id)
{
    for (const AG_SSXD* p = loop; p; p = p->next == loop ? NULL : p->next)
        if (p->V_id == V_id)
            return 1;
    return 0;
}

/* Moves the points with this id to a new ring in their old order and returns their number. For ids
   7, 3, 7 and V_id 7, all set gives 2 and leaves 3; all clear gives 1 and leaves 3, 7. Whatever
   *to held is dropped without being freed. */
int ag_ssxd_loop_take_vid(int V_id, int all, AG_SSXD** from, AG_SSXD** to)
{
    *to = NULL;
    int moved = 0;
    AG_SSXD* p = *from;
    while (p) {
        AG_SSXD* head = *from;
        /* Found before the unlinking, against the head as it is now: when the head leaves, the
           following member becomes the one that ends the walk. */
        AG_SSXD* next = p->next == head ? NULL : p->next;
        if (p->V_id == V_id) {
            AG_SSXD* after = ag_xss_ring_unlink(p);
            if (p == head)
                *from = after;
            /* Splicing cannot fail; the head stays in the pointer passed. */
            (void)ag_ssxd_loop_append(to, p);
            ++moved;
            if (!all)
                break;
        }
        p = next;
    }
    return moved;
}

/* ---- Point segments -------------------------------------------------------------------- */

AG_PSEG* ag_pseg_new(AG_PSEG* head, AG_SSXD* ssxd0, AG_SSXD* ssxd1, int lhsA, int rhsA, int lhsB, int rhsB)
{
    /* The ring is extended through a local copy, so the caller's head does not change. With a null
       head the caller must store the returned segment as the new one. */
    AG_PSEG* loop = head;
    AG_PSEG* seg = ag_xss_ring_add(&loop, sizeof(AG_PSEG));
    if (!seg)
        return NULL;
    /* From here the segment owns the ring of points, which is freed through ssxd0 alone; ssxd1
       must therefore be a member of the same ring. If the allocation failed, the points stay with
       the caller. */
    seg->ssxd0 = ssxd0;
    seg->ssxd1 = ssxd1;
    seg->lhsA = lhsA;
    seg->rhsA = rhsA;
    seg->lhsB = lhsB;
    seg->rhsB = rhsB;
    return seg;
}

/* Frees one segment with its points. The ring's head is not adjusted, so a caller deleting the
   head needs the next member beforehand if others remain. */
void ag_pseg_delete(AG_PSEG** pseg)
{
    if (!pseg || !*pseg)
        return;
    /* The record goes; the member after it is not needed. */
    (void)ag_xss_ring_unlink(*pseg);
    ag_ssxd_loop_free(&(*pseg)->ssxd0);
    ag_dealloc((void**)pseg, sizeof(AG_PSEG));
}

static void pseg_contents_free(void* rec) { ag_ssxd_loop_free(&((AG_PSEG*)rec)->ssxd0); }

void ag_pseg_loop_free(AG_PSEG** ploop)
{
    if (ploop)
        ag_xss_ring_free(ploop, sizeof(AG_PSEG), pseg_contents_free);
}

int ag_pseg_finished(const AG_PSEG* seg)
{
    const AG_SSXD* s = seg ? seg->ssxd0 : NULL;
    const AG_SSXD* e = seg ? seg->ssxd1 : NULL;
    if (!s || !e)
        return 0;
    /* Finished means that both ends carry the same vertex id, or that the start has code -2 and
       the end 2. A segment of a single point has the same id at both ends and so passes. */
    return s->V_id == e->V_id || (s->s_e_i == -2 && e->s_e_i == 2);
}

/* ---- Common-normal points ------------------------------------------------------------- */

AG_CNORM* ag_cnorm_add(AG_CNORM** ploop)
{
    AG_CNORM* cn = ag_xss_ring_add(ploop, sizeof(AG_CNORM));
    if (cn) {
        /* Marks the id and distance as not yet set; a real distance is never negative. */
        cn->V_id = -1;
        cn->dist = -1.0;
    }
    return cn;
}

/* The box has no extent: min and max are both the given point. */
static AG_BOX* point_box(const double* uv)
{
    AG_BOX* box = ag_box_new(2);
    if (box) {
        ag_v_copy(uv, box->min, 2);
        ag_v_copy(uv, box->max, 2);
    }
    return box;
}

/* Existing boxes are kept. A failed allocation leaves the pointer null without a report, so users
   must test it. */
void ag_cnorm_uvboxes(AG_CNORM* cn)
{
    if (!cn->uvboxa)
        cn->uvboxa = point_box(cn->pVa);
    if (!cn->uvboxb)
        cn->uvboxb = point_box(cn->pVb);
}

/* Copies everything but the ring links. The source is not const, because its boxes are made here
   if it has none. */
void ag_cnorm_copy(AG_CNORM* from, AG_CNORM* to)
{
    to->V_id = from->V_id;
    ag_v_copy(from->Va, to->Va, 3);
    ag_v_copy(from->Vb, to->Vb, 3);
    ag_v_copy(from->Na, to->Na, 3);
    ag_v_copy(from->Nb, to->Nb, 3);
    ag_v_copy(from->pVa, to->pVa, 2);
    ag_v_copy(from->pVb, to->pVb, 2);
    ag_v_copy(from->uva, to->uva, 2);
    ag_v_copy(from->uvb, to->uvb, 2);
    to->samedir = from->samedir;
    to->dist = from->dist;
    /* Each point needs boxes of its own, since cnorm_boxes_free releases them per point and a
       shared one would be freed twice. This comes after the parameters are copied because new
       boxes are built from them. */
    ag_cnorm_uvboxes(from);
    ag_cnorm_uvboxes(to);
    if (from->uvboxa && to->uvboxa)
        ag_box_copy(from->uvboxa, to->uvboxa, 2);
    if (from->uvboxb && to->uvboxb)
        ag_box_copy(from->uvboxb, to->uvboxb, 2);
}

static void cnorm_boxes_free(void* rec)
{
    AG_CNORM* cn = rec;
    ag_box_free(&cn->uvboxa, 2);
    ag_box_free(&cn->uvboxb, 2);
}

void ag_cnorm_loop_free(AG_CNORM** ploop)
{
    if (ploop)
        ag_xss_ring_free(ploop, sizeof(AG_CNORM), cnorm_boxes_free);
}

void ag_ipt_loop_free(AG_IPT** ploop)
{
    if (ploop)
        ag_xss_ring_free(ploop, sizeof(AG_IPT), NULL);
}

/* ---- Span-pair index ------------------------------------------------------------------ */

/* -1, 0, 1 by the node's u knot, then its v knot. */
static int node_cmp_uv(const AG_SNODE* a, const AG_SNODE* b)
{
    /* Knot values are compared exactly, so two different nodes can compare equal. */
    if (*a->u != *b->u)
        return *a->u < *b->u ? -1 : 1;
    if (*a->v != *b->v)
        return *a->v < *b->v ? -1 : 1;
    return 0;
}

/* The member of the ring whose node is nd, or null with *before the member
 * a new one goes in front of (null: at the end). Every ring here begins
 * next, prev, owner, node. */
typedef struct node_rec {
    struct node_rec* next;
    struct node_rec* prev;
    void* owner;
    AG_SNODE* node;
} node_rec;

static node_rec* find_ordered(node_rec* head, AG_SNODE* nd, node_rec** before)
{
    *before = NULL;
    /* The ring is sorted, so the search stops at the first larger node. With u knots 0, 1 and 3,
       looking for 2 stops at 3 and returns that record in before. Nodes with equal knots but
       another address are passed over, and a new one goes after them. */
    for (node_rec* r = head; r; r = r->next == head ? NULL : r->next) {
        int c = node_cmp_uv(r->node, nd);
        if (c == 0 && r->node == nd)
            return r;
        if (c > 0) {
            *before = r;
            return NULL;
        }
    }
    return NULL;
}

/* A zeroed record linked in its ordered place; the head moves to it when
 * it goes first. */
static node_rec* insert_ordered(node_rec** phead, node_rec* before, size_t size, void* owner, AG_SNODE* nd)
{
    node_rec* r = before ? ag_ring_insert_new(before, NULL, size) : ag_xss_ring_add(phead, size);
    if (!r)
        return NULL;
    if (before) {
        /* The record made in front of another is cleared here, so its links are saved around the
           memset; otherwise the ring would be broken. */
        node_rec* next = r->next;
        node_rec* prev = r->prev;
        memset(r, 0, size);
        r->next = next;
        r->prev = prev;
        /* The ring order starts at the head, so a record placed before the old head must become
           the head. */
        if (before == *phead)
            *phead = r;
    }
    r->owner = owner;
    r->node = nd;
    return r;
}

/* Finds the pair or makes it, in two levels: a record for the span of A, and under it one for the
   span of B. The pair stays the property of bispan, and its owner leads back to the record of A.
   Null means an allocation failed; a new record of A then stays, with no pairs, and is found by
   the next call. */
AG_SPANPAIR* ag_xss_spanpair_get(AG_XSS_BISPAN* bispan, AG_SNODE* nodeA, AG_SNODE* nodeB)
{
    node_rec* before;
    node_rec** heads = (node_rec**)&bispan->nodeA;
    AG_SPANA* spa = (AG_SPANA*)find_ordered(*heads, nodeA, &before);
    if (!spa)
        spa = (AG_SPANA*)insert_ordered(heads, before, sizeof(AG_SPANA), bispan, nodeA);
    if (!spa)
        return NULL;
    node_rec** pairs = (node_rec**)&spa->pairs;
    AG_SPANPAIR* sp = (AG_SPANPAIR*)find_ordered(*pairs, nodeB, &before);
    if (!sp)
        sp = (AG_SPANPAIR*)insert_ordered(pairs, before, sizeof(AG_SPANPAIR), spa, nodeB);
    return sp;
}

static void spanpair_contents_free(void* rec)
{
    AG_SPANPAIR* sp = rec;
    ag_ssxd_loop_free(&sp->ssxd);
    ag_cnorm_loop_free(&sp->cnorm);
    ag_ipt_loop_free(&sp->ipt);
}

static void spana_contents_free(void* rec)
{
    ag_xss_ring_free(&((AG_SPANA*)rec)->pairs, sizeof(AG_SPANPAIR), spanpair_contents_free);
}

/* Made once and then reused. The state is 0 when the pair has a kind and its number is 0, and -1
   otherwise. */
AG_XSS_GCNORM* ag_xss_gcnorm_init(AG_XSS_BISPAN* bispan)
{
    if (bispan->gcnorm)
        return bispan->gcnorm;
    AG_XSS_GCNORM* g = ag_alloc(sizeof *g);
    if (!g)
        return NULL;
    /* The same pairs as the marching code's closed-form kinds. */
    AG_SSX_PAIR pair = {bispan->srfA, bispan->srfB, NULL};
    AG_SSX_KIND* kind = ag_ssx_pair_kind(&pair);
    g->state = kind && kind->kind == 0 ? 0 : -1;
    g->loop = NULL;
    /* The kind was needed only for the state, so it must be read before this point. */
    ag_ssx_pair_free(&pair.kind);
    bispan->gcnorm = g;
    return g;
}

/* Frees what the record holds, but neither the record itself nor the two surfaces. The span index
   goes first, with each record of A taking its pairs and their points along. */
void ag_xss_bispan_free(AG_XSS_BISPAN* bispan)
{
    if (!bispan)
        return;
    ag_xss_ring_free(&bispan->nodeA, sizeof(AG_SPANA), spana_contents_free);
    ag_xss_box_tree_free(&bispan->treeA);
    ag_xss_box_tree_free(&bispan->treeB);
    ag_ve_free(&bispan->ve);
    ag_ssxd_loop_free(&bispan->undistributed);
    ag_ssx_cache_free(&bispan->cache);
    if (bispan->gcnorm) {
        ag_cnorm_loop_free(&bispan->gcnorm->loop);
        ag_dealloc((void**)&bispan->gcnorm, sizeof(AG_XSS_GCNORM));
    }
}

/* ---- Vertex/edge tree ------------------------------------------------------------------- */

int ag_ve_code(const AG_VE_VB* vb, int shift) { return (vb->flags >> shift) & 3; }

static void vb_contents_free(void* rec)
{
    AG_VE_VB* vb = rec;
    ag_dealloc((void**)&vb->VAonSB, sizeof(AG_PONSRF));
    ag_dealloc((void**)&vb->VBonSA, sizeof(AG_PONSRF));
    /* Both vertices and both edges of each side have their own slot, so every index combination is
       released. */
    for (int i = 0; i < 2; ++i) {
        ag_dealloc((void**)&vb->VAonEB[i], sizeof(AG_PONCRV));
        ag_dealloc((void**)&vb->VBonEA[i], sizeof(AG_PONCRV));
        for (int j = 0; j < 2; ++j) {
            ag_ccxd_ring_free(&vb->EAxEB[i][j]);
            ag_ccxd_ring_free(&vb->EBxEA[i][j]);
        }
    }
}

static void ub_contents_free(void* rec)
{
    /* The lowest level of nodes: its members are AG_VE_VB records, not AG_VE_NODE, so size and
       release function differ from the levels above. */
    ag_xss_ring_free(&((AG_VE_NODE*)rec)->first, sizeof(AG_VE_VB), vb_contents_free);
}

static void va_contents_free(void* rec)
{
    ag_xss_ring_free(&((AG_VE_NODE*)rec)->first, sizeof(AG_VE_NODE), ub_contents_free);
}

static void ua_contents_free(void* rec)
{
    ag_xss_ring_free(&((AG_VE_NODE*)rec)->first, sizeof(AG_VE_NODE), va_contents_free);
}

void ag_ve_free(AG_VE** pve)
{
    if (!pve || !*pve)
        return;
    /* Each level's release function frees the ring below it before its own record goes, down
       through four levels to the vertex pair data. */
    ag_xss_ring_free(&(*pve)->root, sizeof(AG_VE_NODE), ua_contents_free);
    ag_dealloc((void**)pve, sizeof(AG_VE));
}

/* ---- Pole branches ------------------------------------------------------------------------ */

AG_XSS_BRANCH* ag_xss_branch_new(AG_XSS_BRANCH* after, AG_XSS_BRANCH* before)
{
    /* The two neighbours must be adjacent, or one of them null at an end of the list. Passing
       (last, NULL) appends, which is refused if last already has a successor. */
    if ((after && after->next != before) || (before && before->prev != after))
        return NULL;
    AG_XSS_BRANCH* br = ag_alloc(sizeof *br);
    if (!br)
        return NULL;
    /* fill_branch counts on these zeros: a degenerate branch leaves its direction fields
       unwritten. */
    memset(br, 0, sizeof *br);
    br->prev = after;
    br->next = before;
    if (after)
        after->next = br;
    if (before)
        before->prev = br;
    return br;
}

/* Returns 0 when freed and 1 when there was nothing to free. The neighbours are joined, but a
   caller that keeps the list's head must update it if this was the first branch. */
int ag_xss_branch_free(AG_XSS_BRANCH** pbr)
{
    if (!pbr || !*pbr)
        return 1;
    AG_XSS_BRANCH* br = *pbr;
    if (br->prev)
        br->prev->next = br->next;
    if (br->next)
        br->next->prev = br->prev;
    ag_dealloc((void**)pbr, sizeof *br);
    return 0;
}

int ag_xss_branch_list_free(AG_XSS_BRANCH** pbr)
{
    if (!pbr || !*pbr)
        return 1;
    AG_XSS_BRANCH* br = *pbr;
    /* Goes back to the start first, so a pointer to any member frees the whole list. */
    while (br->prev)
        br = br->prev;
    while (br) {
        AG_XSS_BRANCH* next = br->next;
        ag_dealloc((void**)&br, sizeof *br);
        br = next;
    }
    *pbr = NULL;
    return 0;
}
