/* Knot-vector clean-up for grids that arrive with one knot double per
 * column (row): equal or nearly equal knots become runs of one shared
 * double, runs are cut to the degree, and distinct knots kept apart. Each
 * routine serves both directions through a small set of accessors. */
#include "geometry/ag_kernel.h"
#include "geometry/ag_surface_grid.h"
#include "geometry/ag_surface_knot_remove.h"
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

/* The line through nd gets its own copy of its knot; -1 when memory runs
 * out. */
static int own_knot(AG_SNODE* nd, int along_u)
{
    double* k = new_knot(**knot_of(nd, along_u));
    if (!k)
        return -1;
    set_line_knot(nd, along_u, k);
    return 0;
}

static int unshare(AG_SURFACE* srf, int along_u)
{
    AG_SNODE* prev = NULL;
    for (AG_SNODE* nd = first_line(srf); nd && *knot_of(nd, along_u); prev = nd, nd = next_of(nd, along_u))
        if (prev && *knot_of(nd, along_u) == *knot_of(prev, along_u) && own_knot(nd, along_u) < 0)
            return -1;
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

/* Lines after nd that share their knot with the line before get their
 * own copies, walking with step while they do. */
static int split_run(AG_SNODE* nd, int along_u, AG_SNODE* (*step)(AG_SNODE*, int))
{
    const double* run = nd ? *knot_of(nd, along_u) : NULL;
    for (AG_SNODE* q = nd ? step(nd, along_u) : NULL; q && *knot_of(q, along_u) == run; q = step(q, along_u))
        if (own_knot(q, along_u) < 0)
            return -1;
    return 0;
}

static int unshare_ends(AG_SURFACE* srf, int along_u)
{
    AG_SNODE* last = first_line(srf);
    while (last && next_of(last, along_u))
        last = next_of(last, along_u);
    if (split_run(first_line(srf), along_u, next_of) < 0 || split_run(last, along_u, prev_of) < 0)
        return -1;
    ag_srf_geometry_changed(srf);
    return 0;
}

static int reduce_mult(AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv, result = 0;
    /* Each removal drops a line; more removals than lines would mean one
     * that does not shorten its run. */
    int budget = (along_u ? srf->nu : srf->nv) + 2 * p;
    for (AG_SNODE* nd = first_line(srf); nd;) {
        int r = 0;
        AG_SNODE* next = nd;
        for (; next && *knot_of(next, along_u) == *knot_of(nd, along_u); next = next_of(next, along_u))
            ++r;
        if (r <= p) {
            nd = next;
            continue;
        }
        /* The line before the run survives the removal; the run is counted
         * again from it. */
        AG_SNODE* before = prev_of(nd, along_u);
        srf->node = nd;
        int err = 0;
        ag_srf_remove_knot(srf, along_u ? 0 : 1, -1, 0, &err);
        if (err || --budget < 0) {
            result = -1;
            break;
        }
        nd = before ? next_of(before, along_u) : first_line(srf);
    }
    srf->node = srf->node0;
    return result;
}

/* Distinct knots closer than the knot tolerance times the knot range are
 * moved apart: each such pair moves every later knot up by d. */
static void spread(AG_SURFACE* srf, int along_u)
{
    AG_SNODE* first = first_line(srf);
    AG_SNODE* last = first;
    while (last && next_of(last, along_u))
        last = next_of(last, along_u);
    if (!first || !*knot_of(first, along_u) || !*knot_of(last, along_u))
        return;
    double tol = AG_PARAM_TOL;
    (void)ag_get_knot_tol(&tol); /* always answers 0 */
    double d = fmax(tol * (**knot_of(last, along_u) - **knot_of(first, along_u)), AG_PARAM_TOL);
    double prev_old = **knot_of(first, along_u), offset = 0.0;
    for (AG_SNODE *prev = first, *nd = next_of(first, along_u); nd; prev = nd, nd = next_of(nd, along_u)) {
        double* k = *knot_of(nd, along_u);
        if (!k || k == *knot_of(prev, along_u))
            continue;
        double old = *k;
        if (old - prev_old < d)
            offset += d;
        *k = old + offset;
        prev_old = old;
    }
}

int ag_srf_spread_knots(AG_SURFACE* srf, int unshare_flag)
{
    if (!srf || !srf->node0)
        return -1;
    if (unshare_flag)
        for (int along_u = 1; along_u >= 0; --along_u) {
            AG_SNODE* nd = srf->node0;
            for (int i = 0, n = along_u ? srf->nu : srf->nv; i < n && nd; ++i) {
                AG_SNODE* q = next_of(nd, along_u);
                if (q && *knot_of(q, along_u) == *knot_of(nd, along_u) && own_knot(q, along_u) < 0)
                    return -1;
                nd = q;
            }
        }
    spread(srf, 1);
    spread(srf, 0);
    ag_srf_geometry_changed(srf);
    return 0;
}

int ag_srf_reparam_spans(AG_SURFACE* srf, int force)
{
    double u[2], v[2];
    if (!srf || ag_srf_domain(srf, u, v) != 0)
        return -1;
    /* With its domain read the surface has the grid a reparametrisation
     * needs. */
    if (force || u[1] - u[0] < srf->nu)
        (void)ag_srf_reparam_u(srf, 0.0, srf->nu);
    if (force || v[1] - v[0] < srf->nv)
        (void)ag_srf_reparam_v(srf, 0.0, srf->nv);
    return ag_srf_spread_knots(srf, 0);
}

int ag_srf_unshare_knots_u(AG_SURFACE* srf) { return srf ? unshare(srf, 1) : -1; }
int ag_srf_unshare_knots_v(AG_SURFACE* srf) { return srf ? unshare(srf, 0) : -1; }
int ag_srf_merge_knots_u(AG_SURFACE* srf) { return srf ? merge(srf, 1) : -1; }
int ag_srf_merge_knots_v(AG_SURFACE* srf) { return srf ? merge(srf, 0) : -1; }
int ag_srf_fix_knot_runs_u(AG_SURFACE* srf) { return srf ? fix_runs(srf, 1) : -1; }
int ag_srf_fix_knot_runs_v(AG_SURFACE* srf) { return srf ? fix_runs(srf, 0) : -1; }
int ag_srf_unshare_end_knots_u(AG_SURFACE* srf) { return srf ? unshare_ends(srf, 1) : -1; }
int ag_srf_unshare_end_knots_v(AG_SURFACE* srf) { return srf ? unshare_ends(srf, 0) : -1; }
int ag_srf_reduce_mult_u(AG_SURFACE* srf) { return srf ? reduce_mult(srf, 1) : -1; }
int ag_srf_reduce_mult_v(AG_SURFACE* srf) { return srf ? reduce_mult(srf, 0) : -1; }
