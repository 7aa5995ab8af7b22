/* Making two splines compatible: one degree, one rationality, one domain
 * and one knot vector, each still describing its own curve. */
#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* The next distinct knot value after v, or the end knot. */
static double knot_after(const AG_SPLINE* bs, double v)
{
    for (const AG_CNODE* q = bs->node0; q != bs->noden; q = q->next)
        if (ag_knot(q) > v)
            return ag_knot(q);
    return ag_knot(bs->noden);
}

/* The interior node holding a knot within tol of v, or null. */
static AG_CNODE* interior_knot_near(const AG_SPLINE* bs, double v, double tol)
{
    for (AG_CNODE* q = bs->node0->next; q != bs->noden; q = q->next)
        if (q->t != bs->node0->t && fabs(ag_knot(q) - v) <= tol)
            return q;
    return NULL;
}

/* Copies of a and b into *ca and *cb; 0 (with neither) when memory is
 * refused. */
static int copy_pair(AG_SPLINE* a, AG_SPLINE* b, AG_SPLINE** ca, AG_SPLINE** cb)
{
    *ca = ag_bs_copy(a, NULL, NULL);
    *cb = *ca ? ag_bs_copy(b, NULL, NULL) : NULL;
    if (!*cb) {
        ag_free(ca);
        ag_call_error_fn(AG_BS_KNOTS_ERR, 7, 904, 2, NULL);
    }
    return *cb != NULL;
}

/* The edit made on the copies goes to a and b when it is whole (r 0); the
 * copies are freed either way. */
static int take_pair(int r, AG_SPLINE* a, AG_SPLINE* b, AG_SPLINE** ca, AG_SPLINE** cb)
{
    if (r == 0) {
        ag_bs_swap_nodes(a, *ca);
        ag_bs_swap_nodes(b, *cb);
    }
    ag_free(ca);
    ag_free(cb);
    return r;
}

/* The merge on a and b themselves: 0, or 2 when an insertion was refused
 * (the splines then partly merged, each still its own curve). */
static int merge_in_place(AG_SPLINE* a, AG_SPLINE* b, double tol)
{
    double sa = ag_knot(a->node0), ea = ag_knot(a->noden);
    double sb = ag_knot(b->node0), eb = ag_knot(b->noden);
    if (sa != sb || ea != eb) {
        ag_bs_knots_to_unit(a);
        ag_bs_knots_to_unit(b);
    }
    ea = ag_knot(a->noden);
    eb = ag_knot(b->noden);
    double ka = knot_after(a, ag_knot(a->node0)), kb = knot_after(b, ag_knot(b->node0));
    while (ka < ea || kb < eb) {
        if (kb - ka > tol) {
            if (ag_bs_insert_knot(ka, 1, b, 0.0) < 0)
                return 2;
            ka = knot_after(a, ka);
        } else if (ka - kb > tol) {
            if (ag_bs_insert_knot(kb, 1, a, 0.0) < 0)
                return 2;
            kb = knot_after(b, kb);
        } else {
            ka = knot_after(a, ka);
            kb = knot_after(b, kb);
        }
    }
    a->node = a->node0;
    b->node = b->node0;
    return 0;
}

static int merge_usable(const AG_SPLINE* a, const AG_SPLINE* b, double tol)
{
    return a && b && a->node0 && b->node0 && tol >= 0 && ag_knot(a->noden) > ag_knot(a->node0) &&
           ag_knot(b->noden) > ag_knot(b->node0);
}

int ag_bs_merge_knots(AG_SPLINE* a, AG_SPLINE* b, double tol)
{
    if (!merge_usable(a, b, tol))
        return 1;
    AG_SPLINE *ca, *cb;
    if (!copy_pair(a, b, &ca, &cb))
        return 2;
    return take_pair(merge_in_place(ca, cb, tol), a, b, &ca, &cb);
}

/* Raises the multiplicity of the knot near v in `to` towards that of the
 * matching knot of `from`; what the insertion answers. */
static int match_one(AG_SPLINE* to, const AG_CNODE* kt, int m_from)
{
    int m = ag_knot_mult(kt), target = m_from < to->degree ? m_from : to->degree;
    if (m < to->degree && m < target)
        return ag_bs_insert_knot_tol(ag_knot(kt), target, to);
    return 0;
}

/* The matching on a and b themselves: 0, or 2 when an insertion was
 * refused (the splines then partly matched). */
static int match_in_place(AG_SPLINE* a, AG_SPLINE* b, double tol)
{
    double v = ag_knot(a->node0);
    double end = ag_knot(a->noden);
    for (;;) {
        double ka = knot_after(a, v), kb = knot_after(b, v);
        double k = ka < kb ? ka : kb;
        if (k >= end)
            break;
        AG_CNODE *na = interior_knot_near(a, k, tol), *nb = interior_knot_near(b, k, tol);
        if (na && nb) {
            int ma = ag_knot_mult(na), mb = ag_knot_mult(nb);
            if ((ma < mb && match_one(a, na, mb) < 0) || (mb < ma && match_one(b, nb, ma) < 0))
                return 2;
            k = fmax(ag_knot(na), ag_knot(nb));
        }
        v = k;
    }
    a->node = a->node0;
    b->node = b->node0;
    return 0;
}

int ag_bs_match_mult(AG_SPLINE* a, AG_SPLINE* b, double tol)
{
    if (!a || !b || !a->node0 || !b->node0)
        return 1;
    AG_SPLINE *ca, *cb;
    if (!copy_pair(a, b, &ca, &cb))
        return 2;
    return take_pair(match_in_place(ca, cb, tol), a, b, &ca, &cb);
}

/* Next distinct knot node after the run of q, not beyond noden. */
static AG_CNODE* next_run(const AG_SPLINE* bs, AG_CNODE* q)
{
    while (q != bs->noden && q->next->t == q->t)
        q = q->next;
    return q == bs->noden ? q : q->next;
}

int ag_bs_snap_knots(AG_SPLINE* a, double ta, AG_SPLINE* b, double tb)
{
    if (!a || !b || !a->node0 || !b->node0)
        return 1;
    double d = ta + tb;
    if (d <= AG_EPS)
        return 0;
    AG_CNODE *qa = a->node0, *qb = b->node0;
    for (;;) {
        int end_a = qa->t == a->noden->t, end_b = qb->t == b->noden->t;
        double e = ag_knot(qa), f = ag_knot(qb);
        AG_CNODE *na = end_a ? qa : next_run(a, qa), *nb = end_b ? qb : next_run(b, qb);
        if (fabs(e - f) < d) {
            if (e > f && !end_b && ag_knot(nb) < e) {
                qb = nb;
            } else if (e < f && !end_a && ag_knot(na) < f) {
                qa = na;
            } else {
                double h = (tb / d) * e + (ta / d) * f;
                *qa->t = h;
                *qb->t = h;
                if (end_a || end_b)
                    break;
                qa = na;
                qb = nb;
            }
        } else if (!end_a && (end_b || fabs(ag_knot(nb) - e) > fabs(ag_knot(na) - f))) {
            qa = na;
        } else {
            if (end_b)
                break;
            qb = nb;
        }
    }
    ag_attr_clear(&a->attributes);
    ag_attr_clear(&b->attributes);
    return 0;
}

/* ag_bs_make_compatible on a and b themselves: 0, or 1 when memory ran
 * out midway. */
static int compatible_in_place(AG_SPLINE* a, double ta, AG_SPLINE* b, double tb)
{
    if (a->degree < b->degree && ag_bs_raise_degree_to(a, b->degree) != 0)
        return 1;
    if (b->degree < a->degree && ag_bs_raise_degree_to(b, a->degree) != 0)
        return 1;
    int ca = ag_bs_clamped(a), cb = ag_bs_clamped(b);
    if (ca && !cb && ag_bs_clamp_ends(b, 0) == AG_BS_CLAMP_REFUSED)
        return 1;
    if (cb && !ca && ag_bs_clamp_ends(a, 0) == AG_BS_CLAMP_REFUSED)
        return 1;
    if (a->rat || b->rat) {
        /* Answers only whether anything was scaled. */
        if (a->rat)
            (void)ag_bs_normalize_weights(a);
        if (b->rat)
            (void)ag_bs_normalize_weights(b);
        if (ag_bs_make_rational(a) < 0 || ag_bs_make_rational(b) < 0)
            return 1;
        if (!ag_bs_set_end_weights(a, 1.0, 1.0) || !ag_bs_set_end_weights(b, 1.0, 1.0))
            return 1;
    }
    double sa = ag_knot(a->node0), ea = ag_knot(a->noden);
    double sb = ag_knot(b->node0), eb = ag_knot(b->noden);
    double s = (sa + sb) / 2, e = (ea + eb) / 2;
    ag_bs_reparam(a, s, e);
    ag_bs_reparam(b, s, e);
    (void)ag_bs_snap_knots(a, ta * (e - s) / (ea - sa), b, tb * (e - s) / (eb - sb)); /* refuses null splines only */
    if (merge_usable(a, b, AG_PARAM_TOL) && merge_in_place(a, b, AG_PARAM_TOL) != 0)
        return 1;
    if (match_in_place(a, b, AG_PARAM_TOL) != 0)
        return 1;
    return 0;
}

int ag_bs_make_compatible(AG_SPLINE* a, double ta, AG_SPLINE* b, double tb)
{
    if (!a || !b || !a->node0 || !b->node0)
        return 1;
    /* Made on copies: a refusal midway leaves both splines as they were. */
    AG_SPLINE *wa, *wb;
    if (!copy_pair(a, b, &wa, &wb))
        return 1;
    if (take_pair(compatible_in_place(wa, ta, wb, tb), a, b, &wa, &wb) != 0)
        return 1;
    for (AG_SPLINE* bs = a;; bs = b) {
        ag_attr_clear(&bs->attributes);
        if (bs->box)
            ag_bs_box_invalidate(bs);
        if (bs == b)
            break;
    }
    return 0;
}

int ag_bs_make_compatible_tol(AG_SPLINE* a, AG_SPLINE* b)
{
    return ag_bs_make_compatible(a, AG_PARAM_TOL, b, AG_PARAM_TOL);
}

AG_SPLINE* ag_bs_ring_merge(AG_SPLINE* s)
{
    if (!s)
        return NULL;
    int degree = 0, dim = 0, rat = 0, uniform = 1;
    AG_SPLINE* bs = s;
    do {
        if (bs != s && (bs->degree != s->degree || bs->dim != s->dim || bs->rat != s->rat))
            uniform = 0;
        if (bs->degree > degree)
            degree = bs->degree;
        if (bs->dim > dim)
            dim = bs->dim;
        rat = rat || bs->rat;
        bs = bs->next;
    } while (bs != s);
    if (!uniform) {
        bs = s;
        do {
            while (bs->dim < dim)
                if (!ag_bs_add_coord(bs, 0.0))
                    return NULL;
            if (ag_bs_raise_degree_to(bs, degree) != 0)
                return NULL;
            if (rat && ag_bs_make_rational(ag_bs_to_nonhomogeneous(bs)) < 0)
                return NULL;
            bs = bs->next;
        } while (bs != s);
    }
    for (bs = s->next; bs != s; bs = bs->next)
        ag_bs_set_start_param(ag_knot(bs->prev->noden), bs);
    double* e = ag_alloc_dbl(2 * dim);
    if (!e)
        return NULL;
    for (bs = s; bs->next != s;) {
        AG_SPLINE* succ = bs->next;
        /* An end that cannot be read is taken as a gap: the pieces stay
         * apart, never joined on points not written. */
        if (ag_bs_end_pt(bs, 1, e) == 0 && ag_bs_end_pt(succ, 0, e + dim) == 0 &&
            ag_v_dist(e, e + dim, dim) <= ag_tol.dist) {
            if (ag_bs_clamp_ends(bs, 1) == AG_BS_CLAMP_REFUSED || ag_bs_clamp_ends(succ, -1) == AG_BS_CLAMP_REFUSED) {
                ag_free_dbl(&e, 2 * dim);
                return NULL;
            }
            int joined = ag_bs_join_form(bs, &succ);
            if (joined == AG_BS_JOIN_REFUSED) {
                ag_free_dbl(&e, 2 * dim);
                return NULL;
            }
            if (joined <= 0)
                bs = bs->next;
        } else {
            bs = succ;
        }
    }
    bs = s;
    do {
        if (ag_bs_normalize_params(bs, 0, 1, 0, ag_tol.param) != 0) {
            ag_free_dbl(&e, 2 * dim);
            return NULL;
        }
        /* A simplification only: a refusal (reported) leaves it whole. */
        (void)ag_bs_remove_knots(bs, ag_tol.param);
        bs = bs->next;
    } while (bs != s);
    AG_SPLINE* last = s->prev;
    double *first_cv = s->node0->Pw, *last_cv = ag_bs_last_cv(last);
    if (ag_v_dist(first_cv, last_cv, dim) <= ag_tol.dist)
        ag_v_copy(first_cv, last_cv, dim);
    ag_free_dbl(&e, 2 * dim);
    bs = s;
    do {
        bs->form = -2;
        (void)ag_bs_set_ctype(bs); /* answers the type it set */
        bs = bs->next;
    } while (bs != s);
    return s;
}
