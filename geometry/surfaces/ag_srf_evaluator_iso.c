/* Iso-curves of a surface that carries an exact evaluator: the proxy net's
 * iso-spline gives the shape, and a curve evaluator attached to it asks
 * the surface's own routine for every point and derivative, so the curve
 * is as exact as the surface. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* What the curve's evaluator needs: which parameter is fixed, its value
 * and the surface. The surface is not owned; it must outlive the curve. */
typedef struct AG_ISO_EVAL_DATA {
    int fixed_v;
    double value;
    AG_SURFACE* srf;
} AG_ISO_EVAL_DATA;

static AG_ISO_EVAL_DATA* iso_data_of(void* crv)
{
    AG_SPLINE* bs = crv;
    if (!bs || !bs->attributes)
        return NULL;
    AG_BS_EVALUATOR* rec = ag_attr_get(&bs->attributes, AG_ATTR_BS_EVALUATOR);
    return rec ? rec->user : NULL;
}

int ag_iso_evaluator_eval(double t, int n, void* crv, double** out)
{
    AG_ISO_EVAL_DATA* d = iso_data_of(crv);
    /* A surface that lost its evaluator cannot answer for the curve. */
    if (!d || !d->srf || !ag_srf_evaluator_entry(d->srf))
        return 2;
    /* With one order zero the surface's list holds just the partials of
     * the other, in the order the curve's list wants them. */
    if (d->fixed_v)
        return ag_srf_evaluator_eval(t, d->value, n, 0, d->srf, out) != 0 ? 2 : 0;
    return ag_srf_evaluator_eval(d->value, t, 0, n, d->srf, out) != 0 ? 2 : 0;
}

int ag_iso_evaluator_free(AG_BS_EVALUATOR* rec)
{
    if (rec && rec->user) {
        void* data = rec->user;
        ag_dealloc(&data, sizeof(AG_ISO_EVAL_DATA));
        rec->user = NULL;
    }
    return 0;
}

int ag_srf_has_exact_iso(const AG_SURFACE* srf)
{
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_of(srf);
    return rec && rec->entries && (rec->entries->isocurve || rec->entries->evaluate);
}

/* A new record on crv with a copy of the iso data, its own master: pieces
 * cut from an iso-curve outlive the curve they came from, so none may
 * share data that another one's release gives back. */
static int attach_iso_record(AG_SPLINE* crv, const AG_ISO_EVAL_DATA* from);

static int iso_evaluator_copy(void* src, void* dst, int mode)
{
    (void)mode;
    AG_ISO_EVAL_DATA* d = iso_data_of(src);
    AG_SPLINE* other = dst;
    if (!d || !other)
        return 1;
    return attach_iso_record(other, d) == 0 ? 0 : 1;
}

static int attach_iso_record(AG_SPLINE* crv, const AG_ISO_EVAL_DATA* from)
{
    AG_ISO_EVAL_DATA* data = ag_alloc(sizeof *data);
    AG_BS_EVALUATOR* rec = data ? ag_bs_evaluator_new(crv, from->value, from->fixed_v, NULL, data,
                                                      ag_iso_evaluator_eval, ag_iso_evaluator_free)
                                : NULL;
    if (!rec) {
        if (data)
            ag_dealloc((void**)&data, sizeof *data);
        return -1;
    }
    *data = *from;
    rec->entries->copy = iso_evaluator_copy;
    if (ag_attr_set(&crv->attributes, rec, AG_ATTR_BS_EVALUATOR, (int)sizeof *rec, 0) < 0) {
        ag_bs_evaluator_free(&rec); /* gives the data back too */
        return -1;
    }
    return 0;
}

AG_SPLINE* ag_srf_evaluator_isocurve(AG_SURFACE* srf, AG_SPLINE* crv, int direction, double value)
{
    AG_SRF_EVALUATOR* rec = ag_srf_evaluator_of(srf);
    if (!rec)
        return NULL;
    if (rec->entries && rec->entries->isocurve)
        return rec->entries->isocurve(srf, crv, direction, value);
    /* A record that cannot evaluate leaves the surface to its net. */
    if (!ag_srf_has_exact_iso(srf))
        return ag_srf_iso_bs(direction ? 1 : 0, value, srf, crv);
    AG_SPLINE* made = NULL;
    if (!crv) {
        crv = made = direction ? ag_srf_iso_bs_v(value, srf, NULL) : ag_srf_iso_bs_u(value, srf, NULL);
        if (!crv)
            return NULL;
    } else {
        ag_attr_clear(&crv->attributes);
    }
    const AG_ISO_EVAL_DATA data = {direction != 0, value, srf};
    if (attach_iso_record(crv, &data) != 0) {
        if (made)
            ag_bs_release(&made);
        return NULL;
    }
    /* The control points become the exact points at their knots, like the
     * surface's own proxy net. */
    if (ag_bs_cvs_from_eval(crv) != 0) {
        if (made)
            ag_bs_release(&made);
        return NULL;
    }
    ag_bs_box_invalidate(crv);
    /* The box is a cache filled ahead: one that cannot be had now is left
     * unset, and the next request for it computes it again. */
    (void)ag_bs_box(crv);
    return crv;
}

AG_SPLINE* ag_srf_iso_bs_exact(int dir, double x, AG_SURFACE* srf, AG_SPLINE* out)
{
    if (!ag_srf_has_exact_iso(srf))
        return ag_srf_iso_bs(dir, x, srf, out);
    /* A given spline takes the proxy's shape first, which also refuses a
     * parameter off the domain. */
    if (out && !ag_srf_iso_bs(dir, x, srf, out))
        return NULL;
    return ag_srf_evaluator_isocurve(srf, out, dir, x);
}
