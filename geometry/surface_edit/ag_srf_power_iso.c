/* Iso-curves of one-span power-form patches, and the packed control
 * arrays (four doubles a point) with their de Boor step that the face
 * iso-curve code uses. */
#include "geometry/ag_surface_evaluator.h"
#include "geometry/ag_surface_iso.h"
#include "geometry/surfaces/ag_srf_internal.h"

enum { PACKED = 4 };

/* The exact surface's iso-curve, labelled with the patch's power type; a
 * unit parameter is mapped onto the domain and kept inside it. */
static AG_SPLINE* exact_iso(double x, AG_SURFACE* srf, AG_SPLINE* out, int fixed_u)
{
    double lo = **ag_snode_knot(srf->node0, fixed_u), hi = **ag_snode_knot(srf->noden, fixed_u);
    int unit = srf->stype == AG_POWER01;
    if (unit) {
        x = (1.0 - x) * lo + x * hi;
        x = x < lo ? lo : x > hi ? hi : x;
    }
    AG_SPLINE* bs = ag_srf_evaluator_isocurve(srf, out, fixed_u ? 0 : 1, x);
    if (bs)
        bs->ctype = unit ? AG_POWER01 : AG_POWER;
    return bs;
}

/* dir 0: the curve of constant u, a polynomial in v; 1 the transpose. */
static AG_SPLINE* power_iso(double x, AG_SURFACE* srf, AG_SPLINE* out, int fixed_u)
{
    if (!srf || !srf->node0 || !srf->noden || srf->dim > AG_MAX_DIM)
        return NULL;
    if (ag_srf_has_exact_iso(srf))
        return exact_iso(x, srf, out, fixed_u);
    int p = fixed_u ? srf->mu : srf->mv; /* summed over */
    int q = fixed_u ? srf->mv : srf->mu; /* the curve's degree */
    int rat_fixed = fixed_u ? srf->ratu : srf->ratv, rat_free = fixed_u ? srf->ratv : srf->ratu;
    double lo = **ag_snode_knot(srf->node0, fixed_u), hi = **ag_snode_knot(srf->noden, fixed_u);
    int unit = srf->stype == AG_POWER01;
    double s = unit ? x : (x - lo) / (hi - lo);
    int ctype = unit ? AG_POWER01 : AG_POWER;
    int dim = srf->dim, len = ag_srf_cv_size(srf);
    /* Rational in the fixed direction only: the weight divides out. */
    int divide = rat_fixed && !rat_free;
    int out_len = divide ? dim : len;
    if (out && (out->degree != q || out->dim != dim || out->spans != 1 || (out->rat != 0) != (out_len > dim)))
        return NULL;
    /* Power coefficients of a rational patch are homogeneous. */
    AG_SPLINE* bs = out ? out : ag_bs_alloc_knots(dim, NULL, NULL, ctype, q, 1, out_len > dim ? -1 : 0, 0, 1);
    if (!bs)
        return NULL;
    bs->ctype = ctype;
    /* The weight polynomial of a weight that varies in the fixed direction
     * only sits in the constant term of the other. */
    double w = 1.0;
    if (divide) {
        w = 0.0;
        AG_SNODE* nd = ag_snode_step(srf->node0, p, fixed_u);
        for (int i = p; i >= 0; --i) {
            w = w * s + nd->Pw[dim];
            if (i > 0)
                nd = ag_snode_prev(nd, fixed_u);
        }
        w = w != 0.0 ? 1.0 / w : 1.0;
    }
    AG_CNODE* cn = bs->node0;
    AG_SNODE* line = srf->node0;
    for (int j = 0; j <= q && cn && line; ++j, cn = cn->next, line = ag_snode_next(line, !fixed_u)) {
        double acc[AG_MAX_DIM + 1] = {0};
        AG_SNODE* nd = ag_snode_step(line, p, fixed_u);
        for (int i = p; i >= 0; --i) {
            for (int k = 0; k < len; ++k)
                acc[k] = acc[k] * s + nd->Pw[k];
            if (i > 0)
                nd = ag_snode_prev(nd, fixed_u);
        }
        for (int k = 0; k < out_len; ++k)
            cn->Pw[k] = divide ? acc[k] * w : acc[k];
    }
    *bs->node0->t = **ag_snode_knot(srf->node0, !fixed_u);
    *bs->noden->t = **ag_snode_knot(srf->noden, !fixed_u);
    ag_bs_box_invalidate(bs);
    return bs;
}

AG_SPLINE* ag_power_srf_iso_u(double x, AG_SURFACE* srf, AG_SPLINE* out) { return power_iso(x, srf, out, 1); }

AG_SPLINE* ag_power_srf_iso_v(double x, AG_SURFACE* srf, AG_SPLINE* out) { return power_iso(x, srf, out, 0); }

void ag_srf_pack_cvs(int n, AG_SNODE* start, int forward, int rational, int along_u, double* packed, int dim)
{
    AG_SNODE* nd = start;
    for (int i = 0; i <= n && nd; ++i, nd = ag_snode_next(nd, along_u)) {
        double* slot = packed + PACKED * (forward ? i : n - i);
        double w = rational ? nd->Pw[dim] : 1.0;
        for (int k = 0; k < dim; ++k)
            slot[k] = rational ? nd->Pw[k] * w : nd->Pw[k];
        if (rational)
            slot[dim] = w;
    }
}

int ag_deboor_packed(double x, int mult, const double* knot, double* packed, int p, int rational, double* out, int dim)
{
    int len = dim + (rational ? 1 : 0);
    if (len > PACKED || p < 0 || mult < 0)
        return -1;
    for (int l = 1; l <= p - mult; ++l)
        for (int j = 0; j <= p - l; ++j) {
            double t0 = knot[j + l - p], t1 = knot[j + 1];
            double c = t1 != t0 ? (x - t0) / (t1 - t0) : 1.0;
            double* P = packed + PACKED * j;
            for (int k = 0; k < len; ++k)
                P[k] = (1.0 - c) * P[k] + c * P[k + PACKED];
        }
    if (rational) {
        double w = packed[dim];
        if (w == 0.0)
            w = 1.0;
        for (int k = 0; k < dim; ++k)
            out[k] = packed[k] / w;
        out[dim] = w;
    } else {
        for (int k = 0; k < dim; ++k)
            out[k] = packed[k];
    }
    return 0;
}
