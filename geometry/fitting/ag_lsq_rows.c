/* Row terms of the constraint system: the coefficients that a derivative of
 * one object at a parameter point puts on its control points, as tensor
 * products of the basis values per direction, rational objects by the
 * quotient rule with their weights held, and dot products of such terms
 * with a vector. */
#include <stdlib.h>

#include "geometry/ag_kernel.h"
#include "geometry/ag_lsq_system.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"

/* Puts the terms of one condition into the row being built; nothing here closes the row or sets
   its right side, so that is left to the caller. ag_lsq_row picks a routine by the number of
   variables, and the curve and surface routines hand non-rational objects on to
   ag_lsq_row_general. Status starts at 0 and is raised by whatever a term reports, so some terms
   may already stand in the row when it comes back nonzero. */
enum { MAX_DEGREE = 64, MAX_VARS = 8, MAX_ORDER = 16 };

static int order_of(const int* q, int j) { return q ? q[j] : 0; }

/* One term per control point of the window; index holds the window's
 * first multi-index and the coordinate after it. */
static void add_term(AG_LSQ_SYSTEM* sys, int obj, int* index, double value, int* status)
{
    int s;
    ag_fit_term(&s, sys, ag_fit_slot_of_coord(sys, obj, index), value);
    if (s > *status)
        *status = s;
}

/* Each direction offers degree + 1 basis values, and each combination gives one term, x times
   their product: a bicubic surface gets 16 terms, and x = 2 with values 0.5 and 0.25 gives 0.25.
   Weights are not read. */
void ag_lsq_row_general(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status)
{
    const AG_LSQ_OBJ* f = sys->fns[obj];
    double basis[MAX_VARS][MAX_DEGREE + 1];
    int first[MAX_VARS], limits[MAX_VARS], at[MAX_VARS];
    *status = 0;
    if (f->nvar > MAX_VARS) {
        *status = 1;
        return;
    }
    for (int j = 0; j < f->nvar; ++j) {
        int order = order_of(q, j), span;
        double t;
        if (f->degree[j] > MAX_DEGREE) {
            *status = 1;
            return;
        }
        /* The sign of the order reaches only the span search; the basis takes its magnitude. The
           basis is evaluated at the t handed back by the search, not at p[j] itself. */
        ag_knot_span_find(f->knots[j], f->spans[j], f->periodic[j], p[j], &span, &t, order);
        ag_basis_deriv(f->knots[j] + span, f->degree[j], t, basis[j], abs(order));
        first[j] = span;
        limits[j] = f->degree[j] + 1;
        at[j] = 0;
    }
    do {
        double b = x;
        int index[MAX_VARS + 1];
        for (int j = 0; j < f->nvar; ++j) {
            b *= basis[j][at[j]];
            index[j] = first[j] + at[j];
        }
        index[f->nvar] = c;
        add_term(sys, obj, index, b, status);
    } while (ag_multi_index_next(f->nvar, limits, at, NULL));
}

/* 0 polynomial, 1 weights beside the points, -1 homogeneous points (the
 * coordinates are weight times the point). */
static int rational_kind(const AG_LSQ_OBJ* f)
{
    if (!f->rat)
        return 0;
    /* Once the object's own flag is nonzero, the owning spline or surface, if there is one,
       decides the kind; a negative flag in either surface direction means homogeneous points. */
    const void* o = f->owner;
    if (o && ag_type(o) == AG_SPLINE_ID)
        return ((const AG_SPLINE*)o)->rat < 0 ? -1 : 1;
    if (o && ag_type(o) == AG_SURFACE_ID)
        return ((const AG_SURFACE*)o)->ratu < 0 || ((const AG_SURFACE*)o)->ratv < 0 ? -1 : 1;
    return f->rat < 0 ? -1 : 1;
}

/* With the weights held, S = sum R_i P_i; homogeneous points Q_i = w_i P_i
 * enter with R_i / w_i, refused for a zero weight. */
static int rational_coefficient(int kind, double R, double w, double* out)
{
    if (kind < 0) {
        if (w == 0.0)
            return 1;
        /* With R = 0.5 and w = 2 the coefficient becomes 0.25, since 0.25 Q equals 0.5 P when Q =
           2 P. */
        R /= w;
    }
    *out = R;
    return 0;
}

void ag_lsq_row_bs(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status)
{
    const AG_LSQ_OBJ* f = sys->fns[obj];
    *status = 0;
    if (f->nvar != 1) {
        *status = 1;
        return;
    }
    int kind = rational_kind(f);
    if (!kind) {
        ag_lsq_row_general(sys, x, obj, p, q, c, status);
        return;
    }
    int deg = f->degree[0], order = order_of(q, 0), n = abs(order), span;
    if (deg > MAX_DEGREE || n > MAX_ORDER) {
        *status = 1;
        return;
    }
    double t, N[MAX_ORDER + 1][MAX_DEGREE + 1], R[MAX_ORDER + 1][MAX_DEGREE + 1], w[MAX_DEGREE + 1];
    double *Nrows[MAX_ORDER + 1], *Rrows[MAX_ORDER + 1];
    for (int k = 0; k <= n; ++k) {
        Nrows[k] = N[k];
        Rrows[k] = R[k];
    }
    ag_knot_span_find(f->knots[0], f->spans[0], f->periodic[0], p[0], &span, &t, order);
    /* Orders 0 to n are all computed, because the quotient rule builds the nth derivative from the
       lower ones. */
    ag_basis_derivs(f->knots[0] + span, deg, t, Nrows, n);
    /* The weight is stored right after the dim coordinates of a control point. */
    for (int i = 0; i <= deg; ++i)
        w[i] = f->coef[span + i][f->dim];
    ag_rat_basis_derivs(deg, Nrows, n, w, Rrows);
    for (int i = 0; i <= deg; ++i) {
        int index[2] = {span + i, c};
        double b;
        if (rational_coefficient(kind, R[n][i], w[i], &b)) {
            /* A refused point loses its term while the others still go in. The 1 is written only
               over 0, so a higher status already reported survives. */
            if (!*status)
                *status = 1;
            continue;
        }
        add_term(sys, obj, index, x * b, status);
    }
}

void ag_lsq_row_srf(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status)
{
    const AG_LSQ_OBJ* f = sys->fns[obj];
    *status = 0;
    if (f->nvar != 2) {
        *status = 1;
        return;
    }
    int kind = rational_kind(f);
    if (!kind) {
        ag_lsq_row_general(sys, x, obj, p, q, c, status);
        return;
    }
    int du = order_of(q, 0), dv = order_of(q, 1), mu = f->degree[0], mv = f->degree[1], su, sv;
    if (mu > MAX_DEGREE || mv > MAX_DEGREE) {
        *status = 1;
        return;
    }
    double u, v;
    ag_knot_span_find(f->knots[0], f->spans[0], f->periodic[0], p[0], &su, &u, du);
    ag_knot_span_find(f->knots[1], f->spans[1], f->periodic[1], p[1], &sv, &v, dv);
    /* One block holds the weights first and the rational basis values second: degrees 3 and 3 give
       16 cells, 32 doubles and 8 row pointers. */
    size_t cells = (size_t)(mu + 1) * (size_t)(mv + 1);
    double* block = ag_alloc_dbl((int)(2 * cells));
    double** rows = ag_alloc(2 * (size_t)(mu + 1) * sizeof(double*));
    if (!block || !rows) {
        *status = AG_ROW_REFUSED;
    } else {
        double **w = rows, **R = rows + mu + 1;
        for (int i = 0; i <= mu; ++i) {
            w[i] = block + (size_t)i * (mv + 1);
            R[i] = block + cells + (size_t)i * (mv + 1);
            /* The v index runs fastest in the coefficient array: with ncoef[1] = 5, indexes 2 in u
               and 3 in v give 2 * 5 + 3 = 13. */
            for (int j = 0; j <= mv; ++j)
                w[i][j] = f->coef[(su + i) * f->ncoef[1] + sv + j][f->dim];
        }
        /* The evaluation needs the basis work space in sys->lsq; without it the failure branch
           below is taken and no term is added. */
        int basis = sys->lsq ? ag_srf_rat_basis_derivs(&sys->lsq->basis, f->knots[0] + su, f->knots[1] + sv,
                                                       (const double* const*)w, mu, mv, u, v, R, abs(du), abs(dv))
                             : -1;
        if (basis) {
            *status = basis == AG_SRF_RAT_BASIS_REFUSED ? AG_ROW_REFUSED : 1;
        } else {
            for (int i = 0; i <= mu; ++i)
                for (int j = 0; j <= mv; ++j) {
                    int index[3] = {su + i, sv + j, c};
                    double b;
                    if (rational_coefficient(kind, R[i][j], w[i][j], &b)) {
                        if (!*status)
                            *status = 1;
                        continue;
                    }
                    add_term(sys, obj, index, x * b, status);
                }
        }
    }
    /* Either allocation can fail alone, so each is released separately, with the size it was
       requested with. */
    if (rows)
        ag_dealloc((void**)&rows, 2 * (size_t)(mu + 1) * sizeof(double*));
    if (block)
        ag_free_dbl(&block, (int)(2 * cells));
}

void ag_lsq_row(AG_LSQ_SYSTEM* sys, double x, int obj, const double* p, const int* q, int c, int* status)
{
    switch (sys->fns[obj]->nvar) {
    case 1:
        ag_lsq_row_bs(sys, x, obj, p, q, c, status);
        break;
    case 2:
        ag_lsq_row_srf(sys, x, obj, p, q, c, status);
        break;
    default:
        ag_lsq_row_general(sys, x, obj, p, q, c, status);
    }
}

/* Builds the dot product of v with the derivative along a as a sum of first partials, each scaled
   by x * a[i]. Such a row mixes coordinates, but with mode set a control point has one unknown for
   all of them, hence the refusal with -1. */
void ag_lsq_row_dir_deriv(AG_LSQ_SYSTEM* sys, double x, const double* v, const double* a, int obj, const double* p,
                          int* status)
{
    *status = 0;
    if (sys->mode) {
        *status = -1;
        return;
    }
    int nvar = sys->fns[obj]->nvar, q[MAX_VARS] = {0};
    if (nvar > MAX_VARS) {
        *status = 1;
        return;
    }
    for (int i = 0; i < nvar; ++i) {
        if (a[i] == 0.0)
            continue;
        int s;
        q[i] = 1;
        ag_fit_dot_terms(sys, x * a[i], v, obj, p, q, &s);
        /* Cleared so that the next pass asks for a single first partial and not a mixed
           derivative. */
        q[i] = 0;
        if (s > *status)
            *status = s;
    }
}

void ag_lsq_row_cv_dot(AG_LSQ_SYSTEM* sys, double x, const double* v, int obj, int cv, int* status)
{
    *status = 0;
    if (sys->mode) {
        *status = -1;
        return;
    }
    /* cv is a linear index: with start 12, dim 3 and cv 2 the terms go to slots 18, 19 and 20. */
    int dim = sys->fns[obj]->dim, first = sys->start[obj] + cv * dim;
    for (int c = 0; c < dim; ++c) {
        int s;
        ag_fit_term(&s, sys, first + c, x * v[c]);
        if (s > *status)
            *status = s;
    }
}
