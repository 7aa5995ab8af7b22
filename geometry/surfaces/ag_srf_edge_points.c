/* Whether control points along a boundary edge coincide, and whether an
 * end of an edge collapses: the tests behind the check's edge messages and
 * the pole recognition's callers. */
#include "geometry/surfaces/ag_srf_internal.h"

static AG_SNODE* next_on_edge(const AG_SNODE* nd, int edge) { return edge == 0 || edge == 2 ? nd->unext : nd->vnext; }

/* Two control points within tol, homogeneous ones divided by their weight;
 * a homogeneous weight too small to divide by counts as coincident. */
static int points_within(const AG_SURFACE* srf, const double* a, const double* b, double tol)
{
    if (srf->ratu != -1 && srf->ratv != -1)
        return ag_v_within(a, b, tol, srf->dim);
    double wa = a[srf->dim], wb = b[srf->dim];
    if (fabs(wa) <= ag_tol.eps || fabs(wb) <= ag_tol.eps)
        return 1;
    double d2 = 0.0;
    for (int i = 0; i < srf->dim; ++i) {
        double d = a[i] / wa - b[i] / wb;
        d2 += d * d;
    }
    return d2 <= tol * tol;
}

/* Relative to the control net's extent when the cached box is valid. */
static double box_tol(AG_SURFACE* srf)
{
    if (srf->box && ag_box_is_set(srf->box)) {
        AG_BOX* box = ag_box(srf);
        if (box)
            return ag_tol.eps * ag_v_dist(box->min, box->max, srf->dim);
    }
    return 1e-6;
}

static int usable(const AG_SURFACE* srf, int edge) { return srf && srf->node0 && edge >= 0 && edge <= 3; }

int ag_srf_edge_has_coincident_cvs(AG_SURFACE* srf, int edge, double tol)
{
    if (!usable(srf, edge) || ag_srf_pole_declared(srf, edge))
        return 0;
    for (AG_SNODE* nd = ag_srf_edge_first(srf, edge); nd; nd = next_on_edge(nd, edge)) {
        AG_SNODE* next = next_on_edge(nd, edge);
        if (!next || !nd->Pw || !next->Pw)
            break;
        if (points_within(srf, nd->Pw, next->Pw, tol))
            return 1;
    }
    return 0;
}

int ag_srf_edge_cvs_coincide(AG_SURFACE* srf, int edge)
{
    if (!usable(srf, edge))
        return 0;
    return ag_srf_edge_has_coincident_cvs(srf, edge, box_tol(srf));
}

int ag_srf_edge_end_degenerate(AG_SURFACE* srf, int edge)
{
    if (!usable(srf, edge))
        return 0;
    if (ag_srf_pole_declared(srf, edge))
        return 1;
    if (ag_srf_end_mult(srf, edge) < (edge == 0 || edge == 2 ? srf->mv : srf->mu))
        return 0;
    AG_SNODE* first = ag_srf_edge_first(srf, edge);
    AG_SNODE* second = next_on_edge(first, edge);
    if (!second || !first->Pw || !second->Pw)
        return 0;
    AG_SNODE *before_last = first, *last = second;
    for (AG_SNODE* nd = next_on_edge(second, edge); nd && nd->Pw; nd = next_on_edge(nd, edge)) {
        before_last = last;
        last = nd;
    }
    double tol = box_tol(srf);
    return points_within(srf, first->Pw, second->Pw, tol) || points_within(srf, before_last->Pw, last->Pw, tol);
}

int ag_srf_is_bezier_patch(const AG_SURFACE* srf)
{
    if (!srf || !srf->node0 || srf->nu != 1 || srf->nv != 1)
        return 0;
    if (srf->stype == AG_POWER || srf->stype == AG_POWER01)
        return 0;
    if (srf->stype == AG_BEZIER01)
        return 1;
    return ag_srf_clamped_u(srf) && ag_srf_clamped_v(srf);
}

static int closed_answer(int r) { return r == -2 ? -1 : r; }

int ag_srf_closed_u(const AG_SURFACE* srf) { return srf ? closed_answer(ag_srf_closed_u_test(srf, 1e-12)) : -1; }
int ag_srf_closed_v(const AG_SURFACE* srf) { return srf ? closed_answer(ag_srf_closed_v_test(srf, 1e-12)) : -1; }
