/* The public tolerance settings, which write the model and angle values of
 * the tolerance record. Both families of setters below write the same
 * process-wide values. */
#include "geometry/kernel/ag_internal.h"

#include <math.h>

/* Keeps the derived distances in step with the model tolerance: t = 0.001 gives dist 1e-6, dist2
   1e-12 and coarse 1e-5. */
static void set_model_tol(double t)
{
    double d = 0.001 * t;
    ag_state.model_tol = t;
    ag_tol.dist = d;
    ag_tol.dist2 = d * d;
    ag_tol.coarse = 10.0 * d;
}

/* The negated comparisons also refuse NaN. t must be below 100, and force lifts only the
   model_tol_max limit, never the two range checks. A refused value changes nothing. */
int ag_set_tol(double t, int force)
{
    double d = 0.001 * t;
    if (!(d < 0.1))
        return -1;
    if (!(d > sqrt(AG_EPS)))
        return -2;
    if (t > ag_state.model_tol_max && !force)
        return -3;
    set_model_tol(t);
    return 0;
}

int ag_get_tol(double* t)
{
    *t = ag_state.model_tol;
    return 0;
}

/* Without force the maximum cannot drop below the model tolerance now in use. */
int ag_set_tol_max(double t, int force)
{
    if (t < ag_state.model_tol && !force)
        return -1;
    ag_state.model_tol_max = t;
    return 0;
}

int ag_get_tol_max(double* t)
{
    *t = ag_state.model_tol_max;
    return 0;
}

int ag_set_knot_tol(double t)
{
    if (!(t < ag_state.model_tol))
        return -1;
    ag_state.knot_tol = t;
    return 0;
}

int ag_get_knot_tol(double* t)
{
    *t = ag_state.knot_tol;
    return 0;
}
int ag_get_pt_tol(double* t)
{
    *t = AG_DIST_TOL;
    return 0;
}
int ag_get_angle_tol(double* degrees)
{
    *degrees = ag_state.angle_tol;
    return 0;
}

/* The resolution setters pass force as 0, so the limits apply. */
int ag_set_resolution(double x) { return ag_set_tol(x, 0); }
int ag_get_resolution(double* x) { return ag_get_tol(x); }
int ag_set_max_resolution(double x) { return ag_set_tol_max(x, 0); }
int ag_get_max_resolution(double* x) { return ag_get_tol_max(x); }

int ag_set_angle_tolerance(double degrees)
{
    double eps = AG_EPS;
    /* eps lets the end values 5 and 0.001 pass despite rounding. */
    if (degrees > 5.0 + eps)
        return -1;
    if (degrees < 0.001 - eps)
        return -2;
    double a = degrees * AG_DEG_TO_RAD;
    ag_state.angle_tol = degrees;
    /* The record holds sines and cosines, not degrees, so they must change together with
       angle_tol; 0.5 degrees gives a sine of about 0.0087. */
    ag_tol.cos_angle_set = cos(a);
    ag_tol.sin_angle = sin(a);
    ag_tol.sin2_angle = ag_tol.sin_angle * ag_tol.sin_angle;
    return 0;
}

int ag_get_angle_tolerance(double* degrees)
{
    *degrees = ag_state.angle_tol;
    return 0;
}

void ag_set_iso_count(int n) { ag_state.iso_count = n; }
int ag_get_iso_count(void) { return ag_state.iso_count; }

/* Draws the inner breaks and iso_count evenly spaced curves within each span, but neither outer
   end. Breaks 0, 1, 2 with a count of 1 give 0.5, 1 and 1.5. A failed curve is remembered while
   the rest are still drawn. */
static int draw_direction(void* ob, const double* b, int spans, int direction)
{
    int result = 0;
    for (int i = 0; i < spans; ++i) {
        for (int j = 0; j <= ag_state.iso_count; ++j) {
            if (i == 0 && j == 0)
                continue;
            double value = b[i] + j * (b[i + 1] - b[i]) / (ag_state.iso_count + 1);
            void* iso = ag_isocurve(ob, value, direction);
            if (ag_draw(iso) != 0)
                result = -1;
            ag_free(&iso);
        }
    }
    return result;
}

int ag_srf_draw_isos(void* ob)
{
    int nu = 0, nv = 0;
    if (ag_n_spans2(ob, &nu, &nv) != 0 || nu < 0 || nv < 0)
        return -1;
    double local_u[128], local_v[128];
    /* n spans have n + 1 breaks; up to 127 of them fit the local array, and more go on the heap. */
    double* u = nu + 1 < 128 ? local_u : ag_alloc_dbl(nu + 1);
    double* v = nv + 1 < 128 ? local_v : ag_alloc_dbl(nv + 1);
    int result = -1;
    if (u && v && ag_breaks2(ob, u, v) == 0) {
        result = draw_direction(ob, u, nu, 1);
        /* The v curves are drawn even if some u curves failed, and either failure makes the result
           -1. */
        if (draw_direction(ob, v, nv, 2) != 0)
            result = -1;
    }
    /* Only a heap array may be freed, which the comparison with the local one decides. */
    if (u != local_u)
        ag_free_dbl(&u, nu + 1);
    if (v != local_v)
        ag_free_dbl(&v, nv + 1);
    return result;
}
