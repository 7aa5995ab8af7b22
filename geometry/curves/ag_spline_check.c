/* The spline's data check (first failure, or a report of every failure) and
 * its comparison, with the message tables of the class. */
#include "geometry/curves/ag_spline_internal.h"

/* Validates a spline in stages, each relying on the ones before: class record, scalar fields, node
   links, knots, control points and weights, then the form and type flags. One routine serves both
   the quick check and the full report, with a small run record carrying the mode and the first
   failure. Comparison likewise goes from cheap fields to knots to control points. Failure numbers
   index the message tables, so texts and numbers must change together. */
static const char* const check_texts[] = {
    "0: 31 (number of valid AG_SPLINE ag_check() messages)",
    "1: The AG_SPLINE object class record is corrupt.",
    "2: NULL ->node pointer",
    "3: NULL ->noden pointer",
    "4: dimension < 1",
    "5: degree < 1",
    "6: illegal number of spans",
    "7: illegal ->rat flag",
    "8: illegal ->form flag",
    "9: illegal ->ctype flag",
    "10: too few nodes to the left of ->node0",
    "11: too many nodes to the left of ->node0",
    "12: NULL ->node0->next pointer",
    "13: too few nodes to the right of ->node0",
    "14: ->noden incorrectly set",
    "15: too few nodes to the right of ->noden",
    "16: too many nodes to the right of ->noden",
    "17: illegal ->node pointer",
    "18: node has a NULL ->t pointer",
    "19: *bs->noden->t <= *bs->node0->t",
    "20: knot with multiplicity > degree",
    "21: knots descending or too close together",
    "22: node has NULL ->Pw pointer",
    "23: illegal non-positive weight",
    "24: non-positive denominator at ->node0->t",
    "25: non-positive denominator at ->noden->t",
    "26: non-positive denominator",
    "27: an incorrect ->form flag",
    "28: ->ctype = AG_POWER.. or AG_BEZIER.. but not a Bezier",
    "29: ->ctype = AG_C2_CUBIC but spline is not a cubic",
    "30: ->ctype != an allowed curve or spline type",
    "31: bspline is not G1 and has degree >= 2",
};

static const char* const compare_texts[] = {
    "0: 12 (number of valid AG_SPLINE ag_compare() messages)",
    "1: Different dimensions",
    "2: Different ->ctype flags",
    "3: Different ->form flags",
    "4: Different degrees",
    "5: Different number of spans",
    "6: Different ->rat flags",
    "7: Different domains",
    "8: Different knot values",
    "9: Different knot multiplicities",
    "10: Corrupt knot vector found",
    "11: Different control points",
    "12: Different bounding boxes",
};

const char* const* const ag_bs_messages[] = {check_texts, compare_texts};

/* Either stops at the first failure or prints each and carries on. */
typedef struct check_run {
    AG_SPLINE* bs;
    /* first stays 0 until something fails, then keeps that number even while a report goes on to
       print later ones. */
    int report, level, first;
} check_run;

static int fail(check_run* run, int n)
{
    if (!run->first)
        run->first = n;
    if (run->report)
        ag_print_message(run->bs, n, run->level);
    return !run->report;
}

/* Returns from the function that uses it, so a spline field changed for a test must be put back
   before this is reached. */
#define FAIL(n)                \
    do {                       \
        if (fail(run, n))      \
            return run->first; \
    } while (0)

/* Structural failures end a report too: later tests would follow links
 * that are missing. */
#define FAIL_STOP(n)       \
    do {                   \
        fail(run, n);      \
        return run->first; \
    } while (0)

static int weight_at(AG_SPLINE* bs, double t, AG_CNODE* node, double* w)
{
    double local[10];
    int hd = ag_bs_cv_size(bs);
    double* P = hd <= 10 ? local : ag_alloc_dbl(hd);
    if (!P)
        return -1;
    AG_CNODE out = {NULL, NULL, P, NULL};
    /* The span to evaluate on is passed through bs->node, which stays moved on return: the caller
       saves and restores it. */
    bs->node = node;
    int r = ag_bs_eval_homog(t, 0, bs, &out);
    *w = P[bs->dim];
    if (P != local)
        ag_free_dbl(&P, hd);
    return r;
}

static int run_checks(check_run* run)
{
    AG_SPLINE* bs = run->bs;
    if (ag_check_class(ag_type(bs), AG_POB1_ID, "AG_SPLINE", (int)sizeof(AG_SPLINE)))
        FAIL_STOP(1);
    /* Bad scalars are gathered so that a report prints them all before leaving. The walks below
       count with degree and spans; form and ctype do not steer them and are left out. */
    int shape_failed = 0;
    int p = bs->degree, s = bs->spans;
    if (!bs->node0) {
        shape_failed = 1;
        FAIL(2);
    }
    if (!bs->noden) {
        shape_failed = 1;
        FAIL(3);
    }
    if (bs->dim < 1) {
        shape_failed = 1;
        FAIL(4);
    }
    if (p < 1) {
        shape_failed = 1;
        FAIL(5);
    }
    if (s < 1) {
        shape_failed = 1;
        FAIL(6);
    }
    if (bs->rat < -1 || bs->rat > 1) {
        shape_failed = 1;
        FAIL(7);
    }
    if (bs->form < -2 || bs->form > 2)
        FAIL(8);
    if (bs->ctype < 0 || bs->ctype > 255)
        FAIL(9);
    if (shape_failed)
        return run->first;

    /* Degree p needs p - 1 nodes before node0, spans steps from node0 to noden, and p - 1 nodes
       after. Degree 3 with 4 spans gives 2 + 5 + 2 = 9 nodes, and the list must end exactly there
       on both sides. */
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < p - 1; ++i)
        if (!(q = q->prev))
            FAIL_STOP(10);
    AG_CNODE* first = q;
    if (first->prev)
        FAIL_STOP(11);
    if (!bs->node0->next)
        FAIL_STOP(12);
    q = bs->node0->next;
    for (int i = 0; i < s - 1; ++i)
        if (!(q = q->next))
            FAIL_STOP(13);
    if (q != bs->noden)
        FAIL_STOP(14);
    for (int i = 0; i < p - 1; ++i)
        if (!(q = q->next))
            FAIL_STOP(15);
    if (q->next)
        FAIL_STOP(16);
    AG_CNODE* last = q;
    if (bs->node) {
        int found = 0;
        for (q = first; q && !found; q = q->next)
            found = q == bs->node;
        if (!found)
            FAIL(17);
    }

    for (q = first; q; q = q->next)
        if (!q->t)
            FAIL_STOP(18);
    /* Written as a negated test so that a NaN knot fails too. */
    if (!(ag_knot(bs->noden) - ag_knot(bs->node0) > 0.0))
        FAIL(19);

    int bad_weight = 0, start_free = 0, end_free = 0;
    for (q = first; q;) {
        AG_CNODE* end = q;
        int m = 1;
        /* Equal knots share one ->t, so a run is counted by address, not by value. Separate knots
           holding the same number fail below as 21. */
        while (end->next && end->next->t == q->t)
            end = end->next, ++m;
        if (m > p) {
            FAIL(20);
            break;
        }
        /* Where a knot has multiplicity p the curve meets the control point of the run's last
           node, so that weight is the denominator there. A cubic with 3 equal knots ending at
           node0 needs no evaluation at its start. Pw may still be null, as it is tested later. */
        if (bs->rat == -1 && m == p && !bad_weight) {
            if (end == bs->node0)
                start_free = 1;
            if (end == last)
                end_free = 1;
            if (end->Pw && end->Pw[bs->dim] <= 0.0)
                bad_weight = 1;
        }
        if (end->next && !(ag_knot(end->next) - ag_knot(end) > ag_tol.param)) {
            FAIL(21);
            break;
        }
        q = end->next;
    }

    int cv_missing = 0;
    for (q = bs->node0; q; q = q->next)
        if (!q->Pw)
            cv_missing = 1;
    if (cv_missing)
        FAIL_STOP(22);

    /* With rat 1 each weight must be positive. With rat -1 the coordinates already carry the
       weight and a single weight may be negative, so the denominator is tested instead, at knots
       of multiplicity p and at the two ends. */
    if (bs->rat == 1) {
        for (q = bs->node0; q; q = q->next)
            if (q->Pw[bs->dim] <= 0.0) {
                FAIL(23);
                break;
            }
    } else if (bs->rat == -1) {
        if (bad_weight) {
            FAIL(26);
        } else {
            AG_CNODE* node = bs->node;
            double w;
            if (!start_free && weight_at(bs, ag_knot(bs->node0), bs->node0, &w) == 0 && w <= 0.0) {
                bs->node = node;
                FAIL(24);
            }
            if (!end_free && weight_at(bs, ag_knot(bs->noden), bs->noden->prev, &w) == 0 && w <= 0.0) {
                bs->node = node;
                FAIL(25);
            }
            bs->node = node;
        }
    }

    if (bs->form >= -1) {
        int c = ag_bs_closure(bs, ag_tol.param, ag_tol.dist);
        /* Form -2 skips this test. The quick check accepts any two positive forms for degree 1, so
           stored 1 with computed 2 passes; a report demands equality. */
        int allowed = c == bs->form || (!run->report && p == 1 && c > 0 && bs->form > 0);
        if (!allowed)
            FAIL(27);
    }

    int ct = bs->ctype;
    if (ct == AG_C2_CUBIC) {
        if (p != 3)
            FAIL(29);
    } else if (ct >= AG_POWER && ct <= AG_BEZIER01) {
        /* The type is cleared during the test so that the claim being checked cannot influence the
           answer, and restored before FAIL can return. */
        bs->ctype = 0;
        int bez = ag_bs_is_bezier(bs);
        bs->ctype = ct;
        if (!bez)
            FAIL(28);
    } else if (ct < 0 || ct > 5) {
        FAIL(30);
    }

    if (p >= 2 && ag_get_bs_g1_check() && !ag_is_g1(bs))
        FAIL(31);
    return run->first;
}

/* Gives -1 for null, 0 when nothing fails, else the number of the first failure. */
int ag_bs_check(void* ob)
{
    check_run run = {ob, 0, 0, 0};
    return ob ? run_checks(&run) : -1;
}

int ag_bs_check_report(void* ob, int level)
{
    check_run run = {ob, 1, level, 0};
    if (!ob)
        return 100;
    return run_checks(&run) ? 100 : 0;
}

/* Squared box diagonal used to scale the control point comparison. */
static double compare_scale(AG_SPLINE* a, AG_SPLINE* b)
{
    AG_SPLINE* with_box = a->box ? a : b->box ? b : NULL;
    double h = 1.0;
    if (with_box) {
        AG_BOX* box = ag_bs_box(with_box);
        if (box)
            h = ag_v_dist2(box->min, box->max, with_box->dim);
    }
    /* A 3 by 4 box gives 25; one of 0.1 by 0.1 gives 0.02 and is raised to 1, so small curves are
       not held to a tighter tolerance. */
    return h < 1.0 ? 1.0 : h;
}

int ag_bs_compare(void* oa, void* ob)
{
    AG_SPLINE *a = oa, *b = ob;
    if (a->dim != b->dim)
        return 1;
    if (a->ctype != b->ctype)
        return 2;
    if (ag_bs_form(a) != ag_bs_form(b))
        return 3;
    if (a->degree != b->degree)
        return 4;
    if (a->spans != b->spans)
        return 5;
    if (a->rat != b->rat)
        return 6;
    double La = ag_knot(a->noden) - ag_knot(a->node0), Lb = ag_knot(b->noden) - ag_knot(b->node0);
    /* Relative to the longer domain. Only lengths are compared here: [0, 1] against [5, 6] passes
       and is caught at the first knot as 8. */
    double f = ag_tol.param * fabs(fmax(La, Lb));
    if (fabs(La - Lb) > f)
        return 7;
    int count = a->spans + 2 * a->degree - 1, k = 0;
    AG_CNODE *qa = ag_bs_first_node(a), *qb = ag_bs_first_node(b);
    for (; qa && qb && k < count; qa = qa->next, qb = qb->next, ++k) {
        if (fabs(ag_knot(qa) - ag_knot(qb)) > f)
            return 8;
        int same_a = qa->next && qa->next->t == qa->t;
        int same_b = qb->next && qb->next->t == qb->t;
        if (k + 1 < count && same_a && !same_b)
            return 9;
    }
    if (k != count || (qa && qa->prev && qa->prev->next != qa))
        return 10;
    double h = compare_scale(a, b);
    /* Control points run from node0 to the last node, spans + degree of them (4 + 3 = 7); n counts
       the weight too when the splines are rational. */
    int n = ag_bs_cv_size(a), N = a->spans + a->degree;
    qa = a->node0;
    qb = b->node0;
    for (int i = 0; i < N; ++i, qa = qa->next, qb = qb->next)
        if (!qa || !qb || !qa->Pw || !qb->Pw || !ag_v_within2(qa->Pw, qb->Pw, h * ag_tol.eps, n))
            return 11;
    return 0;
}
