/* Vertex records of boundary edges that lie on a face of the other side:
 * the edge piece itself is intersection, from its start to its end. */
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_local.h"

#define COLLAPSED_TOL 1e-10

#define EACH(p, first) for (p = (first); p; p = p->next == (first) ? NULL : p->next)

/* The contact of X2 on face with side0 equal to mark. */
static AG_XEF_CONTACT* other_end(AG_XEF_PT* X2, AG_FACE* face, int mark)
{
    AG_XEF_CONTACT* c;
    EACH(c, X2->contacts)
    if (c->face == face && c->side0 == mark)
        return c;
    return NULL;
}

/* The point's id, or a new one spread to every point of both lists near
 * it that has none. */
static int point_id(AG_XEF_PT* X, AG_XEF_SET* list, AG_XEF_SET* other, int* vid_count)
{
    if (X->cls)
        return X->cls;
    int id = ++*vid_count;
    X->cls = id;
    ag_ffx_set_vid_near(list, id, X->P);
    if (other)
        ag_ffx_set_vid_near(other, id, X->P);
    return id;
}

/* T written in G's (u, v) plane at uv, negated on an unflipped face. */
static int uv_dir(const double* T, AG_FACE* G, const double* uv, double* duv, int* err)
{
    double P[3], Su[3], Sv[3], N[3];
    int status = 0;
    if (ag_srf_eval_normal(uv[0], uv[1], G->srf, P, Su, Sv, N) < 0)
        status = 1;
    else
        ag_srf_tan_to_uv(T, Su, Sv, duv, &status);
    if (status) {
        *err = status;
        return 0;
    }
    if (!G->flipnorm) {
        duv[0] = -duv[0];
        duv[1] = -duv[1];
    }
    return 1;
}

/* One record at point X with contact c of the piece's contact o; start 1
 * at the piece's start. */
static int make_vert(AG_TEDGE* te, AG_FACE* F, AG_XEF_PT* X, AG_XEF_CONTACT* c, const AG_XEF_CONTACT* o, int start,
                     int id, AG_FFX_PAIRS* pairs, int flag, int* err)
{
    void* E = ag_te_edge(te);
    double T[3] = {0, 0, 0}, duvA[2] = {0, 0}, duvB[2];
    if (start)
        ag_eval_unit_tan(X->t, E, T);
    else
        ag_eval_unit_tan_left(X->t, E, T);
    if (!uv_dir(T, c->face, c->uv, duvB, err))
        return 0;
    /* The pedge's own one-sided tangent into the piece. */
    int right = start ? !te->revedge : te->revedge;
    if (right)
        ag_eval_unit_tan(X->t_te, te->pedge, duvA);
    else
        ag_eval_unit_tan_left(X->t_te, te->pedge, duvA);
    int along = te->revedge == F->flipnorm;
    int tanflag = (start ? along : !along) ? -2 : 2;
    AG_FFX_VERT* v =
        ag_ffx_vert_new(NULL, id, id, X->P, T, tanflag, o->tan_te, X->uv_te, c->uv, duvA, duvB, te->revedge,
                        !c->face->flipnorm, te, c->te, X->t, c->te_t, 1, o->side1 == AG_XEF_SIDE_BND);
    if (!v) {
        *err = 1;
        return 0;
    }
    if (flag == 0) {
        ag_ffx_file_vert(F, c->face, v, pairs);
    } else {
        if (o->tan_te < 0 || (o->tan_te == 0 && te->revedge))
            v->tanflag = -v->tanflag;
        ag_ffx_vert_swap(v, F->flipnorm == 0);
        ag_ffx_file_vert(c->face, F, v, pairs);
    }
    return 1;
}

/* 1 when the edge between X and X2 collapses to one point (a cone's apex
 * side made an edge of its own): it bounds no piece of intersection and
 * has no direction to record. */
static int collapsed(void* E, const AG_XEF_PT* X, const AG_XEF_PT* X2)
{
    double M[3];
    if (ag_v_dist(X->P, X2->P, 3) > COLLAPSED_TOL)
        return 0;
    return ag_eval_pt(0.5 * (X->t + X2->t), E, M) >= 0 && ag_v_dist(X->P, M, 3) <= COLLAPSED_TOL;
}

AG_XEF_TENODE* ag_ffx_overlap_verts(AG_XEF_SET* list, AG_XEF_SET* other, int* vid_count, AG_FFX_PAIRS* pairs, int flag,
                                    int* err)
{
    AG_XEF_TENODE* node;
    *err = 0;
    if (!list)
        return NULL;
    EACH(node, list->first)
    {
        AG_TEDGE* te = node->key;
        AG_FACE* F = ag_te_face(te);
        if (!F || !ag_te_edge(te) || !te->pedge)
            continue;
        AG_XEF_PT* X;
        EACH(X, node->pts)
        {
            AG_XEF_PT* X2 = X->next;
            if (X2 == node->pts)
                break; /* the last point starts no piece */
            if (collapsed(ag_te_edge(te), X, X2))
                continue;
            AG_XEF_CONTACT* o;
            EACH(o, X->contacts)
            {
                int on_face = o->side1 == AG_XEF_SIDE_IN;
                int on_bnd = flag == 0 && o->side1 == AG_XEF_SIDE_BND && o->te && o->te->edge;
                if (!on_face && !on_bnd)
                    continue;
                AG_XEF_CONTACT* o2 = other_end(X2, o->face, o->side1);
                if (!o2)
                    continue;
                /* A piece from a pole (a cone's apex) has no record there,
                 * where the (u, v) gives no direction, but its far end
                 * still ends a curve on the face. */
                double uv[2] = {X->uv_te[0], X->uv_te[1]}, uv2[2] = {X2->uv_te[0], X2->uv_te[1]};
                if (ag_srf_uv_at_pole(F->srf, uv)) {
                    if (ag_srf_uv_at_pole(F->srf, uv2))
                        continue;
                } else if (!make_vert(te, F, X, o, o, 1, point_id(X, list, other, vid_count), pairs, flag, err)) {
                    return NULL;
                }
                int id = point_id(X2, list, other, vid_count);
                if (!make_vert(te, F, X2, o2, o, 0, id, pairs, flag, err))
                    return NULL;
            }
        }
    }
    return list->first;
}
