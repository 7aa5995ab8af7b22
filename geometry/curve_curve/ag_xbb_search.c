/* The subdivision search of a spline/spline intersection: both segments'
 * capsule trees are halved in step; capsule pairs are apart, to be split,
 * crossing (one closest-approach run from the middles) or side by side
 * (runs from the middles and from two corners). */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"

#include <math.h>

#define NEWTON_STEPS 10
#define MIN_LEN (0.01 * AG_DIST_TOL)
#define MIN_PIECE AG_DIST_TOL
#define HOOK_EVERY 5000

int ag_x_seg_seg_classify(double eps, int dim, const AG_CAPSULE* capB, const AG_CAPSULE* capA)
{
    double d = ag_capsule_dist(capA, capB, dim);
    if (d > eps || capA->len < MIN_LEN || capB->len < MIN_LEN)
        return 0;
    if (capA->flat > 0.09 || capB->flat > 0.09)
        return 1;
    double c = ag_v_dot(capA->dir, capB->dir, 3);
    double q = (1.0 + c) * (1.0 - c);
    if (q > 2.0 * (capA->flat + capB->flat) + sqrt(AG_EPS))
        return d <= AG_DIST_TOL ? 2 : 3;
    double L = capA->len < capB->len ? capA->len : capB->len;
    if (10.0 * eps * eps > L * L * q)
        return 3;
    return capA->flat < 0.02 && capB->flat < 0.02 ? 3 : 1;
}

/* The piece's range widened by the parameter change worth 1e-6 of length
 * plus the parameter tolerance. */
static void widen(const AG_CCI_INTERVAL* iv, double* lo, double* hi)
{
    double m = (iv->t1 - iv->t0) / iv->capsule->len * AG_DIST_TOL + AG_PARAM_TOL;
    *lo = iv->t0 - m;
    *hi = iv->t1 + m;
}

/* Makes and inserts the point of a converged run; 0 (with err set) when
 * the point cannot be had, which would lose a crossing. */
static int add_point(AG_XBB_DATA* data, const AG_XBB_NEWTON* run, int* err)
{
    if (ag_x_bs_bs_add_point(data, run->s, run->t, run->ds, run->dt))
        return 1;
    *err = 1;
    return 0;
}

/* Both pieces' widened ranges and the power forms the runs work on. */
typedef struct PIECE_PAIR {
    AG_SPLINE *A, *B;
    double s0, s1, t0, t1;
    AG_XBB_DATA* data;
} PIECE_PAIR;

static int piece_pair(AG_CCI_INTERVAL* a, AG_CCI_INTERVAL* b, AG_XBB_DATA* data, PIECE_PAIR* pp)
{
    widen(a, &pp->s0, &pp->s1);
    widen(b, &pp->t0, &pp->t1);
    pp->A = ag_bs_forms_power(data->bsfA);
    pp->B = ag_bs_forms_power(data->bsfB);
    pp->data = data;
    return pp->A && pp->B;
}

/* One closest-approach run from (s, t); a failed tangential step sets err. */
static int run_from(const PIECE_PAIR* pp, double s, double t, AG_XBB_NEWTON* run, int* err)
{
    int r = ag_x_bs_bs_newton(pp->B, pp->A, NEWTON_STEPS, pp->s0, pp->s1, pp->t0, pp->t1, s, t, pp->data->eps, run);
    if (run->err)
        *err = 1;
    return r;
}

int ag_x_seg_seg_transversal(AG_CCI_INTERVAL* a, AG_CCI_INTERVAL* b, AG_XBB_DATA* data, int* err)
{
    *err = 0;
    PIECE_PAIR pp;
    if (a->capsule->len < AG_EPS || b->capsule->len < AG_EPS || !piece_pair(a, b, data, &pp)) {
        *err = 1;
        return 0;
    }
    AG_XBB_NEWTON run;
    int r = run_from(&pp, (pp.s0 + pp.s1) / 2.0, (pp.t0 + pp.t1) / 2.0, &run, err);
    if (r && !add_point(data, &run, err))
        return 0;
    return r;
}

/* A converged side-by-side run lands strictly inside both pieces' widened
 * ranges and both segments' domains. */
static int accepted(const AG_XBB_NEWTON* run, const PIECE_PAIR* pp)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(pp->data->bsfA), *B = ag_bs_forms_nonhom(pp->data->bsfB);
    double a0 = *A->node0->t, a1 = *A->noden->t, b0 = *B->node0->t, b1 = *B->noden->t;
    return run->s != pp->s0 && run->s != pp->s1 && run->t != pp->t0 && run->t != pp->t1 && a0 < run->s && run->s < a1 &&
           b0 < run->t && run->t < b1;
}

int ag_x_seg_seg_parallel(AG_CCI_INTERVAL* a, AG_XBB_DATA* data, AG_CCI_INTERVAL* b, int* err)
{
    *err = 0;
    PIECE_PAIR pp;
    if (!piece_pair(a, b, data, &pp)) {
        *err = 1;
        return 0;
    }
    AG_XBB_NEWTON run;
    int r = run_from(&pp, (pp.s0 + pp.s1) / 2.0, (pp.t0 + pp.t1) / 2.0, &run, err);
    int have_first = 0;
    double s_first = 0.0, t_first = 0.0;
    if (r && accepted(&run, &pp)) {
        if (!add_point(data, &run, err))
            return 0;
        have_first = 1;
        s_first = run.s;
        t_first = run.t;
    }
    int alike = ag_v_dot(a->capsule->dir, b->capsule->dir, 3) > 0.0;
    double starts[2][2] = {{pp.s1, alike ? pp.t1 : pp.t0}, {pp.s0, alike ? pp.t0 : pp.t1}};
    for (int k = 0; k < 2; ++k) {
        r = run_from(&pp, starts[k][0], starts[k][1], &run, err);
        if (!r || !accepted(&run, &pp))
            continue;
        if (have_first && !(fabs(run.s - s_first) >= run.ds && fabs(run.t - t_first) >= run.dt))
            continue;
        if (!add_point(data, &run, err))
            return 0;
    }
    return r;
}

void ag_x_bs_seg_seg(AG_XBB_DATA* data, AG_CCI_INTERVAL* a, AG_CCI_INTERVAL* b, int* status)
{
    if (++data->pair_calls % HOOK_EVERY == 0 && ag_call_user_hook()) {
        *status = 4;
        return;
    }
    AG_SPLINE* A = ag_bs_forms_nonhom(data->bsfA);
    AG_SPLINE* B = ag_bs_forms_nonhom(data->bsfB);
    int kind = ag_x_seg_seg_classify(data->eps, A->dim, b->capsule, a->capsule);
    int err = 0;
    if (kind == 2) {
        /* The answer only tells whether the run converged; err says failure. */
        (void)ag_x_seg_seg_transversal(a, b, data, &err);
        if (err)
            *status = 1;
        return;
    }
    if (kind == 3) {
        /* The answer only tells whether the last run converged; err says failure. */
        (void)ag_x_seg_seg_parallel(a, data, b, &err);
        if (err)
            *status = 2;
        return;
    }
    if (kind == 0)
        return;
    if (fabs(a->t1 - a->t0) < MIN_PIECE && fabs(b->t1 - b->t0) < MIN_PIECE) {
        *status = 3;
        return;
    }
    int failed = 0;
    ag_cci_interval_split(a, A, &failed);
    if (!failed)
        ag_cci_interval_split(b, B, &failed);
    /* A split that ran out of memory half way leaves a child missing. */
    if (failed || !a->left || !a->right || !b->left || !b->right) {
        *status = 3;
        return;
    }
    AG_CCI_INTERVAL* as[2] = {a->left, a->right};
    AG_CCI_INTERVAL* bs[2] = {b->left, b->right};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            ag_x_bs_seg_seg(data, as[i], bs[j], status);
            if (*status == 4)
                return;
        }
}

/* A tree the forms cache does not hold goes back here. */
static void seg_free(AG_BS_FORMS* forms, AG_CCI_INTERVAL** ptree)
{
    if (*ptree && forms->segments != *ptree)
        ag_cci_interval_free(ptree);
}

void ag_x_bs_bs_search(AG_XBB_DATA* data, int* err)
{
    *err = 0;
    int e = 0;
    AG_CCI_INTERVAL* ta = ag_bs_forms_segments(data->bsfA, &e);
    AG_CCI_INTERVAL* tb = ta ? ag_bs_forms_segments(data->bsfB, &e) : NULL;
    if (!ta || !tb) {
        *err = 1;
        if (ta)
            seg_free(data->bsfA, &ta);
        return;
    }
    int status = 0;
    ag_x_bs_seg_seg(data, ta, tb, &status);
    if (status)
        *err = 2;
    seg_free(data->bsfA, &ta);
    seg_free(data->bsfB, &tb);
}
