/* Passes over the point ring of one tedge node of an edge/face
 * intersection: side marks of an edge lying in the face, contact
 * classification against the faces' boundaries, exact ends and duplicate
 * removal, fusing of coincident points and contacts, side marks of a
 * straight edge, and the pruning of curve/surface data points to the one
 * nearest the surface. */
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_face_classify.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_xef.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>

#define DIST2_TOL 1e-12
#define END_TOL 1e-7 /* 1000 times the parameter tolerance: a point at an end */

static int sign_of(double d) { return d > 0.0 ? 1 : (d < 0.0 ? -1 : 0); }

/* 0, or -1 (nothing written) when the edge's domain cannot be had. */
static int edge_domain(void* edge, double* t0, double* t1)
{
    double d[2];
    if (!edge || ag_crv_domain(edge, d) != 0)
        return -1;
    *t0 = d[0];
    *t1 = d[1];
    return 0;
}

/* The edge's domain, or AG_XEF_REFINE_ERR / 1 through the error hook. */
static int edge_domain_or_report(void* edge, double* t0, double* t1, int* err)
{
    if (edge_domain(edge, t0, t1) == 0)
        return 0;
    ag_call_error_fn(AG_XEF_REFINE_ERR, 1, 904, 2, err);
    return -1;
}

/* The signed distance (flipnorm applied) from the face's surface of the
 * edge's point at t, measured from the surface's nearest point over its
 * whole domain: a projection from a fixed guess stops where the point lies
 * across a closed surface from it (a rim half way round from the seam) and
 * measures the surface's far side. 0 when the foot point has no normal;
 * -1 with nothing in *d when the point or the search could not be had. */
static int edge_dist_at(AG_TEDGE* te, AG_FACE* face, double t, double* d)
{
    double E[3], S[3], uv[2];
    int st = 0;
    if (ag_eval_pt(t, ag_te_edge(te), E) < 0 || !ag_srf_closest_param(face->srf, E, uv, &st))
        return -1;
    const double x = ag_srf_closest_signed(face->srf, E, S, &uv[0], &uv[1], ag_tol.dist, &st);
    *d = st ? 0.0 : (face->flipnorm ? -x : x);
    return 0;
}

/* A curve that only touches the surface (tangent to it at an isolated
 * point) comes out of the curve/surface search within tolerance on both
 * sides, marked as running in the surface. Each such mark is checked at the
 * middle of its stretch (to the neighbouring point, or to the edge's end):
 * where the edge lies off the surface there, the mark becomes the
 * tangential side it lies on. 1 when any mark was changed, -1 when a
 * middle's distance could not be had. */
static int refute_touching_stretches(AG_XEF_PT* first, AG_TEDGE* te, AG_FACE* face, const double* range)
{
    int changed = 0;
    AG_XEF_PT* p = first;
    do {
        AG_XEF_CONTACT* c = p->contacts;
        for (int side = 0; side < 2; ++side) {
            int* mark = side ? &c->side1 : &c->side0;
            if (*mark != AG_XEF_SIDE_IN)
                continue;
            const double t_far =
                side ? (p->next == first ? range[1] : p->next->t) : (p == first ? range[0] : p->prev->t);
            if (fabs(t_far - p->t) <= END_TOL)
                continue;
            double d = 0.0;
            if (edge_dist_at(te, face, 0.5 * (p->t + t_far), &d) < 0)
                return -1;
            if (fabs(d) > ag_tol.dist) {
                *mark = 2 * sign_of(d);
                changed = 1;
            }
        }
        p = p->next;
    } while (p != first);
    return changed;
}

/* 1 for a side mark of a stretch lying in or touching the surface. */
static int in_or_touching(int mark) { return mark == AG_XEF_SIDE_IN || abs(mark) == 2; }

/* The curve/surface search can mark a stretch lying in the surface as
 * touching it from one side at one end or both (a rational rim on a
 * rational cylinder, beside stretches of it marked as lying in it). Where
 * such a stretch's middle lies in the surface, both its ends take 3; at a
 * seam, where a point has a contact on each side, the vertex builders
 * keep the contact on the stretch's side. -1 when a middle's distance
 * could not be had. */
static int settle_split_stretches(AG_XEF_PT* first, AG_TEDGE* te, AG_FACE* face)
{
    for (AG_XEF_PT* p = first; p->next != first; p = p->next) {
        AG_XEF_PT* q = p->next;
        AG_XEF_CONTACT *a = p->contacts, *b = q->contacts;
        if (!a || !b || fabs(q->t - p->t) <= END_TOL || !in_or_touching(a->side1) || !in_or_touching(b->side0) ||
            (a->side1 == AG_XEF_SIDE_IN && b->side0 == AG_XEF_SIDE_IN))
            continue;
        double d = 0.0;
        if (edge_dist_at(te, face, 0.5 * (p->t + q->t), &d) < 0)
            return -1;
        if (fabs(d) <= ag_tol.dist)
            a->side1 = b->side0 = AG_XEF_SIDE_IN;
    }
    return 0;
}

void ag_xef_overlap_sides(AG_XEF_TENODE* node, AG_TEDGE* te, int* result, int* status)
{
    *result = 0;
    *status = 0;
    AG_XEF_PT* first = node ? node->pts : NULL;
    if (!first || !te)
        return;
    if (first->contacts && settle_split_stretches(first, te, first->contacts->face) < 0) {
        ag_call_error_fn(AG_XEF_MEMORY_ERR, 3, 904, 2, status);
        return;
    }
    AG_XEF_PT* p = first;
    do {
        const AG_XEF_CONTACT* c = p->contacts;
        if (!c)
            return;
        const int s0 = c->side0, s1 = c->side1;
        if ((s0 != 0 && s0 != AG_XEF_SIDE_IN && s0 != AG_XEF_SIDE_BND) ||
            (s1 != 0 && s1 != AG_XEF_SIDE_IN && s1 != AG_XEF_SIDE_BND))
            return;
        p = p->next;
    } while (p != first);

    AG_FACE* face = first->contacts->face;
    AG_SURFACE* srf = face->srf;
    double range[2];
    if (edge_domain_or_report(ag_te_edge(te), &range[0], &range[1], status) != 0)
        return;
    int all_within = 1, none_within = 1, one_side = 1;
    const int first_sign_unset = 2;
    int first_sign = first_sign_unset;
    p = first;
    do {
        AG_XEF_CONTACT* c = p->contacts;
        double C[3];
        int err = 0;
        /* Failures come in err; an unconverged projection still leaves its
         * last edge point in C. */
        (void)ag_te_pt_project(p->P, te, 10, range, &p->t, C, &err);
        if (err) {
            *status = err;
            return;
        }
        for (int i = 0; i < 3; ++i)
            p->P[i] = C[i];
        double S[3];
        int st = 0;
        double d = ag_srf_closest_signed(srf, p->P, S, &c->uv[0], &c->uv[1], ag_tol.dist, &st);
        if (face->flipnorm)
            d = -d;
        c->dist = d;
        const int s = sign_of(d);
        const int within = fabs(d) <= ag_tol.dist;
        if (within)
            none_within = 0;
        else
            all_within = 0;
        if (first_sign == first_sign_unset)
            first_sign = s;
        else if (s != first_sign)
            one_side = 0;
        if (s != 0) {
            const int mark = within ? AG_XEF_SIDE_IN : 2 * s;
            if (c->side0 != 0 && p->prev->contacts)
                p->prev->contacts->side1 = mark;
            if (c->side1 != 0 && p->next->contacts)
                p->next->contacts->side0 = mark;
        }
        p = p->next;
    } while (p != first);
    const int refuted = refute_touching_stretches(first, te, face, range);
    if (refuted < 0) {
        /* A mark left unchecked could make a touching curve an edge. */
        ag_call_error_fn(AG_XEF_MEMORY_ERR, 3, 904, 2, status);
        return;
    }
    if (refuted)
        all_within = 0;
    if (all_within)
        *result = 1;
    else if (none_within && one_side)
        *result = 2;
}

void ag_xef_classify_contacts(AG_XEF_TENODE* node, double tol, int* status)
{
    AG_XEF_PT* first = node ? node->pts : NULL;
    if (!first)
        return;
    AG_XEF_PT* p = first;
    do {
        AG_XEF_CONTACT* c = p->contacts;
        int on_boundary = 0, n = 0;
        if (c)
            do {
                int code = 0, err = 0;
                double C[3], t = AG_XEF_UNSET_D, t2d = 0.0, dist = 0.0;
                AG_TEDGE* bte = NULL;
                /* Its answer is the code, written to code as well. */
                (void)ag_face_classify_uv(c->face, c->uv, tol, &code, C, &bte, &t, &t2d, &dist, &err);
                if (err == 4) {
                    ag_call_error_fn(AG_XEF_MEMORY_ERR, 4, 904, 2, status);
                    return;
                }
                c->dist = dist;
                if (code == 1 || code == -1) {
                    c->te = bte;
                    c->te_t = t;
                } else {
                    c->te = NULL;
                }
                if (code - 4 > p->cls)
                    p->cls = code - 4;
                on_boundary |= c->te != NULL;
                ++n;
                c = c->next;
            } while (c != p->contacts);
        if (n > 1 && on_boundary) {
            /* Off-boundary contacts go; the head moves on when it is one. */
            AG_XEF_CONTACT* head = p->contacts;
            c = head->next;
            while (c != head) {
                AG_XEF_CONTACT* next = c->next;
                if (!c->te)
                    ag_xef_contact_free(&c);
                c = next;
            }
            if (!head->te) {
                p->contacts = head->next;
                ag_xef_contact_free(&head);
            }
        }
        p = p->next;
    } while (p != first);
}

/* The point moved onto the edge's end at tend with the tedge's and twin's
 * parameters; 1 when it lay there. */
static int snap_to_edge_end(AG_XEF_PT* p, AG_TEDGE* te, void* edge, double tend)
{
    double E[3];
    if (fabs(p->t - tend) >= END_TOL || ag_eval_pt(tend, edge, E) < 0 || ag_v_dist(E, p->P, 3) >= ag_tol.dist)
        return 0;
    for (int i = 0; i < 3; ++i)
        p->P[i] = E[i];
    p->t = tend;
    p->t_te = te->revedge ? -tend : tend;
    if (te->twin)
        p->t_tw = -p->t_te;
    return 1;
}

/* The point moved onto an end of its boundary tedge's edge; -1 with the
 * error reported when that edge's domain cannot be had. */
static int snap_to_boundary_end(AG_XEF_PT* p, int* err)
{
    AG_XEF_CONTACT* c = p->contacts;
    void* bedge = c && c->te ? ag_te_edge(c->te) : NULL;
    if (!bedge)
        return 0;
    double s[2], E[3];
    if (edge_domain_or_report(bedge, &s[0], &s[1], err) != 0)
        return -1;
    for (int k = 0; k < 2; ++k) {
        if (fabs(c->te_t - s[k]) >= END_TOL)
            continue;
        if (ag_eval_pt(s[k], bedge, E) >= 0 && ag_v_dist(E, p->P, 3) < ag_tol.dist) {
            for (int i = 0; i < 3; ++i)
                p->P[i] = E[i];
            c->te_t = s[k];
        }
        return 0;
    }
    return 0;
}

static double dist2_from_edge(const AG_XEF_PT* p, void* edge)
{
    double E[3];
    if (ag_eval_pt(p->t, edge, E) < 0)
        return DBL_MAX;
    return ag_v_dist2(E, p->P, 3);
}

/* 1 when q goes, 0 when p goes. */
static int second_goes(const AG_XEF_PT* p, const AG_XEF_PT* q, void* edge)
{
    const double dp = dist2_from_edge(p, edge), dq = dist2_from_edge(q, edge);
    const int p_on = dp <= DIST2_TOL, q_on = dq <= DIST2_TOL;
    if (p_on != q_on)
        return p_on;
    const int p_te = p->contacts && p->contacts->te, q_te = q->contacts && q->contacts->te;
    if (p_te != q_te)
        return p_te;
    return dq >= dp;
}

void ag_xef_snap_ends(AG_TEDGE* te, AG_XEF_TENODE* node, int* err)
{
    AG_XEF_PT* first = node ? node->pts : NULL;
    void* edge = te ? ag_te_edge(te) : NULL;
    if (!first || !edge || !first->contacts)
        return;
    double u[2], v[2], t0, t1;
    /* The contact's face is a built face: its surface has both corners. */
    (void)ag_srf_domain(first->contacts->face->srf, u, v);
    if (edge_domain_or_report(edge, &t0, &t1, err) != 0)
        return;
    AG_XEF_PT* p = first;
    do {
        if (!snap_to_edge_end(p, te, edge, t0) && !snap_to_edge_end(p, te, edge, t1) &&
            snap_to_boundary_end(p, err) != 0)
            return;
        p = p->next;
    } while (p != first);

    /* Points close in space but far apart in (u, v), as on either side of a
     * seam, stay separate. */
    const double du = 0.2 * fabs(u[1] - u[0]), dv = 0.2 * fabs(v[1] - v[0]);
    p = first;
    for (;;) {
        AG_XEF_PT* q = p->next;
        if (q == p || q == first)
            break;
        const AG_XEF_CONTACT *pc = p->contacts, *qc = q->contacts;
        const int dup = ag_v_dist(p->P, q->P, 3) < ag_tol.dist && fabs(p->t - q->t) < ag_tol.dist && pc && qc &&
                        fabs(pc->uv[0] - qc->uv[0]) < du && fabs(pc->uv[1] - qc->uv[1]) < dv;
        if (!dup) {
            p = q;
            continue;
        }
        if (second_goes(p, q, edge)) {
            if (qc->side1 != 0)
                p->contacts->side1 = qc->side1;
            ag_xef_pt_free(&q);
        } else {
            if (pc->side0 != 0)
                q->contacts->side0 = pc->side0;
            if (p == first)
                first = q;
            ag_xef_pt_free(&p);
            p = q;
        }
    }
    node->pts = first;
}

/* Joins ring b into ring a (both non-empty). */
static void splice_contacts(AG_XEF_CONTACT* a, AG_XEF_CONTACT* b)
{
    AG_XEF_CONTACT *a_last = a->prev, *b_last = b->prev;
    a_last->next = b;
    b->prev = a_last;
    b_last->next = a;
    a->prev = b_last;
}

/* 1 at an end of the contact's boundary edge, 0 not, -1 with the error
 * reported when that edge's domain cannot be had. */
static int at_boundary_end(const AG_XEF_CONTACT* c, int* err)
{
    void* bedge = c->te ? ag_te_edge(c->te) : NULL;
    if (!bedge)
        return 0;
    double s0, s1;
    if (edge_domain_or_report(bedge, &s0, &s1, err) != 0)
        return -1;
    return fabs(c->te_t - s0) <= AG_PARAM_TOL || fabs(c->te_t - s1) <= AG_PARAM_TOL;
}

void ag_xef_merge_equal(AG_XEF_TENODE* node, int* err)
{
    AG_XEF_PT* first = node ? node->pts : NULL;
    if (!first)
        return;
    AG_XEF_PT* p = first;
    for (;;) {
        AG_XEF_PT* q = p->next;
        if (q == p || q == first)
            break;
        if (ag_v_dist2(p->P, q->P, 3) > DIST2_TOL || fabs(p->t - q->t) >= ag_tol.dist) {
            p = q;
            continue;
        }
        if (q->cls > p->cls)
            p->cls = q->cls;
        const int q_at_end =
            p->contacts && p->contacts->te && q->contacts && q->contacts->te ? at_boundary_end(q->contacts, err) : 0;
        if (q_at_end < 0)
            return;
        if (q_at_end) {
            for (int i = 0; i < 3; ++i) {
                p->P[i] = q->P[i];
                p->dP[i] = q->dP[i];
            }
            p->t = q->t;
            p->t_te = q->t_te;
            p->t_tw = q->t_tw;
        }
        if (q->contacts) {
            if (p->contacts)
                splice_contacts(p->contacts, q->contacts);
            else
                p->contacts = q->contacts;
            q->contacts = NULL;
        }
        ag_xef_pt_free(&q);
    }
}

/* a's side mark (side0 or side1) takes b's when b knows more. */
static void take_side(int* a_side, int b_side, AG_XEF_CONTACT* a, const AG_XEF_CONTACT* b)
{
    if (*a_side == AG_XEF_SIDE_BND)
        return;
    if (b_side == AG_XEF_SIDE_BND || *a_side == AG_XEF_SIDE_UNKNOWN || b_side == AG_XEF_SIDE_IN) {
        *a_side = b_side;
        if (b_side == AG_XEF_SIDE_BND) {
            a->te = b->te;
            a->te_t = b->te_t;
        }
    }
}

void ag_xef_merge_contacts(AG_XEF_TENODE* node)
{
    AG_XEF_PT* first = node ? node->pts : NULL;
    if (!first)
        return;
    AG_XEF_PT* p = first;
    do {
        AG_XEF_CONTACT* head = p->contacts;
        AG_XEF_CONTACT* a = head;
        if (a)
            do {
                AG_XEF_CONTACT* b = a->next;
                while (b != head) {
                    AG_XEF_CONTACT* next = b->next;
                    if (ag_v_dist2(a->uv, b->uv, 2) <= DIST2_TOL) {
                        if (b->te && !a->te) {
                            a->te = b->te;
                            a->te_t = b->te_t;
                        }
                        take_side(&a->side0, b->side0, a, b);
                        take_side(&a->side1, b->side1, a, b);
                        ag_xef_contact_free(&b);
                    }
                    b = next;
                }
                a = a->next;
            } while (a != head);
        p = p->next;
    } while (p != first);
}

/* The edge's point at t found on the face's surface and inside the face:
 * side mark 3, else 0; -1 when that cannot be told (the point, the
 * closest-point search or the point-in test could not run). */
static int mid_mark(void* edge, double t, AG_FACE* face)
{
    double M[3], uv[2], S[3];
    int st = 0, err = 0;
    if (ag_eval_pt(t, edge, M) < 0)
        return -1;
    /* The search has no bound, so the surface always has a nearest point:
     * none found means the search could not run (its work surface or a
     * patch's copy not had), whatever its status says. */
    if (!ag_srf_closest_param(face->srf, M, uv, &st))
        return -1;
    if (ag_srf_eval_pt(uv[0], uv[1], face->srf, S) < 0)
        return -1;
    if (ag_v_dist(S, M, 3) > 2.0 * ag_tol.dist)
        return 0;
    const int in = ag_face_pt_in(face, uv[0], uv[1], &err);
    if (err)
        return -1;
    return in > 0 ? AG_XEF_SIDE_IN : 0;
}

static void snap_line_end(AG_XEF_PT* p, const AG_TEDGE* te, const double* X, double tx)
{
    if (ag_v_dist2(p->P, X, 3) > DIST2_TOL)
        return;
    for (int i = 0; i < 3; ++i)
        p->P[i] = X[i];
    p->t = tx;
    p->t_te = te->revedge ? -tx : tx;
    p->t_tw = te->twin ? -p->t_te : 0.0;
}

int ag_xef_line_sides(AG_XEF_TENODE* node)
{
    AG_XEF_PT* first = node ? node->pts : NULL;
    AG_TEDGE* te = node ? node->key : NULL;
    void* edge = te ? ag_te_edge(te) : NULL;
    if (!first || !edge || !first->contacts)
        return 0;
    double dom[2], A[3], B[3];
    /* The ends fix both the direction that tells the sides and the
     * snapped end points: without them no mark can be trusted. */
    if (ag_crv_domain(edge, dom) < 0 || ag_eval_pt(dom[0], edge, A) < 0 || ag_eval_pt(dom[1], edge, B) < 0)
        return 1;
    const double ta = dom[0], tb = dom[1];
    AG_FACE* face = first->contacts->face;
    AG_XEF_PT* last = first->prev;
    if (first == last) {
        double u[2], v[2], N[3], D[3];
        if (ag_srf_domain(face->srf, u, v) < 0 ||
            ag_srf_unit_normal_side(0.5 * (u[0] + u[1]), 0.5 * (v[0] + v[1]), face->srf, 1, N) < 0)
            return 1;
        ag_v_sub(B, A, D, 3);
        double d = ag_v_dot(N, D, 3);
        if (face->flipnorm)
            d = -d;
        AG_XEF_CONTACT* c = first->contacts;
        c->side0 = d < -DBL_EPSILON ? 1 : (d > DBL_EPSILON ? -1 : 0);
        c->side1 = -c->side0;
    } else {
        for (AG_XEF_PT* b = first; b != last; b = b->next) {
            AG_XEF_PT* d = b->next;
            if (b->contacts->side1 == AG_XEF_SIDE_BND && d->contacts->side0 == AG_XEF_SIDE_BND)
                continue;
            const int mark = mid_mark(edge, 0.5 * (b->t + d->t), face);
            if (mark < 0)
                return 1;
            b->contacts->side1 = mark;
            d->contacts->side0 = mark;
        }
    }
    snap_line_end(first, te, A, ta);
    snap_line_end(last, te, B, tb);
    if (fabs(first->t - ta) <= AG_PARAM_TOL)
        first->contacts->side0 = 0;
    if (fabs(last->t - tb) <= AG_PARAM_TOL)
        last->contacts->side1 = 0;
    ag_xef_replace_unknown(first, 0);
    if (first->contacts->side0 != 1 && first->contacts->side0 != -1)
        first->contacts->side0 = 0;
    if (last->contacts->side1 != 1 && last->contacts->side1 != -1)
        last->contacts->side1 = 0;
    return 0;
}

static void drop_data_point(AG_XCS_HEADER* hdr, AG_CSXD* p)
{
    if (hdr->csxd0 == p)
        hdr->csxd0 = p->next == p ? NULL : p->next;
    ag_csxd_unlink_free(&p);
}

int ag_xcs_keep_nearest(AG_XCS_HEADER* hdr)
{
    if (!hdr || !hdr->csxd0)
        return 0;
    double ks, ke;
    if (edge_domain(hdr->crv, &ks, &ke) != 0)
        return -1;
    if (fabs(hdr->csxd0->t - ks) <= AG_PARAM_TOL)
        drop_data_point(hdr, hdr->csxd0);
    if (hdr->csxd0 && fabs(hdr->csxd0->prev->t - ke) <= AG_PARAM_TOL)
        drop_data_point(hdr, hdr->csxd0->prev);
    while (hdr->csxd0 && hdr->csxd0->next != hdr->csxd0) {
        AG_CSXD *a = hdr->csxd0, *b = a->next;
        drop_data_point(hdr, a->dist > b->dist ? a : b);
    }
    return 0;
}
