/* Conditions written directly on control points: linear combinations of
 * control points of several objects, and the fairness term built from
 * finite differences of neighbouring control points. */
#include <math.h>

#include "geometry/ag_lsq_system.h"
#include "geometry/ag_numeric.h"

enum { MAX_ORDER = 64 };

static void cv_rows(AG_LSQ_SYSTEM* sys, int n, const double* coefs, const int* objs, const int* cvs, const double* r,
                    int hard, double w, int* status)
{
    *status = 0;
    if (n < 1)
        return;
    int rows = sys->mode ? 1 : sys->fns[objs[0]]->dim;
    for (int c = 0; c < rows; ++c) {
        int terms = 0, s;
        for (int k = 0; k < n; ++k) {
            int o = objs[k], dim = sys->fns[o]->dim;
            if (!sys->mode && c >= dim)
                continue; /* a lower-dimensional object has no such coordinate */
            int slot = sys->start[o] + (sys->mode ? cvs[k] : cvs[k] * dim + c);
            ag_fit_term(&s, sys, slot, coefs[k]);
            if (s > terms)
                terms = s;
        }
        if (r) {
            if (sys->mode)
                ag_fit_rhs_add_vec(sys, r);
            else
                ag_fit_rhs_add(sys, r[c]);
        }
        ag_fit_row_close(sys, terms, hard, w, &s);
        if (s > *status)
            *status = s;
        if (ag_fit_row_ends(s))
            return;
    }
}

void ag_lsq_eq_cvs(AG_LSQ_SYSTEM* sys, int n, const double* coefs, const int* objs, const int* cvs, const double* r,
                   int* status)
{
    cv_rows(sys, n, coefs, objs, cvs, r, 1, 0.0, status);
}

void ag_lsq_eq_cvs_soft(AG_LSQ_SYSTEM* sys, int n, const double* coefs, const int* objs, const int* cvs,
                        const double* r, double w, int* status)
{
    cv_rows(sys, n, coefs, objs, cvs, r, 0, w, status);
}

int ag_lsq_divdiff(int n, double** points, double* c, const double* spacings, int dim)
{
    if (n < 0 || n > MAX_ORDER)
        return 0;
    if (!points && !spacings) {
        for (int i = 0; i <= n; ++i)
            c[i] = (i % 2 ? -1.0 : 1.0) * ag_binom(n, i);
        return ag_v_unit(c, n + 1);
    }
    /* The small offset keeps coincident points from dividing by zero. */
    double s[MAX_ORDER + 1];
    s[0] = 0.0;
    for (int k = 0; k < n; ++k)
        s[k + 1] = s[k] + (spacings ? spacings[k] : ag_v_dist(points[k], points[k + 1], dim)) + 1e-6;
    for (int i = 0; i <= n; ++i) {
        double product = 1.0;
        for (int j = 0; j <= n; ++j)
            if (j != i)
                product *= s[i] - s[j];
        c[i] = 1.0 / product;
    }
    return 1;
}

/* One stencil of n + 1 control points, linear indexes cv[0..n]: the soft
 * equation sum c_i P_i = 0. */
static void stencil(AG_LSQ_SYSTEM* sys, int obj, int n, const int* cv, const double* binomial, int chord, int normalise,
                    double w, int* status)
{
    double c[MAX_ORDER + 1];
    int objs[MAX_ORDER + 1];
    const AG_LSQ_OBJ* f = sys->fns[obj];
    if (chord) {
        double* pts[MAX_ORDER + 1];
        for (int i = 0; i <= n; ++i)
            pts[i] = f->coef[cv[i]];
        /* n is in range here, and the coefficients are never all zero. */
        (void)ag_lsq_divdiff(n, pts, c, NULL, f->dim);
        if (normalise)
            (void)ag_v_unit(c, n + 1);
    } else {
        ag_v_copy(binomial, c, n + 1);
    }
    for (int i = 0; i <= n; ++i)
        objs[i] = obj;
    ag_lsq_eq_cvs_soft(sys, n + 1, c, objs, cv, NULL, w, status);
}

void ag_lsq_fair(AG_LSQ_SYSTEM* sys, int obj, double x, int n, int chord, int* status)
{
    *status = 0;
    if (x == 0.0)
        return;
    const AG_LSQ_OBJ* f = sys->fns[obj];
    if (f->nvar > 2 || n < 0 || n > MAX_ORDER) {
        *status = 1;
        return;
    }
    double binomial[MAX_ORDER + 1];
    (void)ag_lsq_divdiff(n, NULL, binomial, NULL, f->dim); /* n checked above; binomials are never zero */
    int cv[MAX_ORDER + 1], s;
    if (f->nvar == 1) {
        int count = f->ncoef[0];
        for (int k = 0; k + n < count; ++k) {
            for (int i = 0; i <= n; ++i)
                cv[i] = k + i;
            stencil(sys, obj, n, cv, binomial, chord, 1, x / count, &s);
            if (s > *status)
                *status = s;
            if (ag_fit_row_ends(s))
                return;
        }
        return;
    }
    /* Along v, along the diagonal and along u, from every start whose
     * stencil stays inside the grid. */
    int cu = f->ncoef[0], cvn = f->ncoef[1];
    static const int step[3][2] = {{0, 1}, {1, 1}, {1, 0}};
    double w = x / ((double)cu * cvn);
    for (int family = 0; family < 3; ++family) {
        int du = step[family][0], dv = step[family][1];
        for (int iu = 0; iu + n * du < cu; ++iu)
            for (int iv = 0; iv + n * dv < cvn; ++iv) {
                for (int j = 0; j <= n; ++j)
                    cv[j] = (iu + j * du) * cvn + iv + j * dv;
                stencil(sys, obj, n, cv, binomial, chord, 0, w, &s);
                if (s > *status)
                    *status = s;
                if (ag_fit_row_ends(s))
                    return;
            }
    }
}
