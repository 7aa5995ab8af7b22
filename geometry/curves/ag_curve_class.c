/* The curve's class methods that the generic operations reach: the check,
 * the box, evaluation across spline joints, spans and breakpoints, the
 * parameter class and the transforms. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Treats a curve as a ring of splines: bs0 is the first, bs0->prev the last, and nbs bounds the
   walks round it. Two cached members tie the methods together. crv->bs is the spline last used,
   where evaluation starts its search and where the check leaves a faulty spline. crv->box is built
   on demand and then reused, so a change of shape must either move it along or invalidate it. */
static const char* const check_texts[] = {
    "0: 14 (number of valid AG_CURVE ag_check() messages)",
    "1: AG_CURVE object class record is corrupt.",
    "2: ->bs0 is NULL.",
    "3: ->nbs < 1.",
    "4: ->form < -2 or ->form > 2.",
    "5: ->bs0->prev is NULL.",
    "6: ->bs0->prev->next != ->bs0.",
    "7: Unable to determine curve's domain.",
    "8: ->bs0 is a corrupt bspline.",
    "9: ->bs0->prev is a corrupt bspline.",
    "10: ->bs is a corrupt bspline.",
    "11: ->dim != ->bs->dim.",
    "12: Neighboring bsplines not continuously parametrized.",
    "13: Curve does not contain a loop of ->nbs bsplines.",
    "14: ->bs does not point to a bspline in curve's loop.",
};

static const char* const compare_texts[] = {
    "0: 9 (number of valid AG_CURVE ag_compare() messages)",
    "1: Different ->dim values.",
    "2: Different ->form values.",
    "3: Different ->nbs values.",
    "4: Curves have negative ->nbs values.",
    "5: Different ->bs0 bsplines.",
    "6: Different ->bs0->prev bsplines.",
    "7: Different -bs bsplines.",
    "8: Curves do not have loops of ->nbs bsplines.",
    "9: Curves have different bounding boxes",
};

/* Indexed first by kind, 0 for check and 1 for compare, then by message number; entry 0 of each
   table states the count. */
const char* const* const ag_crv_messages[] = {check_texts, compare_texts};

/* Runs the tests in order; reporting prints every failure and goes on. */
static int run_check(AG_CURVE* crv, int report, int level)
{
    int first = 0;
/* Without reporting, the first failure returns its number at once. With reporting the code runs
   on, so later tests cannot rely on earlier ones having passed. */
#define FAIL(n)                            \
    do {                                   \
        if (!first)                        \
            first = (n);                   \
        if (!report)                       \
            return (n);                    \
        ag_print_message(crv, (n), level); \
    } while (0)
    if (ag_check_class(AG_CURVE_ID, 4, "AG_CURVE", sizeof(AG_CURVE)) != 0)
        FAIL(1);
    if (!crv->bs0)
        FAIL(2);
    if (crv->nbs < 1)
        FAIL(3);
    if (crv->form < -2 || crv->form > 2)
        FAIL(4);
    /* Repeated because a reporting run gets past the failure above and would go on to follow a
       NULL bs0. */
    if (!crv->bs0)
        return first;
    if (!crv->bs0->prev)
        FAIL(5);
    if (!crv->bs0->prev)
        return first;
    if (crv->bs0->prev->next != crv->bs0)
        FAIL(6);
    /* Joint parameters are compared just for two or more splines and a form that is not negative. */
    int params = crv->nbs >= 2 && ag_crv_form(crv) >= 0;
    double d[2] = {0.0, 0.0}, tol = 0.0;
    if (params) {
        if (ag_crv_get_domain(crv, d) != 0)
            FAIL(7);
        double len = d[1] - d[0];
        tol = AG_PARAM_TOL * (len > 1.0 ? len : 1.0);
    }
    AG_SPLINE *q = crv->bs0, *prev = NULL;
    int bs_found = !crv->bs;
    for (int i = 0; i < crv->nbs; ++i) {
        if (!q) {
            FAIL(13);
            break;
        }
        if (q == crv->bs)
            bs_found = 1;
        if (ag_check(q) != 0) {
            if (q == crv->bs0)
                FAIL(8);
            else if (q == crv->bs0->prev)
                FAIL(9);
            /* Points the curve at the faulty spline so that a caller can find it; the check
               therefore changes crv->bs. */
            crv->bs = q;
            FAIL(10);
        }
        if (ag_dim(q) != crv->dim) {
            crv->bs = q;
            FAIL(11);
        }
        if (params && prev && fabs(ag_knot(prev->noden) - ag_knot(q->node0)) > tol)
            FAIL(12);
        prev = q;
        q = q->next;
    }
    /* After nbs steps the walk should be back at bs0; stopping on another spline means the ring
       does not match the count. */
    if (q && q != crv->bs0)
        FAIL(13);
    if (!bs_found)
        FAIL(14);
#undef FAIL
    /* A reporting run answers 100 for any failure, since the numbers have been printed; a silent
       run gives the number of the first. */
    return report ? (first ? 100 : 0) : first;
}

int ag_crv_check(void* ob) { return ob ? run_check(ob, 0, 0) : 2; }

int ag_crv_check_report(void* ob, int level) { return ob ? run_check(ob, 1, level) : 100; }

/* The box belongs to the curve and is not for the caller to free. Returns NULL when a spline has
   no box or there are no splines. */
AG_BOX* ag_crv_box(void* ob)
{
    AG_CURVE* crv = ob;
    if (!crv || crv->dim <= 0)
        return NULL;
    if (!crv->box)
        crv->box = ag_box_new_empty(crv->dim);
    if (!crv->box)
        return NULL;
    if (ag_box_is_set(crv->box))
        return crv->box;
    int got = 0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; q && i < crv->nbs; ++i, q = q->next) {
        AG_BOX* b = ag_box(q);
        if (!b) {
            /* A box short of a spline's would rule out where it runs. */
            ag_box_invalidate(crv);
            return NULL;
        }
        /* The first box is copied, not united, because the curve's own box holds no valid extent
           yet. */
        if (!got)
            ag_box_copy(b, crv->box, crv->dim);
        else
            ag_box_union(crv->box, b, crv->box, crv->dim);
        got = 1;
    }
    return got ? crv->box : NULL;
}

/* A minimum above the maximum in the first coordinate marks the box as unset. The storage is kept
   for the next ag_crv_box. */
int ag_crv_box_invalidate(void* ob)
{
    AG_CURVE* crv = ob;
    if (crv && crv->box && crv->box->min && crv->box->max) {
        crv->box->min[0] = 1.0;
        crv->box->max[0] = -1.0;
    }
    return 0;
}

/* Picks the spline for t, with the side rule at joints. */
int ag_crv_eval(double t, void* ob, int side, int n, double** out)
{
    AG_CURVE* crv = ob;
    double d[2];
    if (ag_crv_domain(crv, d) != 0)
        return -1;
    int closed = crv->form == 1 || crv->form == 2;
    if (closed)
        ag_param_wrap(d[0], d[1], &t);
    AG_SPLINE *last = crv->bs0->prev, *q;
    double a, b;
    /* A parameter outside an open curve's domain falls to the first or the last spline. On a
       joint, t goes to the later spline until the side rule below corrects it. */
    if (crv->nbs == 1) {
        q = crv->bs0;
    } else if (t < ag_knot(crv->bs0->noden)) {
        q = crv->bs0;
    } else if (t >= ag_knot(last->node0)) {
        q = last;
    } else if (crv->nbs == 2) {
        q = crv->bs0;
    } else {
        /* Starts at the spline used last, so a run of nearby parameters needs few steps. The first
           and last splines were dealt with above, so the walk begins between them. */
        q = crv->bs;
        if (!q || q == crv->bs0)
            q = crv->bs0->next;
        else if (q == last)
            q = last->prev;
        while (t >= ag_knot(q->noden) && q->next != crv->bs0)
            q = q->next;
        while (t < ag_knot(q->node0) && q != crv->bs0)
            q = q->prev;
    }
    a = ag_knot(q->node0);
    b = ag_knot(q->noden);
    double tol = fabs(d[1] - d[0]) * AG_PARAM_TOL;
    if (crv->nbs > 1) {
        if (side < 0) {
            /* From the left, a joint belongs to the spline that ends there. On a closed curve over
               [0, 4], t = 0 with side -1 becomes t = 4 on the last spline. Being nearer to a than
               to b matters for a spline so short that both ends are within tolerance. */
            if (fabs(a - t) <= tol && fabs(a - t) < fabs(b - t)) {
                if (closed && fabs(t - d[0]) <= tol) {
                    t = d[1];
                    q = last;
                } else if (q != crv->bs0) {
                    q = q->prev;
                }
            }
        } else if (fabs(b - t) <= tol && fabs(b - t) < fabs(a - t)) {
            if (closed && fabs(t - d[1]) <= tol) {
                t = d[0];
                /* The right side moves on just when the next spline's start knot agrees with t, so
                   a gap in the parameters is not jumped. */
                q = crv->bs0;
            } else if (q != last && fabs(ag_knot(q->next->node0) - t) <= tol) {
                q = q->next;
            }
        }
    }
    crv->bs = q;
    int r = ag_eval(t, q, side, n, out);
    if (r != 0 || crv->nbs == 1)
        return r;
    a = ag_knot(q->node0);
    b = ag_knot(q->noden);
    /* Returns 1 when t lies on a joint on the side evaluated and 0 elsewhere, including the ends
       of an open curve. Callers must therefore test for a negative result, not a nonzero one. */
    if (side < 0)
        return fabs(t - b) <= tol && !(q == last && !closed) ? 1 : 0;
    return fabs(t - a) <= tol && !(q == crv->bs0 && !closed) ? 1 : 0;
}

int ag_crv_n_spans(void* ob)
{
    AG_CURVE* crv = ob;
    int n = 0;
    AG_SPLINE* q = crv ? crv->bs0 : NULL;
    for (int i = 0; q && i < crv->nbs; ++i, q = q->next)
        n += ag_n_spans(q);
    return n;
}

/* out needs one place more than ag_crv_n_spans counts. Returns the number of breakpoints, or -1
   when a spline fails. */
int ag_crv_breaks(void* ob, double* out)
{
    AG_CURVE* crv = ob;
    if (!crv || !crv->bs0)
        return 0;
    int total = 0;
    AG_SPLINE* q = crv->bs0;
    for (int i = 0; q && i < crv->nbs; ++i, q = q->next) {
        int k = ag_breaks(q, out + total);
        if (k <= 0)
            return -1;
        /* Advancing by k - 1 lets the next spline overwrite the shared joint: breaks 0, 1, 2 and
           then 2, 3 come out as 0, 1, 2, 3 with a result of 4. */
        total += k - 1;
    }
    return total > 0 ? total + 1 : total;
}

/* Returns 0 outside the domain, 1 inside, 2 at an end within tolerance and 3 just beyond an end
   but within tolerance. On a closed curve every t is 1, since evaluation wraps it. */
int ag_crv_param_class(void* ob, double t)
{
    AG_CURVE* crv = ob;
    double d[2];
    if (ag_crv_form(crv) == 1 || ag_crv_form(crv) == 2)
        return 1;
    if (ag_crv_get_domain(crv, d) != 0)
        return 0;
    double tol = fabs(d[1] - d[0]) * AG_PARAM_TOL;
    if (t < d[0] - tol || t > d[1] + tol)
        return 0;
    if (t < d[0] || t > d[1])
        return 3;
    if (t <= d[0] + tol || t >= d[1] - tol)
        return 2;
    return 1;
}

void* ag_crv_split_m(void* ob, double t) { return ag_crv_split(ob, t); }

/* Turns the search's 1 for found into 0 for success; nothing found and a refused search both
   become -1. A single spline goes through the generic call instead. */
int ag_crv_closest_param_m(void* ob, const double* P, double* t)
{
    AG_CURVE* crv = ob;
    if (!crv || crv->nbs <= 0 || !crv->bs0)
        return -1;
    if (crv->nbs == 1) {
        crv->bs = crv->bs0;
        return ag_closest_param(crv->bs0, P, t);
    }
    int flag = 0;
    return ag_crv_closest_param(crv, P, t, &flag) == 1 && !flag ? 0 : -1;
}

/* ---- Transforms: every spline, then the cached box -------------------------------------- */

#define EACH_SPLINE(crv, call)                                \
    int failed_ = 0;                                          \
    AG_SPLINE* q = (crv)->bs0;                                \
    for (int i_ = 0; q && i_ < (crv)->nbs; ++i_, q = q->next) \
        if ((call) != 0)                                      \
            failed_ = 1;

/* A failing spline does not stop the loop, so after -1 the others have still been moved. The same
   holds for the transforms below. */
int ag_crv_translate(void* ob, const double* v)
{
    AG_CURVE* crv = ob;
    if (!crv)
        return -1;
    EACH_SPLINE(crv, ag_translate(q, v));
    /* Shifting the corners gives the exact new box, so the cached one need not be rebuilt. */
    if (crv->box && ag_box_is_set(crv->box))
        (void)ag_box_translate(crv->box, v, crv->dim); /* a set box has its corners */
    return failed_ ? -1 : 0;
}

int ag_crv_scale(void* ob, const double* p, double s)
{
    AG_CURVE* crv = ob;
    if (!crv)
        return -1;
    EACH_SPLINE(crv, ag_scale(q, p, s));
    if (crv->box && ag_box_is_set(crv->box))
        (void)ag_box_scale(crv->box, p, s, crv->dim); /* a set box has its corners */
    return failed_ ? -1 : 0;
}

int ag_crv_transform(void* ob, double** rows)
{
    AG_CURVE* crv = ob;
    if (!crv)
        return -1;
    EACH_SPLINE(crv, ag_transform(q, rows));
    /* A general transform can turn the curve, and the turned corners would no longer give its
       axis-aligned box, so it is rebuilt on next use. */
    ag_crv_box_invalidate(crv);
    return failed_ ? -1 : 0;
}

int ag_crv_mirror(void* ob, const double* p, const double* n)
{
    AG_CURVE* crv = ob;
    if (!crv)
        return -1;
    EACH_SPLINE(crv, ag_mirror(q, p, n));
    /* The mirror plane may be oblique to the axes, so here too the box is dropped, not moved. */
    ag_crv_box_invalidate(crv);
    return failed_ ? -1 : 0;
}
