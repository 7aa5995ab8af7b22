#include "geometry/compact/knot_span_walk.h"

#include "geometry/ag_numeric.h"

namespace kyAG {

int walkToKnotSpan(double* t, int n, int form, double t0, double t1, const double* knots, int i)
{
    if (form > 0 && t1 > t0)
        ag_param_reduce_period(t, t0, t1);
    const double x = *t;
    if (i < 0 || i > n - 1)
        i = 0;
    // Evaluation moves along a curve, so the previous span is usually one
    // step away: walk rather than bisect.
    while (i < n - 1 && x >= knots[i + 1])
        ++i;
    while (i > 0 && x < knots[i])
        --i;
    return i;
}

}  // namespace kyAG
