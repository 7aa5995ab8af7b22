/* Crossings of a walked spline with the edges of one cell's Bezier patch,
 * each edge parametrised by the rising surface parameter so that a
 * crossing's t is the (u or v) where the spline leaves or enters. A loop
 * is shared with the neighbour across its edge, which then need not
 * compute it again. */
#include "geometry/ag_curve.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/ag_srf_cell.h"
#include "geometry/ag_surface_closest.h"
#include "geometry/ag_topology.h"

#define XING_TOL_MIN 1e-6

/* The neighbour across edge i and the slot there. */
static AG_SRF_CELL* across(AG_SRF_CELL* cell, int i, int* slot)
{
    static const int opposite[4] = {2, 3, 0, 1};
    *slot = opposite[i];
    switch (i) {
    case 0:
        return cell->prev_v;
    case 1:
        return cell->next_u;
    case 2:
        return cell->next_v;
    default:
        return cell->prev_u;
    }
}

/* Intersects the spline (as a curve of its own) with edge i of the patch:
 * 0 with the loop in *ring (possibly empty), -1 on failure. */
static int edge_loop(AG_SPLINE* bs, AG_SURFACE* patch, int i, double eps, AG_CCXD** ring)
{
    *ring = NULL;
    AG_CURVE* edge = ag_srf_edge_crv(patch, i);
    AG_CURVE* A = edge ? ag_crv_new(bs->dim) : NULL;
    if (!A) {
        if (edge)
            ag_crv_free((void**)&edge);
        return -1;
    }
    /* Sides 2 and 3 come running back over the rising parameter. */
    if (i >= 2)
        ag_crv_reverse_keep_domain(edge);
    AG_SPLINE *next = bs->next, *prev = bs->prev;
    bs->next = bs->prev = bs;
    A->bs0 = A->bs = bs;
    A->nbs = 1;
    AG_XCC_HEADER hdr = {0, eps, A, edge, NULL};
    int status = 0;
    ag_xcc_intersect(&hdr, &status);
    bs->next = next;
    bs->prev = prev;
    A->bs0 = A->bs = NULL;
    A->nbs = 0;
    ag_crv_free((void**)&A);
    ag_crv_free((void**)&edge);
    if (status >= 2) {
        ag_ccxd_ring_free(&hdr.ccxd0);
        return -1;
    }
    *ring = hdr.ccxd0;
    return 0;
}

void ag_cell_edge_crossings(AG_SPLINE* bs, double tol, int* err, AG_SURFACE* srf, AG_SRF_CELL* cell)
{
    if (!bs || !srf || !cell || !err)
        return;
    for (int i = 0; i < 4; ++i) {
        if (cell->own[i] != 0)
            continue;
        if (!cell->patch) {
            int status = 0;
            srf->node = cell->node;
            cell->patch = ag_srf_patch_data(srf, NULL, &status);
            if (!cell->patch) {
                *err = 1;
                return;
            }
        }
        AG_CCXD* ring = NULL;
        if (edge_loop(bs, cell->patch, i, tol > XING_TOL_MIN ? tol : XING_TOL_MIN, &ring) < 0) {
            *err = 1;
            return;
        }
        cell->xings[i] = ring;
        cell->own[i] = 1;
        int slot;
        AG_SRF_CELL* nb = across(cell, i, &slot);
        if (nb && nb->own[slot] == 0) {
            nb->xings[slot] = ring;
            nb->own[slot] = 2;
        }
    }
}
