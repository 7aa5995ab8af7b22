/* Cone faces against planes. A conic section (ellipse, circle, parabola,
 * hyperbola) is built exactly between crossing vertices: an arc of the
 * cone's larger end circle is moved along the generators onto the plane,
 * span by span, each span becoming the rational quadratic through the
 * moved ends, tangent point and shoulder (a central projection from the
 * apex keeps all three). Generator lines become straight edges. */
#include <math.h>
#include <string.h>

#include "geometry/ag_analytic_pairs.h"
#include "geometry/ag_conic_arcs.h"
#include "geometry/ag_curve.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_xef.h"
#include "geometry/ag_xff.h"
#include "geometry/ag_xff_driver.h"
#include "geometry/ag_xff_driver.h"

#define TEN_EPS 2.220446049250313e-15
#define SQRT_EPS 1.4901161193847656e-08

int ag_cone_gen_to_plane(const AG_CONE_DATA* cone, const AG_PLANE_DATA* pln, const double* p, double* out)
{
    double s[3];
    ag_v_sub(p, cone->centre0, s, 3);
    const double dr = cone->radius1 - cone->radius0, b = cone->height * cone->radius0;
    if (fabs(dr) >= fabs(b))
        ag_v_add_scaled(s, b / dr, cone->axis, s, 3); /* from the apex towards p */
    else
        ag_v_add_scaled(cone->axis, dr / b, s, s, 3); /* the same, scaled, for a nearly cylindrical cone */
    const double c = ag_v_dot(s, pln->normal, 3);
    if (fabs(c) < TEN_EPS)
        return 0;
    ag_v_add_scaled(p, ag_v_dot_diff(pln->origin, p, pln->normal, 3) / c, s, out, 3);
    return 1;
}

/* The iso-curve of the cone that is its larger end circle, along the
 * circular direction (u when udir); null with the error through the hook
 * when an iso-curve cannot be made or neither end is that circle. */
static AG_CURVE* end_circle(AG_SURFACE* srf, const AG_CONE_DATA* cone, int udir, int* err)
{
    double u[2], v[2];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    for (int end = 0; end < 2; ++end) {
        AG_CURVE* c = udir ? ag_srf_iso_crv_v(v[end], srf, NULL) : ag_srf_iso_crv_u(u[end], srf, NULL);
        if (!c) {
            ag_call_error_fn(6896, 1, 904, 2, err);
            return NULL;
        }
        double P[3];
        if (c && ag_crv_end_pt(c, 0, P) == 0 && fabs(ag_v_dot_diff(P, cone->centre1, cone->axis, 3)) < ag_tol.dist)
            return c;
        ag_free(&c);
    }
    ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, err);
    return NULL;
}

/* Moves p onto the plane along its generator; 0 when it cannot. */
static int to_plane(const AG_XFF_CONE_SECTION* cs, const double* p, double* out)
{
    return ag_cone_gen_to_plane(cs->cone, cs->pln, p, out);
}

AG_CURVE* ag_cone_plane_conic_crv(const AG_XFF_VTX* V, const AG_XFF_VTX* W, const AG_XFF_CONE_SECTION* cs,
                                  AG_CURVE* circle)
{
    const int k = cs->udir ? 0 : 1;
    const double a = W->uvA[k], b = V->uvA[k];
    AG_CURVE* arc = ag_xff_crv_piece(circle, fmin(a, b), fmax(a, b));
    if (!arc)
        return NULL;
    if (a < b)
        ag_crv_reverse(arc);
    AG_SPLINE* bs = arc->bs0;
    ag_bs_reparam(bs, 0.0, fmax(fabs(W->uvA[0] - V->uvA[0]), fabs(W->uvA[1] - V->uvA[1])));
    AG_CNODE* last = NULL;
    for (AG_CNODE* q = bs->node0; q != bs->noden; q = q->next)
        if (*q->t < *q->next->t)
            last = q;
    AG_SPLINE* chain = NULL;
    int ok = 1;
    for (AG_CNODE* q = bs->node0; ok && q != bs->noden; q = q->next) {
        const double t0 = *q->t, t1 = *q->next->t;
        if (!(t0 < t1))
            continue;
        bs->node = q;
        AG_SPLINE* bez = ag_bs_span_bezier(bs, NULL);
        /* It answers its own spline, null only for none. */
        if (bez && bez->rat == -1)
            (void)ag_bs_to_nonhomogeneous(bez);
        double P0[3], P1[3], P2[3], S[3], M[3], B[3][3];
        AG_CNODE* c = bez ? bez->node0 : NULL;
        for (int i = 0; c && i < 3; ++i, c = c->next)
            ag_v_copy(c->Pw, B[i], 3); /* the Bezier's points are not homogeneous */
        bs->node = q;
        ok = bez && ag_eval_pt((t0 + t1) / 2, bs, M) == 0 && to_plane(cs, M, S) && to_plane(cs, B[1], P1);
        if (ok) {
            if (q == bs->node0)
                ag_v_copy(V->P, P0, 3);
            else
                ok = to_plane(cs, B[0], P0);
        }
        if (ok) {
            if (q == last)
                ag_v_copy(W->P, P2, 3);
            else
                ok = to_plane(cs, B[2], P2);
        }
        ag_bs_release(&bez);
        AG_SPLINE* piece = ok ? ag_bs_conic_shoulder(P0, P1, P2, S, 3) : NULL;
        ok = piece != NULL;
        if (!ok)
            break;
        ag_bs_reparam(piece, t0, t1);
        if (chain)
            /* Quadratic pieces in space: their end weights are read without
             * work memory, so the join cannot fail. */
            (void)ag_bs_join(chain, &piece);
        else
            chain = piece;
    }
    ag_free(&arc);
    if (!ok || !chain) {
        ag_bs_release(&chain);
        return NULL;
    }
    AG_CURVE* crv = ag_crv_from_bs(chain);
    if (!crv)
        ag_bs_release(&chain);
    return crv;
}

/* The end circle with the section's record. */
typedef struct {
    const AG_XFF_CONE_SECTION* cs;
    AG_CURVE* circle;
} cone_walk;

static void cone_edge(const AG_XFF_VTX* V, const AG_XFF_VTX* W, double angle, const AG_XFF_SECTION* sec,
                      const void* ctx)
{
    (void)angle;
    (void)sec;
    const cone_walk* cw = ctx;
    const AG_XFF_CONE_SECTION* cs = cw->cs;
    if (*cs->err)
        return;
    /* An arc of the answer that cannot be made ends the pair. */
    AG_CURVE* circle = cw->circle;
    AG_CURVE* crv = ag_cone_plane_conic_crv(V, W, cs, circle);
    if (!crv) {
        ag_call_error_fn(6896, 1, 904, 2, cs->err);
        return;
    }
    double dom[2];
    /* A curve just made has its splines, so its domain. */
    (void)ag_crv_get_domain(crv, dom);
    AG_CURVE* pcA = cs->kind == 2 ? ag_crv_line_params(dom[0], dom[1], V->uvA, W->uvA, 2)
                                  : ag_srf_pcurve_fit(cs->ftol, cs->pair->faceA->srf, crv, V->uvA, W->uvA);
    double pe_tolB = 0.0;
    AG_CURVE* pcB =
        pcA ? ag_xff_plane_pcurve(cs->pair->faceB->srf, crv, V->uvB, W->uvB, cs->ftol, &pe_tolB, cs->err) : NULL;
    if (!pcB || *cs->err) {
        ag_free(&crv);
        ag_free(&pcA);
        ag_free(&pcB);
        if (!*cs->err)
            ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, cs->err);
        return;
    }
    AG_XFF_EDGE e = {crv, pcA, pcB, 0.0, cs->ftol, 0.0, pe_tolB, 0};
    if (!ag_xff_edge_add(&e, V, W, &ag_xff_transversal, cs->ringA, cs->ringB))
        ag_call_error_fn(6896, 1, 904, 2, cs->err);
}

void ag_xff_cone_plane_conics(const AG_XFF_CONE_SECTION* cs)
{
    const AG_XFF_PAIR* pair = cs->pair;
    if (!pair->verts)
        return;
    AG_XFF_SECTION sec = {{0}, {0}, {0}, {0}, SQRT_EPS};
    ag_v_copy(cs->P4, sec.C, 3);
    ag_xff_section_normal(pair, cs->pln->normal, 1, &sec);
    AG_CURVE* circle = end_circle(pair->faceA->srf, cs->cone, cs->udir, cs->err);
    if (!circle)
        return;
    const cone_walk cw = {cs, circle};
    ag_xff_section_walk(pair, &sec, cone_edge, &cw, cs->err);
    ag_free(&circle);
}

/* The vertex of the pair on the line through apex along D nearest the
 * apex (not at it), with its signed distance along D; null when none. */
static const AG_XFF_VTX* nearest_on_line(const AG_XFF_PAIR* pair, const double* apex, const double* D, double* h)
{
    const AG_XFF_VTX* best = NULL;
    const AG_XFF_VTX* V = pair->verts;
    do {
        double w[3];
        ag_v_sub(V->P, apex, w, 3);
        const double along = ag_v_dot(w, D, 3), L2 = ag_v_len2(w, 3);
        const int on_line = L2 - along * along <= (L2 > 1.0 ? L2 : 1.0) * ag_tol.dist * ag_tol.dist;
        if (on_line && fabs(along) > ag_tol.dist && fabs(ag_v_dot(V->T, D, 3)) >= AG_XFF_COS_TOL &&
            (!best || fabs(along) < fabs(*h))) {
            best = V;
            *h = along;
        }
        V = V->next;
    } while (V != pair->verts);
    return best;
}

/* 1 when V's curve runs from V towards the apex (a start) or arrives
 * from it (an end). */
static int heads_to_apex(const AG_XFF_VTX* V, const double* apex)
{
    double w[3];
    ag_v_sub(V->P, apex, w, 3);
    const double d = ag_v_dot(V->T, w, 3);
    return V->tanflag < 0 ? d < 0.0 : d > 0.0;
}

/* 1 when P lies on the face (within tol of it, edges included). */
/* 1 when P lies on the face, else 0; 0 with *err set (through the error
 * hook) when its place on the face could not be judged. */
static int on_face(AG_FACE* face, const double* P, double tol, int* err)
{
    double uv[2], S[3], C[3], t, t2d, dist;
    int code = 0, e = 0;
    AG_TEDGE* te = NULL;
    if (!ag_face_closest_pt(face, P, uv) || ag_eval_srf_pt(uv[0], uv[1], face->srf, S) < 0 || ag_v_dist(S, P, 3) > tol)
        return 0;
    const int c = ag_face_classify_uv(face, uv, tol, &code, C, &te, &t, &t2d, &dist, &e);
    if (e == 2 || e == 3)
        ag_call_error_fn(AG_XFF_ERR_UNCLASSIFIED, e, 904, 2, err);
    else if (e == 4)
        ag_call_error_fn(AG_XEF_MEMORY_ERR, 4, 904, 2, err);
    return c >= 1 && !e;
}

/* The cone's (u, v) at its apex on the generator through uv. */
static int apex_uv(AG_SURFACE* srf, const double* apex, int k, const double* uv, double* out)
{
    double d[2][2], P[3];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, d[0], d[1]);
    for (int end = 0; end < 2; ++end) {
        out[k] = uv[k];
        out[1 - k] = d[1 - k][end];
        if (ag_eval_srf_pt(out[0], out[1], srf, P) >= 0 && ag_v_dist(P, apex, 3) < ag_tol.dist)
            return 1;
    }
    return 0;
}

/* The crossing vertices of a generator lying in the plane end where the
 * generator leaves a face, but the apex, a collapsed side of the cone,
 * gives none: the stretch from the vertex nearest the apex to the apex
 * becomes an edge when its middle lies on both faces. The apex vertex
 * takes one new id for both generators. */
static void apex_stretches(int* vid, const AG_XFF_PAIR* pair, const AG_CONE_DATA* cone, const AG_PAIR_LINES* lines,
                           double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    const double* apex = cone->centre0;
    const double* dirs[2] = {lines->R, lines->P3};
    const int k = pair->faceA->srf->mu == 2 ? 0 : 1;
    int apex_id = 0;
    for (int i = 0; i < 2; ++i) {
        double h = 0.0, M[3];
        const AG_XFF_VTX* V = nearest_on_line(pair, apex, dirs[i], &h);
        if (!V || !heads_to_apex(V, apex))
            continue;
        ag_v_add(V->P, apex, M, 3);
        ag_v_scale(0.5, M, M, 3);
        AG_XFF_VTX A;
        memset(&A, 0, sizeof A);
        const int on_both = on_face(pair->faceA, M, ftol, err) && !*err && on_face(pair->faceB, M, ftol, err);
        if (*err)
            return;
        if (!on_both || !apex_uv(pair->faceA->srf, apex, k, V->uvA, A.uvA) ||
            !ag_face_closest_pt(pair->faceB, apex, A.uvB))
            continue;
        if (!apex_id)
            apex_id = ++*vid;
        A.vidA = A.vidB = apex_id;
        ag_v_copy(apex, A.P, 3);
        ag_v_copy(dirs[i], A.T, 3);
        A.tanflag = h < 0.0 ? 2 : -2;
        if (h < 0.0)
            ag_xff_line_edge_make(V, &A, &ag_xff_transversal, pair, ringA, ringB, err);
        else
            ag_xff_line_edge_make(&A, V, &ag_xff_transversal, pair, ringA, ringB, err);
    }
}

void ag_xff_cone_plane(int* vid, const AG_XFF_PAIR* pair, double ftol, AG_TEDL** ringA, AG_TEDL** ringB, int* err)
{
    *ringA = *ringB = NULL;
    AG_FACE *fA = pair->faceA, *fB = pair->faceB;
    if (!pair->verts || ag_xff_special_kind(fA->srf, err) != AG_SRF_CONE ||
        !ag_xff_srf_is_plane(fB->srf, err))
        return;
    const AG_CONE_DATA* cone = ag_xff_special_record(fA->srf, err);
    const AG_PLANE_DATA* pln = cone && !*err ? ag_xff_special_record(fB->srf, err) : NULL;
    if (!pln || *err)
        return;
    AG_PAIR_LINES lines;
    memset(&lines, 0, sizeof lines);
    const int kind = ag_x_pln_cone_class(pln, cone, ag_tol.dist, &lines);
    if (kind >= 1 && kind <= 4) {
        AG_XFF_CONE_SECTION cs = {pair, {0}, kind, fA->srf->mu == 2, ftol, cone, pln, ringA, ringB, err};
        ag_v_copy(lines.P4, cs.P4, 3);
        ag_xff_cone_plane_conics(&cs);
    } else if (kind == 5 || kind == 6) {
        const int h = (cone->sense == 1) == (fA->flipnorm != 0) ? 2 : -2;
        const int l = (kind == 5) == (fA->flipnorm == fB->flipnorm) ? -h : h;
        const AG_XFF_SIDES sides = {1, h, h, l, l};
        ag_xff_touch_line(pair, &lines, &sides, ringA, ringB, err);
    } else if (kind == 7) {
        ag_xff_two_lines(pair, &lines, fA->flipnorm == fB->flipnorm, ringA, ringB, err);
        if (cone->radius0 < ag_tol.dist &&
            fabs(ag_v_dot_diff(cone->centre0, pln->origin, pln->normal, 3)) < ag_tol.dist)
            apex_stretches(vid, pair, cone, &lines, ftol, ringA, ringB, err);
    }
}
