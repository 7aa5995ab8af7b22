/* The spline/spline intersection of two segments, cheapest stages first:
 * a shared end point where the splines only touch, one identical span,
 * lines and circles in closed form, the projections of the four end
 * points, and only then the subdivision search. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_intersect.h"
#include "geometry/curve_curve/ag_cci.h"

#include <math.h>

#define SHARED_END (0.01 * AG_DIST_TOL)
#define NEWTON_STEPS 10

static double start_of(const AG_SPLINE* bs) { return (*(bs->node0)->t); }
static double end_of(const AG_SPLINE* bs) { return (*(bs->noden)->t); }

/* Control point i from the start (from the end when backwards). */
static const double* cv_at(AG_SPLINE* bs, int i, int backwards)
{
    AG_CNODE* q = backwards ? ag_bs_last_node(bs) : bs->node0;
    for (int k = 0; k < i && q; ++k)
        q = backwards ? q->prev : q->next;
    return q ? q->Pw : NULL;
}

static int n_cvs(const AG_SPLINE* bs) { return bs->spans + bs->degree; }

int ag_bs_cv_side(const double* P, const double* n, AG_SPLINE* bs, int end)
{
    if (ag_bs_has_evaluator(bs))
        return ag_bs_plane_side(P, n, bs, end);
    if (end != -1 && end != 1)
        return -2;
    int count = n_cvs(bs), dim = bs->dim, pos = 0, neg = 0, seen = 0;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i < count && q; ++i, q = q->next) {
        if ((end == -1 && i == 0) || (end == 1 && i == count - 1))
            continue;
        double X[AG_MAX_DIM];
        if (bs->rat == -1)
            ag_v_scale(1.0 / q->Pw[dim], q->Pw, X, dim);
        else
            ag_v_copy(q->Pw, X, dim);
        double d = ag_v_dot_diff(X, P, n, dim);
        ++seen;
        pos += d > 0.0;
        neg += d < 0.0;
    }
    if (!seen)
        return -2;
    return pos == seen ? 1 : neg == seen ? -1 : 0;
}

/* The unit direction from an end point into the spline: the first control
 * point inwards that is apart from it; 0 when none is. */
static int end_direction(AG_SPLINE* bs, int at_end, double* d)
{
    int dim = bs->dim, count = n_cvs(bs);
    const double* E = cv_at(bs, 0, at_end);
    for (int i = 1; i < count; ++i) {
        double v[AG_MAX_DIM];
        ag_v_sub(cv_at(bs, i, at_end), E, v, dim);
        if (ag_v_unit_tol(v, d, dim, 10.0 * AG_EPS))
            return 1;
    }
    return 0;
}

static void ring_alone(AG_XBB_DATA* data, AG_CCXD* p)
{
    p->next = p->prev = p;
    data->ccxd0 = p;
}

int ag_x_bs_bs_common_end(AG_XBB_DATA* data, int* err)
{
    *err = 0;
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    int dim = A->dim;
    for (int ea = 0; ea < 2; ++ea)
        for (int eb = 0; eb < 2; ++eb) {
            if (!ag_bs_end_cvs_within(A, B, SHARED_END, ea, eb))
                continue;
            double dA[AG_MAX_DIM], dB[AG_MAX_DIM], n[AG_MAX_DIM], M[AG_MAX_DIM];
            if (!end_direction(A, ea, dA) || !end_direction(B, eb, dB)) {
                *err = 1;
                return 0;
            }
            ag_v_lin_comb(0.5, cv_at(A, 0, ea), 0.5, cv_at(B, 0, eb), M, dim);
            double c = ag_v_dot(dA, dB, dim);
            if (c > sqrt(AG_EPS))
                ag_v_add(dA, dB, n, dim);
            else if (c < 0.0)
                ag_v_sub(dA, dB, n, dim);
            else
                return -1;
            int sA = ag_bs_cv_side(M, n, A, ea ? 1 : -1), sB = ag_bs_cv_side(M, n, B, eb ? 1 : -1);
            if (sA * sB >= 0)
                return -1;
            int e = 0;
            AG_CCXD* p = ag_x_bs_bs_point(ea ? end_of(A) : start_of(A), eb ? end_of(B) : start_of(B), data, &e);
            if (!p) {
                *err = e == 2 ? 2 : 3;
                return 0;
            }
            p->from = ea ? 1 : -1;
            p->to = ea ? -1 : 1;
            ring_alone(data, p);
            return 1;
        }
    return 0;
}

int ag_bs_same_span(AG_SPLINE* A, AG_SPLINE* B, double tol, int dir)
{
    if (A->spans != 1 || B->spans != 1 || A->degree != B->degree || A->dim != B->dim || (A->rat != 0) != (B->rat != 0))
        return 0;
    int dim = A->dim, count = n_cvs(A), hd = A->rat ? dim + 1 : dim;
    for (int i = 0; i < count; ++i) {
        const double* a = cv_at(A, i, 0);
        const double* b = cv_at(B, i, dir < 0);
        for (int k = 0; k < hd; ++k)
            if (fabs(a[k] - b[k]) > tol)
                return 0;
    }
    return 1;
}

int ag_x_bs_bs_same_span(AG_XBB_DATA* data, int* err)
{
    *err = 0;
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    AG_BOX* box = ag_box(A);
    if (!box) {
        *err = 1;
        return 0;
    }
    double l1 = 0.0;
    for (int i = 0; i < A->dim; ++i)
        l1 += fabs(box->min[i]) + fabs(box->max[i]);
    double g = (l1 / 10000.0 + 1.0) * AG_DIST_TOL;
    double first_t, second_t;
    if (ag_bs_same_span(A, B, g, 1)) {
        first_t = start_of(B);
        second_t = end_of(B);
    } else if (ag_bs_same_span(A, B, g, -1)) {
        first_t = end_of(B);
        second_t = start_of(B);
    } else {
        return 0;
    }
    int e = 0;
    AG_CCXD* p = ag_x_bs_bs_point(start_of(A), first_t, data, &e);
    AG_CCXD* q = p ? ag_x_bs_bs_point(end_of(A), second_t, data, &e) : NULL;
    if (!q) {
        ag_ccxd_free(&p);
        *err = e == 2 ? 2 : 1;
        return 0;
    }
    p->from = -1;
    p->to = 0;
    q->from = 0;
    q->to = -1;
    p->next = p->prev = q;
    q->next = q->prev = p;
    data->ccxd0 = p;
    return 1;
}

int ag_x_bs_bs_sample_test(AG_SPLINE* A, double s, AG_SPLINE* B, double t, double eps)
{
    int dim = A->dim;
    double PA[3] = {0, 0, 0}, DA[3] = {0, 0, 0}, PB[3] = {0, 0, 0}, DB[3] = {0, 0, 0};
    double* va[2] = {PA, DA};
    double* vb[2] = {PB, DB};
    /* Zeros left by a failed evaluation would read as a tangent contact. */
    if (ag_bs_eval_derivs_values(s, 1, A, va) < 0 || ag_bs_eval_derivs_values(t, 1, B, vb) < 0) {
        ag_call_error_fn(AG_CCI_ERR, 3, 904, 2, NULL);
        return -2;
    }
    int within = ag_v_dist2(PA, PB, dim) <= eps * eps;
    double cross2;
    if (dim == 2) {
        double c = ag_v_cross2d(DA, DB);
        cross2 = c * c;
    } else {
        cross2 = ag_v3_cross_len2(DA, DB);
    }
    int parallel = cross2 <= 0.0001 * ag_v_len2(DA, dim) * ag_v_len2(DB, dim);
    return within ? (parallel ? 0 : 1) : (parallel ? 2 : 3);
}

/* -1 at the start, +1 at the end, 0 inside. */
static int end_side(AG_SPLINE* bs, double t)
{
    if (fabs(t - start_of(bs)) <= AG_PARAM_TOL)
        return -1;
    return fabs(t - end_of(bs)) <= AG_PARAM_TOL ? 1 : 0;
}

static int is_end_type(const AG_CCXD* p) { return p->at_s_knot || p->at_t_knot; }

/* One shared end: the two splines leave it to opposite sides of the plane
 * through it normal to the difference of their leaving directions. */
static int single_end_parts(AG_XBB_DATA* data, const AG_CCXD* p)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    int dim = A->dim;
    int kA = end_side(A, p->s), kB = end_side(B, p->t);
    if (!kA || !kB)
        return 0;
    const double* P = cv_at(A, 0, kA > 0);
    double dA[AG_MAX_DIM], dB[AG_MAX_DIM], d[AG_MAX_DIM], v[AG_MAX_DIM];
    ag_v_sub(cv_at(A, 1, kA > 0), P, v, dim);
    if (!ag_v_unit_tol(v, dA, dim, AG_DIST_TOL))
        ag_v_zero(dA, dim);
    ag_v_sub(cv_at(B, 1, kB > 0), P, v, dim);
    if (!ag_v_unit_tol(v, dB, dim, AG_DIST_TOL))
        ag_v_zero(dB, dim);
    ag_v_sub(dA, dB, d, dim);
    double l1 = 0.0;
    for (int i = 0; i < dim; ++i)
        l1 += fabs(d[i]);
    if (l1 <= AG_DIST_TOL)
        return 0;
    ag_v_scale(1.0 / l1, d, d, dim);
    int sa = ag_bs_cv_side(P, d, A, kA);
    if (sa == 0 || sa == -2 || ag_bs_cv_side(P, d, B, kB) != -sa)
        return 0;
    return -1;
}

int ag_x_bs_bs_classify_ends(AG_XBB_DATA* data)
{
    AG_CCXD* head = data->ccxd0;
    if (!head)
        return 0;
    AG_CCXD *first = NULL, *second = NULL, *p = head;
    do {
        if (is_end_type(p) && p->dist > data->eps)
            return 0;
        p = p->next;
    } while (p != head);
    p = head;
    do {
        if (is_end_type(p)) {
            if (!first)
                first = p;
            else if (!second && p->s != first->s && p->t != first->t)
                second = p;
        }
        p = p->next;
    } while (p != head);
    if (!first)
        return 0;
    if (!second)
        return single_end_parts(data, first);
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    AG_SPLINE *Ap = ag_bs_forms_power(data->bsfA), *Bp = ag_bs_forms_power(data->bsfB);
    if (!Ap || !Bp)
        return 0;
    int m;
    if (ag_bs_has_evaluator(A) || ag_bs_has_evaluator(B)) {
        m = 10;
    } else {
        m = A->degree * B->degree - 2;
        if (m < 0)
            return 1;
        if (m == 0)
            m = 1;
    }
    int answer = 0;
    double s1 = first->s, s2 = second->s;
    for (int i = 1; i <= m; ++i) {
        double s = s1 + i * (s2 - s1) / (m + 1), X[3] = {0, 0, 0}, t = first->t;
        int flag = 0;
        if (ag_eval_pt(s, A, X) < 0)
            return -2; /* as a refused closest point: the sample is not placed */
        const int found = ag_bs_closest_param(B, X, &t, &flag);
        if (found == AG_CLOSEST_REFUSED)
            return -2; /* a sample not placed would decide the search on the rest */
        if (found != 1)
            continue;
        const int test = ag_x_bs_bs_sample_test(Ap, s, Bp, t, data->eps);
        if (test == -2)
            return -2;
        if (test == 0)
            answer = 1;
    }
    return answer;
}

/* The point at the end e against the other spline's parameter x into
 * the ring; 0, or the point's err when it cannot be had. */
static int end_point(AG_XBB_DATA* data, double e, double x, int of_A)
{
    int err = 0;
    AG_CCXD* p = of_A ? ag_x_bs_bs_point(e, x, data, &err) : ag_x_bs_bs_point(x, e, data, &err);
    if (!p)
        return err;
    if (!ag_ccxd_insert_near(p, AG_PARAM_TOL, AG_PARAM_TOL, data))
        ag_ccxd_free(&p);
    return 0;
}

/* The points an accepted end record gives: the end against the other
 * spline's nearer end, and against the perpendicular foot; 0, or the
 * err of a point that cannot be had. */
static int end_points(AG_XBB_DATA* data, double e, const AG_PONCRV* R, int of_A)
{
    if (!R)
        return 0;
    int err = R->at_knot ? end_point(data, e, R->s, of_A) : 0;
    int skip = R->t == R->s && (of_A || R->at_knot);
    if (!err && R->perp && !skip)
        err = end_point(data, e, R->t, of_A);
    return err;
}

/* Lines and circles in closed form on the two segments wrapped as curves;
 * 1 when handled (points into the ring), -1 on a failure. */
static int closed_forms(AG_XBB_DATA* data)
{
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    AG_CRV_WRAP wa, wb;
    if (!ag_crv_wrap_bs(&wa, A))
        return 0;
    if (!ag_crv_wrap_bs(&wb, B)) {
        ag_crv_unwrap(&wa);
        return 0;
    }
    AG_XCC_HEADER local = {.eps = data->eps, .crvA = wa.crv, .crvB = wb.crv, .ccxd0 = NULL};
    int e = 0, handled = ag_x_bs_bs_special(&local, &e);
    while (local.ccxd0) {
        AG_CCXD* p = local.ccxd0;
        local.ccxd0 = p->next == p ? NULL : p->next;
        p->prev->next = p->next;
        p->next->prev = p->prev;
        p->next = p->prev = p;
        if (!ag_ccxd_insert_near(p, AG_PARAM_TOL, AG_PARAM_TOL, data))
            ag_ccxd_free(&p);
    }
    ag_crv_unwrap(&wb);
    ag_crv_unwrap(&wa);
    return e ? -1 : handled;
}

/* Kind of a segment for the closed forms: 1 line, otherwise its ctype. */
static int special_kind(const AG_SPLINE* bs)
{
    if (bs->degree == 1 && bs->rat == 0 && !ag_bs_has_evaluator(bs))
        return AG_LINE;
    return bs->ctype;
}

void ag_x_bs_bs_main(AG_XBB_DATA* data, AG_PONCRV* a0, AG_PONCRV* a1, AG_PONCRV* b0, AG_PONCRV* b1, int* err)
{
    *err = 0;
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    int ka = special_kind(A), kb = special_kind(B);
    int handled = 0;
    if (ka == AG_LINE || ka == AG_CIRCLE || kb == AG_LINE || kb == AG_CIRCLE) {
        handled = closed_forms(data);
        if (handled < 0) {
            *err = 1;
            return;
        }
    }
    int lost = end_points(data, start_of(A), a0, 1);
    if (!lost)
        lost = end_points(data, end_of(A), a1, 1);
    if (!lost)
        lost = end_points(data, start_of(B), b0, 0);
    if (!lost)
        lost = end_points(data, end_of(B), b1, 0);
    if (lost) {
        *err = lost == 2 ? 2 : 6;
        return;
    }
    if (!handled) {
        int kind = ag_x_bs_bs_classify_ends(data);
        if (kind == -2) {
            *err = 5;
            return;
        }
        if (kind == 0) {
            int e = 0;
            ag_x_bs_bs_search(data, &e);
            if (e) {
                *err = 3;
                return;
            }
        } else if (kind == -1) {
            AG_SPLINE *Ap = ag_bs_forms_power(data->bsfA), *Bp = ag_bs_forms_power(data->bsfB);
            /* A power form that could not be made (memory) ends the search. */
            if (!Ap || !Bp) {
                *err = 4;
                return;
            }
            AG_XBB_NEWTON run;
            int r = ag_x_bs_bs_newton(Bp, Ap, NEWTON_STEPS, start_of(A), end_of(A), start_of(B), end_of(B),
                                      data->ccxd0->s, data->ccxd0->t, data->eps, &run);
            if (run.err) {
                *err = 4;
                return;
            }
            if (r && !ag_x_bs_bs_add_point(data, run.s, run.t, run.ds, run.dt)) {
                *err = 4;
                return;
            }
        }
    }
    if (ag_ccxd_set_from_to(data) < 0) {
        *err = 5;
        return;
    }
    ag_ccxd_clean(data);
}

/* An end point accepted by the near test against the other segment, in a
 * record of its own; null when not near. */
/* The record of X's end near the other segment in *out, else null; -1
 * when whether it is near cannot be told or its record cannot be had. */
static int end_record(AG_SPLINE* X, int at_end, AG_BS_FORMS* forms, double eps, AG_PONCRV** out)
{
    *out = NULL;
    AG_SPLINE* other = ag_bs_forms_nonhom(forms);
    double P[3] = {0, 0, 0};
    if (ag_bs_end_pt(X, at_end, P) < 0)
        return -1;
    /* The box and the segment's capsule first: most end points are far. */
    double tol = eps > AG_DIST_TOL ? eps : AG_DIST_TOL;
    AG_BOX* box = ag_box(other);
    if (box && !ag_box_pt_near(box, P, tol * tol, other->dim))
        return 0;
    if (!ag_bs_forms_may_be_near(forms, P, tol))
        return 0;
    AG_PONCRV local;
    int near = ag_bez_pt_near(P, other, eps, &local);
    if (near <= 0)
        return near;
    if (!(*out = ag_alloc(sizeof **out)))
        return -1;
    **out = local;
    return 0;
}

int ag_x_bs_bs(AG_XBB_DATA* data, int* err)
{
    *err = 0;
    if (!ag_bs_forms_nonhom(data->bsfA) || !ag_bs_forms_nonhom(data->bsfB)) {
        *err = 3;
        return 0;
    }
    int e = 0;
    int r = ag_x_bs_bs_common_end(data, &e);
    if (e) {
        *err = 1;
        return 0;
    }
    if (r == 1)
        return 1;
    if (r == -1 && ag_x_bs_bs_same_span(data, &e))
        return 1;
    if (e) {
        *err = 3;
        return 0;
    }
    AG_SPLINE *A = ag_bs_forms_nonhom(data->bsfA), *B = ag_bs_forms_nonhom(data->bsfB);
    AG_BOX *boxA = ag_box(A), *boxB = ag_box(B);
    if (!boxA || !boxB) {
        *err = 3;
        return 0;
    }
    if (!ag_box_overlap(boxA, boxB, 1.42 * data->eps, A->dim))
        return 0;
    AG_PONCRV* rec[4];
    int told = 0;
    for (int i = 0; i < 4; ++i)
        told |= end_record(i < 2 ? A : B, i % 2, i < 2 ? data->bsfB : data->bsfA, data->eps, &rec[i]);
    if (told)
        *err = 3;
    else
        ag_x_bs_bs_main(data, rec[0], rec[1], rec[2], rec[3], &e);
    if (e)
        *err = 3;
    for (int i = 0; i < 4; ++i)
        if (rec[i])
            ag_dealloc((void**)&rec[i], sizeof(AG_PONCRV));
    return data->ccxd0 != NULL;
}
