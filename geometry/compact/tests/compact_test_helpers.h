// Builders shared by the compact-form tests: random splines and surfaces of
// the kernel, and a comparison of evaluated vectors.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"

namespace compact_test {

// Knots of a node list (spans + 2p − 1 values) with random gaps and, when
// asked, one interior knot repeated up to the degree.
inline std::vector<double> randomKnots(std::mt19937& rng, int p, int n, bool repeat)
{
    std::uniform_real_distribution<double> gap(0.2, 1.5), start(-2.0, 2.0);
    std::vector<double> k(n + 2 * p - 1);
    double t = start(rng);
    for (double& v : k) {
        v = t;
        t += gap(rng);
    }
    if (repeat && n > 2) {
        int at = p - 1 + n / 2;
        for (int m = 1; m < p && at + m < p - 1 + n; ++m)
            k[at + m] = k[at];
        std::sort(k.begin(), k.end());
    }
    return k;
}

// A spline of the given shape with random control points; rational splines
// store (x, w) with weights in [0.3, 3].
inline AG_SPLINE* randomSpline(std::mt19937& rng, int p, int n, int dim, bool rational, bool repeat = false)
{
    std::vector<double> knots = randomKnots(rng, p, n, repeat);
    std::uniform_real_distribution<double> coord(-2.0, 2.0), weight(0.3, 3.0);
    int h = dim + (rational ? 1 : 0);
    std::vector<double> cps(static_cast<size_t>(n + p) * h);
    for (int j = 0; j < n + p; ++j) {
        for (int c = 0; c < dim; ++c)
            cps[j * h + c] = coord(rng);
        if (rational)
            cps[j * h + dim] = weight(rng);
    }
    int err = 0;
    return ag_bs_build(p, n, knots.data(), 0, cps.data(), dim, rational ? 1 : 0, &err);
}

// |a − b| within tol relative to the larger of 1, the vector's size and
// `scale` (the size of the whole evaluation, whose rounding a small
// derivative inherits).
inline ::testing::AssertionResult closeVectors(const double* a, const double* b, int dim, double tol,
                                               double scale = 1.0)
{
    for (int c = 0; c < dim; ++c)
        scale = std::max({scale, std::fabs(a[c]), std::fabs(b[c])});
    for (int c = 0; c < dim; ++c)
        if (!(std::fabs(a[c] - b[c]) <= tol * scale))
            return ::testing::AssertionFailure() << "coordinate " << c << ": " << a[c] << " vs " << b[c]
                                                 << " (difference " << std::fabs(a[c] - b[c]) / scale << ")";
    return ::testing::AssertionSuccess();
}

// The largest coordinate of a set of evaluated vectors.
inline double largest(const std::vector<double>& values)
{
    double m = 0.0;
    for (double v : values)
        m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace compact_test
