/* The least-squares system of a fit: rows are built term by term, filtered
 * of negligible entries and closed either as soft rows added to the normal
 * equations (lower triangle only) or as hard rows appended below them. */
#include <math.h>
#include <string.h>

#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

/* Up to 25 unknowns the normal equations sit in a dense triangle; beyond,
 * in sparse rows. */
enum { DENSE_ROWCAP = 50 };

/* Collects the linear conditions of a fit into a matrix with matching right sides. Terms gather in
   one current sparse row, which is then closed either as a soft row, added into the normal
   equations, or as a hard row, appended below them; closing empties it for the next condition.
   With nunknown unknowns, rows 0 to nunknown - 1 hold the normal equations and as many again are
   reserved for hard rows. Constraint variables, if there are any, run in a parallel matrix with
   the same row numbers. The system is built once, may be reset for another pass, and is released
   with the fit. */
static void* zeroed(size_t bytes)
{
    void* p = ag_alloc(bytes ? bytes : 1);
    if (p)
        memset(p, 0, bytes ? bytes : 1);
    return p;
}

void ag_lsq_cvar_init(AG_FIT* fit, int* status)
{
    AG_LSQ* lsq = fit->lsq;
    /* An existing row means the constraint part was set up before, and a second call is refused.
       Status is written on failure only, so the caller must bring it in as 0. */
    if (lsq->crow) {
        *status = 1;
        return;
    }
    lsq->cmat = ag_mat_new(lsq->rowcap, AG_MAT_LIST);
    lsq->crow = ag_mat_new(1, AG_MAT_TREE);
    if (!lsq->cmat || !lsq->crow) {
        *status = 1;
        return;
    }
    lsq->cmat->m = lsq->rowcap;
    lsq->crow->m = 1;
}

void ag_fit_build_system(AG_FIT* fit, int* status)
{
    /* Every size below depends on the number of unknowns, so numbering comes first. */
    ag_fit_number_unknowns(fit, status);
    if (*status)
        return;
    AG_LSQ* lsq = zeroed(sizeof *lsq);
    /* Attached to the fit at once, so that whatever a later failure leaves behind is still reached
       by ag_fit_release. */
    fit->lsq = lsq;
    if (!lsq) {
        *status = 1;
        return;
    }
    int nu = fit->nunknown, n = fit->unit;
    lsq->n = n;
    lsq->nunknown = nu;
    /* Half for the normal equations, half for hard rows: 10 unknowns give rows 0 to 9 and 10 to
       19. */
    lsq->rowcap = 2 * nu;
    if (nu > 0) {
        lsq->mat = ag_mat_new(lsq->rowcap, lsq->rowcap <= DENSE_ROWCAP ? AG_MAT_BORDERED : AG_MAT_TREE);
        lsq->rhs = zeroed((size_t)lsq->rowcap * sizeof(double*));
        double* block = zeroed((size_t)lsq->rowcap * (size_t)n * sizeof(double));
        if (!lsq->mat || !lsq->rhs || !block) {
            ag_dealloc((void**)&block, (size_t)lsq->rowcap * (size_t)n * sizeof(double));
            *status = 1;
            return;
        }
        for (int r = 0; r < lsq->rowcap; ++r)
            lsq->rhs[r] = block + (size_t)r * n;
    }
    /* At least one element is asked for even without unknowns; ag_lsq_release applies the same
       rule when it computes the sizes. */
    lsq->pos = zeroed((size_t)(nu > 0 ? nu : 1) * sizeof(int));
    lsq->ent = zeroed((size_t)(nu > 0 ? nu : 1) * sizeof(int));
    lsq->val = zeroed((size_t)(nu > 0 ? nu : 1) * sizeof(double));
    lsq->crhs = zeroed((size_t)n * sizeof(double));
    if (!lsq->pos || !lsq->ent || !lsq->val || !lsq->crhs) {
        *status = 1;
        return;
    }
    if (fit->ncvar > 0) {
        ag_lsq_cvar_init(fit, status);
        if (*status)
            return;
    }
    /* Needed even on fresh memory: pos must hold -1 for an absent unknown, and the zeros there
       would point to entry 0. */
    ag_lsq_reset(lsq, status);
}

void ag_lsq_row_clear(AG_LSQ* lsq, int* status)
{
    if (status)
        *status = 0;
    /* Only the entries in use are undone, so clearing costs the length of the row and not the
       number of unknowns. */
    for (int i = 0; i < lsq->nent; ++i) {
        lsq->pos[lsq->ent[i]] = -1;
        lsq->val[i] = 0.0;
    }
    lsq->nent = 0;
    ag_v_zero(lsq->crhs, lsq->n);
    if (lsq->crow) {
        ag_mat_clear(lsq->crow);
        /* Closing a row turns this one into a list, so it goes back to the tree layout in which
           elements are added. */
        lsq->crow->type = AG_MAT_TREE;
    }
}

void ag_lsq_reset(AG_LSQ* lsq, int* status)
{
    *status = 0;
    /* The normal equations count as present from the start, so the first hard row gets index
       nunknown. */
    lsq->nrows = lsq->nunknown;
    if (lsq->mat) {
        ag_mat_clear(lsq->mat);
        if (lsq->mat->type == AG_MAT_LIST)
            lsq->mat->type = AG_MAT_TREE;
        lsq->mat->m = lsq->nunknown;
        /* Row by row: the square-system shortcut may have exchanged them. */
        for (int r = 0; r < lsq->rowcap; ++r)
            ag_v_zero(lsq->rhs[r], lsq->n);
    }
    if (lsq->cmat)
        ag_mat_clear(lsq->cmat);
    for (int k = 0; k < lsq->nunknown; ++k) {
        lsq->pos[k] = -1;
        lsq->val[k] = 0.0;
    }
    lsq->nent = 0;
    ag_v_zero(lsq->crhs, lsq->n);
    if (lsq->crow) {
        ag_mat_clear(lsq->crow);
        lsq->crow->type = AG_MAT_TREE;
    }
}

void ag_fit_reset(AG_FIT* fit, int* status)
{
    *status = 0;
    if (fit->lsq)
        ag_lsq_reset(fit->lsq, status);
}

/* Adds x times the coefficient in slot to the current row, and the slot's status decides where it
   goes: to the right side for a fixed value, to the constraint row, or to the entries of an
   unknown. A zero factor leaves the row as it is. */
void ag_fit_term(int* status, AG_FIT* fit, int slot, double x)
{
    *status = 0;
    if (x == 0.0)
        return;
    AG_LSQ* lsq = fit->lsq;
    int state = fit->status[slot];
    if (state == AG_SLOT_FIXED) {
        /* A known value moves across the equation, hence the subtraction. */
        ag_v_dec_scaled(x, ag_fit_slot_value(slot, fit), lsq->crhs, fit->unit);
    } else if (state <= -3) {
        /* The status encodes the constraint variable: -3 is number 0, -5 is number 2. */
        ag_fit_crow_sub(fit, x, -3 - state, status);
    } else if (state >= 0) {
        /* An unknown gets one entry however often it occurs: terms 2 and 3 on it add up to 5. That
           keeps the row within nunknown entries. */
        if (lsq->pos[state] < 0) {
            lsq->pos[state] = lsq->nent;
            lsq->ent[lsq->nent++] = state;
        }
        lsq->val[lsq->pos[state]] += x;
    } else {
        *status = 1; /* a free slot that was never numbered */
    }
}

void ag_fit_term_at(AG_FIT* fit, double x, int fn, const int* index, int* status)
{
    ag_fit_term(status, fit, ag_fit_slot_of_coord(fit, fn, index), x);
}

/* Touches the first component only, unlike the vector form, which adds dim0 of them. */
void ag_fit_rhs_add(AG_FIT* fit, double x) { fit->lsq->crhs[0] += x; }

void ag_fit_rhs_add_vec(AG_FIT* fit, const double* v) { ag_v_add(fit->lsq->crhs, v, fit->lsq->crhs, fit->dim0); }

/* Constraint variables are kept on the right side of the equation, so a term enters with its sign
   reversed. */
void ag_fit_crow_sub(AG_FIT* fit, double x, int c, int* status)
{
    *status = 0;
    if (x == 0.0)
        return;
    if (!fit->lsq->crow) {
        *status = 1; /* constraint variables without their row */
        return;
    }
    double* e = ag_mat_elem_new(fit->lsq->crow, 0, c);
    if (!e) {
        *status = AG_ROW_REFUSED;
        return;
    }
    *e -= x;
}

static double l1(const double* v, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += fabs(v[i]);
    return s;
}

/* Drops the entries that are negligible next to the row and its right
 * side; 0 when some are left, else the status of an empty row, which is
 * then discarded. */
static int filter_row(AG_LSQ* lsq)
{
    /* Done before entries are dropped, while ent still lists them all. The row must be closed
       after this, since a further term would not find its existing entry. */
    for (int i = 0; i < lsq->nent; ++i)
        lsq->pos[lsq->ent[i]] = -1;
    double rhs = l1(lsq->crhs, lsq->n);
    /* The limit grows with the row: coefficients adding up to 3 with a zero right side give about
       300 * AG_EPS. */
    double tol = (l1(lsq->val, lsq->nent) + rhs / (100.0 * lsq->n) + AG_EPS) * 100.0 * AG_EPS;
    int kept = 0;
    for (int i = 0; i < lsq->nent; ++i) {
        double v = lsq->val[i];
        /* Zeroed before the kept values are packed to the front, because ag_lsq_row_clear later
           reaches only the first kept entries. */
        lsq->val[i] = 0.0;
        if (fabs(v) > tol) {
            lsq->ent[kept] = lsq->ent[i];
            lsq->val[kept++] = v;
        }
    }
    lsq->nent = kept;
    if (kept > 0)
        return 0;
    /* Without coefficients the row reads 0 = right side, which is a contradiction unless that side
       is negligible too. */
    int status = rhs > AG_EPS ? AG_ROW_INCONSISTENT : AG_ROW_EMPTY;
    ag_lsq_row_clear(lsq, NULL);
    return status;
}

static int crow_to_list(AG_LSQ* lsq) { return lsq->crow ? ag_mat_convert(lsq->crow, AG_MAT_LIST) : 0; }

/* Writes the current row as hard row d; 1 when a matrix element was refused. */
static int put_hard_row(AG_LSQ* lsq, int d)
{
    for (int i = 0; i < lsq->nent; ++i) {
        double* e = ag_mat_elem_new(lsq->mat, d, lsq->ent[i]);
        if (!e)
            return 1;
        *e = lsq->val[i];
    }
    ag_v_copy(lsq->crhs, lsq->rhs[d], lsq->n);
    return lsq->cmat ? ag_mat_row_copy(lsq->crow, 0, lsq->cmat, d) : 0;
}

/* Appends the current row as a condition to be met exactly. The row is emptied whatever the
   outcome. */
void ag_lsq_row_hard(AG_LSQ* lsq, int* status)
{
    *status = filter_row(lsq);
    if (*status)
        return;
    if (crow_to_list(lsq)) {
        *status = AG_ROW_REFUSED;
    } else if (lsq->mat && lsq->mat->m < lsq->mat->n) {
        /* The counters of system and matrix move together: with 10 unknowns the first hard row is
           row 10, and once row 19 is taken the status is AG_ROW_NO_ROOM. */
        int d = lsq->nrows++;
        lsq->mat->m++;
        if (put_hard_row(lsq, d))
            *status = AG_ROW_REFUSED;
    } else {
        *status = AG_ROW_NO_ROOM;
    }
    ag_lsq_row_clear(lsq, NULL);
    /* A stop asked for by the user replaces whatever status the row had. */
    if (ag_call_user_hook())
        *status = AG_ROW_STOPPED;
}

void ag_fit_row_hard(AG_FIT* fit, int* status) { ag_lsq_row_hard(fit->lsq, status); }

/* Room in the system's index buffer for a row of n entries. */
static int* sort_buffer(AG_LSQ* lsq, int n)
{
    if (lsq->sort_cap < n) {
        ag_dealloc((void**)&lsq->sort_index, (size_t)lsq->sort_cap * sizeof(int));
        /* Set to 0 before the new request, so that a refusal leaves size and pointer in agreement
           for the release. */
        lsq->sort_cap = 0;
        lsq->sort_index = ag_alloc((size_t)n * sizeof(int));
        if (!lsq->sort_index)
            return NULL;
        lsq->sort_cap = n;
    }
    return lsq->sort_index;
}

/* Adds the current row, weighted by x, to the normal equations: each pair of its entries
   contributes 2 * x times their product, and each entry times the right side goes to rhs. */
void ag_lsq_row_soft(AG_LSQ* lsq, double x, int* status)
{
    *status = filter_row(lsq);
    if (*status)
        return;
    int n = lsq->nent;
    /* A failed conversion and a refused buffer both show up as a null order. */
    int* order = crow_to_list(lsq) ? NULL : sort_buffer(lsq, n);
    if (!order) {
        *status = AG_ROW_REFUSED;
        ag_lsq_row_clear(lsq, NULL);
        return;
    }
    /* Visiting the unknowns in ascending order keeps each column at or below its row number, so
       only the lower triangle is filled. */
    ag_sort_index_int(lsq->ent, order, n);
    /* The 2 comes from differentiating x times the squared residual. For 3 * c2 + c5 = 4 with x =
       0.5, g is 1: element (2,2) gains 9, (5,2) gains 3, (5,5) gains 1, and the right sides gain
       12 and 4. */
    double g = 2.0 * x;
    for (int a = 0; a < n; ++a) {
        int i = order[a], f = lsq->ent[i];
        double ai = lsq->val[i];
        for (int b = 0; b <= a; ++b) {
            int j = order[b];
            double* e = ag_mat_elem_new(lsq->mat, f, lsq->ent[j]);
            if (!e) {
                *status = AG_ROW_REFUSED;
                ag_lsq_row_clear(lsq, NULL);
                return;
            }
            *e += lsq->val[j] * ai * g;
        }
        ag_v_inc_scaled(ai * g, lsq->crhs, lsq->rhs[f], lsq->n);
        /* The constraint part is a right side as well, so it takes the same factor as crhs. */
        if (lsq->cmat && ag_mat_row_axpy2(ai * g, lsq->crow, 0, lsq->cmat, f)) {
            *status = AG_ROW_REFUSED;
            ag_lsq_row_clear(lsq, NULL);
            return;
        }
    }
    ag_lsq_row_clear(lsq, NULL);
    /* Soft rows are numerous, so the user is asked only at every hundredth, whereas each completed
       hard row asks. */
    if (++lsq->soft_rows % 100 == 0 && ag_call_user_hook())
        *status = AG_ROW_STOPPED;
}

void ag_fit_row_soft(AG_FIT* fit, double x, int* status) { ag_lsq_row_soft(fit->lsq, x, status); }

/* Tells which statuses end the work; an empty, inconsistent or surplus row is merely skipped. */
int ag_fit_row_ends(int status)
{
    return status == AG_ROW_STOPPED || status == AG_ROW_REFUSED || status == AG_ROW_TERM_FAILED;
}

/* terms is the status gathered while the row was being filled, 0 when every term went in. The
   weight w matters for soft rows only. */
void ag_fit_row_close(AG_FIT* fit, int terms, int hard, double w, int* status)
{
    int s;
    if (terms) {
        /* The row without a term is not the condition asked for, hard or
         * soft: it goes, and the status says why. */
        ag_lsq_row_clear(fit->lsq, &s);
        *status = terms == AG_ROW_REFUSED ? AG_ROW_REFUSED : AG_ROW_TERM_FAILED;
        return;
    }
    if (hard)
        ag_fit_row_hard(fit, &s);
    else
        ag_fit_row_soft(fit, w, &s);
    *status = s;
}

/* Pulls each unknown of one function towards its present value by a soft row of its own. This also
   strengthens the diagonal: x = 0.001 adds 0.002 to it and 0.002 times the value to the right
   side. */
void ag_fit_anchor_fn(AG_FIT* fit, int fn, double x, int* status)
{
    *status = 0;
    for (int k = 0; k < fit->size[fn]; ++k) {
        int slot = fit->start[fn] + k, state = fit->status[slot], row;
        /* Fixed slots and those tied to constraint variables have no unknown to hold. */
        if (state < 0)
            continue;
        ag_fit_term(&row, fit, slot, 1.0);
        ag_v_add(fit->lsq->crhs, ag_fit_slot_value(slot, fit), fit->lsq->crhs, fit->unit);
        ag_lsq_row_soft(fit->lsq, x, &row);
        /* Keeps the largest status met, while a status that ends the work stops the loop. */
        if (row > *status)
            *status = row;
        if (ag_fit_row_ends(row))
            return;
    }
}

/* Looks at the node lists, so the matrix must be in list layout already; a null matrix holds
   nothing. */
static int rows_hold_anything(AG_MATRIX* M, int rows)
{
    for (int i = 0; M && i < rows; ++i)
        if (M->rows[i].nodes)
            return 1;
    return 0;
}

static void exchange_rows(AG_MATRIX* M, int a, int b)
{
    AG_MAT_ROW t = M->rows[a];
    M->rows[a] = M->rows[b];
    M->rows[b] = t;
}

/* When there are exactly as many hard rows as unknowns and no soft row has left a trace, the hard
   rows alone form a square system. They are then moved to the top and 1 is returned; on 0 the rows
   stay where they were, though the layout may have changed. */
int ag_lsq_square_check(AG_LSQ* lsq)
{
    int nu = lsq->nunknown;
    if (!lsq->mat || lsq->nrows != 2 * nu)
        return 0;
    /* A layout that cannot be changed leaves the question to the solve,
     * which changes it again and says so when it cannot. */
    if (ag_mat_convert(lsq->mat, AG_MAT_LIST) || (lsq->cmat && ag_mat_convert(lsq->cmat, AG_MAT_LIST)))
        return 0;
    if (rows_hold_anything(lsq->mat, nu) || rows_hold_anything(lsq->cmat, nu))
        return 0;
    for (int i = 0; i < nu; ++i)
        if (l1(lsq->rhs[i], lsq->n) >= AG_EPS)
            return 0;
    /* Rows are exchanged by their headers and pointers, without moving a number. The rhs pointers
       are then out of block order, which ag_lsq_reset and ag_lsq_release allow for. */
    for (int i = 0; i < nu; ++i) {
        exchange_rows(lsq->mat, i, nu + i);
        double* t = lsq->rhs[i];
        lsq->rhs[i] = lsq->rhs[nu + i];
        lsq->rhs[nu + i] = t;
        if (lsq->cmat)
            exchange_rows(lsq->cmat, i, nu + i);
    }
    /* From here the hard rows count as the normal part, so ag_lsq_nhard gives 0. */
    lsq->mat->m = nu;
    lsq->nrows = nu;
    return 1;
}

/* Hard rows that still fit, or -1 without a system: 10 unknowns and 3 hard rows leave 7. */
int ag_lsq_room(const AG_FIT* fit) { return fit->lsq ? 2 * fit->lsq->nunknown - fit->lsq->nrows : -1; }
int ag_lsq_nhard(const AG_FIT* fit) { return fit->lsq ? fit->lsq->nrows - fit->lsq->nunknown : -1; }

/* Releases the contents and wipes the structure, but leaves the structure itself to ag_lsq_free.
   Sizes are worked out again from nunknown, rowcap and n, which must be as they were when the
   system was built. */
void ag_lsq_release(AG_LSQ* lsq, int* status)
{
    if (status)
        *status = 0;
    int nu = lsq->nunknown > 0 ? lsq->nunknown : 1;
    ag_mat_free(lsq->mat);
    ag_mat_free(lsq->cmat);
    ag_mat_free(lsq->crow);
    if (lsq->rhs) {
        /* The block starts at the lowest of the exchanged pointers. */
        double* block = lsq->rhs[0];
        for (int r = 1; r < lsq->rowcap; ++r)
            if (lsq->rhs[r] < block)
                block = lsq->rhs[r];
        ag_dealloc((void**)&block, (size_t)lsq->rowcap * (size_t)lsq->n * sizeof(double));
        ag_dealloc((void**)&lsq->rhs, (size_t)lsq->rowcap * sizeof(double*));
    }
    ag_dealloc((void**)&lsq->pos, (size_t)nu * sizeof(int));
    ag_dealloc((void**)&lsq->ent, (size_t)nu * sizeof(int));
    ag_dealloc((void**)&lsq->val, (size_t)nu * sizeof(double));
    ag_dealloc((void**)&lsq->crhs, (size_t)lsq->n * sizeof(double));
    ag_dealloc((void**)&lsq->sort_index, (size_t)lsq->sort_cap * sizeof(int));
    ag_basis_work_release(&lsq->basis);
    memset(lsq, 0, sizeof *lsq);
}

void ag_lsq_free(AG_LSQ** plsq, int* status)
{
    if (status)
        *status = 0;
    if (!plsq || !*plsq)
        return;
    ag_lsq_release(*plsq, status);
    ag_dealloc((void**)plsq, sizeof **plsq);
}

/* Drops the link to the functions without releasing them, so they remain the caller's. The counts
   are zeroed only after they have served to size the arrays. */
void ag_fit_release(AG_FIT* fit, int* status)
{
    *status = 0;
    ag_dealloc((void**)&fit->status, (size_t)(fit->nslots > 0 ? fit->nslots : 1) * sizeof(int));
    ag_dealloc((void**)&fit->start, (size_t)fit->nfn * sizeof(int));
    ag_dealloc((void**)&fit->size, (size_t)fit->nfn * sizeof(int));
    fit->nslots = 0;
    fit->nfn = 0;
    fit->fns = NULL;
    ag_lsq_free(&fit->lsq, status);
}
