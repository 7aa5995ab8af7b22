/* Tests on one or two splines: closure, clamped ends, single Bezier span,
 * tangent continuity at knots and joints, and knot comparisons. */
#include "geometry/curves/ag_spline_internal.h"

int ag_bs_end_clamped(const AG_SPLINE* bs, int end)
{
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    if (bs->degree == 1)
        return 1;
    const AG_CNODE* from = end ? bs->noden : bs->node0;
    int m = 0;
    for (const AG_CNODE* q = from; q && q->t == from->t; q = end ? q->next : q->prev)
        ++m;
    return m >= bs->degree;
}

int ag_bs_clamped(const AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return 0;
    return ag_bs_end_clamped(bs, 0) && ag_bs_end_clamped(bs, 1);
}

int ag_bs_is_bezier(const AG_SPLINE* bs)
{
    if (!bs || bs->spans != 1)
        return 0;
    if (bs->ctype == AG_BEZIER || bs->ctype == AG_BEZIER01)
        return 1;
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01)
        return 0;
    return ag_bs_clamped(bs);
}

/* Control points of a closed spline repeat one period of knots and points
 * across the seam. */
static int is_periodic(AG_SPLINE* bs, double pt, double dt2)
{
    int n = ag_bs_cv_size(bs);
    if (!ag_v_within2(bs->noden->Pw, bs->node0->Pw, dt2, n))
        return 0;
    double t0 = ag_knot(bs->node0), t1 = ag_knot(bs->noden);
    AG_CNODE *af = bs->noden->next, *bf = bs->node0->next;
    AG_CNODE *ab = bs->noden->prev, *bb = bs->node0->prev;
    for (; af; af = af->next, bf = bf->next, ab = ab->prev, bb = bb ? bb->prev : NULL) {
        if (!bf || !bb || !ab)
            return 0;
        if (fabs((ag_knot(af) - t1) - (ag_knot(bf) - t0)) > pt)
            return 0;
        if (fabs((ag_knot(bb) - t0) - (ag_knot(ab) - t1)) > pt)
            return 0;
        if (!ag_v_within2(af->Pw, bf->Pw, dt2, n))
            return 0;
    }
    return 1;
}

/* Whether the spline lies in one point: its box's diagonal, or, when the
 * box cannot be had for want of memory, its control points' spread. Power
 * forms and evaluator splines without a box count as one point, as they
 * always have: nothing here can bound them. */
static int in_one_point(AG_SPLINE* bs, int dim)
{
    AG_BOX* box = ag_bs_box(bs);
    if (box)
        return ag_v_dist(box->min, box->max, dim) < AG_DIST_TOL;
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01 || bs->ctype == AG_POWER_STD || dim > AG_MAX_DIM ||
        ag_bs_has_evaluator(bs) || !bs->node0)
        return 1;
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM], p[AG_MAX_DIM];
    for (const AG_CNODE* q = bs->node0; q; q = q->next) {
        if (bs->rat == -1 && q->Pw[dim] != 0.0)
            ag_v_scale(1.0 / q->Pw[dim], q->Pw, p, dim);
        else
            ag_v_copy(q->Pw, p, dim);
        for (int i = 0; i < dim; ++i) {
            lo[i] = q == bs->node0 || p[i] < lo[i] ? p[i] : lo[i];
            hi[i] = q == bs->node0 || p[i] > hi[i] ? p[i] : hi[i];
        }
    }
    return ag_v_dist(lo, hi, dim) < AG_DIST_TOL;
}

int ag_bs_closure(void* ob, double pt, double dt)
{
    int dim = ag_dim(ob);
    double d[2];
    if (dim < 1 || ag_domain(ob, d) != 0)
        return 0;
    AG_SPLINE* bs = ag_type(ob) == AG_SPLINE_ID ? ob : NULL;
    double dt2 = dt * dt;
    if (bs) {
        if (in_one_point(bs, dim))
            return 0;
        if (pt < 0)
            pt = 0;
        if (bs->degree >= 1 && is_periodic(bs, pt, dt2))
            return 2;
    }
    double l0[AG_MAX_DIM], l1[8];
    double *p0 = dim < AG_MAX_DIM ? l0 : ag_alloc_dbl(dim), *p1 = dim < 8 ? l1 : ag_alloc_dbl(dim);
    int form = bs ? bs->form : 0, result = 0;
    if (bs)
        bs->form = 0;
    if (p0 && p1 && ag_eval_pt(d[0], ob, p0) >= 0 && ag_eval_pt(d[1], ob, p1) >= 0)
        result = dt2 > 0 ? ag_v_within2(p0, p1, dt2, dim) : ag_v_equal(p0, p1, dim);
    if (bs)
        bs->form = form;
    if (p0 != l0)
        ag_free_dbl(&p0, dim);
    if (p1 != l1)
        ag_free_dbl(&p1, dim);
    return result ? 1 : 0;
}

int ag_bs_is_closed(AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    double d[2];
    int dim = bs->dim;
    if (ag_bs_domain(bs, d) != 0 || dim > AG_MAX_DIM)
        return 0;
    double a[AG_MAX_DIM], b[AG_MAX_DIM];
    int form = bs->form;
    bs->form = 0;
    int ok = ag_eval_pt(d[0], bs, a) >= 0 && ag_eval_pt(d[1], bs, b) >= 0;
    bs->form = form;
    return ok && ag_v_dist2(a, b, dim) <= ag_tol.dist2;
}

int ag_bs_g1_at_node(AG_SPLINE* bs, double cosine)
{
    if (!bs || !bs->node)
        return 1;
    AG_CNODE* node = bs->node;
    int result = ag_knot_mult(node) < bs->degree || ag_is_g1_at(bs, ag_knot(node), cosine);
    bs->node = node;
    return result;
}

int ag_bs_g1_joint(AG_SPLINE* a, AG_SPLINE* b)
{
    if (!a || !b || a->dim != b->dim || a->dim > AG_MAX_DIM)
        return 0;
    int dim = a->dim;
    double pa[AG_MAX_DIM], pb[AG_MAX_DIM], ta[AG_MAX_DIM], tb[AG_MAX_DIM];
    if (ag_bs_end_pt(a, 1, pa) < 0 || ag_bs_end_pt(b, 0, pb) < 0)
        return 0;
    if (ag_v_dist2(pa, pb, dim) > ag_tol.dist2)
        return 0;
    if (ag_bs_end_clamped(a, 1) && ag_bs_end_clamped(b, 0)) {
        AG_CNODE* before = ag_cnode_step(a->noden, a->degree - 2);
        double q[AG_MAX_DIM];
        const double* cv = before->Pw;
        if (a->rat == -1)
            ag_v_scale(1.0 / cv[dim], cv, q, dim);
        else
            ag_v_copy(cv, q, dim);
        ag_v_sub(pa, q, ta, dim);
        cv = b->node0->next->Pw;
        if (b->rat == -1)
            ag_v_scale(1.0 / cv[dim], cv, q, dim);
        else
            ag_v_copy(cv, q, dim);
        ag_v_sub(q, pa, tb, dim);
        if (!ag_v_unit(ta, dim) || !ag_v_unit(tb, dim))
            return 0;
    } else {
        double da[2], db[2];
        (void)ag_bs_domain(a, da); /* fails only for a null spline */
        (void)ag_bs_domain(b, db); /* fails only for a null spline */
        if (ag_eval_unit_tan_left(da[1], a, ta) < 0 || ag_eval_unit_tan(db[0], b, tb) < 0)
            return 0;
    }
    return ag_v_dot(ta, tb, dim) >= ag_tol.cos_angle;
}

int ag_bs_param_at_end(const AG_SPLINE* bs, double t)
{
    if (!bs)
        return -2;
    if (fabs(t - ag_knot(bs->node0)) <= AG_PARAM_TOL)
        return -1;
    if (fabs(t - ag_knot(bs->noden)) <= AG_PARAM_TOL)
        return 1;
    return 0;
}

int ag_bs_is_knot(double t, const AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    for (const AG_CNODE* q = bs->node0; q; q = q->next) {
        if (fabs(ag_knot(q) - t) <= AG_PARAM_TOL)
            return 1;
        if (ag_knot(q) >= t - AG_PARAM_TOL)
            break;
    }
    return 0;
}

int ag_bs_same_knots(const AG_SPLINE* a, const AG_SPLINE* b)
{
    if (!a || !b || a->degree != b->degree || a->spans != b->spans || a->rat != b->rat)
        return 0;
    for (const AG_CNODE *p = a->node0, *q = b->node0; p && q; p = p->next, q = q->next)
        if (fabs(ag_knot(p) - ag_knot(q)) > AG_PARAM_TOL)
            return 0;
    return 1;
}

int ag_bs_end_cvs_within(const AG_SPLINE* a, const AG_SPLINE* b, double d, int end_a, int end_b)
{
    if (!a || !b)
        return 0;
    const double* pa = end_a ? ag_bs_last_node(a)->Pw : a->node0->Pw;
    const double* pb = end_b ? ag_bs_last_node(b)->Pw : b->node0->Pw;
    return ag_v_within(pa, pb, d, a->dim);
}

int ag_bs_has_nonunit_weight(const AG_SPLINE* bs, double tol)
{
    if (!bs || bs->rat != 1)
        return 0;
    for (const AG_CNODE* q = bs->node0; q; q = q->next)
        if (fabs(q->Pw[bs->dim] - 1.0) > tol)
            return 1;
    return 0;
}
