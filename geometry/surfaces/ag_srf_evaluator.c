/* The exact evaluator a surface may carry in its property list (tag 38):
 * its record, copies that point back at their master, and the proxy
 * control net, box and pole flags made again from it. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

/* Keeps on a surface a record whose entry table holds the routines that compute the exact shape,
   and routes point, box, copy and free requests through it. Records are made first, then attached,
   which puts them in the surface's property list and sets their owner; lookups search that list.
   Copies share the user data of one master, and freeing relies on that link to release the data
   through the master alone. A refresh overwrites the control net with evaluated points, then
   recomputes the box and, from it, the pole flags. */
AG_SRF_EVALUATOR* ag_srf_evaluator_new(AG_SURFACE* owner, double value, int integer, AG_SRF_EVALUATOR* master,
                                       void* user, ag_srf_evaluator_fn evaluate, int (*box)(AG_SURFACE*, int, AG_BOX*),
                                       int (*release)(AG_SRF_EVALUATOR**))
{
    AG_SRF_EVALUATOR* rec = ag_alloc(sizeof *rec);
    /* Stays null when the record itself was refused, so the one test below covers both
       allocations. */
    AG_SRF_EVALUATOR_ENTRIES* entries = rec ? ag_alloc(sizeof *entries) : NULL;
    if (!entries) {
        if (rec)
            ag_dealloc((void**)&rec, sizeof *rec);
        return NULL;
    }
    memset(entries, 0, sizeof *entries);
    entries->evaluate = evaluate;
    entries->box = box;
    entries->release = release;
    rec->owner = owner;
    rec->value = value;
    rec->integer = integer;
    /* A record without a given master is its own master, which is the mark ag_srf_evaluator_free
       tests before calling release. */
    rec->master = master ? master : rec;
    rec->user = user;
    rec->entries = entries;
    return rec;
}

int ag_srf_evaluator_attach(AG_SURFACE* srf, AG_SRF_EVALUATOR* rec)
{
    if (!srf || !rec)
        return -1;
    /* From here the record belongs to this call: a refused attachment frees it, so the caller must
       not touch it after that failure. */
    if (ag_attr_set(&srf->attr, rec, AG_ATTR_SRF_EVALUATOR, (int)sizeof *rec, 0) < 0) {
        ag_srf_evaluator_free(&rec);
        return -1;
    }
    rec->owner = srf;
    return 0;
}

AG_SRF_EVALUATOR* ag_srf_evaluator_of(const AG_SURFACE* srf)
{
    if (!srf || !srf->attr)
        return NULL;
    /* The lookup takes the address of a list head; a local one keeps it from changing the const
       surface's pointer. */
    AG_ATTR* head = srf->attr;
    return ag_attr_get(&head, AG_ATTR_SRF_EVALUATOR);
}

int ag_srf_has_tag38(const AG_SURFACE* srf) { return ag_srf_evaluator_of(srf) != NULL; }

ag_srf_evaluator_fn ag_srf_evaluator_entry(const AG_SURFACE* srf)
{
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_of(srf);
    return rec && rec->entries ? rec->entries->evaluate : NULL;
}

int ag_srf_evaluator_eval(double u, double v, int du, int dv, AG_SURFACE* srf, double** out)
{
    ag_srf_evaluator_fn fn = ag_srf_evaluator_entry(srf);
    /* Without a routine the result is 0 and out stays unwritten, so a caller that must tell this
       from success checks ag_srf_evaluator_entry first. */
    return fn ? fn(u, v, du, dv, srf, out) : 0;
}

int ag_srf_evaluator_copy(AG_SURFACE* src, AG_SURFACE* dst, int mode)
{
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_of(src);
    if (!rec || !dst)
        return 1;
    /* The whole property list of dst goes, not just an evaluator, and it stays gone if the copy
       then fails. */
    ag_attr_clear(&dst->attr);
    if (rec->entries && rec->entries->copy)
        return rec->entries->copy(src, dst, mode);
    AG_SRF_EVALUATOR* copy =
        ag_srf_evaluator_new(dst, rec->value, rec->integer, rec->master, rec->user, NULL, NULL, NULL);
    if (!copy)
        return 1;
    /* The table is copied by value because each record frees its own. */
    if (rec->entries)
        *copy->entries = *rec->entries;
    return ag_srf_evaluator_attach(dst, copy) < 0 ? 1 : 0;
}

int ag_srf_evaluator_free(AG_SRF_EVALUATOR** prec)
{
    if (!prec || !*prec)
        return 0;
    AG_SRF_EVALUATOR* rec = *prec;
    /* Only the caller's own record gives its data back. */
    if (rec->master == rec && rec->entries && rec->entries->release) {
        /* The callback gets a local alias, so clearing it cannot lose the pointer still needed for
           the frees below. */
        AG_SRF_EVALUATOR* self = rec;
        rec->entries->release(&self);
    }
    if (rec->entries)
        ag_dealloc((void**)&rec->entries, sizeof *rec->entries);
    ag_dealloc((void**)prec, sizeof *rec);
    return 0;
}

void ag_srf_evaluator_release(void** pdata)
{
    AG_SRF_EVALUATOR* rec = pdata ? *pdata : NULL;
    ag_srf_evaluator_free(&rec);
    if (pdata)
        *pdata = NULL;
}

int ag_srf_evaluator_box_cb(AG_SURFACE* srf, int mode, AG_BOX* box)
{
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_of(srf);
    if (rec && rec->entries && rec->entries->box)
        return rec->entries->box(srf, mode, box);
    return ag_srf_evaluator_box(srf, mode, box);
}

/* Distance within which a sampled edge counts as one point. */
static double pole_threshold(AG_SURFACE* srf)
{
    /* The two rules meet at an extent of 10: a size of 4 gives 10 tolerances, a size of 250 gives
       250. */
    double t = 10.0 * ag_tol.dist;
    AG_BOX* box = srf->box && ag_box_is_set(srf->box) ? srf->box : NULL;
    if (box) {
        double extent = 0.0;
        for (int i = 0; i < srf->dim; ++i)
            extent = box->max[i] - box->min[i] > extent ? box->max[i] - box->min[i] : extent;
        if (extent > 10.0)
            t = ag_tol.dist * extent;
    }
    return t;
}

int ag_srf_evaluator_poles(AG_SURFACE* srf)
{
    if (!srf || !srf->node0 || srf->dim > AG_MAX_DIM)
        return -1;
    srf->poleu = srf->polev = 0;
    double u0 = *srf->node0->u, u1 = *srf->noden->u, v0 = *srf->node0->v, v1 = *srf->noden->v;
    const double rect[4] = {u0, v0, u1, v1};
    /* Start corners of the bottom, right, top and left edges, in the order of the switch below. */
    const double corner[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u0, v0}};
    double threshold = pole_threshold(srf);
    for (int edge = 0; edge < 4; ++edge) {
        double Q[AG_MAX_DIM];
        if (ag_srf_eval_pt(corner[edge][0], corner[edge][1], srf, Q) < 0) {
            ag_call_error_fn(AG_SAMPLE_ERR, 3, 904, 2, NULL);
            return -1;
        }
        double lo[1] = {0.0}, hi[1] = {0.0};
        AG_BOX box = {lo, hi};
        const int off = 0, on = 1;
        const double none = 0.0;
        AG_SAMPLE_BOUNDS bounds = {&off, &on, &none, &threshold};
        int r = ag_srf_sample_box(srf, corner[edge][0], corner[edge][1], 1, ag_srf_dist_cb, Q, &box, 1, 0, NULL);
        if (r == 0)
            r = ag_srf_sample_edge(srf, edge, rect, 10, 1, 1, ag_srf_dist_cb, Q, &box, 1, &bounds);
        if (r < 0)
            return -1;
        /* Zero means the edge stayed within the threshold of its corner; a positive result leaves
           its flag alone. */
        if (r)
            continue;
        switch (edge) {
        case 0:
            srf->polev = 1;
            break;
        case 1:
            srf->poleu = 2;
            break;
        case 2:
            /* Bottom was tested earlier, so 1 here means both ends collapse and becomes 3. */
            srf->polev = srf->polev == 1 ? 3 : 2;
            break;
        default:
            /* Right was tested earlier as 2; left alone gives 1, both give 3. */
            srf->poleu = srf->poleu == 2 ? 3 : 1;
            break;
        }
    }
    return 0;
}

int ag_srf_evaluator_refresh(AG_SURFACE* srf)
{
    ag_srf_evaluator_fn fn = ag_srf_evaluator_entry(srf);
    if (!fn || !srf->node0)
        return -1;
    int c = ag_srf_cv_size(srf);
    for (AG_SNODE* col = srf->node0; col; col = col->unext)
        for (AG_SNODE* nd = col; nd; nd = nd->vnext) {
            /* Nodes without a control point carry only knots. */
            if (!nd->Pw)
                continue;
            double* out[1] = {nd->Pw};
            /* A failure midway leaves the earlier points already overwritten. */
            if (fn(*nd->u, *nd->v, 0, 0, srf, out) != 0) {
                ag_call_error_fn(AG_SAMPLE_ERR, 4, 904, 2, NULL);
                return -1;
            }
            if (c > srf->dim)
                nd->Pw[srf->dim] = 1.0;
        }
    /* Setting the forms only records what the net shows: always 0. */
    (void)ag_srf_set_forms(srf);
    srf->stype = 0;
    /* Must precede the pole test, whose threshold reads this box. */
    if (!ag_srf_box_calc(srf)) {
        ag_call_error_fn(AG_SAMPLE_ERR, 5, 904, 2, NULL);
        return -1;
    }
    return ag_srf_evaluator_poles(srf);
}
