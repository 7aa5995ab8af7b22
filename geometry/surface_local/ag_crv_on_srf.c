/* Curves that lie on a surface, given by a curve in the surface's (u, v)
 * space: points and derivatives through the chain rule, with the surface
 * seen from the side the curve travels into. */
#include "geometry/surfaces/ag_srf_internal.h"

/* Room for the coordinates of one evaluated vector; objects of more
 * dimensions are refused. */
#define CHAIN_MAX_DIM 16

/* Quadrant from the (u', v') direction: index (v' < 0)·2 + (u' < 0). */
static int quadrant_of(const double* d)
{
    static const int table[4] = {1, 2, 4, 3};
    return table[(d[1] < 0.0) * 2 + (d[0] < 0.0)];
}

int ag_crv_on_srf_eval(double t, void* crv, void* srf, int n, int side, double** out)
{
    if (n < 0 || n >= 3 || !crv || !srf)
        return -1;
    int cdim = ag_dim(crv), sdim = ag_dim(srf);
    if (cdim < 2 || cdim > CHAIN_MAX_DIM || sdim < 1 || sdim > CHAIN_MAX_DIM)
        return -1;
    double c[3][CHAIN_MAX_DIM];
    double* cv[3] = {c[0], c[1], c[2]};
    int nc = side != 0 && n < 1 ? 1 : n;
    int rc = ag_eval(t, crv, side, nc, cv);
    if (rc < 0)
        return -1;
    int quadrant = side == 0 ? 0 : quadrant_of(c[1]);

    double s[6][CHAIN_MAX_DIM];
    double* sv[6] = {s[0], s[1], s[2], s[3], s[4], s[5]};
    if (out && out[0])
        sv[0] = out[0];
    int rs = ag_eval_srf(c[0][0], c[0][1], srf, quadrant, n, sv);
    if (rs < 0)
        return -1;
    const double du = c[1][0], dv = c[1][1];
    if (n >= 1 && out && out[1])
        for (int i = 0; i < sdim; ++i)
            out[1][i] = du * sv[1][i] + dv * sv[2][i];
    if (n >= 2 && out && out[2]) {
        const double ddu = c[2][0], ddv = c[2][1];
        for (int i = 0; i < sdim; ++i)
            out[2][i] =
                ddu * sv[1][i] + ddv * sv[2][i] + du * du * sv[3][i] + 2.0 * du * dv * sv[4][i] + dv * dv * sv[5][i];
    }
    return rc > 0 || rs > 0 ? 1 : 0;
}

/* (u, v) of the record's spline at t, the spline's current node moved to
 * t's span and the surface's to (u, v)'s; 0 when something is missing or a
 * lookup fails. */
static int locate(AG_CRV_ON_SRF* rec, double* uv, double* duv)
{
    AG_SPLINE* bs = rec->bs;
    if (!bs || !rec->srf || bs->dim != 2)
        return 0;
    double t = rec->t;
    AG_CNODE* node = ag_bs_span_node(bs, &t);
    if (!node)
        return 0;
    bs->node = node;
    int r = duv ? ag_bs_eval_d1(t, bs, uv, duv) : ag_bs_eval_pt(t, bs, uv);
    if (r < 0)
        return 0;
    return ag_srf_find_span_wrap(rec->srf, &uv[0], &uv[1]) != NULL;
}

int ag_crv_on_srf_pt_cb(void* data)
{
    AG_CRV_ON_SRF* rec = data;
    double uv[2];
    if (!rec || !locate(rec, uv, NULL))
        return 1;
    return ag_srf_eval_pt(uv[0], uv[1], rec->srf, rec->P) < 0 ? 1 : 0;
}

int ag_crv_on_srf_d1_cb(void* data)
{
    AG_CRV_ON_SRF* rec = data;
    double uv[2], duv[2];
    if (!rec || !locate(rec, uv, duv))
        return 1;
    int dim = rec->srf->dim;
    if (dim > CHAIN_MAX_DIM)
        return 1;
    double Su[CHAIN_MAX_DIM], Sv[CHAIN_MAX_DIM];
    if (ag_srf_eval_d1_at_node(uv[0], uv[1], rec->srf, rec->P, Su, Sv) < 0)
        return 1;
    if (rec->D)
        for (int i = 0; i < dim; ++i)
            rec->D[i] = duv[0] * Su[i] + duv[1] * Sv[i];
    return 0;
}
