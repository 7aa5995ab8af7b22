/* A (u, v) point of a face classified against its trimming edges: the
 * signed distance of the surface point from each edge whose curve passes
 * near it, the nearest one deciding; the parity of an upward ray in the
 * parameter plane when none is near. And the closest points of faces and
 * shells that follow from it. */
#include <float.h>
#include <math.h>

#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_surface_closest.h"

static const double END_TOL = 1e-10;

static AG_CURVE* curve_of(AG_TEDGE* te, AG_TEDGE** owner)
{
    *owner = te->edge ? te : te->twin;
    return *owner ? (AG_CURVE*)(*owner)->edge : NULL;
}

/* A 3D control point in Cartesian form. */
static void cv3(const AG_SPLINE* bs, const double* Pw, double* out)
{
    double w = bs->rat == -1 && Pw[3] != 0.0 ? Pw[3] : 1.0;
    for (int i = 0; i < 3; ++i)
        out[i] = Pw[i] / w;
}

static AG_SPLINE* last_spline(const AG_CURVE* crv)
{
    AG_SPLINE* bs = crv->bs0;
    for (int i = 1; i < crv->nbs && bs->next; ++i)
        bs = bs->next;
    return bs;
}

/* The curve's end point and the chord to its neighbouring control point
 * (pointing along the curve). */
static int end_frame(AG_CURVE* crv, int at_end, double* C, double* T)
{
    double Q[3];
    if (!at_end) {
        AG_SPLINE* bs = crv->bs0;
        if (!bs->node0 || !bs->node0->next || !bs->node0->next->Pw)
            return 0;
        cv3(bs, bs->node0->Pw, C);
        cv3(bs, bs->node0->next->Pw, Q);
        ag_v_sub(Q, C, T, 3);
        return 1;
    }
    AG_SPLINE* bs = last_spline(crv);
    double* last = ag_bs_last_cv(bs);
    AG_CNODE* q = bs->noden;
    for (int i = 1; i < bs->degree && q->next; ++i)
        q = q->next;
    if (!last || !q->prev || !q->prev->Pw)
        return 0;
    cv3(bs, last, C);
    cv3(bs, q->prev->Pw, Q);
    ag_v_sub(C, Q, T, 3);
    return 1;
}

/* Point and tangent of the curve on a surface at pedge parameter s: the
 * surface point and the chain rule's first derivative. */
static int on_surface(AG_SURFACE* srf, AG_CURVE* pedge, double s, double* C, double* T)
{
    double p[2], dp[2], Su[3], Sv[3];
    if (ag_eval_d1(s, pedge, p, dp) != 0 || ag_srf_eval_d1(p[0], p[1], srf, C, Su, Sv) < 0)
        return 0;
    ag_v_lin_comb(dp[0], Su, dp[1], Sv, T, 3);
    return 1;
}

static double l1_size(const AG_BOX* box, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += box->max[i] - box->min[i];
    return s;
}

/* The face's edges loop by loop: the first with *bnd null, then the one
 * after te; null after the last. */
static AG_TEDGE* next_edge(AG_FACE* face, AG_BOUNDARY** bnd, AG_TEDGE* te)
{
    if (!*bnd) {
        *bnd = face->ob;
        return *bnd ? (*bnd)->te0 : NULL;
    }
    if (te && te->next && te->next != (*bnd)->te0)
        return te->next;
    *bnd = (*bnd)->next;
    if (!*bnd || *bnd == face->ob)
        return NULL;
    return (*bnd)->te0;
}

void ag_te_signed_dist(AG_TE_DIST* rec, int* status)
{
    *status = 0;
    rec->flag = 0;
    rec->end = 0;
    AG_TEDGE *te = rec->te, *e = NULL;
    AG_CURVE* crv = te ? curve_of(te, &e) : NULL;
    rec->face = te ? ag_te_face(te) : NULL;
    rec->srf = rec->face ? rec->face->srf : NULL;
    if (!crv || !rec->srf || ag_srf_eval_pt(rec->uv[0], rec->uv[1], rec->srf, rec->S) < 0) {
        *status = 4;
        return;
    }
    AG_PONCRV near;
    double reach = e->e_tol + rec->tol + te->pe_tol + 1e-6;
    int found = ag_crv_pt_near(rec->S, crv, NULL, reach, &near);
    if (found < 0)
        *status = 5;
    if (found <= 0)
        return;
    int interior = near.perp && (!near.at_knot || near.dT <= near.dS);
    double t = interior ? near.t : near.s, d[2];
    /* A curve the search found a point on has its splines, so its domain. */
    (void)ag_crv_get_domain(crv, d);
    double sgn = te->revedge ? -1.0 : 1.0, p[2] = {rec->uv[0], rec->uv[1]};
    int at_start = fabs(t - d[0]) < END_TOL, at_end = fabs(t - d[1]) < END_TOL;
    if (!interior && near.at_knot && (at_start || at_end)) {
        /* On a closed curve the end that maps near the query in (u, v) is
         * the one that counts. */
        if (ag_crv_form(crv) != 0 && te->pedge && ag_eval_pt(sgn * t, te->pedge, p) == 0) {
            AG_BOX* box = ag_box(te->pedge);
            double reach2d = box ? 0.2 * l1_size(box, 2) : 0.0;
            if (fabs(p[0] - rec->uv[0]) + fabs(p[1] - rec->uv[1]) > reach2d) {
                at_start = !at_start;
                at_end = !at_end;
                t = at_start ? d[0] : d[1];
            }
        }
        rec->t = t;
        rec->t2d = sgn * t;
        rec->ttw = te->twin && te->twin->revedge ? -t : t;
        rec->end = at_start ? (te->revedge ? 1 : -1) : (te->revedge ? -1 : 1);
        if (!end_frame(crv, at_end, rec->C, rec->T)) {
            *status = 4;
            return;
        }
        ag_v_scale(sgn, rec->T, rec->T, 3);
    } else {
        rec->t = t;
        rec->t2d = sgn * t;
        rec->ttw = te->twin && te->twin->revedge ? -t : t;
        int kind = ag_te_tol_class(te);
        if (kind == 6)
            kind = 1; /* a crease is measured on its exact 3D curve */
        if (kind == 2 || kind == 3) {
            AG_TEDGE* side = kind == 2 ? te : te->twin;
            AG_SURFACE* srf = ag_te_face(side) ? ag_te_face(side)->srf : NULL;
            double s = kind == 2 ? rec->t2d : rec->ttw, uv[2];
            if (!srf || !ag_te_pcrv_closest(rec->S, side, &s, uv, 1) ||
                !on_surface(srf, side->pedge, s, rec->C, rec->T))
                kind = 1;
            else if (kind == 2)
                rec->t2d = s;
            else {
                rec->ttw = s;
                ag_v_neg(rec->T, rec->T, 3);
            }
        }
        if (kind == 1) {
            if (ag_eval_d1(t, crv, rec->C, rec->T) != 0) {
                *status = 4;
                return;
            }
            ag_v_scale(sgn, rec->T, rec->T, 3);
        } else if (kind == 4 || kind == 5) {
            AG_CNODE nodes[2];
            double vec[2][3];
            /* Linking answers the nodes it was given. */
            (void)ag_cnode_link_array(nodes, vec[0], 1, 3);
            int st = 0, err = 0;
            double t2d = rec->t2d, ttw = rec->ttw;
            const int r = ag_te_eval_derivs(t, 1, te, 0, nodes, NULL, NULL, te->pedge ? &t2d : NULL,
                                            te->twin ? &ttw : NULL, &st, &err);
            if (r < 0 || err || st) {
                *status = err ? 3 : 4;
                return;
            }
            rec->t2d = t2d;
            rec->ttw = ttw;
            ag_v_copy(vec[0], rec->C, 3);
            ag_v_scale(sgn, vec[1], rec->T, 3);
        } else if (kind != 2 && kind != 3) {
            ag_call_error_fn(4336, 1, 0, 0, status);
            *status = 1;
            return;
        }
    }
    if (!ag_v_unit(rec->T, 3)) {
        *status = 3;
        return;
    }
    if (te->pedge && ag_eval_pt(rec->t2d, te->pedge, p) == 0 &&
        (fabs(p[0] - rec->uv[0]) > END_TOL || fabs(p[1] - rec->uv[1]) > END_TOL)) {
        double s = rec->t2d, uv[2];
        if (ag_te_pcrv_closest(rec->S, te, &s, uv, 1))
            rec->t2d = s;
    }
    double N[3], D[3], NxT[3];
    if (ag_srf_eval_normal(rec->uv[0], rec->uv[1], rec->srf, NULL, NULL, NULL, N) < 0) {
        ag_call_error_fn(4336, 2, 0, 0, status);
        *status = 4;
        return;
    }
    ag_v_sub(rec->S, rec->C, D, 3);
    ag_v_cross(N, rec->T, NxT);
    double len = ag_v_len(D, 3);
    rec->dist = ag_v_dot(D, NxT, 3) < 0.0 ? -len : len;
    rec->flag = 1;
    ag_v_scale(sgn, rec->T, rec->T, 3);
}

int ag_face_classify_uv(AG_FACE* face, const double* uv, double tol, int* code, double* C, AG_TEDGE** te_out,
                        double* t_out, double* t2d_out, double* dist, int* err)
{
    *err = 0;
    double S[3];
    if (!face || !face->srf || ag_srf_eval_pt(uv[0], uv[1], face->srf, S) < 0)
        return *code = -4;
    AG_SURFACE* srf = face->srf;
    double du = 0.0, dv = 0.0;
    if (srf->formu || srf->formv) {
        double u[2], v[2];
        /* A built surface always has its corner nodes, so its domain. */
        (void)ag_srf_domain(srf, u, v);
        du = 0.2 * (u[1] - u[0]);
        dv = 0.2 * (v[1] - v[0]);
    }
    AG_TE_DIST best;
    best.flag = 0;
    best.dist = 1e10;
    const double tie = sqrt(DBL_EPSILON);
    AG_BOUNDARY* bnd = NULL;
    for (AG_TEDGE* te = next_edge(face, &bnd, NULL); te; te = next_edge(face, &bnd, te)) {
        AG_TEDGE* e = NULL;
        AG_CURVE* crv = curve_of(te, &e);
        AG_BOX* box = crv ? ag_box(crv) : NULL;
        if (crv && !box) {
            /* The edge's box could not be had: whether the point lies
             * near it, and so the code, is unknown. */
            *err = 4;
            return *code = -4;
        }
        double r = box ? tol + e->e_tol + 1e-6 + (te->pedge ? te->pe_tol : 0.0) : 0.0;
        if (box && ag_box_pt_dist2(box, S, 3) <= r * r) {
            AG_TE_DIST rec;
            rec.te = te;
            rec.uv[0] = uv[0];
            rec.uv[1] = uv[1];
            rec.tol = tol;
            int st = 0;
            ag_te_signed_dist(&rec, &st);
            if (st == 5) {
                /* The nearest point on the edge could not be had. */
                *err = 4;
                return *code = -4;
            }
            if (st)
                *err = 2;
            double p[2];
            if (rec.flag && du + dv > 0.0 && te->pedge && ag_eval_pt(rec.t2d, te->pedge, p) == 0 &&
                (fabs(p[0] - uv[0]) > du || fabs(p[1] - uv[1]) > dv))
                rec.flag = 0;
            if (rec.flag) {
                /* Nearest wins; on a tie the outer side does. */
                double a = fabs(rec.dist), b = fabs(best.dist);
                if (!best.flag || a < b - tie || (fabs(a - b) <= tie && rec.dist < 0.0 && best.dist >= 0.0))
                    best = rec;
            }
        }
    }
    if (best.flag && fabs(best.dist) < 1e10) {
        if (C)
            ag_v_copy(best.C, C, 3);
        if (te_out)
            *te_out = best.te;
        if (t_out)
            *t_out = best.t;
        if (t2d_out)
            *t2d_out = best.t2d;
        AG_BOX* fbox = ag_box(face);
        double tiny = 0.0;
        if (fbox) {
            double m = fabs(fbox->min[0]) + fabs(fbox->min[1]) + fabs(fbox->min[2]);
            tiny = (l1_size(fbox, 3) + m) * DBL_EPSILON;
        }
        double d = best.dist;
        *code = d < -tol ? -2 : d < -tiny ? -1 : d <= tol ? 1 : 2;
        if (dist)
            *dist = d < -tol ? -1.0 : d > tol ? 1.0 : d;
        return *code;
    }
    int perr = 0;
    int r = ag_bnds_pt_in(uv[0], uv[1], face->ob, &perr);
    if (perr)
        *err = 3;
    if (r < 0) {
        *err = 1;
        if (dist)
            *dist = 0.0;
        return *code = 4;
    }
    if (dist)
        *dist = r ? 1.0 : -1.0;
    return *code = r ? 3 : -3;
}

int ag_face_closest_pt(AG_FACE* face, const double* P, double* uv)
{
    if (!face || !face->srf || !ag_srf_closest_param(face->srf, P, uv, NULL))
        return 0;
    int err = 0;
    if (ag_face_pt_in(face, uv[0], uv[1], &err) != 0)
        return 1;
    AG_TEDGE* best_te = NULL;
    double best_t = 0.0, best_d2 = 0.0;
    AG_BOUNDARY* bnd = NULL;
    for (AG_TEDGE* te = next_edge(face, &bnd, NULL); te; te = next_edge(face, &bnd, te)) {
        AG_TEDGE* e = NULL;
        AG_CURVE* crv = curve_of(te, &e);
        double t = 0.0, Q[3];
        int flag = 0;
        int found = crv ? ag_crv_closest_param(crv, P, &t, &flag) : 0;
        if (found < 0)
            return 0; /* an edge not measured may be the nearest */
        if (found && ag_eval_pt(t, crv, Q) == 0) {
            double d2 = ag_v_dist2(P, Q, 3);
            if (!best_te || d2 < best_d2) {
                best_te = te;
                best_t = t;
                best_d2 = d2;
            }
        }
    }
    if (!best_te)
        return 0;
    int st = 0, e = 0;
    double uv_own[2] = {uv[0], uv[1]};
    if (ag_te_eval_derivs(best_t, 0, best_te, 0, NULL, uv_own, NULL, NULL, NULL, &st, &e) < 0 || e)
        return 0;
    uv[0] = uv_own[0];
    uv[1] = uv_own[1];
    return 1;
}

static int face_in_shell(AG_SHELL* shell, AG_FACE* face)
{
    AG_FACE* f = shell->face0;
    while (f) {
        if (f == face)
            return 1;
        f = f->next;
        if (f == shell->face0)
            break;
    }
    return 0;
}

int ag_shell_closest_pt(AG_SHELL* shell, const double* P, AG_FACE** face_io, double* uv, double* Q, double* dist)
{
    *dist = -1.0;
    if (!shell || !shell->face0)
        return 0;
    AG_FACE* start = face_io && *face_io && face_in_shell(shell, *face_io) ? *face_io : NULL;
    if (!start) {
        start = shell->face0;
        double best = -1.0;
        AG_FACE* f = shell->face0;
        while (f) {
            AG_BOX* box = ag_box(f);
            if (box) {
                double c[3], d2;
                for (int i = 0; i < 3; ++i)
                    c[i] = 0.5 * (box->min[i] + box->max[i]);
                d2 = ag_v_dist2(P, c, 3);
                if (best < 0.0 || d2 < best) {
                    best = d2;
                    start = f;
                }
            }
            f = f->next;
            if (!f || f == shell->face0)
                break;
        }
    }
    AG_FACE *found = NULL, *f = start;
    double best_d = 0.0;
    do {
        AG_BOX* box = ag_box(f);
        if (!found || (box && ag_box_pt_dist2(box, P, 3) <= best_d * best_d)) {
            double w[2], S[3];
            if (ag_face_closest_pt(f, P, w) && ag_srf_eval_pt(w[0], w[1], f->srf, S) >= 0) {
                double d = ag_v_dist(P, S, 3);
                if (!found || d < best_d) {
                    found = f;
                    best_d = d;
                    uv[0] = w[0];
                    uv[1] = w[1];
                    ag_v_copy(S, Q, 3);
                    *dist = d;
                    if (face_io)
                        *face_io = f;
                    if (d < 1e-6)
                        return 1;
                }
            }
        }
        f = f->next ? f->next : shell->face0;
    } while (f != start);
    return found ? 1 : 0;
}
