// Builders and references for the curve tests: random cubic splines, the
// quarter circle, and the closest parameter by dense sampling and Newton.
#pragma once

#include <random>

#include "geometry/ag_curve.h"
#include "geometry/tests/curves/spline_helpers.h"

namespace curve_test {

using spline_test::Points;

// A clamped cubic of `spans` uniform spans on [0, spans] with control points
// drawn in the unit box.
inline AG_SPLINE* random_cubic(std::mt19937& rng, int spans, int dim)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> knots = {0, 0};
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    knots.push_back(spans);
    knots.push_back(spans);
    Points cps(spans + 3, std::vector<double>(dim));
    for (auto& p : cps)
        for (double& x : p)
            x = u(rng);
    return spline_test::make(3, knots, cps);
}

// The quarter of the unit circle from (1, 0) to (0, 1), marked as a circle.
inline AG_SPLINE* quarter_circle()
{
    const double w = std::sqrt(0.5);
    AG_SPLINE* bs = spline_test::make(2, {0, 0, 1, 1}, {{1, 0, 1}, {1, 1, w}, {0, 1, 1}}, true);
    bs->ctype = AG_CIRCLE;
    return bs;
}

inline double dist2(void* ob, double t, const double* P)
{
    auto X = spline_test::point(ob, t);
    double d = 0;
    for (size_t i = 0; i < X.size(); ++i)
        d += (X[i] - P[i]) * (X[i] - P[i]);
    return d;
}

struct Closest {
    double t, d2, runner_up;  // best parameter, its squared distance, next local minimum
};

// Dense sampling over the domain, then Newton polishing of the squared
// distance at every sampled local minimum; the best polished one wins.
inline Closest reference_closest(void* ob, const double* P, int samples)
{
    auto d = spline_test::domain(ob);
    int dim = ag_dim(ob);
    std::vector<double> f(samples + 1);
    for (int i = 0; i <= samples; ++i)
        f[i] = dist2(ob, d[0] + (d[1] - d[0]) * i / samples, P);
    std::vector<std::pair<double, double>> minima;
    for (int i = 0; i <= samples; ++i) {
        bool left = i == 0 || f[i] <= f[i - 1], right = i == samples || f[i] <= f[i + 1];
        if (!left || !right)
            continue;
        double t = d[0] + (d[1] - d[0]) * i / samples;
        for (int it = 0; it < 50; ++it) {
            std::vector<double> X(dim), D1(dim), D2(dim);
            ag_eval_d2(t, ob, X.data(), D1.data(), D2.data());
            double g = 0, h = 0;
            for (int k = 0; k < dim; ++k) {
                g += (X[k] - P[k]) * D1[k];
                h += D1[k] * D1[k] + (X[k] - P[k]) * D2[k];
            }
            if (h <= 0)
                break;
            double next = std::clamp(t - g / h, d[0], d[1]);
            if (std::fabs(next - t) < 1e-15)
                break;
            t = next;
        }
        minima.emplace_back(dist2(ob, t, P), t);
    }
    std::sort(minima.begin(), minima.end());
    Closest c{minima[0].second, minima[0].first, 1e300};
    for (size_t i = 1; i < minima.size(); ++i)
        if (std::fabs(minima[i].second - c.t) > 1e-6) {
            c.runner_up = minima[i].first;
            break;
        }
    return c;
}

}  // namespace curve_test
