/* The surface class's box corners and the rigid and projective transforms
 * of its control net. Every change of geometry drops the property list,
 * whose cached values would no longer match. */
#include "geometry/surfaces/ag_srf_internal.h"

int ag_srf_get_box(void* ob, double* min, double* max)
{
    AG_BOX* box = ag_box(ob);
    if (!box)
        return -1;
    int dim = ((AG_SURFACE*)ob)->dim;
    if (min)
        ag_v_copy(box->min, min, dim);
    if (max)
        ag_v_copy(box->max, max, dim);
    return 0;
}

int ag_srf_set_box(void* ob, const double* min, const double* max)
{
    AG_SURFACE* srf = ob;
    if (!srf || srf->dim <= 0)
        return -1;
    if (!srf->box && !(srf->box = ag_box_new(srf->dim)))
        return -1;
    if (min)
        ag_v_copy(min, srf->box->min, srf->dim);
    if (max)
        ag_v_copy(max, srf->box->max, srf->dim);
    return 0;
}

typedef void (*point_fn)(AG_SURFACE* srf, double* Pw, const void* data);

/* Applies fn to every control point of the net, after dropping the
 * property list; -1 for a net of fewer than two columns or rows, or one
 * that ends early or lacks a point (points already moved stay moved). */
static int for_each_point(AG_SURFACE* srf, point_fn fn, const void* data)
{
    if (!srf || srf->dim <= 0 || srf->nu + srf->mu <= 1 || srf->nv + srf->mv <= 1 || !srf->node0)
        return -1;
    ag_attr_clear(&srf->attr);
    AG_SNODE* row = srf->node0;
    for (int j = 0; j < srf->nv + srf->mv; ++j, row = row->vnext) {
        if (!row)
            return -1;
        AG_SNODE* nd = row;
        for (int i = 0; i < srf->nu + srf->mu; ++i, nd = nd->unext) {
            if (!nd || !nd->Pw)
                return -1;
            fn(srf, nd->Pw, data);
        }
    }
    return 0;
}

/* The weight a homogeneous point's coordinates carry, else 1. */
static double carried_weight(const AG_SURFACE* srf, const double* Pw)
{
    return srf->ratu < 0 || srf->ratv < 0 ? Pw[srf->dim] : 1.0;
}

typedef struct {
    const double *p, *n;
    double pn, s;
} PLANE_OR_CENTRE;

static void mirror_point(AG_SURFACE* srf, double* Pw, const void* data)
{
    const PLANE_OR_CENTRE* m = data;
    double w = carried_weight(srf, Pw);
    ag_v_inc_scaled(2.0 * (w * m->pn - ag_v_dot(Pw, m->n, srf->dim)), m->n, Pw, srf->dim);
}

int ag_srf_mirror(void* ob, const double* p, const double* n)
{
    AG_SURFACE* srf = ob;
    if (!srf || !p || !n)
        return -1;
    PLANE_OR_CENTRE m = {p, n, ag_v_dot(p, n, srf->dim), 0.0};
    int r = for_each_point(srf, mirror_point, &m);
    ag_srf_box_invalidate(srf);
    return r;
}

static void scale_point(AG_SURFACE* srf, double* Pw, const void* data)
{
    const PLANE_OR_CENTRE* m = data;
    double w = carried_weight(srf, Pw);
    for (int x = 0; x < srf->dim; ++x)
        Pw[x] = m->s * (Pw[x] - w * m->p[x]) + w * m->p[x];
}

int ag_srf_scale(void* ob, const double* p, double s)
{
    AG_SURFACE* srf = ob;
    if (!srf || !p)
        return -1;
    PLANE_OR_CENTRE m = {p, NULL, 0.0, s};
    int r = for_each_point(srf, scale_point, &m);
    /* A set box of the surface's dimension, moved about a given centre:
     * moving it answers 0. */
    if (r == 0 && srf->box && ag_box_is_set(srf->box))
        (void)ag_box_scale(srf->box, p, s, srf->dim);
    else
        ag_srf_box_invalidate(srf);
    return r;
}

static void translate_point(AG_SURFACE* srf, double* Pw, const void* data)
{
    ag_v_inc_scaled(carried_weight(srf, Pw), data, Pw, srf->dim);
}

int ag_srf_translate(void* ob, const double* v)
{
    AG_SURFACE* srf = ob;
    if (!srf || !v)
        return -1;
    int r = for_each_point(srf, translate_point, v);
    /* A set box of the surface's dimension, moved by a given vector:
     * moving it answers 0. */
    if (r == 0 && srf->box && ag_box_is_set(srf->box))
        (void)ag_box_translate(srf->box, v, srf->dim);
    else
        ag_srf_box_invalidate(srf);
    return r;
}

enum { MAX_TRANSFORM_DIM = 31 };

typedef struct {
    double** rows;
    double s;
    int positive;
} MATRIX;

static void transform_point(AG_SURFACE* srf, double* Pw, const void* data)
{
    MATRIX* m = (MATRIX*)data;
    int d = srf->dim, rational = srf->ratu || srf->ratv;
    double x[MAX_TRANSFORM_DIM + 1], y[MAX_TRANSFORM_DIM + 1];
    ag_v_copy(Pw, x, d);
    x[d] = rational ? Pw[d] : 1.0;
    for (int i = 0; i <= d; ++i)
        y[i] = ag_v_dot(m->rows[i], x, d + 1);
    if (rational) {
        ag_v_copy(y, Pw, d + 1);
        if (y[d] <= 0.0)
            m->positive = 0;
    } else {
        ag_v_scale(m->s, y, Pw, d);
    }
}

int ag_srf_transform(void* ob, double** rows)
{
    AG_SURFACE* srf = ob;
    if (!srf || !rows || srf->dim <= 0 || srf->dim > MAX_TRANSFORM_DIM)
        return -1;
    int d = srf->dim;
    MATRIX m = {rows, 1.0, 1};
    if (!srf->ratu && !srf->ratv) {
        int projective = 0;
        for (int j = 0; j < d; ++j)
            if (fabs(rows[d][j]) > 1e-6)
                projective = 1;
        if (projective) {
            if (!ag_srf_make_rational(srf))
                return -1;
        } else if (rows[d][d] == 0.0) {
            return -1;
        } else {
            m.s = 1.0 / rows[d][d];
        }
    }
    int f = srf->ratu ? srf->ratu : srf->ratv;
    int back = f > 0;
    /* The weight conversions work in place on a surface in hand and cannot
     * fail: one answers its box invalidation, the other the surface. */
    if (back)
        (void)ag_srf_to_homogeneous(srf);
    int r = for_each_point(srf, transform_point, &m);
    if (back && m.positive)
        (void)ag_srf_to_nonhomogeneous(srf);
    ag_srf_box_invalidate(srf);
    return r;
}
