/* The Bezier patch of one span of a surface: each row, then each column of
 * the span's control points is taken to the span's Bezier points, worked
 * in homogeneous coordinates so that rational surfaces come out exact. */
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_surface_evaluator.h"
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

enum { MAX_PATCH_DEGREE = 31, MAX_HDIM = AG_MAX_DIM + 1 };

/* 2p knots around the span at N (p - 1 before it, p after), as the span's
 * evaluation takes them. */
static void span_knots(AG_SNODE* N, int p, int along_u, double* out)
{
    AG_SNODE* nd = along_u ? ag_snode_step_u(N, 1 - p) : ag_snode_step_v(N, 1 - p);
    for (int i = 0; i < 2 * p; ++i, nd = along_u ? nd->unext : nd->vnext)
        out[i] = *(along_u ? nd->u : nd->v);
}

/* The knots are already those of a Bezier segment: nothing to blend. */
static int bezier_knots(const double* k, int p)
{
    for (int i = 0; i < p - 1; ++i)
        if (k[i] != k[p - 1] || k[2 * p - 1 - i] != k[p])
            return 0;
    return 1;
}

/* The p + 1 points of one row (stride c) become the Bezier points of the
 * span [k[p-1], k[p]]: point j is the blossom at (a^(p-j), b^j), found by
 * de Boor's recursion with those arguments. */
static void row_to_bezier(const double* k, int p, int c, const double* in, double* out)
{
    double a = k[p - 1], b = k[p];
    double d[(MAX_PATCH_DEGREE + 1) * MAX_HDIM];
    for (int j = 0; j <= p; ++j) {
        memcpy(d, in, sizeof(double) * (size_t)((p + 1) * c));
        for (int r = 1; r <= p; ++r) {
            double x = r <= p - j ? a : b;
            for (int i = p; i >= r; --i) {
                double alpha = (x - k[i - 1]) / (k[i + p - r] - k[i - 1]);
                double* di = d + i * c;
                const double* dl = d + (i - 1) * c;
                for (int q = 0; q < c; ++q)
                    di[q] = (1.0 - alpha) * dl[q] + alpha * di[q];
            }
        }
        memcpy(out + j * c, d + p * c, sizeof(double) * (size_t)c);
    }
}

/* Pole flag of the patch in one direction from the source's flag and where
 * the span lies. */
static int patch_pole(int pole, int first, int last, int single)
{
    switch (pole) {
    case 1:
        return first ? 1 : 0;
    case 2:
        return last ? 2 : 0;
    case 3:
        return single ? 3 : first ? 1 : last ? 2 : 0;
    default:
        return 0;
    }
}

/* Blends the rows (along_u) or columns of the patch's homogeneous points
 * in place. */
static void blend_lines(AG_SURFACE* patch, const double* k, int along_u, int c)
{
    int p = along_u ? patch->mu : patch->mv, lines = along_u ? patch->mv : patch->mu;
    double in[(MAX_PATCH_DEGREE + 1) * MAX_HDIM], out[(MAX_PATCH_DEGREE + 1) * MAX_HDIM];
    AG_SNODE* start = patch->node0;
    for (int l = 0; l <= lines; ++l, start = along_u ? start->vnext : start->unext) {
        AG_SNODE* nd = start;
        for (int i = 0; i <= p; ++i, nd = along_u ? nd->unext : nd->vnext)
            memcpy(in + i * c, nd->Pw, sizeof(double) * (size_t)c);
        row_to_bezier(k, p, c, in, out);
        nd = start;
        for (int i = 0; i <= p; ++i, nd = along_u ? nd->unext : nd->vnext)
            memcpy(nd->Pw, out + i * c, sizeof(double) * (size_t)c);
    }
}

AG_SURFACE* ag_srf_patch_data(AG_SURFACE* srf, AG_SURFACE* patch, int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    if (!srf)
        return NULL;
    if (srf->dim <= 0) {
        *status = 1;
        return NULL;
    }
    *status = 0;
    AG_SNODE* N = srf->node;
    if (!N || !N->unext || !N->vnext || N->u == N->unext->u || N->v == N->vnext->v)
        return NULL;
    int mu = srf->mu, mv = srf->mv, c = ag_srf_cv_size(srf);
    if (mu < 1 || mv < 1 || mu > MAX_PATCH_DEGREE || mv > MAX_PATCH_DEGREE || c > MAX_HDIM) {
        /* Past what the blending's work rows hold: a surface this routine
         * cannot take apart, not a span without length. */
        *status = AG_PATCH_UNSUPPORTED;
        return NULL;
    }
    int last_u = N->unext->u == srf->noden->u, last_v = N->vnext->v == srf->noden->v;
    int first_u = N->u == srf->node0->u, first_v = N->v == srf->node0->v;
    int owned = !patch;
    if (owned && !(patch = ag_srf_new(mu, mv, srf->ratu, srf->ratv, srf->dim))) {
        *status = AG_PATCH_REFUSED;
        return NULL;
    }
    patch->dim = srf->dim;
    patch->stype = srf->stype;
    patch->ratu = srf->ratu;
    patch->ratv = srf->ratv;
    patch->formu = first_u && last_u ? srf->formu : 0;
    patch->formv = first_v && last_v ? srf->formv : 0;
    patch->poleu = patch_pole(srf->poleu, first_u, last_u, first_u && last_u);
    patch->polev = patch_pole(srf->polev, first_v, last_v, first_v && last_v);
    *patch->node0->u = *N->u;
    *patch->noden->u = *N->unext->u;
    *patch->node0->v = *N->v;
    *patch->noden->v = *N->vnext->v;
    patch->node = patch->node0;

    /* Control points, multiplied through by their weights when the source
     * keeps them apart. */
    int weigh = c > srf->dim && srf->ratu != -1 && srf->ratv != -1;
    AG_SNODE* src_row = N;
    AG_SNODE* dst_row = patch->node0;
    for (int j = 0; j <= mv; ++j, src_row = src_row->vnext, dst_row = dst_row->vnext) {
        AG_SNODE* s = src_row;
        AG_SNODE* d = dst_row;
        for (int i = 0; i <= mu; ++i, s = s->unext, d = d->unext) {
            memcpy(d->Pw, s->Pw, sizeof(double) * (size_t)c);
            if (weigh)
                for (int x = 0; x < srf->dim; ++x)
                    d->Pw[x] *= d->Pw[srf->dim];
        }
    }
    double ku[2 * (MAX_PATCH_DEGREE + 1)], kv[2 * (MAX_PATCH_DEGREE + 1)];
    span_knots(N, mu, 1, ku);
    span_knots(N, mv, 0, kv);
    if (!bezier_knots(ku, mu))
        blend_lines(patch, ku, 1, c);
    if (!bezier_knots(kv, mv))
        blend_lines(patch, kv, 0, c);
    if (weigh) {
        for (AG_SNODE* row = patch->node0; row; row = row->vnext)
            for (AG_SNODE* nd = row; nd; nd = nd->unext)
                if (nd->Pw && nd->Pw[srf->dim] != 0.0)
                    for (int x = 0; x < srf->dim; ++x)
                        nd->Pw[x] /= nd->Pw[srf->dim];
    }
    ag_srf_box_invalidate(patch);
    if (ag_srf_has_tag38(srf) && ag_srf_evaluator_copy(srf, patch, 0) != 0) {
        *status = AG_PATCH_REFUSED;
        if (owned)
            ag_srf_release(&patch);
        return NULL;
    }
    return patch;
}

AG_SURFACE* ag_srf_patch_power(AG_SURFACE* srf, AG_SURFACE* patch, int* status)
{
    AG_SURFACE* out = ag_srf_patch_data(srf, patch, status);
    return out ? ag_srf_bezier_to_power(out) : NULL;
}
