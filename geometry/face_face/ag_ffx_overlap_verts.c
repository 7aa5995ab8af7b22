/* Vertex records of boundary edges that lie on a face of the other side:
 * the edge piece itself is intersection, from its start to its end. */
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_ffx_verts.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_local.h"

#include <math.h>

#define COLLAPSED_TOL 1e-10
#define INSIDE 1e-3 /* how far into a stretch, as a share of it, its side of a seam is told */

#define EACH(p, first) for (p = (first); p; p = p->next == (first) ? NULL : p->next)

/* 1 when c is X's contact on face marked mark on the stretch's side
 * (side1 where the stretch leaves X, side0 where it arrives). */
static int marked(const AG_XEF_CONTACT* c, AG_FACE* face, int leaving, int mark)
{
    return c->face == face && (leaving ? c->side1 : c->side0) == mark;
}

/* X's contact on face marked mark on the stretch's side. On a closed
 * surface's seam a point has a contact on each side of the seam, and both
 * can carry the mark; the stretch runs on one side only: of those, the one
 * whose (u, v) is nearest the surface point of the edge at t_in, just
 * inside the stretch. Null when none, or with *err set when that point
 * cannot be placed on the surface. */
static AG_XEF_CONTACT* stretch_contact(AG_TEDGE* te, AG_XEF_PT* X, double t_in, AG_FACE* face, int leaving, int mark,
                                       int* err)
{
    AG_XEF_CONTACT *c, *best = NULL;
    int n = 0;
    EACH(c, X->contacts)
    if (marked(c, face, leaving, mark)) {
        best = c;
        ++n;
    }
    if (n < 2)
        return best;
    double P[3], uv[2], nearest = HUGE_VAL;
    int st = 0;
    if (ag_eval_pt(t_in, ag_te_edge(te), P) < 0 || !ag_srf_closest_param(face->srf, P, uv, &st)) {
        *err = 1;
        return NULL;
    }
    EACH(c, X->contacts)
    if (marked(c, face, leaving, mark) && ag_v_dist2(c->uv, uv, 2) < nearest) {
        nearest = ag_v_dist2(c->uv, uv, 2);
        best = c;
    }
    return best;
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
    /* A tangent that cannot be had (the curve unreadable there, or its
     * derivative vanishing past what its ends resolve) leaves no direction
     * for the vertex. */
    if ((start ? ag_eval_unit_tan(X->t, E, T) : ag_eval_unit_tan_left(X->t, E, T)) < 0) {
        *err = 1;
        return 0;
    }
    if (!uv_dir(T, c->face, c->uv, duvB, err))
        return 0;
    /* The pedge's own one-sided tangent into the piece. */
    int right = start ? !te->revedge : te->revedge;
    if (te->pedge &&
        (right ? ag_eval_unit_tan(X->t_te, te->pedge, duvA) : ag_eval_unit_tan_left(X->t_te, te->pedge, duvA)) < 0) {
        *err = 1;
        return 0;
    }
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
                /* The ends' contacts on the stretch's side of a seam. */
                const double t_in = INSIDE * (X2->t - X->t);
                AG_XEF_CONTACT* o1 = stretch_contact(te, X, X->t + t_in, o->face, 1, o->side1, err);
                AG_XEF_CONTACT* o2 = o1 == o ? stretch_contact(te, X2, X2->t - t_in, o->face, 0, o->side1, err) : NULL;
                if (*err)
                    return NULL;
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
