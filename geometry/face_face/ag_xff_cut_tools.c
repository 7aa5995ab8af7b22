/* Tools of the constructors that cut a quadric intersection into pieces
 * between crossing vertices: the table of distinct crossings (with a fixed
 * room: a pair that brings more gives up its special case), sorting by a
 * key, the order of a pair along the intersection, the end attributes of a
 * piece from the surface normals, seam snapping of (u, v) ends and the
 * (u, v) ends of an arc on a cone. */
#include <math.h>
#include <string.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_curve_surface.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"
#include "geometry/ag_xff.h"

#define SAME_PT2 1e-12
#define PARAM_TOL 1e-7
#define NORMAL_TOL 1e-7

int ag_pt_index_of(const double (*pts)[3], int n)
{
    for (int i = 0; i < n; ++i)
        if (ag_v_dist2(pts[i], pts[n], 3) <= SAME_PT2)
            return i;
    return n;
}

int ag_xff_cross_table_fill(const AG_XFF_PAIR* pair, AG_XFF_CROSS_TABLE* table)
{
    table->n = 0;
    const AG_XFF_VTX* V = pair->verts;
    if (!V)
        return 1;
    const double s = (pair->faceA->flipnorm != 0) == (pair->faceB->flipnorm != 0) ? 1.0 : -1.0;
    do {
        const int n = table->n;
        if (n == AG_XFF_CROSS_MAX) {
            /* One more point has no room: only a repeat may pass. */
            double P[AG_XFF_CROSS_MAX + 1][3];
            memcpy(P, table->P, sizeof table->P);
            ag_v_copy(V->P, P[n], 3);
            if (ag_pt_index_of((const double(*)[3])P, n) == n)
                return 0;
        } else {
            ag_v_copy(V->P, table->P[n], 3);
            ag_v_scale(s, V->T, table->T[n], 3);
            table->id[n] = V->vidA;
            table->vtx[n] = V;
            if (ag_pt_index_of((const double(*)[3])table->P, n) == n)
                table->n = n + 1;
        }
        V = V->next;
    } while (V != pair->verts);
    return 1;
}

void ag_sort_by_key(int* order, int n, ag_xff_key_fn key, const void* ctx, const AG_XFF_CROSS_TABLE* table)
{
    /* Insertion sort: the tables are small, and equal keys keep their
     * order. */
    for (int i = 1; i < n; ++i) {
        const int x = order[i];
        const double kx = key(table->P[x], ctx);
        int j = i - 1;
        while (j >= 0 && key(table->P[order[j]], ctx) > kx) {
            order[j + 1] = order[j];
            --j;
        }
        order[j + 1] = x;
    }
}

void ag_xff_pair_order(int same, int a, int b, const AG_XFF_CROSS_TABLE* table, int* start, int* end)
{
    double d = ag_v_dot_diff(table->P[b], table->P[a], table->T[a], 3);
    if (!same)
        d = -d;
    *start = d > 0.0 ? a : b;
    *end = d > 0.0 ? b : a;
}

int ag_vals_merge_close(double* vals, int n)
{
    int kept = 1;
    for (int i = 1; i < n; ++i)
        if (vals[i] > vals[kept - 1] + 1e-7)
            vals[kept++] = vals[i];
    return kept;
}

int ag_srf_unit_normal(double u, double v, AG_SURFACE* srf, int reverse, double* N)
{
    double P[3];
    if (ag_srf_pt_normal(u, v, srf, P, N) != 0 || !ag_v_unit(N, 3))
        return 0;
    if (reverse)
        ag_v_neg(N, N, 3);
    return 1;
}

/* The unit normal of srf at the foot of P; 0 when P is not on it. */
static int normal_at(AG_SURFACE* srf, const double* P, double* N, int* err)
{
    double u = 0, v = 0, d = 0;
    if (!ag_srf_special_project(srf, P, &u, &v, PARAM_TOL, &d, err) || *err)
        return 0;
    return ag_srf_unit_normal(u, v, srf, 0, N);
}

static int tangency(const double* nA, const double* nB)
{
    const double c = ag_v_dot(nA, nB, 3);
    return fabs(1 - c) < NORMAL_TOL ? 1 : fabs(c + 1) < NORMAL_TOL ? -1 : 0;
}

int ag_xff_line_end_attrs(AG_SPLINE* bs, AG_FACE* fA, AG_FACE* fB, AG_XFF_END_ATTRS* out, int* err)
{
    double nA[3][3], nB[3][3], T[3], P[3], D[3];
    memset(out, 0, sizeof *out);
    const double a = *bs->node0->t, b = *bs->noden->t;
    const double ts[3] = {a, (a + b) / 2, b};
    for (int i = 0; i < 3; ++i) {
        double* vals[2] = {P, D};
        if (ag_eval(ts[i], bs, 0, 1, vals) < 0)
            return 0;
        if (i == 1)
            ag_v_copy(D, T, 3);
        if (!normal_at(fA->srf, P, nA[i], err) || !normal_at(fB->srf, P, nB[i], err))
            return 0;
    }
    out->ff_tan0 = tangency(nA[0], nB[0]);
    out->ff_tan1 = tangency(nA[2], nB[2]);
    if (tangency(nA[1], nB[1]) != 0) {
        out->gcon = 1;
        return 0;
    }
    double c[3];
    ag_v_cross(nB[1], T, c);
    const int left = ag_v_dot(nA[1], c, 3) > 0.0;
    out->lhs = left ? 1 : -1;
    out->rhs = left ? -1 : 1;
    return 1;
}

void ag_uv_seam_snap(AG_SURFACE* srf, double* uv0, const double* d0, double* uv1, const double* d1)
{
    const double lo[2] = {*srf->node0->u, *srf->node0->v}, hi[2] = {*srf->noden->u, *srf->noden->v};
    for (int i = 0; i < 2; ++i) {
        if (uv0[i] == lo[i] && d0[i] < 0)
            uv0[i] = hi[i];
        else if (uv0[i] == hi[i] && d0[i] > 0)
            uv0[i] = lo[i];
        if (uv1[i] == lo[i] && d1[i] > 0)
            uv1[i] = hi[i];
        else if (uv1[i] == hi[i] && d1[i] < 0)
            uv1[i] = lo[i];
    }
}

/* (u, v) of P on the cone with its (u, v) direction along T. */
static int cone_end(AG_SURFACE* cone, const double* P, const double* T, double tol, int reverse, double* uv,
                    double* duv, int* err)
{
    double d = 0, S[3], Su[3], Sv[3];
    if (!ag_srf_special_project(cone, P, &uv[0], &uv[1], tol, &d, err) || *err)
        return 0;
    if (ag_eval_srf_d1(uv[0], uv[1], cone, S, Su, Sv) != 0)
        return 0;
    const double a = ag_v_dot(Su, Su, 3), b = ag_v_dot(Su, Sv, 3), c = ag_v_dot(Sv, Sv, 3), det = a * c - b * b;
    if (fabs(det) < 1e-300)
        return 0;
    const double x = ag_v_dot(Su, T, 3), y = ag_v_dot(Sv, T, 3), s = reverse ? -1.0 : 1.0;
    duv[0] = s * (c * x - b * y) / det;
    duv[1] = s * (a * y - b * x) / det;
    return 1;
}

int ag_cone_arc_end_uvs(AG_SURFACE* cone, const double* P0, const double* T0, const double* P1, const double* T1,
                        double tol, int reverse, double* uv0, double* uv1, int* err)
{
    double d0[2], d1[2];
    if (!cone_end(cone, P0, T0, tol, reverse, uv0, d0, err) || !cone_end(cone, P1, T1, tol, reverse, uv1, d1, err))
        return 0;
    ag_uv_seam_snap(cone, uv0, d0, uv1, d1);
    return 1;
}
