/* The containment tree of a cut face's loops and the faces made from it:
 * outer loops hold the holes directly inside them, holes may hold islands,
 * and each outer loop with its holes becomes one face on the cut face's
 * surface. */
#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface_edit.h"
#include "geometry/ag_surface_grid.h"
#include "geometry/ag_uv_trim.h"

#define MODULE 904
#define LEVEL 2

static void report(int sub, int* err) { ag_call_error_fn(AG_LOOP_TREE_ERR, sub, MODULE, LEVEL, err); }

int ag_bnd_in_bnd(AG_BOUNDARY* a, AG_BOUNDARY* b, int* err)
{
    if (!a || !b || !a->te0 || !b->te0)
        return 0;
    AG_BOX* ba = ag_box(a);
    AG_BOX* bb = ag_box(b);
    if (!ba || !bb) {
        *err = 1;
        return 0;
    }
    const double eps = 1e-11;
    for (int k = 0; k < 2; ++k)
        if (ba->min[k] < bb->min[k] - eps || ba->max[k] > bb->max[k] + eps)
            return 0;
    /* The middle of an edge of a decides; one lying on b passes the test to
     * the next edge. */
    AG_TEDGE* te = a->te0;
    int tested = 0;
    do {
        double d[2], uv[3];
        if (te->pedge && ag_crv_domain(te->pedge, d) == 0 && ag_crv_pt_at(te->pedge, 0.5 * (d[0] + d[1]), uv) == 0) {
            tested = 1;
            int e = 0;
            int r = ag_bnd_pt_in(uv[0], uv[1], b->te0, 1, &e);
            if (e) {
                *err = 1;
                return 0;
            }
            if (r >= 0)
                return r;
        }
        te = te->next;
    } while (te && te != a->te0);
    if (!tested)
        *err = 1; /* no edge's middle could be had */
    return 0;
}

AG_LOOP_NODE* ag_loop_node_new(AG_LOOP_NODE* link0, AG_LOOP_NODE* link1, int outer, AG_BOUNDARY* bnd,
                               AG_LOOP_NODE* children)
{
    AG_LOOP_NODE* n = ag_alloc(sizeof(AG_LOOP_NODE));
    if (!n)
        return NULL;
    n->outer = outer;
    n->bnd = bnd;
    n->children = children;
    n->link0 = link0 ? link0 : n;
    n->link1 = link1 ? link1 : n;
    if (link0)
        link0->link1 = n;
    if (link1)
        link1->link0 = n;
    return n;
}

/* Takes node out of the ring headed by *head. */
static void ring_unlink(AG_LOOP_NODE* node, AG_LOOP_NODE** head)
{
    if (node->link1 == node) {
        if (head && *head == node)
            *head = NULL;
    } else {
        node->link0->link1 = node->link1;
        node->link1->link0 = node->link0;
        if (head && *head == node)
            *head = node->link1;
    }
    node->link0 = node->link1 = node;
}

static void ring_append(AG_LOOP_NODE* node, AG_LOOP_NODE** head)
{
    if (!*head) {
        node->link0 = node->link1 = node;
        *head = node;
        return;
    }
    node->link1 = *head;
    node->link0 = (*head)->link0;
    (*head)->link0->link1 = node;
    (*head)->link0 = node;
}

void ag_loop_tree_free(AG_LOOP_NODE** pnode)
{
    AG_LOOP_NODE* node = pnode ? *pnode : NULL;
    if (!node)
        return;
    ring_unlink(node, NULL);
    while (node->children) {
        AG_LOOP_NODE* c = node->children;
        ring_unlink(c, &node->children);
        ag_loop_tree_free(&c);
    }
    ag_dealloc((void**)pnode, sizeof(AG_LOOP_NODE));
}

AG_LOOP_NODE* ag_loop_tree_find(AG_BOUNDARY* bnd, AG_LOOP_NODE* node, int* err)
{
    if (!node || !ag_bnd_in_bnd(bnd, node->bnd, err) || *err)
        return NULL;
    AG_LOOP_NODE* c = node->children;
    while (c) {
        AG_LOOP_NODE* r = ag_loop_tree_find(bnd, c, err);
        if (*err)
            return NULL;
        if (r)
            return r;
        c = c->link1;
        if (c == node->children)
            break;
    }
    return node;
}

void ag_loop_tree_insert(AG_LOOP_NODE* p, AG_LOOP_NODE* parent, int* err)
{
    AG_BOUNDARY* L = p->bnd;
    ring_unlink(p, NULL);
    for (;;) {
        if (!parent->children) {
            parent->children = p;
            return;
        }
        AG_LOOP_NODE* q = parent->children;
        AG_LOOP_NODE* descend = NULL;
        do {
            int inside = ag_bnd_in_bnd(q->bnd, L, err);
            if (*err)
                return;
            if (inside) {
                /* p takes q's place; every child of the parent inside L,
                 * q among them, moves under p. Should a test fail they go
                 * back, and the tree is as it was without p. */
                int n = ag_ring_count(parent->children);
                const int own = p->children ? ag_ring_count(p->children) : 0;
                AG_LOOP_NODE* c = parent->children;
                for (int i = 0; i < n; ++i) {
                    AG_LOOP_NODE* next = c->link1;
                    int in = c == q || ag_bnd_in_bnd(c->bnd, L, err);
                    if (*err) {
                        for (int moved = p->children ? ag_ring_count(p->children) - own : 0; moved > 0; --moved) {
                            AG_LOOP_NODE* back = p->children->link0;
                            ring_unlink(back, &p->children);
                            ring_append(back, &parent->children);
                        }
                        return;
                    }
                    if (in) {
                        ring_unlink(c, &parent->children);
                        ring_append(c, &p->children);
                    }
                    c = next;
                }
                ring_append(p, &parent->children);
                return;
            }
            int contains = ag_bnd_in_bnd(L, q->bnd, err);
            if (*err)
                return;
            if (contains) {
                descend = q;
                break;
            }
            q = q->link1;
        } while (q != parent->children);
        if (!descend) {
            ring_append(p, &parent->children);
            return;
        }
        parent = descend;
    }
}

void ag_bnd_move_to_list(AG_BOUNDARY* b, AG_BOUNDARY** list)
{
    AG_BOUNDARY* next = b->next != b ? b->next : NULL;
    if (b->owner && b->owner->ob == b)
        b->owner->ob = next;
    if (next) {
        b->prev->next = b->next;
        b->next->prev = b->prev;
    }
    b->owner = NULL;
    if (!*list) {
        b->next = b->prev = b;
        *list = b;
    } else {
        b->next = *list;
        b->prev = (*list)->prev;
        (*list)->prev->next = b;
        (*list)->prev = b;
    }
}

/* The loop's tedge ring listed for removal and taken off the boundary: 0,
 * or -1 when the ring cannot be listed (the boundary as it was, keeping
 * the ring, which would otherwise be lost). */
static int set_aside(AG_BOUNDARY* b, int list_tedges, AG_BOUNDARY** removed_bnds, AG_PTR_RING** removed_rings)
{
    if (list_tedges && b->te0 && !ag_ptr_ring_add(b->te0, removed_rings))
        return -1;
    b->te0 = NULL;
    ag_box_invalidate(b);
    ag_bnd_move_to_list(b, removed_bnds);
    return 0;
}

void ag_loop_tree_add_holes(AG_BOUNDARY* ring, AG_LOOP_NODE* roots, AG_BOUNDARY** removed_bnds,
                            AG_PTR_RING** removed_tedge_rings, int* err)
{
    int n = ag_ring_count(ring);
    AG_BOUNDARY* b = ring;
    for (int i = 0; i < n && b; ++i) {
        AG_BOUNDARY* next = b->next;
        if (b->btype == 1) {
            AG_LOOP_NODE* found = NULL;
            AG_LOOP_NODE* r = roots;
            while (r && !found) {
                found = ag_loop_tree_find(b, r, err);
                if (*err)
                    return;
                r = r->link1;
                if (r == roots)
                    break;
            }
            if (found && found->outer) {
                AG_LOOP_NODE* hole = ag_loop_node_new(NULL, NULL, 0, b, NULL);
                if (!hole) {
                    *err = 1;
                    return;
                }
                ag_loop_tree_insert(hole, found, err);
                if (*err) {
                    ag_loop_tree_free(&hole);
                    return;
                }
            } else if (set_aside(b, 1, removed_bnds, removed_tedge_rings) != 0) {
                *err = 1;
                return;
            }
        }
        b = next;
    }
}

AG_LOOP_NODE* ag_loop_ring_largest(AG_LOOP_NODE* ring, AG_SURFACE* srf)
{
    if (!ring)
        return NULL;
    AG_LOOP_NODE* best = ring;
    int most = 0;
    AG_LOOP_NODE* q = ring;
    do {
        AG_BOX* box = q->bnd ? ag_box(q->bnd) : NULL;
        int c = box && srf ? ag_srf_sub_cv_count(box->min, box->max, srf) : 0;
        if (c > most) {
            most = c;
            best = q;
        }
        q = q->link1;
    } while (q != ring);
    return best->link0;
}

AG_LOOP_NODE* ag_loop_node_lift(AG_LOOP_NODE* node, int keep, AG_BOUNDARY** removed_bnds,
                                AG_PTR_RING** removed_tedge_rings)
{
    if (!node || !node->children || !node->children->outer)
        return node;
    /* A kept loop's tedges live on in the new loops: the boundary goes
     * without them either way, so that freeing it frees none of them. */
    if (node->bnd && set_aside(node->bnd, !keep, removed_bnds, removed_tedge_rings) != 0)
        return NULL;
    AG_LOOP_NODE* children = node->children;
    node->children = NULL;
    ring_unlink(node, NULL);
    ag_dealloc((void**)&node, sizeof(AG_LOOP_NODE));
    return children;
}

/* Takes the boundary out of whatever ring it is in. */
static void bnd_detach(AG_BOUNDARY* b)
{
    if (b->next && b->next != b) {
        if (b->owner && b->owner->ob == b)
            b->owner->ob = b->next;
        b->prev->next = b->next;
        b->next->prev = b->prev;
    } else if (b->owner && b->owner->ob == b) {
        b->owner->ob = NULL;
    }
    b->next = b->prev = b;
}

/* The knot at or below lo and the one at or above hi, walking the nodes of
 * one direction. */
static void widen_to_knots(AG_SNODE* node0, int along_u, double* lo, double* hi)
{
    double a = *lo, b = *hi;
    int got_a = 0, got_b = 0;
    for (AG_SNODE* q = node0; q; q = along_u ? q->unext : q->vnext) {
        double k = along_u ? *q->u : *q->v;
        if (k <= a + 1e-10 && (!got_a || k > *lo)) {
            *lo = k;
            got_a = 1;
        }
        if (k >= b - 1e-10 && !got_b) {
            *hi = k;
            got_b = 1;
        }
    }
}

static int ring_uv_box(AG_BOUNDARY* ring, double* lo, double* hi)
{
    int any = 0;
    AG_BOUNDARY* b = ring;
    do {
        AG_BOX* box = ag_box(b);
        if (box) {
            for (int k = 0; k < 2; ++k) {
                lo[k] = any && lo[k] < box->min[k] ? lo[k] : box->min[k];
                hi[k] = any && hi[k] > box->max[k] ? hi[k] : box->max[k];
            }
            any = 1;
        }
        b = b->next;
    } while (b != ring);
    return any;
}

static void adopt(AG_BOUNDARY* ring, AG_FACE* face)
{
    AG_BOUNDARY* b = ring;
    do {
        b->owner = face;
        b = b->next;
    } while (b != ring);
}

/* A ring of boundaries no face holds joins F's. */
static void ring_to_face(AG_BOUNDARY* ring, AG_FACE* F)
{
    adopt(ring, F);
    if (!F->ob) {
        F->ob = ring;
        return;
    }
    AG_BOUNDARY* last = ring->prev;
    ring->prev = F->ob->prev;
    F->ob->prev->next = ring;
    last->next = F->ob;
    F->ob->prev = last;
}

/* After a failure, the `left` nodes of the ring from cur on (link0 after
 * link0) and all their children give their boundaries to F and are
 * freed. */
static void nodes_back(AG_FACE* F, AG_LOOP_NODE* cur, int left)
{
    for (int i = 0; i < left; ++i) {
        AG_LOOP_NODE* next = cur->link0;
        if (cur->children == cur)
            cur->children = NULL;
        if (cur->children) {
            nodes_back(F, cur->children, ag_ring_count(cur->children));
            cur->children = NULL;
        }
        if (cur->bnd) {
            ag_bnd_move_to_list(cur->bnd, &F->ob);
            cur->bnd->owner = F;
        }
        ring_unlink(cur, NULL);
        ag_dealloc((void**)&cur, sizeof(AG_LOOP_NODE));
        cur = next;
    }
}

void ag_faces_from_loop_tree(AG_FACE* F, AG_LOOP_NODE* N, int clip, int depth, int* err)
{
    if (!F || !N)
        return;
    int n = ag_ring_count(N);
    AG_LOOP_NODE* cur = N;
    for (int i = 0; i < n; ++i) {
        AG_LOOP_NODE* next = cur->link0;
        if (!cur->outer) {
            report(1, err);
            nodes_back(F, cur, n - i);
            return;
        }
        if (cur->children == cur) {
            report(3, err);
            nodes_back(F, cur, n - i);
            return;
        }
        /* Checked before any loop moves. */
        AG_LOOP_NODE* ch = cur->children;
        while (ch) {
            if (ch->outer) {
                report(2, err);
                nodes_back(F, cur, n - i);
                return;
            }
            ch = ch->link1;
            if (ch == cur->children)
                break;
        }
        AG_BOUNDARY* ring = cur->bnd;
        bnd_detach(ring);
        while (cur->children) {
            ch = cur->children;
            AG_BOUNDARY* hole = ch->bnd;
            bnd_detach(hole);
            hole->next = ring;
            hole->prev = ring->prev;
            ring->prev->next = hole;
            ring->prev = hole;
            if (ch->children) {
                /* Islands first: their faces come before this one's. A
                 * failure has given their boundaries to F, and this
                 * loop's ring as far as it is made goes there too. */
                ag_faces_from_loop_tree(F, ch->children, clip, depth + 1, err);
                ch->children = NULL;
                if (*err) {
                    ch->bnd = NULL;
                    cur->bnd = NULL;
                    ring_to_face(ring, F);
                    nodes_back(F, cur, n - i);
                    return;
                }
            }
            ring_unlink(ch, &cur->children);
            ag_dealloc((void**)&ch, sizeof(AG_LOOP_NODE));
        }
        double lo[2], hi[2];
        int have_box = clip && ring_uv_box(ring, lo, hi);
        if (have_box && F->srf) {
            widen_to_knots(F->srf->node0, 1, &lo[0], &hi[0]);
            widen_to_knots(F->srf->node0, 0, &lo[1], &hi[1]);
        }
        if (depth == 0 && i == n - 1) {
            F->ob = ring;
            adopt(ring, F);
            if (have_box && F->srf)
                ag_srf_clip_uv_box(lo, hi, F->srf);
        } else {
            AG_SURFACE* srf = NULL;
            if (F->srf)
                srf = have_box ? ag_srf_sub_uv_box(lo, hi, F->srf) : ag_copy(F->srf);
            AG_FACE* face = srf || !F->srf ? ag_face_new(F->next, F, F->owner, srf, F->flipnorm, F->ftype, ring) : NULL;
            if (!face) {
                ag_free(&srf);
                report(4, err);
                cur->bnd = NULL;
                ring_to_face(ring, F);
                nodes_back(F, cur, n - i);
                return;
            }
            adopt(ring, face);
        }
        ag_box_invalidate(F);
        ring_unlink(cur, NULL);
        ag_dealloc((void**)&cur, sizeof(AG_LOOP_NODE));
        cur = next;
    }
}
