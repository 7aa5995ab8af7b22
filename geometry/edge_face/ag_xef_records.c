/* The edge/face intersection records: rings of tedge nodes, of points under
 * a node and of contacts under a point, their makers and freers, the
 * builder from curve/surface data points and the filters over a point
 * ring. */
#include "geometry/ag_intersect.h"
#include "geometry/ag_xef.h"

#include <string.h>

/* Builds and tears down nested circular lists: a set holds tedge nodes, a node holds points, a
   point holds contacts. Each ring is reached through one head pointer, and freeing an owner frees
   what hangs below it. Curve/surface data points enter through the builder, which gives them a
   very low class and a placeholder tedge; classification elsewhere replaces both, and only then
   can the filters tell which points to drop. Removing a record does not move a head pointer held
   elsewhere, so whoever removes the head must advance it first. */
#define NO_VALUE 1e20

/* Unlinks a record from its ring (first two fields next, prev). */
#define UNLINK(p)                        \
    do {                                 \
        if ((p)->next != (p)) {          \
            (p)->prev->next = (p)->next; \
            (p)->next->prev = (p)->prev; \
        }                                \
    } while (0)

/* Any fixed address that is never a real tedge. */
static AG_TEDGE placeholder_te;

/* Gives new contacts a non-null te until ag_xef_classify_contacts sets the real boundary tedge or
   NULL. */
AG_TEDGE* ag_xef_te_placeholder(void) { return &placeholder_te; }

/* Overlays the start of any ring record, so next and prev must stay the first two fields of
   AG_XEF_PT and AG_XEF_CONTACT. */
typedef struct ring_links {
    struct ring_links* next;
    struct ring_links* prev;
} ring_links;

/* A ring record linked before `before` with every other byte zero: no
 * vector of a new record is left unset. */
static void* ring_new_zeroed(void* before, size_t size)
{
    ring_links* r = ag_ring_insert_new(before, NULL, size);
    if (!r)
        return NULL;
    /* The links are already set by the insertion and the neighbours point here; clearing the
       record without saving them would break the ring. */
    ring_links links = *r;
    memset(r, 0, size);
    *r = links;
    return r;
}

/* On failure the caller still owns the nodes under first. */
AG_XEF_SET* ag_xef_set_new(AG_XEF_TENODE* first)
{
    AG_XEF_SET* set = ag_alloc(sizeof *set);
    if (set)
        set->first = first;
    return set;
}

/* The key is only borrowed, as ag_xef_tenode_free leaves it alone, while pts passes to the node. */
AG_XEF_TENODE* ag_xef_tenode_new(AG_XEF_TENODE* before, void* key, AG_XEF_PT* pts)
{
    AG_XEF_TENODE* n = ag_ring_insert_new(before, NULL, sizeof *n);
    if (!n)
        return NULL;
    n->key = key;
    n->pts = pts;
    return n;
}

/* Takes ownership of contacts only on success; on NULL the caller must free them. A null P or uv
   is stored as NO_VALUE. */
AG_XEF_PT* ag_xef_pt_new(AG_XEF_PT* before, int cls, const double* P, const double* uv, double t, double t_te,
                         double t_tw, int mark, AG_XEF_CONTACT* contacts)
{
    AG_XEF_PT* p = ring_new_zeroed(before, sizeof *p);
    if (!p)
        return NULL;
    p->cls = cls;
    for (int i = 0; i < 3; ++i)
        p->P[i] = P ? P[i] : NO_VALUE;
    /* uv holds four numbers: the first pair is for the tedge, the second for its twin. */
    for (int i = 0; i < 2; ++i) {
        p->uv_te[i] = uv ? uv[i] : NO_VALUE;
        p->uv_tw[i] = uv ? uv[2 + i] : NO_VALUE;
    }
    p->t = t;
    p->t_te = t_te;
    p->t_tw = t_tw;
    p->mark = mark;
    p->contacts = contacts;
    return p;
}

AG_XEF_CONTACT* ag_xef_contact_new(AG_XEF_CONTACT* before, AG_FACE* face, const double* uv, const int* tan,
                                   const int* sides, AG_TEDGE* te, double te_t)
{
    AG_XEF_CONTACT* c = ring_new_zeroed(before, sizeof *c);
    if (!c)
        return NULL;
    c->face = face;
    c->uv[0] = uv ? uv[0] : NO_VALUE;
    c->uv[1] = uv ? uv[1] : NO_VALUE;
    c->tan_te = tan ? tan[0] : AG_XEF_UNSET_I;
    c->tan_tw = tan ? tan[1] : AG_XEF_UNSET_I;
    c->side0 = sides ? sides[0] : AG_XEF_SIDE_UNKNOWN;
    c->side1 = sides ? sides[1] : AG_XEF_SIDE_UNKNOWN;
    c->te = te;
    c->te_t = te_t;
    return c;
}

int ag_xef_contact_free(AG_XEF_CONTACT** pc)
{
    if (!pc || !*pc)
        return 0;
    UNLINK(*pc);
    ag_dealloc((void**)pc, sizeof(AG_XEF_CONTACT));
    *pc = NULL;
    return 0;
}

/* Frees the point's branch and contacts too. It always returns NULL, and a caller whose head is
   this point must move that head beforehand. */
AG_XEF_PT* ag_xef_pt_free(AG_XEF_PT** ppt)
{
    if (!ppt || !*ppt)
        return NULL;
    AG_XEF_PT* p = *ppt;
    if (p->branch)
        ag_xss_branch_free(&p->branch);
    AG_XEF_CONTACT* first = p->contacts;
    if (first) {
        /* Followers go first, so first stays a valid anchor until it is alone in its ring. */
        while (first->next != first) {
            AG_XEF_CONTACT* c = first->next;
            ag_xef_contact_free(&c);
        }
        ag_xef_contact_free(&first);
    }
    UNLINK(p);
    ag_dealloc((void**)ppt, sizeof(AG_XEF_PT));
    *ppt = NULL;
    return NULL;
}

int ag_xef_pt_ring_free(AG_XEF_PT** pring)
{
    if (!pring || !*pring)
        return 0;
    AG_XEF_PT* first = *pring;
    while (first->next != first) {
        AG_XEF_PT* p = first->next;
        ag_xef_pt_free(&p);
    }
    ag_xef_pt_free(&first);
    *pring = NULL;
    return 0;
}

void ag_xef_tenode_free(AG_XEF_TENODE** pnode)
{
    if (!pnode || !*pnode)
        return;
    ag_xef_pt_ring_free(&(*pnode)->pts);
    UNLINK(*pnode);
    ag_dealloc((void**)pnode, sizeof(AG_XEF_TENODE));
    *pnode = NULL;
}

void ag_xef_set_free(AG_XEF_SET** pset)
{
    if (!pset || !*pset)
        return;
    AG_XEF_TENODE* first = (*pset)->first;
    if (first) {
        while (first->next != first) {
            AG_XEF_TENODE* n = first->next;
            ag_xef_tenode_free(&n);
        }
        ag_xef_tenode_free(&first);
    }
    ag_dealloc((void**)pset, sizeof(AG_XEF_SET));
    *pset = NULL;
}

/* A data point's from/to as a side mark: above/below taken (doubled for a
 * tangential contact, negated on a flipped face), within the surface 3, a
 * curve end 0. */
static int side_mark(int code, int parallel, int flipnorm)
{
    /* For example, code 1 with a tangential contact on a flipped face gives 2, then -2. */
    if (code == 1 || code == -1) {
        int s = parallel ? 2 * code : code;
        return flipnorm ? -s : s;
    }
    return code == 0 ? AG_XEF_SIDE_IN : 0;
}

/* Overwrites node->pts without freeing it, so an earlier ring must already be released. An empty
   header leaves the node empty without an error. */
void ag_xef_pts_from_xcs(AG_XCS_HEADER* hdr, AG_FACE* face, AG_XEF_TENODE* node, int* err)
{
    if (!node)
        return;
    node->pts = NULL;
    if (!hdr || !hdr->csxd0)
        return;
    const int flip = face ? face->flipnorm : 0;
    AG_CSXD* d = hdr->csxd0;
    do {
        const int tan[2] = {AG_XEF_UNSET_I, AG_XEF_UNSET_I};
        const int sides[2] = {side_mark(d->from, d->parallel, flip), side_mark(d->to, d->parallel, flip)};
        AG_XEF_CONTACT* c = ag_xef_contact_new(NULL, face, d->uv, tan, sides, ag_xef_te_placeholder(), AG_XEF_UNSET_D);
        /* Inserting before the head appends at the tail, so points keep the header's order. Class
           -999 lets the first classification raise it, since that step only ever increases cls. */
        AG_XEF_PT* p = ag_xef_pt_new(node->pts, -999, d->C, NULL, d->t, AG_XEF_UNSET_D, AG_XEF_UNSET_D, 0, c);
        if (!c || !p) {
            /* A point that was made owns its contact, so freeing it covers both; otherwise the
               contact is freed by itself. */
            if (p)
                ag_xef_pt_free(&p);
            else
                ag_xef_contact_free(&c);
            /* Some of the points would be lost: none is kept. */
            ag_xef_pt_ring_free(&node->pts);
            ag_call_error_fn(AG_XEF_MEMORY_ERR, 1, 904, 2, err);
            return;
        }
        /* With no uv given, the maker stored NO_VALUE here; these parameters are to read as unset
           instead. */
        for (int i = 0; i < 2; ++i)
            p->uv_te[i] = p->uv_tw[i] = AG_XEF_UNSET_D;
        if (!node->pts)
            node->pts = p;
        d = d->next;
    } while (d && d != hdr->csxd0);
}

/* Removes p from the node's ring, keeping pts on a surviving point. */
static void drop_point(AG_XEF_TENODE* node, AG_XEF_PT* p)
{
    /* The head must move before the free, or pts would point at released memory; the last point
       leaves NULL. */
    if (node->pts == p)
        node->pts = p->next == p ? NULL : p->next;
    ag_xef_pt_free(&p);
}

/* The comparison is strict: with threshold -5, a point of class -6 goes and one of class -5 stays. */
void ag_xef_drop_low(AG_XEF_TENODE* node, int threshold)
{
    if (!node)
        return;
    int again = 1;
    while (again && node->pts) {
        again = 0;
        AG_XEF_PT* p = node->pts;
        do {
            if (p->cls < threshold) {
                drop_point(node, p);
                again = 1;
                /* The freed point may have been the head that ends the inner loop, so the scan
                   restarts from the current head. */
                break;
            }
            p = p->next;
        } while (p != node->pts);
    }
}

void ag_xef_clear_cls(AG_XEF_TENODE* node)
{
    if (!node || !node->pts)
        return;
    AG_XEF_PT* p = node->pts;
    do {
        p->cls = 0;
        p = p->next;
    } while (p != node->pts);
}

/* Changes unknown marks only; ag_xef_line_sides passes 0 to close them, ag_xef_unknown_to_on
   passes the in-surface mark. */
void ag_xef_replace_unknown(AG_XEF_PT* first, int mark)
{
    if (!first)
        return;
    AG_XEF_PT* p = first;
    do {
        AG_XEF_CONTACT* c = p->contacts;
        if (c)
            do {
                if (c->side0 == AG_XEF_SIDE_UNKNOWN)
                    c->side0 = mark;
                if (c->side1 == AG_XEF_SIDE_UNKNOWN)
                    c->side1 = mark;
                c = c->next;
            } while (c != p->contacts);
        p = p->next;
    } while (p != first);
}

void ag_xef_unknown_to_on(AG_XEF_PT* first) { ag_xef_replace_unknown(first, AG_XEF_SIDE_IN); }

/* Must run after classification: before it, the placeholder tedge would make every point from the
   builder look like a boundary point. */
void ag_xef_drop_on_boundary(AG_XEF_TENODE* node)
{
    if (!node || !node->pts)
        return;
    AG_XEF_PT* first = node->pts;
    AG_XEF_PT* p = first;
    int n = 0;
    do {
        ++n;
        p = p->next;
    } while (p != first);
    /* A fixed count: the ring shrinks as it is walked. */
    p = first;
    for (int i = 0; i < n; ++i) {
        AG_XEF_PT* next = p->next;
        /* Looking at the head contact is enough, because classification removes off-boundary
           contacts from a point that also has boundary ones. */
        if (p->contacts && p->contacts->te)
            drop_point(node, p);
        p = next;
    }
}

/* A from or to of 0 is the code that side_mark turns into the in-surface mark, so one such end is
   enough to report an overlap. */
int ag_xcs_has_overlap(AG_XCS_HEADER* hdr)
{
    if (!hdr || !hdr->csxd0)
        return 0;
    AG_CSXD* d = hdr->csxd0;
    do {
        if (d->from == 0 || d->to == 0)
            return 1;
        d = d->next;
    } while (d && d != hdr->csxd0);
    return 0;
}
