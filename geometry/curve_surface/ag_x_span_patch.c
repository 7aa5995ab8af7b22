/* One Bezier span of a curve against one Bezier patch of a surface: the
 * crossings of the span with the patch's four boundary edges, the span's
 * ends where they lie on the patch, and the interior points (subdivision
 * and Newton solves, or the closed form of a special patch), all merged in
 * the work ring, then given side codes and thinned. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>
#include <string.h>

void ag_x_span_patch_edge(AG_XCS_WORK* work, int edge, AG_CCXD** pring, int* err)
{
    *pring = NULL;
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    if (!patch || !span) {
        *err = 1;
        return;
    }
    AG_SPLINE* E = edge == 0   ? ag_srf_bnd_row_v(0, patch, NULL)
                   : edge == 1 ? ag_srf_bnd_row_u(1, patch, NULL)
                   : edge == 2 ? ag_srf_bnd_row_v(1, patch, NULL)
                               : ag_srf_bnd_row_u(0, patch, NULL);
    if (!E) {
        *err = 1;
        return;
    }
    AG_BOX* eb = ag_bs_box(E);
    AG_BOX* sb = ag_bs_box(span);
    if (!eb || !sb) {
        /* A box that could not be made: the edge cannot be ruled out. */
        ag_bs_release(&E);
        *err = 1;
        return;
    }
    double tol = work->tol;
    int skip = !ag_box_overlap(eb, sb, tol, 3) || ag_v_dist2(eb->min, eb->max, 3) <= 1e-6;
    if (!skip && ag_bs_is_plain_segment(span))
        skip = !ag_box_seg_hit(eb, span->node0->Pw, span->noden->Pw, 3, tol) || !ag_line_bez_hull_test(tol, span, E);
    if (skip) {
        ag_bs_release(&E);
        return;
    }
    int refused = 0, kind = ag_srf_special_kind(patch, &refused);
    AG_BS_FORMS* ef = refused ? NULL : ag_bs_forms_new(3);
    if (!ef) {
        ag_bs_release(&E);
        *err = 1;
        return;
    }
    /* An edge of a special patch that is a line or an arc takes the
     * curve/curve closed forms; any other stays a Bezier segment. */
    E->ctype = AG_BEZIER;
    if (!ag_bs_has_evaluator(E)) {
        ag_bs_mark_conic_ctype(E, edge == 0 || edge == 2, kind);
        if (E->ctype == AG_NOTHING_SPECIAL)
            E->ctype = AG_BEZIER;
    }
    ef->nonhom = E;
    AG_XBB_DATA data = {tol, work->span, ef, NULL, 0};
    int e = 0;
    /* The answer only tells an early finish; e says failure. */
    (void)ag_x_bs_bs(&data, &e);
    if (e)
        *err = e;
    *pring = data.ccxd0;
    ag_bs_forms_free(&ef);
}

/* 0, or 1 when the point cannot be kept. */
static int insert_new(AG_XCS_WORK* work, double t, double u, double v)
{
    AG_CSXD* p = ag_xcs_work_point_new(work, t, u, v);
    if (!p)
        return 1;
    if (!ag_xcs_work_insert(p, work))
        ag_dealloc((void**)&p, sizeof *p);
    return 0;
}

/* The closed form of a special patch into the work ring. */
static void special_interior(AG_XCS_WORK* work, AG_SPLINE* span, AG_SURFACE* patch, int* err)
{
    int e = 0, kind = ag_srf_special_kind(patch, &e);
    if (e) {
        *err = 1;
        return;
    }
    void (*solve)(AG_SPLINE*, AG_XCS_HEADER*, double*, int*, double*, int*, int*) =
        kind == AG_SRF_PLANE || kind == AG_SRF_PLNQUAD ? ag_x_bez_plane
        : kind == AG_SRF_CYLINDER                      ? ag_x_bez_cyl
        : kind == AG_SRF_CONE                          ? ag_x_bez_cone
        : kind == AG_SRF_SPHERE                        ? ag_x_bez_sphere
        : kind == AG_SRF_TORUS                         ? ag_x_bez_torus
                                                       : NULL;
    if (!solve)
        return;
    AG_CRV_WRAP wrap = {0};
    AG_CURVE* crv = ag_crv_wrap_bs(&wrap, span);
    if (!crv) {
        *err = 1;
        return;
    }
    AG_XCS_HEADER local = {AG_XCS_HEADER_ID, work->tol, crv, patch, NULL};
    double roots[AG_XCS_MAX_PARAMS], stat[AG_XCS_MAX_PARAMS];
    int nroots = 0, nstat = 0;
    solve(span, &local, roots, &nroots, stat, &nstat, &e);
    if (e)
        *err = e;
    while (local.csxd0) {
        AG_CSXD* p = local.csxd0;
        local.csxd0 = p->next == p ? NULL : p->next;
        ag_csxd_unlink(p);
        p->from = p->to = 99;
        if (!ag_xcs_work_insert(p, work))
            ag_dealloc((void**)&p, sizeof *p);
    }
    ag_crv_unwrap(&wrap);
}

void ag_x_span_patch_points(AG_XCS_WORK* work, AG_SRF_PT_REPORT* start, AG_SRF_PT_REPORT* end, AG_CCXD** rings,
                            int special, int* err)
{
    AG_SURFACE* patch = ag_srf_forms_nonhom(work->patch);
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    if (!patch || !span) {
        *err = 1;
        return;
    }
    double u[2], v[2];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    for (int k = 0; k < 4; ++k) {
        AG_CCXD* w = rings ? rings[k] : NULL;
        for (int i = 0; w && (i == 0 || w != rings[k]); ++i, w = w->next) {
            double pu = k == 1 ? u[1] : k == 3 ? u[0] : w->t;
            double pv = k == 0 ? v[0] : k == 2 ? v[1] : w->t;
            if (insert_new(work, w->s, pu, pv)) {
                *err = 1;
                return;
            }
        }
    }
    if ((start && start->on_srf && insert_new(work, *span->node0->t, start->uv[0], start->uv[1])) ||
        (end && end->on_srf && insert_new(work, *span->noden->t, end->uv[0], end->uv[1]))) {
        *err = 1;
        return;
    }
    if (!special) {
        /* The answer only tells that the depth limit was met; err says failure. */
        (void)ag_x_span_patch_search(err, work);
        if (*err)
            return;
    } else {
        special_interior(work, span, patch, err);
        if (*err)
            return;
    }
    if (ag_xcs_work_sides(work) < 0) {
        *err = 1;
        return;
    }
    ag_xcs_thin_span(span, patch, &work->points, work->tol);
}

int ag_poncrv_within(const AG_PONCRV* r, double tol, double* t)
{
    int end = r->at_knot && r->dS < tol, foot = r->perp && r->dT < tol;
    if (end && (!foot || r->dS <= r->dT))
        *t = r->s;
    else if (foot)
        *t = r->t;
    return end || foot;
}

int ag_srf_patch_pt_report_edges(const double* P, AG_SRF_FORMS* forms, double tol, AG_PONCRV* const* edges,
                                 AG_SRF_PT_REPORT* report, int* err)
{
    AG_SURFACE* patch = ag_srf_forms_nonhom(forms);
    if (!patch) {
        memset(report, 0, sizeof *report);
        *err = 1;
        return 0;
    }
    double u[2], v[2], sum[2] = {0.0, 0.0};
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(patch, u, v);
    memset(report, 0, sizeof *report);
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        double t;
        if (!edges || !edges[k] || !ag_poncrv_within(edges[k], tol, &t))
            continue;
        if (k == 0 || k == 2) {
            report->on_v_iso = 1;
            report->v_iso = k == 0 ? v[0] : v[1];
            report->v_iso_near = *edges[k];
            sum[0] += t;
            sum[1] += report->v_iso;
        } else {
            report->on_u_iso = 1;
            report->u_iso = k == 3 ? u[0] : u[1];
            report->u_iso_near = *edges[k];
            sum[0] += report->u_iso;
            sum[1] += t;
        }
        ++n;
    }
    if (!n)
        return ag_srf_patch_pt_report(P, forms, tol, report, err);
    report->uv[0] = sum[0] / n;
    report->uv[1] = sum[1] / n;
    if (ag_srf_eval_pt(report->uv[0], report->uv[1], patch, report->S) < 0) {
        *err = 1;
        return 0;
    }
    report->dist = ag_v_dist(P, report->S, 3);
    report->on_srf = report->dist <= tol;
    return 1;
}

/* The report of an end control point that may lie on the patch. */
static int end_report(AG_XCS_WORK* work, const AG_SLAB* slab, const double* P, AG_SRF_PT_REPORT* report, int* err)
{
    double st[2];
    if (!ag_srf_patch_pt_near(slab, P, work->tol, st))
        return 0;
    return ag_srf_patch_pt_report(P, work->patch, work->tol, report, err);
}

void ag_x_span_patch(AG_XCS_WORK* work, int* err)
{
    AG_CCXD* rings[4] = {NULL, NULL, NULL, NULL};
    for (int k = 0; k < 4 && !*err; ++k)
        ag_x_span_patch_edge(work, k, &rings[k], err);
    AG_SPLINE* span = ag_bs_forms_nonhom(work->span);
    AG_SRF_SEG* root = *err ? NULL : ag_srf_forms_segments(work->patch, err);
    AG_SRF_PT_REPORT r0, r1;
    int has0 = 0, has1 = 0;
    if (root && span && !*err) {
        double P0[3], P1[3];
        ag_cv_coords(span, span->node0->Pw, P0);
        ag_cv_coords(span, ag_bs_last_cv(span), P1);
        has0 = end_report(work, root->bound, P0, &r0, err);
        has1 = !*err && end_report(work, root->bound, P1, &r1, err);
        if (work->patch->segs != root)
            ag_srf_seg_free(&root);
    }
    int special = !*err && span ? ag_bs_on_special_flag(span, ag_srf_forms_nonhom(work->patch), err) : 0;
    if (!*err)
        ag_x_span_patch_points(work, has0 ? &r0 : NULL, has1 ? &r1 : NULL, rings, special, err);
    for (int k = 0; k < 4; ++k)
        ag_ccxd_ring_free(&rings[k]);
}
