/* Two optional passes over a finished curve/curve ring: pruning interior
 * points of a coincident stretch, and pulling near points closer by
 * alternating closest-point steps. */
#include "geometry/ag_intersect.h"

#include <math.h>

/* Thins and tightens a ring whose points already carry their from/to codes and distances. Pruning
   drops points strictly inside a stretch where the curves stay together, so its two outer points
   stand for it. Refinement works on each point alone, projecting from one curve to the other while
   the gap shrinks, and changes neither the links nor the number of points. */
static int off_ends(double x, const AG_CURVE* crv)
{
    double d[2];
    /* Without a domain the parameter counts as lying at an end, so pruning keeps the point. */
    if (ag_crv_get_domain(crv, d) != 0)
        return 0;
    return fabs(x - d[0]) > AG_PARAM_TOL && fabs(x - d[1]) > AG_PARAM_TOL;
}

void ag_ccxd_ring_prune(AG_XCC_HEADER* hdr)
{
    if (!hdr || !hdr->ccxd0 || !hdr->crvA || !hdr->crvB)
        return;
    AG_CCXD* head = hdr->ccxd0;
    if (head->next == head || head->next->next == head)
        return;
    /* The walk leaves out the head and the last point, so the header's pointer stays valid and the
       ring never empties. */
    AG_CCXD* q = head->next;
    while (q != head->prev) {
        AG_CCXD* next = q->next;
        /* Read afresh each round, this is the nearest survivor: with s = 0, 0.25, 0.5, 0.75, 1 all
           together, the three inner points go one by one while prev stays at 0. */
        AG_CCXD* prev = q->prev;
        int inside = q->from == 0 && q->to == 0 && off_ends(q->s, hdr->crvA) && off_ends(q->t, hdr->crvB);
        int stretch = next->from == 0 && next->md_A_to_B && next->md_B_to_A && prev->to == 0 && prev->md_A_to_B &&
                      prev->md_B_to_A;
        if (inside && stretch)
            ag_ccxd_free(&q);
        q = next;
    }
}

int ag_ccxd_ring_refine(AG_XCC_HEADER* hdr)
{
    if (!hdr || !hdr->ccxd0 || !hdr->crvA || !hdr->crvB)
        return 0;
    AG_SPLINE* bsA = hdr->crvA->bs0;
    AG_SPLINE* bsB = hdr->crvB->bs0;
    int dim = hdr->crvA->dim;
    AG_CCXD* p = hdr->ccxd0;
    do {
        while (p->dist > 1e-6) {
            double s = p->s, t = p->t, A[3] = {0, 0, 0}, B[3] = {0, 0, 0};
            int flag = 0;
            int found = ag_bs_closest_param(bsB, p->A, &t, &flag);
            if (found == AG_CLOSEST_REFUSED)
                return -1;
            if (found != 1 || ag_eval_pt(t, bsB, B) < 0)
                break;
            found = ag_bs_closest_param(bsA, B, &s, &flag);
            if (found == AG_CLOSEST_REFUSED)
                return -1;
            if (found != 1 || ag_eval_pt(s, bsA, A) < 0)
                break;
            double d = ag_v_dist(A, B, dim);
            /* Written as a negation so that a NaN distance stops the loop too; the point keeps its
               last good values. */
            if (!(d < p->dist))
                break;
            /* Another round needs a gain of over a quarter: 1e-3 to 6e-4 goes on, while 6e-4 to
               5e-4 is stored and ends it. */
            int again = d < 0.75 * p->dist;
            p->s = s;
            p->t = t;
            ag_v_copy(A, p->A, 3);
            ag_v_copy(B, p->B, 3);
            p->dist = d;
            if (!again)
                break;
        }
        p = p->next;
    } while (p != hdr->ccxd0);
    return 0;
}
