/* Parameter pairs between two curves: samples of the first and the
 * parameters of their closest points on the second. */
#include "geometry/ag_constants.h"
#include "geometry/ag_curve_fit.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"

int ag_crv_crv_param_pairs(void* A, void* B, int n, double*** pairs, int* count)
{
    *pairs = NULL;
    *count = 0;
    if (n < 1)
        return 0;
    double range[2], P[AG_MAX_DIM];
    if (ag_dim(A) > AG_MAX_DIM || ag_domain(A, range) < 0) {
        ag_call_error_fn(AG_FIT_SAMPLE_ERR, 7, 0, 0, NULL);
        return -1;
    }
    double* found = ag_alloc_dbl(2 * n);
    if (!found) {
        ag_call_error_fn(AG_FIT_MEMORY_ERR, 10, 904, 2, NULL);
        return AG_FIT_REFUSED;
    }
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double t = n > 1 ? range[0] + (range[1] - range[0]) * i / (n - 1) : range[0], s;
        if (ag_eval_pt(t, A, P) < 0) {
            ag_call_error_fn(AG_FIT_SAMPLE_ERR, 7, 0, 0, NULL);
            ag_free_dbl(&found, 2 * n);
            return -1;
        }
        /* The generic closest-point answer folds "none" and a refused
         * search (reported by the search) into one: no pair here. */
        if (ag_closest_param(B, P, &s) < 0)
            continue;
        found[2 * m] = t;
        found[2 * m + 1] = s;
        ++m;
    }
    /* The block is sized by what was found, so that it is freed as made. */
    int status = 0;
    if (m > 0 && (*pairs = ag_ptr_block_new(m, 2)) == NULL) {
        ag_call_error_fn(AG_FIT_MEMORY_ERR, 10, 904, 2, NULL);
        status = AG_FIT_REFUSED;
    } else {
        for (int k = 0; k < m; ++k)
            ag_v_copy(found + 2 * k, (*pairs)[k], 2);
        *count = m;
    }
    ag_free_dbl(&found, 2 * n);
    return status;
}
