/* Ties between whole coefficient rows of one fitting function: closing or
 * wrapping it round in one parameter, and collapsing an end row to a pole. */
#include "geometry/ag_fit.h"

enum { MAX_VARS = 8 };

/* Ties coefficient row a of direction dir to row b (or, when b < 0, every
 * coefficient of row a to the first one of that row), coordinate by
 * coordinate in scalar mode. The first failing tie's status is kept. */
static void tie_rows(AG_FIT* fit, int fn, int dir, int a, int b, int* status)
{
    const AG_FIT_FN* f = fit->fns[fn];
    int nvar = f->nvar, limits[MAX_VARS], mask[MAX_VARS], at[MAX_VARS];
    int coords = fit->mode ? 1 : f->dim;
    for (int j = 0; j < nvar; ++j) {
        limits[j] = f->ncoef[j];
        mask[j] = j != dir;
        at[j] = j == dir ? a : 0;
    }
    do {
        int from[MAX_VARS + 1], to[MAX_VARS + 1];
        for (int j = 0; j < nvar; ++j) {
            from[j] = at[j];
            to[j] = j == dir ? b : at[j];
            if (b < 0)
                to[j] = j == dir ? a : 0;
        }
        for (int c = 0; c < coords; ++c) {
            int s;
            from[nvar] = to[nvar] = c;
            ag_fit_tie(fit, fn, to, fn, from, &s);
            if (s && !*status)
                *status = s;
        }
    } while (ag_multi_index_next(nvar, limits, at, mask));
}

static int bad_direction(const AG_FIT* fit, int fn, int dir)
{
    return fn < 0 || fn >= fit->nfn || dir < 0 || dir >= fit->fns[fn]->nvar || fit->fns[fn]->nvar > MAX_VARS;
}

void ag_fit_wrap_tie(AG_FIT* fit, int fn, int dir, int k, int* status)
{
    *status = 0;
    /* A closure overlaps at most degree rows. */
    if (bad_direction(fit, fn, dir) || k < 0 || k > fit->fns[fn]->degree[dir]) {
        *status = 1;
        return;
    }
    int n = fit->fns[fn]->ncoef[dir];
    for (int i = 0; i < k; ++i)
        tie_rows(fit, fn, dir, i, n - k + i, status);
}

void ag_fit_periodic_tie(AG_FIT* fit, int fn, int dir, int* status)
{
    if (bad_direction(fit, fn, dir)) {
        *status = 1;
        return;
    }
    ag_fit_wrap_tie(fit, fn, dir, fit->fns[fn]->degree[dir], status);
}

void ag_fit_pole_tie(AG_FIT* fit, int fn, int dir, int end, int* status)
{
    *status = 0;
    if (bad_direction(fit, fn, dir)) {
        *status = 1;
        return;
    }
    tie_rows(fit, fn, dir, end ? fit->fns[fn]->ncoef[dir] - 1 : 0, -1, status);
}
