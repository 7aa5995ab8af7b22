/* Box of one Bezier segment whose weights are not all positive. Where a
 * weight changes sign the control polygon no longer bounds the curve, so the
 * segment is halved until every piece's weights share one sign. */
#include "geometry/curves/ag_spline_internal.h"

enum { MAX_DEPTH = 64, STACK_WORK = 128, STACK_DIM = 9 };

int ag_bez_halve(const double* points, int dim, int rational, int p, double* out)
{
    if (dim <= 0)
        return -1;
    if (p <= 0)
        return -2;
    if (!points)
        return -3;
    if (!out)
        return -4;
    int m = dim + (rational ? 1 : 0);
    /* Point i goes to slot 2i; level r of the midpoint construction fills the
   * slots r, r + 2, ..., 2p - r from their neighbours, so slot k ends up with
   * the last level that reached it: the two halves' control points. */
    for (int i = p; i >= 0; --i)
        for (int k = 0; k < m; ++k)
            out[2 * i * m + k] = points[i * m + k];
    for (int r = 1; r <= p; ++r)
        for (int i = r; i <= 2 * p - r; i += 2)
            for (int k = 0; k < m; ++k)
                out[i * m + k] = 0.5 * (out[(i - 1) * m + k] + out[(i + 1) * m + k]);
    return 0;
}

static void extend(double* min, double* max, const double* pt, double w, int first, int dim)
{
    for (int k = 0; k < dim; ++k) {
        double v = pt[k] / w;
        if (first || v < min[k])
            min[k] = v;
        if (first || v > max[k])
            max[k] = v;
    }
}

static int box_at_depth(int depth, int dim, int rational, int p, double* points, double* min, double* max);

/* depth: how many halvings led to this segment (each call counts its own). */
static int halve_and_unite(int depth, int dim, int p, double* points, double* min, double* max)
{
    int m = dim + 1;
    int need = (2 * p + 1) * m;
    double stack_work[STACK_WORK];
    double* work = need < STACK_WORK ? stack_work : ag_alloc_dbl(need);
    double stack_box[2 * STACK_DIM];
    double* smin = dim < STACK_DIM ? stack_box : ag_alloc_dbl(2 * dim);
    int rc = -2;
    if (work && smin) {
        double* smax = smin + dim;
        /* p >= 1 (a middle weight was read), dim > 0, both buffers present. */
        (void)ag_bez_halve(points, dim, 1, p, work);
        rc = box_at_depth(depth + 1, dim, 1, p, work, min, max);
        if (rc == 0)
            rc = box_at_depth(depth + 1, dim, 1, p, work + p * m, smin, smax);
        if (rc == 0) {
            for (int k = 0; k < dim; ++k) {
                if (smin[k] < min[k])
                    min[k] = smin[k];
                if (smax[k] > max[k])
                    max[k] = smax[k];
            }
        }
    }
    if (work && work != stack_work)
        ag_free_dbl(&work, need);
    if (smin && smin != stack_box)
        ag_free_dbl(&smin, 2 * dim);
    if (rc != 0) {
        min[0] = 1.0;
        max[0] = -1.0;
    }
    return rc;
}

static int box_at_depth(int depth, int dim, int rational, int p, double* points, double* min, double* max)
{
    if (depth > MAX_DEPTH)
        return -2;
    if (!rational) {
        for (int i = 0; i <= p; ++i)
            extend(min, max, points + i * dim, 1.0, i == 0, dim);
        return 0;
    }
    int m = dim + 1;
    double w0 = points[dim], wp = points[p * m + dim];
    if (!(w0 * wp > 0.0))
        return -1;
    extend(min, max, points, w0, 1, dim);
    for (int i = 1; i <= p; ++i) {
        double w = points[i * m + dim];
        if (!(w0 > 0.0 ? w > 0.0 : w < 0.0))
            return halve_and_unite(depth, dim, p, points, min, max);
        extend(min, max, points + i * m, w, 0, dim);
    }
    return 0;
}

int ag_bez_box_homog(int dim, int rational, int p, double* points, double* min, double* max)
{
    return box_at_depth(0, dim, rational, p, points, min, max);
}

/* Each span of non-zero length is taken as one Bezier segment and the
 * segments' boxes are united. Splitting copies instead would ask for their
 * boxes again while the knots are inserted. */
AG_BOX* ag_bs_box_signed_weights(AG_SPLINE* bs)
{
    int dim = bs->dim, p = bs->degree, m = dim + 1;
    int need = (p + 1) * m + 2 * dim;
    double stack_work[STACK_WORK];
    double* pts = need <= STACK_WORK ? stack_work : ag_alloc_dbl(need);
    if (!pts)
        return NULL;
    double *smin = pts + (p + 1) * m, *smax = smin + dim;
    AG_CNODE* keep = bs->node;
    int rc = 0, first = 1;
    for (AG_CNODE* q = bs->node0; rc == 0 && q != bs->noden; q = q->next) {
        if (ag_knot(q) == ag_knot(q->next))
            continue;
        bs->node = q;
        rc = ag_bs_span_bezier_cvs(bs, pts, 0) ? -1 : 0;
        if (rc == 0)
            rc = ag_bez_box_homog(dim, 1, p, pts, smin, smax);
        if (rc == 0) {
            for (int k = 0; k < dim; ++k) {
                if (first || smin[k] < bs->box->min[k])
                    bs->box->min[k] = smin[k];
                if (first || smax[k] > bs->box->max[k])
                    bs->box->max[k] = smax[k];
            }
            first = 0;
        }
    }
    bs->node = keep;
    if (pts != stack_work)
        ag_free_dbl(&pts, need);
    if (rc != 0 || first) {
        bs->box->min[0] = 1.0;
        bs->box->max[0] = -1.0;
        return NULL;
    }
    return bs->box;
}
