/* The order of curve/curve data points along the first curve, and the
 * sort, merge and insertion that keep a header's ring in that order with
 * one point per intersection. */
#include "geometry/ag_intersect.h"

#include <math.h>

/* Equal parameters are told apart by the knot side: -1 (from the left)
 * comes before +1 (from the right). */
static int knot_side_order(int a, int b)
{
    if (a == -1 && b == 1)
        return -1;
    if (a == 1 && b == -1)
        return 1;
    return 0;
}

int ag_ccxd_order(AG_CCXD* a, AG_CCXD* b)
{
    if (b->s - AG_PARAM_TOL > a->s)
        return -1;
    if (a->s >= b->s + AG_PARAM_TOL)
        return 1;
    int r = knot_side_order(a->at_s_knot, b->at_s_knot);
    if (r == 0) {
        if (b->t - AG_PARAM_TOL > a->t)
            r = -1;
        else if (a->t >= b->t + AG_PARAM_TOL)
            r = 1;
        else
            r = knot_side_order(a->at_t_knot, b->at_t_knot);
    }
    /* Within the tolerance in s, the order decided by the later keys must
     * not be contradicted by s itself: a's s is snapped onto b's. */
    if ((r > 0 && a->s < b->s) || (r < 0 && a->s > b->s))
        a->s = b->s;
    return r;
}

int ag_ccxd_same(int dim, const AG_CCXD* a, const AG_CCXD* b)
{
    if (ag_v_within(a->A, b->A, AG_PARAM_TOL, dim) && ag_v_within(a->B, b->B, AG_PARAM_TOL, dim))
        return 0;
    if (a->s > b->s)
        return -1;
    if (a->s < b->s)
        return 1;
    if (a->t == b->t)
        return 0;
    return a->t > b->t ? -1 : 1;
}

void ag_ccxd_swap_data(AG_CCXD* a, AG_CCXD* b)
{
    AG_CCXD keep = *a;
    a->s = b->s;
    a->t = b->t;
    ag_v_copy(b->A, a->A, 3);
    ag_v_copy(b->B, a->B, 3);
    a->dist = b->dist;
    b->s = keep.s;
    b->t = keep.t;
    ag_v_copy(keep.A, b->A, 3);
    ag_v_copy(keep.B, b->B, 3);
    b->dist = keep.dist;
}

void ag_ccxd_merge_into(AG_CCXD* dup, AG_CCXD* keep, AG_XCC_HEADER* hdr)
{
    if (dup->at_s_knot)
        keep->at_s_knot = dup->at_s_knot;
    if (dup->at_t_knot)
        keep->at_t_knot = dup->at_t_knot;
    if (dup->md_A_to_B)
        keep->md_A_to_B = dup->md_A_to_B;
    if (dup->md_B_to_A)
        keep->md_B_to_A = dup->md_B_to_A;
    if (hdr && hdr->ccxd0 == dup)
        hdr->ccxd0 = keep;
    ag_ccxd_free(&dup);
}

/* First minimum of the points from p up to last; a later point wins only
 * when the one found so far comes after it. */
static AG_CCXD* first_minimum(AG_CCXD* p, AG_CCXD* last)
{
    AG_CCXD* m = p;
    while (p != last) {
        p = p->next;
        if (ag_ccxd_order(m, p) > 0)
            m = p;
    }
    return m;
}

void ag_ccxd_ring_sort(AG_XCC_HEADER* hdr)
{
    if (!hdr || !hdr->ccxd0)
        return;
    AG_CCXD* head = hdr->ccxd0;
    AG_CCXD* last = head->prev;
    for (AG_CCXD* p = head; p != last; p = p->next) {
        AG_CCXD* m = first_minimum(p->next, last);
        if (ag_ccxd_order(m, p) < 0)
            ag_ccxd_swap_data(m, p);
    }
    int dim = hdr->crvA ? hdr->crvA->dim : 3;
    AG_CCXD* cur = hdr->ccxd0;
    while (cur->next != hdr->ccxd0) {
        AG_CCXD* next = cur->next;
        if (ag_ccxd_same(dim, next, cur) == 0)
            ag_ccxd_merge_into(cur, next, hdr);
        cur = next;
    }
    head = hdr->ccxd0;
    last = head->prev;
    if (last != head && ag_ccxd_same(dim, last, head) == 0)
        ag_ccxd_merge_into(last, head, hdr);
}

/* Takes an inserted point's from/to code into an equal point: "together"
 * wins, and "parting" replaces "no such side". */
static int merged_side(int own, int other)
{
    if (other == 0)
        return 0;
    if (other == 1 && own == -1)
        return 1;
    return own;
}

static void link_before(AG_CCXD* pt, AG_CCXD* next)
{
    pt->next = next;
    pt->prev = next->prev;
    next->prev->next = pt;
    next->prev = pt;
}

void ag_ccxd_insert(AG_XCC_HEADER* hdr, AG_CCXD* cursor, AG_CCXD** ppt)
{
    if (!hdr || !ppt || !*ppt)
        return;
    AG_CCXD* pt = *ppt;
    /* The point arrives on its own: out of any ring it was in. */
    if (pt->next && pt->prev && pt->next != pt) {
        pt->prev->next = pt->next;
        pt->next->prev = pt->prev;
    }
    pt->next = pt->prev = pt;
    AG_CCXD* head = hdr->ccxd0;
    if (!head) {
        hdr->ccxd0 = pt;
        return;
    }
    AG_CCXD* q = cursor ? cursor : head;
    AG_CCXD *succ = NULL, *pred = NULL;
    int o = ag_ccxd_order(q, pt);
    if (o < 0) {
        while (q && ag_ccxd_order(q, pt) < 0)
            q = q->next == head ? NULL : q->next;
        succ = q;
        for (q = succ ? succ : head->prev; q && ag_ccxd_order(q, pt) > 0;)
            q = q == head ? NULL : q->prev;
        pred = q;
    } else if (o > 0) {
        while (q && ag_ccxd_order(q, pt) > 0)
            q = q == head ? NULL : q->prev;
        pred = q;
        for (q = pred ? pred : head; q && ag_ccxd_order(q, pt) < 0;)
            q = q->next == head ? NULL : q->next;
        succ = q;
    } else {
        pred = succ = q;
    }
    if (!pred) {
        link_before(pt, succ ? succ : head);
        if (!succ || succ == head)
            hdr->ccxd0 = pt;
        return;
    }
    if (pred == succ) {
        pred->from = merged_side(pred->from, pt->from);
        pred->to = merged_side(pred->to, pt->to);
        if (!pred->md_A_to_B && pt->md_A_to_B)
            pred->md_A_to_B = pt->md_A_to_B;
        if (!pred->md_B_to_A && pt->md_B_to_A)
            pred->md_B_to_A = pt->md_B_to_A;
        ag_ccxd_free(ppt);
        return;
    }
    link_before(pt, pred->next);
}
