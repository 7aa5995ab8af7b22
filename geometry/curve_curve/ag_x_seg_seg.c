/* Two straight segments into a light point list: their crossing, or for
 * collinear segments the two ends of the stretch they share. */
#include "geometry/ag_intersect.h"

#include <math.h>

/* Segments whose boxes lie apart are dropped first; otherwise the crossing is solved as a fraction
   along each segment, and near-parallel directions go to the overlap routine. Both routes work in
   fractions of the chord and convert them to spline parameters last, which also decides whether a
   point lies within its segment. Only the first two nodes are read, with Pw taken as plain
   coordinates. Accepted points join the caller's ring at pt0. */
#define PARALLEL_TOL 0.001
#define SAME_PT2 1e-6

/* Solves a*x + b*y = e and c*x + d*y = f, where det is a*d - b*c; the caller must have ruled out a
   zero det. */
void ag_solve_cramer2(double det, double a, double b, double c, double d, double e, double f, double* x, double* y)
{
    *x = (d * e - b * f) / det;
    *y = (f * a - e * c) / det;
}

/* Overwrites the fraction even when the answer is 0, so finish any use of it as a fraction
   beforehand. */
int ag_line_frac_to_param(AG_SPLINE* bs, double* frac)
{
    double a = *frac;
    if (bs->rat == 1) {
        double w0 = bs->node0->Pw[bs->dim], w1 = bs->node0->next->Pw[bs->dim];
        /* Unequal weights shift the parameter: with w0 = 1 and w1 = 3 the chord's midpoint, a =
           0.5, becomes 0.5 / (0.5 + 1.5) = 0.25. */
        a = a * w0 / (a * w0 + (1.0 - a) * w1);
    }
    double t0 = *bs->node0->t, t1 = *bs->node0->next->t;
    double t = t0 * (1.0 - a) + a * t1;
    /* Snapping precedes the range test, so a parameter just outside an end still counts as that
       end. */
    if (fabs(t - t0) <= AG_PARAM_TOL)
        t = t0;
    else if (fabs(t - t1) <= AG_PARAM_TOL)
        t = t1;
    *frac = t;
    return t0 <= t && t <= t1;
}

static void append(AG_XCC_PT_LIST* list, double ta, double tb, const double* P, int dim)
{
    AG_XCC_PT* p = ag_xcc_pt_new(list->pt0, NULL, ta, tb, P, dim);
    if (p && !list->pt0)
        list->pt0 = p;
}

static int largest_component(const double* v, int dim)
{
    int k = 0;
    for (int i = 1; i < dim; ++i)
        if (fabs(v[i]) > fabs(v[k]))
            k = i;
    return k;
}

void ag_x_line_line_overlap(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list)
{
    int dim = A->dim;
    const double *A0 = A->node0->Pw, *A1 = A->node0->next->Pw, *B0 = B->node0->Pw, *B1 = B->node0->next->Pw;
    double dA[3] = {0, 0, 0}, dB[3] = {0, 0, 0};
    ag_v_sub(A1, A0, dA, dim);
    ag_v_sub(B1, B0, dB, dim);
    int k = largest_component(dB, dim);
    if (fabs(dB[k]) < PARALLEL_TOL || fabs(dA[k]) < PARALLEL_TOL)
        return;
    /* Collinear only when both lines cross x_k = 0 at the same place. */
    double XA[3] = {0, 0, 0}, XB[3] = {0, 0, 0};
    double fa = -A0[k] / dA[k], fb = -B0[k] / dB[k];
    for (int i = 0; i < dim; ++i) {
        XA[i] = A0[i] + fa * dA[i];
        XB[i] = B0[i] + fb * dB[i];
    }
    if (ag_v_dist2(XA, XB, dim) > SAME_PT2)
        return;
    double b0 = *B->node0->t, b1 = *B->node0->next->t, a0 = *A->node0->t, a1 = *A->node0->next->t;
    int added = 0, b_added = 0;
    const double* last = NULL;
    /* With A from 0 to 10 and B from 4 to 14 along x_k, B0 gives f = 0.4 and is kept, B1 gives 1.4
       and is not; A1 at g = 0.6 then completes the pair. */
    for (int e = 0; e < 2; ++e) {
        const double* Q = e ? B1 : B0;
        double f = (Q[k] - A0[k]) / dA[k];
        if (ag_line_frac_to_param(A, &f)) {
            append(list, f, e ? b1 : b0, Q, dim);
            last = Q;
            ++added;
            b_added = 1;
        }
    }
    for (int e = 0; e < 2 && added < 2; ++e) {
        if (e == 1 && added != 1)
            break;
        const double* P = e ? A1 : A0;
        double g = (P[k] - B0[k]) / dB[k];
        if (!ag_line_frac_to_param(B, &g))
            continue;
        /* Segments that only touch end to end would otherwise give the same point twice and pass
           for a shared stretch. */
        if (b_added && last && ag_v_dist2(P, last, dim) <= SAME_PT2)
            continue;
        append(list, e ? a1 : a0, g, P, dim);
        last = P;
        ++added;
    }
    if (added != 2)
        return;
    /* The pair goes in order along A; the first opens the shared stretch. */
    AG_XCC_PT* second = list->pt0->prev;
    AG_XCC_PT* first = second->prev;
    /* Only the values are exchanged; the nodes keep their places in the ring. */
    if (second->s < first->s) {
        AG_XCC_PT keep = *first;
        first->s = second->s;
        first->t = second->t;
        ag_v_copy(second->P, first->P, 3);
        second->s = keep.s;
        second->t = keep.t;
        ag_v_copy(keep.P, second->P, 3);
    }
    first->mark = 1;
    second->mark = 0;
}

int ag_x_seg_seg(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, double eps)
{
    if (A->dim != B->dim)
        return 0;
    int dim = A->dim;
    /* The gap is measured against the caller's tolerance, never coarser
     * than the standard point tolerance; the box test uses the same. */
    double tol = eps > 1e-6 ? eps : 1e-6;
    if (!ag_box_overlap(ag_box(A), ag_box(B), tol, dim))
        return 1;
    const double *A0 = A->node0->Pw, *A1 = A->node0->next->Pw, *B0 = B->node0->Pw, *B1 = B->node0->next->Pw;
    double dA[3] = {0, 0, 0}, dB[3] = {0, 0, 0}, w[3] = {0, 0, 0};
    ag_v_sub(A1, A0, dA, dim);
    /* Reversed, so that both unknowns stand on one side: s*dA + t*dB = w. */
    ag_v_sub(B0, B1, dB, dim);
    ag_v_sub(B0, A0, w, dim);
    double n[3] = {0, 0, 0};
    int k = 2;
    if (dim == 3) {
        ag_v_cross(dB, dA, n);
        k = largest_component(n, 3);
    } else {
        n[2] = dA[1] * dB[0] - dA[0] * dB[1];
    }
    if (fabs(n[k]) < PARALLEL_TOL) {
        ag_x_line_line_overlap(A, B, list);
        return 1;
    }
    /* Cyclic order of the other two coordinates keeps det = n_k. */
    int i = (k + 1) % 3, j = (k + 2) % 3;
    double s, t;
    ag_solve_cramer2(n[k], dB[i], dA[i], dB[j], dA[j], w[i], w[j], &t, &s);
    double pA[3] = {0, 0, 0}, pB[3] = {0, 0, 0};
    for (int c = 0; c < dim; ++c) {
        pA[c] = A0[c] + s * dA[c];
        pB[c] = B0[c] - t * dB[c];
    }
    /* In 3D the solve used two coordinates only, so this distance is what rejects skew lines. */
    if (ag_v_dist2(pA, pB, dim) <= tol * tol && ag_line_frac_to_param(A, &s) && ag_line_frac_to_param(B, &t))
        append(list, s, t, pA, dim);
    return 1;
}
