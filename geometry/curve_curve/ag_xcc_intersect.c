/* The curve/curve driver of the header: screening, the closed forms when
 * both curves are one spline, otherwise a descent over both curves' box
 * trees whose leaf pairs of Bezier segments go to the closed forms or the
 * spline/spline driver, and a last pass that reconciles coincident
 * neighbours on the ring. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"

#include <math.h>

AG_BS_FORMS* ag_bt_span_forms(AG_BOX_TREE* node, int dim)
{
    if (node->forms)
        return node->forms;
    AG_BOX_TREE_ITEM* item = node->item;
    AG_BS_SPAN span = {item->bs, item->node, item->n != 0, node->box};
    AG_BS_FORMS* forms = NULL;
    int err = 0;
    /* The answer only tells a refreshed box; a missing forms says failure. */
    (void)ag_bs_forms_from_span(&span, &forms, &err);
    if (!forms)
        return NULL;
    forms->dim = dim;
    /* The box is the segment's now. */
    item->n = 0;
    node->forms = forms;
    return forms;
}

/* Exchanges the roles of the two splines in every point of a ring. */
static void swap_ring(AG_CCXD* ring)
{
    AG_CCXD* p = ring;
    if (!p)
        return;
    do {
        double s = p->s, A[3];
        p->s = p->t;
        p->t = s;
        ag_v_copy(p->A, A, 3);
        ag_v_copy(p->B, p->A, 3);
        ag_v_copy(A, p->B, 3);
        int k = p->at_s_knot;
        p->at_s_knot = p->at_t_knot;
        p->at_t_knot = k;
        k = p->md_A_to_B;
        p->md_A_to_B = p->md_B_to_A;
        p->md_B_to_A = k;
        p = p->next;
    } while (p != ring);
}

/* The driver on two forms records, its ring merged into the header. */
static void general_pair(AG_BS_FORMS* fA, AG_BS_FORMS* fB, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    AG_XBB_DATA data = {hdr->eps, fA, fB, NULL, 0};
    /* The answer only tells an early finish; err says failure. */
    (void)ag_x_bs_bs(&data, err);
    if (swapped)
        swap_ring(data.ccxd0);
    ag_xcc_merge(hdr, &data.ccxd0);
}

/* A forms record of a one-span spline, as a Bezier segment of its own. */
static AG_BS_FORMS* segment_forms(AG_SPLINE* seg)
{
    AG_SPLINE* copy = ag_bs_copy_data(seg, NULL);
    AG_BS_FORMS* forms = copy ? ag_bs_forms_new(seg->dim) : NULL;
    if (!forms) {
        if (copy)
            ag_bs_release(&copy);
        return NULL;
    }
    copy->ctype = AG_BEZIER;
    copy->next = copy->prev = NULL;
    forms->nonhom = ag_bs_to_nonhomogeneous(copy);
    return forms;
}

void ag_x_bez_bez_general(AG_SPLINE* segA, AG_SPLINE* segB, AG_XCC_HEADER* hdr, int swapped, int* err)
{
    *err = 0;
    AG_BS_FORMS* fA = segment_forms(segA);
    AG_BS_FORMS* fB = fA ? segment_forms(segB) : NULL;
    if (fA && fB)
        general_pair(fA, fB, hdr, swapped, err);
    else
        *err = 1;
    ag_bs_forms_free(&fA);
    ag_bs_forms_free(&fB);
}

void ag_x_bez_bez(AG_BOX_TREE* a, AG_BOX_TREE* b, AG_XCC_HEADER* hdr, int dim, int* status)
{
    *status = 0;
    int untightened = a->item->n != 0 || b->item->n != 0;
    AG_BS_FORMS* fA = ag_bt_span_forms(a, dim);
    AG_BS_FORMS* fB = fA ? ag_bt_span_forms(b, dim) : NULL;
    if (!fA || !fB) {
        *status = 2;
    } else if (!untightened || ag_box_dist2(a->box, b->box, dim) <= hdr->eps) {
        AG_CRV_WRAP wa = {0}, wb = {0};
        int handled = 0, trouble = 0;
        if (ag_crv_wrap_bs(&wa, ag_bs_forms_nonhom(fA)) && ag_crv_wrap_bs(&wb, ag_bs_forms_nonhom(fB))) {
            AG_XCC_HEADER local = {.eps = hdr->eps, .crvA = wa.crv, .crvB = wb.crv, .ccxd0 = NULL};
            handled = ag_x_bs_bs_special(&local, &trouble);
            ag_xcc_merge(hdr, &local.ccxd0);
        }
        ag_crv_unwrap(&wb);
        ag_crv_unwrap(&wa);
        if (trouble) {
            *status = 1;
        } else if (!handled) {
            int err = 0;
            general_pair(fA, fB, hdr, 0, &err);
            if (err)
                *status = 2;
        }
    }
}

/* Pushes the pairs of a node that was split against one that is not. */
static int push_children(AG_BOX_TREE** kids, int n, AG_BOX_TREE* other, int kids_first, AG_BOX_PAIR** stack)
{
    for (int i = 0; i < n; ++i)
        if (!(kids_first ? ag_box_pair_push(kids[i], other, stack) : ag_box_pair_push(other, kids[i], stack)))
            return 0;
    return 1;
}

void ag_x_crv_crv_tree(AG_XCC_HEADER* hdr, int* status)
{
    *status = 0;
    AG_CURVE *A = hdr->crvA, *B = hdr->crvB;
    int dim = A->dim;
    double tol2 = (hdr->eps + AG_DIST_TOL) * (hdr->eps + AG_DIST_TOL);
    AG_BOX *boxA = ag_box(A), *boxB = ag_box(B);
    if (!boxA || !boxB) {
        *status = 1;
        return;
    }
    if (ag_box_dist2(boxA, boxB, dim) > tol2)
        return;
    AG_BOX_TREE* ra = ag_box_tree_node_new(A);
    AG_BOX_TREE* rb = ag_box_tree_node_new(B);
    AG_BOX_PAIR* stack = NULL;
    if (!ra || !rb || !ag_box_pair_push(ra, rb, &stack)) {
        ag_box_tree_free(&ra, dim);
        ag_box_tree_free(&rb, dim);
        *status = 1;
        return;
    }
    AG_BOX_TREE *a, *b;
    int failed = 0;
    while (!failed && ag_box_pair_pop(&stack, &a, &b)) {
        if (ag_box_dist2(a->box, b->box, dim) < tol2) {
            AG_BOX_TREE *ka[2], *kb[2];
            int na = 0, nb = 0;
            int leaf_a = ag_box_tree_split(a, &na, ka, dim), leaf_b = ag_box_tree_split(b, &nb, kb, dim);
            int ok = 1;
            if (leaf_a < 0 || leaf_b < 0) {
                failed = 1;
            } else if (leaf_a && leaf_b) {
                int st = 0;
                ag_x_bez_bez(a, b, hdr, dim, &st);
                if (st)
                    *status = st;
            } else if (leaf_b) {
                ok = push_children(ka, na, b, 1, &stack);
            } else if (ag_box_inside(b->box, a->box, dim)) {
                ok = push_children(kb, nb, a, 0, &stack);
            } else if (!leaf_a && ag_box_inside(a->box, b->box, dim)) {
                ok = push_children(ka, na, b, 1, &stack);
            } else {
                for (int i = 0; i < na && ok; ++i)
                    ok = push_children(kb, nb, ka[i], 0, &stack);
            }
            if (!ok)
                failed = 1;
        }
        ag_box_tree_free(&a, dim);
        ag_box_tree_free(&b, dim);
    }
    if (failed && !*status)
        *status = 1;
    ag_box_pair_stack_free(&stack, dim);
}

/* Two neighbours stand for one place: the next one's s is not beyond this
 * one's (the seam pair of a closed crvA counts too). Their flags meet: a
 * knot in either is in both, and "together" wins over "apart" over "end". */
static int reconcile_side(int* a, int* b)
{
    int before_a = *a, before_b = *b;
    int v = (*a == 0 || *b == 0) ? 0 : (*a == 1 || *b == 1) ? 1 : -1;
    *a = *b = v;
    return before_a != v || before_b != v;
}

static int reconcile(AG_CCXD* p, AG_CCXD* q)
{
    int changes = 0;
    if ((p->at_s_knot || q->at_s_knot) && !(p->at_s_knot && q->at_s_knot)) {
        p->at_s_knot = q->at_s_knot = 1;
        ++changes;
    }
    changes += reconcile_side(&p->from, &q->from);
    changes += reconcile_side(&p->to, &q->to);
    return changes;
}

void ag_ccxd_ring_unify(AG_XCC_HEADER* hdr)
{
    AG_CCXD* head = hdr->ccxd0;
    if (!head || head->next == head)
        return;
    AG_CURVE* A = hdr->crvA;
    double d0 = (*(A->bs0->node0)->t), d1 = (*(A->bs0->prev->noden)->t);
    int closed = ag_crv_form(A) > 0;
    for (int pass = 0; pass < 1000; ++pass) {
        int changes = 0;
        AG_CCXD* p = head;
        do {
            AG_CCXD* q = p->next;
            int coincident;
            if (q == head)
                coincident = closed && p->s > d1 - AG_PARAM_TOL && q->s < d0 + AG_PARAM_TOL;
            else
                coincident = q->s < p->s + AG_PARAM_TOL;
            if (coincident)
                changes += reconcile(p, q);
            p = q;
        } while (p != head);
        if (!changes)
            return;
    }
}

void ag_xcc_intersect(AG_XCC_HEADER* hdr, int* status)
{
    *status = 0;
    if (!hdr || !hdr->crvA || !hdr->crvB || hdr->crvA == hdr->crvB)
        return;
    if (hdr->eps < AG_DIST_TOL)
        hdr->eps = AG_DIST_TOL;
    AG_CURVE *A = hdr->crvA, *B = hdr->crvB;
    AG_BOX *boxA = ag_box(A), *boxB = ag_box(B);
    if (!boxA || !boxB) {
        *status = 3;
        return;
    }
    if (!ag_box_overlap(boxA, boxB, hdr->eps, A->dim))
        return;
    if (ag_crv_form(A) < 0 || ag_crv_form(B) < 0) {
        *status = 1;
        return;
    }
    if (A->dim != B->dim) {
        *status = 4;
        return;
    }
    if (A->nbs == 1 && B->nbs == 1) {
        A->bs = A->bs0;
        B->bs = B->bs0;
        int trouble = 0;
        int handled = ag_x_bs_bs_special(hdr, &trouble);
        if (trouble)
            *status = 2;
        if (handled) {
            ag_ccxd_ring_unify(hdr);
            return;
        }
    }
    int st = 0;
    ag_x_crv_crv_tree(hdr, &st);
    if (st)
        *status = 3;
    ag_ccxd_ring_unify(hdr);
}
