/* Skinned surfaces through a chain of compatible section splines: every
 * column of control points (the i-th point of each section) is
 * interpolated by a cubic across the sections, on one knot vector for all
 * columns so that each section stays an iso-curve of the surface. */
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_spline_repr.h"
#include "geometry/fitting/ag_curve_fit_internal.h"
#include "geometry/surface_build/ag_srf_skin_internal.h"

#include <math.h>

/* Sums the chord lengths along the chain, not the distance between its ends, so a closed loop does
   not count as collapsed: points at 0, 1 and 0 give 2. Fewer than two points sum to 0. */
int ag_pts_collapsed(AG_CPOINT* first, int count, int dim, double tol)
{
    double sum = 0.0;
    AG_CPOINT* p = first;
    for (int i = 1; i < count && p && p->next; ++i, p = p->next)
        sum += ag_v_dist(p->P, p->next->P, dim);
    return sum <= tol;
}

/* Equal control points make the curve constant whatever its knots are, so the knots stay as they
   were and no solve is needed. */
int ag_bs_fill_cvs(const double* P, AG_SPLINE* bs)
{
    for (AG_CNODE* q = bs->node0; q; q = q->next)
        ag_v_copy(P, q->Pw, bs->dim);
    return 1;
}

/* The unit direction at one end of a column from its points there, in
 * order from the end (P[0] the end point), and how many there are; the
 * fall-back (P[1] - P[0]) counts as none below small. */
static void end_direction(double* const* P, int npts, int spans, int code, double small, double* c, int dim)
{
    /* Zero stands for no direction: each early return below leaves it, and the second control
       point then falls on the end point. */
    ag_v_zero(c, dim);
    /* One span comes from two points, so P[2] must not be read here and the chord is the only
       direction to be had. */
    if (spans == 1) {
        if (ag_v_dist(P[1], P[0], dim) >= 1e-6) {
            ag_v_sub(P[1], P[0], c, dim);
            (void)ag_v_unit(c, dim); /* at least 1e-6 long */
        }
        return;
    }
    int flag = 0;
    if (code != 0 && spans > 2 && npts >= 4) {
        if (ag_v_dist(P[0], P[1], dim) + ag_v_dist(P[1], P[2], dim) + ag_v_dist(P[2], P[3], dim) < 1e-10)
            return;
        ag_v_end_tangent4(0, P[0], P[1], P[2], P[3], c, dim, &flag);
        return;
    }
    /* Needs three points, which two or more spans supply. When the circle gives no tangent, the
       first chord takes its place. */
    ag_v_circle_tangent(0, P[0], P[1], P[2], c, dim, &flag);
    if (flag) {
        ag_v_sub(P[1], P[0], c, dim);
        if (ag_v_len(c, dim) < small || !ag_v_unit(c, dim))
            ag_v_zero(c, dim);
    }
}

/* The second control point from one end: the second-row spline's current
 * point, the end point itself (code 3), or the end point plus a third of
 * the first chord along the end direction. */
static void second_cv(double* const* P, int npts, int spans, AG_SPLINE* row, int code, double small, double* out,
                      int dim)
{
    /* The row's cursor stands at the point for the current column. Once it has run off the row it
       is NULL, and the point is worked out from the column instead. */
    if (row && row->node) {
        ag_v_copy(row->node->Pw, out, dim);
        return;
    }
    if (code == 3) {
        ag_v_copy(P[0], out, dim);
        return;
    }
    double c[AG_MAX_DIM];
    end_direction(P, npts, spans, code, small, c, dim);
    /* On a clamped cubic whose first knot span is h, the end derivative is 3 / h times this
       offset, that is chord / h. A chord of 3 puts the second point 1 away from the end. */
    ag_v_add_scaled(P[0], ag_v_dist(P[0], P[1], dim) / 3.0, c, out, dim);
}

int ag_bs_interp_end_cvs(AG_SPLINE* col, AG_CPOINT* first, AG_SPLINE* start_row, AG_CPOINT* last, AG_SPLINE* end_row,
                         int start, int end, int* err)
{
    if (err)
        *err = 0;
    if (!col || !first || !last || !first->next || col->dim > AG_MAX_DIM) {
        if (err)
            *err = 1;
        return 1;
    }
    int dim = col->dim, spans = col->spans;
    double* P[4];
    int k = 0;
    for (AG_CPOINT* p = first; p && k < 4; p = p->next)
        P[k++] = p->P;
    /* Gathered backwards from the last point, so that Q[0] is the end point and the code for the
       start serves here too, with directions that point into the curve. */
    double* Q[4];
    int m = 0;
    for (AG_CPOINT* p = last; p && m < 4; p = p->prev)
        Q[m++] = p->P;
    AG_CNODE* a = col->node0;
    /* The last control point lies degree - 1 nodes past noden: a cubic of 3 spans has 6 points,
       with noden at index 3 and the last point at index 5. */
    AG_CNODE* b = ag_fit_step(col->noden, col->degree - 1);
    ag_v_copy(P[0], a->Pw, dim);
    second_cv(P, k, spans, start_row, start, 1e-6, a->next->Pw, dim);
    ag_v_copy(Q[0], b->Pw, dim);
    second_cv(Q, m, spans, end_row, end, 1e-10, b->prev->Pw, dim);
    return 0;
}

/* Answers 1 for splines that do not match, 2 for one with repeated interior knots, and 3 when a
   later step fails. With 1 and 2 out has not been written; with 3 the copies made have been freed. */
int ag_bs_array_make_compatible(int count, AG_SPLINE** splines, double tol, AG_SPLINE** out)
{
    if (count < 2 || !splines || !out)
        return 1;
    AG_SPLINE* s0 = splines[0];
    for (int i = 0; i < count; ++i) {
        AG_SPLINE* s = splines[i];
        if (!s || !s0 || s->dim != s0->dim || s->degree != s0->degree || (ag_bs_form(s) == 2) != (ag_bs_form(s0) == 2))
            return 1;
        if (ag_bs_n_distinct_spans(s) != s->spans)
            return 2;
    }
    double a = *s0->node0->t, b = *s0->noden->t;
    for (int i = 0; i < count; ++i) {
        out[i] = ag_bs_copy(splines[i], NULL, NULL);
        if (!out[i]) {
            /* Only the copies already made are freed: a failure at i = 2 frees 1, then 0. */
            while (i > 0)
                ag_free(&out[--i]);
            return 3;
        }
        /* All copies must share the first spline's range before their knots can be compared by
           value below. */
        ag_bs_reparam(out[i], a, b);
    }
    /* Knots within tol of the first spline's are moved onto them before the
     * remaining values are inserted everywhere. */
    for (int i = 1; i < count; ++i)
        (void)ag_bs_snap_knots(out[0], tol, out[i], tol); /* fails only without copies */
    if (ag_bss_knots_merge(count, out) != 0) {
        for (int i = 0; i < count; ++i)
            ag_free(&out[i]);
        return 3;
    }
    /* Comes after the merge, because the inserted knots change the vectors whose periodic ends are
       set here. */
    for (int i = 0; i < count; ++i)
        if (ag_bs_form(out[i]) == 2 && ag_bs_periodic_knots_fix(out[i]) == AG_FIT_REFUSED) {
            for (int j = 0; j < count; ++j)
                ag_free(&out[j]);
            return 3;
        }
    return 0;
}

/* ---- The skin ---------------------------------------------------------------------------------- */

int ag_skin_columns_count(const AG_SPLINE* section, int* periodic)
{
    *periodic = section->form == 2 && !ag_bs_end_clamped(section, 0) && !ag_bs_end_clamped(section, 1);
    /* A cubic section of 5 spans has 8 control points. When periodic, the last 3 repeat the first
       3, so 5 columns are enough. */
    return *periodic ? section->spans : section->spans + section->degree;
}

/* The sections are linked through next; the chain must hold at least n of them, each with more
   than i control points. The caller frees the list. */
AG_CP_LIST* ag_skin_column_points(int n, AG_SPLINE* first, int i, int extra)
{
    int dim = first->dim;
    AG_CP_LIST* list = ag_cpl_new(NULL, NULL, n, dim + extra);
    if (!list)
        return NULL;
    AG_SPLINE* s = first;
    for (AG_CPOINT* p = list->cp1; p; p = p->next, s = s->next) {
        AG_CNODE* q = ag_fit_step(s->node0, i);
        ag_bs_cv_cartesian(s, q, p->P);
        for (int k = 0; k < extra; ++k)
            p->P[dim + k] = 0.0;
    }
    return list;
}

AG_SPLINE* ag_skin_column_new(int n, int dim, int periodic, int rat)
{
    /* With a knot at each of the n points there are n - 1 spans and n + 2 control points, two more
       than the points; the end conditions settle those two. For n = 5 that is 4 spans and 7
       control points. */
    AG_SPLINE* col = ag_bs_alloc(dim, NULL, NULL, 0, 3, n - 1, rat, periodic ? 2 : 0);
    if (col)
        col->form = periodic ? 2 : 0;
    return col;
}

/* Every column's chord-length knots, their steps averaged into the first
 * column (or 0 .. n - 1 with the uniform flag). */
static int common_knots(int ncols, AG_CP_LIST** lists, AG_SPLINE** cols, int uniform)
{
    /* Only the first column gets knots here; the caller copies them to the others. */
    if (uniform)
        return ag_bs_uniform_knots(0.0, (double)cols[0]->spans, cols[0]);
    for (int i = 0; i < ncols; ++i)
        if (ag_cpoints_to_knots(cols[i], lists[i]->cp1, 0) != 0)
            return -1;
    if (ncols == 1)
        return 0;
    /* The first column is itself one of those averaged, so the mean is built in a separate copy
       and put back afterwards. */
    AG_SPLINE* mean = ag_bs_copy(cols[0], NULL, NULL);
    if (!mean)
        return -1;
    int r = ag_bs_average_knots(ncols, cols, mean);
    if (r == 0)
        r = ag_bs_knots_replace(mean, cols[0]);
    ag_free(&mean);
    return r;
}

void ag_skin_free_work(int ncols, AG_CP_LIST** lists, AG_SPLINE** cols)
{
    for (int i = 0; i < ncols; ++i) {
        if (lists)
            ag_free(&lists[i]);
        if (cols)
            ag_free(&cols[i]);
    }
}

AG_SURFACE* ag_skin_surface(AG_SPLINE* first, int ncols, int periodic, AG_SPLINE** cols)
{
    int dim = first->dim;
    AG_SURFACE* srf = ag_srf_new_tensor(dim, first, cols[0]);
    if (!srf)
        return NULL;
    /* The columns carry no weights, so the surface is rational in u alone, with Cartesian points
       and the weight stored after them. */
    srf->ratu = first->rat ? 1 : 0;
    srf->ratv = 0;
    AG_SNODE* column = srf->node0;
    AG_CNODE* w = first->node0;
    for (int i = 0; column; ++i, column = column->unext, w = w->next) {
        /* Past the last distinct column the first ones are used again: with 5 columns, position 5
           takes column 0 and position 7 takes column 2. */
        AG_SPLINE* col = cols[periodic && i >= ncols ? i - ncols : i];
        AG_SNODE* nd = column;
        for (AG_CNODE* q = col->node0; q && nd; q = q->next, nd = nd->vnext) {
            ag_v_copy(q->Pw, nd->Pw, dim);
            /* One weight for the whole column, taken from the first section; weights of later
               sections do not reach the surface. */
            if (first->rat)
                nd->Pw[dim] = w->Pw[dim];
        }
    }
    ag_srf_box_invalidate(srf);
    /* Both flag setters always answer 0. */
    (void)ag_srf_set_poles(srf);
    (void)ag_srf_set_forms(srf);
    return srf;
}

void ag_skin_rows_start(AG_SPLINE* start_row, AG_SPLINE* end_row, AG_CNODE** saved)
{
    /* The cursor belongs to the caller's spline, so its old position is kept and must be put back
       on failure as well. */
    saved[0] = start_row ? start_row->node : NULL;
    saved[1] = end_row ? end_row->node : NULL;
    if (start_row)
        start_row->node = start_row->node0;
    if (end_row)
        end_row->node = end_row->node0;
}

void ag_skin_rows_next(AG_SPLINE* start_row, AG_SPLINE* end_row)
{
    if (start_row && start_row->node)
        start_row->node = start_row->node->next;
    if (end_row && end_row->node)
        end_row->node = end_row->node->next;
}

void ag_skin_rows_restore(AG_SPLINE* start_row, AG_SPLINE* end_row, AG_CNODE* const* saved)
{
    if (start_row)
        start_row->node = saved[0];
    if (end_row)
        end_row->node = saved[1];
}

int ag_skin_interior_solve(AG_SPLINE* col, AG_CP_LIST* list)
{
    /* Counted afresh, since the adaptive skin adds points to the list between solves. */
    int n = ag_cp_recount(list), err = 0;
    /* With two points the single cubic span has four control points, all set by the end
       conditions. With 5 points, 4 of the 7 are set and the 3 interior points settle the rest. */
    if (n <= 2)
        return 0;
    double** P = ag_alloc(sizeof(double*) * (size_t)n);
    if (!P)
        return -1;
    int k = 0;
    for (AG_CPOINT* p = list->cp1; p; p = p->next)
        P[k++] = p->P;
    col->node = col->node0;
    int r = ag_bs_cubic_interp_pts(col, n - 2, P + 1, 0, 0, &err);
    col->node = col->node0;
    ag_dealloc((void**)&P, sizeof(double*) * (size_t)n);
    return r != 0 ? -1 : err ? 1 : 0;
}

/* Column i interpolated through its points; 0, or 1 when a solve reported
 * a problem or memory ran out. */
static int solve_column(AG_SPLINE* col, AG_CP_LIST* list, int collapsible, AG_SPLINE* s2, AG_SPLINE* e2, int start,
                        int end)
{
    ag_box_invalidate(col);
    int n = list->n, dim = col->dim, err = 0;
    /* Only the two outermost columns may shrink to a point, as at a pole of the surface. */
    if (collapsible && ag_pts_collapsed(list->cp1, n, dim, 1e-6)) {
        ag_bs_fill_cvs(list->cp1->P, col);
        return 0;
    }
    if (start == 2) {
        /* The periodic end knots must be in place before the solve, which uses no end conditions
           or second rows. */
        if (ag_bs_knots_periodic_ends(col) != 0 || ag_bs_interp_periodic_solve(col, list->cp1, &err) != 0)
            return 1;
        return err ? 1 : 0;
    }
    /* End points that cannot be set fail the column, not collapse it. */
    int problem = 0;
    if (ag_bs_interp_end_cvs(col, list->cp1, s2, list->cpn, e2, start, end, &problem) != 0 || problem)
        return 1;
    return ag_skin_interior_solve(col, list) != 0;
}

AG_SURFACE* ag_srf_skin(int n, AG_SPLINE* first, double tol, AG_SPLINE* start_row, AG_SPLINE* end_row, int start,
                        int end, int uniform, int* err)
{
    int dummy = 0;
    if (!err)
        err = &dummy;
    *err = 0;
    /* Input refused here gives NULL with *err still 0. Later failures set 1 for a column, 2 for
       making the columns compatible and 3 for anything else. */
    if (n < 2 || !first || first->dim > AG_MAX_DIM)
        return NULL;
    int periodic = 0, ncols = ag_skin_columns_count(first, &periodic), dim = first->dim;
    size_t lbytes = sizeof(AG_CP_LIST*) * (size_t)ncols, cbytes = sizeof(AG_SPLINE*) * (size_t)ncols;
    AG_CP_LIST** lists = ag_alloc(lbytes);
    AG_SPLINE** cols = ag_alloc(cbytes);
    AG_SPLINE** compat = ag_alloc(cbytes);
    AG_SURFACE* srf = NULL;
    int ok = lists && cols && compat;
    /* Cleared one by one: the frees at the end walk whichever were had. */
    for (int i = 0; i < ncols; ++i) {
        if (lists)
            lists[i] = NULL;
        if (cols)
            cols[i] = NULL;
        if (compat)
            compat[i] = NULL;
    }
    for (int i = 0; ok && i < ncols; ++i) {
        lists[i] = ag_skin_column_points(n, first, i, 0);
        cols[i] = ag_skin_column_new(n, dim, start == 2, 0);
        ok = lists[i] && cols[i];
    }
    if (ok && common_knots(ncols, lists, cols, uniform) != 0)
        ok = 0;
    AG_CNODE* saved[2];
    ag_skin_rows_start(start_row, end_row, saved);
    for (int i = 0; ok && i < ncols; ++i) {
        /* Copied only after column 0 has been solved, because a periodic solve also adjusts that
           column's end knots. */
        if (i > 0 && ag_bs_knots_replace(cols[0], cols[i]) != 0) {
            ok = 0;
            break;
        }
        if (solve_column(cols[i], lists[i], i == 0 || i == ncols - 1, start_row, end_row, start, end)) {
            *err = 1;
            ok = 0;
        }
        ag_skin_rows_next(start_row, end_row);
    }
    ag_skin_rows_restore(start_row, end_row, saved);
    /* A single column has nothing to be matched with, and the matching refuses fewer than two, so
       it goes to the surface directly. */
    if (ok && ncols > 1) {
        if (ag_bs_array_make_compatible(ncols, cols, tol, compat) != 0) {
            *err = 2;
            ok = 0;
        }
    }
    if (ok)
        srf = ag_skin_surface(first, ncols, periodic, ncols > 1 ? compat : cols);
    if (!srf && !*err)
        *err = 3;
    /* If either array is missing, the loop that fills them never ran, so there are no entries to
       free. */
    if (lists && cols)
        ag_skin_free_work(ncols, lists, cols);
    if (compat)
        ag_skin_free_work(ncols, NULL, compat);
    ag_dealloc((void**)&lists, lbytes);
    ag_dealloc((void**)&cols, cbytes);
    ag_dealloc((void**)&compat, cbytes);
    return srf;
}
