/* One derivative of a curve or surface chosen by signed orders: the sign
 * picks the side (negative from the left, or below in v), the magnitude the
 * order. */
#include <stdlib.h>

#include "geometry/ag_constants.h"
#include "geometry/ag_fit.h"
#include "geometry/ag_kernel.h"
#include "geometry/ag_numeric.h"
#include "geometry/ag_surface.h"

enum { MAX_TOTAL = 14, MAX_SLOTS = (MAX_TOTAL + 1) * (MAX_TOTAL + 2) / 2 };

int ag_eval_deriv(const double* p, void* ob, const int* orders, double* out)
{
    int type = ob ? ag_type(ob) : -1, dim = ob ? ag_dim(ob) : 0;
    if (dim < 1 || dim > AG_MAX_DIM)
        return -1;
    double values[MAX_SLOTS * AG_MAX_DIM];
    double* table[MAX_SLOTS];
    if (type == AG_SPLINE_ID || type == AG_CURVE_ID) {
        int k = abs(orders[0]);
        if (k > MAX_TOTAL)
            return -1;
        for (int i = 0; i <= k; ++i)
            table[i] = values + i * dim;
        if (ag_eval(p[0], ob, orders[0] < 0 ? -1 : 1, k, table) < 0)
            return -1;
        ag_v_copy(table[k], out, dim);
        return 0;
    }
    if (type != AG_SURFACE_ID)
        return -1;
    int a = orders[0], b = orders[1], n = abs(a) + abs(b);
    if (n > MAX_TOTAL)
        return -1;
    int slots = (n + 1) * (n + 2) / 2, quadrant = 1 + (a < 0) + 2 * (b < 0);
    for (int i = 0; i < slots; ++i)
        table[i] = values + i * dim;
    if (ag_eval_srf(p[0], p[1], ob, quadrant, n, table) < 0)
        return -1;
    ag_v_copy(table[abs(b) + n * (n + 1) / 2], out, dim);
    return 0;
}
