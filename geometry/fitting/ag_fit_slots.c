/* The coefficient slots of a fit: their layout over the functions, the
 * states that fix, free, tie or turn them into constraint variables, and
 * the numbering of the unknowns. */
#include <string.h>

#include "geometry/ag_fit.h"
#include "geometry/ag_numeric.h"

/* Lays the coefficients of all functions out as one run of slots, with a state for each. A slot is
   a whole coefficient vector in vector mode and a single coordinate in scalar mode: two functions
   of 4 coefficients in dimension 3 take 8 or 24 slots. This call comes first, then the calls that
   fix, free, tie or make constraint variables, and ag_fit_number_unknowns last. Numbering
   overwrites the states, so a nonnegative status means a tied slot before it and an unknown's
   index after it. */
void ag_fit_init_slots(AG_FIT* fit, int* status)
{
    *status = 0;
    fit->ncvar = 0;
    fit->dim0 = fit->nfn > 0 ? fit->fns[0]->dim : 0;
    /* The number of doubles behind one slot. */
    fit->unit = fit->mode ? fit->dim0 : 1;
    int total = 0;
    for (int i = 0; i < fit->nfn; ++i) {
        fit->size[i] = ag_fitfn_ncoef(fit->fns[i]) * (fit->mode ? 1 : fit->fns[i]->dim);
        fit->start[i] = total;
        total += fit->size[i];
    }
    fit->nslots = total;
    fit->status = ag_alloc((size_t)(total > 0 ? total : 1) * sizeof(int));
    if (!fit->status) {
        *status = 1;
        return;
    }
    for (int s = 0; s < total; ++s)
        fit->status[s] = AG_SLOT_FREE;
}

/* The last index runs fastest: with ncoef 4 and 5, index (2, 3) gives 2 * 5 + 3 = 13. Indices are
   not checked against the counts. */
int ag_fitfn_flat_index(const AG_FIT* fit, int fn, const int* index)
{
    const AG_FIT_FN* f = fit->fns[fn];
    int flat = 0;
    for (int k = 0; k < f->nvar; ++k)
        flat = flat * f->ncoef[k] + index[k];
    return flat;
}

int ag_fit_slot_of(const AG_FIT* fit, int fn, const int* index)
{
    int flat = ag_fitfn_flat_index(fit, fn, index);
    return fit->start[fn] + (fit->mode ? flat : flat * fit->fns[fn]->dim);
}

/* The coordinate follows the multi-index. */
int ag_fit_slot_of_coord(const AG_FIT* fit, int fn, const int* index)
{
    int slot = ag_fit_slot_of(fit, fn, index);
    /* In scalar mode index needs nvar + 1 entries, the last being the coordinate; vector mode does
       not read it. */
    return fit->mode ? slot : slot + index[fit->fns[fn]->nvar];
}

/* Every slot of one coefficient vector: one in vector mode, dim in scalar
 * mode. */
static void set_coef(AG_FIT* fit, int fn, const int* index, int state)
{
    int slot = ag_fit_slot_of(fit, fn, index), count = fit->mode ? 1 : fit->fns[fn]->dim;
    for (int k = 0; k < count; ++k)
        fit->status[slot + k] = state;
}

void ag_fit_fix_slot(AG_FIT* fit, int fn, const int* index)
{
    fit->status[ag_fit_slot_of_coord(fit, fn, index)] = AG_SLOT_FIXED;
}

void ag_fit_fix_coef(AG_FIT* fit, int fn, const int* index) { set_coef(fit, fn, index, AG_SLOT_FIXED); }

void ag_fit_fix_fn(AG_FIT* fit, int fn)
{
    for (int k = 0; k < fit->size[fn]; ++k)
        fit->status[fit->start[fn] + k] = AG_SLOT_FIXED;
}

/* Overwrites whatever state was there. A constraint variable number dropped this way is not handed
   out again. */
void ag_fit_free_coef(AG_FIT* fit, int fn, const int* index) { set_coef(fit, fn, index, AG_SLOT_FREE); }

void ag_fit_cvar_slot(AG_FIT* fit, int fn, const int* index)
{
    fit->status[ag_fit_slot_of_coord(fit, fn, index)] = AG_SLOT_CVAR(fit->ncvar++);
}

/* In scalar mode a vector of dimension 3 takes three consecutive variable numbers, in vector mode
   one. */
void ag_fit_cvar_coef(AG_FIT* fit, int fn, const int* index)
{
    int slot = ag_fit_slot_of(fit, fn, index), count = fit->mode ? 1 : fit->fns[fn]->dim;
    for (int k = 0; k < count; ++k)
        fit->status[slot + k] = AG_SLOT_CVAR(fit->ncvar++);
}

/* a and c count lines at the low and high end of the second index, d and b at the low and high end
   of the first. With 5 by 6 coefficients and all four at 1, the inner 3 by 4 stay as they were. */
void ag_fit_fix_border(AG_FIT* fit, int fn, int a, int b, int c, int d)
{
    const AG_FIT_FN* f = fit->fns[fn];
    if (f->nvar != 2)
        return;
    int cu = f->ncoef[0], cv = f->ncoef[1];
    /* Opposite borders that meet leave no interior. */
    if (a + c >= cv || b + d >= cu) {
        ag_fit_fix_fn(fit, fn);
        return;
    }
    int index[2];
    for (index[0] = 0; index[0] < cu; ++index[0])
        for (index[1] = 0; index[1] < cv; ++index[1])
            if (index[1] < a || index[0] >= cu - b || index[1] >= cv - c || index[0] < d)
                ag_fit_fix_coef(fit, fn, index);
}

static int is_cvar(int state) { return state <= -3; }

/* The lower slot leads and the higher one follows it. A negative status names a pair of states
   that cannot be joined, and both slots then keep their states. */
void ag_fit_slot_tie(int x, int y, AG_FIT* fit, int* status)
{
    *status = 0;
    if (x == y)
        return;
    int lo = x < y ? x : y, hi = x < y ? y : x;
    int* s = fit->status;
    int unit = fit->mode ? fit->dim0 : 1;
    if (s[lo] == AG_SLOT_FREE) {
        /* Ties point to a lower slot, which the single ascending pass of ag_fit_number_unknowns
           depends on. */
        if (s[hi] == AG_SLOT_FREE)
            s[hi] = lo;
        else if (s[hi] == AG_SLOT_FIXED) {
            /* A fixed slot passes its value on, so the two coefficients agree although neither is
               solved for. */
            ag_v_copy(ag_fit_slot_value(hi, fit), ag_fit_slot_value(lo, fit), unit);
            s[lo] = AG_SLOT_FIXED;
        } else if (is_cvar(s[hi]))
            s[lo] = s[hi];
        else
            *status = -1;
    } else if (s[lo] >= 0 || is_cvar(s[lo])) {
        if (s[hi] == AG_SLOT_FREE) {
            /* The state is copied instead of lo itself, so chains stay flat: after tying 2 with 5,
               tying 5 with 9 stores 2 in slot 9. */
            if (s[lo] < hi)
                s[hi] = s[lo];
            else
                *status = -4;
        } else {
            *status = s[hi] == AG_SLOT_FIXED ? -5 : -6;
        }
    } else {
        if (s[hi] == AG_SLOT_FREE) {
            ag_v_copy(ag_fit_slot_value(lo, fit), ag_fit_slot_value(hi, fit), unit);
            s[hi] = AG_SLOT_FIXED;
        } else {
            *status = s[hi] == AG_SLOT_FIXED ? -2 : -3;
        }
    }
}

void ag_fit_tie(AG_FIT* fit, int fn1, const int* index1, int fn2, const int* index2, int* status)
{
    ag_fit_slot_tie(ag_fit_slot_of_coord(fit, fn1, index1), ag_fit_slot_of_coord(fit, fn2, index2), fit, status);
}

double* ag_fit_slot_value(int slot, const AG_FIT* fit)
{
    for (int i = 0; i < fit->nfn; ++i) {
        int k = slot - fit->start[i];
        if (k < 0 || k >= fit->size[i])
            continue;
        const AG_FIT_FN* f = fit->fns[i];
        /* In scalar mode with dimension 3, local slot 7 is coordinate 1 of vector 2. */
        return fit->mode ? f->coef[k] : f->coef[k / f->dim] + k % f->dim;
    }
    return NULL;
}

double* ag_fit_coef_ptr(int* status, const int* index, int fn, const AG_FIT* fit)
{
    if (status)
        *status = 0;
    return fit->fns[fn]->coef[ag_fitfn_flat_index(fit, fn, index)];
}

/* Run once per layout, since a second run would read the numbers as ties. States free, free, tied
   to 0, free become 0, 1, 0, 2 with three unknowns. */
void ag_fit_number_unknowns(AG_FIT* fit, int* status)
{
    *status = 0;
    int count = 0;
    for (int s = 0; s < fit->nslots; ++s) {
        int state = fit->status[s];
        if (state == AG_SLOT_FREE) {
            fit->status[s] = count++;
        } else if (state >= 0) {
            if (state >= s) {
                *status = 1;
                break;
            }
            /* The lower slot has already been numbered, so its entry is now the unknown that both
               share. */
            fit->status[s] = fit->status[state];
        }
    }
    fit->nunknown = count;
}

int ag_fit_mode(const AG_FIT* fit) { return fit->mode; }
int ag_fit_fn_dim(const AG_FIT* fit, int fn) { return fit->fns[fn]->dim; }
void* ag_fit_fn_owner(const AG_FIT* fit, int fn) { return fn >= 0 && fn < fit->nfn ? fit->fns[fn]->owner : NULL; }

/* The search runs backwards, so the last function wins when an owner appears twice; -1 when there
   is none. */
int ag_fit_find_fn(const AG_FIT* fit, const void* owner)
{
    for (int i = fit->nfn - 1; i >= 0; --i)
        if (fit->fns[i]->owner == owner)
            return i;
    return -1;
}
