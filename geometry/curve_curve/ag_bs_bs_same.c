/* Whether two splines trace the same piece of curve within a tolerance and
 * in which relative direction: their middles and ends must agree, and
 * their intersection must be one coincident stretch over all of A. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"

#include <math.h>

static double start_of(const AG_SPLINE* bs) { return (*(bs->node0)->t); }
static double end_of(const AG_SPLINE* bs) { return (*(bs->noden)->t); }

/* The ring covers A from its start to its end as one stretch. */
static int one_stretch(const AG_XCC_HEADER* hdr, AG_SPLINE* A, double* dev)
{
    AG_CCXD* head = hdr->ccxd0;
    if (!head)
        return 0;
    double a0 = start_of(A), a1 = end_of(A);
    if (fabs(head->s - a0) > AG_PARAM_TOL || fabs(head->prev->s - a1) > AG_PARAM_TOL)
        return 0;
    AG_CCXD* p = head;
    do {
        if (p->s < a1 - AG_PARAM_TOL && p->to != 0)
            return 0;
        if ((p->md_A_to_B || p->md_B_to_A) && p->dist > *dev)
            *dev = p->dist;
        p = p->next;
    } while (p != head);
    return 1;
}

static int same(AG_SPLINE* A, AG_SPLINE* B, double tol, double* dev, int* status, int keep_dev)
{
    *status = 0;
    *dev = 0.0;
    int dim = A->dim;
    double PA[AG_MAX_DIM], DA[AG_MAX_DIM], PB[AG_MAX_DIM], DB[AG_MAX_DIM];
    double s = (start_of(A) + end_of(A)) / 2.0, t = (start_of(B) + end_of(B)) / 2.0;
    int flag = 0;
    /* Every spline has a closest point to A's middle: without one, or
     * without the records below, the splines were not compared, which is a
     * failure and not a "no". */
    if (dim > AG_MAX_DIM || ag_eval_d1(s, A, PA, DA) < 0 || ag_bs_closest_param(B, PA, &t, &flag) != 1 ||
        ag_eval_d1(t, B, PB, DB) < 0) {
        *status = AG_BS_SAME_UNDECIDED;
        return 0;
    }
    double d = ag_v_dist(PA, PB, dim);
    if (d > tol)
        return 0;
    *dev = d;
    int dir = ag_v_dot(DA, DB, dim) > 0.0 ? 1 : -1;
    double A0[AG_MAX_DIM], A1[AG_MAX_DIM], B0[AG_MAX_DIM], B1[AG_MAX_DIM];
    if (ag_bs_end_pt(A, 0, A0) < 0 || ag_bs_end_pt(A, 1, A1) < 0 || ag_bs_end_pt(B, dir > 0 ? 0 : 1, B0) < 0 ||
        ag_bs_end_pt(B, dir > 0 ? 1 : 0, B1) < 0) {
        *status = AG_BS_SAME_UNDECIDED;
        return 0;
    }
    double e0 = ag_v_dist(A0, B0, dim), e1 = ag_v_dist(A1, B1, dim);
    if (keep_dev) {
        *dev = fmax(*dev, fmax(e0, e1));
        if (*dev > tol)
            return 0;
    } else if (e0 > tol || e1 > tol) {
        return 0;
    }
    AG_CRV_WRAP wa, wb;
    int result = 0;
    *status = AG_BS_SAME_UNDECIDED;
    if (ag_crv_wrap_bs(&wa, A)) {
        if (ag_crv_wrap_bs(&wb, B)) {
            AG_XCC_HEADER* hdr = ag_xcc_header_new(wa.crv, wb.crv, tol, NULL);
            if (hdr) {
                int st = 0;
                ag_xcc_intersect(hdr, &st);
                *status = st;
                double worst = *dev;
                if (!st && one_stretch(hdr, A, &worst)) {
                    result = dir;
                    if (keep_dev)
                        *dev = worst;
                }
                ag_ccxd_ring_free(&hdr->ccxd0);
                hdr->crvA = hdr->crvB = NULL;
                ag_xcc_header_free(&hdr);
            }
            ag_crv_unwrap(&wb);
        }
        ag_crv_unwrap(&wa);
    }
    return result;
}

int ag_bs_bs_same(AG_SPLINE* bsA, AG_SPLINE* bsB, double tol, int* status)
{
    double dev;
    return same(bsA, bsB, tol, &dev, status, 0);
}

int ag_bs_bs_same_dist(AG_SPLINE* bsA, AG_SPLINE* bsB, double tol, double* dev, int* status)
{
    return same(bsA, bsB, tol, dev, status, 1);
}
