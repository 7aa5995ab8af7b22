/* Tidying a finished curve/curve ring before its points become crossings:
 * the two-segment cases settled, points found twice merged, the sides where
 * a curve ends marked, and points inside an overlap dropped. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

/* Edits the ring at hdr->ccxd0 in place, moving that head when its own point is dropped.
   ag_xcc_clean reads both parameter domains, lets segments_settled finish a straight pair early,
   then merges neighbours, marks end sides with -1 and finally removes points whose two sides are
   both 0. Marking has to come before removal, since a point where a curve ends could otherwise
   still read 0 on both sides and be lost. */
static int straight(const AG_CURVE* crv) { return crv->nbs == 1 && crv->bs0->degree == 1 && crv->bs0->spans == 1; }

static void domain(const AG_CURVE* crv, double* d)
{
    d[0] = *crv->bs0->node0->t;
    d[1] = *crv->bs0->prev->noden->t;
}

static int near_end(double x, const double* d, double tol) { return fabs(x - d[0]) <= tol || fabs(x - d[1]) <= tol; }

static void drop(AG_XCC_HEADER* hdr, AG_CCXD* p)
{
    if (hdr->ccxd0 == p)
        hdr->ccxd0 = p->next == p ? NULL : p->next;
    ag_ccxd_free(&p);
}

/* Settles two straight segments with two or three points; 1 when done. */
static int segments_settled(AG_XCC_HEADER* hdr, const double* dA, const double* dB)
{
    AG_CCXD* first = hdr->ccxd0;
    AG_CCXD* last = first->prev;
    /* The caller has ruled out a single point, which would read as 2 here. Four points or more
       give 0 and go on to the general passes. */
    int n = first->next == last ? 2 : last->prev == first->next ? 3 : 0;
    if (n == 0)
        return 0;
    int end_first = near_end(first->s, dA, AG_PARAM_TOL) || near_end(first->t, dB, AG_PARAM_TOL);
    int end_last = near_end(last->s, dA, AG_PARAM_TOL) || near_end(last->t, dB, AG_PARAM_TOL);
    if (n == 3) {
        if (!(end_first && end_last))
            return 0;
        drop(hdr, first->next);
        return 1;
    }
    if (end_first && end_last)
        return 1;
    if (end_first) {
        drop(hdr, last);
        return 1;
    }
    if (end_last) {
        drop(hdr, first);
        return 1;
    }
    return 0;
}

static int rank(const AG_CCXD* p, const double* dA, const double* dB)
{
    return near_end(p->s, dA, AG_PARAM_TOL) + near_end(p->t, dB, AG_PARAM_TOL);
}

static void merge_next(AG_XCC_HEADER* hdr, AG_CCXD* p, AG_CCXD* n, const double* dA, const double* dB)
{
    if (n->at_s_knot)
        p->at_s_knot = 1;
    if (n->at_t_knot)
        p->at_t_knot = 1;
    if (n->md_A_to_B)
        p->md_A_to_B = 1;
    if (n->md_B_to_A)
        p->md_B_to_A = 1;
    if (n->parallel)
        p->parallel = 1;
    int rn = rank(n, dA, dB), rp = rank(p, dA, dB);
    /* Lying on curve ends outranks distance: with rn 1 and rp 0 the place of n is taken even if
       its dist is larger. Distance decides at equal ranks below 2. */
    if (rn == 2 || rn > rp || (rn == rp && rn < 2 && n->dist < p->dist)) {
        p->s = n->s;
        p->t = n->t;
        p->dist = n->dist;
        ag_v_copy(n->A, p->A, 3);
        ag_v_copy(n->B, p->B, 3);
    }
    /* The merged point is entered as p was and left as n was, so from stays and to comes from n. */
    p->to = n->to;
    drop(hdr, n);
}

void ag_xcc_clean(AG_XCC_HEADER* hdr)
{
    if (!hdr || !hdr->ccxd0 || hdr->ccxd0->next == hdr->ccxd0 || !hdr->crvA || !hdr->crvB)
        return;
    double dA[2], dB[2];
    domain(hdr->crvA, dA);
    domain(hdr->crvB, dB);
    if (straight(hdr->crvA) && straight(hdr->crvB) && segments_settled(hdr, dA, dB))
        return;
    int dim = hdr->crvA->dim;
    double tolA = 0.01 * (dA[1] - dA[0]), tolB = 0.01 * (dB[1] - dB[0]);
    AG_CCXD* p = hdr->ccxd0;
    /* After a merge p stays put, so a run of near points folds into one. The last point is not
       compared with the head. */
    while (p->next != hdr->ccxd0) {
        AG_CCXD* n = p->next;
        if (ag_v_dist2(p->A, n->A, dim) < 1e-12 && fabs(p->t - n->t) < tolB && fabs(p->s - n->s) < tolA)
            merge_next(hdr, p, n, dA, dB);
        else
            p = n;
    }
    const double tol = sqrt(AG_EPS);
    p = hdr->ccxd0;
    do {
        if (fabs(p->s - dA[0]) <= tol)
            p->from = -1;
        else if (fabs(p->s - dA[1]) <= tol)
            p->to = -1;
        int startB = fabs(p->t - dB[0]) <= tol, endB = fabs(p->t - dB[1]) <= tol;
        if ((p->from == 0 || p->to == 0) && (startB || endB)) {
            double TA[3] = {0, 0, 0}, TB[3] = {0, 0, 0};
            /* Both curves were evaluated at the point when it was made; what
             * fails here is a vanishing tangent, left zero: not alike. */
            (void)ag_eval_unit_tan(p->s, hdr->crvA, TA);
            (void)ag_eval_unit_tan(p->t, hdr->crvB, TB);
            int same = ag_v_dot(TA, TB, dim) > 0;
            /* With tangents alike, the start of crvB closes the incoming side and its end the
               outgoing one; opposed tangents exchange them. At the end of crvB with same 0, startB
               is 0 as well, so from becomes -1. */
            if (p->from == 0 && startB == same)
                p->from = -1;
            if (p->to == 0 && endB == same)
                p->to = -1;
        }
        p = p->next;
    } while (p != hdr->ccxd0);
    AG_CCXD* last = hdr->ccxd0->prev;
    /* The first and last points stay whatever their sides say; next is read before drop frees p. */
    for (p = hdr->ccxd0->next; p != last;) {
        AG_CCXD* next = p->next;
        if (p->from == 0 && p->to == 0)
            drop(hdr, p);
        p = next;
    }
}
