/* Gauss-Jordan elimination on the list rows of the matrix store, for the
 * square systems the fits assemble. The three entry points share one frame
 * and differ in the pivot choice, how often they ask the user hook, and
 * whether the row operations are repeated on a second matrix. */
#include <math.h>

#include "geometry/ag_construct.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

typedef enum { PIVOT_SCALED, PIVOT_FIRST } pivot_rule;

double ag_mat_pivot_ratio(AG_MAT_NODE* first, int j)
{
    if (!first || first->col != j)
        return 0.0;
    double big = 0.0;
    for (AG_MAT_NODE* q = first; q; q = q->next)
        if (fabs(q->value) > big)
            big = fabs(q->value);
    return big > 0.0 ? fabs(first->value) / big : 0.0;
}

/* The pivot row for column j and its measure, compared with eps by the
 * caller. The first-usable rule measures the value itself, so a tiny
 * diagonal is refused rather than kept. */
static int choose_pivot(AG_MATRIX* A, int j, pivot_rule rule, double* measure)
{
    int m = A->m, best = j;
    *measure = 0.0;
    for (int k = j; k < m; ++k) {
        AG_MAT_NODE* first = A->rows[k].nodes;
        if (rule == PIVOT_FIRST) {
            if (first && first->col == j && first->value != 0.0) {
                *measure = fabs(first->value);
                return k;
            }
            continue;
        }
        double r = ag_mat_pivot_ratio(first, j);
        if (r > *measure) {
            *measure = r;
            best = k;
        }
    }
    return best;
}

static void swap_rows(AG_MATRIX* M, int a, int b)
{
    AG_MAT_ROW t = M->rows[a];
    M->rows[a] = M->rows[b];
    M->rows[b] = t;
}

static void scale_row(AG_MATRIX* M, int row, double s)
{
    for (AG_MAT_NODE* q = M->rows[row].nodes; q; q = q->next)
        q->value *= s;
}

static void* eliminate(AG_MATRIX* A, double** B, int dim, AG_MATRIX* T, pivot_rule rule, int ask_every, int* err)
{
    *err = 0;
    if (ag_mat_convert(A, AG_MAT_LIST) || (T && ag_mat_convert(T, AG_MAT_LIST))) {
        *err = AG_MAT_SOLVE_REFUSED;
        return NULL;
    }
    int m = A->m;
    if (m > A->n || (T && m > T->n)) {
        *err = 1;
        return NULL;
    }
    for (int j = 0; j < m; ++j) {
        if ((j + 1) % ask_every == 0) {
            void* stop = ag_call_user_hook();
            if (stop) {
                *err = 1;
                return stop;
            }
        }
        double measure;
        int p = choose_pivot(A, j, rule, &measure);
        if (measure <= AG_EPS) {
            *err = 1;
            return NULL;
        }
        if (p != j) {
            swap_rows(A, p, j);
            ag_v_swap(B[p], B[j], dim);
            if (T)
                swap_rows(T, p, j);
        }
        double s = 1.0 / A->rows[j].nodes->value;
        ag_mat_row_pop(A, j);
        scale_row(A, j, s);
        ag_v_scale(s, B[j], B[j], dim);
        if (T)
            scale_row(T, j, s);
        for (int k = j + 1; k < m; ++k) {
            AG_MAT_NODE* first = A->rows[k].nodes;
            if (!first || first->col != j)
                continue;
            double g = first->value;
            ag_mat_row_pop(A, k);
            if (rule == PIVOT_FIRST && fabs(g) < AG_EPS)
                continue;
            ag_v_dec_scaled(g, B[j], B[k], dim);
            if (ag_mat_row_axpy(A, -g, j, k) || (T && ag_mat_row_axpy(T, -g, j, k))) {
                *err = AG_MAT_SOLVE_REFUSED;
                return NULL;
            }
        }
    }
    for (int i = m - 1; i >= 0; --i)
        for (AG_MAT_NODE* q = A->rows[i].nodes; q; q = q->next) {
            ag_v_dec_scaled(q->value, B[q->col], B[i], dim);
            if (T && ag_mat_row_axpy(T, -q->value, q->col, i)) {
                *err = AG_MAT_SOLVE_REFUSED;
                return NULL;
            }
        }
    return NULL;
}

void* ag_mat_solve(AG_MATRIX* A, double** B, int dim, int* err)
{
    return eliminate(A, B, dim, NULL, PIVOT_SCALED, 100, err);
}

void* ag_mat_solve_simple(AG_MATRIX* A, double** B, int dim, int* err)
{
    return eliminate(A, B, dim, NULL, PIVOT_FIRST, 100, err);
}

void* ag_mat_solve_track(AG_MATRIX* A, double** B, int dim, AG_MATRIX* T, int* err)
{
    if (!T)
        return ag_mat_solve(A, B, dim, err);
    return eliminate(A, B, dim, T, PIVOT_SCALED, 1, err);
}
