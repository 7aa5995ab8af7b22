/* Two faces of one surface merged into one across their smooth shared
 * edges: the twin pairs between them go, the loops that fall open are cut
 * into runs of meeting edges and spliced together again where one run
 * ends at another's start. */
#include "geometry/ag_face_merge.h"

#include <math.h>

#include "geometry/ag_face_loops.h"
#include "geometry/ag_sewing.h"
#include "geometry/face_build/ag_curve_end_point.h"

int ag_te_domain_side(AG_TEDGE* te, AG_SURFACE* srf)
{
    if (!te || !te->pedge || !te->pedge->bs0 || !srf || !srf->node0)
        return -1;
    double u0 = *srf->node0->u, v0 = *srf->node0->v, u1 = *srf->noden->u, v1 = *srf->noden->v;
    int on[4] = {1, 1, 1, 1};
    AG_SPLINE* bs = te->pedge->bs0;
    for (int i = 0; i < te->pedge->nbs && bs; ++i, bs = bs->next)
        for (AG_CNODE* q = bs->node0; q; q = q->next) {
            double w = bs->rat == -1 ? q->Pw[bs->dim] : 1.0, u = q->Pw[0] / w, v = q->Pw[1] / w;
            on[0] &= v <= v0 + ag_tol.eps10;
            on[1] &= u >= u1 - ag_tol.eps10;
            on[2] &= v >= v1 - ag_tol.eps10;
            on[3] &= u <= u0 + ag_tol.eps10;
        }
    for (int s = 0; s < 4; ++s)
        if (on[s])
            return s;
    return -1;
}

/* te taken out of its loop's ring; the loop keeps the rest (or nothing). */
static void te_unlink(AG_TEDGE* te)
{
    AG_BOUNDARY* b = te->owner;
    int alone = te->next == te || !te->next;
    if (!alone) {
        te->prev->next = te->next;
        te->next->prev = te->prev;
    }
    if (b && b->te0 == te)
        b->te0 = alone ? NULL : te->next;
    if (b)
        ag_box_invalidate(b);
    te->next = te->prev = te;
    te->owner = NULL;
}

void ag_te_pair_remove(AG_TEDGE** pte)
{
    AG_TEDGE* te = pte ? *pte : NULL;
    if (!te)
        return;
    AG_TEDGE* tw = te->twin;
    te_unlink(te);
    te->twin = NULL;
    ag_free((void**)&te);
    if (tw && tw != *pte) {
        te_unlink(tw);
        tw->twin = NULL;
        ag_free((void**)&tw);
    }
    *pte = NULL;
}

int ag_te_meets(AG_TEDGE* a, AG_TEDGE* b)
{
    if (!a || !b || !a->pedge || !b->pedge)
        return 0;
    double p[4] = {0}, q[4] = {0};
    if (ag_crv_end_pt(a->pedge, 1, p) != 0 || ag_crv_end_pt(b->pedge, 0, q) != 0)
        return 0;
    return fabs(p[0] - q[0]) <= 1e-10 && fabs(p[1] - q[1]) <= 1e-10;
}

/* One pedge's end moved exactly onto the neighbour's: 0, or -1 when either
 * end cannot be had or moved (heard once). */
static int snap_end(AG_CURVE* from, int from_end, AG_CURVE* onto, int onto_end)
{
    double P[4] = {0};
    if (!from || !onto)
        return 0;
    if (ag_crv_end_pt(from, from_end, P) != 0) {
        ag_call_error_fn(AG_CRV_SET_END_ERR, 1, 904, 2, NULL);
        return -1;
    }
    return ag_crv_set_end_pt(onto, onto_end, 0.0, P) < 0 ? -1 : 0;
}

int ag_te_splice(AG_TEDGE* p, AG_TEDGE* q, AG_TEDGE* r, AG_TEDGE* s)
{
    p->next = q;
    q->prev = p;
    r->next = s;
    s->prev = r;
    int snapped = snap_end(p->pedge, 1, q->pedge, 0);
    if (snapped == 0)
        snapped = snap_end(s->pedge, 0, r->pedge, 1);
    AG_TEDGE* all[4] = {p, q, r, s};
    for (int i = 0; i < 4; ++i) {
        if (all[i]->pedge)
            ag_box_invalidate(all[i]->pedge);
        if (all[i]->owner)
            ag_box_invalidate(all[i]->owner);
    }
    return snapped;
}

void ag_bnd_swap_loops(AG_BOUNDARY* a, AG_BOUNDARY* b)
{
    if (!a || !b || a == b)
        return;
    AG_TEDGE* te = a->te0;
    a->te0 = b->te0;
    b->te0 = te;
    AG_BOX* box = a->box;
    a->box = b->box;
    b->box = box;
    int t = a->btype;
    a->btype = b->btype;
    b->btype = t;
    ag_bnd_own_edges(a);
    ag_bnd_own_edges(b);
}

int ag_bnd_find_gap(AG_BOUNDARY* bnd)
{
    AG_TEDGE* te = bnd ? bnd->te0 : NULL;
    if (!te)
        return 2;
    AG_TEDGE* after = NULL;
    int gaps = 0;
    do {
        if (!ag_te_meets(te, te->next)) {
            ++gaps;
            after = te->next;
        }
        te = te->next;
    } while (te != bnd->te0);
    if (gaps == 0)
        return 2;
    if (gaps > 1)
        return 0;
    bnd->te0 = after;
    return 1;
}

/* The run of meeting edges that starts at first, cut out of its ring into
 * a ring of its own; the edge after the run (first again when the run is
 * the whole ring). */
static AG_TEDGE* cut_run(AG_TEDGE* first)
{
    AG_TEDGE* last = first;
    while (last->next != first && ag_te_meets(last, last->next))
        last = last->next;
    AG_TEDGE* rest = last->next;
    if (rest == first)
        return first;
    AG_TEDGE* before = first->prev;
    before->next = rest;
    rest->prev = before;
    first->prev = last;
    last->next = first;
    return rest;
}

AG_BOUNDARY* ag_bnd_split_at_gaps(AG_BOUNDARY* first)
{
    AG_BOUNDARY* b = first;
    if (!b)
        return first;
    int refused = 0;
    do {
        AG_BOUNDARY* next = b->next;
        if (b->te0 && ag_bnd_find_gap(b) == 0) {
            /* Start the ring just after a gap, then cut off one run at a
             * time: every run but the last becomes a new loop after b. */
            AG_TEDGE* te = b->te0;
            while (ag_te_meets(te->prev, te))
                te = te->next;
            b->te0 = te;
            AG_BOUNDARY* at = b;
            for (;;) {
                AG_TEDGE* rest = cut_run(b->te0);
                if (rest == b->te0)
                    break;
                AG_BOUNDARY* nb = ag_bnd_new(at->next, at, b->owner, -1, b->te0);
                if (!nb) {
                    /* Out of memory: put the run back where it was. */
                    AG_TEDGE *last = b->te0->prev, *before = rest->prev;
                    before->next = b->te0;
                    b->te0->prev = before;
                    last->next = rest;
                    rest->prev = last;
                    refused = 1;
                    break;
                }
                ag_bnd_own_edges(nb);
                at = nb;
                b->te0 = rest;
            }
            ag_bnd_own_edges(b);
        }
        b = next;
    } while (b != first);
    return refused ? NULL : first;
}

/* The first edge of the face's loops whose twin lies in other, is smooth
 * and does not run along a side of the domain; null when none. */
static AG_TEDGE* merge_edge(AG_FACE* face, AG_FACE* other)
{
    AG_BOUNDARY* b = face->ob;
    if (b)
        do {
            AG_TEDGE* te = b->te0;
            if (te)
                do {
                    if (te->twin && te->twin->owner && te->twin->owner->owner == other && ag_te_gcon(te, NULL) > 0 &&
                        ag_te_domain_side(te, face->srf) == -1)
                        return te;
                    te = te->next;
                } while (te != b->te0);
            b = b->next;
        } while (b != face->ob);
    return NULL;
}

/* The loop ring of b spliced in after a's last edge (a's and b's rings
 * become one); b left empty. */
static int join_runs(AG_BOUNDARY* a, AG_BOUNDARY* b)
{
    AG_TEDGE *a0 = a->te0, *a1 = a0->prev, *b0 = b->te0, *b1 = b0->prev;
    int snapped = ag_te_splice(a1, b0, b1, a0);
    b->te0 = NULL;
    ag_bnd_own_edges(a);
    return snapped;
}

static int loop_count(AG_BOUNDARY* first)
{
    int n = 0;
    AG_BOUNDARY* b = first;
    if (b)
        do {
            ++n;
            b = b->next;
        } while (b && b != first);
    return n;
}

static void drop_loop(AG_FACE* face, AG_BOUNDARY* b)
{
    if (face->ob == b)
        face->ob = b->next == b ? NULL : b->next;
    ag_free((void**)&b);
}

int ag_face_merge(AG_FACE* face, AG_FACE** pother)
{
    AG_FACE* other = pother ? *pother : NULL;
    if (!face || !other || face == other || !face->ob || !other->ob || !face->srf || !other->srf)
        return 0;
    if (face->srf != other->srf && !ag_srf_equal(face->srf, other->srf))
        return 0;
    if (!merge_edge(face, other))
        return 0;
    AG_TEDGE* te;
    while ((te = merge_edge(face, other)) != NULL)
        ag_te_pair_remove(&te);
    /* Loops emptied by the removal go; the rest are cut into runs. */
    AG_FACE* faces[2] = {face, other};
    int uncut = 0;
    for (int k = 0; k < 2; ++k) {
        AG_BOUNDARY* b = faces[k]->ob;
        int n = loop_count(b);
        for (int i = 0; i < n; ++i) {
            AG_BOUNDARY* next = b->next;
            if (!b->te0)
                drop_loop(faces[k], b);
            b = next;
        }
        if (faces[k]->ob && !ag_bnd_split_at_gaps(faces[k]->ob))
            uncut = 1;
    }
    if (uncut)
        ag_call_error_fn(AG_FACE_MERGE_ERR, 1, 0, 0, NULL);
    /* The other face's loops move into this face's ring. */
    if (other->ob) {
        if (!face->ob)
            face->ob = other->ob;
        else {
            AG_BOUNDARY *a0 = face->ob, *a1 = a0->prev, *b0 = other->ob, *b1 = b0->prev;
            a1->next = b0;
            b0->prev = a1;
            b1->next = a0;
            a0->prev = b1;
        }
        other->ob = NULL;
    }
    /* Runs joined where one ends at another's start, until none joins; an
     * end that could not be snapped still lets the runs join, so that the
     * face is whole, and fails the merge at its end. */
    int snapped = 0;
    for (int joined = 1; joined && face->ob;) {
        joined = 0;
        AG_BOUNDARY* a = face->ob;
        do {
            AG_BOUNDARY* b = a->next;
            while (b != a && !(ag_te_meets(a->te0->prev, b->te0) && !ag_te_meets(b->te0->prev, b->te0)))
                b = b->next;
            if (b != a && !ag_te_meets(a->te0->prev, a->te0)) {
                if (join_runs(a, b) < 0)
                    snapped = -1;
                drop_loop(face, b);
                joined = 1;
                break;
            }
            a = a->next;
        } while (a != face->ob);
    }
    /* Owners, boxes and orientations; the outer loop first. */
    AG_BOUNDARY* b = face->ob;
    AG_BOUNDARY* outer = NULL;
    if (b)
        do {
            b->owner = face;
            ag_bnd_own_edges(b);
            int o = ag_bnd_loop_orientation(b);
            b->btype = o < 0 ? -1 : o;
            if (o == 0)
                outer = b;
            b = b->next;
        } while (b != face->ob);
    if (outer)
        face->ob = outer;
    ag_box_invalidate(face);
    /* The other face leaves its ring and goes. */
    if (other->next && other->next != other) {
        other->prev->next = other->next;
        other->next->prev = other->prev;
    }
    if (other->owner && other->owner->face0 == other)
        other->owner->face0 = other->next != other ? other->next : NULL;
    other->next = other->prev = other;
    other->owner = NULL;
    if (other->srf == face->srf)
        other->srf = NULL;
    ag_free((void**)pother);
    return snapped < 0 || uncut ? -1 : 1;
}
