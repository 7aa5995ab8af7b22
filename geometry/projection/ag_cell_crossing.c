/* Where a walked spline next leaves a cell: the crossings of its edges at
 * or after a parameter, taken only where the spline and the edge are
 * truly nearest each other, so that a touching or a coincident stretch
 * does not end a piece early. */
#include <math.h>

#include "geometry/ag_srf_cell.h"

#define EDGE_TOL 1e-6

static int nearest_both_ways(const AG_CCXD* p) { return p->md_A_to_B && p->md_B_to_A; }

/* The ring's next point, null after its last. */
static AG_CCXD* step(AG_CCXD* ring, AG_CCXD* p) { return p->next && p->next != ring ? p->next : NULL; }

/* A parallel stretch starts here and goes on to a later crossing. */
static int parallel_start(AG_CCXD* ring, AG_CCXD* p)
{
    AG_CCXD* q = step(ring, p);
    return p->parallel && !p->to && q && q->s > p->s && nearest_both_ways(q);
}

int ag_cell_crossing(double t, int mode, double* edge_param, int* edge, AG_SRF_CELL* cell, double* curve_param)
{
    if (!cell)
        return 0;
    int found = 0;
    double best = 0.0;
    for (int i = 0; i < 4; ++i) {
        AG_CCXD* ring = cell->xings[i];
        AG_CCXD* p = ring;
        while (p && p->s < t - AG_PARAM_TOL)
            p = step(ring, p);
        double ti = t;
        if (p && fabs(p->s - t) < AG_PARAM_TOL) {
            if (mode == 0) {
                for (AG_CCXD* q = p; q && fabs(q->s - t) < AG_PARAM_TOL; q = step(ring, q))
                    if (nearest_both_ways(q)) {
                        *edge_param = q->t;
                        *edge = i;
                        *curve_param = t;
                        return 1;
                    }
                continue;
            }
            for (AG_CCXD* q = step(ring, p); q && !p->to && !q->from && fabs(q->t - p->t) < EDGE_TOL; q = step(ring, q))
                p = q;
            ti = p->s;
        }
        if (mode == 0)
            continue;
        for (; p; p = step(ring, p)) {
            if (p->s > ti + AG_PARAM_TOL && nearest_both_ways(p) && !parallel_start(ring, p)) {
                if (!found || p->s < best - AG_PARAM_TOL) {
                    found = 1;
                    best = p->s;
                    *edge_param = p->t;
                    *edge = i;
                    *curve_param = p->s;
                }
                break;
            }
        }
    }
    return found;
}
