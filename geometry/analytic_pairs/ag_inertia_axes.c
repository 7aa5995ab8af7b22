/* The principal axes of inertia of a point set given by its moment sums,
 * about a moved origin, ordered and signed as the frame nearest the
 * identity. */
#include "geometry/ag_fit_samples.h"

void ag_inertia_axes(const AG_MOMENTS* m, const double* p, const double* q, double tol, double* ax1, double* ax2,
                     double* ax3, double* val1, double* val2, double* val3, int* err)
{
    double d[3];
    ag_v_sub(q, p, d, 3);
    double n = m->n, s[3] = {m->sx, m->sy, m->sz};
    /* Second moments about d: sum (x - d0)^2 and sum (x - d0)(y - d1). */
    double xx = m->sxx - 2.0 * d[0] * s[0] + d[0] * d[0] * n, yy = m->syy - 2.0 * d[1] * s[1] + d[1] * d[1] * n,
           zz = m->szz - 2.0 * d[2] * s[2] + d[2] * d[2] * n;
    double xy = m->sxy - d[0] * s[1] - d[1] * s[0] + d[0] * d[1] * n;
    double xz = m->sxz - d[0] * s[2] - d[2] * s[0] + d[0] * d[2] * n;
    double yz = m->syz - d[1] * s[2] - d[2] * s[1] + d[1] * d[2] * n;
    double I[3][3] = {{yy + zz, -xy, -xz}, {-xy, xx + zz, -yz}, {-xz, -yz, xx + yy}}, V[3][3], R[3][3];
    double *Ip[3] = {I[0], I[1], I[2]}, *Vp[3] = {V[0], V[1], V[2]}, *Rp[3] = {R[0], R[1], R[2]};
    int not_converged = 0;
    ag_jacobi_eigen(Ip, Vp, 3, 100, tol, &not_converged);
    if (not_converged && err)
        *err = 1;
    /* Rows of R are the eigenvectors. */
    (void)ag_mat_transpose(Vp, 3, 3, Rp); /* square and given: no failure */
    int perm[3], sign[3];
    ag_mat_best_axis_perm(Rp, perm, sign);
    double* axes[3] = {ax1, ax2, ax3};
    double* values[3] = {val1, val2, val3};
    for (int k = 0; k < 3; ++k) {
        ag_v_scale((double)sign[k], R[perm[k]], axes[k], 3);
        *values[k] = I[perm[k]][perm[k]];
    }
}
