/* Curves from other objects and splines from curves: joining neighbouring
 * splines that meet, merging a curve into one spline, splitting a curve's
 * splines at parameters, and the curve list record. */
#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* Joins crv's neighbours in place: the joints left, -1 when an end point
 * could not be evaluated, or AG_BS_JOIN_REFUSED when a join could not be
 * made (already heard); the joins made so far stay. */
static int join_in_place(AG_CURVE* crv)
{
    int lowest = 3, highest = -3;
    AG_SPLINE* q = crv->bs0;
    while (q->next != crv->bs0) {
        AG_SPLINE* r = q->next;
        int answer = ag_bs_join_if_continuous(q, &r);
        if (answer == -3)
            return -1;
        if (answer == AG_BS_JOIN_REFUSED)
            return answer;
        if (answer < lowest)
            lowest = answer;
        if (answer > highest)
            highest = answer;
        if (answer >= 0)
            --crv->nbs; /* r was taken out of the ring and freed */
        if (answer != 0) {
            q = q->next;
            if (q == crv->bs0)
                break;
        }
    }
    crv->bs = crv->bs0;
    if (crv->nbs == 1)
        crv->form = ag_bs_form(crv->bs0);
    else if (lowest == -2 || highest > 0)
        crv->form = -1;
    else
        crv->form = 0;
    ag_box_invalidate(crv);
    return crv->nbs - 1;
}

int ag_crv_join_splines(double t, AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return 0;
    /* The joins free what they take in: they run on a copy, so that a
     * refusal part way leaves the curve as it was. */
    AG_CURVE* work = crv->nbs > 1 ? ag_crv_copy(crv, NULL) : NULL;
    if (crv->nbs > 1 && !work) {
        ag_call_error_fn(AG_CRV_JOIN_ERR, 1, 904, 2, NULL);
        return AG_CRV_JOIN_REFUSED;
    }
    int joints = work ? join_in_place(work) : 0;
    if (joints < 0) {
        ag_free(&work);
        if (joints != AG_BS_JOIN_REFUSED)
            ag_call_error_fn(AG_CRV_JOIN_ERR, 2, 904, 2, NULL);
        return AG_CRV_JOIN_REFUSED;
    }
    if (work) {
        AG_SPLINE* old = crv->bs0;
        crv->bs0 = crv->bs = work->bs0;
        crv->nbs = work->nbs;
        crv->form = work->form;
        work->bs0 = work->bs = old;
        ag_free(&work);
        ag_box_invalidate(crv);
    }
    ag_crv_set_start_param(t, crv);
    return joints;
}

AG_SPLINE* ag_crv_to_bs(AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return NULL;
    AG_CURVE* copy = ag_crv_copy(crv, NULL);
    if (!copy)
        return NULL;
    int rational = 0, degree = 0;
    AG_SPLINE* q = copy->bs0;
    for (int i = 0; i < copy->nbs; ++i, q = q->next) {
        if (q->rat)
            rational = 1;
        if (q->degree > degree)
            degree = q->degree;
    }
    q = copy->bs0;
    for (int i = 0; i < copy->nbs; ++i, q = q->next)
        if (ag_bs_raise_degree_to(q, degree) != 0 || (rational && ag_bs_make_rational(q) < 0)) {
            ag_free(&copy);
            return NULL;
        }
    /* The copy is this routine's own: joined in place, whole or dropped. */
    if (join_in_place(copy) != 0) {
        ag_free(&copy);
        return NULL;
    }
    ag_crv_set_start_param(ag_knot(crv->bs0->node0), copy);
    AG_SPLINE* bs = copy->bs0;
    copy->bs0 = copy->bs = NULL;
    copy->nbs = 0;
    ag_free(&copy);
    return bs;
}

int ag_crv_split_at_params(AG_CURVE* crv, double tol, int count, const double* params)
{
    double d[2];
    if (ag_crv_get_domain(crv, d) != 0)
        return -1;
    if (tol < 0.0)
        tol = d[1] - d[0] > 1.0 ? AG_PARAM_TOL * (d[1] - d[0]) : AG_PARAM_TOL;
    AG_SPLINE *q = crv->bs0, *last = crv->bs0->prev;
    for (int i = 0; i < count; ++i) {
        double u = params[i];
        while (u - tol <= ag_knot(q->node0) && q != crv->bs0)
            q = q->prev;
        while (u + tol >= ag_knot(q->noden) && q != last)
            q = q->next;
        if (ag_knot(q->node0) < u - tol && u + tol < ag_knot(q->noden)) {
            AG_SPLINE* front = ag_bs_split(q, u);
            if (!front || front == q)
                return -(i + 1);
            ++crv->nbs;
            if (q == crv->bs0)
                crv->bs0 = front;
        }
    }
    crv->bs = crv->bs0;
    ag_box_invalidate(crv);
    return 0;
}

/* ---- Curve lists --------------------------------------------------------------------- */

AG_CRVS_LIST* ag_crvs_list_new(AG_CURVE* crv)
{
    AG_CRVS_LIST* list = ag_alloc(sizeof *list);
    if (!list)
        return NULL;
    list->type = AG_CRVS_LIST_ID;
    list->n = 0;
    list->crvs0 = list->crvs = NULL;
    if (crv && !ag_crvs_list_append(list, crv))
        ag_dealloc((void**)&list, sizeof *list);
    return list;
}

int ag_crvs_list_append(AG_CRVS_LIST* list, AG_CURVE* crv)
{
    if (!list)
        return 0;
    AG_CRVS* link = ag_alloc(sizeof *link);
    if (!link)
        return 0;
    link->next = NULL;
    link->crv = crv;
    AG_CRVS* last = list->crvs0;
    while (last && last->next)
        last = last->next;
    link->prev = last;
    if (last)
        last->next = link;
    else
        list->crvs0 = link;
    ++list->n;
    return 1;
}

int ag_crvs_list_free(AG_CRVS_LIST** plist)
{
    if (!plist || !*plist)
        return 0;
    for (AG_CRVS* q = (*plist)->crvs0; q;) {
        AG_CRVS* next = q->next;
        ag_free(&q->crv);
        ag_dealloc((void**)&q, sizeof *q);
        q = next;
    }
    ag_dealloc((void**)plist, sizeof(AG_CRVS_LIST));
    return 0;
}

/* ---- From objects ----------------------------------------------------------------------- */

int ag_crv_from_obj(void* ob, AG_CURVE** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!ob)
        return -2;
    AG_CURVE* crv = NULL;
    switch (ag_type(ob)) {
    case AG_SPLINE_ID: {
        AG_SPLINE* copy = ag_bs_copy(ob, NULL, NULL);
        crv = ag_crv_from_bs(copy);
        if (!crv && copy)
            ag_bs_free((void**)&copy); /* a curve not made leaves its spline here */
        break;
    }
    case AG_CURVE_ID:
        crv = ag_crv_copy(ob, NULL);
        break;
    case AG_CRVS_LIST_ID: {
        AG_CRVS_LIST* list = ob;
        if (list->n != 1 || !list->crvs0)
            return 0;
        return ag_crv_from_obj(list->crvs0->crv, out);
    }
    case AG_TEDGE_ID:
    case AG_BOUNDARY_ID: {
        void* made = NULL;
        int r = ag_state.crv_from_topology ? ag_state.crv_from_topology(ob, &made) : -3;
        if (r != 0 || !made)
            return r;
        crv = made;
        break;
    }
    default:
        return -3;
    }
    if (!crv) {
        ag_call_error_fn(AG_CRV_FROM_OBJ_ERR, 1, 0, 0, NULL);
        return -3;
    }
    /* A gap, or an end that cannot be evaluated (heard from the form),
     * leaves no form to tell. */
    crv->form = -2;
    if (ag_crv_form(crv) < 0) {
        ag_free(&crv);
        return -9;
    }
    /* A copy left with a kink inside a spline would not be the curve the
     * callers take apart at its splines. */
    if (ag_crv_split_at_kinks(crv) == AG_CRV_KINKS_REFUSED) {
        ag_free(&crv);
        return -3;
    }
    *out = crv;
    return 0;
}

int ag_bs_from_obj(void* ob, AG_SPLINE** out)
{
    if (!out)
        return -1;
    *out = NULL;
    if (!ob)
        return -2;
    if (ag_type(ob) == AG_SPLINE_ID) {
        *out = ag_bs_copy(ob, NULL, NULL);
        return *out ? 0 : -3;
    }
    AG_CURVE* crv = NULL;
    int r = ag_crv_from_obj(ob, &crv);
    if (r != 0 || !crv)
        return r;
    *out = ag_crv_to_bs(crv);
    ag_free(&crv);
    return *out ? 0 : -3;
}

/* ---- Kinks ---------------------------------------------------------------------------- */

int ag_crv_split_at_kinks(AG_CURVE* crv)
{
    if (!crv || !crv->bs0)
        return 0;
    double cosine = cos(0.5 * AG_PI / 180.0);
    int splits = 0, refused = 0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0, n = crv->nbs; i < n && !refused; ++i) {
        AG_SPLINE* next = q->next;
        if (q->spans > 1) {
            for (AG_CNODE* k = q->node0->next; k && k != q->noden; k = k->next) {
                if (k->next && k->next->t == k->t)
                    continue;
                q->node = k;
                if (ag_bs_g1_at_node(q, cosine))
                    continue;
                AG_SPLINE* front = NULL;
                if (ag_bs_split_at(q, ag_knot(k), &front) != 0) {
                    refused = 1;
                    break;
                }
                if (!front || front == q)
                    continue;
                if (q == crv->bs0)
                    crv->bs0 = front;
                ++crv->nbs;
                ++splits;
                k = q->node0; /* resume on the remaining second piece */
            }
        }
        q = next;
    }
    crv->bs = crv->bs0;
    if (splits)
        ag_box_invalidate(crv);
    return refused ? AG_CRV_KINKS_REFUSED : splits;
}

/* Class methods of the curve list: an empty list, freeing it with its
 * curves, and its curve count. */
void* ag_crvs_list_create(void) { return ag_crvs_list_new(NULL); }

int ag_crvs_list_free_m(void** plist) { return ag_crvs_list_free((AG_CRVS_LIST**)plist); }

int ag_crvs_list_count(void* list) { return list ? ((AG_CRVS_LIST*)list)->n : 0; }
