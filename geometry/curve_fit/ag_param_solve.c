/* Newton-like iterations whose unknowns are curve parameters: steps are
 * cut where they would overshoot the current span, parameters move into
 * the neighbouring span only from its end and never skip one, closed
 * curves wrap round, and steps that do not lower the error are halved. */
#include <math.h>
#include <string.h>

#include "geometry/ag_fit.h"

enum { SIDE_START = -1, SIDE_INSIDE = 0, SIDE_END = 1 };
static const double NEAR = 1e-10;

static double knot(const AG_CNODE* q) { return *q->t; }

void ag_bs_param_clamp(AG_SPLINE* bs, int* side, double* t)
{
    /* Off the ends the walk stops at the end span, which is the one the
     * clamp below puts the parameter on. */
    (void)ag_bs_find_span(*t, bs);
    double first = knot(bs->node0), last = knot(bs->noden);
    if (*t > last) {
        *t = last;
        *side = SIDE_END;
    } else if (*t < first) {
        *t = first;
        *side = SIDE_START;
    } else if (*t - knot(bs->node) <= NEAR) {
        *side = SIDE_START;
    } else if (knot(bs->node->next) - *t <= NEAR) {
        *side = SIDE_END;
    } else {
        *side = SIDE_INSIDE;
    }
}

void ag_param_overshoot(double target, double current, double end, double start, double* factor)
{
    double m = 0.001 * (end - start), f;
    if (target > end)
        f = (end - current + m) / (target - current);
    else if (target < start)
        f = (current - start + m) / (current - target);
    else
        return;
    if (f < *factor)
        *factor = f;
}

static AG_SPLINE* crv_spline(const AG_PARAM_SOLVER* s, int i) { return s->crv[i]->bs; }

double ag_param_step_factor(const AG_PARAM_SOLVER* s)
{
    double factor = 1.0;
    for (int i = 0; i < s->n_bs; ++i) {
        const AG_CNODE* q = s->bs[i]->node;
        ag_param_overshoot(s->bs_target[i], s->bs_t[i], knot(q->next), knot(q), &factor);
    }
    for (int i = 0; i < s->n_crv; ++i) {
        const AG_CNODE* q = crv_spline(s, i)->node;
        ag_param_overshoot(s->crv_target[i], s->crv_t[i], knot(q->next), knot(q), &factor);
    }
    return factor;
}

/* One parameter t on spline *pbs moved towards target by the factor. At a
 * span's end it first stops there (side END) and only on the next move
 * enters the neighbouring span; past the last span a closed curve goes on
 * with its next spline (curve) or first span (spline), an open one stays
 * at its end. */
static void move_param(double factor, int* side, double* t, double target, AG_SPLINE** pbs, const AG_CURVE* crv,
                       int closed)
{
    AG_SPLINE* bs = *pbs;
    double a = knot(bs->node), b = knot(bs->node->next), d = *t + (target - *t) * factor;
    if (target >= a && target <= b) {
        *t = d;
    } else if (target > b && *side != SIDE_END) {
        if (d > b - NEAR) {
            *t = b;
            *side = SIDE_END;
        } else {
            *t = d;
            *side = SIDE_INSIDE;
        }
    } else if (target > b) {
        AG_CNODE* q = ag_bs_next_span(bs, bs->node);
        AG_SPLINE* to = bs;
        if (!q && crv) {
            /* A curve's splines form a ring from bs0. */
            to = bs->next != crv->bs0 || closed ? bs->next : NULL;
            q = to ? ag_bs_first_span(to) : NULL;
        } else if (!q && closed) {
            q = ag_bs_first_span(bs);
        }
        if (q) {
            to->node = q;
            *pbs = to;
            *t = knot(q);
            *side = SIDE_START;
        } else {
            *t = knot(bs->noden);
        }
    } else if (*side != SIDE_START) {
        if (d < a + NEAR) {
            *t = a;
            *side = SIDE_START;
        } else {
            *t = d;
        }
    } else {
        AG_CNODE* q = ag_bs_prev_span(bs, bs->node);
        AG_SPLINE* to = bs;
        if (!q && crv) {
            to = bs != crv->bs0 || closed ? bs->prev : NULL;
            q = to ? ag_bs_last_span(to) : NULL;
        } else if (!q && closed) {
            q = ag_bs_last_span(bs);
        }
        if (q) {
            to->node = q;
            *pbs = to;
            *t = knot(q->next);
            *side = SIDE_END;
        } else {
            *t = knot(bs->node0);
        }
    }
}

void ag_param_move_bs(double factor, int* sides, AG_PARAM_SOLVER* s, int i)
{
    AG_SPLINE* bs = s->bs[i];
    move_param(factor, &sides[i], &s->bs_t[i], s->bs_target[i], &bs, NULL, s->bs_form[i] >= 1);
}

void ag_param_move_crv(double factor, int* sides, AG_PARAM_SOLVER* s, int i)
{
    AG_CURVE* crv = s->crv[i];
    move_param(factor, &sides[i], &s->crv_t[i], s->crv_target[i], &crv->bs, crv, s->crv_form[i] >= 1);
}

/* What a rejected step must put back: parameters, sides and spans. */
typedef struct SAVED {
    double bs_t[AG_PARAM_MAX], crv_t[AG_PARAM_MAX];
    int bs_side[AG_PARAM_MAX], crv_side[AG_PARAM_MAX];
    AG_CNODE* bs_node[AG_PARAM_MAX];
    AG_SPLINE* crv_bs[AG_PARAM_MAX];
    AG_CNODE* crv_node[AG_PARAM_MAX];
} SAVED;

static void save(const AG_PARAM_SOLVER* s, const int* bs_side, const int* crv_side, SAVED* v)
{
    for (int i = 0; i < s->n_bs; ++i) {
        v->bs_t[i] = s->bs_t[i];
        v->bs_side[i] = bs_side[i];
        v->bs_node[i] = s->bs[i]->node;
    }
    for (int i = 0; i < s->n_crv; ++i) {
        v->crv_t[i] = s->crv_t[i];
        v->crv_side[i] = crv_side[i];
        v->crv_bs[i] = s->crv[i]->bs;
        v->crv_node[i] = s->crv[i]->bs->node;
    }
}

static void restore(AG_PARAM_SOLVER* s, int* bs_side, int* crv_side, const SAVED* v)
{
    for (int i = 0; i < s->n_bs; ++i) {
        s->bs_t[i] = v->bs_t[i];
        bs_side[i] = v->bs_side[i];
        s->bs[i]->node = v->bs_node[i];
    }
    for (int i = 0; i < s->n_crv; ++i) {
        s->crv_t[i] = v->crv_t[i];
        crv_side[i] = v->crv_side[i];
        s->crv[i]->bs = v->crv_bs[i];
        s->crv[i]->bs->node = v->crv_node[i];
    }
}

int ag_param_solve(AG_PARAM_SOLVER* s)
{
    int bs_side[AG_PARAM_MAX], crv_side[AG_PARAM_MAX];
    if (s->n_bs > AG_PARAM_MAX || s->n_crv > AG_PARAM_MAX)
        return -1;
    s->fail = 0;
    for (int i = 0; i < s->n_bs; ++i)
        ag_bs_param_clamp(s->bs[i], &bs_side[i], &s->bs_t[i]);
    for (int i = 0; i < s->n_crv; ++i)
        ag_bs_param_clamp(crv_spline(s, i), &crv_side[i], &s->crv_t[i]);
    s->eval_fn(s);
    if (s->fail)
        return -1;
    double best = s->err, last = 0.0;
    int evaluated = 0, small = s->max_small;
    for (int iter = 0; small > 0 && iter < s->max_iter; ++iter) {
        s->step_fn(s);
        if (s->fail)
            return -1;
        double factor = ag_param_step_factor(s);
        SAVED saved;
        save(s, bs_side, crv_side, &saved);
        for (;;) {
            for (int i = 0; i < s->n_bs; ++i)
                ag_param_move_bs(factor, bs_side, s, i);
            for (int i = 0; i < s->n_crv; ++i)
                ag_param_move_crv(factor, crv_side, s, i);
            s->eval_fn(s);
            if (s->fail)
                return -1;
            evaluated = 1;
            last = s->err;
            if (best < 1.0)
                --small;
            if (best > s->err || factor <= 0.1 || small <= 0)
                break;
            restore(s, bs_side, crv_side, &saved);
            factor /= 2;
        }
        if (s->err < best)
            best = s->err;
    }
    return evaluated && fabs(last) > 1.0 ? 1 : 0;
}

int ag_newton2_drive(AG_NEWTON2* p)
{
    p->fail = 0;
    p->evaluate(p);
    if (p->fail)
        return -1;
    double best = p->objective;
    int small = 0;
    for (int iter = 0; iter < p->max_iter && small < p->max_small; ++iter) {
        p->accept(p);
        if (p->fail)
            return -1;
        double factor = 1.0;
        for (;;) {
            p->step(p, factor);
            p->evaluate(p);
            if (p->fail)
                return -1;
            if (p->objective < best || factor <= 0.1)
                break;
            factor /= 2;
        }
        if (p->objective < 1.0)
            ++small;
        if (p->objective < best)
            best = p->objective;
    }
    return 0;
}
