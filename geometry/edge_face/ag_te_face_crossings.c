/* Where a trimming edge's 3D curve runs through the boundary of a face:
 * every boundary edge's curve intersected with the edge's, each meeting a
 * crossing with one partner on the crossed boundary edge, the surface
 * parameters and the faces' tangency filled in. */
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_te_crossing.h"
#include "geometry/ag_uv_trim.h"

#include <math.h>

#define ROUTINE 4347
#define MODULE 904
#define SAME_PT 1e-6
#define COS_HALF_DEGREE 0.99996192306417131 /* cos(0.5 degree) */

enum { NO_CROSSED_NORMAL = 1, NO_OWN_NORMAL, NO_TWIN_NORMAL, CURVES_FAILED, EDGE_EVAL_FAILED, BOUNDARY_EVAL_FAILED };

static double box_diag2(AG_FACE* face)
{
    double mn[3], mx[3];
    if (!face->box || ag_get_box(face, mn, mx) < 0) {
        if (!face->srf || ag_get_box(face->srf, mn, mx) < 0)
            return 1.0;
    }
    return ag_v_dist2(mn, mx, 3);
}

static int is_planar(const AG_FACE* face) { return face->srf && (face->srf->stype == 1 || face->srf->stype == 21); }

int ag_face_face_tangency(AG_FACE* faceA, const double* uvA, const double* nA, AG_FACE* faceB, const double* uvB,
                          const double* nB)
{
    (void)uvA;
    (void)uvB;
    if (!faceA || !faceB || !nA || !nB)
        return 0;
    double X[3];
    ag_v_cross(nA, nB, X);
    const double diag2 = fmin(box_diag2(faceA), box_diag2(faceB));
    if (ag_v_dot(X, X, 3) > 1e-12 / (diag2 > 0.0 ? diag2 : 1.0))
        return 0;
    double d = ag_v_dot(nA, nB, 3);
    if (faceA->flipnorm != faceB->flipnorm)
        d = -d;
    if (is_planar(faceA) && is_planar(faceB))
        return d > COS_HALF_DEGREE ? 2 : (d < -COS_HALF_DEGREE ? -2 : 0);
    return d > 0.0 ? 1 : -1;
}

static AG_FACE* owner_face(const AG_TEDGE* te) { return te && te->owner ? te->owner->owner : NULL; }

static int at_domain_end(double x, const double* dom)
{
    return fabs(x - dom[0]) <= AG_PARAM_TOL || fabs(x - dom[1]) <= AG_PARAM_TOL;
}

typedef struct CROSS_CTX {
    AG_TEDGE* te;
    AG_FACE* face;
    AG_FACE* own;
    AG_FACE* twin;
    int free_edge;
} CROSS_CTX;

/* The crossing of data point c with boundary edge q appended to *ring;
 * 0, or the error number. */
static int add_crossing(const CROSS_CTX* x, AG_TEDGE* q, AG_CCXD* c, const double* dom_r, const double* dom_b,
                        AG_TE_CROSSING** ring)
{
    double P[3], Q[3];
    if (c->dist < SAME_PT && (at_domain_end(c->s, dom_r) || at_domain_end(c->t, dom_b))) {
        ag_v_copy(c->A, P, 3);
        ag_v_copy(c->B, Q, 3);
    } else {
        int e = 0;
        ag_te_te_closest(x->te, q, &c->s, &c->t, P, Q, &e);
        if (e)
            return CURVES_FAILED;
    }
    if (ag_v_dist(P, Q, 3) > SAME_PT)
        return 0;

    AG_TE_PARTNER* partner = ag_te_partner_new(NULL, x->face, NULL, q, c->t);
    AG_TE_CROSSING* cr = partner ? ag_te_crossing_new(*ring, x->free_edge ? c->A : P, c->s, partner) : NULL;
    if (!cr) {
        if (partner)
            ag_dealloc((void**)&partner, sizeof *partner);
        return CURVES_FAILED;
    }
    if (!*ring)
        *ring = cr;
    cr->id = 0;
    cr->flags = 1;
    cr->tag = 0;
    for (int i = 0; i < 3; ++i)
        cr->pt2[i] = 0.0;
    for (int i = 0; i < 6; ++i)
        cr->extra[i] = 0.0;
    partner->extra = 0.0;
    partner->ends[0] = c->from == 0 ? AG_TEX_OVERLAP : AG_TEX_NO_OVERLAP;
    partner->ends[1] = c->to == 0 ? AG_TEX_OVERLAP : AG_TEX_NO_OVERLAP;

    int st = 0, e = 0;
    if (!x->free_edge) {
        if (ag_te_eval_derivs(cr->t, 0, x->te, 0, NULL, cr->uvA, x->te->twin ? cr->uvB : NULL, &cr->t_pc,
                              x->te->twin ? &cr->t_pc_tw : NULL, &st, &e) < 0 ||
            st || e)
            return EDGE_EVAL_FAILED;
    }
    if (ag_te_eval_derivs(c->t, 0, q, 0, NULL, partner->uv, NULL, NULL, NULL, &st, &e) < 0 || st || e)
        return BOUNDARY_EVAL_FAILED;
    if (x->free_edge)
        return 0;

    double S[3], nf[3], no[3], nt[3];
    if (ag_srf_pt_normal(partner->uv[0], partner->uv[1], x->face->srf, S, nf) < 0)
        return NO_CROSSED_NORMAL;
    if (!x->own || ag_srf_pt_normal(cr->uvA[0], cr->uvA[1], x->own->srf, S, no) < 0)
        return NO_OWN_NORMAL;
    partner->tan[0] = ag_face_face_tangency(x->face, partner->uv, nf, x->own, cr->uvA, no);
    if (x->te->twin) {
        if (!x->twin || ag_srf_pt_normal(cr->uvB[0], cr->uvB[1], x->twin->srf, S, nt) < 0)
            return NO_TWIN_NORMAL;
        partner->tan[1] = ag_face_face_tangency(x->face, partner->uv, nf, x->twin, cr->uvB, nt);
    }
    return 0;
}

void ag_te_face_crossings(AG_TEDGE* te, AG_FACE* face, double eps, AG_TE_CROSSING** crossings, int* status, int* err)
{
    *status = 0;
    if (!te || !face)
        return;
    CROSS_CTX x = {te, face, NULL, NULL, te->owner == NULL};
    AG_CURVE* r = x.free_edge ? te->edge : ag_te_edge(te);
    if (!x.free_edge) {
        x.own = owner_face(te);
        x.twin = owner_face(te->twin);
    }
    if (!r)
        return;

    AG_TE_CROSSING* ring = NULL;
    int failure = 0;
    AG_BOUNDARY* bnd = face->ob;
    if (bnd)
        do {
            AG_TEDGE* q = bnd->te0;
            if (q)
                do {
                    AG_CURVE* b = ag_te_edge(q);
                    if (b) {
                        AG_XCC_HEADER hdr = {0, eps, r, b, NULL};
                        int st = 0;
                        ag_xcc_intersect(&hdr, &st);
                        if (st)
                            failure = CURVES_FAILED;
                        else
                            ag_xcc_clean(&hdr);
                        double dom_r[2], dom_b[2];
                        if (!failure && (ag_domain(r, dom_r) != 0 || ag_domain(b, dom_b) != 0))
                            failure = CURVES_FAILED;
                        AG_CCXD* c = hdr.ccxd0;
                        if (c && !failure)
                            do {
                                failure = add_crossing(&x, q, c, dom_r, dom_b, &ring);
                                c = c->next;
                            } while (!failure && c != hdr.ccxd0);
                        ag_ccxd_ring_free(&hdr.ccxd0);
                    }
                    q = q->next;
                } while (!failure && q != bnd->te0);
            bnd = bnd->next;
        } while (!failure && bnd && bnd != face->ob);

    if (failure) {
        ag_call_error_fn(ROUTINE, failure, MODULE, 2, err);
        *status = failure >= CURVES_FAILED ? 2 : 0;
        ag_te_crossing_ring_free(&ring);
        return;
    }
    ag_te_crossings_sort(&ring);
    *crossings = ring;
}
