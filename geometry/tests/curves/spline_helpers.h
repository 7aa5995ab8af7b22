// Small builders and samplers for the spline tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "geometry/tests/kernel_fixture.h"

namespace spline_test {

using Points = std::vector<std::vector<double>>;

// A spline from the kernel's knot form (no first and last knot) and rows of
// control points, (x, w) when rational.
inline AG_SPLINE* make(int degree, const std::vector<double>& knots, const Points& cps, bool rational = false)
{
    int dim = (int)cps[0].size() - (rational ? 1 : 0);
    std::vector<double> flat;
    for (const auto& row : cps)
        flat.insert(flat.end(), row.begin(), row.end());
    int spans = (int)cps.size() - degree;
    int err = 0;
    AG_SPLINE* bs = ag_bs_build(degree, spans, knots.data(), 0, flat.data(), dim, rational, &err);
    EXPECT_EQ(err, 0);
    return bs;
}

// The unit circle as one rational quadratic of four quarter arcs.
inline AG_SPLINE* unit_circle()
{
    const double w = std::sqrt(0.5);
    AG_SPLINE* bs =
        make(2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4},
             {{1, 0, 1}, {1, 1, w}, {0, 1, 1}, {-1, 1, w}, {-1, 0, 1}, {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}},
             true);
    bs->form = 1;
    return bs;
}

// A planar cubic with three simple interior knots.
inline AG_SPLINE* cubic()
{
    return make(3, {0, 0, 0, 0.7, 1.5, 2.2, 3, 3, 3}, {{0, 0}, {1, 2}, {2, 2.5}, {3.5, 1}, {4, -1}, {5.5, 0}, {6, 2}});
}

// A quintic in space with two simple interior knots.
inline AG_SPLINE* quintic()
{
    std::vector<double> knots = {0, 0, 0, 0, 0, 1, 2.5, 3, 3, 3, 3, 3};
    Points cps;
    for (int i = 0; i < 8; ++i)
        cps.push_back({std::cos(i * 0.7) * (1 + i), std::sin(i * 0.9), i * 0.3});
    return make(5, knots, cps);
}

// A uniform periodic cubic: the last three control points repeat the first.
inline AG_SPLINE* periodic_cubic()
{
    AG_SPLINE* bs = ag_bs_alloc_knots(2, nullptr, nullptr, 0, 3, 5, 0, 2, 1);
    double base[5][2] = {{0, 0}, {2, -1}, {3, 1}, {1.5, 3}, {-1, 1.5}};
    int k = 0;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++k)
        ag_v_copy(base[k % 5], q->Pw, 2);
    return bs;
}

inline std::vector<double> point(void* ob, double t, int side = 1)
{
    std::vector<double> p(ag_dim(ob));
    double* out[1] = {p.data()};
    EXPECT_GE(ag_eval(t, ob, side, 0, out), 0);
    return p;
}

inline double dist(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// Largest coordinate difference of two curves sampled at n parameters of
// [t0, t1]; `map` turns a parameter of the first into one of the second.
template <class Map>
double max_difference(void* a, void* b, double t0, double t1, int n, Map map)
{
    double worst = 0;
    for (int i = 0; i <= n; ++i) {
        double t = t0 + (t1 - t0) * i / n;
        worst = std::max(worst, dist(point(a, t), point(b, map(t))));
    }
    return worst;
}

inline double max_difference(void* a, void* b, double t0, double t1, int n)
{
    return max_difference(a, b, t0, t1, n, [](double t) { return t; });
}

inline std::vector<double> domain(void* ob)
{
    std::vector<double> d(2);
    EXPECT_EQ(ag_domain(ob, d.data()), 0);
    return d;
}

inline std::vector<double> knot_values(const AG_SPLINE* bs)
{
    std::vector<double> k;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; q = q->next)
        k.push_back(*q->t);
    return k;
}

}  // namespace spline_test
