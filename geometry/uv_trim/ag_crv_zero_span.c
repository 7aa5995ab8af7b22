/* A zero of a function of a curve's parameter, bracketed by the ends of
 * the span that holds the guess (or of its neighbours) and handed to
 * Brent's method; and the foot of the perpendicular from a 3D point to a
 * trimming edge's curve on its surface found that way. */
#include <math.h>

#include "geometry/ag_snode_deriv.h"
#include "geometry/ag_uv_trim.h"

typedef struct zero_adapter {
    ag_crv_zero_fn f;
    void* data;
} zero_adapter;

static double as_double(double t, void* data)
{
    const zero_adapter* z = data;
    return (double)z->f(t, z->data);
}

static int sign_of(long double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

static double knot(const AG_CNODE* q) { return *q->t; }

/* The span before (dir -1) or after (+1) the span q of bs along the curve:
 * into the neighbouring spline at its ends, round a closed curve. */
static int neighbour_span(AG_CURVE* crv, AG_SPLINE* bs, AG_CNODE* q, int dir, double* a, double* b)
{
    AG_CNODE* n = dir < 0 ? ag_bs_prev_span(bs, q) : ag_bs_next_span(bs, q);
    if (!n) {
        int at_end = dir < 0 ? bs == crv->bs0 : bs->next == crv->bs0;
        if ((at_end && ag_crv_form(crv) == 0) || crv->nbs < 1)
            return 0;
        AG_SPLINE* other = dir < 0 ? bs->prev : bs->next;
        if (!other)
            return 0;
        n = dir < 0 ? ag_bs_last_span(other) : ag_bs_first_span(other);
        if (!n)
            return 0;
    }
    *a = knot(n);
    *b = knot(n->next);
    return 1;
}

static void curve_domain(AG_CURVE* crv, double* lo, double* hi)
{
    *lo = knot(crv->bs0->node0);
    *hi = knot(crv->bs0->prev ? crv->bs0->prev->noden : crv->bs0->noden);
}

int ag_crv_zero_span(double* t, ag_crv_zero_fn f, double tol, void* data, AG_CURVE* crv, int retry)
{
    if (!crv || !crv->bs0)
        return 0;
    AG_SPLINE* keep_bs = crv->bs;
    AG_SPLINE* bs = ag_crv_locate_bs(crv, t);
    if (!bs) {
        crv->bs = keep_bs;
        return 0;
    }
    AG_CNODE* keep_node = bs->node;
    int result = 0, bracket = 0;
    double lo = 0.0, hi = 0.0;
    long double f0 = f(*t, data);
    if (fabsl(f0) <= tol) {
        result = 1;
    } else {
        (void)ag_bs_find_span(*t, bs); /* outside the domain: the end span nearest */
        AG_CNODE* q = bs->node;
        double a = knot(q), b = knot(q->next);
        int s0 = sign_of(f0);
        if (s0 * sign_of(f(a, data)) <= 0) {
            lo = a, hi = *t, bracket = 1;
        } else if (s0 * sign_of(f(b, data)) <= 0) {
            lo = *t, hi = b, bracket = 1;
        } else {
            for (int dir = -1; dir <= 1 && !bracket; dir += 2) {
                double c, d;
                if (neighbour_span(crv, bs, q, dir, &c, &d) && sign_of(f(c, data)) * sign_of(f(d, data)) <= 0)
                    lo = c, hi = d, bracket = 1;
            }
        }
        if (bracket) {
            zero_adapter z = {f, data};
            *t = ag_zero_brent(lo, hi, as_double(lo, &z), as_double(hi, &z), tol, as_double, &z);
            result = 1;
        } else if (retry) {
            double d0, d1;
            curve_domain(crv, &d0, &d1);
            for (int i = 0; i < 10; ++i) {
                double x = *t + (double)f(*t, data);
                *t = ag_crv_form(crv) != 0 ? ag_wrap(x, d0, d1) : ag_clamp(x, d0, d1);
            }
            bs->node = keep_node;
            crv->bs = keep_bs;
            return ag_crv_zero_span(t, f, tol, data, crv, 0);
        }
    }
    bs->node = keep_node;
    crv->bs = keep_bs;
    return result;
}

long double ag_pcrv_perp_fn(double t, void* data)
{
    AG_PCRV_PERP* p = data;
    AG_CNODE c1 = {NULL, NULL, p->d1, NULL}, c0 = {&c1, NULL, p->d0, NULL};
    c1.prev = &c0;
    if (ag_crv_eval_derivs(t, 1, p->pedge, &c0) < 0)
        return 0.0L;
    AG_SNODE_DERIV1 rec;
    AG_SNODE* g = ag_snode_deriv1_init(&rec);
    if (ag_srf_eval_derivs(p->d0[0], p->d0[1], 1, 1, p->srf, g) < 0)
        return 0.0L;
    double D[3], d[3];
    ag_v_lin_comb(p->d1[0], g->unext->Pw, p->d1[1], g->vnext->Pw, D, 3);
    ag_v_sub(p->P, g->Pw, d, 3);
    double dd = ag_v_dot(D, D, 3);
    return dd > 0.0 ? (long double)ag_v_dot(d, D, 3) / dd : 0.0L;
}

int ag_te_pcrv_closest(const double* P, AG_TEDGE* te, double* t, double* uv, int t_is_pedge)
{
    AG_FACE* face = ag_te_face(te);
    if (!face || !face->srf || !te->pedge)
        return 0;
    AG_PCRV_PERP p;
    ag_v_copy(P, p.P, 3);
    p.srf = face->srf;
    p.pedge = te->pedge;
    double s = t_is_pedge || !te->revedge ? *t : -*t;
    if (!ag_crv_zero_span(&s, ag_pcrv_perp_fn, 1e-10, &p, te->pedge, 1))
        return 0;
    if (ag_eval_pt(s, te->pedge, uv) != 0)
        return 0;
    *t = s;
    return 1;
}
