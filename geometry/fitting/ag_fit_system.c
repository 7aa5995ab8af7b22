/* A fit over splines and surfaces: making it with one fitting function per
 * object, solving its system into the objects' control points, and freeing
 * it. */
#include <math.h>
#include <string.h>

#include "geometry/ag_construct.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_lsq_system.h"
#include "geometry/ag_numeric.h"

/* Builds a fit from splines, surfaces and ready-made records, solves its system and writes the
   solution straight into the coefficient arrays. The owner field steers cleanup: ag_fit_free
   releases the records that have an owner and leaves the others to the caller. The solve entry
   points share one routine and differ in the matrix solver, and the tracked one also reports how
   solved coefficients depend on the constraint variables. Solving reads the slot states as indices
   of unknowns, so the slots must have been numbered by then. */
static int entry_kind(const int* kinds, int i) { return kinds ? kinds[i] : AG_LSQ_ENTRY_OBJECT; }

/* The dimension of an entry, or -1 for one the system cannot take. */
static int entry_dim(void* entry, int kind)
{
    if (kind == AG_LSQ_ENTRY_RECORD)
        return entry ? ((AG_LSQ_OBJ*)entry)->dim : -1;
    if (kind != AG_LSQ_ENTRY_OBJECT)
        return -1;
    int type = ag_type(entry);
    if (type == AG_SPLINE_ID)
        return ((AG_SPLINE*)entry)->dim;
    if (type == AG_SURFACE_ID)
        return ((AG_SURFACE*)entry)->dim;
    return -1;
}

/* Frees a half-made system; the caller's records stay the caller's. */
static AG_LSQ_SYSTEM* abandon(AG_LSQ_SYSTEM* sys, const int* kinds, int* status)
{
    /* Clearing these entries hides the caller's records from ag_fit_free, whether or not they have
       an owner. */
    for (int i = 0; sys->fns && i < sys->nfn; ++i)
        if (entry_kind(kinds, i) == AG_LSQ_ENTRY_RECORD)
            sys->fns[i] = NULL;
    /* ag_fit_free starts by setting the status to 0, so the failure is stored after it. */
    ag_fit_free(&sys, status);
    *status = 1;
    return NULL;
}

/* Null kinds means that every entry is a spline or surface. Status 1 is an unusable entry or no
   memory, 2 differing dimensions in vector mode, 3 a bad count or mode. */
AG_LSQ_SYSTEM* ag_lsq_new_mixed(void** entries, const int* kinds, int count, int mode, int* status)
{
    *status = 0;
    if (count < 1 || (mode != 0 && mode != 1)) {
        *status = 3;
        return NULL;
    }
    int dim0 = entry_dim(entries[0], entry_kind(kinds, 0));
    for (int i = 0; i < count; ++i) {
        int dim = entry_dim(entries[i], entry_kind(kinds, i));
        if (dim < 0) {
            *status = 1;
            return NULL;
        }
        /* In vector mode each slot spans dim0 doubles whatever its function, so the dimensions
           must agree. */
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
    memset(fit, 0, sizeof *fit);
    fit->mode = mode;
    fit->fns = ag_alloc((size_t)count * sizeof *fit->fns);
    fit->size = ag_alloc((size_t)count * sizeof(int));
    fit->start = ag_alloc((size_t)count * sizeof(int));
    if (!fit->fns || !fit->size || !fit->start)
        return abandon(fit, kinds, status);
    memset(fit->fns, 0, (size_t)count * sizeof *fit->fns);
    /* Set only once the entries are zeroed, so an earlier abandon walks no entries. */
    fit->nfn = count;
    for (int i = 0; i < count; ++i) {
        if (entry_kind(kinds, i) == AG_LSQ_ENTRY_RECORD) {
            /* The record is used in place, not copied, so it must outlive the fit. */
            fit->fns[i] = entries[i];
            continue;
        }
        AG_FIT_FN* f = ag_alloc(sizeof *f);
        fit->fns[i] = f;
        int failed = !f;
        if (f) {
            memset(f, 0, sizeof *f);
            /* Each answers its failure in failed too, read below. */
            if (ag_type(entries[i]) == AG_SPLINE_ID)
                (void)ag_fitfn_from_bs(f, entries[i], &failed);
            else
                (void)ag_fitfn_from_srf(f, entries[i], &failed);
            f->owner = entries[i]; /* so that ag_fit_free gives it back */
        }
        /* The owner is set before this test, so abandon also frees the arrays of a half-built
           record. */
        if (failed)
            return abandon(fit, kinds, status);
    }
    ag_fit_init_slots(fit, status);
    return *status ? abandon(fit, kinds, status) : fit;
}

AG_FIT* ag_fit_new(void** objects, int count, int mode, int* status)
{
    return ag_lsq_new_mixed(objects, NULL, count, mode, status);
}

AG_FIT* ag_fit_new_one(void* object, int vector_mode, int* status)
{
    /* The entry array is only read during the call, so the address of the parameter will do. */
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

/* Picks the matrix solver: ag_mat_solve, ag_mat_solve_simple, or ag_mat_solve_track, which carries
   the parameter block along. */
typedef enum { SOLVE_SCALED, SOLVE_FIRST_PIVOT, SOLVE_TRACKED } solve_kind;

/* Below this a coupling coefficient counts as none. */
static const double COUPLING_ZERO = 1e-10;

AG_LSQ_DEPEND* ag_lsq_depend_new(void)
{
    AG_LSQ_DEPEND* dep = ag_alloc(sizeof *dep);
    if (dep) {
        memset(dep, 0, sizeof *dep);
        /* Fits use modes 0 and 1, so -1 marks a record not yet filled. */
        dep->mode = -1;
    }
    return dep;
}

void ag_lsq_depend_free(AG_LSQ_DEPEND** pdep)
{
    AG_LSQ_DEPEND* dep = pdep ? *pdep : NULL;
    if (!dep)
        return;
    for (int c = 0; c < dep->p; ++c) {
        /* Must match the sizes allocated in dependence, spare element included, so count may not
           change in between. */
        size_t n = (size_t)dep->count[c] + 1;
        if (dep->target)
            ag_dealloc((void**)&dep->target[c], n * sizeof(double*));
        if (dep->coef)
            ag_dealloc((void**)&dep->coef[c], n * sizeof(double));
    }
    ag_dealloc((void**)&dep->target, (size_t)dep->p * sizeof(double**));
    ag_dealloc((void**)&dep->coef, (size_t)dep->p * sizeof(double*));
    ag_dealloc((void**)&dep->count, (size_t)dep->p * sizeof(int));
    ag_dealloc((void**)pdep, sizeof *dep);
}

/* The dependence of every solved slot on the parameters, from the rows of
 * T (the parameter block after elimination); null when there are none or
 * memory runs out (*failed set). */
static AG_LSQ_DEPEND* dependence(AG_FIT* fit, AG_MATRIX* T, int* failed)
{
    *failed = 0;
    /* Starting from the number of constraint variables gives an empty list to a variable that no
       slot depends on. A matrix entry in a higher column raises the total. */
    int p = fit->ncvar;
    for (int s = 0; T && s < fit->nslots; ++s)
        if (fit->status[s] >= 0)
            for (AG_MAT_NODE* q = T->rows[fit->status[s]].nodes; q; q = q->next) {
                /* Tiny entries are zeroed in T itself, so that the counting and filling passes
                   below skip the same ones. */
                if (fabs(q->value) < COUPLING_ZERO)
                    q->value = 0.0;
                else if (q->col >= p)
                    p = q->col + 1;
            }
    /* No parameters is not a failure: the answer is null with failed still 0. */
    if (p == 0)
        return NULL;
    AG_LSQ_DEPEND* dep = ag_lsq_depend_new();
    if (!dep) {
        *failed = 1;
        return NULL;
    }
    dep->mode = fit->mode;
    dep->dim = fit->unit;
    dep->count = ag_alloc((size_t)p * sizeof(int));
    dep->target = ag_alloc((size_t)p * sizeof(double**));
    dep->coef = ag_alloc((size_t)p * sizeof(double*));
    if (!dep->count || !dep->target || !dep->coef) {
        ag_dealloc((void**)&dep->count, (size_t)p * sizeof(int));
        ag_dealloc((void**)&dep->target, (size_t)p * sizeof(double**));
        ag_dealloc((void**)&dep->coef, (size_t)p * sizeof(double*));
        ag_lsq_depend_free(&dep);
        *failed = 1;
        return NULL;
    }
    dep->p = p;
    memset(dep->count, 0, (size_t)p * sizeof(int));
    memset(dep->target, 0, (size_t)p * sizeof(double**));
    memset(dep->coef, 0, (size_t)p * sizeof(double*));
    for (int s = 0; T && s < fit->nslots; ++s)
        if (fit->status[s] >= 0)
            for (AG_MAT_NODE* q = T->rows[fit->status[s]].nodes; q; q = q->next)
                if (q->value != 0.0)
                    dep->count[q->col]++;
    /* One spare element each, so that no block is empty. */
    int* at = ag_alloc((size_t)p * sizeof(int));
    /* The loop goes on after a failed allocation, so that every element is set when
       ag_lsq_depend_free walks the lists. */
    for (int c = 0; c < p; ++c) {
        size_t n = (size_t)dep->count[c] + 1;
        dep->target[c] = ag_alloc(n * sizeof(double*));
        dep->coef[c] = ag_alloc(n * sizeof(double));
        *failed |= !dep->target[c] || !dep->coef[c];
    }
    if (*failed || !at) {
        ag_dealloc((void**)&at, (size_t)p * sizeof(int));
        ag_lsq_depend_free(&dep);
        *failed = 1;
        return NULL;
    }
    memset(at, 0, (size_t)p * sizeof(int));
    /* Repeats the counting pass with the same tests, so each list fills exactly to its count. Tied
       slots share a row of T, and each gets an entry of its own. */
    for (int s = 0; T && s < fit->nslots; ++s)
        if (fit->status[s] >= 0)
            for (AG_MAT_NODE* q = T->rows[fit->status[s]].nodes; q; q = q->next)
                if (q->value != 0.0) {
                    int k = at[q->col]++;
                    /* The targets point into the objects' own coefficients, so the record is
                       usable only while those arrays stay in place. */
                    dep->target[q->col][k] = ag_fit_slot_value(s, fit);
                    dep->coef[q->col][k] = q->value;
                }
    ag_dealloc((void**)&at, (size_t)p * sizeof(int));
    return dep;
}

static void solve(AG_FIT* fit, solve_kind kind, AG_LSQ_DEPEND** dep, int* status)
{
    *status = 0;
    /* Cleared first, so the caller holds null after every early return. */
    if (dep)
        *dep = NULL;
    AG_LSQ* lsq = fit->lsq;
    /* Nothing to solve counts as success and changes no coefficient. */
    if (!lsq || !lsq->mat || lsq->nunknown == 0)
        return;
    /* The tracked solve takes the bordered form without asking for the square check. */
    if (kind == SOLVE_TRACKED || !ag_lsq_square_check(lsq)) {
        /* The normal equations bordered by the hard rows: the lower
         * triangle holds N and the constraint rows, the mirror adds their
         * transpose. */
        if (ag_mat_convert(lsq->mat, AG_MAT_LIST) || ag_mat_symmetrize_lower(lsq->mat)) {
            *status = AG_MAT_SOLVE_REFUSED;
            return;
        }
    }
    /* The matrix is given the same row count as the right sides copied below. */
    lsq->mat->m = lsq->nrows;
    /* The solution is worked out in a copy of the right sides, so that a
     * failed solve leaves every coefficient as it was. */
    double** x = ag_ptr_block_new(lsq->nrows, lsq->n);
    if (!x) {
        *status = AG_MAT_SOLVE_REFUSED;
        return;
    }
    for (int r = 0; r < lsq->nrows; ++r)
        ag_v_copy(lsq->rhs[r], x[r], lsq->n);
    /* The solves answer the error hook's answer; their failure is in err. */
    int err = 0;
    if (kind == SOLVE_TRACKED)
        (void)ag_mat_solve_track(lsq->mat, x, lsq->n, lsq->cmat, &err);
    else if (kind == SOLVE_FIRST_PIVOT)
        (void)ag_mat_solve_simple(lsq->mat, x, lsq->n, &err);
    else
        (void)ag_mat_solve(lsq->mat, x, lsq->n, &err);
    if (err) {
        *status = err;
        ag_ptr_block_free(&x, lsq->nrows, lsq->n);
        return;
    }
    /* Tied slots hold the same index and receive the same row of x; fixed slots are negative and
       keep their values. After a tracked solve the constraint variables' own slots are set to
       zero, while the other solves leave them alone. */
    for (int s = 0; s < fit->nslots; ++s)
        if (fit->status[s] >= 0)
            ag_v_copy(x[fit->status[s]], ag_fit_slot_value(s, fit), fit->unit);
        else if (kind == SOLVE_TRACKED && fit->status[s] <= -3)
            ag_v_zero(ag_fit_slot_value(s, fit), fit->unit);
    ag_ptr_block_free(&x, lsq->nrows, lsq->n);
    /* The control points have moved, so a box cached for the old shape no longer holds. Records
       without an owner have no object to update. */
    for (int i = 0; i < fit->nfn; ++i)
        if (fit->fns[i]->owner && fit->fns[i]->nvar <= 2)
            ag_box_invalidate(fit->fns[i]->owner);
    if (dep) {
        int failed;
        *dep = dependence(fit, lsq->cmat, &failed);
        /* The coefficients have already been written by now, so status 1 from here does not mean
           they are unchanged. */
        if (failed)
            *status = 1;
    }
}

void ag_fit_solve(AG_FIT* fit, int* status) { solve(fit, SOLVE_SCALED, NULL, status); }

void ag_lsq_solve_alt(AG_LSQ_SYSTEM* sys, int* status) { solve(sys, SOLVE_FIRST_PIVOT, NULL, status); }

/* The caller frees *dep with ag_lsq_depend_free. It can be null with status 0, when there are no
   parameters or nothing was solved. */
void ag_lsq_solve_depend(AG_LSQ_SYSTEM* sys, AG_LSQ_DEPEND** dep, int* status)
{
    solve(sys, SOLVE_TRACKED, dep, status);
}
