/* The division of one trimming edge (not its twin) at a parameter of its
 * 3D curve into two edges of the same loop. */
#include <float.h>

#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_invert.h"
#include "geometry/topology/ag_topo_internal.h"

/* A copy of crv cut at t into the part before t and the rest; 0 when the
 * copy fails or t cuts nothing off. */
static int cut_copy(void* crv, double t, AG_CURVE** before, AG_CURVE** after)
{
    *before = *after = NULL;
    if (!crv || ag_type(crv) != AG_CURVE_ID)
        return 0;
    AG_CURVE* rest = ag_crv_copy(crv, NULL);
    AG_CURVE* head = rest ? ag_crv_split(rest, t) : NULL;
    if (!head || head == rest) {
        ag_free(&rest);
        return 0;
    }
    *before = head;
    *after = rest;
    return 1;
}

/* The (u, v) of the 3D point Q on srf: a plane's by its frame, any other
 * surface's by Newton from uv. 0 when none is found. */
static int surface_params(AG_SURFACE* srf, const double* Q, double* uv)
{
    double u = AG_NO_PARAM, v = AG_NO_PARAM, F[3];
    if (ag_srf_special(srf) == AG_SRF_PLANE) {
        /* Any height and a point just beyond the domain still give the
         * parameters the pedges must meet at, so its answer (inside or
         * not) is not wanted; a plane without its data leaves u unset. */
        (void)ag_plane_param_of_pt(srf, Q, &u, &v, DBL_MAX, NULL);
        if (u == AG_NO_PARAM)
            return 0;
    } else {
        u = uv[0];
        v = uv[1];
        if (!ag_srf_closest_param_in(srf, Q, &u, &v, F, -1e-8))
            return 0;
    }
    uv[0] = u;
    uv[1] = v;
    return 1;
}

/* Writes the (u, v) point over the end control point of a 2D curve. */
static void set_end_point(AG_CURVE* crv, int at_start, const double* uv)
{
    AG_SPLINE* bs = crv->bs0;
    if (!bs)
        return;
    if (!at_start)
        bs = bs->prev;
    AG_CNODE* q = at_start ? bs->node0 : bs->noden;
    double w = bs->rat == -1 ? q->Pw[bs->dim] : 1.0;
    q->Pw[0] = uv[0] * w;
    q->Pw[1] = uv[1] * w;
    ag_box_invalidate(bs);
    ag_box_invalidate(crv);
}

/* The two pedge pieces made to meet exactly at the surface point of Q. */
static int match_pieces(AG_TEDGE* te, const double* Q, double s, AG_CURVE* first, AG_CURVE* second)
{
    AG_SURFACE* srf = ag_face_srf(ag_te_face(te));
    double uv[2];
    if (!srf || ag_eval_pt(s, te->pedge, uv) != 0 || !surface_params(srf, Q, uv))
        return 0;
    set_end_point(first, 0, uv);
    set_end_point(second, 1, uv);
    return 1;
}

static void link_before(AG_TEDGE* te, AG_TEDGE* n)
{
    n->prev = te->prev;
    n->next = te;
    te->prev->next = n;
    te->prev = n;
}

static void link_after(AG_TEDGE* te, AG_TEDGE* n)
{
    n->next = te->next;
    n->prev = te;
    te->next->prev = n;
    te->next = n;
}

AG_TEDGE* ag_te_divide(double x, AG_TEDGE* te, int* status)
{
    if (status)
        *status = 0;
    if (!te || !te->pedge)
        goto refuse;
    int flag = 0;
    /* A continuity that cannot be decided stays -1 on the pieces, to be
     * tried again when asked for. */
    if (te->gcon == -1)
        (void)ag_te_gcon(te, &flag);
    /* An edge whose twin holds the 3D curve takes the split point from
     * that curve, but never cuts it: the twin still needs all of it. */
    void* G = te->edge ? te->edge : te->twin ? te->twin->edge : NULL;
    AG_CURVE *g1 = NULL, *g2 = NULL, *p1 = NULL, *p2 = NULL;
    AG_TEDGE* n = NULL;
    double s = te->revedge ? -x : x, Q[3];
    if (!cut_copy(G, x, &g1, &g2) || !cut_copy(te->pedge, s, &p1, &p2))
        goto fail;
    if (te->pe_tol > DBL_EPSILON && (ag_dim(G) != 3 || ag_eval_pt(x, G, Q) != 0 || !match_pieces(te, Q, s, p1, p2)))
        goto fail;
    if (!(n = ag_te_create()))
        goto fail;
    n->owner = te->owner;
    n->e_tol = te->e_tol;
    n->revedge = te->revedge;
    /* No twin, so no continuity across it (the data check holds to that). */
    n->gcon = -1;
    n->mono = te->mono;
    n->pe_tol = te->pe_tol;
    n->edge = g1;
    if (te->edge) {
        ag_free(&te->edge);
        te->edge = g2;
    } else {
        ag_free(&g2);
    }
    ag_free(&te->pedge);
    if (te->revedge) {
        n->pedge = p2;
        te->pedge = p1;
        link_after(te, n);
    } else {
        n->pedge = p1;
        te->pedge = p2;
        link_before(te, n);
    }
    if (te->owner) {
        ag_box_invalidate(te->owner);
        if (te->owner->te0 == te && !te->revedge)
            te->owner->te0 = n;
    }
    return n;
fail:
    ag_free(&g1);
    ag_free(&g2);
    ag_free(&p1);
    ag_free(&p2);
refuse:
    if (status)
        *status = 1;
    return NULL;
}

void* ag_te_split_m(void* ob, double t)
{
    int status = 0;
    return ag_te_divide(t, ob, &status);
}
