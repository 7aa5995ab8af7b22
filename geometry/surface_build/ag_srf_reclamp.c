/* Moving one end of a surface's u or v domain: the end span of every row
 * across that end is re-clamped at the new value by inserting it degree
 * times, which continues the span's polynomial beyond the old end or cuts
 * it short inside; then all four ends by fractions of the domain. */
#include "geometry/ag_surface_grid.h"
#include "geometry/surface_build/ag_srf_construct_internal.h"

#include <string.h>

enum { RECLAMP_MAX_DEGREE = 32 };

/* The control points f(x^j, k[j] .. k[p - 1]), j = 0 .. p, of the span
 * whose points are P_i = f(k[i] .. k[i + p - 1]): the diagonal of the
 * de Boor triangle that inserts x p times from the last point down. */
static void insert_end_knot(double x, int p, const double* k, double** P, int c)
{
    for (int r = 1; r <= p; ++r)
        for (int i = p; i >= r; --i) {
            double a = k[i - 1], b = k[i + p - r], d = b - a;
            double s = d != 0.0 ? (x - a) / d : 0.0;
            for (int m = 0; m < c; ++m)
                P[i][m] = (1 - s) * P[i - 1][m] + s * P[i][m];
        }
}

static AG_SNODE* step_dir(AG_SNODE* nd, int along_u, int k)
{
    for (; nd && k > 0; --k)
        nd = along_u ? nd->unext : nd->vnext;
    return nd;
}

static double* knot_of(AG_SNODE* nd, int along_u) { return along_u ? nd->u : nd->v; }

/* Every node of the column (along_u) or row through line gets knot. */
static void point_line_at(AG_SNODE* line, int along_u, double* knot)
{
    AG_SNODE* nd = line;
    while (along_u ? nd->vprev : nd->uprev)
        nd = along_u ? nd->vprev : nd->uprev;
    for (; nd; nd = along_u ? nd->vnext : nd->unext) {
        if (along_u)
            nd->u = knot;
        else
            nd->v = knot;
    }
}

static int reclamp(AG_SURFACE* srf, double x, int along_u, int high)
{
    if (!srf || !srf->node0 || !srf->noden)
        return 0;
    int p = along_u ? srf->mu : srf->mv, n = along_u ? srf->nu : srf->nv;
    if (p < 1 || p > RECLAMP_MAX_DEGREE)
        return 0;
    /* The knot lines from the corner: index 1 - p .. n + p - 1. */
    AG_SNODE* lines[2 * RECLAMP_MAX_DEGREE + 2];
    AG_SNODE* first = step_dir(ag_srf_corner(srf), along_u, high ? n - 1 : 0);
    for (int j = 0; j < 2 * p; ++j)
        if (!(lines[j] = step_dir(first, along_u, j)))
            return 0;
    double k[2 * RECLAMP_MAX_DEGREE];
    for (int j = 0; j < 2 * p; ++j)
        k[j] = *knot_of(lines[j], along_u);
    /* The end span's inner knot: x must lie beyond it. */
    if (high ? !(x > k[p - 1] + 1e-10) : !(x < k[p] - 1e-10))
        return 0;
    int dim = srf->dim, c = ag_srf_cv_size(srf), rational = srf->ratu || srf->ratv;
    int cartesian = rational && srf->ratu != -1 && srf->ratv != -1;
    double* P[RECLAMP_MAX_DEGREE + 1];
    double kk[2 * RECLAMP_MAX_DEGREE];
    if (!high)
        for (int j = 0; j < 2 * p; ++j)
            kk[j] = -k[2 * p - 1 - j];
    /* Each line of control points across the end. */
    AG_SNODE* start = along_u ? ag_snode_up(srf->node0, 0) : srf->node0;
    for (AG_SNODE* row = start; row; row = along_u ? row->vnext : row->unext) {
        AG_SNODE* cv0 = step_dir(row, along_u, high ? n - 1 : 0);
        for (int i = 0; i <= p; ++i) {
            AG_SNODE* nd = step_dir(cv0, along_u, high ? i : p - i);
            P[i] = nd->Pw;
            if (cartesian)
                ag_v_scale(P[i][dim], P[i], P[i], dim);
        }
        insert_end_knot(high ? x : -x, p, high ? k : kk, P, c);
        if (cartesian)
            for (int i = 0; i <= p; ++i)
                if (P[i][dim] != 0.0)
                    ag_v_scale(1.0 / P[i][dim], P[i], P[i], dim);
    }
    /* The end's knots become one double holding x. */
    AG_SNODE* keep = high ? lines[p] : lines[p - 1];
    double* target = knot_of(keep, along_u);
    double* freed[RECLAMP_MAX_DEGREE];
    int nfreed = 0;
    for (int j = high ? p + 1 : 0; j < (high ? 2 * p : p - 1); ++j) {
        double* d = knot_of(lines[j], along_u);
        int seen = d == target;
        for (int m = 0; m < nfreed && !seen; ++m)
            seen = freed[m] == d;
        if (!seen)
            freed[nfreed++] = d;
        point_line_at(lines[j], along_u, target);
    }
    for (int m = 0; m < nfreed; ++m)
        ag_free_dbl(&freed[m], 1);
    *target = x;
    ag_srf_box_invalidate(srf);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return 1;
}

int ag_srf_reclamp_u1(AG_SURFACE* srf, double x) { return reclamp(srf, x, 1, 1); }
int ag_srf_reclamp_u0(AG_SURFACE* srf, double x) { return reclamp(srf, x, 1, 0); }
int ag_srf_reclamp_v1(AG_SURFACE* srf, double x) { return reclamp(srf, x, 0, 1); }
int ag_srf_reclamp_v0(AG_SURFACE* srf, double x) { return reclamp(srf, x, 0, 0); }

AG_SURFACE* ag_srf_extend_frac(AG_SURFACE* srf, int copy, double fv0, double fu1, double fv1, double fu0)
{
    if (!srf)
        return NULL;
    AG_SURFACE* work = copy ? ag_srf_copy_data(srf, NULL) : srf;
    if (!work)
        return NULL;
    double u[2], v[2];
    (void)ag_srf_domain(work, u, v); /* the surface in use, or its copy */
    double du = u[1] - u[0], dv = v[1] - v[0];
    ag_srf_reclamp_u0(work, u[0] - du * fu0);
    ag_srf_reclamp_u1(work, u[1] + du * fu1);
    ag_srf_reclamp_v0(work, v[0] - dv * fv0);
    ag_srf_reclamp_v1(work, v[1] + dv * fv1);
    return work;
}
