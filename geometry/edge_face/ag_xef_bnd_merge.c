/* The boundary pass of an edge/face intersection, for an edge running
 * within the face's surface: the edge's crossings with the face's boundary
 * edges become edge/face points, which are merged into the ring found
 * through the surface. */
#include "geometry/ag_face_classify.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_te_crossing.h"
#include "geometry/ag_xef.h"

#include <math.h>

static int side_of_end(int end_code) { return end_code == AG_TEX_OVERLAP ? AG_XEF_SIDE_BND : AG_XEF_SIDE_UNKNOWN; }

void ag_xef_bnd_pass(AG_TEDGE* te, AG_FACE* face, double tol, AG_XEF_PT** ring, int* outcome, int* err)
{
    *ring = NULL;
    *outcome = 0;
    AG_TE_CROSSING* cr = NULL;
    int status = 0;
    ag_te_face_crossings(te, face, tol, &cr, &status, err);
    if (status || *err) {
        *outcome = 2;
        return;
    }
    AG_TE_CROSSING* c = cr;
    if (c)
        do {
            const AG_TE_PARTNER* p = c->partners;
            const int sides[2] = {side_of_end(p->ends[0]), side_of_end(p->ends[1])};
            AG_XEF_CONTACT* k = ag_xef_contact_new(NULL, face, p->uv, p->tan, sides, p->te, p->t);
            const double t_te = te->revedge ? -c->t : c->t;
            AG_XEF_PT* x =
                k ? ag_xef_pt_new(*ring, 0, c->pt, NULL, c->t, t_te, te->twin ? -t_te : AG_XEF_UNSET_D, 0, k) : NULL;
            if (!x) {
                /* A crossing that cannot be kept is not a failed search:
                 * falling back would answer without it and lose a rim. */
                ag_xef_contact_free(&k);
                ag_call_error_fn(AG_XEF_MEMORY_ERR, 1, 904, 2, err);
                break;
            }
            for (int i = 0; i < 2; ++i) {
                x->uv_te[i] = c->uvA[i];
                x->uv_tw[i] = c->uvB[i];
            }
            if (!*ring)
                *ring = x;
            c = c->next;
        } while (c != cr);
    ag_te_crossing_ring_free(&cr);
    if (*outcome || *err)
        ag_xef_pt_ring_free(ring);
}

/* Links x into dst's ring before the first point of larger t. */
static void insert_by_t(AG_XEF_TENODE* dst, AG_XEF_PT* x)
{
    if (!dst->pts) {
        x->next = x->prev = x;
        dst->pts = x;
        return;
    }
    AG_XEF_PT* at = dst->pts;
    do {
        if (at->t > x->t)
            break;
        at = at->next;
    } while (at != dst->pts);
    x->next = at;
    x->prev = at->prev;
    at->prev->next = x;
    at->prev = x;
    if (at == dst->pts && x->t < at->t)
        dst->pts = x;
}

/* Takes x out of its ring (a ring of one afterwards). */
static void detach_pt(AG_XEF_PT* x)
{
    x->prev->next = x->next;
    x->next->prev = x->prev;
    x->next = x->prev = x;
}

/* w takes the place of k in its ring; k is left alone in a ring of one. */
static void replace_contact(AG_XEF_PT* v, AG_XEF_CONTACT* k, AG_XEF_CONTACT* w)
{
    if (k->next == k) {
        w->next = w->prev = w;
    } else {
        w->next = k->next;
        w->prev = k->prev;
        k->prev->next = w;
        k->next->prev = w;
    }
    k->next = k->prev = k;
    if (v->contacts == k)
        v->contacts = w;
}

static AG_XEF_CONTACT* matching_contact(AG_XEF_PT* v, const AG_XEF_CONTACT* w, double du, double dv)
{
    AG_XEF_CONTACT* k = v->contacts;
    if (k)
        do {
            if (fabs(k->uv[0] - w->uv[0]) < du && fabs(k->uv[1] - w->uv[1]) < dv)
                return k;
            k = k->next;
        } while (k != v->contacts);
    return NULL;
}

static void merge_one(AG_XEF_PT* m, AG_XEF_TENODE* dst, double du, double dv)
{
    AG_XEF_CONTACT* w = m->contacts;
    AG_XEF_PT* v = dst->pts;
    do {
        AG_XEF_CONTACT* k = fabs(m->t - v->t) <= ag_tol.dist ? matching_contact(v, w, du, dv) : NULL;
        if (k) {
            v->cls = 2;
            if (w->side0 != AG_XEF_SIDE_BND)
                w->side0 = k->side0;
            if (w->side1 != AG_XEF_SIDE_BND)
                w->side1 = k->side1;
            m->contacts = w->next == w ? NULL : w->next;
            if (m->contacts) {
                w->prev->next = w->next;
                w->next->prev = w->prev;
            }
            replace_contact(v, k, w);
            ag_xef_contact_free(&k);
            ag_xef_pt_free(&m);
            return;
        }
        v = v->next;
    } while (v != dst->pts);
    insert_by_t(dst, m);
}

/* 1 when the later point q survives the fusion of p and q. */
static int later_survives(const AG_XEF_PT* p, const AG_XEF_PT* q)
{
    const int p_te = p->contacts && p->contacts->te, q_te = q->contacts && q->contacts->te;
    if (q_te && (!p_te || q->cls >= p->cls))
        return 1;
    return !q_te && !p_te && q->cls >= p->cls;
}

static void fuse_neighbours(AG_XEF_TENODE* dst, double span, double tol)
{
    AG_XEF_PT* p = dst->pts;
    for (;;) {
        AG_XEF_PT* q = p->next;
        if (q == p || q == dst->pts)
            break;
        if (ag_v_dist(p->P, q->P, 3) > tol || fabs(p->t - q->t) > 0.1 * span) {
            p = q;
            continue;
        }
        if (later_survives(p, q)) {
            q->contacts->side0 = p->contacts->side0;
            if (p == dst->pts)
                dst->pts = q;
            ag_xef_pt_free(&p);
            p = q;
        } else {
            p->contacts->side1 = q->contacts->side1;
            ag_xef_pt_free(&q);
        }
    }
}

/* A stretch marked as lying on the face whose middle is outside it loses
 * the mark at both its ends. */
static void check_inner_stretches(AG_XEF_TENODE* dst, void* edge, double tol, int* err)
{
    AG_XEF_PT* first = dst->pts;
    AG_FACE* face = first->contacts->face;
    for (AG_XEF_PT* p = first; p->next != first; p = p->next) {
        AG_XEF_PT* q = p->next;
        if (p->contacts->side1 != AG_XEF_SIDE_IN)
            continue;
        double M[3], Q[3];
        if (ag_eval_pt(0.5 * (p->t + q->t), edge, M) < 0) {
            *err = 1;
            return;
        }
        double u = 0.5 * (p->contacts->uv[0] + q->contacts->uv[0]);
        double v = 0.5 * (p->contacts->uv[1] + q->contacts->uv[1]);
        /* An unconverged projection still leaves (u, v) by the stretch's
         * middle, all that its side test needs. */
        (void)ag_srf_closest_param_in(face->srf, M, &u, &v, Q, -tol);
        const double uv[2] = {u, v};
        int code = 0, cerr = 0;
        double C[3], t = 0.0, t2d = 0.0, dist = 0.0;
        AG_TEDGE* bte = NULL;
        /* Its answer is the code, written to code as well. */
        (void)ag_face_classify_uv(face, uv, tol, &code, C, &bte, &t, &t2d, &dist, &cerr);
        if (cerr == 4) {
            /* Inside or outside cannot be told: the marks would be guessed. */
            ag_call_error_fn(AG_XEF_MEMORY_ERR, 4, 904, 2, err);
            return;
        }
        if (code < -1) {
            AG_XEF_CONTACT* c = p->contacts;
            do {
                c->side1 = 0;
                c = c->next;
            } while (c != p->contacts);
            c = q->contacts;
            do {
                c->side0 = 0;
                c = c->next;
            } while (c != q->contacts);
        }
    }
}

void ag_xef_merge(AG_XEF_TENODE* src, AG_XEF_TENODE* dst, double tol, int* where, int* err)
{
    (void)where;
    if (!src || !src->pts || !dst)
        return;
    if (!dst->pts) {
        dst->pts = src->pts;
        src->pts = NULL;
        ag_xef_merge_equal(dst, err);
        return;
    }
    AG_XEF_PT* lone = src->pts;
    if (lone->next == lone && lone->contacts && lone->contacts->side0 == AG_XEF_SIDE_BND &&
        lone->contacts->side1 == AG_XEF_SIDE_BND) {
        ag_xef_pt_ring_free(&dst->pts);
        dst->pts = lone;
        src->pts = NULL;
        return;
    }
    double ur[2], vr[2];
    /* A built surface always has its corner nodes, so its domain. */
    (void)ag_srf_domain(dst->pts->contacts->face->srf, ur, vr);
    const double du = 0.01 * fabs(ur[1] - ur[0]), dv = 0.01 * fabs(vr[1] - vr[0]);
    while (src->pts) {
        AG_XEF_PT* m = src->pts;
        src->pts = m->next == m ? NULL : m->next;
        detach_pt(m);
        merge_one(m, dst, du, dv);
    }

    AG_XEF_PT* p = dst->pts;
    do {
        AG_XEF_CONTACT* c = p->contacts;
        if (p->cls < 1 && c)
            do {
                if (c->te && fabs(c->dist) > tol) {
                    c->te = NULL;
                    c->te_t = AG_XEF_UNSET_D;
                }
                c = c->next;
            } while (c != p->contacts);
        p = p->next;
    } while (p != dst->pts);
    ag_xef_merge_equal(dst, err);
    if (*err)
        return;
    ag_xef_merge_contacts(dst);
    ag_xef_unknown_to_on(dst->pts);

    void* edge = ag_te_edge(dst->key);
    double dom[2] = {0.0, 0.0};
    if (edge && ag_crv_domain(edge, dom) != 0) {
        ag_call_error_fn(AG_XEF_REFINE_ERR, 1, 904, 2, err);
        return;
    }
    fuse_neighbours(dst, dom[1] - dom[0], tol);
    p = dst->pts;
    do {
        if (p->cls == 2)
            p->cls = 1;
        p = p->next;
    } while (p != dst->pts);
    if (edge)
        check_inner_stretches(dst, edge, tol, err);
    if (*err)
        return;
    if (edge && ag_crv_form(edge) == 0) {
        p = dst->pts;
        do {
            if (fabs(p->t - dom[0]) <= AG_PARAM_TOL)
                p->contacts->side0 = 0;
            else if (fabs(p->t - dom[1]) <= AG_PARAM_TOL)
                p->contacts->side1 = 0;
            p = p->next;
        } while (p != dst->pts);
    }
    /* The ring starts at its smallest t. */
    AG_XEF_PT* low = dst->pts;
    p = dst->pts;
    do {
        if (p->t < low->t)
            low = p;
        p = p->next;
    } while (p != dst->pts);
    dst->pts = low;
}

void ag_xef_add_bnd_pts(AG_FACE* face, double tol, int* where, AG_TEDGE* te, int* err, AG_XEF_TENODE* node)
{
    AG_XEF_TENODE src = {&src, &src, te, NULL};
    int outcome = 0;
    ag_xef_bnd_pass(te, face, tol, &src.pts, &outcome, err);
    if (*err)
        return;
    if (outcome) {
        *where = outcome;
        return;
    }
    ag_xef_snap_ends(te, &src, err);
    if (!*err)
        ag_xef_merge(&src, node, tol, where, err);
    ag_xef_pt_ring_free(&src.pts);
}
