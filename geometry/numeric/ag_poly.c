/* Polynomial arithmetic on ascending coefficient arrays. Degree -1 is the
 * zero polynomial; leading zero coefficients are never trimmed. */
#include <math.h>

#include "geometry/ag_numeric.h"

/* Horner's rule from the highest coefficient down; a negative n, the zero polynomial, gives 0
   without reading c. */
double ag_poly_eval(const double* c, int n, double x)
{
    if (n <= 0)
        return n == 0 ? c[0] : 0.0;
    double v = c[n];
    int k = n - 1;
    /* Four Horner steps per pass, in the same order as the plain loop. For n = 5, v starts as
       c[5], one pass takes c[4] down to c[1], and the loop below takes c[0]. */
    for (; k >= 3; k -= 4) {
        v = v * x + c[k];
        v = v * x + c[k - 1];
        v = v * x + c[k - 2];
        v = v * x + c[k - 3];
    }
    for (; k >= 0; --k)
        v = v * x + c[k];
    return v;
}

double ag_poly_eval_cb(double x, void* poly)
{
    const AG_POLY* p = poly;
    return ag_poly_eval(p->c, p->n, x);
}

void ag_poly_copy(const double* a, int da, double* out, int* dout)
{
    for (int i = 0; i <= da; ++i)
        out[i] = a[i];
    *dout = da;
}

void ag_poly_deriv(const double* a, int da, double* out, int* dout)
{
    /* Slot i - 1 is written only after a[i - 1] has been used, so out may be the array a itself. */
    for (int i = 1; i <= da; ++i)
        out[i - 1] = i * a[i];
    *dout = da <= 0 ? -1 : da - 1;
}

void ag_poly_scale(double s, const double* a, int da, double* out, int* dout)
{
    /* A zero factor gives degree -1 and leaves out unwritten. */
    if (s == 0.0) {
        *dout = -1;
        return;
    }
    for (int i = 0; i <= da; ++i)
        out[i] = s * a[i];
    *dout = da;
}

void ag_poly_add(const double* a, int da, const double* b, int db, double* out, int* dout)
{
    /* At most one of the two tail loops runs. The result keeps the larger degree even when the
       leading terms cancel. */
    int lo = da < db ? da : db;
    for (int i = 0; i <= lo; ++i)
        out[i] = a[i] + b[i];
    for (int i = lo + 1; i <= da; ++i)
        out[i] = a[i];
    for (int i = lo + 1; i <= db; ++i)
        out[i] = b[i];
    *dout = da > db ? da : db;
}

void ag_poly_sub(const double* a, int da, const double* b, int db, double* out, int* dout)
{
    int lo = da < db ? da : db;
    for (int i = 0; i <= lo; ++i)
        out[i] = a[i] - b[i];
    for (int i = lo + 1; i <= da; ++i)
        out[i] = a[i];
    for (int i = lo + 1; i <= db; ++i)
        out[i] = -b[i];
    *dout = da > db ? da : db;
}

void ag_poly_mul(const double* a, int da, const double* b, int db, double* out, int* dout)
{
    if (da < 0 || db < 0) {
        *dout = -1;
        return;
    }
    /* Products accumulate in out, so it must not overlap a or b and needs da + db + 1 slots. */
    for (int i = 0; i <= da + db; ++i)
        out[i] = 0.0;
    for (int i = 0; i <= da; ++i)
        for (int j = 0; j <= db; ++j)
            out[i + j] += a[i] * b[j];
    *dout = da + db;
}

int ag_poly_normalize(int count, const double* c, double* out)
{
    double norm = 0.0;
    for (int i = 0; i < count; ++i)
        norm += fabs(c[i]);
    /* On this return out is left unwritten. */
    if (norm < 1e-20)
        return 1;
    for (int i = 0; i < count; ++i)
        out[i] = c[i] / norm;
    return 0;
}

/* A value exactly at t or -t still counts as zero. */
int ag_sign_tol(double v, double t) { return v > t ? 1 : v < -t ? -1 : 0; }
