/* Closest point on a curve by marching from a start parameter: the squared
 * distance is bracketed span by span and the bracket closed with cubic
 * interpolation; at knots the slopes on both sides decide whether to stop
 * (a corner or a minimum on the knot) or to go on into the neighbour span.
 * Unlike the global search it finds the local minimum reached from the
 * start. */
#include <float.h>
#include <math.h>
#include <string.h>

#include "geometry/ag_srf_project.h"

/* sqrt(2^-52): slopes and distance changes below it count as flat. */
#define FLAT 1.4901161193847656e-08
/* Caps that make every loop end. */
#define MAX_STEPS 40
#define MAX_SETTLE 200
#define MAX_DECISIONS 1000

static double knot(const AG_CNODE* q) { return *q->t; }

static AG_SPLINE* last_spline(const AG_CURVE* crv) { return crv->bs0->prev ? crv->bs0->prev : crv->bs0; }

static int end_side(int state) { return state >= 4 && state <= 6; }
static int start_side(int state) { return state >= 1 && state <= 3; }

/* The state of a cursor placed at the end (start) of its span. */
static int state_at_end(const AG_CRV_CURSOR* c)
{
    if (c->tb < knot(c->bs->noden))
        return 4;
    return c->bs == last_spline(c->crv) ? 6 : 5;
}

static int state_at_start(const AG_CRV_CURSOR* c)
{
    if (c->ta > knot(c->bs->node0))
        return 1;
    return c->bs == c->crv->bs0 ? 3 : 2;
}

static void set_span(AG_CRV_CURSOR* c, AG_CNODE* node)
{
    c->node = node;
    c->ta = knot(node);
    c->tb = knot(node->next);
}

AG_CRV_CURSOR* ag_crv_cursor_new(const double* P, double t, AG_CURVE* crv)
{
    if (!P || !crv || !crv->bs0 || crv->dim < 1 || crv->dim > AG_CURSOR_MAX_DIM)
        return NULL;
    AG_CRV_CURSOR* c = ag_alloc(sizeof *c);
    if (!c)
        return NULL;
    memset(c, 0, sizeof *c);
    memcpy(c->Q, P, sizeof(double) * (size_t)crv->dim);
    c->t = t;
    c->crv = crv;
    c->bs = crv->bs0;
    c->node = crv->bs0->node0;
    return c;
}

void ag_crv_cursor_free(AG_CRV_CURSOR** pc)
{
    if (pc && *pc)
        ag_dealloc((void**)pc, sizeof **pc);
}

void ag_crv_cursor_copy(const AG_CRV_CURSOR* src, AG_CRV_CURSOR* dst)
{
    if (src != dst)
        *dst = *src;
}

void ag_crv_cursor_locate(AG_CRV_CURSOR* c)
{
    AG_CURVE* crv = c->crv;
    AG_SPLINE *first = crv->bs0, *last = last_spline(crv);
    double c0 = knot(first->node0), c1 = knot(last->noden), t = c->t;
    if (t > c1 + FLAT || t < c0 - FLAT) {
        c->state = -1;
        return;
    }
    if (t >= c1 - AG_PARAM_TOL) {
        c->bs = last;
        set_span(c, ag_bs_last_span(last));
        c->t = c1;
        c->state = 6;
        return;
    }
    if (t <= c0 + AG_PARAM_TOL) {
        c->bs = first;
        set_span(c, ag_bs_first_span(first));
        c->t = c0;
        c->state = 3;
        return;
    }
    AG_SPLINE* bs = first;
    while (knot(bs->noden) <= t && bs != last)
        bs = bs->next;
    c->bs = bs;
    double s = knot(bs->node0), e = knot(bs->noden);
    if (t >= e - AG_PARAM_TOL) {
        set_span(c, ag_bs_last_span(bs));
        c->t = e;
        c->state = 5;
        return;
    }
    if (t <= s + AG_PARAM_TOL) {
        set_span(c, ag_bs_first_span(bs));
        c->t = s;
        c->state = 2;
        return;
    }
    AG_CNODE *q = ag_bs_first_span(bs), *n;
    while ((n = ag_bs_next_span(bs, q)) != NULL && knot(n) <= t)
        q = n;
    set_span(c, q);
    if (t >= c->tb - AG_PARAM_TOL)
        c->t = c->tb, c->state = 4;
    else if (t <= c->ta + AG_PARAM_TOL)
        c->t = c->ta, c->state = 1;
    else
        c->state = 0;
}

void ag_crv_cursor_eval(AG_CRV_CURSOR* c)
{
    if (c->state < 0)
        return;
    double P[AG_CURSOR_MAX_DIM], D[AG_CURSOR_MAX_DIM];
    double* out[2] = {P, D};
    int dim = c->crv->dim;
    c->evalrc = ag_bs_eval_side(c->t, c->bs, c->state < 4 ? 1 : -1, 1, out);
    if (c->evalrc < 0)
        return;
    double d2 = 0.0, g = 0.0;
    for (int i = 0; i < dim; ++i) {
        double x = P[i] - c->Q[i];
        d2 += x * x;
        g += x * D[i];
    }
    c->d2 = d2;
    c->g = 2.0 * g;
}

static double probe_step(const AG_CRV_CURSOR* c, double parts)
{
    int d = c->bs->degree > 0 ? c->bs->degree : 1;
    return (c->tb - c->ta) / (parts * d);
}

/* Slope sign seen from a probe one tenth of a span per degree ahead. */
static int probe_fwd(AG_CRV_CURSOR* c)
{
    if (end_side(c->state))
        return -2;
    double old = c->d2;
    c->t += probe_step(c, 10.0);
    if (c->t >= c->tb - AG_PARAM_TOL)
        c->t = c->tb, c->state = state_at_end(c);
    else
        c->state = 0;
    ag_crv_cursor_eval(c);
    return c->d2 > old + FLAT ? 1 : c->d2 < old - FLAT ? -1 : 0;
}

static int probe_back(AG_CRV_CURSOR* c)
{
    if (start_side(c->state))
        return -2;
    double old = c->d2;
    c->t -= probe_step(c, 10.0);
    if (c->t <= c->ta + AG_PARAM_TOL)
        c->t = c->ta, c->state = state_at_start(c);
    else
        c->state = 0;
    ag_crv_cursor_eval(c);
    return c->d2 > old + FLAT ? -1 : c->d2 < old - FLAT ? 1 : 0;
}

static int slope_of(const AG_CRV_CURSOR* c, int forward)
{
    if (c->g > FLAT)
        return 1;
    if (c->g < -FLAT)
        return -1;
    AG_CRV_CURSOR probe = *c;
    return forward ? probe_fwd(&probe) : probe_back(&probe);
}

/* Splines of a curve whose form is -1 may not join at a junction. */
static int junction_joins(AG_CURVE* crv, AG_SPLINE* a, AG_SPLINE* b)
{
    if (ag_crv_form(crv) != -1)
        return 1;
    double P[AG_CURSOR_MAX_DIM], Q[AG_CURSOR_MAX_DIM];
    double *pa[1] = {P}, *pb[1] = {Q};
    if (ag_bs_eval_side(knot(a->noden), a, -1, 0, pa) < 0 || ag_bs_eval_side(knot(b->node0), b, 1, 0, pb) < 0)
        return 0;
    return ag_v_dist(P, Q, crv->dim) <= ag_tol.dist;
}

/* dst becomes src moved across its knot to the start of the following span
 * (forward) or the end of the preceding one; 0 when there is none. The copy
 * is always evaluated again: across a corner the derivative differs. */
static int cross_knot(const AG_CRV_CURSOR* src, AG_CRV_CURSOR* dst, int forward)
{
    AG_CRV_CURSOR c = *src;
    if (forward && src->state == 4) {
        AG_CNODE* q = ag_bs_next_span(c.bs, c.node);
        if (!q)
            return 0;
        set_span(&c, q);
        c.state = 1;
    } else if (forward && src->state == 5) {
        AG_SPLINE* next = c.bs->next;
        if (!next || !junction_joins(c.crv, c.bs, next))
            return 0;
        c.bs = next;
        set_span(&c, ag_bs_first_span(next));
        c.t = c.ta;
        c.state = 2;
    } else if (!forward && src->state == 1) {
        AG_CNODE* q = ag_bs_prev_span(c.bs, c.node);
        if (!q)
            return 0;
        set_span(&c, q);
        c.state = 4;
    } else if (!forward && src->state == 2) {
        AG_SPLINE* prev = c.bs->prev;
        if (!prev || !junction_joins(c.crv, prev, c.bs))
            return 0;
        c.bs = prev;
        set_span(&c, ag_bs_last_span(prev));
        c.t = c.tb;
        c.state = 5;
    } else
        return 0;
    ag_crv_cursor_eval(&c);
    *dst = c;
    return 1;
}

/* ---- Bracketing and closing in ---------------------------------------------------------------- */

/* March downhill within the span until the distance stops falling. */
static void bracket(const AG_CRV_CURSOR* c, AG_CRV_CURSOR* L, AG_CRV_CURSOR* U)
{
    *L = *U = *c;
    if (fabs(c->g) <= FLAT)
        return;
    int forward = c->g < 0.0;
    double step = probe_step(c, 2.0);
    AG_CRV_CURSOR cur = *c;
    for (;;) {
        AG_CRV_CURSOR next = cur;
        int at_end;
        if (forward) {
            next.t += step;
            at_end = next.t >= next.tb - AG_PARAM_TOL;
            next.t = at_end ? next.tb : next.t;
            next.state = at_end ? state_at_end(&next) : 0;
        } else {
            next.t -= step;
            at_end = next.t <= next.ta + AG_PARAM_TOL;
            next.t = at_end ? next.ta : next.t;
            next.state = at_end ? state_at_start(&next) : 0;
        }
        ag_crv_cursor_eval(&next);
        int falling = forward ? next.g < -FLAT : next.g > FLAT;
        if (at_end) {
            int still = falling && next.d2 < cur.d2 + 10.0 * DBL_EPSILON;
            *(forward ? L : U) = still ? next : cur;
            *(forward ? U : L) = next;
            return;
        }
        if (!falling || next.d2 > cur.d2 - 10.0 * DBL_EPSILON) {
            *(forward ? L : U) = cur;
            *(forward ? U : L) = next;
            return;
        }
        cur = next;
    }
}

/* Outcomes of testing a bracket. */
enum { GO_ON = 0, CONVERGED = 1, NEED_TRIAL = 2, NEED_FLAT = 3 };

static int bracket_test(AG_CRV_CURSOR* L, AG_CRV_CURSOR* U)
{
    if (U->t - L->t < AG_PARAM_TOL || end_side(L->state) || start_side(U->state)) {
        *U = *L;
        return CONVERGED;
    }
    if (L->d2 < U->d2 - FLAT) {
        if (L->g >= -FLAT) {
            *U = *L;
            return CONVERGED;
        }
        if (U->g > FLAT)
            return GO_ON;
    } else if (L->d2 > U->d2 + FLAT) {
        if (U->g <= FLAT) {
            *L = *U;
            return CONVERGED;
        }
        if (L->g < -FLAT)
            return GO_ON;
    } else {
        int lflat = fabs(L->g) <= FLAT, uflat = fabs(U->g) <= FLAT;
        if (lflat && uflat)
            return NEED_FLAT;
        if (lflat && U->d2 > L->d2 && U->g > 0.0) {
            *U = *L;
            return CONVERGED;
        }
        if (uflat && U->d2 < L->d2 && L->g < 0.0) {
            *L = *U;
            return CONVERGED;
        }
    }
    return NEED_TRIAL;
}

/* Evaluates the bracket at a and replaces one end; CONVERGED when the
 * bracket collapsed. */
static int trial(AG_CRV_CURSOR* L, AG_CRV_CURSOR* U, double a)
{
    AG_CRV_CURSOR T = *L;
    T.t = a;
    T.state = 0;
    ag_crv_cursor_eval(&T);
    int low = a <= L->t + AG_PARAM_TOL;
    if (low || a >= U->t - AG_PARAM_TOL) {
        AG_CRV_CURSOR* keep = low ? L : U;
        if (fabs(T.g) < fabs(L->g))
            keep->g = T.g;
        if (T.d2 < keep->d2)
            keep->d2 = T.d2;
        *(low ? U : L) = *keep;
        return CONVERGED;
    }
    if (T.g < -FLAT)
        *L = T;
    else if (T.g > FLAT)
        *U = T;
    else if (L->d2 < U->d2 - FLAT) {
        *L = *U = T;
        return CONVERGED;
    } else if (U->d2 < L->d2 - FLAT)
        *L = T;
    else
        *U = T;
    return GO_ON;
}

/* Probes across a bracket whose ends are both flat. */
static int refine_flat(AG_CRV_CURSOR* L, AG_CRV_CURSOR* U)
{
    double h = 0.2 * (U->t - L->t), t0 = L->t, mid = 0.5 * (L->t + U->t);
    for (int k = 1; k <= 4; ++k) {
        AG_CRV_CURSOR P = *L;
        P.t = t0 + k * h;
        P.state = 0;
        ag_crv_cursor_eval(&P);
        if (P.g > FLAT) {
            *U = P;
            return GO_ON;
        }
        if (P.g < -FLAT) {
            *L = P;
            return GO_ON;
        }
        if (fabs(P.d2 - L->d2) > FLAT) {
            *(P.t < mid ? U : L) = P;
            return GO_ON;
        }
    }
    *U = *L;
    return CONVERGED;
}

/* Tests the bracket, running midpoint trials and flat refinements until it
 * either converged or is ready for an interpolation step. */
static int settle(AG_CRV_CURSOR* L, AG_CRV_CURSOR* U)
{
    for (int i = 0; i < MAX_SETTLE; ++i) {
        int r = bracket_test(L, U);
        if (r == NEED_TRIAL)
            r = trial(L, U, 0.5 * (L->t + U->t));
        else if (r == NEED_FLAT)
            r = refine_flat(L, U);
        else
            return r;
        if (r == CONVERGED)
            return CONVERGED;
    }
    if (U->d2 < L->d2)
        *L = *U;
    else
        *U = *L;
    return CONVERGED;
}

/* The stationary point of the cubic through both ends' values and slopes,
 * else the midpoint; a second trial when the bracket barely shrank. */
static int interp_step(AG_CRV_CURSOR* L, AG_CRV_CURSOR* U)
{
    double s = U->t - L->t, c = L->g * s, d = L->d2;
    double a = (U->g * s - c) - 2.0 * (U->d2 - d - c), b = (U->d2 - d - c) - a;
    double x = 0.5;
    double disc = b * b - 3.0 * a * c;
    if (fabs(a) >= FLAT && disc >= 0.0) {
        double r = sqrt(disc), x1 = (-b - r) / (3.0 * a), x2 = (-b + r) / (3.0 * a);
        if (x1 > 0.0 && x1 < 1.0)
            x = x1;
        else if (x2 > 0.0 && x2 < 1.0)
            x = x2;
    }
    double t = L->t + x * s;
    if (trial(L, U, t) == CONVERGED)
        return CONVERGED;
    if (U->t - L->t > 0.99 * s) {
        int near_low = fabs(t - L->t) <= fabs(t - U->t);
        double near = near_low ? L->t : U->t, far = near_low ? U->t : L->t;
        return trial(L, U, 0.1 * far + 0.9 * near);
    }
    return GO_ON;
}

int ag_crv_cursor_minimise(AG_CRV_CURSOR* c)
{
    AG_CRV_CURSOR L, U;
    bracket(c, &L, &U);
    int done = settle(&L, &U) == CONVERGED;
    for (int i = 0; !done && i < MAX_STEPS; ++i)
        done = interp_step(&L, &U) == CONVERGED || settle(&L, &U) == CONVERGED;
    *c = L.d2 <= U.d2 ? L : U;
    return done;
}

/* ---- Knots and the searches --------------------------------------------------------------------- */

/* 1 ends the search at the knot; 0 moves the cursor to the side where the
 * distance falls. x is the caller's start parameter. */
static int knot_decide(AG_CRV_CURSOR* c, double x)
{
    AG_CRV_CURSOR before = *c, after = *c;
    int has_before = 1, has_after = 1;
    if (c->state == 4 || c->state == 5)
        has_after = cross_knot(c, &after, 1);
    else if (c->state == 1 || c->state == 2)
        has_before = cross_knot(c, &before, 0);
    else if (c->state == 3)
        has_before = 0;
    else if (c->state == 6)
        has_after = 0;
    int p = has_before ? slope_of(&before, 0) : -2;
    int q = has_after ? slope_of(&after, 1) : -2;
    if (p <= 0) {
        if (q != -1)
            return 1;
        *c = after;
        return 0;
    }
    if (p == 1) {
        *c = before;
        if (q == -1 && (x > c->t + FLAT || (fabs(x - c->t) <= FLAT && after.d2 <= before.d2)))
            *c = after;
        return 0;
    }
    return 1;
}

/* Searches from a located, evaluated cursor; 1 success, -1 when a
 * minimisation did not converge. */
static int march(AG_CRV_CURSOR* c, double x)
{
    for (int i = 0; i < MAX_DECISIONS; ++i) {
        double t = c->t;
        int state = c->state;
        if (knot_decide(c, x))
            return 1;
        if (!ag_crv_cursor_minimise(c))
            return -1;
        /* Back on the knot it started from: that knot is the answer. */
        if (c->t == t && c->state == state)
            return 1;
    }
    return -1;
}

int ag_crv_closest_march(const double* P, AG_CURVE* crv, double* t, double* dist)
{
    if (!t)
        return -1;
    AG_CRV_CURSOR* c = ag_crv_cursor_new(P, *t, crv);
    if (!c)
        return -1;
    ag_crv_cursor_locate(c);
    int r = -1;
    if (c->state >= 0) {
        ag_crv_cursor_eval(c);
        r = c->evalrc < 0 ? -1 : march(c, *t);
        *t = c->t;
        if (dist)
            *dist = sqrt(c->d2);
    }
    ag_crv_cursor_free(&c);
    return r;
}

int ag_bs_closest_march(const double* P, AG_SPLINE* bs, double* t, double* dist)
{
    if (!P || !bs || !bs->node0 || !t || bs->dim < 1 || bs->dim > AG_CURSOR_MAX_DIM)
        return 0;
    /* A curve of this one spline, which stays the caller's. */
    AG_SPLINE *next = bs->next, *prev = bs->prev;
    bs->next = bs->prev = bs;
    AG_CURVE crv = {AG_CURVE_ID, bs->dim, 1, bs->form, bs, bs, NULL};
    AG_CRV_CURSOR* c = ag_crv_cursor_new(P, 0.0, &crv);
    int r = 0;
    if (c) {
        double a = knot(bs->node0), b = knot(bs->noden);
        int n = bs->degree > 0 ? bs->degree : 1, best = 0;
        double best_d2 = 0.0;
        for (int i = 0; i <= n; ++i) {
            c->t = i == n ? b : a + i * (b - a) / n;
            c->state = i == 0 ? 3 : i == n ? 6 : 0;
            ag_crv_cursor_eval(c);
            if (i == 0 || c->d2 < best_d2)
                best = i, best_d2 = c->d2;
        }
        c->t = best == n ? b : a + best * (b - a) / n;
        c->state = best == 0 ? 3 : best == n ? 6 : 0;
        c->node = ag_bs_first_span(bs);
        c->ta = a;
        c->tb = b;
        ag_crv_cursor_eval(c);
        r = ag_crv_cursor_minimise(c);
        *t = c->t;
        if (dist)
            *dist = sqrt(c->d2);
        ag_crv_cursor_free(&c);
    }
    bs->next = next;
    bs->prev = prev;
    return r;
}
