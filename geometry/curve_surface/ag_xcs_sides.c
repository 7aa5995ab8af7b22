/* Side codes of curve/surface points (where the curve runs just before
 * and just after each point, or that it crosses a domain edge there) for
 * the closed-form route, the finish of the general route's provisional
 * codes, and the removal of points that describe one intersection twice. */
#include "geometry/ag_vec3.h"
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>

enum { FROM_CANDIDATE = 1, TO_CANDIDATE = 2 };

/* A point on a domain edge where the curve runs along the surface: the
 * curve leaves (to) or enters (from) the domain there when its tangent
 * points out of (into) it. */
static int boundary_rule(const AG_CSXD* p, void* crv, AG_SURFACE* srf)
{
    if (!p->parallel || !crv)
        return 0;
    double u[2], v[2];
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(srf, u, v);
    int on[4] = {fabs(p->uv[0] - u[0]) < AG_XCS_PARAM_TOL, fabs(p->uv[0] - u[1]) < AG_XCS_PARAM_TOL,
                 fabs(p->uv[1] - v[0]) < AG_XCS_PARAM_TOL, fabs(p->uv[1] - v[1]) < AG_XCS_PARAM_TOL};
    if (!on[0] && !on[1] && !on[2] && !on[3])
        return 0;
    double T[3], P[3], Su[3], Sv[3];
    if (ag_eval_unit_tan(p->t, crv, T) < 0 || ag_eval_srf_d1(p->uv[0], p->uv[1], srf, P, Su, Sv) < 0)
        return 0;
    double a = ag_v_dot(T, Su, 3), b = ag_v_dot(T, Sv, 3), s = AG_XCS_SQRT_EPS;
    int r = 0;
    /* Leaving through a minimum edge means decreasing that parameter. */
    const double x[4] = {a, a, b, b};
    const int lower[4] = {1, 0, 1, 0};
    for (int k = 0; k < 4; ++k) {
        if (!on[k])
            continue;
        if (x[k] < -s)
            r |= lower[k] ? TO_CANDIDATE : FROM_CANDIDATE;
        else if (x[k] > s)
            r |= lower[k] ? FROM_CANDIDATE : TO_CANDIDATE;
    }
    return r;
}

/* Where the side coding's reference parameter came from: a span end, a
 * root, a stationary parameter or a point of the ring. */
typedef struct REF {
    double w;
    int kind, index;
} REF;
enum { REF_END, REF_ROOT, REF_STAT, REF_POINT };

/* The signed distance at r when the case routine knows it: 1 and *D, else 0. */
static int known_dist(const REF* r, const AG_XCS_SIDE_DISTS* known, double* D)
{
    if (!known)
        return 0;
    switch (r->kind) {
    case REF_END:
        *D = known->end[r->index];
        return 1;
    case REF_ROOT:
        *D = 0.0;
        return 1;
    case REF_STAT:
        if (r->index >= 2)
            return 0;
        *D = known->stat[r->index];
        return 1;
    default:
        return 0;
    }
}

/* The side code of the curve at the reference r against the point s: the
 * signed distance there, with the fall-backs for a reference at the
 * span's end. */
static int side_at(const REF* r, double w_dist, AG_CSXD* s, AG_CSXD* end_pt, double t_end, double eps,
                   AG_SPLINE* span, AG_SURFACE* srf, const AG_XCS_SIDE_DISTS* known, int* err)
{
    double Cw[3], D, w = r->w;
    int have_C = !known_dist(r, known, &D);
    if (have_C) {
        if (ag_bs_eval_pt(w, span, Cw) < 0) {
            *err = 1;
            return 0;
        }
        int e = 0;
        D = ag_srf_special_signed_dist(Cw, srf, &e);
        if (e) {
            *err = 1;
            return 0;
        }
    }
    if (r->kind == REF_POINT)
        D = D < 0.0 ? -fabs(w_dist) : fabs(w_dist);
    if (D < -eps)
        return -1;
    if (D > eps)
        return 1;
    if (fabs(w - t_end) >= AG_XCS_PARAM_TOL)
        return 0;
    double N[3], G[3];
    if (fabs(end_pt->t - t_end) >= AG_XCS_PARAM_TOL) {
        if (!have_C && ag_bs_eval_pt(w, span, Cw) < 0) {
            *err = 1;
            return 0;
        }
        if (ag_srf_unit_normal_side(s->uv[0], s->uv[1], srf, 1, N) < 0)
            return 0;
        ag_v_sub(Cw, s->C, G, 3);
        double g = ag_v_dot(N, G, 3);
        return g > AG_XCS_SQRT_EPS ? 1 : g < -AG_XCS_SQRT_EPS ? -1 : 0;
    }
    if (end_pt->dist > eps) {
        if (ag_srf_unit_normal_side(end_pt->uv[0], end_pt->uv[1], srf, 1, N) < 0)
            return 0;
        ag_v_sub(end_pt->C, s->C, G, 3);
        double g = ag_v_dot(N, G, 3);
        return g > 0.0 ? 1 : g < 0.0 ? -1 : 0;
    }
    return 0;
}

void ag_xcs_classify_sides(AG_CSXD* ring, double eps, AG_SPLINE* span, AG_SURFACE* srf, const double* roots, int nroots,
                           const double* stat, int nstat, int* err)
{
    ag_xcs_classify_sides_known(ring, eps, span, srf, roots, nroots, stat, nstat, NULL, err);
}

/* The parameter gap of a micron along the curve at the given speed:
 * reference parameters this near a point are passed over. */
static double side_gap(double speed) { return speed > 0.0 ? 1e-6 / speed : 1e-6; }

void ag_xcs_classify_sides_known(AG_CSXD* ring, double eps, AG_SPLINE* span, AG_SURFACE* srf, const double* roots,
                                 int nroots, const double* stat, int nstat, const AG_XCS_SIDE_DISTS* known, int* err)
{
    *err = 0;
    double t0 = *span->node0->t, t1 = *span->noden->t;
    /* A plain segment runs at one speed, its chord over its range. */
    int straight = ag_bs_is_plain_segment(span) && t1 > t0;
    double chord = !straight        ? 0.0
                   : span->dim == 3 ? ag_v3_dist(span->node0->Pw, span->noden->Pw)
                                    : ag_v_dist(span->node0->Pw, span->noden->Pw, span->dim);
    double chord_speed = straight ? chord / (t1 - t0) : 0.0;
    /* One speed gives one gap. */
    double straight_gap = side_gap(chord_speed);
    AG_XCS_EACH(s, ring)
    {
        int rule = boundary_rule(s, span, srf);
        int from_set = 0, to_set = 0;
        if (rule & FROM_CANDIDATE)
            s->from = 2, from_set = 1;
        if (rule & TO_CANDIDATE)
            s->to = 2, to_set = 1;
        double l = straight_gap;
        if (!straight) {
            double P[3], D1[3];
            if (ag_bs_eval_d1(s->t, span, P, D1) < 0) {
                *err = 1;
                return;
            }
            l = side_gap(ag_v_len(D1, 3));
        }
        double t = s->t;
        if (!from_set) {
            if (t < t0 + AG_XCS_PARAM_TOL) {
                s->from = -2;
            } else {
                REF r = {t0, REF_END, 0};
                double wd = 0.0;
                for (int i = nroots - 1; i >= 0; --i)
                    if (roots[i] < t - l) {
                        if (roots[i] > r.w)
                            r = (REF){roots[i], REF_ROOT, i};
                        break;
                    }
                for (int i = nstat - 1; i >= 0; --i)
                    if (stat[i] < t - l) {
                        if (stat[i] > r.w)
                            r = (REF){stat[i], REF_STAT, i};
                        break;
                    }
                for (AG_CSXD* q = ring; q->t < t - l; q = q->next) {
                    if (q->t > r.w - AG_XCS_PARAM_TOL)
                        r = (REF){q->t, REF_POINT, 0}, wd = q->dist;
                    if (q->next == ring)
                        break;
                }
                s->from = side_at(&r, wd, s, ring, t0, eps, span, srf, known, err);
            }
        }
        if (!to_set) {
            if (t > t1 - AG_XCS_PARAM_TOL) {
                s->to = -2;
            } else {
                REF r = {t1, REF_END, 1};
                double wd = 0.0;
                for (int i = 0; i < nroots; ++i)
                    if (roots[i] > t + l) {
                        if (roots[i] < r.w)
                            r = (REF){roots[i], REF_ROOT, i};
                        break;
                    }
                for (int i = 0; i < nstat; ++i)
                    if (stat[i] > t + l) {
                        if (stat[i] < r.w)
                            r = (REF){stat[i], REF_STAT, i};
                        break;
                    }
                for (AG_CSXD* q = ring->prev; q->t > t + l; q = q->prev) {
                    if (q->t < r.w + AG_XCS_PARAM_TOL)
                        r = (REF){q->t, REF_POINT, 0}, wd = q->dist;
                    if (q == ring)
                        break;
                }
                s->to = side_at(&r, wd, s, ring->prev, t1, eps, span, srf, known, err);
            }
        }
    }
}

int ag_xcs_clear_segment_sides(AG_CSXD* ring, double eps, AG_SPLINE* seg, const double* roots, int nroots,
                               const double* stat, int nstat, const AG_XCS_SIDE_DISTS* known)
{
    enum { MOST_REFS = 5 };
    double t0 = *seg->node0->t, t1 = *seg->noden->t;
    if (!ring)
        return 1;
    if (nroots > 2 || nstat > 1 || !(t1 > t0) || seg->dim != 3)
        return 0;
    /* The reference parameters in rising order: the ends, the roots (whose
     * distance is none: they lie on the surface) and the stationary point. */
    double w[MOST_REFS], D[MOST_REFS];
    int root[MOST_REFS], n = 0, i = 0, k = 0;
    w[n] = t0, D[n] = known->end[0], root[n++] = 0;
    while (i < nroots || k < nstat) {
        int take_root = k >= nstat || (i < nroots && roots[i] < stat[k]);
        w[n] = take_root ? roots[i++] : stat[k++];
        D[n] = take_root ? 0.0 : known->stat[0];
        root[n++] = take_root;
    }
    w[n] = t1, D[n] = known->end[1], root[n++] = 0;
    for (int j = 1; j < n; ++j)
        if (!(w[j - 1] < w[j]))
            return 0;
    /* Each point's neighbours must lie beyond twice its micron gap, the
     * parameter tolerance and the rounding of t on either side: then they
     * are the references the side coding takes, none is passed over and
     * no point or end rule applies. */
    double chord_v[3];
    ag_v3_sub(seg->noden->Pw, seg->node0->Pw, chord_v);
    /* Squared, with room for the rounding: a case this test turns away
     * only goes the long way. */
    double chord2 = ag_v3_dot(chord_v, chord_v), room = 2e-6 * (t1 - t0), room2 = room * room * (1.0 + 1e-9);
    int from[2], to[2], m = 0;
    AG_XCS_EACH(p, ring)
    {
        int j = 1;
        while (j < n - 1 && !(root[j] && w[j] == p->t))
            ++j;
        if (m == 2 || j == n - 1 || p->parallel || root[j - 1] || root[j + 1])
            return 0;
        double slack = 2.0 * AG_XCS_PARAM_TOL + 8.0 * AG_EPS * (fabs(p->t) + fabs(w[j - 1]) + fabs(w[j + 1]));
        double below = p->t - w[j - 1] - slack, above = w[j + 1] - p->t - slack;
        if (!(below > 0.0) || !(above > 0.0) || !(below * below * chord2 > room2) || !(above * above * chord2 > room2))
            return 0;
        double before = D[j - 1], after = D[j + 1];
        if (!(fabs(before) > eps) || !(fabs(after) > eps))
            return 0;
        from[m] = before < 0.0 ? -1 : 1;
        to[m++] = after < 0.0 ? -1 : 1;
    }
    m = 0;
    AG_XCS_EACH(p, ring)
    {
        p->from = from[m];
        p->to = to[m++];
    }
    return 1;
}

static int map_code(int c)
{
    switch (c) {
    case -3:
        return -1;
    case 3:
        return 1;
    case 4:
        return 0;
    case -4:
        return -2;
    default:
        return c;
    }
}

void ag_xcs_boundary_sides(AG_XCS_HEADER* hdr)
{
    AG_XCS_EACH(p, hdr->csxd0)
    {
        p->from = map_code(p->from);
        p->to = map_code(p->to);
        int rule = boundary_rule(p, hdr->crv, hdr->srf);
        if ((rule & FROM_CANDIDATE) && p->from != 1 && p->from != -1)
            p->from = 2;
        if ((rule & TO_CANDIDATE) && p->to != 1 && p->to != -1)
            p->to = 2;
    }
}

static int is_end_code(int c) { return c == 2 || c == -2; }

/* Frees p out of the header's ring, moving the head on when needed. */
static void drop(AG_XCS_HEADER* hdr, AG_CSXD** pp)
{
    AG_CSXD* p = *pp;
    if (hdr->csxd0 == p)
        hdr->csxd0 = p->next == p ? NULL : p->next;
    ag_csxd_unlink_free(pp);
}

/* Whether the overlap goes on past p: p or a point at its curve
 * parameter just before it (the other side of a seam) has an inside
 * after it. */
static int overlap_goes_on(const AG_CSXD* p, const AG_CSXD* head)
{
    for (const AG_CSXD* c = p;; c = c->prev) {
        if (c->to == 0)
            return 1;
        if (c == head || fabs(c->prev->t - p->t) >= AG_XCS_SQRT_EPS)
            return 0;
    }
}

void ag_xcs_tidy(AG_XCS_HEADER* hdr)
{
    if (!hdr->csxd0 || hdr->csxd0->next == hdr->csxd0)
        return;
    double t0, t1, u[2], v[2];
    ag_crv_param_range(hdr->crv, &t0, &t1);
    /* A surface in use has its node grid, so its domain. */
    (void)ag_srf_domain(hdr->srf, u, v);
    double dt = 0.01 * (t1 - t0), du = 0.01 * (u[1] - u[0]), dv = 0.01 * (v[1] - v[0]);
    AG_CSXD* p = hdr->csxd0;
    while (p && p->next != hdr->csxd0) {
        AG_CSXD* q = p->next;
        if (ag_v_dist2(p->C, q->C, 3) > 1e-12 || fabs(p->t - q->t) >= dt || fabs(p->uv[0] - q->uv[0]) >= du ||
            fabs(p->uv[1] - q->uv[1]) >= dv) {
            p = q;
            continue;
        }
        int prefer_q = ((q->from == 2 && !is_end_code(p->from)) || (q->to == 2 && !is_end_code(p->to)) ||
                        (q->from == -2 && p->from != -2) || (q->to == -2 && p->to != -2)) &&
                       !(q->dist > 1e-9 && p->dist < 1e-11);
        int prefer_p = !prefer_q &&
                       ((p->from == 2 && q->from != 2) || (p->to == 2 && q->to != 2) ||
                        (p->from == -2 && q->from != -2) || (p->to == -2 && q->to != -2)) &&
                       !(p->dist > 1e-9 && q->dist < 1e-11);
        if (prefer_q || (!prefer_p && p->dist > q->dist)) {
            if (!is_end_code(p->from))
                q->from = p->from;
            int head = hdr->csxd0 == p;
            drop(hdr, &p);
            if (head)
                hdr->csxd0 = q;
            p = q;
        } else {
            if (!is_end_code(q->to))
                p->to = q->to;
            drop(hdr, &q);
        }
        if (!hdr->csxd0 || hdr->csxd0->next == hdr->csxd0)
            return;
    }
    /* Interior points of overlaps. */
    p = hdr->csxd0;
    while (p->next != p && p->next->next != p) {
        AG_CSXD* q = p->next;
        if (q == hdr->csxd0)
            break;
        if (q->from == 0 && q->to == 0 && overlap_goes_on(p, hdr->csxd0) && q->next != hdr->csxd0) {
            drop(hdr, &q);
            continue;
        }
        p = q;
        if (p->next == hdr->csxd0)
            break;
    }
    if (!hdr->srf->formu && !hdr->srf->formv)
        return;
    /* Seams: runs of one curve parameter take the last real side in place
     * of the domain-edge code. */
    AG_CSXD* a = hdr->csxd0;
    do {
        AG_CSXD* b = a;
        int parallel = a->parallel, from = 0, to = 0;
        while (b->next != hdr->csxd0 && fabs(b->next->t - a->t) < AG_XCS_SQRT_EPS) {
            b = b->next;
            parallel |= b->parallel;
        }
        for (AG_CSXD* c = a;; c = c->next) {
            if (c->from == 1 || c->from == -1)
                from = c->from;
            if (c->to == 1 || c->to == -1)
                to = c->to;
            if (c == b)
                break;
        }
        if (parallel)
            for (AG_CSXD* c = a;; c = c->next) {
                if (c->from == 2 && from)
                    c->from = from;
                if (c->to == 2 && to)
                    c->to = to;
                if (c == b)
                    break;
            }
        a = b->next;
    } while (a != hdr->csxd0);
}
