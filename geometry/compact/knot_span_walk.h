// The span walk shared by compact splines and surfaces; each applies its own
// rule for a parameter that sits on a knot afterwards.
#pragma once

namespace kyAG {

// Closed and periodic forms (form > 0) wrap *t into [t0, t1) first. Returns
// the span i in 0..n−1 with knots[i] <= *t < knots[i + 1] (clamped at both
// ends), walking from the hint start, which is reset to 0 when out of range.
int walkToKnotSpan(double* t, int n, int form, double t0, double t1, const double* knots, int start);

}  // namespace kyAG
