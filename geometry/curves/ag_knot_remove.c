/* Knot removal within a tolerance: the inverse of one Boehm insertion step,
 * swept from the left, with the mismatch at the far end as the error; and
 * the fix-ups that keep a periodic spline periodic afterwards. */
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* Working rows hold a control point in homogeneous form: up to three
 * coordinates and a weight. */
enum { ROW = 4, MAX_DEGREE = 63 };

static AG_CNODE* run_start(AG_CNODE* node)
{
    while (node->prev && node->prev->t == node->t)
        node = node->prev;
    return node;
}

/* Stored form of a homogeneous working row (x, w) for rat 1. */
static void row_to_stored(const AG_SPLINE* bs, const double* row, double* out)
{
    int n = ag_bs_cv_size(bs);
    ag_v_copy(row, out, n);
    if (bs->rat == 1 && row[bs->dim] != 0.0)
        ag_v_scale(1.0 / row[bs->dim], row, out, bs->dim);
}

int ag_bs_remove_knot_err(AG_SPLINE* bs, double tol, int mode, double* err)
{
    if (err)
        *err = -1.0;
    if (!bs || !bs->node || !bs->node0 || !bs->noden)
        return 0;
    int p = bs->degree, dim = bs->dim, n = ag_bs_cv_size(bs);
    if (n > ROW || p > MAX_DEGREE)
        return 0;
    AG_CNODE* node = bs->node;
    if (node->t == bs->node0->t || node->t == bs->noden->t)
        return 0;
    double u = ag_knot(node);
    if (!(ag_knot(bs->node0) < u && u < ag_knot(bs->noden)))
        return 0;
    AG_CNODE* first = run_start(node);
    int m = ag_knot_mult(first);
    /* Q[r] are the stored points from the node m - 2 after the run's first;
   * R[r] the new points of the left sweep, R[0] = Q[0]. */
    int count = p - m + 3;
    double Q[MAX_DEGREE + 3][ROW], R[MAX_DEGREE + 3][ROW];
    AG_CNODE *q = ag_cnode_step(first, m - 2), *unaffected = NULL;
    for (int r = 0; r < count; ++r, q = q->next) {
        unaffected = q;
        ag_v_copy(q->Pw, Q[r], n);
        if (bs->rat == 1)
            ag_v_scale(Q[r][dim], Q[r], Q[r], dim);
    }
    ag_v_copy(Q[0], R[0], n);
    AG_CNODE *left = ag_cnode_step(first, m - 1 - p), *right = ag_cnode_step(first, m);
    for (int r = 1; r < count - 1; ++r, left = left->next, right = right->next) {
        double a = (u - ag_knot(left)) / (ag_knot(right) - ag_knot(left));
        ag_v_sub(Q[r], R[r - 1], R[r], n);
        ag_v_scale(1.0 / a, R[r], R[r], n);
        ag_v_add(R[r - 1], R[r], R[r], n);
        if (bs->rat && R[r][dim] < AG_EPS)
            return 0;
    }
    double last[ROW], stored[ROW];
    row_to_stored(bs, R[count - 2], last);
    ag_v_copy(unaffected->Pw, stored, n);
    double e = ag_v_dist_l1(last, stored, n);
    if (err)
        *err = e;
    if (mode == AG_REMOVE_TEST)
        return e <= tol;
    if (mode == AG_REMOVE_WITHIN_TOL && !(e <= tol))
        return 0;

    /* The run's first node goes; the p - 1 nodes that now follow it keep the
   * point arrays of the p nodes from it on, shifted by one, and the last
   * p - m of them receive the new points. */
    double* arrays[MAX_DEGREE + 1];
    q = first;
    for (int c = 0; c < p; ++c, q = q->next)
        arrays[c] = q->Pw;
    AG_CNODE* keep = m > 1 ? first->next : first->prev;
    AG_CNODE* after = first->next;
    first->Pw = NULL;
    ag_cnode_free(&first, n);
    q = after;
    for (int c = 0; c < p - 1; ++c, q = q->next) {
        q->Pw = arrays[c];
        if (c >= m - 1)
            row_to_stored(bs, R[c - m + 2], q->Pw);
    }
    ag_free_dbl(&arrays[p - 1], n);
    --bs->spans;
    while (keep->next && keep->next->t == keep->t && keep != bs->noden && keep->next != bs->noden)
        keep = keep->next;
    bs->node = keep;
    ag_attr_clear(&bs->attributes);
    if (bs->box)
        ag_bs_box_invalidate(bs);
    return 1;
}

int ag_bs_remove_knot_at_node(AG_SPLINE* bs, double tol, int mode)
{
    return ag_bs_remove_knot_err(bs, tol, mode, NULL);
}

int ag_bs_node_has_margin(const AG_SPLINE* bs)
{
    if (!bs || !bs->node || bs->spans < bs->degree)
        return 0;
    AG_CNODE* first = run_start(bs->node);
    int c = 1;
    for (const AG_CNODE* q = first->prev; q; q = q->prev)
        ++c;
    return c >= 2 * bs->degree && c <= bs->spans - bs->degree;
}

/* Gives the count nodes beyond dst0 (in direction dir) the knot values of
 * the nodes beyond src0 plus shift, shared exactly where the source's are;
 * the new doubles are the last of the *n in spare. */
static void copy_knot_pattern(AG_CNODE* dst0, const AG_CNODE* src0, int count, int dir, double shift,
                              double** spare, int* n)
{
    AG_CNODE* q = dst0;
    for (int j = 0; j < count && q; ++j) {
        q = dir > 0 ? q->next : q->prev;
        if (!q || !q->t || q->t == dst0->t)
            continue;
        double* d = q->t;
        for (AG_CNODE* r = q; r; r = dir > 0 ? r->next : r->prev)
            if (r->t == d)
                r->t = NULL;
        ag_dealloc((void**)&d, sizeof(double));
    }
    AG_CNODE* d = dst0;
    const AG_CNODE* s = src0;
    for (int j = 0; j < count; ++j) {
        AG_CNODE* dn = dir > 0 ? d->next : d->prev;
        const AG_CNODE* sn = dir > 0 ? s->next : s->prev;
        if (!dn || !sn)
            break;
        if (sn->t == s->t) {
            dn->t = d->t;
        } else {
            dn->t = spare[--*n];
            *dn->t = *sn->t + shift;
        }
        d = dn;
        s = sn;
    }
}

/* need doubles into spare, all or none: 0, or AG_BS_KNOTS_REFUSED (with
 * its report) when memory refuses one. */
static int spares_get(double** spare, int need)
{
    for (int k = 0; k < need; ++k)
        if (!(spare[k] = ag_alloc(sizeof(double)))) {
            while (k > 0)
                ag_dealloc((void**)&spare[--k], sizeof(double));
            ag_call_error_fn(AG_BS_KNOTS_ERR, 6, 904, 2, NULL);
            return AG_BS_KNOTS_REFUSED;
        }
    return 0;
}

static void spares_free(double** spare, int n)
{
    while (n > 0)
        ag_dealloc((void**)&spare[--n], sizeof(double));
}

/* The periodic knot pattern from spares that cover its need. */
static void periodic_knots_from(AG_SPLINE* bs, double** spare, int* n)
{
    double P = ag_knot(bs->noden) - ag_knot(bs->node0);
    copy_knot_pattern(bs->noden, bs->node0, bs->degree - 1, 1, P, spare, n);
    copy_knot_pattern(bs->node0, bs->noden, bs->degree - 1, -1, -P, spare, n);
}

/* The most doubles the periodic pattern of a spline of degree p can need:
 * one for each of the p - 1 nodes beyond either end. Had in full, they
 * cannot run short however the ends' runs are shared. */
static int periodic_need_bound(int p) { return p > 1 ? 2 * (p - 1) : 0; }

/* Whether the basis function of the point on `node` is non-zero near t. */
static int support_holds(const AG_CNODE* node, int p, double t, double tol)
{
    const AG_CNODE *lo = ag_cnode_step((AG_CNODE*)node, -p), *hi = node->next;
    return (!lo || ag_knot(lo) - tol < t) && (!hi || t < ag_knot(hi) + tol);
}

/* The periodic fix-up after a removal at t, from spares that cover the
 * knots' need. */
static void periodic_fill_from(AG_SPLINE* bs, double t, double** spare, int* n)
{
    double tol;
    (void)ag_get_knot_tol(&tol); /* a getter: always 0 */
    periodic_knots_from(bs, spare, n);
    int p = bs->degree, c = ag_bs_cv_size(bs);
    double a = ag_knot(bs->node0), b = ag_knot(bs->noden), P = b - a;
    while (t < a - tol && P > 0)
        t += P;
    while (t > b + tol && P > 0)
        t -= P;
    AG_CNODE *lo = bs->node0, *hi = bs->noden;
    for (int i = 0; i < p && lo && hi; ++i, lo = lo->next, hi = hi->next) {
        if (lo == hi)
            continue;
        if (support_holds(hi, p, t, tol) && !support_holds(lo, p, t, tol))
            ag_v_copy(hi->Pw, lo->Pw, c);
        else
            ag_v_copy(lo->Pw, hi->Pw, c);
    }
    ag_attr_clear(&bs->attributes);
    if (bs->box)
        ag_bs_box_invalidate(bs);
}

/* The knots beyond the ends made afresh, and with fill the wrapping points
 * after a removal at t, from doubles all had before the first changes. */
static int periodic_fixed(AG_SPLINE* bs, int fill, double t)
{
    if (!bs || !bs->node0 || !bs->noden || bs->degree > MAX_DEGREE)
        return 0;
    double* spare[2 * MAX_DEGREE];
    int n = periodic_need_bound(bs->degree);
    if (spares_get(spare, n) != 0)
        return AG_BS_KNOTS_REFUSED;
    if (fill)
        periodic_fill_from(bs, t, spare, &n);
    else
        periodic_knots_from(bs, spare, &n);
    spares_free(spare, n);
    return 1;
}

int ag_bs_periodic_knots(AG_SPLINE* bs) { return periodic_fixed(bs, 0, 0.0); }

int ag_bs_periodic_fill(AG_SPLINE* bs, double t) { return periodic_fixed(bs, 1, t); }

int ag_bs_remove_knot_periodic(AG_SPLINE* bs, double tol, int mode)
{
    if (!bs || !bs->node)
        return 0;
    /* Too few spans for the local sweep: a least-squares refit would be
   * needed, which this kernel does not offer; nothing is removed. */
    if (bs->spans < bs->degree)
        return 0;
    double u = ag_knot(bs->node);
    if (mode == AG_REMOVE_TEST)
        return ag_bs_remove_knot_at_node(bs, tol, mode);
    /* The knots the fix-up after the removal may need are had first, so a
     * refusal leaves the spline as it was rather than half fixed. */
    double* spare[2 * MAX_DEGREE];
    int n = periodic_need_bound(bs->degree);
    if (bs->degree > MAX_DEGREE || spares_get(spare, n) != 0)
        return bs->degree > MAX_DEGREE ? 0 : AG_BS_KNOTS_REFUSED;
    int r = ag_bs_remove_knot_at_node(bs, tol, mode);
    if (r)
        periodic_fill_from(bs, u, spare, &n);
    spares_free(spare, n);
    return r;
}

int ag_bs_remove_knot_tol(AG_SPLINE* bs, double tol, int mode)
{
    if (!bs || !bs->node)
        return 0;
    if (bs->form == 2 && mode != AG_REMOVE_TEST && !ag_bs_node_has_margin(bs)) {
        if (mode == AG_REMOVE_WITHIN_TOL && !ag_bs_remove_knot_at_node(bs, tol, AG_REMOVE_TEST))
            return 0;
        return ag_bs_remove_knot_periodic(bs, tol, AG_REMOVE_ALWAYS);
    }
    return ag_bs_remove_knot_at_node(bs, tol, mode);
}

int ag_bs_remove_knots(AG_SPLINE* bs, double tol)
{
    if (!bs || !bs->node0)
        return 0;
    int any = 0;
    AG_CNODE* q = bs->node0->next;
    while (q && q != bs->noden) {
        if (q->t == bs->node0->t || q->t == bs->noden->t) {
            q = q->next;
            continue;
        }
        bs->node = q;
        int r = ag_bs_remove_knot_tol(bs, tol, AG_REMOVE_WITHIN_TOL);
        if (r < 0) {
            bs->node = bs->node0;
            return r;
        }
        if (r) {
            any = 1;
            q = run_start(bs->node);
            if (q == bs->node0 || q->t == bs->node0->t)
                q = bs->node0->next;
        } else {
            AG_CNODE* r = q;
            while (r->next && r->next->t == q->t)
                r = r->next;
            q = r->next;
        }
    }
    bs->node = bs->node0;
    return any;
}
