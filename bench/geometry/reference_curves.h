// Test curves in the reference library's terms (distinct knots with
// multiplicities, control points in space, weights) and their conversion
// to a kernel spline and to an OpenCASCADE B-spline curve, so that the
// benchmarks run both libraries on the same curve.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"

namespace reference_curves {

struct Curve {
    int degree = 0;
    std::vector<double> knots;
    std::vector<int> mults;
    std::vector<double> points;  // x, y, z per control point
    std::vector<double> weights;
    bool rational = false;
};

// A clamped cubic of 24 spans winding through space; with double_every > 0
// every knot at a multiple of it is double.
inline Curve wavy_cubic(int double_every = 0)
{
    Curve c;
    c.degree = 3;
    const int spans = 24;
    int count = -(c.degree + 1);
    for (int i = 0; i <= spans; ++i) {
        c.knots.push_back(i + 0.3 * std::sin(i * 1.7) * (i > 0 && i < spans));
        c.mults.push_back(i == 0 || i == spans ? 4 : (double_every && i % double_every == 0 ? 2 : 1));
        count += c.mults.back();
    }
    for (int i = 0; i < count; ++i) {
        c.points.insert(c.points.end(), {std::cos(i * 0.5) * (3 + i % 4), std::sin(i * 0.5) * 3, 0.1 * i});
        c.weights.push_back(1.0);
    }
    return c;
}

// The unit circle as a rational quadratic of four quarter arcs.
inline Curve rational_quadratic()
{
    Curve c;
    c.degree = 2;
    c.rational = true;
    c.knots = {0, 1, 2, 3, 4};
    c.mults = {3, 2, 2, 2, 3};
    const double w = std::sqrt(0.5);
    double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    for (int i = 0; i < 9; ++i) {
        c.points.insert(c.points.end(), {xy[i][0], xy[i][1], 0.0});
        c.weights.push_back(i % 2 ? w : 1.0);
    }
    return c;
}

inline AG_SPLINE* ours(const Curve& c)
{
    std::vector<double> knots;  // the kernel drops the first and last knot
    for (size_t i = 0; i < c.knots.size(); ++i)
        for (int m = 0; m < c.mults[i]; ++m)
            knots.push_back(c.knots[i]);
    knots.erase(knots.begin());
    knots.pop_back();
    std::vector<double> cps;
    for (size_t i = 0; i < c.weights.size(); ++i) {
        cps.insert(cps.end(), c.points.begin() + 3 * i, c.points.begin() + 3 * i + 3);
        if (c.rational)
            cps.push_back(c.weights[i]);
    }
    int spans = (int)c.weights.size() - c.degree, err = 0;
    return ag_bs_build(c.degree, spans, knots.data(), 0, cps.data(), 3, c.rational, &err);
}

inline Handle(Geom_BSplineCurve) reference(const Curve& c)
{
    int n = (int)c.weights.size(), k = (int)c.knots.size();
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n), knots(1, k);
    TColStd_Array1OfInteger mults(1, k);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, gp_Pnt(c.points[3 * i], c.points[3 * i + 1], c.points[3 * i + 2]));
        weights.SetValue(i + 1, c.weights[i]);
    }
    for (int i = 0; i < k; ++i) {
        knots.SetValue(i + 1, c.knots[i]);
        mults.SetValue(i + 1, c.mults[i]);
    }
    if (c.rational)
        return new Geom_BSplineCurve(poles, weights, knots, mults, c.degree);
    return new Geom_BSplineCurve(poles, knots, mults, c.degree);
}

}  // namespace reference_curves
