// Curves for the intersection tests: straight segments and conic arcs as
// one-span splines wrapped in curves, and a header over two of them.
#pragma once

#include <vector>

#include "geometry/ag_intersect.h"
#include "geometry/tests/curves/spline_helpers.h"

namespace intersect_test {

using spline_test::Points;

inline AG_CURVE* curve(AG_SPLINE* bs) { return ag_crv_from_bs(bs); }

// The segment from a to b on [t0, t1].
inline AG_CURVE* segment(std::vector<double> a, std::vector<double> b, double t0 = 0, double t1 = 1)
{
    return curve(spline_test::make(1, {t0, t1}, {a, b}));
}

// A rational quadratic Bezier span; rows are (x, y, w).
inline AG_CURVE* conic(const Points& cps) { return curve(spline_test::make(2, {0, 0, 1, 1}, cps, true)); }

inline void free_curve(AG_CURVE* crv)
{
    void* p = crv;
    ag_free(&p);
}

inline int ring_size(const AG_XCC_HEADER* hdr)
{
    int n = 0;
    for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
        ++n;
    return n;
}

}  // namespace intersect_test
