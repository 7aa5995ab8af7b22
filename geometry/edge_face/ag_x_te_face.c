/* The intersection of a trimming edge's 3D curve with a face: the
 * curve/surface points turned into edge/face points, refined onto both the
 * edge and the surface, made exact at the ends, merged, classified
 * against the face's boundaries (points outside, and points inside a
 * stretch lying in the face, dropped) and given their end side marks. */
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_te_crossing.h"
#include "geometry/ag_xef.h"

#include <math.h>
#include <stdlib.h>

#define DROP_BELOW (-5)

static int near_end(double t, const double* dom)
{
    return fabs(t - dom[0]) <= 10.0 * AG_PARAM_TOL || fabs(t - dom[1]) <= 10.0 * AG_PARAM_TOL;
}

int ag_xef_srf_pole_at(AG_SURFACE* srf, const double* P)
{
    double u[2], v[2], Q[3];
    if (!srf || ag_srf_domain(srf, u, v) < 0)
        return 0;
    for (int e = 0; e < 4; ++e)
        if (ag_srf_edge_singular(srf, e) &&
            ag_srf_eval_pt(e == 1 ? u[1] : u[0], e == 2 ? v[1] : v[0], srf, Q) >= 0 &&
            ag_v_dist(P, Q, 3) <= ag_tol.dist)
            return 1;
    return 0;
}

/* 1 when te's 3D curve is one point at a pole of te's own surface. */
static int collapsed_at_own_pole(AG_TEDGE* te, AG_CURVE* edge)
{
    AG_BOX* box = ag_crv_box(edge);
    AG_FACE* face = ag_te_face(te);
    if (!box || !face)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (box->max[i] - box->min[i] > ag_tol.dist)
            return 0;
    return ag_xef_srf_pole_at(face->srf, box->min);
}

/* The point moved onto the nearest pair of edge and surface points. */
static void refine_onto_both(AG_TEDGE* te, AG_XEF_PT* s, AG_XEF_CONTACT* c, const double* dom, int* err)
{
    AG_SURFACE* srf = c->face->srf;
    double E[3], S[3];
    if (near_end(s->t, dom) && ag_eval_pt(s->t, ag_te_edge(te), E) >= 0 &&
        ag_srf_eval_pt(c->uv[0], c->uv[1], srf, S) >= 0 && ag_v_dist(E, S, 3) <= ag_tol.dist)
        return;
    double ur[2], vr[2], t = s->t, u = c->uv[0], v = c->uv[1], C[3];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, ur, vr);
    int e = 0;
    const int r = ag_te_srf_closest(te, srf, 10, dom, ur, vr, &t, &u, &v, C, S, &e);
    if (e) {
        *err = e;
        return;
    }
    if (r != 0 && ag_v_dist(C, S, 3) <= ag_tol.dist) {
        s->t = t;
        c->uv[0] = u;
        c->uv[1] = v;
    }
}

/* Parameters on both sides of a boundary tedge and the faces' tangency. */
static void fill_tedge_sides(AG_TEDGE* te, AG_XEF_PT* s, AG_XEF_CONTACT* c, int* err)
{
    if (ag_srf_eval_pt(c->uv[0], c->uv[1], c->face->srf, s->P) < 0) {
        ag_call_error_fn(AG_XEF_REFINE_ERR, 2, 904, 2, err);
        return;
    }
    int st = 0, e = 0;
    double own = AG_XEF_UNSET_D, twin = AG_XEF_UNSET_D;
    const int r = ag_te_eval_derivs(s->t, 0, te, 0, NULL, s->uv_te, te->twin ? s->uv_tw : NULL, &own,
                                    te->twin ? &twin : NULL, &st, &e);
    if (e) {
        *err = e; /* heard by the tedge's evaluation */
        return;
    }
    if (r < 0) {
        ag_call_error_fn(AG_XEF_REFINE_ERR, 3, 904, 2, err);
        return;
    }
    s->t_te = te->revedge ? -s->t : s->t;
    s->t_tw = te->twin ? -s->t_te : AG_XEF_UNSET_D;
    double P[3], N[3], Nc[3];
    if (ag_srf_pt_normal(c->uv[0], c->uv[1], c->face->srf, P, Nc) < 0)
        return;
    AG_FACE* fo = ag_te_face(te);
    if (fo && ag_srf_pt_normal(s->uv_te[0], s->uv_te[1], fo->srf, P, N) >= 0)
        c->tan_te = ag_face_face_tangency(fo, s->uv_te, N, c->face, c->uv, Nc);
    AG_FACE* ft = te->twin ? ag_te_face(te->twin) : NULL;
    if (ft && ag_srf_pt_normal(s->uv_tw[0], s->uv_tw[1], ft->srf, P, N) >= 0)
        c->tan_tw = ag_face_face_tangency(ft, s->uv_tw, N, c->face, c->uv, Nc);
}

void ag_xef_refine(AG_TEDGE* te, AG_XEF_TENODE* node, int* where, int* err)
{
    (void)where;
    AG_XEF_PT* first = node->pts;
    if (!first)
        return;
    double dom[2];
    if (ag_crv_domain(ag_te_edge(te), dom) < 0) {
        ag_call_error_fn(AG_XEF_REFINE_ERR, 1, 904, 2, err);
        return;
    }
    const int exact = ag_te_tol_class(te) == 1;
    AG_XEF_PT* s = first;
    do {
        AG_XEF_CONTACT* c = s->contacts;
        if (!exact)
            refine_onto_both(te, s, c, dom, err);
        if (*err)
            return;
        if (te->owner) {
            fill_tedge_sides(te, s, c, err);
            if (*err)
                return;
        } else {
            c->tan_te = c->tan_tw = AG_XEF_UNSET_I;
            s->uv_te[0] = s->uv_te[1] = s->uv_tw[0] = s->uv_tw[1] = AG_XEF_UNSET_D;
            s->t_te = s->t_tw = AG_XEF_UNSET_D;
        }
        s->mark = 0;
        c->te = NULL;
        s = s->next;
    } while (s != first);
}

/* A point off the face's boundary with the edge lying in the surface on
 * both its sides ends nothing: the curve/surface search leaves such
 * points inside a stretch it reports split up, and each would cut the
 * stretch's new edge there. */
static void drop_inner_pts(AG_XEF_TENODE* node)
{
    AG_XEF_PT* p = node->pts;
    while (p) {
        AG_XEF_PT* next = p->next == node->pts ? NULL : p->next;
        int inner = p->contacts != NULL;
        AG_XEF_CONTACT* c = p->contacts;
        if (c)
            do {
                inner = inner && !c->te && c->side0 == AG_XEF_SIDE_IN && c->side1 == AG_XEF_SIDE_IN;
                c = c->next;
            } while (c != p->contacts);
        if (inner) {
            if (node->pts == p)
                node->pts = p->next == p ? NULL : p->next;
            ag_xef_pt_free(&p);
        }
        p = next;
    }
}

/* Side marks at the ring's ends and the tangential doubling. */
static void finish_sides(AG_XEF_TENODE* node, const double* dom)
{
    AG_XEF_PT* first = node->pts;
    AG_XEF_PT* last = first->prev;
    for (int end = 0; end < 2; ++end) {
        AG_XEF_PT* p = end ? last : first;
        const int at_end = fabs(p->t - dom[end]) <= AG_PARAM_TOL;
        AG_XEF_CONTACT* c = p->contacts;
        if (c)
            do {
                int* side = end ? &c->side1 : &c->side0;
                if (at_end || *side == AG_XEF_SIDE_UNKNOWN || (c->te && abs(*side) > 2))
                    *side = 0;
                c = c->next;
            } while (c != p->contacts);
    }
    AG_XEF_PT* p = first;
    do {
        AG_XEF_CONTACT* c = p->contacts;
        if (c)
            do {
                if (abs(c->tan_te) == 1 || abs(c->tan_tw) == 1) {
                    if (abs(c->side0) == 1)
                        c->side0 *= 2;
                    if (abs(c->side1) == 1)
                        c->side1 *= 2;
                }
                c = c->next;
            } while (c != p->contacts);
        p = p->next;
    } while (p != first);
}

void ag_x_te_face(AG_TEDGE* te, AG_FACE* face, double tol, AG_XEF_PT** result, int* where, int* err)
{
    tol = fmax(tol, ag_tol.dist);
    *where = 0;
    *result = NULL;
    if (!te || !face || !face->srf) {
        *where = 1;
        return;
    }
    AG_CURVE* edge = ag_te_edge(te);
    if (!edge) {
        double P[3];
        const int code = ag_te_singular_pt(te, 0, P);
        int st = 0;
        if (code)
            ag_xef_singular_te(&st, code, P, te, face, tol, result, err);
        if (st)
            ag_call_error_fn(AG_XEF_REFINE_ERR, st, 904, 2, err);
        return;
    }
    /* An edge collapsed to a pole of its own surface (a cone's apex, a
     * sphere's pole) bounds no piece of intersection: no direction leaves
     * it, so no vertex is built there (see the boundary vertex pass), and
     * the curves through that point are made from their other ends. Its
     * point may lie on a pole of the other surface too, where the
     * curve/surface step has no (u, v) to give. */
    if (collapsed_at_own_pole(te, edge))
        return;
    const AG_TEDGE* e = te->edge ? te : te->twin;
    AG_XEF_TENODE node = {&node, &node, te, NULL};

    if (ag_x_te_face_line_plane(te, face, &node, err)) {
        *result = node.pts;
        return;
    }
    if (*err)
        return;
    AG_XCS_HEADER* hdr = ag_xcs_header_new(edge, face->srf, e->e_tol + tol, NULL);
    if (!hdr) {
        ag_call_error_fn(AG_XEF_MEMORY_ERR, 2, 904, 2, err);
        return;
    }
    int xcs_err = 0;
    ag_x_crv_srf(hdr, &xcs_err);
    if (xcs_err)
        ag_call_error_fn(AG_XEF_XCS_ERR, xcs_err, 904, 2, err);
    if (*err || !hdr->csxd0) {
        ag_xcs_header_free(&hdr);
        return;
    }
    const int overlap = ag_xcs_has_overlap(hdr);
    ag_xcs_tidy(hdr);
    ag_xef_pts_from_xcs(hdr, face, &node, err);
    ag_xcs_header_free(&hdr);
    if (*err)
        return;

    int res = 0, st = 0;
    ag_xef_overlap_sides(&node, te, &res, &st);
    if (st) {
        *err = st;
        ag_xef_pt_ring_free(&node.pts);
        return;
    }
    if (res == 2) {
        *where = 2;
        ag_xef_pt_ring_free(&node.pts);
        return;
    }
    if (res == 1)
        *where = 1;

    ag_xef_refine(te, &node, where, err);
    if (*err) {
        ag_xef_pt_ring_free(&node.pts);
        return;
    }
    ag_xef_snap_ends(te, &node, err);
    if (!*err)
        ag_xef_merge_equal(&node, err);
    if (!*err) {
        ag_xef_merge_contacts(&node);
        ag_xef_classify_contacts(&node, tol, err);
    }
    if (*err) {
        ag_xef_pt_ring_free(&node.pts);
        return;
    }
    if (overlap) {
        ag_xef_add_bnd_pts(face, tol, where, te, err, &node);
        if (*err) {
            ag_xef_pt_ring_free(&node.pts);
            return;
        }
    }
    ag_xef_drop_low(&node, DROP_BELOW);
    drop_inner_pts(&node);
    if (node.pts) {
        double dom[2];
        if (ag_crv_domain(edge, dom) != 0) {
            ag_xef_pt_ring_free(&node.pts);
            ag_call_error_fn(AG_XEF_REFINE_ERR, 1, 904, 2, err);
            return;
        }
        finish_sides(&node, dom);
        ag_xef_clear_cls(&node);
    }
    *result = node.pts;
}
