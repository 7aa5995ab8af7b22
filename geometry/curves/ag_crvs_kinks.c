/* Splitting every curve of a curve list where its tangent turns: at the
 * interior knots of its splines and at the joints between splines. The
 * pieces go into new links after the curve they came from. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Tangents that turn back on themselves are a kink too, not a parallel pair. */
static int turns(const double* right, const double* left, int dim) { return ag_v_is_parallel(right, left, dim) <= 0; }

/* A tangent that cannot be evaluated counts as a kink, so the curve is split there. */
static int kink_at(void* ob, double t, int dim)
{
    if (dim < 1 || dim > AG_MAX_DIM)
        return 0;
    double right[AG_MAX_DIM], left[AG_MAX_DIM];
    int r = ag_eval_unit_tan(t, ob, right);
    if (r == 0)
        return 0; /* degenerate right tangent: no kink */
    if (r < 0)
        return 1;
    if (ag_eval_unit_tan_left(t, ob, left) < 0)
        return 1;
    return turns(right, left, dim);
}

/* Tests the knot at bs->node and writes t just when it is a kink. The node is put back because
   evaluation can move it. */
int ag_bs_kink_at_node(AG_SPLINE* bs, double* t)
{
    if (!bs || !bs->node || !bs->node->t)
        return 0;
    double u = ag_knot(bs->node);
    AG_CNODE* keep = bs->node;
    int kink = kink_at(bs, u, bs->dim);
    bs->node = keep;
    if (kink)
        *t = u;
    return kink;
}

/* Evaluates on the curve, not the spline, so that the right tangent comes from the next spline and
   the left one from this. That moves crv->bs, hence the restore. */
int ag_crv_kink_at_bs_end(AG_CURVE* crv, double* t)
{
    if (!crv || !crv->bs || !crv->bs->noden)
        return 0;
    AG_SPLINE* keep = crv->bs;
    double u = ag_knot(keep->noden);
    int kink = kink_at(crv, u, crv->dim);
    crv->bs = keep;
    if (kink)
        *t = u;
    return kink;
}

int ag_crv_bs_find_kink(AG_CURVE* crv, int check_end, double* t)
{
    AG_SPLINE* bs = crv ? crv->bs : NULL;
    if (!bs || !bs->node0)
        return 0;
    AG_CNODE* keep = bs->node;
    int found = 0;
    for (AG_CNODE* k = bs->node0->next; !found && k && k != bs->noden; k = k->next) {
        /* Of a run of repeated knots just the last node is tested, since the span to its right has
           length. */
        if (k->next && k->next->t == k->t)
            continue;
        bs->node = k;
        found = ag_bs_kink_at_node(bs, t);
    }
    bs->node = keep;
    if (!found && check_end)
        found = ag_crv_kink_at_bs_end(crv, t);
    return found;
}

int ag_crvs_list_find_kink(AG_CRVS_LIST* list, double* t)
{
    AG_CURVE* crv = list && list->crvs ? list->crvs->crv : NULL;
    if (!crv || !crv->bs0)
        return 0;
    AG_SPLINE* q = crv->bs0;
    int found = 0;
    for (int i = 0; !found && i < crv->nbs; ++i, q = q->next) {
        crv->bs = q;
        /* The last spline's end is left out, so the seam of a closed curve is not tested. */
        found = ag_crv_bs_find_kink(crv, i < crv->nbs - 1, t);
    }
    crv->bs = crv->bs0;
    return found;
}

/* The front piece stays in the current link; the rest goes into a new link, which becomes current.
   Returns -1 if the split or the allocation fails. */
int ag_crvs_list_split_current(AG_CRVS_LIST* list, double t)
{
    AG_CRVS* link = list ? list->crvs : NULL;
    if (!link || !link->crv)
        return -1;
    AG_CURVE* rest = link->crv;
    AG_CURVE* front = ag_crv_split(rest, t);
    if (!front || front == rest)
        return -1;
    AG_CRVS* added = ag_alloc(sizeof *added);
    if (!added) {
        /* Put the curve back together rather than lose its front. */
        link->crv = ag_crv_join(front, rest);
        ag_crv_free((void**)&rest);
        return -1;
    }
    link->crv = front;
    added->crv = rest;
    added->prev = link;
    added->next = link->next;
    if (link->next)
        link->next->prev = added;
    link->next = added;
    list->crvs = added;
    ++list->n;
    return 0;
}

/* Returns the number of splits, or AG_CRVS_SPLIT_REFUSED, in which case splits already made
   remain. */
int ag_crvs_list_split_at_kinks(AG_CRVS_LIST* list)
{
    if (!list)
        return 0;
    int splits = 0;
    for (AG_CRVS* link = list->crvs0; link; link = list->crvs->next) {
        list->crvs = link;
        double t;
        /* Each split makes the rest current, so the search resumes there: kinks at 1 and 2 on [0,
           3] give [0, 1] and [1, 3], then [1, 2] and [2, 3]. The outer loop goes on after the last
           piece. */
        while (ag_crvs_list_find_kink(list, &t)) {
            if (ag_crvs_list_split_current(list, t) != 0) {
                ag_call_error_fn(AG_CRVS_SPLIT_ERR, 1, 904, 2, NULL);
                return AG_CRVS_SPLIT_REFUSED;
            }
            ++splits;
        }
    }
    return splits;
}
