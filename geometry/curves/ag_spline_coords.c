/* One coordinate more or less on every control point of a spline or of
 * every spline of a curve. */
#include "geometry/ag_curve.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/curves/ag_spline_internal.h"

double** ag_bs_fresh_points(const AG_SPLINE* bs, int n, int* count)
{
    int m = 0;
    for (const AG_CNODE* q = bs->node0; q; q = q->next)
        ++m;
    *count = m;
    double** pts = ag_alloc((size_t)(m > 0 ? m : 1) * sizeof *pts);
    if (!pts)
        return NULL;
    for (int i = 0; i < m; ++i) {
        pts[i] = ag_alloc_dbl(n);
        if (!pts[i]) {
            while (i-- > 0)
                ag_free_dbl(&pts[i], n);
            ag_dealloc((void**)&pts, (size_t)(m > 0 ? m : 1) * sizeof *pts);
            return NULL;
        }
    }
    return pts;
}

void ag_bs_fresh_points_free(double*** ppts, int count, int n)
{
    if (!*ppts)
        return;
    for (int i = 0; i < count; ++i)
        ag_free_dbl(&(*ppts)[i], n);
    ag_dealloc((void**)ppts, (size_t)(count > 0 ? count : 1) * sizeof **ppts);
}

/* Every control point rebuilt into its fresh array with `dim + grow`
 * coordinates (grow is +1 or -1): the coordinate at index k is inserted
 * (holding value) or dropped, the weight stays last. The arrays pass to
 * the nodes, the holder is freed. */
static void reshape_points(AG_SPLINE* bs, double*** ppts, int count, int k, int grow, double value)
{
    int old = ag_bs_cv_size(bs), n = old + grow, c = 0;
    double** pts = *ppts;
    for (AG_CNODE* q = bs->node0; q && c < count; q = q->next, ++c) {
        double* src = q->Pw;
        q->Pw = pts[c];
        pts[c] = NULL;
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
    ag_bs_fresh_points_free(ppts, count, n);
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

/* One spline's change once its arrays are in hand. */
static void reshape_spline(AG_SPLINE* bs, double*** ppts, int count, int k, int grow, double value)
{
    reshape_points(bs, ppts, count, k, grow, value);
    reshape_box(&bs->box, bs->dim, k, grow, value);
    bs->dim += grow;
    ag_attr_clear(&bs->attributes);
}

AG_SPLINE* ag_bs_add_coord(AG_SPLINE* bs, double value)
{
    if (!bs || !bs->node0)
        return NULL;
    int count = 0;
    double** pts = ag_bs_fresh_points(bs, ag_bs_cv_size(bs) + 1, &count);
    if (!pts)
        return NULL;
    reshape_spline(bs, &pts, count, bs->dim, 1, value);
    return bs;
}

int ag_bs_drop_coord(AG_SPLINE* bs, int k)
{
    if (!bs || !bs->node0 || k < 0 || k >= bs->dim || bs->dim < 2)
        return -1;
    int count = 0;
    double** pts = ag_bs_fresh_points(bs, ag_bs_cv_size(bs) - 1, &count);
    if (!pts)
        return -1;
    reshape_spline(bs, &pts, count, k, -1, 0.0);
    return 0;
}

/* The same change on every spline of the curve, all or none: every
 * spline's arrays are made before the first changes. 0, or -1 (the curve
 * unchanged) when memory runs out. */
static int reshape_curve(AG_CURVE* crv, int k, int grow, double value)
{
    int nbs = crv->nbs;
    double*** all = ag_alloc((size_t)nbs * sizeof *all);
    int* counts = all ? ag_alloc((size_t)nbs * sizeof *counts) : NULL;
    int made = 0;
    AG_SPLINE* q = crv->bs0;
    for (; counts && made < nbs; ++made, q = q->next) {
        all[made] = ag_bs_fresh_points(q, ag_bs_cv_size(q) + grow, &counts[made]);
        if (!all[made])
            break;
    }
    int ok = counts && made == nbs;
    q = crv->bs0;
    for (int i = 0; i < made; ++i, q = q->next) {
        if (ok)
            reshape_spline(q, &all[i], counts[i], k, grow, value);
        else
            ag_bs_fresh_points_free(&all[i], counts[i], ag_bs_cv_size(q) + grow);
    }
    if (counts)
        ag_dealloc((void**)&counts, (size_t)nbs * sizeof *counts);
    if (all)
        ag_dealloc((void**)&all, (size_t)nbs * sizeof *all);
    if (!ok)
        return -1;
    reshape_box(&crv->box, crv->dim, k, grow, value);
    crv->dim += grow;
    return 0;
}

AG_CURVE* ag_crv_add_coord(AG_CURVE* crv, double value)
{
    if (!crv || !crv->bs0 || crv->nbs < 1)
        return NULL;
    return reshape_curve(crv, crv->dim, 1, value) == 0 ? crv : NULL;
}

int ag_crv_drop_coord(AG_CURVE* crv, int k)
{
    if (!crv || !crv->bs0 || crv->nbs < 1 || k < 0 || k >= crv->dim || crv->dim < 2)
        return -1;
    return reshape_curve(crv, k, -1, 0.0);
}
