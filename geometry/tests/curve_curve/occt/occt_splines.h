// Random clamped splines described once and built both as the kernel's
// splines and as OpenCASCADE's B-spline curves (planar and in space), for
// the curve intersection tests and benchmarks beside OpenCASCADE.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <random>
#include <type_traits>
#include <vector>

#include "geometry/ag_spline.h"

namespace occt_splines {

// A clamped spline: degree, the interior knots (repeated for multiplicity)
// on [0, 1], control points of dim coordinates and their weights.
struct Spline {
    // The arrays must fit together: P and w each hold degree + 1 + inner.size() entries, and inner
    // is in ascending order with equal knots side by side.
    int degree;
    std::vector<double> inner;
    std::vector<std::vector<double>> P;
    std::vector<double> w;
    bool rational() const
    {
        // The comparison with 1.0 is exact, so weights that are all equal to another value still
        // count as rational.
        for (double x : w)
            if (x != 1.0)
                return true;
        return false;
    }
};

inline AG_SPLINE* ours(const Spline& s)
{
    // End knots are repeated degree times here. A cubic with inner knot 0.5 gives 0 0 0 0.5 1 1 1.
    std::vector<double> knots(s.degree, 0.0), flat;
    knots.insert(knots.end(), s.inner.begin(), s.inner.end());
    knots.insert(knots.end(), s.degree, 1.0);
    int dim = (int)s.P[0].size();
    for (size_t i = 0; i < s.P.size(); ++i) {
        flat.insert(flat.end(), s.P[i].begin(), s.P[i].end());
        if (s.rational())
            flat.push_back(s.w[i]);
    }
    // Zero-length spans count too: a cubic with inner knots 0.3, 0.6, 0.6 has 7 points and so 4
    // spans.
    int spans = (int)s.P.size() - s.degree, err = 0;
    AG_SPLINE* bs = ag_bs_build(s.degree, spans, knots.data(), 0, flat.data(), dim, s.rational(), &err);
    return bs;
}

// OpenCASCADE's knots with multiplicities.
inline void occt_knots(const Spline& s, std::vector<double>& k, std::vector<int>& m)
{
    // The ends have multiplicity degree + 1 here, one more than in ours. For a cubic with 0.3,
    // 0.6, 0.6 the knots are 0, 0.3, 0.6, 1 with multiplicities 4, 1, 2, 4, whose sum 11 is the 7
    // poles plus degree + 1.
    k = {0.0};
    m = {s.degree + 1};
    for (double x : s.inner) {
        // Only the last knot is compared, so repeats must be adjacent and exactly equal.
        if (x == k.back()) {
            ++m.back();
        } else {
            k.push_back(x);
            m.push_back(1);
        }
    }
    k.push_back(1.0);
    m.push_back(s.degree + 1);
}

// Pnt decides how many coordinates are read, and must match the point type that Poles holds.
template <class Curve, class Poles, class Pnt>
Handle(Curve) theirs_of(const Spline& s)
{
    std::vector<double> k;
    std::vector<int> m;
    occt_knots(s, k, m);
    int n = (int)s.P.size();
    Poles poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        // The choice is made at compile time because gp_Pnt2d has no constructor from three
        // coordinates.
        if constexpr (std::is_same_v<Pnt, gp_Pnt2d>)
            poles.SetValue(i + 1, Pnt(s.P[i][0], s.P[i][1]));
        else
            poles.SetValue(i + 1, Pnt(s.P[i][0], s.P[i][1], s.P[i][2]));
        weights.SetValue(i + 1, s.w[i]);
    }
    TColStd_Array1OfReal knots(1, (int)k.size());
    TColStd_Array1OfInteger mults(1, (int)k.size());
    for (size_t i = 0; i < k.size(); ++i) {
        knots.SetValue((int)i + 1, k[i]);
        mults.SetValue((int)i + 1, m[i]);
    }
    return new Curve(poles, weights, knots, mults, s.degree);
}

inline Handle(Geom2d_BSplineCurve) theirs2d(const Spline& s)
{
    return theirs_of<Geom2d_BSplineCurve, TColgp_Array1OfPnt2d, gp_Pnt2d>(s);
}
// Reads three coordinates per point, so s must have been made with dim 3.
inline Handle(Geom_BSplineCurve) theirs3d(const Spline& s)
{
    return theirs_of<Geom_BSplineCurve, TColgp_Array1OfPnt, gp_Pnt>(s);
}

inline std::vector<double> random_pt(std::mt19937& rng, int dim)
{
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> P(dim);
    for (double& x : P)
        x = u(rng);
    return P;
}

inline Spline random_spline(std::mt19937& rng, int degree, std::vector<double> inner, bool rational, int dim = 2)
{
    std::uniform_real_distribution<double> w(0.4, 2.5);
    Spline s{degree, inner, {}, {}};
    // One control point more than the degree, plus one per interior knot, counting repeats.
    int n = degree + 1 + (int)inner.size();
    for (int i = 0; i < n; ++i) {
        s.P.push_back(random_pt(rng, dim));
        // End weights stay 1; only interior ones are drawn, and none when rational is false.
        s.w.push_back(rational && i > 0 && i < n - 1 ? w(rng) : 1.0);
    }
    return s;
}

}  // namespace occt_splines
