/* The Bezier pair: both parameter intervals are halved until capsules
 * show the pieces apart or crossing cleanly, where a Newton solve finds
 * the point; what is found is merged into the caller's list. */
#include "geometry/curve_curve/ag_cci.h"

#include <math.h>

#define CAPSULE_GAP 1e-6
#define MIN_PIECE 0.001
#define NEWTON_STEPS 10
#define SLACK 1.49e-8
/* How far apart the finds of one tangent touch may lie. */
#define TOUCH_SPREAD 1e-3

int ag_cci_pair_push(AG_CCI_INTERVAL* first, AG_CCI_PAIR** stack, AG_CCI_INTERVAL* second)
{
    AG_CCI_PAIR* pair = ag_alloc(sizeof *pair);
    if (!pair) {
        ag_call_error_fn(AG_CCI_ERR, 1, 904, 2, NULL);
        return 0;
    }
    pair->first = first;
    pair->second = second;
    first->refs++;
    second->refs++;
    pair->next = *stack;
    *stack = pair;
    return 1;
}

int ag_cci_pair_pop(AG_CCI_PAIR** stack, AG_CCI_INTERVAL** second, AG_CCI_INTERVAL** first)
{
    AG_CCI_PAIR* pair = *stack;
    if (!pair) {
        *first = *second = NULL;
        return 0;
    }
    *first = pair->first;
    *second = pair->second;
    *stack = pair->next;
    ag_dealloc((void**)&pair, sizeof *pair);
    return 1;
}

/* Drops the reference a popped pair held and frees the interval when that
 * was the last hold on a detached piece. */
static void release(AG_CCI_INTERVAL* iv)
{
    iv->refs--;
    ag_cci_interval_free(&iv);
}

int ag_cci_classify_pair(const AG_CAPSULE* capB, const AG_CAPSULE* capA, int dim)
{
    if (ag_capsule_dist(capA, capB, dim) > CAPSULE_GAP)
        return 0;
    if (capA->flat > 0.09 || capB->flat > 0.09)
        return 1;
    double e = ag_v_dot(capA->dir, capB->dir, 3);
    if (2.0 * (capB->flat + capA->flat) + SLACK < (1.0 - e) * (1.0 + e))
        return 2;
    return capA->flat < 0.01 && capB->flat < 0.01 ? 3 : 1;
}

/* 1 a point found and kept, 0 none found, -1 the point was refused or
 * could not be evaluated. */
static int newton(AG_CCI_INTERVAL* ivA, AG_CCI_INTERVAL* ivB, AG_BS_FORMS* fA, AG_BS_FORMS* fB, AG_CCI_WORK* work)
{
    double s, t;
    int met = ag_bs_bs_closest_newton(ag_bs_forms_nonhom(fA), ag_bs_forms_nonhom(fB), NEWTON_STEPS, ivA->t0, ivA->t1,
                                      ivB->t0, ivB->t1, (ivA->t0 + ivA->t1) / 2.0, (ivB->t0 + ivB->t1) / 2.0, &s, &t);
    if (met < 0) {
        ag_call_error_fn(AG_CCI_ERR, 2, 904, 2, NULL);
        return -1;
    }
    if (!met)
        return 0;
    AG_XCC_PT* pt = ag_cci_point_new(s, t, fA, fB);
    if (!pt)
        return -1;
    ag_xcc_pt_insert_pt(&work->ring, pt, work->dim);
    return 1;
}

int ag_cci_solve_pair(AG_CCI_INTERVAL* ivB, AG_BS_FORMS* fA, AG_CCI_INTERVAL* ivA, AG_CCI_WORK* work, AG_BS_FORMS* fB)
{
    return newton(ivA, ivB, fA, fB, work);
}

/* -1 when the interval starts the segment, 1 when it ends it, else 0. */
static int interval_end(const AG_CCI_INTERVAL* iv, const AG_SPLINE* seg)
{
    double a = seg->ctype == AG_BEZIER01 ? 0.0 : *seg->node0->t;
    double b = seg->ctype == AG_BEZIER01 ? 1.0 : *seg->noden->t;
    return iv->t0 == a ? -1 : iv->t1 == b ? 1 : 0;
}

int ag_cci_solve_flat_pair(AG_BS_FORMS* fA, AG_CCI_INTERVAL* ivA, AG_CCI_INTERVAL* ivB, AG_CCI_WORK* work,
                           AG_BS_FORMS* fB)
{
    int solved = newton(ivA, ivB, fA, fB, work);
    if (solved)
        return solved;
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    int ea = interval_end(ivA, A), eb = interval_end(ivB, B);
    if (!ea || !eb)
        return 0;
    const double* PA = ea < 0 ? A->node0->Pw : ag_bs_last_cv(A);
    const double* PB = eb < 0 ? B->node0->Pw : ag_bs_last_cv(B);
    return ag_v_dist(PA, PB, fA->dim) <= CAPSULE_GAP;
}

static double rel_length(const AG_CCI_INTERVAL* iv, const AG_CCI_INTERVAL* root)
{
    return (iv->t1 - iv->t0) / (root->t1 - root->t0);
}

int ag_cci_subdivide(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB, int* status)
{
    *status = 0;
    int flag = 0;
    int code = ag_cci_ends(work, fA, fB, &flag);
    if (flag)
        *status = 1;
    if (code)
        return code;
    int err = 0;
    AG_CCI_INTERVAL* rootA = ag_bs_forms_segments(fA, &err);
    AG_CCI_INTERVAL* rootB = rootA ? ag_bs_forms_segments(fB, &err) : NULL;
    if (!rootA || !rootB) {
        *status = 3;
        return 0;
    }
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    AG_CCI_PAIR* stack = NULL;
    if (!ag_cci_pair_push(rootA, &stack, rootB)) {
        /* Roots the forms keep stay theirs; the rest are freed here. */
        ag_cci_interval_free(&rootA);
        ag_cci_interval_free(&rootB);
        *status = 3;
        return 0;
    }
    AG_CCI_INTERVAL *ia, *ib;
    while (ag_cci_pair_pop(&stack, &ib, &ia)) {
        if (*status) {
            release(ia);
            release(ib);
            continue;
        }
        int c = ag_cci_classify_pair(ib->capsule, ia->capsule, work->dim);
        int solved = c == 2 ? ag_cci_solve_pair(ib, fA, ia, work, fB)
                     : c == 3 ? ag_cci_solve_flat_pair(fA, ia, ib, work, fB)
                              : 0;
        if (solved < 0)
            *status = 2;
        else if (c == 3 && !solved)
            c = 1;
        if (c == 1 && rel_length(ia, rootA) >= MIN_PIECE && rel_length(ib, rootB) >= MIN_PIECE) {
            int failed = 0;
            ag_cci_interval_split(ia, A, &failed);
            if (!failed)
                ag_cci_interval_split(ib, B, &failed);
            if (failed || !ag_cci_pair_push(ia->left, &stack, ib->left) ||
                !ag_cci_pair_push(ia->left, &stack, ib->right) || !ag_cci_pair_push(ia->right, &stack, ib->left) ||
                !ag_cci_pair_push(ia->right, &stack, ib->right))
                *status = 2;
        }
        release(ia);
        release(ib);
    }
    return 0;
}

/* Neighbouring pieces find a tangent touch more than once, spread along
 * the stretch where the curves stay within the point tolerance: two
 * nearby points with the curves still together halfway between them
 * become one, at the mean of their parameters. */
static int merge_touches(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB)
{
    AG_XCC_PT* head = work->ring.pt0;
    if (!head)
        return 0;
    AG_SPLINE* A = ag_bs_forms_nonhom(fA);
    AG_XCC_PT* p = head;
    while (p->next != head) {
        AG_XCC_PT* q = p->next;
        double s = (p->s + q->s) / 2.0, t, P[AG_MAX_DIM] = {0};
        int status = 0;
        if (p->mark || q->mark || ag_v_dist(p->P, q->P, work->dim) > TOUCH_SPREAD || ag_eval_pt(s, A, P) < 0 ||
            !ag_bs_forms_pt_on(fB, P, &t, NULL, &status)) {
            if (status)
                return status;
            p = q;
            continue;
        }
        AG_XCC_PT* mean = ag_cci_point_new(s, (p->t + q->t) / 2.0, fA, fB);
        if (!mean)
            return 2;
        p->s = mean->s;
        p->t = mean->t;
        ag_v_copy(mean->P, p->P, 3);
        ag_xcc_pt_free(&mean);
        ag_xcc_pt_free(&q);
    }
    return 0;
}

/* Both spans' segments straight: the closed form of two segments. */
static int special_case(AG_CCI_WORK* work, AG_BS_FORMS* fA, AG_BS_FORMS* fB, int* handled)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(fA), *B = ag_bs_forms_nonhom(fB);
    *handled = 0;
    if (A->degree != 1 || B->degree != 1 || A->rat || B->rat)
        return 0;
    *handled = 1;
    return ag_x_seg_seg(A, B, &work->ring, 0.0) ? 0 : 1;
}

void ag_cci_bezier_pair(AG_BS_SPAN* spanA, AG_BS_SPAN* spanB, AG_XCC_PT_LIST* result, int dim, int* status)
{
    *status = 0;
    AG_BS_FORMS *fA = NULL, *fB = NULL;
    int err = 0;
    int refreshed = ag_bs_forms_from_span(spanA, &fA, &err);
    refreshed |= ag_bs_forms_from_span(spanB, &fB, &err);
    AG_CCI_WORK work = {{NULL, NULL, NULL}, dim};
    if (!fA || !fB || err) {
        *status = 1;
    } else if (refreshed && spanA->box && spanB->box && ag_box_dist2(spanA->box, spanB->box, dim) > 1e-6) {
        /* The refreshed boxes show the spans apart. */
    } else {
        int handled = 0;
        if (special_case(&work, fA, fB, &handled)) {
            *status = 1;
        } else if (!handled) {
            int sub = 0;
            /* The answer tells how the ends settled, their points are in the
             * work ring already; sub says failure. */
            (void)ag_cci_subdivide(&work, fA, fB, &sub);
            if (sub || merge_touches(&work, fA, fB))
                *status = 2;
        }
    }
    if (*status) {
        /* Points found before the failure are not trusted: freed, not
         * merged, so that nothing leaks from the work ring. */
        ag_xcc_pt_ring_free(&work.ring.pt0);
    }
    while (work.ring.pt0) {
        AG_XCC_PT* pt = work.ring.pt0;
        work.ring.pt0 = pt->next == pt ? NULL : pt->next;
        pt->prev->next = pt->next;
        pt->next->prev = pt->prev;
        ag_xcc_pt_insert_pt(result, pt, dim);
    }
    ag_bs_forms_free(&fA);
    ag_bs_forms_free(&fB);
}
