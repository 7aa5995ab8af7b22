/* The pieces of a curve inside a trimmed face: crossings with every
 * boundary edge gathered into one classified ring, then every inside
 * stretch cut out of the curves and made a new trimming edge. */
#include "geometry/ag_curve.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_uv_trim.h"
#include "geometry/splitting/ag_x_crv_face.h"

#include <math.h>

#define SQRT_EPS 1.4901161193847656e-08            /* 2^-26 */
#define SAME_END_PT (10.0 * 2.220446049250313e-16) /* ends already in place */
#define MIN_TOL 1e-6
#define IMAGE_DEPTH_PIECE 7
#define IMAGE_DEPTH_CURVE 10

static const double unset2[2] = {AG_TRIMPT_UNSET, AG_TRIMPT_UNSET};

/* A step of the imprint that could not be made and that nothing beneath
 * has reported: the hook hears it, *err (when given) says 1. */
static void cut_failed(int detail, int* err)
{
    ag_call_error_fn(AG_X_CRV_FACE_ERR, detail, 904, 2, NULL);
    if (err)
        *err = 1;
}
static const double unset3[3] = {AG_TRIMPT_UNSET, AG_TRIMPT_UNSET, AG_TRIMPT_UNSET};

/* A record for the curve's own end at parameter t (no tedge); null, heard
 * in the hook, when the end's point cannot be evaluated or the record is
 * refused. */
static AG_TRIMPT* end_record(AG_TRIMPT** ring, AG_FACE* face, AG_CURVE* uv, AG_CURVE* crv3, double t, int before,
                             int after)
{
    double p[3] = {0, 0, 0}, P[3] = {0, 0, 0};
    if (ag_crv_pt_at(uv, t, p) != 0 ||
        (crv3 ? ag_crv_pt_at(crv3, t, P) != 0 : ag_srf_eval_pt(p[0], p[1], face->srf, P) < 0)) {
        cut_failed(AG_X_CRV_FACE_NO_END, NULL);
        return NULL;
    }
    AG_TRIMPT* rec = ag_trimpt_new(ring, face, NULL, t, P, t, p, AG_TRIMPT_UNSET, unset3, AG_TRIMPT_UNSET, unset2,
                                   AG_TRIMPT_UNSET, unset2, AG_TRIMPT_UNSET, AG_TRIMPT_UNSET, before, after, 1);
    if (!rec)
        cut_failed(AG_X_CRV_FACE_RECORD, NULL);
    return rec;
}

AG_TRIMPT* ag_x_crv_face_crossings(AG_FACE* face, AG_CURVE* uv, AG_CURVE* crv3, double tol)
{
    double d[2];
    if (!face || !face->srf || !uv || ag_crv_domain(uv, d) != 0)
        return NULL;
    AG_TRIMPT* ring = NULL;
    for (AG_BOUNDARY* b = face->ob; b;) {
        AG_TEDGE* te = b->te0;
        if (te)
            do {
                int cross_err = 0;
                AG_TRIMPT* one = ag_te_trim_crossings(uv, crv3, te, tol, &cross_err);
                if (cross_err) {
                    /* An edge whose crossings are not known would leave
                     * the stretches misclassified. */
                    ag_trimpt_ring_free(&ring);
                    return NULL;
                }
                ag_trimpt_merge(&one, &ring, uv, face->srf, tol);
                te = te->next;
            } while (te != b->te0);
        b = b->next;
        if (b == face->ob)
            break;
    }
    if (ring && fabs(ring->pt - d[0]) < SQRT_EPS)
        ring->before = -2;
    else if (ring && ring->before == 5)
        ring->before = -3;
    else {
        AG_TRIMPT* start = end_record(&ring, face, uv, crv3, d[0], -3, 1);
        if (!start) {
            ag_trimpt_ring_free(&ring);
            return NULL;
        }
        ring = start; /* linked in last, which in a ring is just before the old head */
    }
    AG_TRIMPT* last = ring->prev;
    if (last != ring && fabs(last->pt - d[1]) < SQRT_EPS)
        last->after = 2;
    else if (last != ring && last->after == 5)
        last->after = 3;
    else if (!end_record(&ring, face, uv, crv3, d[1], 1, 3)) {
        ag_trimpt_ring_free(&ring);
        return NULL;
    }
    /* A stretch that could not be tested would be taken as outside. */
    if (ag_trimpt_classify(ring, uv, face) == -3)
        ag_trimpt_ring_free(&ring);
    return ring;
}

/* Whether [a, b] keeps some length within the curve's domain. */
static int stretch_in_domain(AG_CURVE* crv, double a, double b)
{
    double d[2];
    return ag_crv_domain(crv, d) == 0 && fmin(b, d[1]) > fmax(a, d[0]);
}

/* The 3D piece of the stretch [b, n]: cut from the 3D curve when neither
 * (u, v) end was moved, else the piece's image on the surface. Null when
 * it cannot be made, reported (here or by the cut). */
static AG_CURVE* piece_3d(AG_CURVE* piece, AG_CURVE* crv3, AG_SURFACE* srf, const AG_TRIMPT* b, const AG_TRIMPT* n,
                          int moved, double tol)
{
    int cut_err = 0;
    if (crv3 && !moved) {
        AG_CURVE* cut = ag_crv_extract(crv3, b->t, n->t, &cut_err);
        if (!cut && !cut_err)
            cut_failed(AG_X_CRV_FACE_NO_PIECE, NULL);
        return cut;
    }
    AG_SPLINE* bs = NULL;
    int rc = ag_srf_uv_crv_image(piece, srf, b->pt, NULL, NULL, n->pt, NULL, NULL, tol, IMAGE_DEPTH_PIECE, &bs);
    if (rc != 0 || !bs) {
        if (bs)
            ag_free(&bs);
        cut_failed(AG_X_CRV_FACE_NO_IMAGE, NULL);
        return NULL;
    }
    AG_CURVE* out = ag_crv_from_bs(bs);
    if (!out) {
        ag_free(&bs);
        cut_failed(AG_X_CRV_FACE_RECORD, NULL);
    }
    return out;
}

/* The 3D end of a piece ending on an edge put exactly on the surface; -1
 * when memory ran out moving it. */
static int on_edge_end(AG_CURVE* c3, int end, const AG_TRIMPT* x, AG_SURFACE* srf)
{
    double S[3];
    if (x->te && ag_srf_eval_pt(x->pe_uv[0], x->pe_uv[1], srf, S) >= 0)
        return ag_crv_set_end_pt(c3, end, 0.0, S) < 0 ? -1 : 0;
    return 0;
}

static void fill_end(AG_TEDL* r, int end, const AG_TRIMPT* x)
{
    AG_TEDGE** ote = end ? &r->ote1 : &r->ote0;
    double* pe_t = end ? &r->pt1 : &r->pt0;
    double* t = end ? &r->t1 : &r->t0;
    double* tw_t = end ? &r->tw_t1 : &r->tw_t0;
    double* tw_uv = end ? r->tw_uv1 : r->tw_uv0;
    *ote = x->te;
    *pe_t = x->pe_t;
    *t = x->te_t;
    *tw_t = x->tw_t;
    tw_uv[0] = x->tw_uv[0];
    tw_uv[1] = x->tw_uv[1];
}

AG_TEDL* ag_x_crossings_to_pieces(AG_TRIMPT** ring, AG_FACE* face, AG_CURVE** uv, AG_CURVE** crv3, double tol, int flag,
                                  int* err)
{
    (void)flag;
    AG_TEDL* out = NULL;
    AG_CURVE* c3 = crv3 ? *crv3 : NULL;
    if (ring && *ring && face && uv && *uv) {
        AG_TRIMPT* head = *ring;
        for (AG_TRIMPT* b = head; b != head->prev; b = b->next) {
            if (b->after != 1)
                continue;
            AG_TRIMPT* n = b->next;
            int cut_err = 0;
            AG_CURVE* piece = ag_crv_extract(*uv, b->pt, n->pt, &cut_err);
            if (!piece) {
                if (cut_err) {
                    if (err)
                        *err = 1; /* the cut has reported it */
                } else if (stretch_in_domain(*uv, b->pt, n->pt))
                    cut_failed(AG_X_CRV_FACE_NO_PIECE, err);
                continue;
            }
            int moved = 0, refused = 0;
            if (b->te) {
                /* An end that cannot be snapped has been reported: the
                 * piece is left out rather than cut off its edge's end. */
                refused = ag_trimpt_snap_te_end(b, tol) < 0;
                const int m = refused ? 0 : ag_crv_set_end_pt(piece, 0, SAME_END_PT, b->pe_uv);
                refused |= m < 0;
                moved |= m > 0;
            }
            if (n->te && !refused) {
                refused = ag_trimpt_snap_te_end(n, tol) < 0;
                const int m = refused ? 0 : ag_crv_set_end_pt(piece, 1, SAME_END_PT, n->pe_uv);
                refused |= m < 0;
                moved |= m > 0;
            }
            AG_CURVE* p3 = refused ? NULL : piece_3d(piece, c3, face->srf, b, n, moved, tol);
            if (!p3) {
                if (err)
                    *err = 1;
                ag_free(&piece);
                continue;
            }
            if (on_edge_end(p3, 0, b, face->srf) < 0 || on_edge_end(p3, 1, n, face->srf) < 0) {
                if (err)
                    *err = 1;
                ag_free(&p3);
                ag_free(&piece);
                continue;
            }
            (void)ag_crv_reparam(p3, b->pt, n->pt); /* a piece just made: it has a domain */
            AG_TEDGE* te = ag_te_new(NULL, NULL, NULL, p3, tol, 0, -1, 0, piece, tol, NULL);
            AG_TEDL* r = te ? ag_tedl_new(out, te) : NULL;
            if (!r) {
                /* Out of memory: a piece left out would be a wrong cut. */
                if (te)
                    ag_free(&te);
                else {
                    ag_free(&p3);
                    ag_free(&piece);
                }
                cut_failed(AG_X_CRV_FACE_RECORD, err);
                continue;
            }
            if (!out)
                out = r;
            r->V_id0 = r->V_id1 = 0;
            r->eonf0 = r->eonf1 = 1;
            r->ff_tan0 = r->ff_tan1 = 1;
            r->lhs = r->rhs = 0;
            fill_end(r, 0, b);
            fill_end(r, 1, n);
        }
    }
    if (ring)
        ag_trimpt_ring_free(ring);
    if (uv && *uv)
        ag_free(uv);
    if (crv3 && *crv3)
        ag_free(crv3);
    return out;
}

/* Ring b spliced in after the last record of *a. */
static void tedl_ring_join(AG_TEDL** a, AG_TEDL* b)
{
    if (!b)
        return;
    if (!*a) {
        *a = b;
        return;
    }
    AG_TEDL* a_last = (*a)->prev;
    AG_TEDL* b_last = b->prev;
    a_last->next = b;
    b->prev = a_last;
    b_last->next = *a;
    (*a)->prev = b_last;
}

AG_TEDL* ag_x_pairs_face_pieces(AG_CPAIR* pairs, double tol, int flag, int* err, AG_FACE* face)
{
    AG_TEDL* out = NULL;
    AG_CPAIR* p = pairs;
    if (p && face)
        do {
            AG_CURVE* uv = p->pcrv ? ag_crv_copy(p->pcrv, NULL) : NULL;
            AG_CURVE* c3 = p->crv ? ag_crv_copy(p->crv, NULL) : NULL;
            AG_TRIMPT* ring = uv ? ag_x_crv_face_crossings(face, uv, c3, tol) : NULL;
            /* A pair's pieces that cannot be had (a refused copy, crossings
             * not known: the curve's own ends are always there) fail the
             * whole, never leave it short. */
            if ((p->pcrv && !uv) || (p->crv && !c3))
                cut_failed(AG_X_CRV_FACE_RECORD, err);
            else if (p->pcrv && !ring && err)
                *err = 1; /* the crossings have reported it */
            tedl_ring_join(&out, ag_x_crossings_to_pieces(&ring, face, &uv, &c3, tol, flag, err));
            if (uv)
                ag_free(&uv);
            if (c3)
                ag_free(&c3);
            p = p->next;
        } while (p != pairs);
    return out;
}

AG_TEDL* ag_x_crv_face_pieces(AG_FACE* face, AG_CURVE* uv, AG_CURVE* crv3, double tol, int flag, int* err)
{
    (void)flag;
    if (err)
        *err = 0;
    if (!face || !face->srf || (!uv && !crv3)) {
        if (err)
            *err = 1;
        return NULL;
    }
    tol = fmax(tol, MIN_TOL);
    if (!uv) { /* the 3D curve projected onto the surface, piece by piece */
        AG_CPAIR* pairs = NULL;
        AG_CURVE* copy = ag_crv_copy(crv3, NULL);
        if (!copy) {
            cut_failed(AG_X_CRV_FACE_RECORD, err);
            return NULL;
        }
        if (ag_crv_project_pieces(copy, face->srf, 0, tol, &pairs) != 0) {
            ag_cpair_ring_free(&pairs, 1);
            if (err)
                *err = 1; /* the projection has reported it */
            return NULL;
        }
        AG_TEDL* out = ag_x_pairs_face_pieces(pairs, tol, 0, err, face);
        ag_cpair_ring_free(&pairs, 1);
        return out;
    }
    if (!crv3) {
        tol /= 4.0;
        int side = ag_uv_crv_on_srf_bnd(uv, face->srf);
        if (side < 0)
            cut_failed(AG_X_CRV_FACE_UNTOLD, err);
        if (side)
            return NULL;
    }
    AG_CURVE* uvc = ag_crv_copy(uv, NULL);
    AG_CURVE* c3 = crv3 ? ag_crv_copy(crv3, NULL) : NULL;
    int detail = !uvc || crv3 ? AG_X_CRV_FACE_RECORD : AG_X_CRV_FACE_NO_IMAGE;
    double d[2];
    if (uvc && !c3 && ag_crv_domain(uvc, d) == 0) {
        AG_SPLINE* bs = NULL;
        if (ag_srf_uv_crv_image(uvc, face->srf, d[0], NULL, NULL, d[1], NULL, NULL, tol, IMAGE_DEPTH_CURVE, &bs) == 0 &&
            bs) {
            c3 = ag_crv_from_bs(bs);
            if (!c3) {
                ag_free(&bs);
                detail = AG_X_CRV_FACE_RECORD;
            }
        } else if (bs)
            ag_free(&bs);
    }
    if (!uvc || !c3) {
        cut_failed(detail, err);
        if (uvc)
            ag_free(&uvc);
        if (c3)
            ag_free(&c3);
        return NULL;
    }
    AG_TRIMPT* ring = ag_x_crv_face_crossings(face, uvc, c3, tol);
    if (!ring && err)
        *err = 1; /* the curve's own ends are always there: the crossings have reported why not */
    return ag_x_crossings_to_pieces(&ring, face, &uvc, &c3, tol, crv3 ? 1 : 0, err);
}

AG_TEDL* ag_x_splines_face_pieces(AG_FACE* face, AG_CURVE* crv, double tol, int flag, int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    *err = 0;
    if (!face || !face->srf || !crv || !crv->bs0) {
        *err = 1;
        return NULL;
    }
    tol = fmax(tol, MIN_TOL);
    AG_CRVS_LIST* list = NULL;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        AG_SPLINE* copy = ag_bs_copy(bs, NULL, NULL);
        AG_CURVE* one = ag_crv_from_bs(copy);
        if (!one) {
            ag_free((void**)&copy); /* a curve not made leaves its spline to the caller */
            cut_failed(AG_X_CRV_FACE_RECORD, err);
            break;
        }
        if (list ? !ag_crvs_list_append(list, one) : (list = ag_crvs_list_new(one)) == NULL) {
            void* p = one;
            ag_free(&p);
            cut_failed(AG_X_CRV_FACE_RECORD, err);
            break;
        }
    }
    AG_CPAIR* pairs = NULL;
    if (!*err && ag_crvs_project(list, face->srf, 0, tol, &pairs) != 0)
        *err = 1; /* the projection has reported it */
    ag_crvs_list_free(&list);
    AG_TEDL* out = *err ? NULL : ag_x_pairs_face_pieces(pairs, tol, flag, err, face);
    ag_cpair_ring_free(&pairs, 1); /* the pieces were made from copies */
    return out;
}

int ag_x_crv_faces_pieces(AG_CURVE* crv3, AG_FACE* faces, double tol, AG_TEDL** out)
{
    int any = 0;
    AG_FACE* f = faces;
    if (f && out)
        do {
            int e = 0;
            tedl_ring_join(out, ag_x_crv_face_pieces(f, NULL, crv3, tol, 0, &e));
            any |= e;
            f = f->next;
        } while (f && f != faces);
    return any ? 1 : 0;
}

AG_TEDL* ag_x_uv_crv_face_pieces(AG_FACE* face, AG_CURVE* uv, double tol, int* err)
{
    if (err)
        *err = 0;
    if (!face || !uv) {
        if (err)
            *err = 1;
        return NULL;
    }
    AG_CURVE* uvc = ag_crv_copy(uv, NULL);
    AG_CURVE* lifted = uvc ? ag_crv_copy(uvc, NULL) : NULL;
    if (!lifted || !ag_crv_add_coord(lifted, 0.0)) {
        cut_failed(AG_X_CRV_FACE_RECORD, err);
        if (uvc)
            ag_free(&uvc);
        if (lifted)
            ag_free(&lifted);
        return NULL;
    }
    AG_TRIMPT* ring = ag_x_crv_face_crossings(face, uvc, NULL, tol);
    if (!ring && err)
        *err = 1; /* the curve's own ends are always there: the crossings have reported why not */
    return ag_x_crossings_to_pieces(&ring, face, &uvc, &lifted, tol, 1, err);
}

/* 1 when the end of a meets the start of b within tol (that point in P). */
static int meets(AG_CURVE* a, AG_CURVE* b, double tol, double* P)
{
    double Q[3] = {0, 0, 0};
    P[0] = P[1] = P[2] = 0.0;
    if (ag_crv_end_pt(a, 1, P) != 0 || ag_crv_end_pt(b, 0, Q) != 0)
        return 0;
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
        d2 += (P[i] - Q[i]) * (P[i] - Q[i]);
    return sqrt(d2) <= tol;
}

AG_CRVS_LIST* ag_te_edges_join(AG_TEDL* ring, double tol, int* err)
{
    *err = 0;
    AG_CRVS_LIST* list = NULL;
    AG_TEDL* r = ring;
    if (r)
        do {
            AG_CURVE* edge = r->te ? ag_te_edge(r->te) : NULL;
            r = r->next;
            if (!edge)
                continue;
            AG_CURVE* copy = ag_crv_copy(edge, NULL);
            if (!copy) {
                ag_crvs_list_free(&list);
                cut_failed(AG_X_CRV_FACE_RECORD, err);
                return NULL;
            }
            if (!list) {
                list = ag_crvs_list_new(copy);
                if (!list) {
                    ag_free(&copy);
                    cut_failed(AG_X_CRV_FACE_RECORD, err);
                    return NULL;
                }
                continue;
            }
            int joined = 0, refused = 0;
            for (AG_CRVS* k = list->crvs0; k && !joined && !refused; k = k->next) {
                double P[3];
                if (meets(k->crv, copy, tol, P)) {
                    if (ag_crv_set_end_pt(copy, 0, 0.0, P) < 0) {
                        refused = 1;
                        break;
                    }
                    (void)ag_crv_join(k->crv, copy); /* both curves there: joined in place, whole */
                    ag_free(&copy);
                    joined = 1;
                } else if (meets(copy, k->crv, tol, P)) {
                    /* The list curve's start, where the copy ends now: meets()
                     * has just evaluated it, so it is there to be had. */
                    double S[3] = {0, 0, 0};
                    (void)ag_crv_end_pt(k->crv, 0, S);
                    if (ag_crv_set_end_pt(copy, 1, 0.0, S) < 0) {
                        refused = 1;
                        break;
                    }
                    (void)ag_crv_join(copy, k->crv); /* both curves there: joined in place, whole */
                    ag_free(&k->crv);
                    k->crv = copy;
                    joined = 1;
                }
            }
            /* A join that could not be made is a failure, not a loose piece. */
            if (refused || (!joined && !ag_crvs_list_append(list, copy))) {
                ag_free(&copy);
                ag_crvs_list_free(&list);
                if (refused)
                    *err = 1; /* the end's clamp has reported it */
                else
                    cut_failed(AG_X_CRV_FACE_RECORD, err);
                return NULL;
            }
        } while (r != ring);
    return list;
}

int ag_x_crv_faces_edges(AG_CURVE* crv3, AG_FACE* faces, double tol, AG_CRVS_LIST** out)
{
    if (!out || *out)
        return -1;
    AG_TEDL* ring = NULL;
    int result = ag_x_crv_faces_pieces(crv3, faces, tol, &ring);
    int err = 0;
    *out = ag_te_edges_join(ring, tol, &err);
    ag_tedl_ring_free(&ring);
    return err ? 1 : result;
}
