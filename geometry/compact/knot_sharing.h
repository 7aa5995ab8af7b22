// Equal knots of the kernel's node lists and grids share one double, and a
// run is never longer than the degree. The compact forms keep plain knot
// values; these rules rebuild the sharing when they convert back.
#pragma once

#include <vector>

#include "geometry/ag_spline.h"

namespace kyAG {

// The knot values of a node list (count = spans + 2·degree − 1, the first
// domain knot at degree − 1) become runs: values[k] is raised where runs
// had to be pushed apart, and group[k] is the first node of k's run.
void groupKnots(std::vector<double>& values, int degree, int spans, std::vector<int>& group);

// Applies groupKnots to a spline whose nodes each hold their own double:
// nodes of one run share the first one's. 0, or -1 for a spline without
// knots.
int mergeCloseSplineKnots(AG_SPLINE* bs);

}  // namespace kyAG
