/* The natural boundary of a surface: four trimming edges along the sides
 * of its domain, the far side of a closed direction paired with the near
 * one instead of carrying a curve of its own; and the face made from it. */
#include <string.h>

#include "geometry/topology/ag_topo_internal.h"

AG_CURVE* ag_srf_uv_edge_crv(AG_SURFACE* srf, int side)
{
    double u[2], v[2];
    if (side < 0 || side > 3 || ag_srf_domain(srf, u, v) != 0)
        return NULL;
    double pts[4], knots[2];
    switch (side) {
    case 0:
        pts[0] = u[0], pts[1] = v[0], pts[2] = u[1], pts[3] = v[0];
        break;
    case 1:
        pts[0] = u[1], pts[1] = v[0], pts[2] = u[1], pts[3] = v[1];
        break;
    case 2:
        pts[0] = u[1], pts[1] = v[1], pts[2] = u[0], pts[3] = v[1];
        break;
    default:
        pts[0] = u[0], pts[1] = v[1], pts[2] = u[0], pts[3] = v[0];
        break;
    }
    const double* range = side == 0 || side == 2 ? u : v;
    knots[0] = range[0];
    knots[1] = range[1];
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(1, 1, knots, 0, pts, 2, 0, &err);
    AG_CURVE* crv = bs ? ag_crv_from_bs(bs) : NULL;
    if (bs && !crv)
        ag_free(&bs);
    return crv;
}

/* The knots of one direction, from the grid's corner. */
static int side_knots(AG_SURFACE* srf, int along_u, double* out, int room)
{
    int n = 0;
    for (AG_SNODE* nd = ag_srf_corner(srf); nd && n < room; nd = along_u ? nd->unext : nd->vnext)
        out[n++] = along_u ? *nd->u : *nd->v;
    return n;
}

AG_CURVE* ag_srf_edge_crv(AG_SURFACE* srf, int side)
{
    if (!srf || side < 0 || side > 3 || !srf->node0)
        return NULL;
    int along_u = side == 0 || side == 2;
    int p = along_u ? srf->mu : srf->mv, n = along_u ? srf->nu : srf->nv;
    int count = n + p, nknots = n + 2 * p - 1;
    int rational = srf->ratu != 0 || srf->ratv != 0;
    int c = srf->dim + (rational ? 1 : 0);
    double* knots = ag_alloc_dbl(nknots);
    double* pts = ag_alloc_dbl(count * c);
    AG_CURVE* crv = NULL;
    if (!knots || !pts || side_knots(srf, along_u, knots, nknots) != nknots)
        goto done;
    /* The first point of the side's row or column. */
    AG_SNODE* nd = srf->node0;
    if (side == 1)
        for (int i = 1; i < srf->nu + srf->mu && nd; ++i)
            nd = nd->unext;
    if (side == 2)
        for (int i = 1; i < srf->nv + srf->mv && nd; ++i)
            nd = nd->vnext;
    for (int i = 0; i < count; ++i, nd = along_u ? nd->unext : nd->vnext) {
        if (!nd || !nd->Pw)
            goto done;
        double* q = pts + (size_t)i * c;
        memcpy(q, nd->Pw, (size_t)c * sizeof(double));
        if (rational && (srf->ratu == -1 || srf->ratv == -1)) {
            if (!(q[srf->dim] > 0.0))
                goto done;
            for (int k = 0; k < srf->dim; ++k)
                q[k] /= q[srf->dim];
        }
    }
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(p, n, knots, 0, pts, srf->dim, rational, &err);
    if (!bs)
        goto done;
    /* A side of a closed direction is itself closed. */
    ag_bs_form_reset(bs);
    /* Called to settle the form, which it stores in the spline. */
    (void)ag_bs_compute_form(bs);
    if (!(crv = ag_crv_from_bs(bs))) {
        ag_free(&bs);
        goto done;
    }
    /* Sides 2 and 3 run back against the rising surface parameter. */
    if (side >= 2)
        ag_crv_reverse_keep_domain(crv);
done:
    ag_free_dbl(&knots, nknots);
    ag_free_dbl(&pts, count * c);
    return crv;
}

AG_BOUNDARY* ag_srf_boundary(AG_SURFACE* srf, int with_edges)
{
    if (!srf)
        return NULL;
    AG_TEDGE* side[4] = {NULL, NULL, NULL, NULL};
    AG_BOUNDARY* bnd = ag_bnd_new(NULL, NULL, NULL, 0, NULL);
    if (!bnd)
        return NULL;
    int ok = 1;
    for (int i = 0; i < 4 && ok; ++i) {
        /* The far side of a closed direction is the near side's twin. */
        int paired = (i == 2 && srf->formv > 0) || (i == 3 && srf->formu > 0);
        AG_CURVE* pedge = ag_srf_uv_edge_crv(srf, i);
        AG_CURVE* edge = with_edges && !paired ? ag_srf_edge_crv(srf, i) : NULL;
        if (!pedge || (with_edges && !paired && !edge)) {
            ag_free(&pedge);
            ag_free(&edge);
            ok = 0;
            break;
        }
        int revedge = with_edges ? 0 : -1;
        AG_TEDGE* twin = NULL;
        if (paired) {
            ag_crv_reverse_params(pedge);
            twin = side[i == 2 ? 0 : 1];
            if (with_edges)
                revedge = 1;
        }
        side[i] = ag_te_new(NULL, i ? side[i - 1] : NULL, bnd, edge, 0.0, revedge, -1, 1, pedge, 0.0, twin);
        if (!side[i]) {
            ag_free(&pedge);
            ag_free(&edge);
            ok = 0;
            break;
        }
        if (!bnd->te0)
            bnd->te0 = side[i];
    }
    if (!ok) {
        ag_free(&bnd);
        return NULL;
    }
    bnd->next = bnd->prev = bnd;
    return bnd;
}

AG_FACE* ag_face_from_srf(AG_SURFACE* srf)
{
    if (!srf)
        return NULL;
    if (!ag_srf_clamped_u(srf) && ag_srf_clamp_u(*srf->node0->u, *srf->noden->u, srf) != 0)
        return NULL;
    if (!ag_srf_clamped_v(srf) && ag_srf_clamp_v(*srf->node0->v, *srf->noden->v, srf) != 0)
        return NULL;
    AG_BOUNDARY* bnd = ag_srf_boundary(srf, 1);
    if (!bnd)
        return NULL;
    AG_FACE* face = ag_face_new(NULL, NULL, NULL, srf, 0, 0, bnd);
    if (!face)
        ag_free(&bnd);
    return face;
}
