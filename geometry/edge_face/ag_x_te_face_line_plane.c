/* The edge/face fast path for a straight edge against a planar face: the
 * segment's end points on the plane, the boundary crossings, and when
 * none of them is left the crossing of the line with the plane. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xef.h"

#include <math.h>

#define DROP_BELOW (-5)
#define LOST_PT_ERR 7397

/* A crossing point that cannot be filed (its (u, v) or its record not had,
 * memory) ends the edge's pass: answered without it, the crossing would be
 * lost (detail 1). So does a stretch between crossings whose side cannot
 * be told (detail 2). */
static int lost_pt(AG_XCS_HEADER* hdr, int* err)
{
    ag_csxd_ring_free(&hdr->csxd0);
    ag_call_error_fn(LOST_PT_ERR, 1, 904, 2, err);
    return 0;
}

static int sign_or_on(double d) { return fabs(d) <= ag_tol.dist ? 0 : (d > 0.0 ? 1 : -1); }

/* A curve/surface data point of the segment at t (point C) on the plane; 1
 * when filed, 0 when it could not be. */
static int add_data_pt(AG_XCS_HEADER* hdr, double t, const double* C, int from, int to)
{
    double uv[2], S[3];
    int st = 0;
    if (!ag_srf_closest_param(hdr->srf, C, uv, &st) || ag_srf_eval_pt(uv[0], uv[1], hdr->srf, S) < 0)
        return 0;
    AG_CSXD* d = ag_csxd_new(hdr->csxd0, t, uv, C, S);
    if (!d)
        return 0;
    d->from = from;
    d->to = to;
    if (!hdr->csxd0)
        hdr->csxd0 = d;
    return 1;
}

/* Points from the header, refined (edge tolerance 0), classified, those on
 * the face's boundary or outside it dropped. */
static void points_from(AG_XCS_HEADER* hdr, AG_TEDGE* te, AG_FACE* face, AG_XEF_TENODE* node, int* err)
{
    ag_xef_pts_from_xcs(hdr, face, node, err);
    if (*err)
        return;
    const double e_tol = te->e_tol;
    int where = 0;
    te->e_tol = 0.0;
    ag_xef_refine(te, node, &where, err);
    te->e_tol = e_tol;
    if (*err)
        return;
    ag_xef_classify_contacts(node, ag_tol.dist, err);
    if (*err)
        return;
    ag_xef_drop_on_boundary(node);
    ag_xef_drop_low(node, DROP_BELOW);
}

int ag_x_te_face_line_plane(AG_TEDGE* te, AG_FACE* face, AG_XEF_TENODE* node, int* err)
{
    AG_CURVE* edge = ag_te_edge(te);
    AG_SURFACE* srf = face->srf;
    /* One straight span only: the ends and one crossing describe all of it. */
    if (!edge || edge->nbs != 1 || edge->bs0->degree != 1 || edge->bs0->spans != 1 ||
        (srf->stype != AG_SRF_PLANE && srf->stype != AG_SRF_PLNQUAD))
        return 0;
    double dom[2], A[3], B[3], u[2], v[2], O[3], N[3] = {0.0, 0.0, 0.0};
    /* An edge or plane this cannot read is left to the general path. */
    if (ag_crv_domain(edge, dom) < 0 || ag_eval_pt(dom[0], edge, A) < 0 || ag_eval_pt(dom[1], edge, B) < 0 ||
        ag_srf_domain(srf, u, v) < 0 || ag_srf_eval_pt(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), srf, O) < 0 ||
        ag_srf_unit_normal_side(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), srf, 1, N) < 0)
        return 0;
    double dA[3], dB[3];
    ag_v_sub(A, O, dA, 3);
    ag_v_sub(B, O, dB, 3);
    const double hA = ag_v_dot(dA, N, 3), hB = ag_v_dot(dB, N, 3);
    const int sA = sign_or_on(hA), sB = sign_or_on(hB);

    AG_XCS_HEADER hdr = {0, ag_tol.dist, edge, srf, NULL};
    node->pts = NULL;
    if ((sA == 0 && !add_data_pt(&hdr, dom[0], A, -2, sB)) || (sB == 0 && !add_data_pt(&hdr, dom[1], B, sA, -2)))
        return lost_pt(&hdr, err);
    points_from(&hdr, te, face, node, err);
    ag_csxd_ring_free(&hdr.csxd0);
    int where = 0;
    if (!*err)
        ag_xef_add_bnd_pts(face, ag_tol.dist, &where, te, err, node);
    if (*err) {
        ag_xef_pt_ring_free(&node->pts);
        return 0;
    }
    if (!node->pts && sA * sB < 0) {
        const double s = hA / (hA - hB), t = dom[0] + s * (dom[1] - dom[0]);
        double C[3];
        if (ag_eval_pt(t, edge, C) < 0 || !add_data_pt(&hdr, t, C, sA, sB))
            return lost_pt(&hdr, err);
        /* Its curve is the edge, whose domain was read above. */
        (void)ag_xcs_keep_nearest(&hdr);
        points_from(&hdr, te, face, node, err);
        ag_csxd_ring_free(&hdr.csxd0);
        if (*err) {
            ag_xef_pt_ring_free(&node->pts);
            return 0;
        }
    }
    if (node->pts) {
        if (ag_xef_line_sides(node)) {
            ag_xef_pt_ring_free(&node->pts);
            ag_call_error_fn(LOST_PT_ERR, 2, 904, 2, err);
            return 0;
        }
        ag_xef_clear_cls(node);
    }
    return 1;
}
