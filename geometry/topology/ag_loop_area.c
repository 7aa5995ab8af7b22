/* Signed area of 2D curves and the turning sense of a boundary loop in
 * parameter space, by the trapezoid sum over points of the loop. */
#include "geometry/topology/ag_topo_internal.h"

typedef struct area_sum {
    double sum;
    double prev[2];
    int started;
} area_sum;

static void add_point(area_sum* a, const double* p)
{
    if (a->started)
        a->sum += (a->prev[1] + p[1]) * (a->prev[0] - p[0]);
    a->prev[0] = p[0];
    a->prev[1] = p[1];
    a->started = 1;
}

/* Evaluation works on the spline's current span, so every point is taken
 * with the span that holds it made current. */
static int span_point(AG_SPLINE* bs, AG_CNODE* span, double t, double* P)
{
    bs->node = span;
    return ag_bs_eval_pt(t, bs, P);
}

/* The last span of nonzero length, whose end is the domain's end. */
static AG_CNODE* last_span(AG_SPLINE* bs)
{
    AG_CNODE* last = bs->node0;
    for (AG_CNODE* nd = bs->node0; nd && nd != bs->noden && nd->next; nd = nd->next)
        if (nd->t != nd->next->t)
            last = nd;
    return last;
}

/* The control polygon between the true end points: every control point
 * but the first and the last (the list's last node) in between. */
static int polygon_points(AG_SPLINE* bs, area_sum* a)
{
    double P[2];
    int r = span_point(bs, bs->node0, *bs->node0->t, P);
    if (r == 0) {
        add_point(a, P);
        for (AG_CNODE* nd = bs->node0->next; nd && nd->next; nd = nd->next) {
            double w = bs->rat == -1 ? nd->Pw[bs->dim] : 1.0;
            if (!(w > 0.0)) {
                r = -1;
                break;
            }
            double Q[2] = {nd->Pw[0] / w, nd->Pw[1] / w};
            add_point(a, Q);
        }
    }
    if (r == 0 && (r = span_point(bs, last_span(bs), *bs->noden->t, P)) == 0)
        add_point(a, P);
    return r == 0 ? 0 : -1;
}

static int sampled_points(AG_SPLINE* bs, int m, area_sum* a)
{
    double P[2];
    if (span_point(bs, bs->node0, *bs->node0->t, P) != 0)
        return -1;
    add_point(a, P);
    for (AG_CNODE* nd = bs->node0; nd && nd != bs->noden && nd->next; nd = nd->next) {
        double ta = *nd->t, tb = *nd->next->t;
        if (nd->t == nd->next->t || !(tb > ta))
            continue;
        for (int j = 1; j <= m; ++j) {
            if (span_point(bs, nd, ta + j * (tb - ta) / m, P) != 0)
                return -1;
            add_point(a, P);
        }
    }
    return 0;
}

double ag_crv_signed_area(AG_CURVE* crv, int k, int* failed)
{
    int dummy;
    if (!failed)
        failed = &dummy;
    *failed = 0;
    if (!crv || ag_type(crv) != AG_CURVE_ID || !crv->bs0) {
        *failed = 1;
        return 0.0;
    }
    area_sum a = {0.0, {0.0, 0.0}, 0};
    int spans = k > 0 ? ag_crv_n_spans(crv) : 0;
    int m = spans > 0 ? k / spans + 1 : 1;
    if (m > k)
        m = k;
    AG_SPLINE* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next) {
        if (!bs || ag_dim(bs) < 2) {
            *failed = 1;
            return 0.0;
        }
        AG_CNODE* keep = bs->node;
        int r = k == 0 ? polygon_points(bs, &a) : sampled_points(bs, m, &a);
        bs->node = keep;
        if (r != 0) {
            *failed = 1;
            return 0.0;
        }
    }
    return 0.5 * a.sum;
}

int ag_bnd_orientation(AG_BOUNDARY* bnd, int k)
{
    if (!bnd || !bnd->te0)
        return 0;
    double sum = 0.0;
    AG_TEDGE* te = bnd->te0;
    do {
        int failed = 0;
        double area = ag_crv_signed_area(te->pedge, k, &failed);
        if (failed)
            return 0;
        sum += area;
        te = te->next;
    } while (te && te != bnd->te0);
    return sum > 1e-10 ? 1 : sum < -1e-10 ? -1 : 0;
}

int ag_bnd_orientation2(AG_BOUNDARY* bnd) { return ag_bnd_orientation(bnd, 2); }
