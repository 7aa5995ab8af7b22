/* A damped optimiser over parameters that live on splines, curves and
 * surfaces: the caller's callbacks evaluate the objective and propose
 * targets; the optimiser keeps each parameter in its span, limits steps
 * to a little beyond the current span, walks parameters from span to
 * span, across seams and from spline to spline of a curve, and halves
 * steps that do not improve the objective. */
#include "geometry/curve_surface/ag_xcs_internal.h"

#include <math.h>
#include <string.h>

/* Lowers an objective by moving spline, curve and surface parameters towards targets, with a state
   per parameter noting the span end it was last put at: 1 upper, -1 lower, 0 neither. After
   classifying and evaluating the start, ag_param_opt_solve loops: step sets targets, one common
   fraction is cut to the tightest span, the parameters move and evaluate scores the result. PARAM
   lets one walking routine serve all four kinds. The current span is the spline's or surface's own
   node, so solving changes the caller's objects, and a retry must put back nodes as well as
   values. */
enum { K_BS, K_CRV, K_U, K_V };

/* ---- One parameter's span walk, by kind ------------------------------------------- */

typedef struct PARAM {
    AG_PARAM_OPT* opt;
    /* k indexes the arrays of its kind. K_U and K_V with the same k are the two directions of one
       surface and share its current node. */
    int kind, k;
} PARAM;

/* For a curve this is the spline it stands on now, so the answer changes once jump has crossed to
   a neighbour. */
static AG_SPLINE* spline_of(const PARAM* p) { return p->kind == K_BS ? p->opt->bs[p->k] : p->opt->crv[p->k]->bs; }
static AG_SURFACE* surface_of(const PARAM* p) { return p->opt->srf[p->k]; }
static int along_u(const PARAM* p) { return p->kind == K_U; }

static double* value_of(const PARAM* p)
{
    AG_PARAM_OPT* o = p->opt;
    return p->kind == K_BS    ? &o->bs_t[p->k]
           : p->kind == K_CRV ? &o->crv_t[p->k]
           : p->kind == K_U   ? &o->u[p->k]
                              : &o->v[p->k];
}

static double target_of(const PARAM* p)
{
    AG_PARAM_OPT* o = p->opt;
    return p->kind == K_BS    ? o->bs_target[p->k]
           : p->kind == K_CRV ? o->crv_target[p->k]
           : p->kind == K_U   ? o->u_target[p->k]
                              : o->v_target[p->k];
}

static int wrap_of(const PARAM* p)
{
    AG_PARAM_OPT* o = p->opt;
    const int* w = p->kind == K_BS    ? o->bs_wrap
                   : p->kind == K_CRV ? o->crv_cross
                   : p->kind == K_U   ? o->u_wrap
                                      : o->v_wrap;
    /* A null flag array bars the whole kind from wrapping or crossing, as a zero or negative entry
       bars one parameter. */
    return w && w[p->k] > 0;
}

static void span_of(const PARAM* p, double* lo, double* hi)
{
    /* K_BS and K_CRV must stay the first two enum values: this test, repeated below, tells splines
       from surfaces. */
    if (p->kind <= K_CRV) {
        AG_CNODE* n = spline_of(p)->node;
        *lo = *n->t, *hi = *n->next->t;
    } else {
        AG_SNODE* n = surface_of(p)->node;
        *lo = along_u(p) ? *n->u : *n->v;
        *hi = along_u(p) ? *n->unext->u : *n->vnext->v;
    }
}

static int at_last(const PARAM* p)
{
    if (p->kind <= K_CRV) {
        AG_SPLINE* bs = spline_of(p);
        /* With a repeated end knot the last real span does not end at noden itself, so an equal
           knot value counts too. */
        return bs->node->next == bs->noden || *bs->node->next->t == *bs->noden->t;
    }
    AG_SURFACE* s = surface_of(p);
    return along_u(p) ? *s->node->unext->u == *s->noden->u : *s->node->vnext->v == *s->noden->v;
}

static int at_first(const PARAM* p)
{
    if (p->kind <= K_CRV) {
        AG_SPLINE* bs = spline_of(p);
        return *bs->node->t == *bs->node0->t;
    }
    AG_SURFACE* s = surface_of(p);
    return along_u(p) ? *s->node->u == *s->node0->u : *s->node->v == *s->node0->v;
}

static void walk(const PARAM* p, int fwd)
{
    if (p->kind <= K_CRV) {
        AG_SPLINE* bs = spline_of(p);
        AG_CNODE* n = fwd ? ag_bs_next_span(bs, bs->node) : ag_bs_prev_span(bs, bs->node);
        if (n)
            bs->node = n;
        return;
    }
    AG_SURFACE* s = surface_of(p);
    /* Stored unchecked, so move asks at_last or at_first before walking. */
    s->node = fwd ? ag_snode_span_next(s->node, along_u(p)) : ag_snode_span_prev(s->node, along_u(p));
}

/* Wrapping (a spline or surface direction) or crossing to the next
 * spline (a curve); the value becomes the new span's near end. */
static void jump(const PARAM* p, int to_first)
{
    if (p->kind == K_CRV) {
        AG_CURVE* c = p->opt->crv[p->k];
        /* The curve changes spline first, so that spline_of below returns the neighbour and its
           node is the one set. A positive crv_cross promises that there is a neighbour. */
        c->bs = to_first ? c->bs->next : c->bs->prev;
    }
    if (p->kind <= K_CRV) {
        AG_SPLINE* bs = spline_of(p);
        bs->node = to_first ? ag_bs_first_span(bs) : ag_bs_last_span(bs);
        return;
    }
    AG_SURFACE* s = surface_of(p);
    int du = along_u(p);
    /* Knots are compared by address, not by value. The walk steps along one direction only, so the
       position in the other is kept. */
    const double* end = ag_snode_knot(to_first ? s->node0 : s->noden, du);
    AG_SNODE* n = s->node;
    if (to_first)
        while (ag_snode_knot(n, du) != end)
            n = ag_snode_step(n, du, 0);
    else
        while (ag_snode_knot(ag_snode_step(n, du, 1), du) != end)
            n = ag_snode_step(n, du, 1);
    s->node = n;
}

/* One call either reaches a span end or crosses it, not both. With spans [0, 1] and [1, 2], x 0.5
   and target 1.8, a call whose d passes 1 sets x to 1 and state 1. If the next target is still
   above 1, the next call walks on whatever s is: x is 1 again, now as the low end of [1, 2], with
   state -1. The objective is thus evaluated on both sides of a knot, where derivatives may jump. */
static void move(const PARAM* p, double s, int* state)
{
    double* x = value_of(p);
    double target = target_of(p), lo, hi;
    span_of(p, &lo, &hi);
    double d = *x + (target - *x) * s;
    if (target > hi) {
        if (*state != 1) {
            if (d > hi - AG_XCS_PARAM_TOL)
                *x = hi, *state = 1;
            else
                *x = d, *state = 0;
        } else if (!at_last(p)) {
            walk(p, 1);
            span_of(p, &lo, &hi);
            *x = lo, *state = -1;
        } else if (wrap_of(p)) {
            /* A spline or surface value leaps across the domain here, on [0, 4] from 4 to 0, while
               a curve takes the neighbour's first knot. The target still refers to the old side
               until step sets a new one. */
            jump(p, 1);
            span_of(p, &lo, &hi);
            *x = lo, *state = -1;
        } else {
            *x = hi;
        }
    } else if (target >= lo) {
        *x = d;
    } else if (*state != -1) {
        if (d < lo + AG_XCS_PARAM_TOL)
            *x = lo, *state = -1;
        else
            *x = d;
    } else if (!at_first(p)) {
        walk(p, 0);
        span_of(p, &lo, &hi);
        *x = hi, *state = 1;
    } else if (wrap_of(p)) {
        jump(p, 0);
        span_of(p, &lo, &hi);
        *x = hi, *state = 1;
    } else {
        *x = lo;
    }
}

/* ---- The record's operations -------------------------------------------------------- */

static int classify_in(double* x, double lo, double hi, double dlo, double dhi)
{
    /* The domain is tested before the span: on domain [0, 2] an x of 2.3 becomes 2 with state 1.
       Inside the domain a value within the tolerance of a span end gets that end's state but is
       not moved onto it. */
    if (*x > dhi) {
        *x = dhi;
        return 1;
    }
    if (*x < dlo) {
        *x = dlo;
        return -1;
    }
    return *x < lo + AG_XCS_PARAM_TOL ? -1 : *x > hi - AG_XCS_PARAM_TOL ? 1 : 0;
}

void ag_bs_param_classify(AG_SPLINE* bs, int* state, double* t)
{
    /* Off the domain the node is the end span, which classify_in reads as
     * past the end: the answer adds nothing. */
    (void)ag_bs_find_span(*t, bs);
    *state = classify_in(t, *bs->node->t, *bs->node->next->t, *bs->node0->t, *bs->noden->t);
}

void ag_srf_param_classify(AG_PARAM_OPT* opt, int k, int* ustate, int* vstate)
{
    /* One lookup serves both directions, since the surface has a single current node. */
    AG_SURFACE* s = opt->srf[k];
    /* As for a spline: off the domain the node is the edge span. */
    (void)ag_srf_find_span(opt->u[k], opt->v[k], s);
    AG_SNODE* n = s->node;
    ustate[k] = classify_in(&opt->u[k], *n->u, *n->unext->u, *s->node0->u, *s->noden->u);
    vstate[k] = classify_in(&opt->v[k], *n->v, *n->vnext->v, *s->node0->v, *s->noden->v);
}

/* Only ever lowers the fraction, so calling it for one parameter after another leaves the tightest
   limit. The current value must lie in the span, which keeps the divisors positive. On [0, 1] with
   current 0.5 and target 2.5 the limit is 0.501 / 2 = 0.2505, which lands at 1.001: just past the
   end, so that move snaps to it. */
void ag_param_span_step_limit(double target, double current, double span_end, double span_start, double* fraction)
{
    double L = (span_end - span_start) * 0.001;
    if (target > span_end) {
        double f = (span_end - current + L) / (target - current);
        if (f < *fraction)
            *fraction = f;
    } else if (target < span_start) {
        double f = (current - span_start + L) / (current - target);
        if (f < *fraction)
            *fraction = f;
    }
}

double ag_param_opt_step_limit(AG_PARAM_OPT* opt)
{
    double s = 1.0;
    /* Ordered as the enum, because kind indexes this table; surfaces count twice, for u and for v. */
    const int counts[4] = {opt->n_bs, opt->n_crv, opt->n_srf, opt->n_srf};
    for (int kind = 0; kind < 4; ++kind)
        for (int k = 0; k < counts[kind]; ++k) {
            PARAM p = {opt, kind, k};
            double lo, hi;
            span_of(&p, &lo, &hi);
            /* The fraction is shared, so one parameter waiting on a span end slows all: at 1 in
               [0, 1] with target 1.8 it is 0.001 / 0.8 = 0.00125. */
            ag_param_span_step_limit(target_of(&p), *value_of(&p), hi, lo, &s);
        }
    return s;
}

void ag_bs_param_move(double s, int* state, AG_PARAM_OPT* opt, int k) { move(&(PARAM){opt, K_BS, k}, s, &state[k]); }
void ag_crv_param_move(double s, int* state, AG_PARAM_OPT* opt, int k) { move(&(PARAM){opt, K_CRV, k}, s, &state[k]); }
void ag_srf_param_move_u(double s, int* state, AG_PARAM_OPT* opt, int k) { move(&(PARAM){opt, K_U, k}, s, &state[k]); }
void ag_srf_param_move_v(double s, int* state, AG_PARAM_OPT* opt, int k) { move(&(PARAM){opt, K_V, k}, s, &state[k]); }

/* Everything a retry puts back: states, values and the current spans. */
typedef struct OPT_SAVE {
    /* Rows follow the enum. n_bs, n_crv and n_srf must not exceed AG_PARAM_OPT_MAX. */
    int state[4][AG_PARAM_OPT_MAX];
    double value[4][AG_PARAM_OPT_MAX];
    AG_CNODE* bs_node[AG_PARAM_OPT_MAX];
    AG_SPLINE* crv_bs[AG_PARAM_OPT_MAX];
    AG_CNODE* crv_node[AG_PARAM_OPT_MAX];
    AG_SNODE* srf_node[AG_PARAM_OPT_MAX];
} OPT_SAVE;

static void save(AG_PARAM_OPT* o, int (*st)[AG_PARAM_OPT_MAX], OPT_SAVE* sv)
{
    memcpy(sv->state, st, sizeof sv->state);
    for (int k = 0; k < o->n_bs; ++k)
        sv->value[K_BS][k] = o->bs_t[k], sv->bs_node[k] = o->bs[k]->node;
    for (int k = 0; k < o->n_crv; ++k)
        sv->value[K_CRV][k] = o->crv_t[k], sv->crv_bs[k] = o->crv[k]->bs, sv->crv_node[k] = o->crv[k]->bs->node;
    for (int k = 0; k < o->n_srf; ++k)
        sv->value[K_U][k] = o->u[k], sv->value[K_V][k] = o->v[k], sv->srf_node[k] = o->srf[k]->node;
}

static void restore(AG_PARAM_OPT* o, int (*st)[AG_PARAM_OPT_MAX], const OPT_SAVE* sv)
{
    memcpy(st, sv->state, sizeof sv->state);
    for (int k = 0; k < o->n_bs; ++k)
        o->bs_t[k] = sv->value[K_BS][k], o->bs[k]->node = sv->bs_node[k];
    /* The spline goes back before the node, which belongs to the saved spline and not to one a
       move crossed to. */
    for (int k = 0; k < o->n_crv; ++k)
        o->crv_t[k] = sv->value[K_CRV][k], o->crv[k]->bs = sv->crv_bs[k], o->crv[k]->bs->node = sv->crv_node[k];
    for (int k = 0; k < o->n_srf; ++k)
        o->u[k] = sv->value[K_U][k], o->v[k] = sv->value[K_V][k], o->srf[k]->node = sv->srf_node[k];
}

/* Returns 0 when the last objective is within 1 in size or no step was made, 1 otherwise, and -1
   as soon as a callback sets error, with the parameters left where the last move put them. */
int ag_param_opt_solve(AG_PARAM_OPT* opt)
{
    int st[4][AG_PARAM_OPT_MAX];
    opt->error = 0;
    for (int k = 0; k < opt->n_bs; ++k)
        ag_bs_param_classify(opt->bs[k], &st[K_BS][k], &opt->bs_t[k]);
    for (int k = 0; k < opt->n_crv; ++k)
        ag_bs_param_classify(opt->crv[k]->bs, &st[K_CRV][k], &opt->crv_t[k]);
    for (int k = 0; k < opt->n_srf; ++k)
        ag_srf_param_classify(opt, k, st[K_U], st[K_V]);
    opt->evaluate(opt);
    if (opt->error)
        return -1;
    double best = opt->value;
    OPT_SAVE sv;
    int iters = opt->max_iter, stepped = 0;
    while (opt->converged_evals > 0 && iters-- > 0) {
        stepped = 1;
        opt->step(opt);
        if (opt->error)
            return -1;
        double s = ag_param_opt_step_limit(opt);
        /* Saved once per step: every retry starts from here with the same targets and a smaller s,
           so evaluate must leave the targets alone. */
        save(opt, st, &sv);
        for (;;) {
            for (int k = 0; k < opt->n_bs; ++k)
                ag_bs_param_move(s, st[K_BS], opt, k);
            for (int k = 0; k < opt->n_crv; ++k)
                ag_crv_param_move(s, st[K_CRV], opt, k);
            for (int k = 0; k < opt->n_srf; ++k) {
                ag_srf_param_move_u(s, st[K_U], opt, k);
                ag_srf_param_move_v(s, st[K_V], opt, k);
            }
            opt->evaluate(opt);
            if (opt->error)
                return -1;
            int retry = 0;
            /* From s = 1 the tries are 1, 0.5, 0.25, 0.125 and 0.0625, and the last is kept even
               without a gain. A step already limited to 0.1 or less is kept at once, which lets a
               parameter cross a knot. The negated test also retries a NaN. */
            if (!(opt->value < best) && s > 0.1) {
                restore(opt, st, &sv);
                s *= 0.5;
                retry = 1;
            }
            /* The evaluation that first brings best below 1 is not counted, later ones are,
               retries included. With converged_evals 2, values 5, 0.5, 0.1, 0.05 stop the loop
               after 0.05. */
            double before = best;
            if (before < 1.0)
                --opt->converged_evals;
            if (opt->value < best)
                best = opt->value;
            if (!(retry && opt->converged_evals > 0))
                break;
        }
    }
    return !stepped || fabs(opt->value) <= 1.0 ? 0 : 1;
}
