/* The unit tangent at a point where the first derivative vanishes: at a
 * clamped end of a spline, the direction to the nearest distinct control
 * point; elsewhere the second derivative; on a reversed trimming edge the
 * same on its 3D curve, run backwards. */
#include "geometry/topology/ag_topo_internal.h"

static int unit_from_d2(double t, void* ob, double* T)
{
    int dim = ag_dim(ob);
    double P[AG_MAX_DIM], D1[AG_MAX_DIM], D2[AG_MAX_DIM];
    if (dim <= 0 || dim > AG_MAX_DIM || ag_eval_d2(t, ob, P, D1, D2) < 0)
        return -1;
    double len = ag_v_len(D2, dim);
    if (!(len > 0.0))
        return -1;
    for (int k = 0; k < dim; ++k)
        T[k] = D2[k] / len;
    return 0;
}

/* T = unit (b - a), 0; -1 for a zero difference. */
static int unit_diff(const double* a, const double* b, int dim, double* T)
{
    ag_v_sub(b, a, T, dim);
    double len = ag_v_len(T, dim);
    if (!(len > 0.0))
        return -1;
    for (int k = 0; k < dim; ++k)
        T[k] /= len;
    return 0;
}

static int spline_tan_at_end(AG_SPLINE* bs, double t, double* T)
{
    int dim = bs->dim;
    double tol = AG_PARAM_TOL;
    if (bs->node0 && bs->node == bs->node0 && t - *bs->node0->t <= tol) {
        if (*ag_bs_first_node(bs)->t != *bs->node0->t)
            return -1;
        for (AG_CNODE* nd = bs->node0->next; nd; nd = nd->next) {
            if (!nd->Pw)
                break;
            if (!ag_v_equal(nd->Pw, bs->node0->Pw, dim)) {
                if (unit_diff(bs->node0->Pw, nd->Pw, dim, T) == 0)
                    return 0;
                break;
            }
        }
    } else if (bs->noden && bs->noden->prev && bs->node == bs->noden->prev && *bs->noden->t - t <= tol) {
        if (*ag_bs_last_node(bs)->t != *bs->noden->t)
            return -1;
        const double* last = ag_bs_last_cv(bs);
        AG_CNODE* nd = ag_bs_last_node(bs)->prev;
        for (; nd && nd->Pw; nd = nd->prev) {
            if (!ag_v_equal(nd->Pw, last, dim) || nd == bs->node0)
                break;
        }
        if (nd && nd->Pw && unit_diff(nd->Pw, last, dim, T) == 0)
            return 0;
    }
    return unit_from_d2(t, bs, T);
}

int ag_topo_unit_tan_at_end(void* ob, double t, int side, double* T)
{
    switch (ag_type(ob)) {
    case AG_SPLINE_ID:
        return spline_tan_at_end(ob, t, T);
    case AG_CURVE_ID: {
        AG_CURVE* crv = ob;
        return crv->bs ? spline_tan_at_end(crv->bs, t, T) : -1;
    }
    case AG_TEDGE_ID: {
        AG_TEDGE* te = ob;
        void* edge = ag_te_edge(te);
        if (!te->revedge || !edge)
            return -1;
        int dim = ag_dim(edge);
        /* The curve must stand where the tedge's evaluation left it. */
        double P[AG_MAX_DIM];
        if (dim <= 0 || dim > AG_MAX_DIM || ag_eval(-t, edge, -side, 0, (double*[]){P}) < 0)
            return -1;
        if (ag_topo_unit_tan_at_end(edge, -t, -side, T) != 0)
            return -1;
        ag_v_neg(T, T, dim);
        return 0;
    }
    default:
        return -1;
    }
}
