/* Removing the seam pairs of a ring of faces: a trimming edge and its twin
 * in one loop are taken out, the loop closing over the gap or falling into
 * two loops. */
#include "geometry/ag_face_merge.h"
#include "geometry/ag_face_rebuild.h"
#include "geometry/ag_kernel.h"
#include "geometry/face_build/ag_face_walk.h"

static void te_unlink_free(AG_TEDGE* te)
{
    te->next = te->prev = NULL;
    te->twin = NULL;
    ag_free(&te);
}

/* The loop's sense as a boundary type: 0 counter-clockwise, else 1. */
static int loop_btype(AG_BOUNDARY* b)
{
    ag_box_invalidate(b);
    return ag_bnd_orientation(b, 0) > 0 ? 0 : 1;
}

/* An emptied loop goes: a face's first loop stays as an outer loop and the
 * face goes unless it heads the ring; any other loop is freed. */
static void drop_empty_loop(AG_BOUNDARY* b, AG_FACE* ring)
{
    AG_FACE* face = b->owner;
    b->te0 = NULL;
    if (face && face->ob == b) {
        b->btype = 0;
        if (face != ring) {
            face->srf = NULL;
            ag_free(&face);
        }
        return;
    }
    if (b->next && b->next != b) {
        b->prev->next = b->next;
        b->next->prev = b->prev;
    }
    b->next = b->prev = NULL;
    ag_free(&b);
}

/* Takes te and its twin out of their loop b; 1 when done, -1 when memory
 * for a new loop ran out. */
static int remove_seam_pair(AG_TEDGE* te, AG_BOUNDARY* b, AG_FACE* ring)
{
    AG_TEDGE* tw = te->twin;
    AG_TEDGE* first = te;
    AG_TEDGE* second = tw;
    if (tw->next == te) {
        first = tw;
        second = te;
    }
    if (first->next == second) {
        /* Neighbours: the loop closes over the pair. */
        AG_TEDGE* before = first->prev;
        AG_TEDGE* after = second->next;
        int alone = before == second;
        if (!alone) {
            before->next = after;
            after->prev = before;
        }
        if (b->te0 == first || b->te0 == second)
            b->te0 = alone ? NULL : after;
        te_unlink_free(first);
        te_unlink_free(second);
        if (!b->te0)
            drop_empty_loop(b, ring);
        return 1;
    }
    /* Apart: the edges after te up to tw's predecessor make a new loop, the
     * rest stays with b. */
    AG_TEDGE *a = te->prev, *s = te->next, *c = tw->prev, *d = tw->next;
    AG_BOUNDARY* nb = ag_bnd_new(b->next, b, b->owner, 1, NULL);
    if (!nb)
        return -1;
    c->next = s;
    s->prev = c;
    a->next = d;
    d->prev = a;
    nb->te0 = s;
    for (AG_TEDGE* q = s;;) {
        q->owner = nb;
        q = q->next;
        if (q == s)
            break;
    }
    b->te0 = d;
    te_unlink_free(te);
    te_unlink_free(tw);
    ag_box_invalidate(b);
    if (b->btype != 1 && (nb->btype = loop_btype(nb)) == 0) {
        b->btype = 1;
        if (b->owner)
            b->owner->ob = nb;
    }
    return 1;
}

/* The first seam pair met is removed: 1, or -1 on failure. */
static int remove_if_seam(AG_TEDGE* te, AG_BOUNDARY* b, void* ring)
{
    return te->twin && te->twin != te && ag_te_is_seam(te) ? remove_seam_pair(te, b, ring) : 0;
}

/* The first seam pair of the ring removed: 1, none 0, -1 on failure. */
static int remove_first_seam_pair(AG_FACE* ring)
{
    AG_FACE* f = ring;
    do {
        int r = ag_face_each_te(f, remove_if_seam, ring);
        if (r)
            return r;
        f = f->next;
    } while (f && f != ring);
    return 0;
}

/* 1 when face is a member of the ring. */
static int in_ring(AG_FACE* ring, AG_FACE* face)
{
    AG_FACE* f = ring;
    do {
        if (f == face)
            return 1;
        f = f->next;
    } while (f && f != ring);
    return 0;
}

/* Merges the face of te's twin into te's face (the ring's first face is
 * never the one that goes) when te's pedge runs inside the domain: 1 when
 * merged, -1 when the merge failed (as ag_face_merge's). */
static int merge_across(AG_TEDGE* te, AG_BOUNDARY* bnd, void* ring)
{
    AG_FACE* f = bnd->owner;
    AG_FACE* g = te->twin && te->twin->owner ? te->twin->owner->owner : NULL;
    if (!g || g == f || !in_ring(ring, g) || ag_te_domain_side(te, f->srf) != -1)
        return 0;
    AG_FACE *keep = g == ring ? g : f, *gone = g == ring ? f : g;
    return ag_face_merge(keep, &gone);
}

/* The first pair of faces of the ring joined across a twin pair inside the
 * domain merged: 1, 0 when none merged, -1 when the merge failed. */
static int merge_first_face_pair(AG_FACE* ring)
{
    AG_FACE* f = ring;
    do {
        int merged = ag_face_each_te(f, merge_across, ring);
        if (merged)
            return merged;
        f = f->next;
    } while (f && f != ring);
    return 0;
}

int ag_faces_merge_internal(AG_FACE* ring)
{
    if (!ring)
        return -1;
    for (;;) {
        int r = remove_first_seam_pair(ring);
        if (r < 0)
            return -1;
        if (r != 0)
            continue;
        int merged = merge_first_face_pair(ring);
        if (merged <= 0)
            return merged;
    }
}
