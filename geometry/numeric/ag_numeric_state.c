/* The numeric layer's process-wide state with its start values, and the
 * start-up of the tolerance record: the constants that depend on nothing
 * but the arithmetic, the start values of the model tolerances, and the
 * rows of binomial coefficients. */
#include "geometry/ag_numeric.h"

#include <math.h>
#include <stdlib.h>

#define HALF_DEGREE 0.008726646259971648

/* Blocks come from malloc and errors only set the status until a host
 * installs its own hooks. */
AG_NUMERIC_STATE ag_numeric_state = {
    .alloc = malloc,
    .release = ag_default_free,
    .error = ag_default_error_fn,
};

void ag_tol_init(void)
{
    double* row = ag_numeric_state.binom_rows;
    for (int n = 0; n < AG_BINOM_ROWS; ++n) {
        ag_tol.binom[n] = row;
        row[0] = row[n] = 1.0;
        for (int k = 1; k < n; ++k)
            row[k] = ag_tol.binom[n - 1][k - 1] + ag_tol.binom[n - 1][k];
        row += n + 1;
    }
    ag_binom_fill();
    ag_tol.eps = AG_EPS;
    ag_tol.eps2 = ldexp(1.0, -104);
    ag_tol.eps10 = 10.0 * ag_tol.eps;
    ag_tol.sqrt_eps = sqrt(ag_tol.eps);
    ag_tol.dist = AG_DIST_TOL;
    ag_tol.dist2 = 1e-12;
    ag_tol.coarse = nextafter(1e-5, 0.0);
    ag_tol.param = AG_PARAM_TOL;
    ag_tol.param2 = nextafter(1e-20, 1.0);
    ag_tol.sin_angle = sin(HALF_DEGREE);
    ag_tol.sin2_angle = ag_tol.sin_angle * ag_tol.sin_angle;
    ag_tol.cos_angle = cos(HALF_DEGREE);
    ag_tol.cos_angle_set = ag_tol.cos_angle;
}
