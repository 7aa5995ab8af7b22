/* Conversions of topology records: the curve of a trimming edge or of a
 * loop's free and shared edges, faces and shells made from surfaces,
 * faces, one-face shells and one-element lists, and the surface of an
 * untrimmed face. */
#include "geometry/topology/ag_topo_internal.h"

/* A copy of the edge's 3D curve, turned round when it runs against the
 * edge; null when there is none. */
static int tedge_curve(AG_TEDGE* te, AG_CURVE** out)
{
    AG_CURVE* e = ag_te_edge(te);
    *out = NULL;
    if (!e)
        return 0;
    if (ag_type(e) != AG_CURVE_ID || !(*out = ag_crv_copy(e, NULL)))
        return -5;
    if (te->revedge)
        ag_crv_reverse(*out);
    return 0;
}

int ag_topo_crv_from_obj(void* ob, void** out)
{
    AG_CURVE* crv = NULL;
    *out = NULL;
    if (ag_type(ob) == AG_TEDGE_ID) {
        int r = tedge_curve(ob, &crv);
        *out = crv;
        return r == 0 ? 0 : -3;
    }
    AG_BOUNDARY* bnd = ob;
    if (!bnd->te0)
        return -6;
    AG_TEDGE* q = bnd->te0;
    for (int j = ag_topo_ring_count(q); j > 0 && q; --j, q = q->next) {
        /* Seams (twins in the same loop) and edges without curves are
         * left out. */
        int take = (!q->twin && q->edge) || (q->twin && q->twin->owner != bnd && ag_te_edge(q));
        if (!take)
            continue;
        AG_CURVE* piece = NULL;
        if (tedge_curve(q, &piece) != 0 || !piece) {
            ag_free(&crv);
            return -5;
        }
        if (!crv) {
            crv = piece;
        } else {
            /* Both curves are there: joined in place, the answer crv itself. */
            (void)ag_crv_join(crv, piece);
            ag_free(&piece);
        }
    }
    if (!crv)
        return -5;
    *out = crv;
    return 0;
}

int ag_face_from_obj(void* ob, AG_FACE** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!ob)
        return -2;
    switch (ag_type(ob)) {
    case AG_SURFACE_ID: {
        AG_SURFACE* srf = ag_copy(ob);
        if (srf && !(*out = ag_face_from_srf(srf)))
            ag_free(&srf);
        return *out ? 0 : -4;
    }
    case AG_FACE_ID:
        return (*out = ag_copy(ob)) ? 0 : -5;
    case AG_SHELL_ID: {
        AG_SHELL* shell = ob;
        if (ag_topo_ring_count(shell->face0) != 1)
            return -3;
        if (ag_type(shell->face0) != AG_FACE_ID)
            return -6;
        return (*out = ag_copy(shell->face0)) ? 0 : -7;
    }
    case AG_CRVS_LIST_ID:
    default:
        return -3;
    }
}

int ag_shell_from_obj(void* ob, AG_SHELL** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!ob)
        return -2;
    int type = ag_type(ob);
    if (type == AG_SHELL_ID)
        return (*out = ag_copy(ob)) ? 0 : -6;
    if (type != AG_SURFACE_ID && type != AG_FACE_ID)
        return -3;
    AG_FACE* face = NULL;
    if (ag_face_from_obj(ob, &face) != 0)
        return -4;
    /* A lone face with free edges makes an open shell. */
    *out = ag_shell_new(NULL, NULL, NULL, 0, face);
    if (!*out) {
        ag_free(&face);
        return -3;
    }
    ag_topo_shell_update(*out);
    return 0;
}

int ag_face_is_untrimmed(AG_FACE* face) { return ag_face_is_natural(face); }

int ag_srf_from_obj(void* ob, AG_SURFACE** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!ob)
        return -2;
    AG_SURFACE* srf = NULL;
    switch (ag_type(ob)) {
    case AG_SURFACE_ID:
        srf = ag_copy(ob);
        break;
    case AG_FACE_ID: {
        AG_FACE* face = ob;
        /* Only the whole domain is the face. */
        if (!face->srf || !ag_face_is_untrimmed(face))
            return -3;
        srf = ag_copy(face->srf);
        /* The surface's own normal then points where the face's does. */
        if (srf && face->flipnorm)
            ag_srf_swap_uv(srf);
        break;
    }
    case AG_SHELL_ID: {
        AG_SHELL* shell = ob;
        if (ag_topo_ring_count(shell->face0) != 1)
            return -4;
        if (ag_type(shell->face0) != AG_FACE_ID)
            return -5;
        return ag_srf_from_obj(shell->face0, out);
    }
    default:
        return -3;
    }
    if (!srf)
        return -3;
    /* Made ahead of need: a box that cannot be made now is made when asked for. */
    (void)ag_box(srf);
    *out = srf;
    return 0;
}
