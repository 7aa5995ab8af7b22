/* Knot-vector clean-up for grids that arrive with one knot double per
 * column (row): equal or nearly equal knots become runs of one shared
 * double, runs are cut to the degree, and distinct knots kept apart. Each
 * routine serves both directions through a small set of accessors. */
#include "geometry/ag_surface_grid.h"
#include "geometry/surfaces/ag_srf_internal.h"

#define GAP 1e-10

static double** knot_of(AG_SNODE* nd, int along_u) { return along_u ? &nd->u : &nd->v; }
static AG_SNODE* next_of(AG_SNODE* nd, int along_u) { return along_u ? nd->unext : nd->vnext; }
static AG_SNODE* prev_of(AG_SNODE* nd, int along_u) { return along_u ? nd->uprev : nd->vprev; }

/* The start of the bottom row (along_u) or left column of the grid. */
static AG_SNODE* first_line(const AG_SURFACE* srf) { return ag_srf_first_node(srf); }

/* Gives the whole column (row) through nd the knot k. */
static void set_line_knot(AG_SNODE* nd, int along_u, double* k)
{
    AG_SNODE* q = along_u ? ag_snode_col_first(nd) : ag_snode_row_first(nd);
    for (; q; q = along_u ? q->vnext : q->unext)
        *knot_of(q, along_u) = k;
}

/* A new double holding x; null when memory runs out. */
static double* new_knot(double x)
{
    double* k = ag_alloc_dbl(1);
    if (k)
        *k = x;
    return k;
}

/* Lines from nd on that still carry old take k. */
static void retag_run(AG_SNODE* nd, int along_u, const double* old, double* k)
{
    while (nd && *knot_of(nd, along_u) == old) {
        AG_SNODE* next = next_of(nd, along_u);
        set_line_knot(nd, along_u, k);
        nd = next;
    }
}

static int unshare(AG_SURFACE* srf, int along_u)
{
    AG_SNODE* prev = NULL;
    for (AG_SNODE* nd = first_line(srf); nd && *knot_of(nd, along_u); prev = nd, nd = next_of(nd, along_u))
        if (prev && *knot_of(nd, along_u) == *knot_of(prev, along_u)) {
            double* k = new_knot(**knot_of(nd, along_u));
            if (!k)
                return -1;
            set_line_knot(nd, along_u, k);
        }
    return 0;
}

static int fix_runs(AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    for (int changed = 1; changed;) {
        changed = 0;
        for (AG_SNODE* nd = first_line(srf); nd && !changed;) {
            double* k = *knot_of(nd, along_u);
            int r = 0;
            AG_SNODE* next = nd;
            for (; next && *knot_of(next, along_u) == k; next = next_of(next, along_u))
                ++r;
            if (r > p) {
                /* Cut the run at the degree: the rest moves just above it. */
                AG_SNODE* cut = nd;
                for (int i = 0; i < p; ++i)
                    cut = next_of(cut, along_u);
                double* fresh = new_knot(*k + GAP);
                if (!fresh)
                    return -1;
                retag_run(cut, along_u, k, fresh);
                changed = 1;
            } else if (next && **knot_of(next, along_u) - *k < GAP) {
                double* nk = *knot_of(next, along_u);
                double c = (fabs(*nk) + fabs(*k)) * 0.5 * 1e-15;
                *nk = *k + (c > GAP ? c : 2 * GAP);
                changed = 1;
            } else {
                nd = next;
            }
        }
    }
    return 0;
}

static int merge(AG_SURFACE* srf, int along_u)
{
    if (unshare(srf, along_u) < 0)
        return -1;
    double scale = along_u ? ag_srf_knot_scale_u(srf) : ag_srf_knot_scale_v(srf);
    double d = fmax(AG_PARAM_TOL, AG_PARAM_TOL * scale);
    AG_SNODE* prev = first_line(srf);
    for (AG_SNODE* nd = prev ? next_of(prev, along_u) : NULL; nd; prev = nd, nd = next_of(nd, along_u)) {
        double *k = *knot_of(nd, along_u), *pk = *knot_of(prev, along_u);
        if (k && pk && k != pk && *k - *pk < d) {
            ag_free_dbl(&k, 1);
            set_line_knot(nd, along_u, pk);
        }
    }
    /* node0 ends the first run and noden starts the last. */
    AG_SNODE* start = srf->node0;
    AG_SNODE* after = start ? next_of(start, along_u) : NULL;
    if (after && *knot_of(after, along_u) == *knot_of(start, along_u)) {
        double* k = new_knot(**knot_of(start, along_u));
        if (!k)
            return -1;
        retag_run(after, along_u, *knot_of(start, along_u), k);
    }
    AG_SNODE* end = srf->noden;
    AG_SNODE* before = end ? prev_of(end, along_u) : NULL;
    if (before && *knot_of(before, along_u) == *knot_of(end, along_u)) {
        double* k = new_knot(**knot_of(end, along_u));
        if (!k)
            return -1;
        retag_run(end, along_u, *knot_of(end, along_u), k);
    }
    ag_srf_geometry_changed(srf);
    return fix_runs(srf, along_u);
}

int ag_srf_unshare_knots_u(AG_SURFACE* srf) { return srf ? unshare(srf, 1) : -1; }
int ag_srf_unshare_knots_v(AG_SURFACE* srf) { return srf ? unshare(srf, 0) : -1; }
int ag_srf_merge_knots_u(AG_SURFACE* srf) { return srf ? merge(srf, 1) : -1; }
int ag_srf_merge_knots_v(AG_SURFACE* srf) { return srf ? merge(srf, 0) : -1; }
int ag_srf_fix_knot_runs_u(AG_SURFACE* srf) { return srf ? fix_runs(srf, 1) : -1; }
int ag_srf_fix_knot_runs_v(AG_SURFACE* srf) { return srf ? fix_runs(srf, 0) : -1; }
