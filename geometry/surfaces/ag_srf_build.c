/* Surfaces from plain arrays (degrees, span counts, knots, points,
 * weights), from the knot structure of two splines, with unit-square
 * knots, and back into arrays. */
#include "geometry/surfaces/ag_srf_internal.h"

#include <string.h>

int ag_srf_assign_knots(AG_SURFACE* srf, int along_u, const double* values, double tol)
{
    AG_SNODE* nd = ag_srf_corner(srf);
    double* prev = NULL;
    for (int i = 0; nd; ++i, nd = along_u ? nd->unext : nd->vnext) {
        double* knot = prev;
        if (!prev || fabs(values[i] - *prev) > tol) {
            if (!(knot = ag_alloc_dbl(1)))
                return -1;
            *knot = values[i];
        }
        if (along_u)
            nd->u = knot;
        else
            nd->v = knot;
        prev = knot;
    }
    return 0;
}

/* The full knot list of one direction from the clamped shorthand (count + 1
 * values, ends repeated degree times) or as given. */
static void expand_knots(const double* in, int degree, int spans, int clamp, double* out)
{
    int k = 0;
    for (int i = 1 - degree, j = 0; i <= spans + degree - 1; ++i, ++j) {
        if (!clamp || j == 0 || (i >= 1 && i <= spans))
            out[j] = in[k++];
        else
            out[j] = out[j - 1];
    }
}

/* Knots of both directions from full (or shorthand) lists; work lists live
 * on the stack for the usual sizes. */
static int knots_from_arrays(AG_SURFACE* srf, const double* uknots, int clamp_u, const double* vknots, int clamp_v,
                             double tol)
{
    int nu = ag_srf_row_len(srf), nv = ag_srf_col_len(srf);
    double local[256];
    double* work = nu + nv <= 256 ? local : ag_alloc_dbl(nu + nv);
    if (!work)
        return -1;
    expand_knots(uknots, srf->mu, srf->nu, clamp_u, work);
    expand_knots(vknots, srf->mv, srf->nv, clamp_v, work + nu);
    int r = ag_srf_assign_knots(srf, 1, work, tol) < 0 || ag_srf_assign_knots(srf, 0, work + nu, tol) < 0 ? -1 : 0;
    if (work != local)
        ag_free_dbl(&work, nu + nv);
    if (r == 0)
        ag_srf_propagate_knots(srf);
    return r;
}

/* -1 when a knot cannot be allocated. */
static int uniform_knots(AG_SURFACE* srf, int along_u)
{
    int p = along_u ? srf->mu : srf->mv;
    int n = along_u ? srf->nu : srf->nv;
    int periodic = (along_u ? srf->formu : srf->formv) == 2;
    AG_SNODE* nd = ag_srf_corner(srf);
    double* prev = NULL;
    for (int i = 1 - p; nd; ++i, nd = along_u ? nd->unext : nd->vnext) {
        double value = periodic ? (double)i : (double)(i < 0 ? 0 : i > n ? n : i);
        double* knot = prev;
        if (!prev || value != *prev) {
            knot = ag_alloc_dbl(1);
            if (!knot)
                return -1;
            *knot = value;
        }
        if (along_u)
            nd->u = knot;
        else
            nd->v = knot;
        prev = knot;
    }
    return 0;
}

int ag_srf_uniform_knots_u(AG_SURFACE* srf)
{
    if (uniform_knots(srf, 1) < 0)
        return -1;
    ag_srf_propagate_knots(srf);
    return 0;
}

int ag_srf_uniform_knots_v(AG_SURFACE* srf)
{
    if (uniform_knots(srf, 0) < 0)
        return -1;
    ag_srf_propagate_knots(srf);
    return 0;
}

AG_SURFACE* ag_srf_alloc_unit(int dim, int stype, int mu, int mv, int ratu, int ratv, int formu, int formv)
{
    AG_SURFACE* srf = ag_srf_alloc(dim, stype, mu, mv, 1, 1, ratu, ratv, formu, formv);
    if (!srf)
        return NULL;
    if (uniform_knots(srf, 1) < 0 || uniform_knots(srf, 0) < 0) {
        void* made = srf;
        ag_srf_free(&made);
        return NULL;
    }
    ag_srf_propagate_knots(srf);
    return srf;
}

/* Knots of a spline's node list in the surface's grid: a new double for
 * every distinct knot pointer of the spline. */
static int knots_from_spline(AG_SURFACE* srf, AG_SPLINE* bs, int along_u)
{
    AG_CNODE* q = ag_bs_first_node(bs);
    AG_SNODE* nd = ag_srf_corner(srf);
    double* prev_src = NULL;
    double* prev = NULL;
    for (; q && nd; q = q->next, nd = along_u ? nd->unext : nd->vnext) {
        double* knot = prev;
        if (q->t != prev_src) {
            if (!(knot = ag_alloc_dbl(1)))
                return -1;
            *knot = *q->t;
        }
        if (along_u)
            nd->u = knot;
        else
            nd->v = knot;
        prev_src = q->t;
        prev = knot;
    }
    return 0;
}

/* The spline must match the surface in degree and span count along that
 * direction; the knots already there are not freed. */
static int knots_from_matching_spline(AG_SPLINE* bs, AG_SURFACE* srf, int along_u)
{
    if (!bs || !srf || bs->degree != (along_u ? srf->mu : srf->mv) || bs->spans != (along_u ? srf->nu : srf->nv))
        return -1;
    if (knots_from_spline(srf, bs, along_u) < 0)
        return -1;
    ag_srf_propagate_knots(srf);
    return 0;
}

int ag_srf_knots_u_from_bs(AG_SPLINE* bs, AG_SURFACE* srf) { return knots_from_matching_spline(bs, srf, 1); }
int ag_srf_knots_v_from_bs(AG_SPLINE* bs, AG_SURFACE* srf) { return knots_from_matching_spline(bs, srf, 0); }

int ag_srf_get_knots(const AG_SURFACE* srf, double* uknots, double* vknots)
{
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    AG_SNODE* nd = srf->node0;
    for (int i = 0; i <= srf->nu && nd; ++i, nd = nd->unext)
        uknots[i] = *nd->u;
    nd = srf->node0;
    for (int i = 0; i <= srf->nv && nd; ++i, nd = nd->vnext)
        vknots[i] = *nd->v;
    return 0;
}

AG_SURFACE* ag_srf_from_bs_knots(int dim, AG_SPLINE* su, AG_SPLINE* sv)
{
    if (!su || !sv)
        return NULL;
    int formu = su->form < 0 ? ag_bs_form(su) : su->form;
    int formv = sv->form < 0 ? ag_bs_form(sv) : sv->form;
    AG_SURFACE* srf =
        ag_srf_alloc(dim, 0, su->degree, sv->degree, su->spans, sv->spans, su->rat, sv->rat, formu, formv);
    if (!srf)
        return NULL;
    if (knots_from_spline(srf, su, 1) < 0 || knots_from_spline(srf, sv, 0) < 0) {
        ag_free(&srf);
        return NULL;
    }
    ag_srf_propagate_knots(srf);
    return srf;
}

AG_SURFACE* ag_srf_from_arrays(int dim, int stype, int mu, int mv, int nu, int nv, int clamp_u, int clamp_v, int ratu,
                               int ratv, const double* points, const double* weights, int formu, int formv,
                               const double* uknots, const double* vknots)
{
    AG_SURFACE* srf = ag_srf_alloc(dim, stype, mu, mv, nu, nv, ratu, ratv, formu, formv);
    if (!srf)
        return NULL;
    if (knots_from_arrays(srf, uknots, clamp_u, vknots, clamp_v, ag_tol.param) < 0) {
        ag_free(&srf);
        return NULL;
    }
    int rational = ratu || ratv;
    int homogeneous = ratu == -1 || ratv == -1;
    int k = 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++k) {
            memcpy(nd->Pw, points + (size_t)k * dim, (size_t)dim * sizeof(double));
            if (rational) {
                double w = weights[k];
                nd->Pw[dim] = w;
                if (homogeneous)
                    ag_v_scale(w, nd->Pw, nd->Pw, dim);
            }
        }
    /* Setting the poles and forms only records what the net shows: always 0. */
    (void)ag_srf_set_poles(srf);
    return srf;
}

AG_SURFACE* ag_srf_from_arrays_cm(int dim, int stype, int mu, int mv, int nu, int nv, int clamp_u, int clamp_v,
                                  int ratu, int ratv, const double* points, const double* uknots, const double* vknots)
{
    AG_SURFACE* srf = ag_srf_alloc(dim, stype, mu, mv, nu, nv, ratu, ratv, 0, 0);
    if (!srf)
        return NULL;
    if (knots_from_arrays(srf, uknots, clamp_u, vknots, clamp_v, ag_tol.param) < 0) {
        ag_free(&srf);
        return NULL;
    }
    if (!points)
        return srf;
    int c = ag_srf_cv_size(srf);
    int k = 0;
    for (AG_SNODE* col = srf->node0; col; col = col->unext)
        for (AG_SNODE* nd = col; nd; nd = nd->vnext, ++k)
            memcpy(nd->Pw, points + (size_t)k * c, (size_t)c * sizeof(double));
    if (stype != AG_POWER && stype != AG_POWER01 && stype != AG_POWER_STD) {
        /* Setting the poles and forms only records what the net shows: always 0. */
        (void)ag_srf_set_poles(srf);
        (void)ag_srf_set_forms(srf);
    }
    return srf;
}

AG_SURFACE* ag_srf_from_knot_arrays(int dim, int stype, int mu, int mv, int nu, int nv, int ratu, int ratv,
                                    const double* points, const double* weights, int formu, int formv,
                                    const double* uknots, const double* vknots)
{
    AG_SURFACE* srf = ag_srf_alloc(dim, stype, mu, mv, nu, nv, ratu, ratv, formu, formv);
    if (!srf)
        return NULL;
    if (knots_from_arrays(srf, uknots, 0, vknots, 0, 0.0) < 0) {
        ag_free(&srf);
        return NULL;
    }
    int rational = ratu || ratv;
    int k = 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++k) {
            memcpy(nd->Pw, points + (size_t)k * dim, (size_t)dim * sizeof(double));
            if (rational)
                nd->Pw[dim] = weights[k];
        }
    /* Setting the poles and forms only records what the net shows: always 0. */
    if (stype != AG_POWER && stype != AG_POWER01 && stype != AG_POWER_STD)
        (void)ag_srf_set_poles(srf);
    return srf;
}

/* Validates one direction's knot array: the domain must have length, no
 * value may decrease beyond the merge tolerance, no run may exceed the
 * degree. Returns the merge tolerance, or a negative value on failure. */
static double knot_tolerance(const double* knots, int degree, int spans)
{
    if (!knots)
        return ag_tol.param;
    double length = knots[degree + spans - 1] - knots[degree - 1];
    if (!(length > ag_tol.param))
        return -1.0;
    double tol = length <= 1.0 ? ag_tol.param : ag_tol.param * length;
    int run = 1;
    double value = knots[0];
    for (int i = 1; i < spans + 2 * degree - 1; ++i) {
        if (fabs(knots[i] - value) <= tol) {
            if (++run > degree)
                return -1.0;
        } else if (knots[i] < value) {
            return -1.0;
        } else {
            value = knots[i];
            run = 1;
        }
    }
    return tol;
}

/* Knots of one direction for ag_srf_build: the array's values, or 0 up to
 * the domain start, then 1, 2, ... spans, then spans again. A value shares
 * the previous knot unless it exceeds it by more than tol. */
static int build_knots(AG_SURFACE* srf, int along_u, const double* knots, double tol)
{
    int p = along_u ? srf->mu : srf->mv;
    int n = along_u ? srf->nu : srf->nv;
    AG_SNODE* nd = ag_srf_corner(srf);
    double* prev = NULL;
    for (int i = 1 - p, j = 0; nd; ++i, ++j, nd = along_u ? nd->unext : nd->vnext) {
        double value = knots ? knots[j] : (double)(i < 0 ? 0 : i > n ? n : i);
        double* knot = prev;
        if (!prev || value - *prev > tol) {
            if (!(knot = ag_alloc_dbl(1)))
                return -1;
            *knot = value;
        }
        if (along_u)
            nd->u = knot;
        else
            nd->v = knot;
        prev = knot;
    }
    return 0;
}

AG_SURFACE* ag_srf_build(int mu, int nu, const double* uknots, int mv, int nv, const double* vknots, int ustride,
                         int vstride, const double* points, int dim, int rational, int* err)
{
    int dummy;
    if (!err)
        err = &dummy;
    *err = 0;
    if (mu <= 0)
        return *err = -1, NULL;
    if (mv <= 0)
        return *err = -4, NULL;
    if (nu <= 0)
        return *err = -2, NULL;
    if (nv <= 0)
        return *err = -5, NULL;
    double tol_u = knot_tolerance(uknots, mu, nu);
    if (tol_u < 0)
        return *err = -3, NULL;
    double tol_v = knot_tolerance(vknots, mv, nv);
    if (tol_v < 0)
        return *err = -6, NULL;
    int rat = rational ? -1 : 0;
    AG_SURFACE* srf = ag_srf_alloc(dim, 0, mu, mv, nu, nv, rat, rat, 0, 0);
    if (!srf)
        return NULL;
    if (build_knots(srf, 1, uknots, tol_u) < 0 || build_knots(srf, 0, vknots, tol_v) < 0) {
        ag_free(&srf);
        return NULL;
    }
    ag_srf_propagate_knots(srf);
    int c = dim + (rational ? 1 : 0);
    if (ustride <= 0)
        ustride = c;
    if (vstride <= 0)
        vstride = c * (mu + nu);
    int positive = 1;
    int j = 0;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext, ++j) {
        int i = 0;
        for (AG_SNODE* nd = row; nd; nd = nd->unext, ++i) {
            if (points) {
                memcpy(nd->Pw, points + (size_t)i * ustride + (size_t)j * vstride, (size_t)c * sizeof(double));
                if (rational && !(nd->Pw[dim] > 0.0))
                    positive = 0;
            } else {
                ag_v_zero(nd->Pw, c);
                nd->Pw[0] = dim > 1 ? i : 0;
                if (dim > 1)
                    nd->Pw[1] = j;
                if (rational)
                    nd->Pw[dim] = 1.0;
            }
        }
    }
    /* The points are read as coordinates followed by the weight. With every
     * weight positive they are kept that way (non-homogeneous); otherwise
     * they are stored homogeneous, where a zero weight is meaningful. */
    if (rational && (positive || !points)) {
        srf->ratu = srf->ratv = 1;
    } else if (rational) {
        for (AG_SNODE* row = srf->node0; row; row = row->vnext)
            for (AG_SNODE* nd = row; nd; nd = nd->unext)
                ag_v_scale(nd->Pw[dim], nd->Pw, nd->Pw, dim);
    }
    /* Setting the poles and forms only records what the net shows (always
     * 0); the plane type found is kept in the surface. */
    if (points && (!rational || positive)) {
        (void)ag_srf_set_poles(srf);
        (void)ag_srf_set_forms(srf);
        (void)ag_srf_set_plane_type(srf);
    }
    srf->node = srf->node0;
    return srf;
}

/* One direction's knots for export: the grid's knots with the first and
 * last written once more. */
static int export_knots(AG_SURFACE* srf, int along_u, double* out)
{
    int k = 0;
    AG_SNODE* nd = ag_srf_corner(srf);
    double last = 0.0;
    out[k++] = along_u ? *nd->u : *nd->v;
    for (; nd; nd = along_u ? nd->unext : nd->vnext)
        out[k++] = last = along_u ? *nd->u : *nd->v;
    out[k++] = last;
    return k;
}

void ag_srf_to_arrays(AG_SURFACE* srf, const double* origin, int* n_uknots, double* uknots, int* n_vknots,
                      double* vknots, double* points, const double* d, double s)
{
    if (!srf || !srf->node0)
        return;
    if (srf->formu >= 1 || srf->formv >= 1) {
        /* Readers of plain arrays expect clamped ends: closed directions are
         * written clamped at their domain ends, from a copy. */
        AG_SURFACE* open = ag_copy(srf);
        if (!open) {
            /* No copy to clamp: the counts say nothing was written. */
            if (n_uknots)
                *n_uknots = 0;
            if (n_vknots)
                *n_vknots = 0;
            ag_call_error_fn(AG_SRF_ARRAYS_ERR, 1, 904, 2, NULL);
            return;
        }
        double u[2], v[2];
        /* A built surface always has its corner nodes, so its domain. */
        (void)ag_srf_domain(open, u, v);
        /* Clamping fails only without a surface. */
        if (open->formu >= 1)
            (void)ag_srf_clamp_u(u[0], u[1], open);
        if (open->formv >= 1)
            (void)ag_srf_clamp_v(v[0], v[1], open);
        open->formu = open->formv = 0;
        ag_srf_to_arrays(open, origin, n_uknots, uknots, n_vknots, vknots, points, d, s);
        ag_free(&open);
        return;
    }
    int mode = (srf->ratu == 0 && srf->ratv == 0) ? 0 : (srf->ratu == -1 || srf->ratv == -1) ? -1 : 1;
    int dim = srf->dim;
    int n = export_knots(srf, 1, uknots);
    if (n_uknots)
        *n_uknots = n;
    n = export_knots(srf, 0, vknots);
    if (n_vknots)
        *n_vknots = n;
    double* out = points;
    for (AG_SNODE* row = srf->node0; row; row = row->vnext)
        for (AG_SNODE* nd = row; nd; nd = nd->unext) {
            for (int i = 0; i < dim; ++i) {
                double x = nd->Pw[i] - (origin ? origin[i] : 0.0);
                if (s != 0.0 && d)
                    x += s * d[i];
                out[i] = mode == 1 ? x * nd->Pw[dim] : x;
            }
            if (mode != 0)
                out[dim] = nd->Pw[dim];
            out += dim + (mode != 0 ? 1 : 0);
        }
}
