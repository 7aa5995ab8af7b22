/* The ellipse or circle where a plane cuts a cylinder, as trimming edges
 * between the crossing vertices on it. The 3D curve of each edge is exact:
 * the arc of the cylinder's circular iso-curve between the two vertices,
 * moved along the axis onto the plane. The vertex tests on a planar
 * section are shared with the other conic and circle constructors. */
#include <math.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_shapes.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/ag_surface_local.h"
#include "geometry/ag_xff.h"
#include "geometry/ag_xff_driver.h"

#define TWO_PI 6.283185307179586

int ag_xff_vertex_on_circle(const AG_XFF_VTX* V, const AG_XFF_SECTION* sec, double tol, double* angle)
{
    double w[3];
    ag_v_sub(V->P, sec->C, w, 3);
    if (fabs(ag_v_dot(w, sec->n, 3)) > tol || fabs(ag_v_dot(V->T, sec->n, 3)) > sec->ang_tol)
        return 0;
    const double a = ag_v_dot(w, sec->x, 3), b = ag_v_dot(w, sec->y, 3);
    if (a * a + b * b < tol * tol)
        return 0;
    *angle = atan2(b, a);
    if (*angle < 0)
        *angle += TWO_PI;
    return 1;
}

AG_XFF_VTX* ag_xff_circle_end_vertex(const AG_XFF_VTX* V, const AG_XFF_SECTION* sec, double tol,
                                     const AG_XFF_PAIR* pair, double* angle)
{
    AG_XFF_VTX* best = NULL;
    double best_angle = 0.0;
    *angle = 0.0;
    AG_XFF_VTX* W = pair->verts;
    do {
        double a;
        if (W != V && W->tanflag > 0 && ag_xff_vertex_on_circle(W, sec, tol, &a)) {
            if (W->vidA == V->vidA)
                a = TWO_PI; /* the same vertex: a full turn */
            if (a > 0.0 && (!best || a < best_angle)) {
                best = W;
                best_angle = a;
            }
        }
        W = W->next;
    } while (W != pair->verts);
    if (best)
        *angle = best_angle;
    return best;
}

/* The section's frame at start vertex V: x towards V from the centre, y
 * turned about n. 0 when V lies at the centre. */
int ag_xff_section_frame(const AG_XFF_VTX* V, AG_XFF_SECTION* sec)
{
    double w[3];
    ag_v_sub(V->P, sec->C, w, 3);
    if (ag_v_len(w, 3) < ag_tol.dist)
        return 0;
    ag_v_scale(1.0 / ag_v_len(w, 3), w, sec->x, 3);
    ag_v_cross(sec->n, sec->x, sec->y);
    return 1;
}

/* The reference normal: the plane's normal turned so that the section
 * runs counter-clockwise about it at the first vertex. */
void ag_xff_section_normal(const AG_XFF_PAIR* pair, const double* N, int strict, AG_XFF_SECTION* sec)
{
    const AG_XFF_VTX* F = pair->verts;
    double w[3], c[3];
    ag_v_sub(F->P, sec->C, w, 3);
    ag_v_cross(w, F->T, c);
    const double d = ag_v_dot(c, N, 3);
    ag_v_scale(d > 0.0 || (!strict && d == 0.0) ? 1.0 : -1.0, N, sec->n, 3);
}

void ag_xff_section_walk(const AG_XFF_PAIR* pair, AG_XFF_SECTION* sec, ag_xff_section_fn make, const void* ctx,
                         const int* err)
{
    AG_XFF_VTX* V = pair->verts;
    if (!V)
        return;
    do {
        if (V->tanflag < 0) {
            if (!ag_xff_section_frame(V, sec))
                return;
            double angle;
            const double tv = ag_xff_vertex_tol(V);
            if (ag_xff_vertex_on_circle(V, sec, tv, &angle)) {
                const AG_XFF_VTX* W = ag_xff_circle_end_vertex(V, sec, tv, pair, &angle);
                if (W)
                    make(V, W, angle, sec, ctx);
                if (*err)
                    return;
            }
        }
        V = V->next;
    } while (V != pair->verts);
}

/* The arc of the template between the two vertices' parameters k on face
 * A, running from V to W over [0, the larger (u, v) difference], its
 * control points moved along the axis onto the plane. */
static AG_CURVE* conic_arc(const AG_XFF_VTX* V, const AG_XFF_VTX* W, int udir, AG_CURVE* tmpl,
                           const AG_CYLINDER_DATA* cyl, const AG_PLANE_DATA* pln)
{
    const int k = udir ? 0 : 1;
    const double a = V->uvA[k], b = W->uvA[k];
    AG_CURVE* arc = ag_xff_crv_piece(tmpl, fmin(a, b), fmax(a, b));
    if (!arc)
        return NULL;
    if (b < a)
        ag_crv_reverse(arc);
    AG_SPLINE* bs = arc->bs0;
    /* It answers its own spline, null only for none. */
    if (bs->rat == -1)
        (void)ag_bs_to_nonhomogeneous(bs);
    const double L = fmax(fabs(W->uvA[0] - V->uvA[0]), fabs(W->uvA[1] - V->uvA[1]));
    ag_bs_reparam(bs, 0.0, L);
    const double f = ag_v_dot(cyl->axis, pln->normal, 3);
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        if (q == bs->node0)
            ag_v_copy(V->P, q->Pw, 3);
        else if (!q->next)
            ag_v_copy(W->P, q->Pw, 3);
        else
            ag_v_add_scaled(q->Pw, ag_v_dot_diff(pln->origin, q->Pw, pln->normal, 3) / f, cyl->axis, q->Pw, 3);
    }
    ag_bs_form_reset(bs);
    ag_bs_box_invalidate(bs);
    ag_crv_box_invalidate(arc);
    return arc;
}

AG_CURVE* ag_xff_plane_pcurve(AG_SURFACE* srf, AG_CURVE* arc, const double* uv0, const double* uv1, double ftol,
                              double* pe_tol, int* err)
{
    /* The pair's constructor has read the plane's record: it takes no
     * request here. */
    if (ag_srf_special(srf) != AG_SRF_PLANE) {
        *pe_tol = ftol;
        return ag_srf_pcurve_fit(ftol, srf, arc, uv0, uv1);
    }
    *pe_tol = 0.0;
    double uv[2], P[3], Su[3], Sv[3], N[3];
    AG_SSX_REC rec;
    /* Filling the record answers the record it was given. */
    (void)ag_ssx_rec_set(srf, uv, P, Su, Sv, N, NULL, NULL, &rec);
    if (!ag_ssx_rec_plane(&rec))
        return NULL;
    AG_SPLINE* bs = arc->nbs == 1 ? arc->bs0 : ag_crv_to_bs(arc);
    AG_SPLINE* pbs = bs ? ag_plane_bs_uv(bs, &rec, err) : NULL;
    if (bs != arc->bs0)
        ag_bs_release(&bs);
    AG_CURVE* pc = pbs ? ag_crv_from_bs(pbs) : NULL;
    if (pbs && !pc)
        ag_bs_release(&pbs);
    return pc;
}

/* The template and its direction with the section's record. */
typedef struct {
    const AG_XFF_CONIC* cc;
    AG_CURVE* tmpl;
    int udir;
} conic_walk;

static void conic_edge_pair(const AG_XFF_VTX* V, const AG_XFF_VTX* W, double angle, const AG_XFF_SECTION* sec,
                            const void* ctx)
{
    (void)angle;
    (void)sec;
    const conic_walk* cw = ctx;
    const AG_XFF_CONIC* cc = cw->cc;
    if (*cc->err)
        return;
    /* An arc of the answer that cannot be made ends the pair. */
    AG_CURVE* arc = conic_arc(V, W, cw->udir, cw->tmpl, cc->cyl, cc->pln);
    if (!arc) {
        ag_call_error_fn(6896, 1, 904, 2, cc->err);
        return;
    }
    double dom[2];
    /* A curve just made has its splines, so its domain. */
    (void)ag_crv_get_domain(arc, dom);
    AG_CURVE* pcA = cc->kind == 1 ? ag_srf_pcurve_fit(cc->ftol, cc->pair->faceA->srf, arc, V->uvA, W->uvA)
                                  : ag_crv_line_params(dom[0], dom[1], V->uvA, W->uvA, 2);
    double pe_tolB = 0.0;
    AG_CURVE* pcB =
        pcA ? ag_xff_plane_pcurve(cc->pair->faceB->srf, arc, V->uvB, W->uvB, cc->ftol, &pe_tolB, cc->err) : NULL;
    if (!pcB) {
        ag_free(&arc);
        ag_free(&pcA);
        if (!*cc->err)
            ag_call_error_fn(AG_XFF_ERR_UNFITTED, 4, 904, 2, cc->err);
        return;
    }
    AG_XFF_EDGE e = {arc, pcA, pcB, 0.0, cc->ftol, 0.0, pe_tolB, 0};
    if (!ag_xff_edge_add(&e, V, W, &ag_xff_transversal, cc->ringA, cc->ringB))
        ag_call_error_fn(6896, 1, 904, 2, cc->err);
}

void ag_xff_cyl_plane_conic(const AG_XFF_CONIC* cc)
{
    const AG_XFF_PAIR* pair = cc->pair;
    if (!pair->verts)
        return;
    AG_SURFACE* srf = pair->faceA->srf;
    double u[2], v[2];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    const int udir = srf->mu == 2;
    AG_CURVE* tmpl = udir ? ag_srf_iso_crv_v(v[0], srf, NULL) : ag_srf_iso_crv_u(u[0], srf, NULL);
    if (!tmpl) {
        ag_call_error_fn(6896, 1, 904, 2, cc->err);
        return;
    }
    AG_XFF_SECTION sec = {{0}, {0}, {0}, {0}, AG_XFF_SIN_TOL};
    ag_v_copy(cc->C, sec.C, 3);
    ag_xff_section_normal(pair, cc->pln->normal, 1, &sec);
    const conic_walk cw = {cc, tmpl, udir};
    ag_xff_section_walk(pair, &sec, conic_edge_pair, &cw, cc->err);
    ag_free(&tmpl);
}
