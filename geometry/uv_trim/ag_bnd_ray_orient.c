/* The orientation of a boundary loop in parameter space, read from the
 * direction of the loop where a line across its box first meets it. */
#include <math.h>

#include "geometry/ag_uv_trim.h"
#include "geometry/topology/ag_topo_internal.h"

/* Where the first line cuts the box: an irrational-looking fraction keeps
 * it off the knots and vertices of loops drawn on round numbers. */
#define CUT_FRACTION 0.65717610598
#define MAX_ATTEMPTS 20
#define MIN_EXTENT 1e-9
#define UNDECIDED 7760

/* The pedge's first derivative at t. */
static int pedge_d1(AG_TEDGE* te, double t, double* D)
{
    double x = t, P[2];
    AG_SPLINE* bs = ag_crv_locate_bs(te->pedge, &x);
    return bs && ag_bs_eval_d1(x, bs, P, D) == 0;
}

/* 1 counter-clockwise, 0 clockwise, -1 undecided (detail 1: the crossing
 * search failed, 2: the box has no extent, 3: no clean crossing after
 * every attempt). */
static int orientation(AG_BOUNDARY* bnd, int* detail)
{
    *detail = 1;
    int status = 0;
    /* The count of edges done is not wanted; an error comes in the status. */
    (void)ag_bnd_make_mono(bnd, &status);
    AG_BOX* box = status ? NULL : ag_bnd_box(bnd);
    if (!box)
        return -1;
    double lo[2] = {box->min[0], box->min[1]};
    double ext[2] = {box->max[0] - lo[0], box->max[1] - lo[1]};
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        if (ext[0] < MIN_EXTENT && ext[1] < MIN_EXTENT) {
            *detail = 2;
            return -1;
        }
        /* Across the longer side, so that the line meets the loop at a
         * good angle; the lowest crossing along it is an outer one. */
        int a = ext[1] < ext[0] ? 0 : 1;
        double X = lo[a] + CUT_FRACTION * ext[a], best = box->max[1 - a] + 1.0, t = 0.0, D[2];
        AG_TEDGE* te = NULL;
        int kind = 0, st = 0;
        int r = a == 0 ? ag_bnd_low_cross_u(X, bnd, 0.0, &best, &te, &t, &kind, &st)
                       : ag_bnd_low_cross_v(X, bnd, 0.0, &best, &te, &t, &kind, &st);
        if (st)
            return -1;
        if (r > 0 && kind == 0 && te && pedge_d1(te, t, D) && D[a] != 0.0) {
            /* Counter-clockwise runs +u along its bottom and -v along its
             * left side. */
            return a == 0 ? D[0] > 0.0 : D[1] < 0.0;
        }
        ext[a] = X - lo[a];
    }
    *detail = 3;
    return -1;
}

int ag_bnd_ray_orientation(AG_BOUNDARY* bnd, int* error)
{
    int detail = 1;
    int r = bnd ? orientation(bnd, &detail) : -1;
    if (r < 0)
        ag_call_error_fn(UNDECIDED, detail, 904, 2, error);
    return r;
}

int ag_bnd_ray_orientation1(AG_BOUNDARY* bnd)
{
    int detail = 1;
    return bnd ? orientation(bnd, &detail) : -1;
}
