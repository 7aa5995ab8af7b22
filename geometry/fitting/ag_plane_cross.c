/* The parameter where a spline crosses a plane: a safeguarded Newton
 * iteration on f(t) = (P - C(t)) . N that restarts at the interval's ends
 * and hands a sign change over to Brent's method. */
#include <math.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_numeric.h"

/* Finds a crossing by Newton steps kept inside an interval, with Brent's method as the fallback
   once two values differ in sign. The three entry points share plane_cross, where a mode decides
   the interval, the evaluator and what is written back. *t is the starting guess and is
   overwritten only when the iteration finds a root; the result is a step count, or 0 for no
   crossing. bs->node is saved on entry and put back before returning. */
enum { MAX_EVALS = 17, BRENT_FROM = 6 };

typedef enum { WHOLE_DOMAIN, CURRENT_SPAN, SPAN_NODE } cross_mode;

static int is_power(const AG_SPLINE* bs) { return bs->ctype == AG_POWER || bs->ctype == AG_POWER01; }

static int eval_d1(cross_mode mode, AG_SPLINE* bs, double t, double* C, double* D)
{
    if (mode == WHOLE_DOMAIN)
        return ag_eval_d1(t, bs, C, D);
    if (is_power(bs)) {
        double* v[2] = {C, D};
        return ag_bs_eval_derivs_values(t, 1, bs, v) < 0 ? -1 : 0;
    }
    return ag_bs_eval_d1(t, bs, C, D);
}

static int eval_pt(cross_mode mode, AG_SPLINE* bs, double t, double* C)
{
    if (mode == WHOLE_DOMAIN)
        return ag_eval_pt(t, bs, C);
    if (is_power(bs)) {
        double* v[1] = {C};
        return ag_bs_eval_derivs_values(t, 0, bs, v) < 0 ? -1 : 0;
    }
    return ag_bs_eval_pt(t, bs, C);
}

double ag_bs_plane_cross_f(double t, void* block)
{
    AG_PLANE_CROSS* x = block;
    double C[AG_MAX_DIM];
    AG_CNODE node = {NULL, NULL, C, NULL};
    int r = is_power(x->bs) ? ag_bs_eval_derivs(t, 0, x->bs, &node) : ag_bs_eval_derivs_wrap(t, 0, x->bs, &node);
    if (r < 0) {
        /* A zero ends the search at once; the flag says it is no root. */
        x->unreadable = 1;
        return 0.0;
    }
    return ag_v_dot_diff(x->P, C, x->N, x->bs->dim);
}

double ag_bs_plane_cross_brent(AG_SPLINE* bs, double t1, double t2, double f1, double f2, const double* P,
                               const double* N, double tol)
{
    AG_PLANE_CROSS x = {bs, P, N, 0};
    double root = ag_zero_brent(t1, t2, f1, f2, tol, ag_bs_plane_cross_f, &x);
    /* One failed evaluation anywhere in the search voids the root; plane_cross recognises this by
       testing for NAN. */
    return x.unreadable ? NAN : root;
}

static int plane_cross(cross_mode mode, AG_SPLINE* bs, double* t, const double* P, const double* N, double* out,
                       AG_CNODE* chain, double tol)
{
    if (!bs || !t || bs->dim > AG_MAX_DIM || !bs->node0 || !bs->noden)
        return 0;
    int dim = bs->dim;
    AG_CNODE* entry = bs->node;
    double a, b;
    if (mode == WHOLE_DOMAIN) {
        a = *bs->node0->t;
        b = *bs->noden->t;
    } else {
        if (!bs->node || !bs->node->next)
            return 0;
        a = *bs->node->t;
        b = *bs->node->next->t;
    }
    double C[AG_MAX_DIM], D[AG_MAX_DIM];
    double x = *t, prev_t = x, prev_f = 0.0, flat_at = x;
    int found = 0, flat = 0, k = 1;
    for (; k <= MAX_EVALS; ++k) {
        /* The late evaluations restart at the ends: 15 at b, 16 at a, and 17 one step on from a.
           If the values at b and a differ in sign, evaluation 16 can hand the whole interval to
           Brent's method. */
        if (k == 15)
            x = b;
        else if (k == 16)
            x = a;
        if (mode != WHOLE_DOMAIN)
            bs->node = entry;
        if (eval_d1(mode, bs, x, C, D) != 0)
            break;
        double f = ag_v_dot_diff(P, C, N, dim), g = ag_v_dot(D, N, dim);
        /* Tested before the slope, so a tangent touch counts as found in this mode, at the x just
           measured. The other modes check the slope first and report such a point as flat. */
        if (mode == SPAN_NODE && fabs(f) < tol) {
            found = 1;
            break;
        }
        if (fabs(g) < ag_tol.sqrt_eps) {
            flat = 1;
            flat_at = x;
            break;
        }
        /* The derivative of f is -g, so the Newton step adds f / g. A step past an end is halved
           and clamped, or jumps to the opposite end if x is already there: on 0 to 1, x = 0.8 with
           a step of 0.6 gives 1.4, then 1.1, then 1. */
        double next = x + f / g;
        if (next < a)
            next = x <= a ? b : fmax(x + f / (2.0 * g), a);
        else if (next > b)
            next = x >= b ? a : fmin(x + f / (2.0 * g), b);
        /* Here x becomes the parameter after the step, not the one measured, so the point has to
           be evaluated again below. */
        if (mode != SPAN_NODE && fabs(f) < tol) {
            x = next;
            found = 1;
            break;
        }
        if (k >= BRENT_FROM && f * prev_f < 0.0) {
            if (mode != WHOLE_DOMAIN)
                bs->node = entry;
            x = ag_bs_plane_cross_brent(bs, prev_t, x, prev_f, f, P, N, tol);
            found = !isnan(x);
            break;
        }
        prev_t = x;
        prev_f = f;
        x = next;
    }
    if (mode != WHOLE_DOMAIN)
        bs->node = entry;
    if (found) {
        *t = x;
        /* A crossing whose point cannot be had is none found. */
        if (mode == SPAN_NODE) {
            /* The first node's Pw receives the point and the second's the derivative; with a
               single node only *t is returned. */
            if (chain && chain->next) {
                found = eval_d1(mode, bs, x, chain->Pw, chain->next->Pw) == 0;
                bs->node = entry;
            }
        } else if (out) {
            found = eval_pt(mode, bs, x, out) == 0;
        }
    } else if (mode != SPAN_NODE && out) {
        /* The point nearest a crossing, for callers that look; none found
         * either way. */
        (void)eval_pt(mode, bs, flat ? flat_at : *t, out);
    }
    bs->node = entry;
    /* Counts passes of the loop above; evaluations made inside Brent's method are not included. */
    return found ? (k > MAX_EVALS ? MAX_EVALS : k) : 0;
}

int ag_spl_plane_cross(AG_SPLINE* bs, double* t, const double* P, const double* N, double* out, double tol)
{
    return plane_cross(WHOLE_DOMAIN, bs, t, P, N, out, NULL, tol);
}

/* Searches only from bs->node to the node after it, so the caller must set bs->node to the wanted
   span first. */
int ag_bs_plane_cross(AG_SPLINE* bs, double* t, const double* P, const double* N, double* out, double tol)
{
    return plane_cross(CURRENT_SPAN, bs, t, P, N, out, NULL, tol);
}

int ag_bs_plane_cross_node(AG_SPLINE* bs, double* t, double tol, const double* P, const double* N, AG_CNODE* chain)
{
    if (!chain)
        return 0;
    return plane_cross(SPAN_NODE, bs, t, P, N, NULL, chain, tol);
}
