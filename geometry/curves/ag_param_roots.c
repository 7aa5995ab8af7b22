/* Tools for curves known only through evaluation: roots of a scalar
 * function of the parameter found by scanning for sign changes, and boxes
 * of a curve by refined sampling with an error estimate. */
#include <math.h>

#include "geometry/ag_curve.h"
#include "geometry/ag_numeric.h"
#include "geometry/curves/ag_spline_internal.h"

double ag_scalar_fn_eval(double t, AG_SCALAR_FN* fn)
{
    /* Without a callback the object is taken as a curve and its first coordinate is the value. NAN
       marks a value that could not be had, and search_value relies on it. */
    if (fn->callback)
        return fn->callback(fn->object, t, fn->data);
    double X[32];
    if (ag_dim(fn->object) > 32 || ag_eval_pt(t, fn->object, X) < 0)
        return NAN;
    return X[0];
}

double ag_perp_fn(void* crv, double t, void* point)
{
    const double* P = point;
    double C[AG_MAX_DIM], D[AG_MAX_DIM];
    int dim = ag_dim(crv);
    if (dim > AG_MAX_DIM || ag_eval_d1(t, crv, C, D) < 0)
        return NAN;
    /* The dot product of C - P with the derivative is half the derivative of the squared distance,
       so its zeros include farthest points as well as nearest ones. */
    return ag_v_dot_diff(C, P, D, dim);
}

double ag_tan_dev_fn(void* bs, double t, void* direction)
{
    double T[AG_MAX_DIM];
    int dim = ag_dim(bs);
    if (dim > AG_MAX_DIM || ag_eval_unit_tan(t, bs, T) < 0)
        return NAN;
    double c = ag_v_dot(T, direction, dim);
    /* This is the squared sine of the angle between tangent and direction, provided direction has
       unit length. Opposite directions count as parallel, and fmax removes a small negative
       rounding result. */
    return fmax(0.0, 1.0 - c * c);
}

double ag_seg_dist2_fn(void* bs, double t, void* segment)
{
    /* The data is an array of two pointers, to the segment's start and end points. */
    const double* const* AB = segment;
    const double *A = AB[0], *B = AB[1];
    double C[AG_MAX_DIM], d[AG_MAX_DIM], r[AG_MAX_DIM];
    int dim = ag_dim(bs);
    if (dim > AG_MAX_DIM || ag_eval_pt(t, bs, C) < 0)
        return NAN;
    ag_v_sub(B, A, d, dim);
    ag_v_sub(C, A, r, dim);
    double L2 = ag_v_len2(d, dim), s = ag_v_dot(r, d, dim);
    /* A segment of almost no length, or a point that projects before A, is measured from A. */
    if (L2 < 1e-12 || s <= 0.0)
        return ag_v_len2(r, dim);
    if (s >= L2)
        return ag_v_dist2(C, B, dim);
    /* Pythagoras inside the segment: A = (0, 0), B = (4, 0), C = (1, 3) give 10 - 16 / 16 = 9. */
    return ag_v_len2(r, dim) - s * s / L2;
}

/* The function being searched, with a note of any value it could not give,
 * which a root finder would otherwise take for a sign. */
typedef struct ROOT_SEARCH {
    AG_SCALAR_FN f;
    int failed;
} ROOT_SEARCH;

static double search_value(double t, void* search)
{
    ROOT_SEARCH* s = search;
    double v = ag_scalar_fn_eval(t, &s->f);
    /* The mark stays set for the whole search, so a bad value met inside ag_zero is still noticed
       after it returns. */
    if (isnan(v))
        s->failed = 1;
    return v;
}

/* Looks for at most one root in each of 5 to 10 equal pieces, so out needs room for n values but
   never gets more than 10. A place where the function touches zero without changing sign can be
   missed. */
int ag_bs_param_roots(void* object, ag_scalar_cb fn, void* data, double a, double b, int n, double* out)
{
    ROOT_SEARCH S = {{object, fn, data}, 0};
    int m = n < 5 ? 5 : n > 10 ? 10 : n, count = 0;
    double x = a, fx = search_value(a, &S);
    for (int i = 1; i <= m && count < n && !S.failed; ++i) {
        double y = i == m ? b : a + (b - a) * i / m, fy = search_value(y, &S);
        double lo = x, hi = y, flo = fx, fhi = fy;
        int halves = 0;
        for (int step = 0; step < 2 && !S.failed; ++step) {
            /* A zero counts as either sign, so a root on the border of two pieces passes in both
               and can appear twice in out. */
            if (!((flo <= 0.0 && fhi >= 0.0) || (flo >= 0.0 && fhi <= 0.0)))
                break;
            double mid = 0.5 * (lo + hi), fm = search_value(mid, &S);
            /* Two halvings shrink the bracket to a quarter before ag_zero refines it. In the piece
               0 to 1 with a root at 0.6, the bracket becomes 0.5 to 1, then 0.5 to 0.75. */
            if ((flo <= 0.0 && fm >= 0.0) || (flo >= 0.0 && fm <= 0.0)) {
                hi = mid;
                fhi = fm;
            } else {
                lo = mid;
                flo = fm;
            }
            ++halves;
        }
        if (!S.failed && halves == 2 && ((flo <= 0.0 && fhi >= 0.0) || (flo >= 0.0 && fhi <= 0.0)))
            out[count++] = ag_zero(lo, hi, sqrt(ag_tol.eps), search_value, &S);
        x = y;
        fx = fy;
    }
    /* One missing value voids the whole search; anything already in out is not to be used. */
    if (S.failed) {
        ag_call_error_fn(AG_BS_EVALUATOR_ERR, 3, 0, 0, NULL);
        return -1;
    }
    return count;
}

int ag_bs_perp_params(const double* P, AG_SPLINE* bs, double a, double b, double* out, int n)
{
    /* A spline may carry its own evaluator record; its perp_params then replaces the general
       search, and its result is passed on unchanged. */
    AG_BS_EVALUATOR* rec = bs && bs->attributes ? ag_attr_get(&bs->attributes, AG_ATTR_BS_EVALUATOR) : NULL;
    if (rec && rec->entries && rec->entries->perp_params)
        return rec->entries->perp_params(P, bs, a, b, out, n);
    return ag_bs_param_roots(bs, ag_perp_fn, (void*)P, a, b, n, out);
}

/* The point of the curve (or of the function) at t. */
static int sample(void* crv, AG_SAMPLE_FN fn, void* data, double t, double* X)
{
    if (fn)
        return fn(crv, t, data, X);
    return ag_eval_pt(t, crv, X) < 0 ? -1 : 0;
}

/* Step n = 1 starts the box from the two ends; later steps add only the odd multiples of (b - a) /
   n, so calls must double n and keep the same box. Answers 0 when done, -1 when a sample fails,
   and 1 when dim exceeds 32 or the box passes a limit. */
int ag_bs_sample_box_step(void* crv, double a, double b, int n, AG_SAMPLE_FN fn, void* data, AG_BOX* box, int dim,
                          double* change, const AG_BOX_LIMITS* limits)
{
    double X[32], old_min[32], old_max[32];
    if (dim > 32)
        return 1;
    *change = 0.0;
    /* A sample that cannot be had would bound points never written. */
    if (n == 1) {
        if (sample(crv, fn, data, a, X) != 0)
            return -1;
        ag_box_add_pt(NULL, X, box, dim);
        if (sample(crv, fn, data, b, X) != 0)
            return -1;
        ag_box_add_pt(box, X, box, dim);
    } else {
        ag_v_copy(box->min, old_min, dim);
        ag_v_copy(box->max, old_max, dim);
        for (int k = 1; k <= n; k += 2) {
            if (sample(crv, fn, data, a + (b - a) * k / n, X) != 0)
                return -1;
            ag_box_add_pt(box, X, box, dim);
            /* The box only grows, so once a limit is passed further samples cannot bring it back
               and the step ends early. */
            if (limits)
                for (int i = 0; i < dim; ++i)
                    if ((limits->low_on && limits->low_on[i] && limits->low[i] > box->min[i]) ||
                        (limits->high_on && limits->high_on[i] && limits->high[i] < box->max[i]))
                        return 1;
        }
        for (int i = 0; i < dim; ++i) {
            *change = fmax(*change, fabs(box->min[i] - old_min[i]));
            *change = fmax(*change, fabs(box->max[i] - old_max[i]));
        }
    }
    return 0;
}

static void widen(AG_BOX* box, int dim, double by)
{
    for (int i = 0; i < dim; ++i) {
        box->min[i] -= by;
        box->max[i] += by;
    }
}

int ag_bs_sample_box(void* crv, double a, double b, int dim, AG_SAMPLE_FN fn, void* data, double tol, AG_BOX* box,
                     const AG_BOX_LIMITS* limits)
{
    double changes[5] = {0};
    int steps[5] = {1, 2, 4, 8, 16};
    for (int s = 0; s < 5; ++s) {
        int r = ag_bs_sample_box_step(crv, a, b, steps[s], fn, data, box, dim, &changes[s], limits);
        if (r != 0)
            return r;
        /* Needs two small growths in a row and at least nine samples before stopping. With tol
           0.01 and changes 0.004 and 0.001 the box is padded by 0.004. */
        if (s >= 3 && changes[s - 1] <= tol && changes[s] <= 0.5 * tol) {
            widen(box, dim, fmax(fmax(changes[s - 1], changes[s]), 0.1 * tol));
            return 0;
        }
    }
    /* The sampling did not settle after 17 points, so the padding is ten times the largest recent
       change, or of tol if that is larger. */
    widen(box, dim, 10.0 * fmax(fmax(tol, changes[2]), fmax(changes[3], changes[4])));
    return 0;
}
