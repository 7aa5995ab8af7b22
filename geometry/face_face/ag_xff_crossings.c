/* The trimming edges of one object against the faces of the other: box
 * prefilter, the edge/face points filed under the tedge owning the curve,
 * and the pruning of vertex records the traced curves no longer need. */
#include <stdint.h>

#include "geometry/ag_xff_driver.h"

#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_topology.h"

/* Margin for the box tests, derived from ag_tol at each use. ag_box_pt_near is given its square. */
#define XFF_BOX_TOL (2.0 * ag_tol.dist)

/* The curve te runs on. A twin's curve is lent only with use_twin set and only when the twin lies
   on another face, so a twin on te's own face gives NULL. te_qualifies then treats a NULL curve as
   a possible singular point. */
AG_CURVE* ag_te_edge_or_twin(AG_TEDGE* te, int use_twin)
{
    if (!te)
        return NULL;
    if (te->edge)
        return (AG_CURVE*)te->edge;
    if (!use_twin || !te->twin || !te->twin->owner || !te->owner)
        return NULL;
    if (te->twin->owner->owner == te->owner->owner)
        return NULL;
    return (AG_CURVE*)te->twin->edge;
}

/* The faces of a face or shell: the first and whether it is one of many. */
static AG_FACE* first_face(void* ob, int* err)
{
    if (!ob) {
        *err = -1;
        return NULL;
    }
    /* Both object kinds are told apart by the int they start with. A shell without faces yields
       NULL with no error, which is why the caller tests the pointers as well as *err. */
    int type = *(const int*)ob;
    if (type == AG_FACE_ID)
        return (AG_FACE*)ob;
    if (type == AG_SHELL_ID)
        return ((AG_SHELL*)ob)->face0;
    *err = -1;
    return NULL;
}

/* Faces form a ring, so coming back to first ends the walk. For a lone face its next link is
   ignored, otherwise its neighbours in the ring would be visited too. */
static AG_FACE* next_face(void* ob, AG_FACE* f, AG_FACE* first)
{
    if (*(const int*)ob == AG_FACE_ID || f->next == first)
        return NULL;
    return f->next;
}

/* A missing box counts as meeting, so the prefilter never drops a face it cannot judge. */
static int boxes_meet(void* a, void* b, double tol)
{
    AG_BOX* ba = ag_box(a);
    AG_BOX* bb = ag_box(b);
    return !ba || !bb || ag_box_overlap(ba, bb, tol, 3);
}

/* The node of key, inserted in address order when absent. */
static AG_XEF_TENODE* set_node(AG_XEF_SET* set, AG_TEDGE* key, int* fresh)
{
    *fresh = 0;
    AG_XEF_TENODE* n = set->first;
    if (n)
        do {
            if (n->key == key)
                return n;
            /* Keys ascend from first, so a larger one proves key is absent. With keys 10 and 30,
               adding 20 stops at 30, while adding 40 wraps round to first and goes in at the end
               of the ring. */
            if ((uintptr_t)n->key > (uintptr_t)key)
                break;
            n = n->next;
        } while (n != set->first);
    AG_XEF_TENODE* made = ag_xef_tenode_new(set->first ? n : NULL, key, NULL);
    /* Only an empty set or a new smallest key moves first; the early stop in the search relies on
       first holding the lowest address. */
    if (made && (!set->first || (uintptr_t)key < (uintptr_t)set->first->key))
        set->first = made;
    *fresh = made != NULL;
    return made;
}

/* ring appended to the node's points, then all of them put in t order
 * (stable) and equal ones fused: 0, 1 when the order could not be
 * allocated, -1 when the fusing failed (reported in *err). */
static int node_take(AG_XEF_TENODE* node, AG_XEF_PT* ring, int* err)
{
    if (!node->pts) {
        node->pts = ring;
    } else {
        /* Both tails are read before any link changes, since joining the two rings overwrites the
           prev pointers that lead to them. From here on the node owns the points of ring, even if
           a later step fails. */
        AG_XEF_PT* tail = node->pts->prev;
        AG_XEF_PT* rtail = ring->prev;
        tail->next = ring;
        ring->prev = tail;
        rtail->next = node->pts;
        node->pts->prev = rtail;
    }
    int n = 0;
    AG_XEF_PT* p = node->pts;
    do {
        ++n;
        p = p->next;
    } while (p != node->pts);
    AG_XEF_PT** order = (AG_XEF_PT**)ag_alloc((size_t)n * sizeof *order);
    if (!order)
        return 1;
    for (int i = 0; i < n; ++i, p = p->next)
        order[i] = p;
    for (int i = 1; i < n; ++i) {
        AG_XEF_PT* x = order[i];
        int j = i;
        /* The strict comparison keeps equal t in order, older points before newly added ones.
           Points at 0.2 and 0.7 joined by 0.5 end as 0.2, 0.5, 0.7. */
        while (j > 0 && order[j - 1]->t > x->t) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = x;
    }
    for (int i = 0; i < n; ++i) {
        /* The modulo closes the ring; a single point is linked to itself. */
        order[i]->next = order[(i + 1) % n];
        order[(i + 1) % n]->prev = order[i];
    }
    node->pts = order[0];
    ag_dealloc((void**)&order, (size_t)n * sizeof *order);
    ag_xef_merge_equal(node, err);
    return *err ? -1 : 0;
}

/* Whether te is worth intersecting with face f2. */
static int te_qualifies(AG_TEDGE* te, AG_CURVE* edge, AG_FACE* f2)
{
    AG_BOX* fbox = ag_box(f2);
    if (edge) {
        double tol = te->e_tol;
        /* The margin is the largest of te's tolerance, its twin's and XFF_BOX_TOL, so a loosely
           fitted edge is not rejected too early. */
        if (te->twin && te->twin->e_tol > tol)
            tol = te->twin->e_tol;
        if (tol < XFF_BOX_TOL)
            tol = XFF_BOX_TOL;
        AG_BOX* ebox = ag_box(edge);
        return !ebox || !fbox || ag_box_overlap(ebox, fbox, tol, 3);
    }
    double P[3];
    /* Without a curve, te counts only if it has a singular point, and that point is tested against
       the face's box instead. */
    if (!ag_te_singular_pt(te, 0, P))
        return 0;
    return !fbox || ag_box_pt_near(fbox, P, XFF_BOX_TOL * XFF_BOX_TOL, 3);
}

/* Results go into set and failures into *err; the return value is 0 on every path. Points filed
   before a failure stay in the set. */
int ag_xff_te_face_crossings(void* ob1, void* ob2, double tol, int use_twin, AG_XEF_SET* set, int* err)
{
    if (*err)
        return 0;
    AG_FACE* first1 = first_face(ob1, err);
    AG_FACE* first2 = first_face(ob2, err);
    if (*err || !first1 || !first2)
        return 0;
    for (AG_FACE* f2 = first2; f2; f2 = next_face(ob2, f2, first2)) {
        if (!boxes_meet(f2, ob1, XFF_BOX_TOL))
            continue;
        for (AG_FACE* f1 = first1; f1; f1 = next_face(ob1, f1, first1)) {
            if (!boxes_meet(f1, f2, XFF_BOX_TOL) || !f1->ob)
                continue;
            AG_BOUNDARY* b = f1->ob;
            do {
                AG_TEDGE* te = b->te0;
                if (te)
                    do {
                        AG_CURVE* edge = ag_te_edge_or_twin(te, use_twin);
                        /* An edge shared by two faces of ob1 is met once,
                         * under the tedge owning its curve. */
                        AG_TEDGE* key = edge && !te->edge ? te->twin : te;
                        /* With ob1 a shell, a twin in that same shell is reached by this walk in
                           its own right, so te is skipped to avoid filing the points twice. With
                           ob1 a single face the twin's face is not walked, so the borrowed curve
                           must be handled here. */
                        int skip =
                            key != te && *(const int*)ob1 == AG_SHELL_ID && key->owner->owner->owner == (AG_SHELL*)ob1;
                        if (!skip && te_qualifies(te, edge, f2)) {
                            AG_XEF_PT* ring = NULL;
                            int where = 0;
                            ag_x_te_face(key, f2, tol, &ring, &where, err);
                            if (*err) {
                                ag_xef_pt_ring_free(&ring);
                                return 0;
                            }
                            if (ring) {
                                int fresh = 0;
                                AG_XEF_TENODE* node = set_node(set, key, &fresh);
                                const int taken = node ? node_take(node, ring, err) : 1;
                                if (taken) {
                                    /* ring is freed only when no node took it; after node_take its
                                       points belong to the node. A negative result has already set
                                       *err, so only a positive one is reported. */
                                    if (!node)
                                        ag_xef_pt_ring_free(&ring);
                                    if (taken > 0)
                                        ag_call_error_fn(6896, 1, 904, 2, err);
                                    return 0;
                                }
                            }
                        }
                        te = te->next;
                    } while (te != b->te0);
                b = b->next;
            } while (b != f1->ob);
        }
    }
    return 0;
}

/* Drops vertices with either bflag set unless tanflag is 3 or -3, then drops pairs left without
   vertices, including those that came with none. */
void ag_xff_pairs_prune(AG_FFX_PAIRS* pairs)
{
    if (!pairs || !pairs->first)
        return;
    AG_FFX_PAIR* p = pairs->first;
    /* Counted beforehand because unlinking can remove the pair a pointer test would wait for. The
       count also ends the loop before next_pair is followed to a sole pair that was just freed. */
    int left = 0; /* pairs still to visit */
    for (AG_FFX_PAIR* q = p;;) {
        ++left;
        q = q->next;
        if (q == p)
            break;
    }
    while (left-- > 0) {
        AG_FFX_PAIR* next_pair = p->next;
        AG_FFX_VERT* v = p->verts;
        int nv = 0;
        if (v)
            for (AG_FFX_VERT* w = v;;) {
                ++nv;
                w = w->next;
                if (w == v)
                    break;
            }
        while (nv-- > 0) {
            AG_FFX_VERT* next = v->next;
            int keep = (v->bflagA == 0 && v->bflagB == 0) || v->tanflag == 3 || v->tanflag == -3;
            if (!keep) {
                /* A vertex that is its own successor is the last one, so the list becomes empty
                   rather than relinked. */
                if (v->next == v) {
                    p->verts = NULL;
                } else {
                    v->prev->next = v->next;
                    v->next->prev = v->prev;
                    if (p->verts == v)
                        p->verts = v->next;
                }
                ag_dealloc((void**)&v, sizeof *v);
            }
            v = next;
        }
        if (!p->verts) {
            if (p->next == p) {
                pairs->first = NULL;
            } else {
                p->prev->next = p->next;
                p->next->prev = p->prev;
                if (pairs->first == p)
                    pairs->first = p->next;
            }
            ag_dealloc((void**)&p, sizeof *p);
        }
        p = next_pair;
    }
}
