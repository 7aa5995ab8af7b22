/* Closest parameter from a good guess: Newton steps confined span by span,
 * a bracket and Brent's minimisation once the steps diverge, and the global
 * search as the last resort. Closed objects keep the answer on the guess's
 * side of the seam. */
#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* Refines a guessed parameter in stages that hand over through return codes. The span-confined
   iteration ends by itself or, when the distance grows or the step turns round, narrows its last
   two parameters to a bracket for the minimiser. A nonzero code from there sends the entry
   function to the global search, for the types that have one. The stages compare squared distances
   and write through the same t, so a failed stage may already have moved the guess. */
enum { LOCAL_BREAKS = 64 };

/* The 0.0 returned on failure looks like a perfect hit, so ok must be tested before the value is
   compared. */
static double dist2_at(void* ob, double t, const double* P, int dim, int* ok)
{
    double X[32];
    *ok = ag_eval_pt(t, ob, X) >= 0;
    return *ok ? ag_v_dist2(X, P, dim) : 0.0;
}

/* The ends a and c may come in either order; fb is the squared distance at b. Returns 0 on
   convergence, 1 with the best parameter so far when steps run out or an evaluation fails, and -1
   with t untouched for a dimension out of range. */
int ag_brent_min_dist(const double* P, double a, double b, double c, double fb, double* t, int n, void* ob)
{
    int dim = ag_dim(ob);
    if (dim < 1 || dim > 32)
        return -1;
    const double gold = 0.381966, root_eps = sqrt(ag_tol.eps);
    int limit = n > 5 ? n : 5, ok = 1;
    double lo = a < c ? a : c, hi = a < c ? c : a;
    double x = b, w = b, v = b, fx = fb, fw = fb, fv = fb, d = 0.0, e = 0.0;
    for (int it = 0; it < limit; ++it) {
        double mid = 0.5 * (lo + hi);
        /* Near a minimum the distance is flat, so parameters closer than about the square root of
           the precision cannot be told apart. The bracket term keeps the tolerance above zero when
           x is 0. */
        double tol1 = root_eps * fabs(x) + root_eps * (fabs(c - a) + fabs(b));
        double tol2 = 2.0 * tol1;
        if (fabs(x - mid) <= tol2 - 0.5 * (hi - lo)) {
            *t = x;
            return 0;
        }
        int golden = 1;
        if (fabs(e) > tol1) {
            double r = (x - w) * (fx - fv), q = (x - v) * (fx - fw), p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            q = fabs(q);
            double etemp = e;
            e = d;
            /* The parabola's step must be shorter than half the step before last and land inside
               the bracket. A zero q fails the first test, so p / q is not reached with it. */
            if (!(fabs(p) >= fabs(0.5 * q * etemp) || p <= q * (lo - x) || p >= q * (hi - x))) {
                d = p / q;
                double u = x + d;
                if (u - lo < tol2 || hi - u < tol2)
                    d = mid > x ? tol1 : -tol1;
                golden = 0;
            }
        }
        if (golden) {
            /* Golden section cuts the longer side: with lo 0, hi 1 and x 0.5, d is about -0.191
               and the next trial 0.309. */
            e = x >= mid ? lo - x : hi - x;
            d = gold * e;
        }
        double u = fabs(d) >= tol1 ? x + d : x + (d > 0 ? tol1 : -tol1);
        double fu = dist2_at(ob, u, P, dim, &ok);
        if (!ok)
            break;
        if (fu <= fx) {
            if (u >= x)
                lo = x;
            else
                hi = x;
            v = w, fv = fw, w = x, fw = fx, x = u, fx = fu;
        } else {
            if (u < x)
                lo = u;
            else
                hi = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw, w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    *t = x;
    return 1;
}

/* Returns 0 when settled, 1 when the steps run out, -1 for unusable input or a failed evaluation,
   -2 for a zero derivative, -3 when no bracket is found and -4 when the minimiser does not
   converge. */
int ag_closest_param_newton(void* ob, const double* P, double* t, int n)
{
    int dim = ag_dim(ob);
    if (dim < 2 || dim > AG_MAX_DIM)
        return -1;
    int k = ag_n_spans(ob);
    if (k <= 0)
        return -1;
    double local[LOCAL_BREAKS];
    /* There is one more breakpoint than spans, so 63 spans just fill the local array. */
    double* b = k < LOCAL_BREAKS ? local : ag_alloc_dbl(k + 1);
    if (!b)
        return -1;
    int result = -1;
    if (ag_breaks(ob, b) <= 0)
        goto done;
    *t = ag_clamp(*t, b[0], b[k]);
    int i = ag_knot_span_index(*t, k + 1, b);
    if (i > k - 1)
        i = k - 1;
    if (i < 0)
        i = 0;
    double root_eps = sqrt(ag_tol.eps);
    double s = root_eps * (b[i + 1] - b[i]), m = 0.5 * (b[i] + b[i + 1]);
    int N = n > 5 ? n : 5, first_sign = 0, diverged = 0;
    double lo_t = *t, lo_d = 0.0, hi_t = *t, hi_d = 0.0, prev_d = 0.0, prev_t = *t;
    for (int it = 0; it < N && !diverged; ++it) {
        double C[AG_MAX_DIM], D[AG_MAX_DIM], R[AG_MAX_DIM];
        double* out[2] = {C, D};
        /* The side faces into the current span, so at a breakpoint the derivative comes from the
           span being searched and not from its neighbour. */
        if (ag_eval(*t, ob, *t > m ? -1 : 1, 1, out) < 0)
            goto done;
        double v = ag_v_len2(D, dim);
        if (v == 0.0) {
            result = -2;
            goto done;
        }
        ag_v_sub(P, C, R, dim);
        /* The step leads to the foot of P on the tangent line: C (0,0), D (2,0) and P (3,5) give 6
           / 4 = 1.5, which is the point (3,0). */
        double w = ag_v_dot(R, D, dim) / v;
        if (fabs(w) <= s || (*t == b[0] && w < 0.0) || (*t == b[k] && w > 0.0)) {
            result = 0;
            goto done;
        }
        double d = ag_v_len2(R, dim);
        int sign = w > 0.0 ? 1 : -1;
        if (it == 0) {
            lo_t = *t, lo_d = d, first_sign = sign;
        } else {
            lo_t = prev_t, lo_d = prev_d, hi_t = *t, hi_d = d;
            diverged = sign != first_sign || d > prev_d;
        }
        prev_t = *t, prev_d = d;
        if (diverged)
            break;
        *t += w;
        if (*t < b[i]) {
            /* A step may enter the next span but not cross it: with breaks 0, 1, 2, 3, a step from
               0.5 to 2.5 is cut back to 2. */
            if (i > 0) {
                --i;
                if (*t < b[i])
                    *t = b[i];
            } else {
                *t = b[0];
            }
        } else if (*t > b[i + 1]) {
            if (i < k - 1) {
                ++i;
                if (*t > b[i + 1])
                    *t = b[i + 1];
            } else {
                *t = b[k];
            }
        }
        s = root_eps * (b[i + 1] - b[i]);
        m = 0.5 * (b[i] + b[i + 1]);
    }
    if (!diverged) {
        result = 1;
        goto done;
    }
    if (lo_t > hi_t) {
        double x = lo_t, y = lo_d;
        lo_t = hi_t, lo_d = hi_d, hi_t = x, hi_d = y;
    }
    {
        int ok = 1, found = 0;
        double mid = 0.5 * (lo_t + hi_t), fm = 0.0;
        for (int it = 0; it < N; ++it) {
            double C[AG_MAX_DIM], D[AG_MAX_DIM], R[AG_MAX_DIM];
            double* out[2] = {C, D};
            if (ag_eval(mid, ob, 1, 1, out) < 0)
                goto done;
            ag_v_sub(P, C, R, dim);
            fm = ag_v_len2(R, dim);
            /* The minimiser needs an inner point nearer to P than both ends. Until one turns up,
               the sign of R . D tells which half holds the foot. */
            if (fm < lo_d && fm < hi_d) {
                found = 1;
                break;
            }
            if (ag_v_dot(R, D, dim) < 0.0) {
                hi_t = mid, hi_d = fm;
                mid = 0.5 * (lo_t + mid);
            } else {
                lo_t = mid, lo_d = fm;
                mid = 0.5 * (mid + hi_t);
            }
        }
        (void)ok;
        if (!found) {
            result = -3;
            goto done;
        }
        result = ag_brent_min_dist(P, lo_t, mid, hi_t, fm, t, N, ob) == 0 ? 0 : -4;
    }
done:
    if (b != local)
        ag_free_dbl(&b, k + 1);
    return result;
}

/* The global search on a spline or curve: 1 found, 0 none, or
 * AG_CLOSEST_REFUSED. */
static int global_closest(void* crv, const double* P, double* t)
{
    int flag = 0, type = ag_type(crv);
    if (type == AG_SPLINE_ID)
        return ag_bs_closest_param(crv, P, t, &flag);
    if (type == AG_CURVE_ID)
        return ag_crv_closest_param(crv, P, t, &flag);
    return 0;
}

static int is_closed(void* crv)
{
    int type = ag_type(crv);
    return type == AG_SPLINE_ID ? ag_bs_form(crv) > 0 : type == AG_CURVE_ID ? ag_crv_form(crv) > 0 : 0;
}

/* Returns 0 with the parameter in t, or a negative code that tells the type and whether a guess
   was used. With n <= 0 the guess is ignored: the local steps and the seam rule are both skipped. */
int ag_closest_param_guess(void* ob, const double* P, int n, double* t)
{
    if (!ob || !P || !t)
        return -1;
    int type = ag_type(ob);
    /* A trimming edge is searched on the 3D curve it traces, whose
     * parameters it negates when it runs against that curve. */
    void* traced = NULL;
    int reversed = 0;
    if (type == AG_TEDGE_ID) {
        traced = ag_state.tedge_curve ? ag_state.tedge_curve(ob, &reversed) : NULL;
        if (!traced)
            return -1;
    }
    int closed = is_closed(traced ? traced : ob);
    double g = *t;
    int r = -1;
    if (n > 0)
        r = ag_closest_param_newton(ob, P, t, n > 5 ? n : 5);
    if (r != 0) {
        if (type == AG_SPLINE_ID) {
            r = global_closest(ob, P, t) == 1 ? 0 : (n > 0 ? -2 : -5);
        } else if (type == AG_CURVE_ID) {
            r = global_closest(ob, P, t) == 1 ? 0 : (n > 0 ? -3 : -6);
        } else if (traced) {
            double x = 0.0;
            r = global_closest(traced, P, &x) == 1 ? 0 : (n > 0 ? -3 : -6);
            if (r == 0)
                *t = reversed ? -x : x;
        } else {
            return n > 0 ? -4 : -6;
        }
    }
    double d[2];
    if (closed && n > 0 && ag_domain(traced ? traced : ob, d) == 0) {
        /* A reversed edge has the negated domain: [2, 5] becomes [-5, -2]. */
        if (reversed) {
            double lo = -d[1];
            d[1] = -d[0];
            d[0] = lo;
        }
        /* On a closed object both domain ends are the same point. With domain [0, 1] and guess
           0.95, an answer of 0 is 0.95 away and becomes 1; answers away from the ends stay as they
           are. */
        if (fabs(*t - g) > 0.6 * (d[1] - d[0])) {
            double tol = (d[1] - d[0] > 1.0 ? d[1] - d[0] : 1.0) * AG_PARAM_TOL;
            if (fabs(*t - d[0]) <= tol)
                *t = d[1];
            else if (fabs(*t - d[1]) <= tol)
                *t = d[0];
        }
    }
    return r;
}
