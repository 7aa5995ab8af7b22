/* The four boundary edges of a surface as splines in space, and the four
 * edges of its parameter rectangle as lines in the plane. Edges run
 * counter-clockwise: 0 bottom (v0), 1 right (u1), 2 top (v1, from u1 back
 * to u0), 3 left (u0, from v1 down to v0). */
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/surfaces/ag_srf_internal.h"

AG_SPLINE* ag_srf_edge_bs(AG_SURFACE* srf, int edge)
{
    if (!srf || !srf->node0 || edge < 0 || edge > 3 || ag_srf_edge_singular(srf, edge))
        return NULL;
    int fixed_u = edge == 1 || edge == 3;
    AG_SNODE* end = edge == 0 || edge == 3 ? srf->node0 : srf->noden;
    double x = fixed_u ? *end->u : *end->v;
    /* A clamped end's iso-curve is the net's outer row or column itself. */
    int clamped = ag_srf_end_mult(srf, edge) >= (fixed_u ? srf->mu : srf->mv);
    AG_SPLINE* bs = ag_srf_iso_bs(fixed_u ? 0 : 1, x, srf, NULL);
    if (!bs)
        return NULL;
    /* The top and left edges run backwards over the same domain; an
     * iso-curve just made has spans, the one thing a reversal needs. */
    if (edge >= 2)
        (void)ag_bs_reverse_keep_domain(bs);
    if (clamped && (fixed_u ? srf->formv : srf->formu) == 0)
        bs->form = -2;
    if (ag_bs_clamp_ends(bs, 0) == AG_BS_CLAMP_REFUSED) {
        ag_bs_free((void**)&bs);
        return NULL;
    }
    if (bs->degree == 1)
        bs->ctype = AG_LINE;
    else if (bs->degree == 2 && srf->stype >= AG_SRF_CYLINDER && srf->stype <= AG_SRF_TORUS)
        bs->ctype = AG_CIRCLE;
    return bs;
}

AG_CURVE* ag_srf_edges_crv(AG_SURFACE* srf)
{
    if (!srf)
        return NULL;
    AG_CURVE* crv = ag_crv_new(3);
    for (int edge = 0; crv && edge < 4; ++edge) {
        AG_SPLINE* bs = ag_srf_edge_bs(srf, edge);
        if (bs) {
            ag_crv_append_bs(crv, bs);
        } else if (!ag_srf_edge_singular(srf, edge)) {
            /* Only a collapsed edge is left out; anything else is a failure
             * (memory), not a curve with a gap. */
            ag_free(&crv);
        }
    }
    return crv;
}

AG_SPLINE* ag_srf_uv_edge_bs(AG_SURFACE* srf, int edge)
{
    if (!srf || !srf->node0 || !srf->noden)
        return NULL;
    double u0 = *srf->node0->u, u1 = *srf->noden->u, v0 = *srf->node0->v, v1 = *srf->noden->v;
    double p[2], q[2], t0, t1;
    switch (edge) {
    case 0:
        p[0] = u0, p[1] = v0, q[0] = u1, q[1] = v0, t0 = u0, t1 = u1;
        break;
    case 1:
        p[0] = u1, p[1] = v0, q[0] = u1, q[1] = v1, t0 = v0, t1 = v1;
        break;
    case 2:
        p[0] = u1, p[1] = v1, q[0] = u0, q[1] = v1, t0 = u0, t1 = u1;
        break;
    default:
        p[0] = u0, p[1] = v1, q[0] = u0, q[1] = v0, t0 = v0, t1 = v1;
        break;
    }
    AG_SPLINE* bs = ag_bs_line_params(t0, t1, p, q, 2);
    /* The box is only a cache, made again on demand when refused now. */
    if (bs)
        (void)ag_bs_box(bs);
    return bs;
}

AG_CURVE* ag_srf_uv_edges_crv(AG_SURFACE* srf)
{
    if (!srf)
        return NULL;
    AG_CURVE* crv = ag_crv_new(2);
    for (int edge = 0; crv && edge < 4; ++edge) {
        AG_SPLINE* bs = ag_srf_uv_edge_bs(srf, edge);
        if (bs)
            ag_crv_append_bs(crv, bs);
    }
    if (crv)
        crv->form = 1;
    return crv;
}
