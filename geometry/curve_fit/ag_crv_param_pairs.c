/* Parameter pairs between two curves: samples of the first and the
 * parameters of their closest points on the second. */
#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

void ag_crv_crv_param_pairs(void* A, void* B, int n, double*** pairs, int* count)
{
    *pairs = NULL;
    *count = 0;
    double range[2], P[AG_MAX_DIM];
    if (n < 1 || ag_dim(A) > AG_MAX_DIM || ag_domain(A, range) < 0)
        return;
    double* found = ag_alloc_dbl(2 * n);
    if (!found)
        return;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double t = n > 1 ? range[0] + (range[1] - range[0]) * i / (n - 1) : range[0], s;
        if (ag_eval_pt(t, A, P) < 0 || ag_closest_param(B, P, &s) < 0)
            continue;
        found[2 * m] = t;
        found[2 * m + 1] = s;
        ++m;
    }
    /* The block is sized by what was found, so that it is freed as made. */
    if (m > 0 && (*pairs = ag_ptr_block_new(m, 2)) != NULL) {
        for (int k = 0; k < m; ++k)
            ag_v_copy(found + 2 * k, (*pairs)[k], 2);
        *count = m;
    }
    ag_free_dbl(&found, 2 * n);
}
