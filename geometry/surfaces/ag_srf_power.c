/* Direct evaluation of single patches: bilinear patches from their four
 * corners and patches whose control points are power-basis coefficients,
 * with the maps between a domain and the unit square. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

int ag_srf_is_bilinear(const AG_SURFACE* srf)
{
    return srf && srf->node0 && (srf->stype == AG_SRF_PLANE || srf->stype == AG_SRF_PLNQUAD) && srf->nu == 1 &&
           srf->nv == 1 && srf->mu == 1 && srf->mv == 1 && srf->ratu == 0 && srf->ratv == 0;
}

int ag_srf_eval_bilinear(double u, double v, AG_SURFACE* srf, double* S)
{
    if (!srf || !srf->node0)
        return 0;
    AG_SNODE* n0 = srf->node0;
    double u0 = *n0->u, u1 = *n0->unext->u, v0 = *n0->v, v1 = *n0->vnext->v;
    if (!(u1 - u0 > 0.0) || !(v1 - v0 > 0.0))
        return 0;
    double a = (u - u0) / (u1 - u0), b = (v - v0) / (v1 - v0);
    const double* P00 = n0->Pw;
    const double* P10 = n0->unext->Pw;
    const double* P01 = n0->vnext->Pw;
    const double* P11 = n0->unext->vnext->Pw;
    for (int i = 0; i < srf->dim; ++i)
        S[i] = (1 - a) * (1 - b) * P00[i] + a * (1 - b) * P10[i] + (1 - a) * b * P01[i] + a * b * P11[i];
    double tol = ag_tol.param;
    return a >= -tol && a <= 1 + tol && b >= -tol && b <= 1 + tol;
}

void ag_srf_param_from_unit(const double* st, const AG_SURFACE* srf, double* uv)
{
    uv[0] = (1 - st[0]) * *srf->node0->u + st[0] * *srf->noden->u;
    uv[1] = (1 - st[1]) * *srf->node0->v + st[1] * *srf->noden->v;
}

int ag_srf_param_to_unit(double* st, const AG_SURFACE* srf, const double* uv)
{
    double lu = *srf->noden->u - *srf->node0->u, lv = *srf->noden->v - *srf->node0->v;
    st[0] = lu == 0.0 ? 0.5 : (uv[0] - *srf->node0->u) / lu;
    st[1] = lv == 0.0 ? 0.5 : (uv[1] - *srf->node0->v) / lv;
    return lu == 0.0 || lv == 0.0;
}

/* i! / (i - k)! */
static double falling(int i, int k)
{
    double f = 1.0;
    for (int j = 0; j < k; ++j)
        f *= i - j;
    return f;
}

int ag_srf_eval_power(double u, double v, int du, int dv, AG_SURFACE* srf, double* table)
{
    if (!srf || !srf->node0)
        return -1;
    int c = ag_srf_cv_size(srf);
    int M = du > dv ? du : dv;
    double s = u, t = v, e = 1.0, f = 1.0;
    if (srf->stype != AG_POWER01) {
        /* The coefficients are in the first span's normalised parameters; a
         * span of no length has none. */
        AG_SNODE* n0 = srf->node0;
        if (n0->u == n0->unext->u || n0->v == n0->vnext->v)
            return -1;
        double lu = *n0->unext->u - *n0->u, lv = *n0->vnext->v - *n0->v;
        s = (u - *n0->u) / lu;
        t = (v - *n0->v) / lv;
        e = 1.0 / lu;
        f = 1.0 / lv;
    }
    for (int l = 0; l <= dv; ++l)
        for (int k = 0; k <= du && k + l <= M; ++k) {
            double* out = table + (size_t)ag_srf_table_index(k, l) * c;
            memset(out, 0, (size_t)c * sizeof(double));
            double scale = ag_pow_int(e, k) * ag_pow_int(f, l);
            AG_SNODE* row = srf->node0;
            for (int j = 0; j <= srf->mv; ++j, row = row->vnext) {
                if (j < l)
                    continue;
                double tj = falling(j, l) * ag_pow_int(t, j - l);
                AG_SNODE* nd = ag_snode_step_u(row, k);
                for (int i = k; i <= srf->mu && nd; ++i, nd = nd->unext) {
                    double b = scale * tj * falling(i, k) * ag_pow_int(s, i - k);
                    for (int x = 0; x < c; ++x)
                        out[x] += b * nd->Pw[x];
                }
            }
        }
    if (c > srf->dim)
        return ag_srf_rat_partials(table, du, dv, srf->dim, c);
    return 0;
}
