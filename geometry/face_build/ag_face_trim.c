/* Trimming faces along their cuts and joining what is kept of two shells:
 * at every cut the boundary turns into the cut at its start and out of it
 * at its end, the old boundary between is cut away together with every face
 * reached from it through twins, and the loops that remain are sorted into
 * outer loops and holes and made into faces again. */
#include "geometry/ag_face_trim.h"

#include <math.h>

#include "geometry/ag_kernel.h"
#include "geometry/ag_uv_trim.h"

#define TRIM_ERR 6125
#define MEMORY_DETAIL 10
#define JOIN_ERR 6124
#define MODULE 904
#define LEVEL 2

static void report(int code, int detail, int* err) { ag_call_error_fn(code, detail, MODULE, LEVEL, err); }

/* The single degree-1 spline of a 3D edge curve, else null. */
static AG_SPLINE* straight_spline(void* edge)
{
    AG_CURVE* crv = edge;
    if (!crv || crv->type != AG_CURVE_ID || crv->nbs != 1 || !crv->bs0 || crv->bs0->degree != 1)
        return NULL;
    return crv->bs0;
}

/* The control point at the tedge's start (at_end 0) or end in its loop
 * direction. */
static double* end_cp(AG_TEDGE* te, AG_SPLINE* bs, int at_end)
{
    int curve_end = te->revedge ? !at_end : at_end;
    return curve_end ? bs->noden->Pw : bs->node0->Pw;
}

static void raise_tols(AG_TEDGE* te, double gap)
{
    te->e_tol = fmax(te->e_tol + gap, 1e-6);
    te->pe_tol = fmax(te->pe_tol + gap, 1e-6);
}

/* Moves the boundary edge's end (at_end 1) or start onto the cut edge's
 * start or end when both are straight; a gap beyond 10 eps widens the
 * tolerances of the boundary edge and its twin. */
static void close_gap(AG_TEDGE* bnd_te, int at_end, AG_TEDGE* cut_te)
{
    AG_SPLINE* a = straight_spline(ag_te_edge(bnd_te));
    AG_SPLINE* b = straight_spline(ag_te_edge(cut_te));
    if (!a || !b || a->dim != b->dim || a->rat || b->rat)
        return;
    double* P = end_cp(bnd_te, a, at_end);
    const double* Q = end_cp(cut_te, b, !at_end);
    double gap = ag_v_dist(P, Q, a->dim);
    ag_v_copy(Q, P, a->dim);
    ag_box_invalidate(ag_te_edge(bnd_te));
    if (gap > 10 * ag_tol.eps) {
        raise_tols(bnd_te, gap);
        if (bnd_te->twin && bnd_te->twin != bnd_te)
            raise_tols(bnd_te->twin, gap);
    }
}

/* Moves the boundary to the spare ring; its tedges are left to the loops. */
static void retire(AG_BOUNDARY* b, AG_BOUNDARY** inner, AG_BOUNDARY** spare)
{
    if (inner && *inner == b)
        *inner = b->next != b ? b->next : NULL;
    b->te0 = NULL;
    ag_bnd_move_to_list(b, spare);
}

/* A boundary for a loop, from the spare ring when it has one. */
static AG_BOUNDARY* take_bnd(AG_BOUNDARY** spare, AG_FACE* face, AG_TEDGE* loop)
{
    AG_BOUNDARY* b = *spare;
    if (!b)
        return ag_bnd_new(NULL, NULL, face, 0, loop);
    *spare = b->next != b ? b->next : NULL;
    b->prev->next = b->next;
    b->next->prev = b->prev;
    b->next = b->prev = b;
    b->owner = face;
    b->te0 = loop;
    return b;
}

/* btype of a loop from its sense in (u, v): 0 outer, 1 inner, -1 undecided. */
static int loop_btype(AG_BOUNDARY* b)
{
    ag_box_invalidate(b);
    int sense = ag_bnd_orientation(b, 0);
    return sense > 0 ? 0 : sense < 0 ? 1 : -1;
}

int ag_te_loops_to_bnodes(int* err, AG_PTR_RING** loops, AG_BOUNDARY** spare, AG_LOOP_NODE* tree, AG_FACE* face)
{
    /* A loop leaves the ring only once its boundary is in the tree, so that
     * on a failure each loop is either there or in the ring. */
    while (*loops) {
        AG_TEDGE* loop = (*loops)->item;
        AG_BOUNDARY* b = take_bnd(spare, face, loop);
        if (!b)
            return 2;
        b->btype = loop_btype(b);
        AG_LOOP_NODE* node = b->btype < 0 ? NULL : ag_loop_node_new(NULL, NULL, b->btype == 0, b, NULL);
        if (!node) {
            const int detail = b->btype < 0 ? 1 : 3;
            retire(b, NULL, spare);
            return detail;
        }
        ag_loop_tree_insert(node, tree, err);
        if (*err) {
            ag_loop_tree_free(&node);
            retire(b, NULL, spare);
            return 3;
        }
        for (AG_TEDGE* q = loop; q; q = q->next) {
            q->owner = b;
            if (q->next == loop)
                break;
        }
        /* The loop is on the ring it was taken from: the answer is 1. */
        (void)ag_ptr_ring_remove_keep_head(loop, loops);
    }
    return 0;
}

/* Every tedge of the cut's chain, from its first record to its last. */
static void cut_tedges(AG_CUT* cut, AG_TEDGE** u, AG_TEDGE** t)
{
    *u = cut->tedl0->te;
    *t = cut->tedl1->te;
    for (AG_TEDL* s = cut->tedl0; s; s = s->next) {
        s->te = NULL; /* the face takes them */
        if (s == cut->tedl1)
            break;
    }
}

typedef struct trim_work {
    AG_FACE* face;
    AG_LOOP_NODE* root;
    AG_BOUNDARY* inner;
    AG_BOUNDARY* removed;
    AG_PTR_RING* pending;
    AG_PTR_RING* loops;
    AG_PTR_RING* cut_away;
    int keep;
} trim_work;

/* One cut from boundary to boundary; a detail code on failure. */
static int trim_open_cut(trim_work* w, AG_CUT* cut, AG_BOUNDARY** spare)
{
    AG_TEDGE* m = cut->tedl0->ote0;
    AG_TEDGE* P = cut->tedl1->ote1;
    if (!P)
        return 2;
    AG_SURFACE* srf = w->face->srf;
    AG_BOUNDARY* bm = m->owner;
    AG_BOUNDARY* bp = P->owner;
    AG_TEDGE* after_m = m->next;
    /* The rings take their entries before the cut gives up its tedges or
     * the boundary is touched: a chain cut away or a loop left off them
     * would be lost. */
    if (!ag_ptr_ring_add(cut->tedl0->te, &w->loops))
        return MEMORY_DETAIL;
    if (after_m && after_m != P && !ag_ptr_ring_add(after_m, &w->pending)) {
        /* Just added: it is there to take out. */
        (void)ag_ptr_ring_remove(cut->tedl0->te, &w->loops);
        return MEMORY_DETAIL;
    }
    AG_TEDGE *u, *t;
    cut_tedges(cut, &u, &t);
    if (after_m && after_m != P)
        after_m->prev = NULL;
    close_gap(m, 1, u);
    m->next = u;
    u->prev = m;
    /* A join that fails still lets the cut hand its tedges over below, so
     * that each has one owner; the cut then fails as a whole. */
    int joined = ag_te_chain_join_ends(m, u, srf, 0) >= 0;
    /* P pending or not, it is pending no more: a P not listed leaves
     * nothing to take out. */
    if (P->prev && P->prev != m)
        P->prev->next = NULL; /* the cut-away chain ends there */
    else
        (void)ag_ptr_ring_remove(P, &w->pending);
    close_gap(P, 0, t);
    t->next = P;
    P->prev = t;
    joined = ag_te_chain_join_ends(t, P, srf, 0) >= 0 && joined;
    int e = 0;
    if (joined)
        ag_te_chain_monotone(u, t, srf, &e);
    /* The boundaries the cut joined hand their tedges to its loop, a
     * failed cut's too: what it cut away is off every boundary then, and
     * a boundary left starting there would free it a second time. */
    AG_BOUNDARY* touched[2] = {bm, bp};
    for (int i = 0; i < 2; ++i) {
        AG_BOUNDARY* b = touched[i];
        if (!b)
            continue;
        b->te0 = i ? t : u;
        if (b == w->root->bnd)
            w->keep = 1;
        else if (i == 0 || b != bm)
            retire(b, &w->inner, spare);
    }
    return e || !joined ? 1 : 0;
}

/* A closed cut's loop that no boundary takes goes with the chains cut
 * away, or at once when that ring cannot take it. */
static void drop_loop(trim_work* w, AG_TEDGE* u)
{
    if (ag_ptr_ring_add(u, &w->cut_away))
        return;
    for (AG_TEDGE* q = u; q;) {
        AG_TEDGE* next = q->next != q ? q->next : NULL;
        ag_free(&q);
        q = next;
    }
}

/* The boundary made for a closed cut's loop given up, the loop dropped. */
static int drop_bnd(trim_work* w, AG_BOUNDARY* b, AG_TEDGE* u, int detail)
{
    b->te0 = NULL;
    ag_free(&b);
    drop_loop(w, u);
    return detail;
}

/* A cut that closes on itself becomes a loop of its own in the tree. */
static int trim_closed_cut(trim_work* w, AG_CUT* cut, int* err)
{
    if (cut->tedl1->ote1 || cut->tedl1->V_id1 != cut->tedl0->V_id0)
        return 2;
    AG_TEDGE *u, *t;
    cut_tedges(cut, &u, &t);
    t->next = u;
    u->prev = t;
    AG_SURFACE* srf = w->face->srf;
    int e = ag_te_chain_join_ends(u, t, srf, 2) < 0;
    if (!e)
        ag_te_chain_monotone(u, t, srf, &e);
    if (e) {
        drop_loop(w, u);
        return 1;
    }
    AG_BOUNDARY* b = ag_bnd_new(NULL, NULL, w->face, 0, u);
    if (!b) {
        drop_loop(w, u);
        return 8;
    }
    b->btype = loop_btype(b);
    if (b->btype < 0)
        return drop_bnd(w, b, u, 8);
    AG_LOOP_NODE* node = ag_loop_node_new(NULL, NULL, b->btype == 0, b, NULL);
    if (!node)
        return drop_bnd(w, b, u, 3);
    ag_loop_tree_insert(node, w->root, err);
    return *err ? 3 : 0;
}

/* The boundaries of a ring of tree nodes and of all their children go to
 * the face, each with its loop, and the nodes are freed. */
static void nodes_to_face(AG_LOOP_NODE** ring, AG_BOUNDARY** inner, AG_FACE* face)
{
    while (*ring) {
        AG_LOOP_NODE* n = *ring;
        nodes_to_face(&n->children, inner, face);
        AG_BOUNDARY* b = n->bnd;
        if (b) {
            if (inner && *inner == b)
                *inner = b->next != b ? b->next : NULL;
            ag_bnd_move_to_list(b, &face->ob);
            b->owner = face;
        }
        AG_LOOP_NODE* next = n->link1 != n ? n->link1 : NULL;
        ag_loop_tree_free(&n);
        *ring = next;
    }
}

/* The work of one face undone after a failure, each loop it holds given
 * one owner: a boundary in the tree keeps its loop and goes back to the
 * face with the holes the tree has not taken; the outer boundary gives up
 * tedges a cut took into its loops; the loops no boundary holds and the
 * chains cut away go with their tedges, each once even where a chain runs
 * into a loop. top is the tree's ring of roots when the root was lifted. */
static void work_fail(trim_work* w, AG_LOOP_NODE* top, AG_BOUNDARY** spare)
{
    AG_FACE* F = w->face;
    if (w->root) {
        if (w->keep)
            retire(w->root->bnd, NULL, spare);
        nodes_to_face(&w->root->children, &w->inner, F);
        ag_loop_tree_free(&w->root);
    } else {
        nodes_to_face(&top, &w->inner, F);
    }
    while (w->removed)
        retire(w->removed, &w->removed, spare);
    while (w->inner) {
        AG_BOUNDARY* b = w->inner;
        w->inner = b->next != b ? b->next : NULL;
        ag_bnd_move_to_list(b, &F->ob);
        b->owner = F;
    }
    ag_te_chains_free_once(&w->loops, &w->pending);
    ag_te_rings_free(&w->cut_away);
}

static int trim_face(AG_FACE_CUTS* entry, int mode, AG_PTR_RING** doomed, AG_BOUNDARY** spare, int* err)
{
    trim_work w = {entry->face, NULL, NULL, NULL, NULL, NULL, NULL, 0};
    AG_FACE* F = w.face;
    /* Doomed or not, the face being trimmed is not to be freed: a face
     * not listed leaves nothing to take out (so below). */
    (void)ag_ptr_ring_remove(F, doomed);
    AG_BOUNDARY* outer = F->ob;
    if (!outer)
        return 2;
    w.inner = outer->next != outer ? outer->next : NULL;
    if (w.inner) {
        outer->prev->next = outer->next;
        outer->next->prev = outer->prev;
        outer->next = outer->prev = outer;
    }
    if (!(w.root = ag_loop_node_new(NULL, NULL, 1, outer, NULL))) {
        work_fail(&w, NULL, spare);
        return 3;
    }
    int detail = 0;
    AG_CUT* cut = entry->cuts;
    while (cut && !detail) {
        detail = cut->tedl0->ote0 ? trim_open_cut(&w, cut, spare) : trim_closed_cut(&w, cut, err);
        cut = cut->next;
        if (cut == entry->cuts)
            break;
    }
    if (!detail) {
        int out = 0;
        ag_te_rings_check(&w.pending, &w.loops, &out);
        if (out)
            detail = 9;
    }
    if (!detail) {
        ag_te_rings_dedup(&w.loops);
        if (ag_te_loops_to_bnodes(err, &w.loops, spare, w.root, F))
            detail = 5;
    }
    if (detail) {
        work_fail(&w, NULL, spare);
        return detail;
    }
    /* The cut-away chains go with the loops the tree sets aside; no cut
     * has put one there yet (a closed cut does so only when it fails). */
    w.cut_away = w.pending;
    w.pending = NULL;
    AG_LOOP_NODE* top = ag_loop_node_lift(w.root, w.keep, &w.removed, &w.cut_away);
    if (!top) {
        work_fail(&w, NULL, spare);
        return MEMORY_DETAIL;
    }
    if (top != w.root)
        w.root = NULL;
    if (w.inner)
        ag_loop_tree_add_holes(w.inner, top, &w.removed, &w.cut_away, err);
    if (*err) {
        work_fail(&w, top, spare);
        return 6;
    }
    if (ag_te_rings_twin_faces(&w.cut_away, doomed) != 0) {
        work_fail(&w, top, spare);
        return MEMORY_DETAIL;
    }
    (void)ag_ptr_ring_remove(F, doomed);
    ag_te_rings_free(&w.cut_away);
    while (w.removed)
        retire(w.removed, &w.removed, spare);
    ag_faces_from_loop_tree(F, ag_loop_ring_largest(top, F->srf), mode, 0, err);
    if (*err)
        return 7;
    return 0;
}

void ag_face_trim_cuts(AG_FACE_CUTS* list, int mode, int* err)
{
    *err = 0;
    AG_PTR_RING* doomed = NULL;
    AG_BOUNDARY* spare = NULL;
    for (AG_FACE_CUTS* e = list; e; e = e->next) {
        int detail = trim_face(e, mode, &doomed, &spare, err);
        if (detail) {
            *err = 0;
            report(TRIM_ERR, detail, err);
            break;
        }
    }
    ag_ring_free(&spare);
    if (!*err && ag_faces_delete_connected(&doomed) != 0)
        report(TRIM_ERR, MEMORY_DETAIL, err);
    ag_ptr_ring_free(&doomed);
}

static int ring_closed(AG_FACE* f) { return f->prev && f->prev->next == f; }

AG_SHELL* ag_shell_trim_join(AG_SHELL* A, AG_SHELL* B, AG_FACE_CUTS** listA, AG_FACE_CUTS** listB, int mode, int* err)
{
    *err = 0;
    if (!*listA && !*listB)
        return NULL;
    if (*listA)
        ag_face_trim_cuts(*listA, mode, err);
    if (!*err && *listB)
        ag_face_trim_cuts(*listB, mode, err);
    if (*err)
        return NULL;
    int detail = !A->face0 || !B->face0 ? 1 : !ring_closed(A->face0) || !ring_closed(B->face0) ? 2 : 0;
    if (detail) {
        ag_cut_list_free(listA, 0);
        ag_cut_list_free(listB, 0);
        report(JOIN_ERR, detail, err);
        return NULL;
    }
    AG_FACE* a_last = A->face0->prev;
    AG_FACE* b_last = B->face0->prev;
    a_last->next = B->face0;
    B->face0->prev = a_last;
    b_last->next = A->face0;
    A->face0->prev = b_last;
    AG_SHELL* joined = ag_shell_new(NULL, NULL, NULL, A->outer, A->face0);
    if (!joined) {
        /* Each shell gets its own ring back, to be freed once. */
        a_last->next = A->face0;
        A->face0->prev = a_last;
        b_last->next = B->face0;
        B->face0->prev = b_last;
        report(JOIN_ERR, 3, err);
        return NULL;
    }
    AG_FACE* f = joined->face0;
    do {
        f->owner = joined;
        f = f->next;
    } while (f != joined->face0);
    A->face0 = B->face0 = NULL;
    ag_box_invalidate(A);
    ag_box_invalidate(B);
    return joined;
}
