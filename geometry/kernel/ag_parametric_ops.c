/* Generic operations of parametric objects: domains, closest parameters,
 * evaluation with its convenience forms, spans, splitting and G1 tests. */
#include "geometry/kernel/ag_internal.h"

#include <math.h>

#define POB_CLASS(ob) ag_class_at_level((ob), AG_POB_ID)
#define POB1_CLASS(ob) ag_class_at_level((ob), AG_POB1_ID)
#define POB2_CLASS(ob) ag_class_at_level((ob), AG_POB2_ID)

int ag_closest_param(void* ob, const double* p, double* t)
{
    AG_CLASS* cls = POB_CLASS(ob);
    if (!cls || !p || !t || !cls->methods.closest_param)
        return -1;
    return cls->methods.closest_param(ob, p, t);
}

int ag_domain(void* ob, double* out)
{
    AG_CLASS* cls = POB_CLASS(ob);
    if (!cls || !out || !cls->methods.domain)
        return -1;
    return cls->methods.domain(ob, out);
}

int ag_n_params(void* ob)
{
    AG_CLASS* cls = POB_CLASS(ob);
    return cls ? cls->methods.n_params : -1;
}

int ag_pt_on(void* ob, const double* p, double tol, double* t)
{
    AG_CLASS* cls = POB_CLASS(ob);
    if (!cls || !p || !t || !cls->methods.pt_on)
        return -1;
    return cls->methods.pt_on(ob, p, tol, t);
}

int ag_eval(double t, void* ob, int side, int n, double** out)
{
    AG_CLASS* cls = POB1_CLASS(ob);
    if (n < 0 || !out || !cls || !cls->methods.eval.c)
        return -1;
    while (n > 0 && !out[n])
        --n;
    if (n == 0 && !out[0])
        return 0;
    return cls->methods.eval.c(t, ob, side, n, out);
}

static int eval_n(double t, void* ob, int side, double* P, double* D1, double* D2, int n)
{
    double* out[3] = {P, D1, D2};
    return ag_eval(t, ob, side, n, out);
}

int ag_eval_pt(double t, void* ob, double* P) { return eval_n(t, ob, 1, P, NULL, NULL, 0); }
int ag_eval_pt_left(double t, void* ob, double* P) { return eval_n(t, ob, -1, P, NULL, NULL, 0); }
int ag_eval_d1(double t, void* ob, double* P, double* D1) { return eval_n(t, ob, 1, P, D1, NULL, 1); }
int ag_eval_d1_left(double t, void* ob, double* P, double* D1) { return eval_n(t, ob, -1, P, D1, NULL, 1); }
int ag_eval_d2(double t, void* ob, double* P, double* D1, double* D2) { return eval_n(t, ob, 1, P, D1, D2, 2); }
int ag_eval_d2_left(double t, void* ob, double* P, double* D1, double* D2) { return eval_n(t, ob, -1, P, D1, D2, 2); }

int ag_v_unit_deriv(const double* D1, const double* D2, double tol, int dim, double* T, double* K)
{
    if (!D1 || (K && !D2) || dim <= 0 || !(tol >= 0.0))
        return -1;
    double len2 = ag_v_len2(D1, dim);
    if (len2 <= tol * tol) {
        if (T)
            ag_v_zero(T, dim);
        if (K)
            ag_v_zero(K, dim);
        return 1;
    }
    double local[10];
    double* unit = T;
    if (!unit) {
        unit = dim <= 10 ? local : ag_alloc_dbl(dim);
        if (!unit)
            return -1;
    }
    double len = sqrt(len2);
    ag_v_scale(1.0 / len, D1, unit, dim);
    if (K) {
        ag_v_sub_scaled(D2, ag_v_dot(D2, unit, dim), unit, K, dim);
        ag_v_scale(1.0 / len2, K, K, dim);
        /* A curvature vector that is not perpendicular to the tangent is noise. */
        if (ag_v_dot(D1, K, dim) / len > ag_tol.sqrt_eps * ag_v_len(K, dim))
            ag_v_zero(K, dim);
    }
    if (!T && unit != local)
        ag_free_dbl(&unit, dim);
    return 0;
}

/* Tolerance for a vanishing first derivative, relative to the object's size
 * per unit of parameter. */
static double derivative_tol(void* ob)
{
    double scale = 1.0;
    AG_BOX* box = ag_box(ob);
    int dim = ag_dim(ob);
    if (box && box->min && box->max && dim > 0)
        scale = ag_v_dist(box->min, box->max, dim);
    double domain[4];
    if (ag_n_params(ob) == 1 && ag_domain(ob, domain) == 0 && domain[1] != domain[0])
        scale /= fabs(domain[1] - domain[0]);
    return scale * ag_tol.eps;
}

int ag_eval_frenet(double t, void* ob, int side, double* P, double* T, double* K)
{
    if (!T && !K)
        return eval_n(t, ob, side, P, NULL, NULL, 0);
    int dim = ag_dim(ob);
    if (dim < 1)
        return -1;
    int n = K ? 2 : 1;
    if (T)
        ag_v_zero(T, dim);
    if (K)
        ag_v_zero(K, dim);
    double local[12];
    double* scratch = dim < 6 ? local : ag_alloc_dbl(2 * dim);
    if (!scratch)
        return -1;
    double *D1 = scratch, *D2 = scratch + dim;
    int result = eval_n(t, ob, side, P, D1, K ? D2 : NULL, n);
    if (result >= 0) {
        int m = ag_v_unit_deriv(D1, K ? D2 : NULL, derivative_tol(ob), dim, T, K);
        if (m == -1 || (m == 1 && !T))
            result = -1;
        else if (m == 1 && ag_eval_unit_tan_at_end(ob, t, side, T) != 0)
            result = -1;
    }
    if (scratch != local)
        ag_free_dbl(&scratch, 2 * dim);
    return result;
}

int ag_eval_unit_tan(double t, void* ob, double* T) { return ag_eval_frenet(t, ob, 1, NULL, T, NULL); }
int ag_eval_unit_tan_left(double t, void* ob, double* T) { return ag_eval_frenet(t, ob, -1, NULL, T, NULL); }
int ag_eval_curvature(double t, void* ob, double* K) { return ag_eval_frenet(t, ob, 1, NULL, NULL, K); }
int ag_eval_curvature_left(double t, void* ob, double* K) { return ag_eval_frenet(t, ob, -1, NULL, NULL, K); }
int ag_eval_pt_unit_tan(double t, void* ob, double* P, double* T) { return ag_eval_frenet(t, ob, 1, P, T, NULL); }
int ag_eval_pt_frenet(double t, void* ob, double* P, double* T, double* K) { return ag_eval_frenet(t, ob, 1, P, T, K); }

int ag_eval_curvature_len(double t, void* ob, int left, double* len, double* K)
{
    int r = ag_eval_frenet(t, ob, left ? -1 : 1, NULL, NULL, K);
    int dim = ag_dim(ob);
    if (r < 0 && K && dim > 0)
        ag_v_zero(K, dim);
    if (len)
        *len = K && dim > 0 ? ag_v_len(K, dim) : 0.0;
    return r;
}

/* The end-tangent rule needs the spline and trimming-edge records, which
 * live above this layer and install it at start-up. */
int ag_eval_unit_tan_at_end(void* ob, double t, int side, double* T)
{
    return ag_state.unit_tan_at_end ? ag_state.unit_tan_at_end(ob, t, side, T) : -1;
}

int ag_n_spans(void* ob)
{
    AG_CLASS* cls = POB1_CLASS(ob);
    return cls && cls->methods.n_spans.c ? cls->methods.n_spans.c(ob) : -1;
}

int ag_breaks(void* ob, double* out)
{
    AG_CLASS* cls = POB1_CLASS(ob);
    if (!cls || !out || !cls->methods.breaks.c)
        return -1;
    return cls->methods.breaks.c(ob, out);
}

int ag_n_spans2(void* ob, int* nu, int* nv)
{
    AG_CLASS* cls = POB2_CLASS(ob);
    return cls && cls->methods.n_spans.s ? cls->methods.n_spans.s(ob, nu, nv) : -1;
}

int ag_breaks2(void* ob, double* u, double* v)
{
    AG_CLASS* cls = POB2_CLASS(ob);
    return cls && cls->methods.breaks.s ? cls->methods.breaks.s(ob, u, v) : -1;
}

void* ag_isocurve(void* ob, double value, int direction)
{
    AG_CLASS* cls = POB2_CLASS(ob);
    return cls && cls->methods.isocurve ? cls->methods.isocurve(ob, value, direction) : NULL;
}

int ag_param_class(void* ob, double t)
{
    AG_CLASS* cls = POB1_CLASS(ob);
    return cls && cls->methods.param_class.c ? cls->methods.param_class.c(ob, t) : -1;
}

void* ag_split(void* ob, double t)
{
    AG_CLASS* cls = POB1_CLASS(ob);
    double d[2];
    if (!cls || !cls->methods.split || ag_domain(ob, d) != 0)
        return NULL;
    double e = fabs((d[1] - d[0]) * ag_tol.param);
    if (t <= d[0] + e)
        return NULL;
    if (t >= d[1] - e)
        return ob;
    return cls->methods.split(ob, t);
}

void* ag_extract(void* ob, double a, double b)
{
    double d[2];
    if (!POB1_CLASS(ob) || ag_domain(ob, d) != 0)
        return NULL;
    double e = fabs((d[1] - d[0]) * ag_tol.param);
    if (b - a <= e)
        return NULL;
    void* copy = ag_copy(ob);
    if (!copy)
        return NULL;
    if (d[0] + e < a && a < d[1] - e) {
        void* before = ag_split(copy, a);
        if (before && before != copy)
            ag_free(&before);
    }
    if (d[0] + e < b && b < d[1] - e) {
        void* before = ag_split(copy, b);
        if (before && before != copy) {
            ag_free(&copy);
            copy = before;
        }
    }
    return copy;
}

int ag_is_g1_at(void* ob, double t, double c)
{
    int dim = ag_dim(ob);
    if (dim <= 0)
        return 0;
    double local_r[8], local_l[8];
    double* right = dim <= 8 ? local_r : ag_alloc_dbl(dim);
    double* left = dim <= 8 ? local_l : ag_alloc_dbl(dim);
    int result = 0;
    if (right && left) {
        int r = ag_eval_unit_tan(t, ob, right);
        if (r == 0)
            result = 1;
        else if (r > 0 && ag_eval_unit_tan_left(t, ob, left) >= 0)
            result = ag_v_dot(right, left, dim) >= c;
    }
    if (right != local_r)
        ag_free_dbl(&right, dim);
    if (left != local_l)
        ag_free_dbl(&left, dim);
    return result;
}

static int curve_is_g1(void* ob, int dim)
{
    int s = ag_n_spans(ob);
    if (s < 0)
        return 0;
    double local[128];
    double* b = s + 1 < 128 ? local : ag_alloc_dbl(s + 1);
    if (!b)
        return 0;
    int result = ag_breaks(ob, b) >= 0;
    double tr[8], tl[8];
    double* right = dim <= 8 ? tr : ag_alloc_dbl(dim);
    double* left = dim <= 8 ? tl : ag_alloc_dbl(dim);
    if (!right || !left)
        result = 0;
    for (int i = 1; result && i < s; ++i) {
        if (ag_eval_unit_tan(b[i], ob, right) < 0 || ag_eval_unit_tan_left(b[i], ob, left) < 0 ||
            ag_v_dot(right, left, dim) < ag_tol.cos_angle)
            result = 0;
    }
    if (right != tr)
        ag_free_dbl(&right, dim);
    if (left != tl)
        ag_free_dbl(&left, dim);
    if (b != local)
        ag_free_dbl(&b, s + 1);
    return result;
}

int ag_is_g1(void* ob)
{
    int dim = ag_dim(ob);
    if (dim <= 0)
        return 0;
    if (POB1_CLASS(ob))
        return curve_is_g1(ob, dim);
    /* Surface continuity needs the quadrant normals of the surface layer. */
    return ag_state.is_g1_2 && POB2_CLASS(ob) ? ag_state.is_g1_2(ob) : 0;
}
