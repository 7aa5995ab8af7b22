/* Where on a straight or Bezier span a given point lies: the parameter,
 * when the point is within the distance tolerance of the span. */
#include "geometry/ag_constants.h"
#include "geometry/ag_intersect.h"

#include <math.h>

int ag_line_pt_param(AG_SPLINE* bs, const double* P, double* t, double x)
{
    int dim = bs->dim;
    const double *P0 = bs->node0->Pw, *P1 = bs->node0->next->Pw;
    double t0 = *bs->node0->t, t1 = *bs->node0->next->t;
    double len2 = ag_v_dist2(P0, P1, dim);
    if (!(len2 > 0))
        return 0;
    double c = sqrt(ag_v_dist2(P, P0, dim) / len2);
    if (bs->rat == 1) {
        double w0 = P0[dim], w1 = P1[dim];
        c = c * w0 / (c * w0 + (1.0 - c) * w1);
    }
    c = c < 0 ? 0 : c > 1 ? 1 : c;
    *t = (1.0 - c) * t0 + c * t1;
    double X[AG_MAX_DIM];
    if (ag_eval_pt(*t, bs, X) < 0)
        return 0;
    return ag_v_dist2(X, P, dim) <= x * x;
}

int ag_bez_pt_param(AG_SPLINE* bs, const double* P, double* t, double x2)
{
    int dim = bs->dim, n = bs->degree;
    if (n < 1 || n > AG_BERNSTEIN_MAX_DEGREE)
        return 0;
    AG_CNODE* last = bs->node0;
    for (int i = 0; i < n; ++i)
        last = last->next;
    double t0 = *bs->node0->t, t1 = *bs->node0->next->t;
    double D[AG_MAX_DIM];
    ag_v_sub(last->Pw, bs->node0->Pw, D, dim);
    /* Where the point's projection on the chord direction is reached: the
     * roots of that projection's difference in Bernstein form. */
    double c[AG_BERNSTEIN_MAX_DEGREE + 1];
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= n; ++i, q = q->next) {
        c[i] = ag_v_dot(P, D, dim) - ag_v_dot(q->Pw, D, dim);
        if (bs->rat == 1)
            c[i] *= q->Pw[dim];
    }
    double roots[AG_BERNSTEIN_MAX_DEGREE + 2];
    int nr = ag_bernstein_roots(c, n, t0, 0, t1, 0, roots);
    for (int i = 0; i < nr; ++i) {
        double X[AG_MAX_DIM];
        if (ag_eval_pt(roots[i], bs, X) >= 0 && ag_v_dist2(X, P, dim) <= x2) {
            *t = roots[i];
            return 1;
        }
    }
    return 0;
}
