/* Walks along a loop to the edges that carry a 3D curve, the domain side a
 * pedge runs along, and the 3D curve of a whole loop. */
#include <math.h>

#include "geometry/topology/ag_topo_internal.h"

/* The neighbour with a 3D curve, stepping forward (or back) in space:
 * along the ring, or against it on a face whose normal is flipped. */
static AG_TEDGE* step_with_edge(AG_TEDGE* te, int forward)
{
    AG_FACE* face = ag_te_face(te);
    if (face && face->flipnorm)
        forward = !forward;
    for (AG_TEDGE* q = forward ? te->next : te->prev; q && q != te; q = forward ? q->next : q->prev)
        if (ag_te_edge(q))
            return q;
    return NULL;
}

AG_TEDGE* ag_te_next_with_edge(AG_TEDGE* te) { return te ? step_with_edge(te, 1) : NULL; }
AG_TEDGE* ag_te_prev_with_edge(AG_TEDGE* te) { return te ? step_with_edge(te, 0) : NULL; }

int ag_te_seam_check(AG_TEDGE* te)
{
    AG_SURFACE* srf = ag_face_srf(ag_te_face(te));
    double u[2], v[2];
    if (!te || !te->pedge || !srf || ag_srf_domain(srf, u, v) != 0)
        return -1;
    AG_BOX* box = ag_box(te->pedge);
    if (!box)
        return -1;
    double tu = AG_PARAM_TOL * (u[1] - u[0]), tv = AG_PARAM_TOL * (v[1] - v[0]);
    int side = -1;
    if (box->max[1] - box->min[1] <= tv && fabs(box->min[1] - v[0]) <= tv)
        side = 0;
    else if (box->max[0] - box->min[0] <= tu && fabs(box->min[0] - u[1]) <= tu)
        side = 1;
    else if (box->max[1] - box->min[1] <= tv && fabs(box->min[1] - v[1]) <= tv)
        side = 2;
    else if (box->max[0] - box->min[0] <= tu && fabs(box->min[0] - u[0]) <= tu)
        side = 3;
    if (side < 0)
        return -1;
    /* The whole open range along the side must be covered. */
    int k = side == 0 || side == 2 ? 0 : 1;
    const double* range = k == 0 ? u : v;
    double shrink = 10.0 * AG_EPS;
    return box->min[k] <= range[0] + shrink && box->max[k] >= range[1] - shrink ? side : -1;
}

AG_CURVE* ag_bd_crv3d(AG_BOUNDARY* bnd)
{
    AG_TEDGE* q = bnd ? bnd->te0 : NULL;
    if (!q)
        return NULL;
    AG_CURVE* out = NULL;
    for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
        AG_CURVE* e = q->edge;
        if (!e && q->twin && q->gcon != -2)
            e = q->twin->edge;
        if (!e || ag_type(e) != AG_CURVE_ID)
            continue;
        /* A reversed edge first turns its curve round, so that the pieces
         * join head to tail. */
        if (q->revedge) {
            ag_crv_reverse(e);
            q->revedge = 0;
            if (q->twin)
                q->twin->revedge = !q->twin->revedge;
        }
        if (!out && !(out = ag_crv_new(e->dim)))
            return NULL;
        AG_SPLINE* bs = e->bs0;
        for (int k = 0; k < e->nbs && bs; ++k, bs = bs->next) {
            AG_SPLINE* copy = ag_copy(bs);
            if (!copy) {
                ag_free(&out);
                return NULL;
            }
            copy->next = copy->prev = copy;
            ag_crv_append_bs(out, copy);
        }
    }
    return out;
}
