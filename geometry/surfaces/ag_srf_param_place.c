/* Where a parameter pair lies on a surface: inside the domain, on a knot
 * line, on a collapsed edge; and whether any weight differs from 1. */
#include "geometry/surfaces/ag_srf_internal.h"

int ag_srf_in_domain(const AG_SURFACE* srf, double u, double v)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    return *srf->node0->u <= u && u <= *srf->noden->u && *srf->node0->v <= v && v <= *srf->noden->v;
}

/* Within 1e-10 of a knot of the span holding x; the current node is left
 * as it was. */
static int at_knot(double x, AG_SURFACE* srf, int along_u)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    const double tol = 1e-10;
    double lo = along_u ? *srf->node0->u : *srf->node0->v;
    double hi = along_u ? *srf->noden->u : *srf->noden->v;
    if (x < lo - tol || x > hi + tol)
        return 0;
    AG_SNODE* saved = srf->node;
    AG_SNODE* cur = saved ? saved : srf->node0;
    /* x lies within the tolerance of the domain: the span found holds it. */
    (void)ag_srf_find_span(along_u ? x : *cur->u, along_u ? *cur->v : x, srf);
    AG_SNODE* N = srf->node;
    double a = along_u ? *N->u : *N->v;
    double b = along_u ? *N->unext->u : *N->vnext->v;
    srf->node = saved;
    return fabs(x - a) <= tol || fabs(x - b) <= tol;
}

int ag_srf_u_at_knot(double u, AG_SURFACE* srf) { return at_knot(u, srf, 1); }
int ag_srf_v_at_knot(double v, AG_SURFACE* srf) { return at_knot(v, srf, 0); }

int ag_srf_pole_edge_at(AG_SURFACE* srf, double u, double v)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    double u0 = *srf->node0->u, u1 = *srf->noden->u, v0 = *srf->node0->v, v1 = *srf->noden->v;
    double du = 10.0 * AG_EPS * (u1 - u0), dv = 10.0 * AG_EPS * (v1 - v0);
    if (fabs(v - v0) <= dv && ag_srf_edge_singular(srf, 0))
        return 0;
    if (fabs(u - u1) <= du && ag_srf_edge_singular(srf, 1))
        return 1;
    if (fabs(v - v1) <= dv && ag_srf_edge_singular(srf, 2))
        return 2;
    if (fabs(u - u0) <= du && ag_srf_edge_singular(srf, 3))
        return 3;
    return -1;
}

int ag_srf_pole_code_at(AG_SURFACE* srf, double u, double v)
{
    if (!srf || (!srf->poleu && !srf->polev))
        return 0;
    static const int code[4] = {-1, 2, -2, 1}; /* by edge: bottom, right, top, left */
    int edge = ag_srf_pole_edge_at(srf, u, v);
    return edge < 0 ? 0 : code[edge];
}

int ag_srf_has_nonunit_weight(const AG_SURFACE* srf, double tol)
{
    if (!srf || srf->ratu < 1 || !srf->node0)
        return 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext)
            if (fabs(nd->Pw[srf->dim] - 1.0) > tol)
                return 1;
    return 0;
}
