/* Knot insertion (open and periodic), knot runs, end clamping, degenerate
 * ends and excess multiplicity, end points, the cached form and the shape
 * classification of a spline. */
#include "geometry/curves/ag_spline_internal.h"

int ag_knot_mult(const AG_CNODE* node)
{
    if (!node || !node->t)
        return 0;
    int m = 1;
    for (const AG_CNODE* q = node->prev; q && q->t == node->t; q = q->prev)
        ++m;
    for (const AG_CNODE* q = node->next; q && q->t == node->t; q = q->next)
        ++m;
    return m;
}

void ag_cnode_split_knot_run(AG_CNODE* node)
{
    if (!node || !node->next || node->next->t != node->t)
        return;
    double* old = node->t;
    AG_CNODE* q = node->next;
    ag_cnode_set_knot(q, *old);
    for (AG_CNODE* r = q->next; r && r->t == old; r = r->next)
        r->t = q->t;
}

void ag_cnode_join_knot_run(AG_CNODE* node)
{
    if (!node || !node->next || node->next->t == node->t)
        return;
    double* old = node->next->t;
    ag_cnode_free_knot(node->next);
    for (AG_CNODE* r = node->next; r && (r->t == old || r->t == NULL); r = r->next)
        r->t = node->t;
}

void ag_bs_share_knot_run(AG_CNODE* from, int dir)
{
    double* keep = from->t;
    AG_CNODE* q = dir > 0 ? from->next : from->prev;
    while (q) {
        AG_CNODE* after = dir > 0 ? q->next : q->prev;
        if (q->t != keep && !(after && after->t == q->t))
            ag_cnode_free_knot(q);
        q->t = keep;
        q = after;
    }
}

void ag_bs_geometry_changed(AG_SPLINE* bs)
{
    if (bs->box)
        ag_bs_box_invalidate(bs);
    bs->form = -2;
}

int ag_bs_knots_to_array(const AG_SPLINE* bs, double* array)
{
    if (!bs || !array)
        return -1;
    double* out = array + 1 - bs->degree;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        *out++ = ag_knot(q);
    return 0;
}

/* Places the spline's node on the span whose end is the insertion knot and
 * returns the knot's multiplicity there after snapping within tol. */
static int locate_insertion(double* t, AG_SPLINE* bs, double tol)
{
    (void)ag_bs_find_span(*t, bs); /* outside the domain: the end span nearest */
    AG_CNODE* q = bs->node;
    if (*t - ag_knot(q) <= tol) {
        *t = ag_knot(q);
        while (q->prev && ag_knot(q->prev) == *t)
            q = q->prev;
        bs->node = q->prev;
    } else if (ag_knot(q->next) - *t > tol) {
        return 0;
    } else {
        *t = ag_knot(q->next);
    }
    int s = 0;
    for (AG_CNODE* r = bs->node->next; r && ag_knot(r) == *t; r = r->next)
        ++s;
    return s;
}

/* Reports a refused insertion through the error hook; the insertion then
 * answers AG_BS_INSERT_REFUSED with the spline as it was. */
static int report(int r, int detail)
{
    if (r < 0)
        ag_call_error_fn(AG_BS_INSERT_ERR, detail, 904, 2, NULL);
    return r;
}

static void free_spares(AG_CNODE* chain, int n)
{
    while (chain) {
        AG_CNODE* next = chain->next;
        if (chain->Pw)
            ag_cnode_free_cv(chain, n);
        ag_dealloc((void**)&chain, sizeof *chain);
        chain = next;
    }
}

/* r nodes for `knot`, chained through next and each with a control point
 * array of n doubles, or null with nothing kept when memory is refused.
 * They are all made before the spline changes: an insertion is whole or
 * not made at all. */
static AG_CNODE* spare_nodes(int r, int n, double* knot)
{
    AG_CNODE* chain = NULL;
    for (int i = 0; i < r; ++i) {
        AG_CNODE* x = ag_cnode_new(NULL, NULL, NULL, knot);
        if (x) {
            x->next = chain;
            chain = x;
            ag_cnode_set_cv(x, n, NULL);
        }
        if (!x || !x->Pw) {
            free_spares(chain, n);
            return NULL;
        }
    }
    return chain;
}

/* The first spare node, linked in after `last`. */
static AG_CNODE* link_spare(AG_CNODE* last, AG_CNODE** spares)
{
    AG_CNODE* x = *spares;
    *spares = x->next;
    x->prev = last;
    x->next = last->next;
    if (x->next)
        x->next->prev = x;
    last->next = x;
    return x;
}

/* One Boehm step: the node x, just linked after the run ending at its
 * predecessor, takes that node's control point, then p - s control points
 * from x on are blended with their successors for knot t. */
static void boehm_step(AG_SPLINE* bs, AG_CNODE* x, double t, int s)
{
    int n = ag_bs_cv_size(bs), dim = bs->dim, p = bs->degree;
    ag_v_copy(x->prev->Pw, x->Pw, n);
    AG_CNODE* q = x;
    for (int j = 0; j < p - s && q->next; ++j, q = q->next) {
        double left = ag_knot(ag_cnode_step(q, -p)), right = ag_knot(q->next);
        double a = (t - left) / (right - left);
        const double* succ = q->next->Pw;
        if (bs->rat == 1) {
            double W = (1.0 - a) * q->Pw[dim] + a * succ[dim];
            double e = a * succ[dim] / W;
            ag_v_lin_comb(1.0 - e, q->Pw, e, succ, q->Pw, dim);
            q->Pw[dim] = W;
        } else {
            ag_v_lin_comb(1.0 - a, q->Pw, a, succ, q->Pw, n);
        }
    }
}

/* The knot double new nodes at t share: that of the s nodes already at t
 * (last is the final one), or a fresh one when there are none. */
static double* run_knot(AG_CNODE* last, int s, double t)
{
    if (s > 0)
        return last->t;
    double* knot = ag_alloc(sizeof(double));
    if (knot)
        *knot = t;
    return knot;
}

/* The r nodes of an insertion at t after the s nodes already there, made
 * before anything changes; null, with nothing kept, when memory is
 * refused. *knot is the double the nodes share. */
static AG_CNODE* insertion_nodes(AG_SPLINE* bs, double t, int s, int r, double** knot)
{
    AG_CNODE* last = ag_cnode_step(bs->node, s);
    *knot = run_knot(last, s, t);
    if (!*knot)
        return NULL;
    AG_CNODE* spares = spare_nodes(r, ag_bs_cv_size(bs), *knot);
    if (!spares && s == 0)
        ag_dealloc((void**)knot, sizeof(double));
    return spares;
}

static int insert_open(double t, int k, AG_SPLINE* bs, double tol)
{
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    if (t - ag_knot(bs->node0) < tol || ag_knot(bs->noden) - t < tol)
        return 0;
    int s = locate_insertion(&t, bs, tol);
    int r = k - s;
    if (s + r > bs->degree + 1)
        r = bs->degree + 1 - s;
    if (r <= 0)
        return 0;
    double* knot = NULL;
    AG_CNODE* spares = insertion_nodes(bs, t, s, r, &knot);
    if (!spares)
        return AG_BS_INSERT_REFUSED;
    AG_CNODE* last = ag_cnode_step(bs->node, s);
    for (int j = 0; j < r; ++j, ++s) {
        last = link_spare(last, &spares);
        boehm_step(bs, last, t, s);
    }
    bs->spans += r;
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return r;
}

int ag_bs_insert_knot_open(double t, int k, AG_SPLINE* bs, double tol)
{
    return report(insert_open(t, k, bs, tol), 1);
}

int ag_bs_add_knot_nodes(double t, int k, AG_SPLINE* bs)
{
    const double tol = AG_PARAM_TOL;
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    if (t - ag_knot(bs->node0) < tol || ag_knot(bs->noden) - t < tol)
        return 0;
    int s = locate_insertion(&t, bs, tol);
    int r = k - s;
    if (r <= 0)
        return 0;
    double* knot = NULL;
    AG_CNODE* spares = insertion_nodes(bs, t, s, r, &knot);
    if (!spares)
        return report(AG_BS_INSERT_REFUSED, 3);
    for (AG_CNODE* last = ag_cnode_step(bs->node, s); spares;)
        last = link_spare(last, &spares);
    bs->spans += r;
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return r;
}

/* Knot values of the extended periodic sequence: index m counts nodes from
 * node0, the values beyond one period are shifted copies. */
static double periodic_knot(const double* K, int s, double P, int m)
{
    int shift = 0;
    while (m < 0) {
        m += s;
        --shift;
    }
    while (m > s) {
        m -= s;
        ++shift;
    }
    return K[m] + shift * P;
}

/* Three periods of a periodic spline unrolled into an open one, or null
 * when memory is refused. */
static AG_SPLINE* unrolled(AG_SPLINE* bs)
{
    int p = bs->degree, s = bs->spans, n = ag_bs_cv_size(bs);
    double a = ag_knot(bs->node0), P = ag_knot(bs->noden) - a;
    int S = 3 * s, count = S + 2 * p - 1, N = S + p;
    double* K = ag_alloc_dbl(s + 1);
    double* knots = ag_alloc_dbl(count);
    double* cps = ag_alloc_dbl(N * n);
    double** unique = ag_alloc(sizeof(double*) * (size_t)s);
    AG_SPLINE* ext = NULL;
    if (K && knots && cps && unique) {
        AG_CNODE* q = bs->node0;
        for (int m = 0; m <= s; ++m, q = q->next) {
            K[m] = ag_knot(q);
            if (m < s)
                unique[m] = q->Pw;
        }
        for (int i = 0; i < count; ++i)
            knots[i] = periodic_knot(K, s, P, i - s - (p - 1));
        for (int j = 0; j < N; ++j)
            ag_v_copy(unique[j % s], cps + (size_t)j * n, n);
        int err;
        ext = ag_bs_build(p, S, knots, n, cps, bs->dim, bs->rat != 0, &err);
        if (ext)
            ext->rat = bs->rat;
    }
    ag_free_dbl(&K, s + 1);
    ag_free_dbl(&knots, count);
    ag_free_dbl(&cps, N * n);
    ag_dealloc((void**)&unique, sizeof(double*) * (size_t)s);
    return ext;
}

/* One period of an unrolled spline from its node `start` on as a spline
 * like bs, or null when memory is refused. */
static AG_SPLINE* one_period(AG_CNODE* start, int spans, const AG_SPLINE* bs)
{
    int p = bs->degree, n = ag_bs_cv_size(bs);
    AG_SPLINE* res = ag_bs_alloc(bs->dim, NULL, NULL, bs->ctype, p, spans, bs->rat, bs->form);
    if (!res)
        return NULL;
    AG_CNODE *src = ag_cnode_step(start, -(p - 1)), *dst = ag_bs_first_node(res);
    AG_CNODE *sprev = NULL, *dprev = NULL;
    for (; dst; sprev = src, dprev = dst, src = src->next, dst = dst->next) {
        if (sprev && sprev->t == src->t) {
            dst->t = dprev->t;
        } else {
            ag_cnode_set_knot(dst, ag_knot(src));
            if (!dst->t) {
                ag_bs_free((void**)&res);
                return NULL;
            }
        }
        if (dst->Pw)
            ag_v_copy(src->Pw, dst->Pw, n);
    }
    return res;
}

static int insert_periodic(double t, int k, AG_SPLINE* bs, double tol)
{
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    int p = bs->degree, s = bs->spans;
    AG_CNODE *lo = ag_cnode_step(bs->node0, p - 1), *hi = ag_cnode_step(bs->noden, -(p - 1));
    if (lo && hi && ag_knot(lo) < t && t < ag_knot(hi))
        return insert_open(t, k, bs, tol);
    /* Unroll three periods into an open spline, insert the knot and its
   * images there, and take the middle period back. */
    double a = ag_knot(bs->node0), b = ag_knot(bs->noden), P = b - a;
    while (t < a)
        t += P;
    while (t > b)
        t -= P;
    AG_SPLINE* ext = unrolled(bs);
    if (!ext)
        return AG_BS_INSERT_REFUSED;
    int r = insert_open(t, k, ext, tol);
    if (r > 0 && (insert_open(t + P, k, ext, tol) < 0 || insert_open(t - P, k, ext, tol) < 0))
        r = AG_BS_INSERT_REFUSED;
    if (r > 0) {
        /* The new start node: the last node of the run holding the old start. */
        AG_CNODE* start = ext->node0;
        while (!(ag_knot(start) == a && start->next->t != start->t))
            start = start->next;
        AG_SPLINE* res = one_period(start, s + r, bs);
        if (res) {
            AG_BOX* box = bs->box;
            bs->box = NULL;
            ag_bs_replace(bs, &res);
            bs->box = box;
            if (bs->box)
                ag_bs_box_invalidate(bs);
            (void)ag_bs_find_span(t - AG_PARAM_TOL, bs); /* outside the domain: the end span nearest */
        } else {
            r = AG_BS_INSERT_REFUSED;
        }
    }
    ag_free(&ext);
    return r;
}

int ag_bs_insert_knot_periodic(double t, int k, AG_SPLINE* bs, double tol)
{
    return report(insert_periodic(t, k, bs, tol), 2);
}

int ag_bs_insert_knot(double t, int k, AG_SPLINE* bs, double tol)
{
    if (!bs)
        return 0;
    int periodic = ag_bs_closure(bs, AG_PARAM_TOL, AG_DIST_TOL) == 2;
    int r = periodic ? insert_periodic(t, k, bs, tol) : insert_open(t, k, bs, tol);
    if (r >= 0 && ag_knot(bs->node0) <= t && t <= ag_knot(bs->noden)) {
        AG_CNODE* q = bs->node0;
        while (q->next != bs->noden && ag_knot(q->next) <= t)
            q = q->next;
        bs->node = q;
    }
    if (r > 0 && (bs->ctype == AG_BEZIER || bs->ctype == AG_BEZIER01))
        bs->ctype = 0;
    return report(r, periodic ? 2 : 1);
}

int ag_bs_insert_knot_tol(double t, int k, AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    AG_CNODE* node = bs->node;
    int periodic = ag_bs_closure(bs, AG_PARAM_TOL, AG_DIST_TOL) == 2;
    int r = periodic ? insert_periodic(t, k, bs, AG_PARAM_TOL) : insert_open(t, k, bs, AG_PARAM_TOL);
    if (r <= 0)
        bs->node = node;
    return report(r, periodic ? 2 : 1);
}

/* Length of the run of `node`'s knot counted in one direction. */
static int run_length(const AG_CNODE* node, int dir)
{
    int m = 0;
    for (const AG_CNODE* q = node; q && q->t == node->t; q = dir > 0 ? q->next : q->prev)
        ++m;
    return m;
}

int ag_bs_clamp_ends(AG_SPLINE* bs, int end)
{
    if (!bs || end < -1 || end > 1 || bs->degree <= 0 || !bs->node0)
        return 1;
    int p = bs->degree;
    int fix_start = 0, fix_end = 0;
    if (end <= 0) {
        int m = run_length(bs->node0, -1);
        if (m > p || (m < p && ag_knot(bs->node0->next) - AG_PARAM_TOL <= ag_knot(bs->node0)))
            return 2;
        fix_start = m < p;
    }
    if (end >= 0) {
        int m = run_length(bs->noden, 1);
        if (m > p || (m < p && ag_knot(bs->noden) - AG_PARAM_TOL <= ag_knot(bs->noden->prev)))
            return 3;
        fix_end = m < p;
    }
    if ((fix_start || fix_end) && ag_bs_reend(bs, fix_start | fix_end << 1, ag_knot(bs->node0), ag_knot(bs->noden)) < 0)
        return AG_BS_CLAMP_REFUSED;
    if ((fix_start || fix_end) && bs->form == 2)
        bs->form = 1;
    return 0;
}

int ag_bs_trim_degenerate_ends(AG_SPLINE* bs)
{
    if (!bs || !bs->node0)
        return -1;
    if (ag_knot(bs->node0) == ag_knot(bs->noden))
        return -1;
    int n = ag_bs_cv_size(bs), removed = 0;
    while (ag_knot(bs->node0) == ag_knot(bs->node0->next)) {
        AG_CNODE* first = ag_bs_first_node(bs);
        bs->node0 = bs->node0->next;
        ag_cnode_free(&first, n);
        --bs->spans;
        ++removed;
    }
    while (ag_knot(bs->noden) == ag_knot(bs->noden->prev)) {
        AG_CNODE* last = ag_bs_last_node(bs);
        bs->noden = bs->noden->prev;
        ag_cnode_free(&last, n);
        --bs->spans;
        ++removed;
    }
    bs->node = bs->node0;
    return removed;
}

int ag_bs_remove_excess_knots(AG_SPLINE* bs)
{
    int removed = ag_bs_trim_degenerate_ends(bs);
    if (removed < 0)
        return -1;
    int n = ag_bs_cv_size(bs), run = 1;
    for (AG_CNODE* q = bs->node0->next; q && q != bs->noden;) {
        AG_CNODE* next = q->next;
        run = ag_knot(q) == ag_knot(q->prev) ? run + 1 : 1;
        if (run > bs->degree) {
            if (bs->node == q)
                bs->node = q->prev;
            ag_cnode_free(&q, n);
            --bs->spans;
            ++removed;
            --run;
        }
        q = next;
    }
    return removed;
}

int ag_bs_end_pt(AG_SPLINE* bs, int end, double* P)
{
    if (!bs)
        return 0;
    int dim = bs->dim;
    if (ag_bs_end_clamped(bs, end)) {
        const double* cv = end ? ag_bs_last_cv(bs) : bs->node0->Pw;
        if (bs->rat == -1)
            ag_v_scale(1.0 / cv[dim], cv, P, dim);
        else
            ag_v_copy(cv, P, dim);
        return 0;
    }
    bs->node = end ? bs->noden->prev : bs->node0;
    int r = ag_bs_eval_pt(end ? ag_knot(bs->noden) : ag_knot(bs->node0), bs, P);
    return r < 0 ? r : 0;
}

int ag_bs_form(AG_SPLINE* bs)
{
    if (!bs)
        return -2;
    if (bs->form == -2)
        (void)ag_bs_compute_form(bs); /* sets bs->form, answered below */
    return bs->form;
}

void ag_bs_form_reset(AG_SPLINE* bs)
{
    if (bs)
        bs->form = -2;
}
void ag_bs_set_form(AG_SPLINE* bs, int form)
{
    if (bs)
        bs->form = form;
}

int ag_bs_compute_form(AG_SPLINE* bs)
{
    if (!bs)
        return -2;
    int evaluator = ag_attr_get(&bs->attributes, AG_ATTR_BS_EVALUATOR) != NULL;
    if (ag_bs_is_bezier(bs) && bs->degree <= 2 && !evaluator) {
        bs->form = 0;
        return 0;
    }
    if (bs->form != -2)
        return bs->form;
    double ptol = AG_PARAM_TOL, dtol = AG_DIST_TOL;
    /* A box that cannot be had leaves the tolerances unscaled. */
    AG_BOX* box = bs->box ? ag_bs_box(bs) : NULL;
    if (box) {
        double d = ag_v_dist(box->min, box->max, bs->dim);
        if (d < AG_DIST_TOL) {
            bs->form = 0;
            return 0;
        }
        dtol = fmax(d < 1.0 ? AG_DIST_TOL * d : AG_DIST_TOL, ag_tol.eps);
        double L = ag_knot(bs->noden) - ag_knot(bs->node0);
        ptol = fmax(L < 1.0 ? AG_PARAM_TOL * L : AG_PARAM_TOL, ag_tol.eps);
    }
    bs->form = ag_bs_closure(bs, ptol, dtol);
    return bs->form;
}

int ag_bs_classify_type(AG_SPLINE* bs)
{
    if (!bs)
        return 0;
    if (ag_attr_get(&bs->attributes, AG_ATTR_BS_EVALUATOR))
        return bs->ctype;
    int type = 0;
    if (bs->degree == 1 && bs->spans == 1) {
        type = AG_LINE;
    } else if (bs->degree == 2 && bs->spans == 1) {
        if (!bs->rat) {
            type = AG_PARABOLA;
        } else {
            int dim = bs->dim;
            double w0 = bs->node0->Pw[dim], w1 = bs->node0->next->Pw[dim], w2 = bs->node0->next->next->Pw[dim];
            if (w1 * w1 > ag_tol.eps * ag_tol.eps) {
                double k = w0 * w2 / (w1 * w1);
                type = fabs(k - 1.0) < 1e-20 ? AG_PARABOLA : k > 1.0 ? AG_ELLIPSE : AG_HYPERBOLA;
            }
        }
    }
    bs->ctype = type;
    return type;
}
