/* In-place changes of how a surface stores its control points: weights
 * folded into the coordinates or out of them, a weight added, a single
 * Bezier patch turned into power coefficients and back. */
#include "geometry/surfaces/ag_srf_internal.h"

static void scale_points(AG_SURFACE* srf, int divide)
{
    int dim = srf->dim;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext) {
            double w = nd->Pw[dim];
            if (w == 1.0 || (divide && w == 0.0))
                continue;
            for (int x = 0; x < dim; ++x)
                nd->Pw[x] = divide ? nd->Pw[x] / w : nd->Pw[x] * w;
        }
}

AG_SURFACE* ag_srf_to_nonhomogeneous(AG_SURFACE* srf)
{
    if (!srf || (srf->ratu != -1 && srf->ratv != -1))
        return srf;
    srf->ratu = -srf->ratu;
    srf->ratv = -srf->ratv;
    scale_points(srf, 1);
    if (srf->box)
        ag_srf_box_invalidate(srf);
    return srf;
}

int ag_srf_to_homogeneous(AG_SURFACE* srf)
{
    if (!srf)
        return 0;
    if (srf->ratu == 1 || srf->ratv == 1) {
        srf->ratu = -srf->ratu;
        srf->ratv = -srf->ratv;
        scale_points(srf, 0);
    }
    return ag_srf_box_invalidate(srf);
}

AG_SURFACE* ag_srf_make_rational(AG_SURFACE* srf)
{
    if (!srf || srf->ratu || srf->ratv)
        return srf;
    int dim = srf->dim;
    /* All new arrays first, so that running out of memory leaves the
     * surface as it was. */
    int n = (srf->nu + srf->mu) * (srf->nv + srf->mv), k = 0;
    double** fresh = ag_alloc((size_t)n * sizeof(double*));
    if (!fresh)
        return NULL;
    for (; k < n; ++k)
        if (!(fresh[k] = ag_alloc_dbl(dim + 1)))
            break;
    if (k < n) {
        while (k-- > 0)
            ag_free_dbl(&fresh[k], dim + 1);
        void* p = fresh;
        ag_dealloc(&p, (size_t)n * sizeof(double*));
        return NULL;
    }
    k = 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++k) {
            for (int x = 0; x < dim; ++x)
                fresh[k][x] = nd->Pw[x];
            fresh[k][dim] = 1.0;
            ag_free_dbl(&nd->Pw, dim);
            nd->Pw = fresh[k];
        }
    void* p = fresh;
    ag_dealloc(&p, (size_t)n * sizeof(double*));
    srf->ratu = srf->ratv = 1;
    return srf;
}

/* dst += f src over c doubles. */
static void add_scaled(double* dst, const double* src, double f, int c)
{
    for (int x = 0; x < c; ++x)
        dst[x] += f * src[x];
}

/* Column i (along_u) or row i of the patch at node0. */
static AG_SNODE* patch_line(AG_SURFACE* srf, int along_u, int i)
{
    return along_u ? ag_snode_step_u(srf->node0, i) : ag_snode_step_v(srf->node0, i);
}

/* Adds f times line src to line dst, node by node across the patch. */
static void combine_lines(AG_SURFACE* srf, int along_u, int dst, int src, double f, int c)
{
    AG_SNODE* a = patch_line(srf, along_u, dst);
    AG_SNODE* b = patch_line(srf, along_u, src);
    int across = along_u ? srf->mv : srf->mu;
    for (int k = 0; k <= across; ++k) {
        add_scaled(a->Pw, b->Pw, f, c);
        a = along_u ? a->vnext : a->unext;
        b = along_u ? b->vnext : b->unext;
    }
}

static void scale_line(AG_SURFACE* srf, int along_u, int line, double f, int c)
{
    AG_SNODE* a = patch_line(srf, along_u, line);
    int across = along_u ? srf->mv : srf->mu;
    for (int k = 0; k <= across; ++k, a = along_u ? a->vnext : a->unext)
        for (int x = 0; x < c; ++x)
            a->Pw[x] *= f;
}

/* Bezier points of one direction into power coefficients: forward
 * differences, then the binomial factors. */
static void bezier_to_power_lines(AG_SURFACE* srf, int along_u, int c)
{
    int p = along_u ? srf->mu : srf->mv;
    for (int e = 0; e < p; ++e)
        for (int i = p; i > e; --i)
            combine_lines(srf, along_u, i, i - 1, -1.0, c);
    for (int i = 0; i <= p; ++i)
        scale_line(srf, along_u, i, ag_binom(p, i), c);
}

/* The inverse: line i becomes sum over j <= i of C(i, j) / C(p, j) times
 * coefficient j, from the last line down so that the lines below still
 * hold coefficients. */
static void power_to_bezier_lines(AG_SURFACE* srf, int along_u, int c)
{
    int p = along_u ? srf->mu : srf->mv;
    for (int i = p; i >= 0; --i) {
        scale_line(srf, along_u, i, 1.0 / ag_binom(p, i), c);
        for (int j = 0; j < i; ++j)
            combine_lines(srf, along_u, i, j, ag_binom(i, j) / ag_binom(p, j), c);
    }
}

AG_SURFACE* ag_srf_bezier_to_power(AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return srf;
    srf->stype = srf->stype == AG_BEZIER01 ? AG_POWER01 : AG_POWER;
    int c = ag_srf_cv_size(srf);
    if (c > srf->dim && srf->ratu != -1 && srf->ratv != -1)
        for (int j = 0; j <= srf->mv; ++j)
            for (int i = 0; i <= srf->mu; ++i) {
                double* P = ag_snode_step_v(ag_snode_step_u(srf->node0, i), j)->Pw;
                for (int x = 0; x < srf->dim; ++x)
                    P[x] *= P[srf->dim];
            }
    bezier_to_power_lines(srf, 1, c);
    bezier_to_power_lines(srf, 0, c);
    ag_srf_box_invalidate(srf);
    return srf;
}

AG_SURFACE* ag_srf_power_to_bezier(AG_SURFACE* srf)
{
    if (!srf || !srf->node0)
        return srf;
    int c = ag_srf_cv_size(srf);
    power_to_bezier_lines(srf, 0, c);
    power_to_bezier_lines(srf, 1, c);
    srf->stype = AG_BEZIER;
    ag_srf_box_invalidate(srf);
    return srf;
}
