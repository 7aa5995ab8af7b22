/* The curves of a whole marching chain: each piece between a starting and
 * an ending marching point fitted as its 3D curve and (u, v) curves, the
 * pieces joined in chain order, the worst tolerance of each kind kept. */
#include <math.h>

#include "geometry/ag_ssx_fit.h"

/* The surface's domain, narrowed in u and in v to the sub-rectangle where
 * it lies strictly inside. */
static int side_box(AG_SURFACE* srf, const AG_UV_BOX* sub, AG_UV_BOX* box)
{
    double dom[4];
    if (ag_domain(srf, dom) < 0)
        return 0;
    *box = (AG_UV_BOX){dom[0], dom[1], dom[2], dom[3]};
    if (!sub)
        return 1;
    if (sub->umin > dom[0] && sub->umin <= sub->umax && sub->umax < dom[2]) {
        box->umin = sub->umin;
        box->umax = sub->umax;
    }
    if (sub->vmin > dom[1] && sub->vmin <= sub->vmax && sub->vmax < dom[3]) {
        box->vmin = sub->vmin;
        box->vmax = sub->vmax;
    }
    return 1;
}

static void free_curves(AG_CURVE** c)
{
    for (int k = 0; k < 3; ++k)
        if (c[k])
            ag_crv_free((void**)&c[k]);
}

int ag_xc_chain_curves(const AG_UV_BOX* subA, const AG_UV_BOX* subB, AG_SURFACE* srfA, AG_SURFACE* srfB, double tol,
                       AG_MARCHPT* first, AG_MARCHPT* last, AG_CURVE** crv3d, AG_CURVE** pcrvA, AG_CURVE** pcrvB,
                       double* tol3d, double* tolA, double* tolB)
{
    AG_CURVE** outs[3] = {crv3d, pcrvA, pcrvB};
    double* tols[3] = {tol3d, tolA, tolB};
    for (int k = 0; k < 3; ++k) {
        if (!outs[k] || !tols[k])
            return 0;
        *outs[k] = NULL;
        *tols[k] = 0.0;
    }
    if (!first)
        return 1;
    AG_UV_BOX boxA, boxB;
    if (!srfA || !srfB || !side_box(srfA, subA, &boxA) || !side_box(srfB, subB, &boxB))
        return 0;
    AG_CURVE* out[3] = {NULL, NULL, NULL};
    for (AG_MARCHPT* cur = first;;) {
        AG_MARCHPT* nx = cur ? cur->next : NULL;
        if (!cur || cur->type >= 0 || !nx || nx->type < 0)
            break;
        AG_CURVE* piece[3] = {NULL, NULL, NULL};
        double t[3];
        int r = ag_ssx_fit_segment(cur->P, cur->T, nx->P, nx->T, cur->uvA, cur->dA, nx->uvA, nx->dA, cur->uvB, cur->dB,
                                   nx->uvB, nx->dB, srfA, srfB, &boxA, &boxB, tol, &piece[0], &piece[1], &piece[2],
                                   &t[0], &t[1], &t[2]);
        if (r < 0 || !piece[0] || !piece[1] || !piece[2]) {
            free_curves(piece);
            break;
        }
        for (int k = 0; k < 3; ++k) {
            if (!out[k]) {
                out[k] = piece[k];
            } else {
                (void)ag_crv_join(out[k], piece[k]); /* into out[k], which is there: cannot fail */
                ag_crv_free((void**)&piece[k]);
            }
            *tols[k] = fmax(*tols[k], t[k]);
        }
        if (nx == last) {
            for (int k = 0; k < 3; ++k)
                *outs[k] = out[k];
            return 1;
        }
        /* A last point that is not `last` ends the walk as malformed. */
        cur = nx->type > 0 ? nx->next : nx;
    }
    free_curves(out);
    for (int k = 0; k < 3; ++k)
        *tols[k] = 0.0;
    return 0;
}

int ag_v2_chord_same_dir(const double* d, const double* a, const double* b)
{
    const double s = sin(0.5 * 3.14159265358979323846 / 180.0);
    double c[2] = {b[0] - a[0], b[1] - a[1]};
    return ag_v_parallel(d, c, 0.1 * s * s, 2) == 1;
}
