/* A fit over splines and surfaces: making it with one fitting function per
 * object, solving its system into the objects' control points, and freeing
 * it. */
#include <string.h>

#include "geometry/ag_construct.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

/* Builds a least-squares fit over splines and surfaces, solves it and writes the solution back
   into the objects. Creation checks the objects, makes one fitting function for each and then sets
   up the slots that map coefficients to unknowns. Row builders are expected to fill the system
   between creation and ag_fit_solve, which changes coefficients only after the solve succeeds. The
   objects stay the caller's and must outlive the solve, since the fit refers to them through
   owner. */
AG_FIT* ag_fit_new(void** objects, int count, int mode, int* status)
{
    *status = 0;
    if (count < 1 || (mode != 0 && mode != 1)) {
        *status = 3;
        return NULL;
    }
    for (int i = 0; i < count; ++i) {
        int type = ag_type(objects[i]);
        if (type != AG_SPLINE_ID && type != AG_SURFACE_ID) {
            *status = 1;
            return NULL;
        }
        int dim = type == AG_SPLINE_ID ? ((AG_SPLINE*)objects[i])->dim : ((AG_SURFACE*)objects[i])->dim;
        int dim0 = ag_type(objects[0]) == AG_SPLINE_ID ? ((AG_SPLINE*)objects[0])->dim : ((AG_SURFACE*)objects[0])->dim;
        if (mode == 1 && dim != dim0) {
            *status = 2;
            return NULL;
        }
    }
    AG_FIT* fit = ag_alloc(sizeof *fit);
    if (!fit) {
        *status = 1;
        return NULL;
    }
    /* Zeroed at once so that ag_fit_free can take a fit that is only partly built. */
    memset(fit, 0, sizeof *fit);
    fit->mode = mode;
    fit->fns = ag_alloc((size_t)count * sizeof *fit->fns);
    fit->size = ag_alloc((size_t)count * sizeof(int));
    fit->start = ag_alloc((size_t)count * sizeof(int));
    if (!fit->fns || !fit->size || !fit->start) {
        /* nfn is still 0 here, so the uninitialised fns entries are not read. The free also resets
           the status, which is why the failure code is written after it. */
        ag_fit_free(&fit, status);
        *status = 1;
        return NULL;
    }
    /* The entries are cleared before nfn is set, so a failure at object 2 of 5 leaves null entries
       that the free skips. */
    memset(fit->fns, 0, (size_t)count * sizeof *fit->fns);
    fit->nfn = count;
    for (int i = 0; i < count; ++i) {
        AG_FIT_FN* f = ag_alloc(sizeof *f);
        fit->fns[i] = f;
        int failed = !f;
        if (f) {
            memset(f, 0, sizeof *f);
            if (ag_type(objects[i]) == AG_SPLINE_ID)
                ag_fitfn_from_bs(f, objects[i], &failed);
            else
                ag_fitfn_from_srf(f, objects[i], &failed);
            f->owner = objects[i]; /* so that ag_fit_free gives it back */
        }
        if (failed) {
            ag_fit_free(&fit, status);
            *status = 1;
            return NULL;
        }
    }
    ag_fit_init_slots(fit, status);
    if (*status) {
        ag_fit_free(&fit, status);
        *status = 1;
        return NULL;
    }
    return fit;
}

/* Any nonzero vector_mode counts as 1, so ag_fit_new sees only the modes it accepts. */
AG_FIT* ag_fit_new_one(void* object, int vector_mode, int* status)
{
    AG_FIT* fit = ag_fit_new(&object, 1, vector_mode ? 1 : 0, status);
    if (*status > 1)
        *status = 2;
    return fit;
}

void ag_fit_free(AG_FIT** pfit, int* status)
{
    *status = 0;
    if (!pfit || !*pfit)
        return;
    AG_FIT* fit = *pfit;
    int nfn = fit->nfn;
    AG_FIT_FN** fns = fit->fns;
    /* Only functions with an owner are released here; one without an owner is left alone. */
    for (int i = 0; fns && i < nfn; ++i)
        if (fns[i] && fns[i]->owner) {
            int ignored;
            ag_fitfn_free_arrays(fns[i], &ignored);
            ag_dealloc((void**)&fns[i], sizeof *fns[i]);
        }
    ag_dealloc((void**)&fns, (size_t)nfn * sizeof *fns);
    ag_fit_release(fit, status);
    ag_dealloc((void**)pfit, sizeof *fit);
}

void ag_fit_solve(AG_FIT* fit, int* status)
{
    *status = 0;
    AG_LSQ* lsq = fit->lsq;
    /* A fit without a system or without unknowns is not an error: the status stays 0 and nothing
       changes. */
    if (!lsq || !lsq->mat || lsq->nunknown == 0)
        return;
    if (!ag_lsq_square_check(lsq)) {
        /* The normal equations bordered by the hard rows: the lower
         * triangle holds N and the constraint rows, the mirror adds their
         * transpose. */
        ag_mat_convert(lsq->mat, AG_MAT_LIST);
        ag_mat_symmetrize_lower(lsq->mat);
    }
    lsq->mat->m = lsq->nrows;
    /* The solution is worked out in a copy of the right sides, so that a
     * failed solve leaves every coefficient as it was. */
    double** x = ag_ptr_block_new(lsq->nrows, lsq->n);
    if (!x) {
        *status = 1;
        return;
    }
    /* The right sides go in and the solution comes out in the same rows of x. */
    for (int r = 0; r < lsq->nrows; ++r)
        ag_v_copy(lsq->rhs[r], x[r], lsq->n);
    int err = 0;
    ag_mat_solve(lsq->mat, x, lsq->n, &err);
    if (err) {
        *status = err;
        ag_ptr_block_free(&x, lsq->nrows, lsq->n);
        return;
    }
    /* A slot's status is the row of its unknown: status 3 takes x[3], while a negative status
       marks a slot that is not solved for and keeps its value. */
    for (int s = 0; s < fit->nslots; ++s)
        if (fit->status[s] >= 0)
            ag_v_copy(x[fit->status[s]], ag_fit_slot_value(s, fit), fit->unit);
    ag_ptr_block_free(&x, lsq->nrows, lsq->n);
    /* The control points have moved, so a box computed earlier for the object no longer fits it. */
    for (int i = 0; i < fit->nfn; ++i)
        if (fit->fns[i]->owner && fit->fns[i]->nvar <= 2)
            ag_box_invalidate(fit->fns[i]->owner);
}
