/* Curve/curve intersection into the light point list: one-span lines,
 * circles and quadratic arcs in closed form, everything else by a dual
 * descent over the two curves' box trees down to pairs of single spans,
 * and a last pass that sorts the list and drops duplicates. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/curve_curve/ag_cci.h"

#include <math.h>

/* Compared with squared distances, which saves the square roots. */
#define NEAR2 (AG_DIST_TOL * AG_DIST_TOL)
#define PARAM AG_PARAM_TOL

enum { OTHER, LINE, CIRCLE, CONIC };

/* The kind of a spline for the closed forms; -1 for a degenerate
 * quadratic span. */
static int kind_of(AG_SPLINE* bs)
{
    if (bs->spans == 1 && bs->degree == 2) {
        int dim = bs->dim;
        double P[3][AG_MAX_DIM];
        AG_CNODE* q = bs->node0;
        for (int i = 0; i < 3; ++i, q = q->next) {
            if (bs->rat == -1)
                ag_v_scale(1.0 / q->Pw[dim], q->Pw, P[i], dim);
            else
                ag_v_copy(q->Pw, P[i], dim);
        }
        /* This also keeps the division by the squared chord below away from zero. */
        if (ag_v_dist(P[0], P[2], dim) < AG_DIST_TOL)
            return -1;
        if (bs->ctype == AG_CIRCLE)
            return CIRCLE;
        double d[AG_MAX_DIM], m[AG_MAX_DIM];
        ag_v_sub(P[2], P[0], d, dim);
        ag_v_sub(P[1], P[0], m, dim);
        /* Taking away the part of m along the chord leaves the height of the middle control point
           over it. For (0, 0), (1, 2), (4, 0), f = 4 / 16 = 0.25 and the height is 2, a CONIC; a
           flat span is OTHER, not LINE. */
        double f = ag_v_dot(m, d, dim) / ag_v_dot(d, d, dim);
        ag_v_add_scaled(m, -f, d, m, dim);
        return ag_v_len(m, dim) >= AG_DIST_TOL ? CONIC : OTHER;
    }
    if (bs->spans == 1 && bs->degree == 1 && bs->rat == 0)
        return LINE;
    return bs->ctype == AG_LINE ? LINE : bs->ctype == AG_CIRCLE ? CIRCLE : OTHER;
}

static int single_conic(AG_SPLINE* bs, int kind) { return bs->spans == 1 && (kind == CONIC || kind == CIRCLE); }

/* Picks a closed form by the two kinds and returns whether one applied; 0 sends the pair to
   another method. An err of 2 means a degenerate quadratic or an incomplete answer, and points may
   already be in the list by then. */
int ag_x_span_span_special(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int* err)
{
    *err = 0;
    A->node = A->node0;
    B->node = B->node0;
    int ka = kind_of(A), kb = kind_of(B);
    if (ka < 0 || kb < 0) {
        *err = 2;
        return 0;
    }
    int inc = 0, applied = 0;
    if (ka == LINE) {
        if (kb == LINE)
            applied = ag_x_seg_seg(A, B, list, AG_DIST_TOL);
        else if (kb == CIRCLE)
            applied = ag_x_bs_circle(A, B, list, 0, &inc);
        else if (kb == CONIC)
            applied = ag_x_line_conic(A, B, list, 0, &inc);
    } else if (ka == CIRCLE) {
        /* ag_x_bs_circle wants the circle second, so the operands change places and swap = 1 tells
           it so. */
        if (kb == LINE)
            applied = ag_x_bs_circle(B, A, list, 1, &inc);
        else if (kb == CIRCLE)
            applied = ag_x_circle_circle(A, B, list, &inc);
        else if (A->spans == 1 && B->spans == 1)
            applied = ag_x_bs_circle(B, A, list, 1, &inc);
    } else {
        if (kb == LINE) {
            if (single_conic(A, ka))
                applied = ag_x_line_conic(B, A, list, 1, &inc);
        } else if (A->spans == 1 && B->spans == 1) {
            /* B is preferred as the conic that the other span is substituted into; A takes that
               part, with swap = 1, if B does not qualify. */
            if (single_conic(B, kb))
                applied = ag_x_bs_conic(A, B, list, 0, &inc);
            else if (single_conic(A, ka))
                applied = ag_x_bs_conic(B, A, list, 1, &inc);
        }
    }
    if (inc)
        *err = 2;
    return applied;
}

/* Moves the points of a local list into the list: a marked point with its
 * successor as a coincident stretch, the others one by one. */
static void take_points(AG_XCC_PT_LIST* list, AG_XCC_PT_LIST* local, int dim)
{
    /* Takes from the head until the local ring is empty, so its points end up owned by the list. */
    while (local->pt0) {
        AG_XCC_PT* pt = local->pt0;
        AG_XCC_PT* next = pt->next == pt ? NULL : pt->next;
        if (pt->mark && next) {
            AG_XCC_PT* after = next->next == pt ? NULL : next->next;
            /* Cut the two out as the chain pt -> next. */
            pt->prev->next = next->next;
            next->next->prev = pt->prev;
            local->pt0 = after;
            if (!after)
                local->pt0 = NULL;
            /* pt->next is still next and next->prev still pt, so these two links close the pair
               into a ring of its own. */
            pt->prev = next;
            next->next = pt;
            ag_xcc_pt_insert_pair(list, NULL, pt, NULL);
            continue;
        }
        pt->prev->next = pt->next;
        pt->next->prev = pt->prev;
        local->pt0 = next;
        pt->next = pt->prev = pt;
        ag_xcc_pt_insert_pt(list, pt, dim);
    }
}

/* Handles one pair of leaves. If either degree is at most 2 the closed forms are tried first; when
   none applies, the Bezier pair routine takes over. err is 1 for a failure on the closed-form
   route and 2 for one in the Bezier routine. */
void ag_x_span_span(AG_BOX_TREE* a, AG_BOX_TREE* b, AG_XCC_PT_LIST* list, int dim, int* err)
{
    *err = 0;
    AG_BS_SPAN sa = {a->item->bs, a->item->node, 0, NULL}, sb = {b->item->bs, b->item->node, 0, NULL};
    if (a->item->bs->degree <= 2 || b->item->bs->degree <= 2) {
        AG_BS_FORMS *fa = NULL, *fb = NULL;
        int e = 0;
        /* The answers only tell a refreshed box; the forms and e say failure. */
        (void)ag_bs_forms_from_span(&sa, &fa, &e);
        (void)ag_bs_forms_from_span(&sb, &fb, &e);
        int applied = 0;
        if (fa && fb && !e) {
            /* The closed forms append to a separate list, so that their points enter the main one
               through the insert routines in take_points. */
            AG_XCC_PT_LIST local = {list->crvA, list->crvB, NULL};
            applied = ag_x_span_span_special(ag_bs_forms_nonhom(fa), ag_bs_forms_nonhom(fb), &local, &e);
            take_points(list, &local, dim);
        }
        ag_bs_forms_free(&fa);
        ag_bs_forms_free(&fb);
        if (e) {
            *err = 1;
            return;
        }
        if (applied)
            return;
    }
    int status = 0;
    ag_cci_bezier_pair(&sa, &sb, list, dim, &status);
    if (status)
        *err = 2;
}

/* A root for the descent: the caller's kept node, or a new one, holding
 * the keep count as references. */
static AG_BOX_TREE* root_of(AG_CURVE* crv, AG_BOX_TREE** kept, int keep)
{
    AG_BOX_TREE* root = kept && *kept ? *kept : ag_box_tree_node_new(crv);
    if (!root)
        return NULL;
    /* With no keeper the count is 0, so the pairs on the stack are the sole holders of the root. */
    root->refs = kept ? keep : 0;
    if (kept)
        *kept = root;
    return root;
}

/* After the descent: a root nobody keeps was freed with its last pair (or
 * is freed here when it never got one) and is handed back null; a kept one
 * keeps its references and its subtree. */
static void release_root(AG_BOX_TREE** kept, int keep, AG_BOX_TREE* root, int pushed, int dim)
{
    if (!root || (kept && keep >= 1))
        return;
    /* A root that got into no pair is not freed by the stack, so it has to go here. */
    if (!pushed)
        ag_box_tree_free(&root, dim);
    if (kept)
        *kept = NULL;
}

/* Pops pairs of nodes, discards those whose boxes are more than AG_DIST_TOL apart, splits the rest
   and pushes the combinations of their parts until both nodes are leaves. The first error ends the
   loop. */
void ag_x_crv_crv_descend(AG_XCC_PT_LIST* list, AG_BOX_TREE** rootA, AG_BOX_TREE** rootB, int keepA, int keepB,
                          int* err)
{
    *err = 0;
    AG_CURVE *A = list->crvA, *B = list->crvB;
    int dim = A->dim;
    AG_BOX *boxA = ag_box(A), *boxB = ag_box(B);
    if (!boxA || !boxB) {
        *err = 1;
        return;
    }
    if (ag_box_dist2(boxA, boxB, dim) > NEAR2)
        return;
    AG_BOX_TREE* ra = root_of(A, rootA, keepA);
    AG_BOX_TREE* rb = root_of(B, rootB, keepB);
    AG_BOX_PAIR* stack = NULL;
    int pushed = ra && rb && ag_box_pair_push(ra, rb, &stack);
    if (!pushed) {
        *err = 1;
    } else {
        AG_BOX_TREE *a, *b;
        while (!*err && ag_box_pair_pop(&stack, &a, &b)) {
            if (ag_box_dist2(a->box, b->box, dim) <= NEAR2) {
                AG_BOX_TREE *la[2], *lb[2];
                int na = 0, nb = 0;
                int leaf_a = ag_box_tree_split(a, &na, la, dim), leaf_b = ag_box_tree_split(b, &nb, lb, dim);
                if (leaf_a < 0 || leaf_b < 0) {
                    *err = 1;
                } else if (leaf_a && leaf_b) {
                    int e = 0;
                    ag_x_span_span(a, b, list, dim, &e);
                    if (e)
                        *err = e;
                } else {
                    /* When both nodes split but one box lies inside the other, one node stays
                       whole, which gives at most two new pairs instead of four. */
                    if (!leaf_a && !leaf_b) {
                        if (ag_box_inside(a->box, b->box, dim)) {
                            la[0] = a;
                            na = 1;
                        } else if (ag_box_inside(b->box, a->box, dim)) {
                            lb[0] = b;
                            nb = 1;
                        }
                    }
                    for (int i = 0; i < na && !*err; ++i)
                        for (int j = 0; j < nb && !*err; ++j)
                            if (!ag_box_pair_push(la[i], lb[j], &stack))
                                *err = 1;
                }
            }
            /* The popped pair is let go after the pushes, because a or b itself may just have been
               queued again through la[0] or lb[0]. */
            ag_box_tree_free(&a, dim);
            ag_box_tree_free(&b, dim);
        }
    }
    /* Whatever is still pending on a failure holds nodes that must go. */
    ag_box_pair_stack_free(&stack, dim);
    /* This follows the freeing of the stack, whose pending pairs may still hold the roots. */
    release_root(rootA, keepA, ra, pushed, dim);
    release_root(rootB, keepB, rb, pushed, dim);
}

static int same_params(const AG_XCC_PT* a, const AG_XCC_PT* b)
{
    return fabs(a->s - b->s) <= PARAM && fabs(a->t - b->t) <= PARAM;
}

static void drop(AG_XCC_PT_LIST* list, AG_XCC_PT* pt)
{
    if (pt->next == pt) {
        list->pt0 = NULL;
    } else {
        pt->prev->next = pt->next;
        pt->next->prev = pt->prev;
        if (list->pt0 == pt)
            list->pt0 = pt->next;
    }
    /* The point becomes a ring of one before it is freed, so its links no longer lead into the
       list. */
    pt->next = pt->prev = pt;
    ag_xcc_pt_free(&pt);
}

/* Step 1: equal neighbours; the marked one of a pair is kept. */
static void drop_equal_neighbours(AG_XCC_PT_LIST* list)
{
    AG_XCC_PT* p = list->pt0;
    /* Stops at the tail, so the last point is not compared with the first across the ring's
       closure. */
    while (p && p->next != list->pt0) {
        AG_XCC_PT* q = p->next;
        if (!same_params(p, q)) {
            p = q;
        } else if (q->mark && !p->mark) {
            drop(list, p);
            p = q;
        } else if (q->mark && p->mark) {
            /* Two marked points each start a stretch, so both stay. */
            p = q;
        } else {
            /* p does not move on, so a run of equal unmarked points shrinks to one. */
            drop(list, q);
        }
    }
}

/* Exchanges the contents and leaves the links alone, so the head and the caller's position in the
   ring stay valid. */
static void swap_pts(AG_XCC_PT* a, AG_XCC_PT* b)
{
    AG_XCC_PT keep = *a;
    a->s = b->s;
    a->t = b->t;
    ag_v_copy(b->P, a->P, 3);
    a->mark = b->mark;
    b->s = keep.s;
    b->t = keep.t;
    ag_v_copy(keep.P, b->P, 3);
    b->mark = keep.mark;
}

/* Bubble sort by s, then t, with duplicates removed on the way; it ends after a pass that neither
   swaps nor drops. Neighbours of which one is marked are passed over, and guard bounds the number
   of passes. */
void ag_x_crv_crv_sort(AG_XCC_PT_LIST* list)
{
    int dim = list->crvA ? list->crvA->dim : 3;
    for (int guard = 0; guard < 100000; ++guard) {
        drop_equal_neighbours(list);
        int changed = 0, restart = 0;
        AG_XCC_PT* p = list->pt0;
        while (p && p->next != list->pt0 && !restart) {
            AG_XCC_PT* q = p->next;
            if (p->mark || q->mark) {
                p = q;
                continue;
            }
            /* Points that differ in parameters but coincide in space count as duplicates too.
               After a drop the walk restarts with the neighbour check. */
            if (same_params(p, q) || ag_v_dist2(p->P, q->P, dim) < NEAR2) {
                drop(list, q);
                restart = 1;
                break;
            }
            double ds = q->s - p->s;
            /* q belongs before p when its s is smaller by more than PARAM, or when s agrees within
               PARAM and its t is smaller. (2, 5) followed by (1, 7) is swapped for s, (2, 5)
               followed by (2, 3) for t. */
            if (q->s <= p->s + PARAM && ((fabs(ds) <= PARAM && q->t < p->t + PARAM) || q->s < p->s - PARAM) &&
                !(fabs(ds) <= PARAM && fabs(q->t - p->t) <= PARAM)) {
                swap_pts(p, q);
                changed = 1;
            }
            p = q;
        }
        if (!changed && !restart)
            return;
    }
}

/* Tries the closed forms when each curve is a single spline, then the box descent. err is 1 when a
   curve's form cannot be had, 2 when the closed form fails and 3 when a box or the descent fails.
   A curve against itself gives no points and no error. */
void ag_x_crv_crv(AG_XCC_PT_LIST* list, int* err)
{
    *err = 0;
    if (!list || !list->crvA || !list->crvB || list->crvA == list->crvB)
        return;
    AG_CURVE *A = list->crvA, *B = list->crvB;
    AG_BOX *boxA = ag_box(A), *boxB = ag_box(B);
    if (!boxA || !boxB) {
        *err = 3;
        return;
    }
    if (!ag_box_overlap(boxA, boxB, 2.0 * AG_DIST_TOL, A->dim))
        return;
    if (ag_crv_form(A) < 0 || ag_crv_form(B) < 0) {
        *err = 1;
        return;
    }
    if (A->nbs == 1 && B->nbs == 1) {
        int e = 0;
        int applied = ag_x_span_span_special(A->bs0, B->bs0, list, &e);
        if (e) {
            *err = 2;
            return;
        }
        /* An empty closed-form answer is not taken as final when either curve is one span of
           degree 2 or less; the descent then looks again. With points found, or with no such span,
           the closed form stands. */
        int short_quadratic =
            (A->bs0->spans == 1 && A->bs0->degree <= 2) || (B->bs0->spans == 1 && B->bs0->degree <= 2);
        if (applied && (list->pt0 || !short_quadratic)) {
            ag_x_crv_crv_sort(list);
            return;
        }
    }
    int e = 0;
    ag_x_crv_crv_descend(list, NULL, NULL, 0, 0, &e);
    if (e)
        *err = 3;
    /* Sorting also runs after a failed descent, so the points found up to then are left in order. */
    ag_x_crv_crv_sort(list);
}
