/* The speed of one span, prepared once for the many evaluations that an
 * arc-length integration makes, and the adaptive Gauss-Kronrod integral of
 * it with a bounded amount of work. */
#include <assert.h>

#include "geometry/ag_curve.h"
#include "geometry/curves/ag_spline_internal.h"

/* ---- Speed of one span ----------------------------------------------------------------------- */

/* Spans held as polynomials: the speed is read from monomial coefficients
 * on the span's local parameter. */
static int polynomial_span(const AG_SPLINE* bs)
{
    if (bs->degree < 2 || bs->degree > AG_SPEED_MAX_DEGREE || bs->dim > AG_MAX_DIM - 1)
        return 0;
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01)
        return bs->rat != 1;
    return !ag_bs_evaluator_entry(bs);
}

/* Stores c_k of coordinate i (k = 0 .. p) or, for a non-rational span, the
 * derivative's coefficient k c_k as term k - 1. */
static void store_coefficient(AG_SPAN_SPEED* sp, int i, int k, double c)
{
    if (sp->rational)
        sp->d[i * sp->terms + k] = c;
    else if (k > 0)
        sp->d[i * sp->terms + k - 1] = k * c;
}

/* A power-form span held in the spline itself, homogeneous when rational. */
static void power_coefficients(AG_SPAN_SPEED* sp, const AG_SPLINE* bs)
{
    int hd = ag_bs_cv_size(bs);
    sp->t0 = 0.0;
    sp->width = 1.0;
    if (bs->ctype != AG_POWER01) {
        sp->t0 = ag_knot(bs->node0);
        sp->width = ag_knot(bs->node0->next) - sp->t0;
    }
    const AG_CNODE* q = bs->node0;
    for (int k = 0; k <= bs->degree; ++k, q = q->next)
        for (int i = 0; i < hd; ++i)
            store_coefficient(sp, i, k, q->Pw[i]);
}

/* Coefficients from the current span's homogeneous Bezier points: c_k is
 * C(p, k) times the k-th forward difference of the points. */
static int bezier_coefficients(AG_SPAN_SPEED* sp, AG_SPLINE* bs)
{
    int p = bs->degree, dim = bs->dim, hd = ag_bs_cv_size(bs);
    double B[(AG_SPEED_MAX_DEGREE + 1) * AG_MAX_DIM];
    if (ag_bs_span_bezier_cvs(bs, B, 0) != 0)
        return 1;
    if (bs->rat == 1)
        for (int k = 0; k <= p; ++k)
            ag_v_scale(B[k * hd + dim], B + k * hd, B + k * hd, dim);
    for (int i = 1; i <= p; ++i)
        for (int k = p; k >= i; --k)
            ag_v_sub(B + k * hd, B + (k - 1) * hd, B + k * hd, hd);
    for (int k = 0; k <= p; ++k)
        for (int i = 0; i < hd; ++i)
            store_coefficient(sp, i, k, ag_binom(p, k) * B[k * hd + i]);
    sp->t0 = ag_knot(bs->node);
    sp->width = ag_knot(bs->node->next) - sp->t0;
    return 0;
}

void ag_span_speed_init(AG_SPAN_SPEED* sp, AG_SPLINE* bs)
{
    sp->bs = bs;
    sp->dim = bs->dim;
    sp->terms = 0;
    if (!polynomial_span(bs))
        return;
    sp->rational = bs->rat != 0;
    sp->terms = sp->rational ? bs->degree + 1 : bs->degree;
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01)
        power_coefficients(sp, bs);
    else if (bezier_coefficients(sp, bs) != 0)
        sp->terms = 0;
}

/* Speed on the local parameter s, |dP/ds|; for a rational span by the
 * quotient rule on the homogeneous coordinates and the weight. */
static double local_speed(const AG_SPAN_SPEED* sp, double s)
{
    int n = sp->terms, dim = sp->dim;
    double sum = 0.0;
    if (!sp->rational) {
        for (int i = 0; i < dim; ++i) {
            const double* c = sp->d + i * n;
            double v = c[n - 1];
            for (int k = n - 2; k >= 0; --k)
                v = v * s + c[k];
            sum += v * v;
        }
        return sqrt(sum);
    }
    double value[AG_MAX_DIM] = {0.0}, slope[AG_MAX_DIM] = {0.0};
    for (int i = 0; i <= dim; ++i) {
        const double* c = sp->d + i * n;
        double v = c[n - 1], dv = 0.0;
        for (int k = n - 2; k >= 0; --k) {
            dv = dv * s + v;
            v = v * s + c[k];
        }
        value[i] = v;
        slope[i] = dv;
    }
    double w = value[dim], dw = slope[dim];
    for (int i = 0; i < dim; ++i) {
        double v = slope[i] * w - value[i] * dw;
        sum += v * v;
    }
    return sqrt(sum) / (w * w);
}

double ag_span_speed(const AG_SPAN_SPEED* sp, double t)
{
    if (!sp->terms)
        return ag_bs_speed_fn(t, sp->bs);
    return local_speed(sp, (t - sp->t0) / sp->width) / sp->width;
}

/* ---- Gauss-Kronrod integration ------------------------------------------------------------------- */

/* Fifteen-point Kronrod nodes on [-1, 1] from the outside in (the odd ones
 * are the seven-point Gauss nodes), their weights, and the Gauss weights. */
static const double GK_NODE[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                  0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                  0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                  0.207784955007898467600689403773245, 0.0};
static const double GK_WEIGHT[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
static const double G_WEIGHT[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                   0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

/* At most this many panels: near a point of zero speed, or where rounding in
 * the speed is larger than the tolerance allows, halving goes on without end. */
enum { GK_MAX_PANELS = 64 };

typedef struct GK_PANEL {
    double a, b, value, error;
} GK_PANEL;

/* The Kronrod sum over [a, b], and as its error the distance to the Gauss
 * sum of the same points: a bound on the Gauss sum's error that the Kronrod
 * sum, exact for polynomials of degree 22 against 13, undercuts by far. */
static double panel_speed(const AG_SPAN_SPEED* sp, double x)
{
    return sp->terms ? local_speed(sp, x) : ag_bs_speed_fn(x, sp->bs);
}

static void gk_panel(const AG_SPAN_SPEED* sp, double a, double b, GK_PANEL* out)
{
    double mid = 0.5 * (a + b), half = 0.5 * (b - a);
    double centre = panel_speed(sp, mid);
    double kronrod = GK_WEIGHT[7] * centre, gauss = G_WEIGHT[3] * centre;
    for (int j = 0; j < 7; ++j) {
        double x = half * GK_NODE[j];
        double pair = panel_speed(sp, mid - x) + panel_speed(sp, mid + x);
        kronrod += GK_WEIGHT[j] * pair;
        if (j & 1)
            gauss += G_WEIGHT[j / 2] * pair;
    }
    out->a = a;
    out->b = b;
    out->value = half * kronrod;
    double error = fabs(half * (kronrod - gauss));
    /* The speed is never negative, so the value is its own absolute integral:
   * below a few units in its last place nothing better can be had. */
    out->error = error <= 64.0 * AG_EPS * out->value ? 0.0 : error;
}

int ag_span_speed_integrate(const AG_SPAN_SPEED* sp, double a, double b, double tol, double* out)
{
    GK_PANEL panel[GK_MAX_PANELS];
    int count = 1;
    if (tol < AG_EPS)
        tol = AG_EPS;
    /* Polynomial spans integrate |dP/ds| over the local parameter: a whole
     * span is [0, 1] exactly, however close its knots are. */
    if (sp->terms) {
        a = (a - sp->t0) / sp->width;
        b = (b - sp->t0) / sp->width;
    }
    gk_panel(sp, a, b, &panel[0]);
    for (;;) {
        double value = 0.0, error = 0.0;
        int worst = 0;
        for (int i = 0; i < count; ++i) {
            value += panel[i].value;
            error += panel[i].error;
            if (panel[i].error > panel[worst].error)
                worst = i;
        }
        /* A speed that could not be evaluated (NaN) leaves no integral. */
        if (isnan(value)) {
            *out = 0.0;
            return 2;
        }
        *out = value;
        if (error <= tol)
            return 0;
        GK_PANEL w = panel[worst];
        double m = 0.5 * (w.a + w.b);
        if (count == GK_MAX_PANELS || !(m > w.a && m < w.b))
            return 1;
        gk_panel(sp, w.a, m, &panel[worst]);
        gk_panel(sp, m, w.b, &panel[count++]);
    }
}
