/* Point-wise combinations of the control nets of surfaces on one grid:
 * sums, differences and linear combinations. The grids are the callers'
 * to match; the walks stop where either net ends. */
#include "geometry/ag_surface_edit.h"
#include "geometry/surfaces/ag_srf_internal.h"

static int is_rational(const AG_SURFACE* srf) { return srf->ratu || srf->ratv; }

/* out = a X + b Y over dim coordinates, net by net; the weight of out
 * becomes wx wy when both nets have weights and multiply is set. */
static void combine(AG_SURFACE* out, double a, double b, AG_SURFACE* x_net, AG_SURFACE* y_net, int multiply)
{
    int dim = out->dim;
    int wx = is_rational(x_net), wy = is_rational(y_net);
    for (AG_SNODE *ro = out->node0, *rx = x_net->node0, *ry = y_net->node0; ro && rx && ry;
         ro = ro->vnext, rx = rx->vnext, ry = ry->vnext)
        for (AG_SNODE *o = ro, *x = rx, *y = ry; o && x && y; o = o->unext, x = x->unext, y = y->unext) {
            double X[AG_MAX_DIM + 1], Y[AG_MAX_DIM + 1];
            ag_v_copy(x->Pw, X, dim + wx);
            ag_v_copy(y->Pw, Y, dim + wy);
            for (int i = 0; i < dim; ++i)
                o->Pw[i] = a * X[i] + b * Y[i];
            if (multiply && wx && wy)
                o->Pw[dim] = X[dim] * Y[dim];
        }
    ag_srf_box_invalidate(out);
    ag_srf_geometry_changed(out);
}

static int fits(const AG_SURFACE* a, const AG_SURFACE* b)
{
    return a && b && a->node0 && b->node0 && a->dim == b->dim && a->dim <= AG_MAX_DIM;
}

AG_SURFACE* ag_srf_add_sub(AG_SURFACE* a, AG_SURFACE* b, int add)
{
    if (!fits(a, b))
        return NULL;
    /* The copy keeps the rational operand's weights. */
    int copy_a = is_rational(a) || !is_rational(b);
    AG_SURFACE* out = ag_srf_copy_data(copy_a ? a : b, NULL);
    if (!out)
        return NULL;
    combine(out, 1.0, add ? 1.0 : -1.0, a, b, 1);
    /* Rational where either is; a homogeneous copy stays homogeneous. */
    if (!out->ratu && (a->ratu || b->ratu))
        out->ratu = 1;
    if (!out->ratv && (a->ratv || b->ratv))
        out->ratv = 1;
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_forms(out);
    (void)ag_srf_set_poles(out);
    return out;
}

AG_SURFACE* ag_srf_lin_comb(double a, AG_SURFACE* s1, double b, AG_SURFACE* s2)
{
    if (!fits(s1, s2))
        return NULL;
    AG_SURFACE* out = ag_srf_copy_data(s1, NULL);
    if (!out)
        return NULL;
    combine(out, a, b, s1, s2, 0);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(out);
    (void)ag_srf_set_forms(out);
    return out;
}
