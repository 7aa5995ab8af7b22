/* Lines and planes against spans: where a span crosses a plane (its signed
 * distance in Bernstein or power form), and a straight segment against a
 * conic span through the plane that holds the line. */
#include "geometry/ag_intersect.h"

#include <math.h>

#define IN_PLANE 1e-6

/* Control points with a stride of 4: dim coordinates, then the weight. */
void ag_bs_cvs_copy4(AG_SPLINE* bs, double* out)
{
    int dim = bs->dim;
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= bs->degree && q; ++i, q = q->next) {
        double w = bs->rat ? q->Pw[dim] : 1.0;
        for (int k = 0; k < dim; ++k)
            out[4 * i + k] = bs->rat == -1 ? q->Pw[k] / w : q->Pw[k];
        out[4 * i + dim] = w;
    }
}

int ag_bez_plane_roots(AG_SPLINE* bs, const double* point, const double* normal, double* roots)
{
    int n = bs->degree, dim = bs->dim;
    if (n < 1 || n > AG_BERNSTEIN_MAX_DEGREE)
        return 0;
    double cv[4 * (AG_BERNSTEIN_MAX_DEGREE + 1)], d[AG_BERNSTEIN_MAX_DEGREE + 1], size = 0;
    ag_bs_cvs_copy4(bs, cv);
    for (int i = 0; i <= n; ++i) {
        double diff[3] = {0, 0, 0};
        ag_v_sub(cv + 4 * i, point, diff, dim);
        d[i] = ag_v_dot(diff, normal, dim) * (bs->rat == 1 ? cv[4 * i + dim] : 1.0);
        size += fabs(d[i]);
    }
    if (size <= IN_PLANE)
        return -1;
    return ag_bernstein_roots(d, n, *bs->node0->t, 1, *bs->noden->t, 1, roots);
}

int ag_power_plane_params(AG_SPLINE* bs, const double* point, const double* normal, double* roots)
{
    int n = bs->degree, dim = bs->dim;
    if (n < 1 || n > AG_BERNSTEIN_MAX_DEGREE)
        return 0;
    double c[AG_BERNSTEIN_MAX_DEGREE + 1];
    AG_CNODE* q = bs->node0;
    for (int i = 0; i <= n && q; ++i, q = q->next) {
        /* The constant term alone carries the plane point, unless the
         * weights do: then every term carries its weight's share. */
        double w = bs->rat ? q->Pw[dim] : (i == 0 ? 1.0 : 0.0);
        c[i] = 0.0;
        for (int k = 0; k < dim; ++k)
            c[i] += (q->Pw[k] - w * point[k]) * normal[k];
    }
    double r[AG_BERNSTEIN_MAX_DEGREE + 1];
    int nr = ag_poly_roots(c, n, 0.0, 1, 1.0, 1, r);
    double t0 = *bs->node0->t, t1 = *bs->noden->t;
    for (int i = 0; i < nr; ++i)
        roots[i] = t0 + (t1 - t0) * r[i];
    return nr < 0 ? 0 : nr;
}

int ag_line_plane_param(const double* p, const double* dir, const double* q, const double* normal, double* t)
{
    double b = ag_v_dot(dir, normal, 3);
    if (b == 0.0)
        return 1;
    double d[3];
    ag_v_sub(q, p, d, 3);
    *t = ag_v_dot(d, normal, 3) / b;
    return 0;
}

int ag_x_line_conic(AG_SPLINE* A, AG_SPLINE* B, AG_XCC_PT_LIST* list, int swap, int* incomplete)
{
    if (incomplete)
        *incomplete = 0;
    int dim = A->dim;
    if (dim != B->dim)
        return 0;
    AG_CONIC_DATA cd = {0};
    /* The answer is cd.type, tested next. */
    (void)ag_bs_conic_data(B, &cd);
    if (cd.type == 0 || cd.type == 1) {
        if (incomplete)
            *incomplete = 1;
        return 1;
    }
    double A0[3] = {0, 0, 0}, A1[3] = {0, 0, 0}, d[3] = {0, 0, 0};
    if (ag_eval_pt(*A->node0->t, A, A0) < 0 || ag_eval_pt(*A->noden->t, A, A1) < 0) {
        if (incomplete)
            *incomplete = 1;
        return 1;
    }
    ag_v_sub(A1, A0, d, dim);
    double roots[AG_BERNSTEIN_MAX_DEGREE + 2];
    if (dim == 3 && fabs(ag_v_dot(d, cd.normal, 3)) > IN_PLANE) {
        /* The line crosses the conic's plane once: only there can they meet. */
        double P1[3] = {cd.P1[0], cd.P1[1], cd.P1[2]};
        if (ag_bez_plane_roots(A, P1, cd.normal, roots) > 0) {
            double X[3], tb;
            int err = ag_eval_pt(roots[0], A, X) < 0;
            if (!err && ag_conic_pt_param(B, &cd, X, &tb, ag_tol.dist, &err))
                ag_xcc_pt_append(list, roots[0], tb, X, dim, swap);
            if (err && incomplete)
                *incomplete = 1;
        }
        return 1;
    }
    /* The line lies in the conic's plane: cut the conic with the plane that
     * holds the line across it. */
    double cut[3] = {0, 0, 0};
    if (dim == 3) {
        ag_v_cross(d, cd.normal, cut);
    } else {
        cut[0] = d[1];
        cut[1] = -d[0];
    }
    int n = ag_bez_plane_roots(B, A0, cut, roots);
    for (int i = 0; i < n; ++i) {
        double X[3] = {0, 0, 0}, ta;
        if (ag_eval_pt(roots[i], B, X) < 0) {
            if (incomplete)
                *incomplete = 1;
            continue;
        }
        if (ag_line_pt_param(A, X, &ta, ag_tol.dist))
            ag_xcc_pt_append(list, ta, roots[i], X, dim, swap);
    }
    return 1;
}
