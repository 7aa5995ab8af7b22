/* Where on a conic span, a spline or a curve a given point lies: conic
 * spans in closed form from the point's barycentric coordinates in the
 * control triangle, other spans through their straight or Bezier tests. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>
#include <string.h>

/* Values just below 0 by rounding count as 0. */
static double clip_rounding(double v) { return v < 0 && v > -10.0 * AG_EPS ? 0.0 : v; }

int ag_conic_pt_param(AG_SPLINE* bs, AG_CONIC_DATA* given, const double* P, double* t, double x, int* err)
{
    if (err)
        *err = bs->degree != 2;
    if (bs->degree != 2)
        return 0;
    AG_CONIC_DATA local;
    AG_CONIC_DATA* cd = given ? given : &local;
    if (!given)
        memset(&local, 0, sizeof local);
    /* The answer is cd->type, tested below: no conic takes the Bezier test. */
    if (!given || cd->bs != bs || cd->node != bs->node)
        (void)ag_bs_conic_data(bs, cd);
    double det = cd->det;
    if (cd->type == 0 || fabs(det) < cd->ff * cd->gg * sqrt(AG_EPS) || fabs(det) < 10.0 * AG_EPS)
        return ag_bez_pt_param(bs, P, t, x * x);
    int dim = cd->dim;
    double q[3] = {0, 0, 0};
    ag_v_sub(P, cd->P1, q, dim);
    /* Off the conic's plane on either side by more than the tolerance. */
    if (dim == 3 && fabs(ag_v_dot(q, cd->normal, 3)) > x)
        return 0;
    double qf = ag_v_dot(q, cd->f, 3), qg = ag_v_dot(q, cd->g, 3);
    double G = clip_rounding((qg * cd->fg - qf * cd->gg) / det);
    double I = clip_rounding((qf * cd->fg - qg * cd->ff) / det);
    double K = clip_rounding(1.0 - G - I);
    if (G < 0 || I < 0 || K < 0)
        return 0;
    if (fabs(G * I - K * K * cd->u) > x)
        return 0;
    double s;
    if (G >= 0.5)
        s = I == 0 ? 0.0 : sqrt(I * cd->w0) / (sqrt(G * cd->w2) + sqrt(I * cd->w0));
    else
        s = G == 0 ? 1.0 : 1.0 - sqrt(G * cd->w2) / (sqrt(I * cd->w0) + sqrt(G * cd->w2));
    double u = cd->t0 + s * (cd->t1 - cd->t0);
    if (fabs(u - cd->t0) <= AG_PARAM_TOL)
        u = cd->t0;
    else if (fabs(u - cd->t1) <= AG_PARAM_TOL)
        u = cd->t1;
    *t = u;
    return 1;
}

int ag_bs_span_hull_near(const double* P, double x2, AG_SPLINE* bs)
{
    int dim = bs->dim;
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM];
    AG_CNODE* q = bs->node ? bs->node : bs->node0;
    for (int i = 0; i <= bs->degree && q; ++i, q = q->next)
        for (int k = 0; k < dim; ++k) {
            double v = bs->rat == -1 ? q->Pw[k] / q->Pw[dim] : q->Pw[k];
            if (i == 0 || v < lo[k])
                lo[k] = v;
            if (i == 0 || v > hi[k])
                hi[k] = v;
        }
    AG_BOX box = {lo, hi};
    return ag_box_pt_near(&box, P, x2, dim);
}

/* A box or a span's segment not had: err 2, and nothing said of the
 * point. */
static int not_had(int* err)
{
    if (err)
        *err = 2;
    return 0;
}

/* One span as its own non-homogeneous spline, tested by its degree. */
static int span_test(AG_SPLINE* span, const double* P, double* t, double x, int* err)
{
    /* It answers its argument, which is not null here. */
    (void)ag_bs_to_nonhomogeneous(span);
    if (span->degree == 1)
        return ag_line_pt_param(span, P, t, x);
    if (span->degree == 2)
        return ag_conic_pt_param(span, NULL, P, t, x, err);
    return ag_bez_pt_param(span, P, t, x * x);
}

int ag_bs_pt_param(AG_SPLINE* bs, const double* P, double* t, double x, int* err)
{
    if (err)
        *err = 0;
    int dim = bs->dim;
    double x2 = x * x, X[AG_MAX_DIM];
    AG_BOX* box = ag_box(bs);
    if (!box)
        return not_had(err);
    if (!ag_box_pt_near(box, P, x2, dim))
        return 0;
    AG_CNODE* saved = bs->node;
    int found = 0, lost = 0;
    if (ag_eval_pt(*bs->node0->t, bs, X) >= 0 && ag_v_dist2(X, P, dim) <= x2) {
        *t = *bs->node0->t;
        found = 1;
    }
    for (AG_CNODE* q = bs->node0; !found && !lost && q && q != bs->noden && q->next; q = q->next) {
        if (*q->t == *q->next->t)
            continue;
        bs->node = q;
        if (!ag_bs_span_hull_near(P, x2, bs))
            continue;
        /* A span whose segment or box cannot be had is not ruled out. */
        AG_SPLINE* span = ag_bs_span_bezier(bs, NULL);
        if (!span) {
            lost = 1;
            continue;
        }
        AG_BOX* sbox = NULL;
        if (ag_eval_pt(*span->noden->t, span, X) >= 0 && ag_v_dist2(X, P, dim) <= x2) {
            *t = *span->noden->t;
            found = 1;
        } else if (!(sbox = ag_box(span))) {
            lost = 1;
        } else if (ag_box_pt_near(sbox, P, x2, dim)) {
            found = span_test(span, P, t, x, err);
        }
        ag_bs_release(&span);
    }
    if (lost)
        not_had(err);
    bs->node = saved;
    return found;
}

int ag_crv_pt_param(AG_CURVE* crv, const double* P, double* t, double x, int* err)
{
    if (err)
        *err = 0;
    AG_BOX* box = ag_box(crv);
    if (!box)
        return not_had(err);
    if (!ag_box_pt_near(box, P, x * x, crv->dim))
        return 0;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; bs && i < crv->nbs; ++i, bs = bs->next) {
        int e = 0;
        if (ag_bs_pt_param(bs, P, t, x, &e))
            return 1;
        if (e) {
            if (err)
                *err = e;
            return 0;
        }
    }
    return 0;
}
