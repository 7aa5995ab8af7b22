/* Adaptive chord sampling of a curve, a uv segment on a surface or a uv
 * curve on a surface: intervals are halved until the middle and quarter
 * points lie close enough to each chord. */
#include "geometry/ag_surface_iso.h"
#include "geometry/surfaces/ag_srf_internal.h"

/* Starts with the whole range as one chord and halves every interval whose points stray too far,
   keeping the pending right ends on a stack while the left end moves forward. One evaluator serves
   the three input kinds, so the halving loop sees only a parameter and a point. The kink variant
   runs the same loop once per smooth piece of a spline and joins the results. Success returns the
   index of the last parameter, one less than the number written; failures return 0 with a nonzero
   status. */
enum { MAX_DEPTH = 100, SAMPLE_DIM = AG_MAX_DIM };
static const double SHORT_CHORD = 1e-6;

typedef struct {
    int kind, dim;
    void* crv;
    AG_SURFACE* srf;
    const double *uv0, *uv1;
} SAMPLED;

static int point_at(const SAMPLED* s, double t, double* P)
{
    double uv[SAMPLE_DIM];
    switch (s->kind) {
    case AG_SAMPLE_CURVE:
        return ag_eval_pt(t, s->crv, P) < 0 ? -1 : 0;
    case AG_SAMPLE_UV_SEGMENT:
        uv[0] = (1.0 - t) * s->uv0[0] + t * s->uv1[0];
        uv[1] = (1.0 - t) * s->uv0[1] + t * s->uv1[1];
        return ag_srf_eval_pt(uv[0], uv[1], s->srf, P) < 0 ? -1 : 0;
    default:
        if (ag_eval_pt(t, s->crv, uv) < 0)
            return -1;
        return ag_srf_eval_pt(uv[0], uv[1], s->srf, P) < 0 ? -1 : 0;
    }
}

/* Distance of P from the line through A along D (|D| = L > 0). */
static double line_dist(const double* P, const double* A, const double* D, double L, int dim)
{
    double d = 0.0, along = 0.0;
    for (int i = 0; i < dim; ++i)
        along += (P[i] - A[i]) * D[i];
    /* D is not a unit vector, so this gives a fraction of the chord: A = (0,0), D = (2,0), P =
       (1,1) gives 2/4 = 0.5 and a distance of 1. */
    along /= L * L;
    for (int i = 0; i < dim; ++i) {
        double e = P[i] - A[i] - along * D[i];
        d += e * e;
    }
    return sqrt(d);
}

/* 1 when the piece [l, r] (points Pl, Pr) needs no halving; Pm is the
 * point at the middle m; -1 when a point fails. */
static int piece_ok(const SAMPLED* s, double l, double r, const double* Pl, const double* Pr, const double* Pm,
                    double angle_tol, double dist_tol)
{
    int dim = s->dim;
    double D[SAMPLE_DIM];
    for (int i = 0; i < dim; ++i)
        D[i] = Pr[i] - Pl[i];
    double L = ag_v_len(D, dim);
    /* Too short to give a direction. The middle must be near too, so a closed curve, whose ends
       coincide, is still halved. */
    if (L <= SHORT_CHORD)
        return ag_v_dist(Pm, Pl, dim) <= SHORT_CHORD;
    double h = line_dist(Pm, Pl, D, L, dim);
    /* The first test bounds the bulge relative to the chord, the second its absolute size. The
       negated form makes a NaN fail and so halve the piece. */
    if (!(h / L < angle_tol && h < dist_tol))
        return 0;
    /* An S-shaped piece can cross its chord at the middle, so the quarter points are checked as
       well. */
    double m = 0.5 * (l + r), Q[SAMPLE_DIM];
    for (int k = 0; k < 2; ++k) {
        if (point_at(s, k ? 0.5 * (m + r) : 0.5 * (l + m), Q) < 0)
            return -1;
        if (!(line_dist(Q, Pl, D, L, dim) < dist_tol))
            return 0;
    }
    return 1;
}

/* Status is 1 when params is null or too small, 2 when halving goes too deep and 3 when an
   evaluation fails. After a failure, params may be partly written and unsorted. */
int ag_sample_adaptive(double angle_tol, double dist_tol, double* params, int capacity, int kind, void* crv,
                       AG_SURFACE* srf, double a, double b, const double* uv0, const double* uv1, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    *status = 0;
    if (capacity < 2 || !params) {
        *status = 1;
        return 0;
    }
    SAMPLED s = {kind, 0, crv, srf, uv0, uv1};
    if (kind == AG_SAMPLE_CURVE && crv && b - a >= 1e-10)
        s.dim = ag_dim(crv);
    else if (kind == AG_SAMPLE_UV_SEGMENT && srf && uv0 && uv1)
        s.dim = 3;
    else if (kind == AG_SAMPLE_UV_CURVE && crv && srf && ag_dim(crv) == 2)
        s.dim = 3;
    /* Inputs that matched no kind above still have dim 0 and leave here with status 0, so the 0
       returned is the only sign. */
    if (s.dim < 1 || s.dim > SAMPLE_DIM || (srf && srf->dim > SAMPLE_DIM))
        return 0;
    /* Stack of right ends with their points; the left end walks on. */
    double stack_t[MAX_DEPTH + 1];
    double stack_P[MAX_DEPTH + 1][SAMPLE_DIM];
    double left = a, Pl[SAMPLE_DIM], Pm[SAMPLE_DIM];
    int top = 0, count = 1;
    params[0] = a;
    params[1] = b;
    stack_t[0] = b;
    if (point_at(&s, a, Pl) < 0 || point_at(&s, b, stack_P[0]) < 0) {
        *status = 3;
        return 0;
    }
    while (top >= 0) {
        double right = stack_t[top], m = 0.5 * (left + right);
        if (point_at(&s, m, Pm) < 0) {
            *status = 3;
            return 0;
        }
        int ok = piece_ok(&s, left, right, Pl, stack_P[top], Pm, angle_tol, dist_tol);
        if (ok < 0) {
            *status = 3;
            return 0;
        }
        /* The accepted right end becomes the next left end with its point, which saves evaluating
           it again. */
        if (ok) {
            left = right;
            ag_v_copy(stack_P[top], Pl, s.dim);
            --top;
            continue;
        }
        if (top == MAX_DEPTH - 1) {
            *status = 2;
            return 0;
        }
        /* count is the last used index, so count + 1 entries are filled and one more must fit. */
        if (count + 1 >= capacity) {
            *status = 1;
            return 0;
        }
        ++top;
        stack_t[top] = m;
        ag_v_copy(Pm, stack_P[top], s.dim);
        params[++count] = m;
    }
    /* Midpoints are appended as they are found: 0, 1, 0.5, 0.25 becomes 0, 0.25, 0.5, 1, and 3 is
       returned. */
    ag_sort_dbl(params, count + 1);
    return count;
}

int ag_sample_uv_segment(AG_SURFACE* srf, const double* uv0, const double* uv1, double angle_tol, double dist_tol,
                         double* params, int capacity, int* status)
{
    return ag_sample_adaptive(angle_tol, dist_tol, params, capacity, AG_SAMPLE_UV_SEGMENT, NULL, srf, 0.0, 1.0, uv0,
                              uv1, status);
}

int ag_crv_has_kink(double t, void* crv)
{
    double right[SAMPLE_DIM], left[SAMPLE_DIM];
    int dim = ag_dim(crv);
    if (dim <= 0 || dim > SAMPLE_DIM)
        return 0;
    /* The kernel's evaluations answer 0 when they succeed. */
    if (ag_eval_unit_tan(t, crv, right) < 0 || ag_eval_unit_tan_left(t, crv, left) < 0)
        return 0;
    /* Both tangents have unit length, so the product is the cosine of the turn; below 0.998 means
       more than about 3.6 degrees. */
    return ag_v_dot(right, left, dim) < 0.998;
}

int ag_crv_sample_kinks(AG_SPLINE* bs, double a, double b, double angle_tol, double dist_tol, double* params,
                        int capacity, int* status)
{
    int dummy;
    if (!status)
        status = &dummy;
    *status = 0;
    if (!bs || !bs->node0 || !params || b - a < 1e-10)
        return 0;
    /* The first knot above a; each piece is written from the last
     * parameter of the one before, which it repeats. */
    AG_CNODE* nd = bs->node0;
    while (nd && *nd->t <= a)
        nd = nd->next;
    int used = 0;
    double from = a;
    for (; nd && *nd->t < b; nd = nd->next) {
        /* Nodes of a repeated knot that share one value pointer are tested once. */
        if (nd->prev && nd->prev->t == nd->t)
            continue;
        if (!ag_crv_has_kink(*nd->t, bs))
            continue;
        int n = ag_sample_adaptive(angle_tol, dist_tol, params + used, capacity - used, AG_SAMPLE_CURVE, bs, NULL, from,
                                   *nd->t, NULL, NULL, status);
        if (*status)
            return 0;
        /* With n = 3 the piece fills params[0..3], and the next starts at params[3], rewriting the
           same value. */
        used += n;
        from = *nd->t;
    }
    int n = ag_sample_adaptive(angle_tol, dist_tol, params + used, capacity - used, AG_SAMPLE_CURVE, bs, NULL, from, b,
                               NULL, NULL, status);
    return *status ? 0 : used + n;
}
