/* The crossings of a trimming curve (in the face's parameter plane and/or
 * in 3D) with one trimming edge of the face: both intersections are made,
 * their point lists cleaned of seam duplicates, overlap interiors and runs
 * at the curve's ends, each point turned into a crossing record and the two
 * record rings combined into one. */
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_intersect.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/splitting/ag_trimpt.h"

#include <math.h>
#include <stdlib.h>

#define SQRT_EPS 1.4901161193847656e-08 /* 2^-26: parameters that coincide */
#define EPS 2.220446049250313e-16       /* 2^-52 */
#define MIN_XTOL 1e-6
#define ITERS 12

static double dist(const double* a, const double* b, int dim)
{
    double s = 0.0;
    for (int i = 0; i < dim; ++i)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return sqrt(s);
}

static int boxes_overlap(void* a, void* b, int dim, double slack)
{
    AG_BOX* ba = ag_crv_box(a);
    AG_BOX* bb = ag_crv_box(b);
    if (!ba || !bb)
        return 1;
    for (int i = 0; i < dim; ++i)
        if (ba->min[i] > bb->max[i] + slack || bb->min[i] > ba->max[i] + slack)
            return 0;
    return 1;
}

/* ---- The intersection point lists ------------------------------------------------------ */

/* Why the crossings are not known, the first reason kept: the detail of
 * AG_TE_TRIM_ERR. */
static void fail(int* err, int why)
{
    if (!*err)
        *err = why;
}

/* The crossings of a and b; null and AG_TE_TRIM_NO_INTERSECTION when the
 * header cannot be made or the intersection fails (its crossings are then
 * unknown). */
static AG_XCC_HEADER* intersect(AG_CURVE* a, AG_CURVE* b, double eps, int* err)
{
    AG_XCC_HEADER* hdr = ag_xcc_header_new(a, b, eps, NULL);
    if (!hdr) {
        fail(err, AG_TE_TRIM_NO_INTERSECTION);
        return NULL;
    }
    int status = 0;
    ag_xcc_intersect(hdr, &status);
    if (status != 0) {
        ag_xcc_header_free(&hdr);
        fail(err, AG_TE_TRIM_NO_INTERSECTION);
    }
    return hdr;
}

static int count(AG_CCXD* first)
{
    int n = 0;
    if (first) {
        AG_CCXD* p = first;
        do {
            ++n;
            p = p->next;
        } while (p != first);
    }
    return n;
}

static void remove_pt(AG_XCC_HEADER* hdr, AG_CCXD* p)
{
    if (hdr->ccxd0 == p)
        hdr->ccxd0 = p->next == p ? NULL : p->next;
    p->prev->next = p->next;
    p->next->prev = p->prev;
    ag_dealloc((void**)&p, sizeof *p);
}

/* 1 when A at ta and B near tb (a closest-point search from tb) coincide
 * within eps; ta and tb must lie in the curves' domains. */
static int coincide_at(AG_CURVE* A, const double* da, double ta, AG_CURVE* B, const double* db, double tb, double eps)
{
    if (ta < da[0] - SQRT_EPS || ta > da[1] + SQRT_EPS || tb < db[0] - SQRT_EPS || tb > db[1] + SQRT_EPS)
        return 0;
    double PA[3] = {0, 0, 0}, PB[3] = {0, 0, 0};
    if (ag_crv_pt_at(A, ta, PA) != 0 || ag_closest_param_newton(B, PA, &tb, 10) < 0 || ag_crv_pt_at(B, tb, PB) != 0)
        return 0;
    return dist(PA, PB, ag_crv_dim(A)) <= eps;
}

static int big(int mark) { return abs(mark) > 4; }

/* Keeps one point of a run of end points from `first` (forward along the
 * list when forward, else backward): a 6-marked one with the smallest
 * distance, else the nearest below 10 eps, else the run's first. */
static AG_CCXD* reduce_run(AG_XCC_HEADER* hdr, int forward)
{
    AG_CCXD* head = hdr->ccxd0;
    AG_CCXD* start = forward ? head : head->prev;
    int n = 0;
    AG_CCXD* p = start;
    do {
        if (!big(forward ? p->from : p->to))
            break;
        ++n;
        p = forward ? p->next : p->prev;
    } while (p != start);
    AG_CCXD* keep = NULL;
    p = start;
    for (int i = 0; i < n; ++i, p = forward ? p->next : p->prev)
        if (abs(forward ? p->from : p->to) == 6 && (!keep || p->dist < keep->dist))
            keep = p;
    if (!keep) {
        p = start;
        for (int i = 0; i < n; ++i, p = forward ? p->next : p->prev)
            if (p->dist < 10.0 * hdr->eps && (!keep || p->dist < keep->dist))
                keep = p;
    }
    if (!keep)
        keep = start;
    int whole = n == count(head);
    int freed_beyond = 0;
    p = start;
    for (int i = 0; i < n; ++i) {
        AG_CCXD* nx = forward ? p->next : p->prev;
        if (p == keep) {
            freed_beyond = 1;
        } else {
            if (freed_beyond)
                freed_beyond = 2;
            remove_pt(hdr, p);
        }
        p = nx;
    }
    if (!whole && freed_beyond == 2) {
        if (forward)
            keep->to = keep->next->from;
        else
            keep->from = keep->prev->to;
    }
    if (forward) {
        keep->from = 5;
        hdr->ccxd0 = keep;
    } else {
        keep->to = 5;
    }
    return keep;
}

/* The tiny-overlap rule for P (to 0) followed by N (from 0) that are one
 * point: the survivor, or null when the pair stays. */
static AG_CCXD* tiny_overlap_keep(AG_CCXD* P, AG_CCXD* N)
{
    int a = P->from, b = N->to;
    int b_end = b == 4 || b == -4 || b == 5;
    if ((a == -4 && b == -4) || (a == 4 && b == 4)) {
        AG_CCXD* k = P->dist < N->dist ? P : N;
        k->from = k->to = a;
        return k;
    }
    if (a == 4 || a == -4) {
        if (b_end)
            return NULL;
        P->to = a;
        return P;
    }
    if (a == 5) {
        if (b_end)
            return NULL;
        P->to = b;
        return P;
    }
    if (b_end) {
        N->from = (b == 4 || b == -4) ? b : a;
        return N;
    }
    if (P->dist < N->dist) {
        P->to = b;
        return P;
    }
    N->from = a;
    return N;
}

/* The cleaning of one intersection list (A the trimming curve, B the edge
 * curve); seam side s for a closed B. A seam point or an overlap's middle
 * that cannot be evaluated stops it with err AG_TE_TRIM_UNPLACED: the
 * list is then not known. */
static void clean(AG_XCC_HEADER* hdr, int s, int* err)
{
    AG_CURVE* A = hdr->crvA;
    AG_CURVE* B = hdr->crvB;
    double da[2], db[2];
    if (!hdr->ccxd0 || ag_crv_domain(A, da) != 0 || ag_crv_domain(B, db) != 0)
        return;
    int dimB = ag_crv_dim(B);
    double eps = hdr->eps;

    if (s != 0 && ag_crv_form(B) >= 1) { /* the seam point found at both ends */
        double B0[3] = {0, 0, 0};
        if (ag_crv_pt_at(B, db[0], B0) != 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return;
        }
        double near_end = s < 0 ? db[1] : db[0];
        int n = count(hdr->ccxd0);
        AG_CCXD* p = hdr->ccxd0;
        for (int i = 0; i < n; ++i) {
            AG_CCXD* nx = p->next;
            if (dist(p->B, B0, dimB) < SQRT_EPS && fabs(p->t - near_end) < 0.1 * (db[1] - db[0]))
                remove_pt(hdr, p);
            p = nx;
        }
        if (!hdr->ccxd0)
            return;
    }
    AG_CCXD* first = hdr->ccxd0;
    if (first->from == 0)
        first->from = -1;
    if (first->prev->to == 0)
        first->prev->to = -1;

    /* Sides that disagree: an overlap when the curves coincide a third of
     * the way in from both points. */
    for (AG_CCXD* p = first->next; p != first; p = p->next) {
        AG_CCXD* q = p->prev;
        if ((p->from == 0) == (q->to == 0))
            continue;
        int both = coincide_at(A, da, 0.67 * q->s + 0.33 * p->s, B, db, 0.67 * q->t + 0.33 * p->t, eps) &&
                   coincide_at(A, da, 0.67 * p->s + 0.33 * q->s, B, db, 0.67 * p->t + 0.33 * q->t, eps);
        p->from = q->to = both ? 0 : 1;
    }
    {
        int n = count(hdr->ccxd0);
        AG_CCXD* p = hdr->ccxd0;
        for (int i = 0; i < n; ++i) {
            AG_CCXD* nx = p->next;
            if (p->from == 0 && p->to == 0)
                remove_pt(hdr, p);
            p = nx;
        }
    }
    if (!hdr->ccxd0)
        return;

    /* End marks: the trimming curve's ends (5), the edge's (4), both (6). */
    AG_CCXD* p = hdr->ccxd0;
    do {
        if (fabs(p->s - da[0]) < SQRT_EPS)
            p->from = 5;
        if (fabs(p->s - da[1]) < SQRT_EPS)
            p->to = 5;
        int* marks[2] = {&p->from, &p->to};
        for (int k = 0; k < 2; ++k) {
            int* m = marks[k];
            if (*m == 0)
                continue;
            if (fabs(p->t - db[0]) < SQRT_EPS)
                *m = *m == 5 ? -6 : -4;
            else if (fabs(p->t - db[1]) < SQRT_EPS)
                *m = *m == 5 ? 6 : 4;
        }
        p = p->next;
    } while (p != hdr->ccxd0);

    if (count(hdr->ccxd0) > 1 && big(hdr->ccxd0->from))
        reduce_run(hdr, 1);
    first = hdr->ccxd0;
    if (first->from == 5 && big(first->to)) {
        while (first->next != first)
            remove_pt(hdr, first->next);
        first->to = 5;
    }
    if (count(hdr->ccxd0) > 1 && big(hdr->ccxd0->prev->to))
        reduce_run(hdr, 0);

    /* Overlaps that shrank to one point. */
    for (AG_CCXD* q = hdr->ccxd0; q->next != hdr->ccxd0;) {
        AG_CCXD* n = q->next;
        AG_CCXD* keep = NULL;
        if (q->to == 0 && n->from == 0 && dist(q->A, n->A, ag_crv_dim(A)) <= eps) {
            double M[3] = {0, 0, 0};
            if (ag_crv_pt_at(A, 0.5 * (q->s + n->s), M) != 0) {
                fail(err, AG_TE_TRIM_UNPLACED);
                return;
            }
            if (dist(q->A, M, ag_crv_dim(A)) <= 0.5 * eps && dist(n->A, M, ag_crv_dim(A)) <= 0.5 * eps)
                keep = tiny_overlap_keep(q, n);
        }
        if (keep) {
            remove_pt(hdr, keep == q ? n : q);
            q = keep; /* its new neighbour is looked at next */
            if (q->next == q)
                break;
        } else {
            q = n;
        }
    }
    first = hdr->ccxd0;
    if (first && first->next == first) {
        if (abs(first->from) < 4)
            first->from = -1;
        if (abs(first->to) < 4)
            first->to = -1;
    }
}

/* ---- Crossing records ------------------------------------------------------------- */

typedef struct TRIM_CTX {
    AG_CURVE* pcrv;
    AG_CURVE* crv3;
    AG_TEDGE* te;
    AG_CURVE* edge;
    AG_FACE* face;
    AG_SURFACE* srf;
    double tol;
} TRIM_CTX;

/* t on crv at its point nearest P: the Newton projection from t, else (a
 * tangent that vanishes there, a step that wanders off) the global closest
 * point, as the kernel's other projections fall back; -1 when neither
 * places it. */
static int place_on(AG_CURVE* crv, const double* P, double* t)
{
    double start = *t;
    if (ag_closest_param_newton(crv, P, t, ITERS) >= 0)
        return 0;
    int flag = 0;
    *t = start;
    return ag_crv_closest_param(crv, P, t, &flag) > 0 ? 0 : -1;
}

/* The record of one crossing into *ring. Every point given comes from an
 * intersection that found it, so a point that cannot be placed on the
 * curves or the surface, or mapped between the edge's parameters, is a
 * crossing that exists but cannot be recorded (AG_TE_TRIM_UNPLACED, and
 * AG_TE_TRIM_RECORD_REFUSED when its record cannot be had), never a ring
 * short of it. A point whose two curve parameters disagree about lying at
 * the curve's end is no crossing of this edge and is passed over. */
static void record_from_pt(const TRIM_CTX* c, const AG_CCXD* x, int from2d, AG_TRIMPT** ring, int* err)
{
    double t, pt, te_t, pe_t, d2, d3;
    double P[3] = {0, 0, 0}, uv[3] = {0, 0, 0}, te_P[3] = {0, 0, 0}, pe_uv[3] = {0, 0, 0};
    if (from2d) {
        pt = x->s;
        pe_t = x->t;
        uv[0] = x->A[0], uv[1] = x->A[1];
        pe_uv[0] = x->B[0], pe_uv[1] = x->B[1];
        d2 = x->dist;
        t = pt;
        if (ag_srf_eval_pt(uv[0], uv[1], c->srf, P) < 0 || (c->crv3 && place_on(c->crv3, P, &t) != 0)) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return;
        }
        if (c->edge) {
            te_t = c->te->revedge ? -pe_t : pe_t;
            if (place_on(c->edge, P, &te_t) != 0 || ag_crv_pt_at(c->edge, te_t, te_P) != 0) {
                fail(err, AG_TE_TRIM_UNPLACED);
                return;
            }
        } else {
            te_t = AG_TRIMPT_UNSET;
            if (ag_srf_eval_pt(pe_uv[0], pe_uv[1], c->srf, te_P) < 0) {
                fail(err, AG_TE_TRIM_UNPLACED);
                return;
            }
        }
        d3 = dist(P, te_P, 3);
    } else {
        t = x->s;
        te_t = x->t;
        for (int i = 0; i < 3; ++i)
            P[i] = x->A[i], te_P[i] = x->B[i];
        d3 = x->dist;
        if (!c->pcrv)
            return;
        if (ag_te_edge_params(c->te, te_t, &pe_t, NULL) != 0 || ag_crv_pt_at(c->te->pedge, pe_t, pe_uv) != 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return;
        }
        uv[0] = pe_uv[0], uv[1] = pe_uv[1];
        if (ag_srf_closest_param_guess(c->srf, P, ITERS, uv) < 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return;
        }
        double uv0[2] = {uv[0], uv[1]};
        pt = t;
        if (place_on(c->pcrv, uv0, &pt) != 0 || ag_crv_pt_at(c->pcrv, pt, uv) != 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return;
        }
        double S[3];
        if (ag_srf_eval_pt(uv[0], uv[1], c->srf, S) >= 0 && dist(S, P, 3) > 2.0 * c->tol) {
            double again = pt;
            int flag = 0;
            double uv2[3] = {0, 0, 0};
            int found = ag_crv_closest_param(c->pcrv, uv0, &again, &flag);
            if (found < 0) {
                *err = 1;
                return;
            }
            if (found && ag_crv_pt_at(c->pcrv, again, uv2) == 0) {
                pt = again;
                uv[0] = uv2[0], uv[1] = uv2[1];
            }
        }
        d2 = dist(uv, pe_uv, 2);
    }
    double tw_t = AG_TRIMPT_UNSET;
    double tw_uv[3] = {AG_TRIMPT_UNSET, AG_TRIMPT_UNSET, 0};
    AG_TEDGE* tw = c->te->twin;
    if (c->edge && tw && tw->pedge) {
        if (ag_te_edge_params(tw, te_t, &tw_t, NULL) != 0 || ag_crv_pt_at(tw->pedge, tw_t, tw_uv) != 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return;
        }
    }
    /* Both parameters at one end of the curve or at neither. */
    double cd[2];
    AG_CURVE* ref = c->pcrv ? c->pcrv : c->crv3;
    if (ref && ag_crv_domain(ref, cd) == 0) {
        double h = 0.01 * (cd[1] - cd[0]);
        for (int k = 0; k < 2; ++k) {
            double a = fabs(pt - cd[k]), b = fabs(t - cd[k]);
            if ((a < SQRT_EPS && b >= h) || (b < SQRT_EPS && a >= h))
                return;
        }
    }
    if (!ag_trimpt_new(ring, c->face, c->te, t, P, pt, uv, te_t, te_P, pe_t, pe_uv, tw_t, tw_uv, d3, d2, x->from,
                       x->to, from2d))
        fail(err, AG_TE_TRIM_RECORD_REFUSED);
}

static AG_TRIMPT* records_of(const TRIM_CTX* c, AG_XCC_HEADER* hdr, int from2d, int* err)
{
    AG_TRIMPT* ring = NULL;
    if (hdr && hdr->ccxd0) {
        AG_CCXD* x = hdr->ccxd0;
        do {
            record_from_pt(c, x, from2d, &ring, err);
            x = x->next;
        } while (x != hdr->ccxd0);
    }
    return ring;
}

/* The seam side of the 3D list on a closed edge: toward the pedge end
 * nearer the parameter-space curve's box; 0 with err AG_TE_TRIM_UNPLACED
 * when a pedge end cannot be evaluated. */
static int seam_side(const TRIM_CTX* c, int* err)
{
    if (!c->pcrv || !c->edge || ag_crv_form(c->edge) < 1)
        return 0;
    AG_BOX* box = ag_crv_box(c->pcrv);
    double pd[2], E[2][3] = {{0, 0, 0}, {0, 0, 0}};
    if (!box || ag_crv_domain(c->te->pedge, pd) != 0)
        return 0;
    double D[2];
    for (int k = 0; k < 2; ++k) {
        if (ag_crv_pt_at(c->te->pedge, pd[k], E[k]) != 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return 0;
        }
        double s = 0.0;
        for (int i = 0; i < 2; ++i) {
            double d = E[k][i] < box->min[i]   ? box->min[i] - E[k][i]
                       : E[k][i] > box->max[i] ? E[k][i] - box->max[i]
                                               : 0;
            s += d * d;
        }
        D[k] = sqrt(s);
    }
    return D[1] > D[0] ? -1 : 1;
}

/* An edge along a collapsed side of the surface: the curve's meeting with
 * the pole, when the parameter-space intersection gives nothing. */
static AG_TRIMPT* pole_crossing(const TRIM_CTX* c, AG_XCC_HEADER** hdr2, int* err)
{
    double pd[2];
    if (ag_crv_domain(c->te->pedge, pd) != 0)
        return NULL;
    double m = 0.5 * (pd[0] + pd[1]);
    double uvm[3] = {0, 0, 0}, Sm[3], Su[3], Sv[3];
    if (ag_crv_pt_at(c->te->pedge, m, uvm) != 0 || ag_srf_eval_d1(uvm[0], uvm[1], c->srf, Sm, Su, Sv) < 0)
        return NULL;
    if (c->pcrv) {
        if (!c->srf->poleu && !c->srf->polev)
            return NULL;
        const double* D = c->srf->poleu ? Su : Sv;
        double len = sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
        if (len >= SQRT_EPS) {
            *hdr2 = intersect(c->pcrv, c->te->pedge, fmax(c->tol / len, SQRT_EPS), err);
            if (*hdr2 && !(*hdr2)->ccxd0)
                ag_xcc_header_free(hdr2);
        }
    }
    if (*hdr2 || !c->crv3)
        return NULL;
    double t = 0.0;
    int flag = 0;
    double P[3] = {0, 0, 0};
    if (ag_crv_closest_param(c->crv3, Sm, &t, &flag) <= 0 || ag_crv_pt_at(c->crv3, t, P) != 0) {
        fail(err, AG_TE_TRIM_UNPLACED);
        return NULL;
    }
    double d3 = dist(P, Sm, 3);
    if (d3 > c->tol)
        return NULL;
    double uv[3] = {0.5, 0.5, 0};
    double ud[2], vd[2];
    /* The surface of the face being trimmed: it has a domain. */
    (void)ag_srf_domain(c->srf, ud, vd);
    uv[0] = 0.5 * (ud[0] + ud[1]);
    uv[1] = 0.5 * (vd[0] + vd[1]);
    /* The curve passes the pole: a crossing that cannot be placed is an
     * error, not none. */
    if (ag_srf_closest_param_guess(c->srf, P, ITERS, uv) < 0) {
        fail(err, AG_TE_TRIM_UNPLACED);
        return NULL;
    }
    double pt = AG_TRIMPT_UNSET;
    if (c->pcrv) {
        double uv0[2] = {uv[0], uv[1]};
        pt = t;
        if (place_on(c->pcrv, uv0, &pt) != 0 || ag_crv_pt_at(c->pcrv, pt, uv) != 0) {
            fail(err, AG_TE_TRIM_UNPLACED);
            return NULL;
        }
    } else {
        uv[0] = uvm[0], uv[1] = uvm[1];
    }
    AG_TRIMPT* ring = NULL;
    const double unset2[2] = {AG_TRIMPT_UNSET, AG_TRIMPT_UNSET};
    if (!ag_trimpt_new(&ring, c->face, c->te, t, P, pt, uv, AG_TRIMPT_UNSET, Sm, m, uvm, AG_TRIMPT_UNSET, unset2, d3,
                       dist(uv, uvm, 2), 1, 1, 0))
        fail(err, AG_TE_TRIM_RECORD_REFUSED);
    return ring;
}

/* The one exit of a failure: its reason through the error hook, *err 1. */
static AG_TRIMPT* unknown(int* err)
{
    ag_call_error_fn(AG_TE_TRIM_ERR, *err, 904, 2, NULL);
    *err = 1;
    return NULL;
}

AG_TRIMPT* ag_te_trim_crossings(AG_CURVE* pcrv, AG_CURVE* crv3, AG_TEDGE* te, double tol, int* err)
{
    *err = 0;
    if ((!pcrv && !crv3) || !te || !te->pedge || !te->owner || !te->owner->owner || !te->owner->owner->srf)
        return NULL;
    TRIM_CTX c = {pcrv, crv3, te, ag_te_edge(te), te->owner->owner, te->owner->owner->srf, tol};
    double ud[2], vd[2];
    if (ag_srf_domain(c.srf, ud, vd) != 0)
        return NULL;
    if (pcrv && !boxes_overlap(pcrv, te->pedge, 2, 0.1 * fmin(ud[1] - ud[0], vd[1] - vd[0])))
        return NULL;
    if (crv3 && c.edge && !boxes_overlap(crv3, c.edge, 3, 2.0 * tol))
        return NULL;

    AG_XCC_HEADER* hdr3 = NULL;
    AG_XCC_HEADER* hdr2 = NULL;
    double eps3 = fmax(te->e_tol + tol, MIN_XTOL);
    if (crv3 && c.edge)
        hdr3 = intersect(crv3, c.edge, eps3, err);
    if (pcrv && c.edge) {
        int flat = 0;
        double eps2 = hdr3 ? SQRT_EPS : ag_pcrv_param_tol(pcrv, c.srf, tol, &flat);
        hdr2 = intersect(pcrv, te->pedge, eps2, err);
    }
    if (!c.edge) {
        AG_TRIMPT* pole = pole_crossing(&c, &hdr2, err);
        if (*err) {
            ag_trimpt_ring_free(&pole);
            ag_xcc_header_free(&hdr2);
            ag_xcc_header_free(&hdr3);
            return unknown(err);
        }
        if (pole) {
            ag_xcc_header_free(&hdr3);
            return pole;
        }
        if (!hdr2) {
            ag_xcc_header_free(&hdr3);
            return NULL;
        }
    }
    if (*err) {
        ag_xcc_header_free(&hdr3);
        ag_xcc_header_free(&hdr2);
        return unknown(err);
    }
    if (hdr3) {
        int side = seam_side(&c, err);
        if (!*err)
            clean(hdr3, side, err);
    }
    if (hdr2 && !*err)
        clean(hdr2, 0, err);
    AG_TRIMPT* r3 = records_of(&c, hdr3, 0, err);
    AG_TRIMPT* r2 = records_of(&c, hdr2, 1, err);
    double list_eps = hdr3 ? hdr3->eps : eps3;
    ag_xcc_header_free(&hdr3);
    ag_xcc_header_free(&hdr2);
    if (*err) {
        ag_trimpt_ring_free(&r3);
        ag_trimpt_ring_free(&r2);
        return unknown(err);
    }
    return ag_trimpt_rings_combine(&r2, &r3, pcrv, c.srf, list_eps);
}
