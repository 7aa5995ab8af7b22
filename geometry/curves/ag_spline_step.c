/* Stepping the current node of a spline along spans and knots, and moving
 * the domain of a periodic spline by one span. */
#include "geometry/curves/ag_spline_internal.h"

int ag_bs_step_node(AG_SPLINE* bs, AG_CNODE** pnode, int code)
{
    if (!bs)
        return 0;
    AG_CNODE** at = pnode ? pnode : &bs->node;
    AG_CNODE *node = *at, *q = NULL;
    if (!node)
        return 0;
    switch (code) {
    case 1:
    case 3:
        if (node == bs->noden || !node->next)
            return 0;
        if (node->next == bs->noden) {
            if (code == 1)
                return 0;
            q = bs->noden;
            break;
        }
        q = ag_knot_run_last(node->next, NULL);
        if (q == bs->noden) {
            if (code == 1)
                return 0;
            break;
        }
        for (AG_CNODE* r = bs->node0; r != bs->noden; r = r->next)
            if (r == q) {
                *at = q;
                return 1;
            }
        return 0;
    case 2:
        q = node->next;
        break;
    case -1:
        if (node == bs->node0)
            return 0;
        q = node->prev;
        while (q && q != bs->node0 && q->next->t == q->t)
            q = q->prev;
        if (q && q->next->t == q->t)
            return 0;
        break;
    case -2:
    case -3:
        q = node->prev;
        break;
    default:
        return 0;
    }
    if (!q)
        return 0;
    *at = q;
    return 1;
}

int ag_bs_step_knot(AG_SPLINE* bs, int direction)
{
    if (!bs || !bs->node || (direction != 1 && direction != -1))
        return 0;
    AG_CNODE* q = bs->node;
    if (direction > 0) {
        q = ag_knot_run_last(q, NULL);
        if (!q->next) {
            bs->node = q;
            return 0;
        }
        bs->node = ag_knot_run_last(q->next, NULL);
        return 1;
    }
    while (q->prev && q->prev->t == q->t)
        q = q->prev;
    if (!q->prev) {
        bs->node = q;
        return 0;
    }
    bs->node = q->prev;
    return 1;
}

/* A node's knot as a double of its own holding `value`. */
static void own_knot(AG_CNODE* node, int was_shared, double value)
{
    if (was_shared)
        ag_cnode_set_knot(node, value);
    else
        *node->t = value;
}

/* Periodic and unclamped, which needs a degree of at least 2. */
static int shiftable(AG_SPLINE* bs)
{
    return bs && bs->node0 && bs->degree >= 2 && bs->spans >= bs->degree && ag_bs_form(bs) == 2 && !ag_bs_clamped(bs);
}

int ag_bs_periodic_shift_fwd(AG_SPLINE* bs)
{
    if (!shiftable(bs))
        return 0;
    int p = bs->degree, n = ag_bs_cv_size(bs);
    AG_CNODE *old0 = bs->node0, *first = ag_bs_first_node(bs), *last = ag_bs_last_node(bs);
    AG_CNODE* repeat = ag_cnode_step(old0, p);
    double value = ag_knot(last) + (ag_knot(repeat) - ag_knot(repeat->prev));
    bs->node0 = old0->next;
    if (bs->node == old0)
        bs->node = bs->node0;
    int shared = first->next && first->next->t == first->t;
    if (first->next)
        first->next->prev = NULL;
    first->next = NULL;
    first->prev = last;
    last->next = first;
    first->Pw = old0->Pw;
    old0->Pw = NULL;
    ag_v_copy(repeat->Pw, first->Pw, n);
    own_knot(first, shared, value);
    bs->noden = bs->noden->next;
    ag_bs_geometry_changed(bs);
    bs->form = 2;
    return 1;
}

int ag_bs_periodic_shift_back(AG_SPLINE* bs)
{
    if (!shiftable(bs))
        return 0;
    int n = ag_bs_cv_size(bs);
    AG_CNODE *first = ag_bs_first_node(bs), *last = ag_bs_last_node(bs);
    double old_end = ag_knot(bs->noden);
    bs->noden = bs->noden->prev;
    bs->node0 = bs->node0->prev;
    bs->node = bs->node0;
    double value = ag_knot(first) - (old_end - ag_knot(bs->noden));
    int shared = last->prev && last->prev->t == last->t;
    last->prev->next = NULL;
    last->prev = NULL;
    last->next = first;
    first->prev = last;
    bs->node0->Pw = last->Pw;
    last->Pw = NULL;
    ag_v_copy(bs->noden->Pw, bs->node0->Pw, n);
    own_knot(last, shared, value);
    ag_bs_geometry_changed(bs);
    bs->form = 2;
    return 1;
}
