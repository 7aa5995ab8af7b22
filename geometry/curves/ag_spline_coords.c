/* One coordinate more or less on every control point of a spline or of
 * every spline of a curve. */
#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

/* Rebuilds every control point with `dim + grow` coordinates (grow is +1
 * or -1): the coordinate at index k is inserted (holding value) or dropped,
 * the weight stays last. */
static void reshape_points(AG_SPLINE* bs, int k, int grow, double value)
{
    int old = ag_bs_cv_size(bs), n = old + grow;
    for (AG_CNODE* q = bs->node0; q; q = q->next) {
        double* src = q->Pw;
        ag_cnode_set_cv(q, n, NULL);
        for (int i = 0, j = 0; i < n; ++i) {
            if (i == k && grow > 0) {
                q->Pw[i] = bs->rat == -1 ? value * src[bs->dim] : value;
                continue;
            }
            if (j == k && grow < 0)
                ++j;
            q->Pw[i] = src[j++];
        }
        ag_free_dbl(&src, old);
    }
}

/* A box of the new dimension from the old one's corners, or none when the
 * old one was not valid. */
static void reshape_box(AG_BOX** pbox, int old, int k, int grow, double value)
{
    int dim = old + grow;
    AG_BOX* box = *pbox;
    *pbox = NULL;
    if (ag_box_is_set(box)) {
        AG_BOX* fresh = *pbox = ag_box_new(dim);
        for (int i = 0, j = 0; fresh && i < dim; ++i) {
            if (i == k && grow > 0) {
                fresh->min[i] = fresh->max[i] = value;
                continue;
            }
            if (j == k && grow < 0)
                ++j;
            fresh->min[i] = box->min[j];
            fresh->max[i] = box->max[j];
            ++j;
        }
    }
    ag_box_release_any(&box, old);
}

AG_SPLINE* ag_bs_add_coord(AG_SPLINE* bs, double value)
{
    if (!bs || !bs->node0)
        return NULL;
    reshape_points(bs, bs->dim, 1, value);
    reshape_box(&bs->box, bs->dim, bs->dim, 1, value);
    ++bs->dim;
    ag_attr_clear(&bs->attributes);
    return bs;
}

int ag_bs_drop_coord(AG_SPLINE* bs, int k)
{
    if (!bs || !bs->node0 || k < 0 || k >= bs->dim || bs->dim < 2)
        return -1;
    reshape_points(bs, k, -1, 0.0);
    reshape_box(&bs->box, bs->dim, k, -1, 0.0);
    --bs->dim;
    ag_attr_clear(&bs->attributes);
    return 0;
}

AG_CURVE* ag_crv_add_coord(AG_CURVE* crv, double value)
{
    if (!crv || !crv->bs0)
        return NULL;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next)
        ag_bs_add_coord(q, value);
    reshape_box(&crv->box, crv->dim, crv->dim, 1, value);
    ++crv->dim;
    return crv;
}

int ag_crv_drop_coord(AG_CURVE* crv, int k)
{
    if (!crv || !crv->bs0 || k < 0 || k >= crv->dim || crv->dim < 2)
        return -1;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, q = q->next)
        ag_bs_drop_coord(q, k);
    reshape_box(&crv->box, crv->dim, k, -1, 0.0);
    --crv->dim;
    return 0;
}
