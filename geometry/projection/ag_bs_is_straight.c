/* Whether a spline is a straight segment within a tolerance: every inner
 * control point lies in the slab around the chord between the spline's end
 * points and within half the chord (plus tol) of its middle. */
#include <math.h>

#include "geometry/ag_spline.h"
#include "geometry/ag_srf_crv_image.h"

#define MAX_DIM 16

int ag_bs_is_straight(AG_SPLINE* bs, double tol)
{
    if (!bs || !bs->node0 || bs->dim < 1 || bs->dim > MAX_DIM)
        return -1;
    int dim = bs->dim;
    double E0[MAX_DIM], E1[MAX_DIM], M[MAX_DIM], r[MAX_DIM];
    if (ag_eval_pt(*bs->node0->t, bs, E0) < 0 || ag_eval_pt_left(*bs->noden->t, bs, E1) < 0)
        return 0;
    ag_v_sub(E1, E0, r, dim);
    double L = ag_v_len(r, dim);
    if (L <= 0.0)
        return 0;
    ag_v_scale(1.0 / L, r, r, dim);
    ag_v_mid(E0, E1, M, dim);
    const double s = 1.4901161193847656e-08; /* sqrt(2^-52) */
    double R = ((0.5 + s) * L + tol) * ((0.5 + s) * L + tol);
    int hom = bs->rat == -1;
    /* The control points run from node0 over spans + degree nodes. */
    int n = bs->spans + bs->degree, k = 1;
    for (AG_CNODE* nd = bs->node0->next; nd && nd->Pw && k < n - 1; nd = nd->next, ++k) {
        double P[MAX_DIM], d[MAX_DIM], w = hom ? nd->Pw[dim] : 1.0;
        for (int i = 0; i < dim; ++i)
            P[i] = hom && w != 0.0 ? nd->Pw[i] / w : nd->Pw[i];
        ag_v_sub(P, M, d, dim);
        double e = ag_v_dot(d, r, dim), d2 = ag_v_dot(d, d, dim);
        if (d2 > R)
            return 0;
        ag_v_sub_scaled(d, e, r, d, dim);
        double side = tol + e * s;
        if (ag_v_dot(d, d, dim) > side * side)
            return 0;
    }
    return 1;
}
