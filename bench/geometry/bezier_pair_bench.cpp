// Bezier-pair intersections per second beside OpenCASCADE's planar curve
// intersection, on the same random cubic and rational quadratic pairs.
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <random>
#include <vector>

#include "geometry/curve_curve/ag_cci.h"
#include "ratio_reporter.h"

namespace {

// Intersects 200 pairs of random planar Bezier curves with the program's own routine and with
// OpenCASCADE. spans() generates neutral control data, which ours() and theirs() convert to each
// library's curve type before the clock starts. Seeds 1 and 2 give the two sides of the pairs, and
// both benchmarks use the same seeds, hence the same curves.
constexpr int kPairs = 200;

struct Span {
    // Flat triples, 3 * (degree + 1) values in all: 12 for a cubic, 9 for a quadratic.
    std::vector<double> xyw;  // x, y, w per control point
    int degree;
};

std::vector<Span> spans(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1), w(0.3, 3.0);
    std::vector<Span> out;
    for (int i = 0; i < kPairs; ++i) {
        // Even indices are cubic and odd ones quadratic in either set, so a pair always joins
        // curves of equal degree.
        int degree = i % 2 ? 2 : 3;
        Span s{{}, degree};
        for (int k = 0; k <= degree; ++k) {
            s.xyw.push_back(u(rng));
            s.xyw.push_back(u(rng));
            // Only the middle point of a quadratic gets a random weight, from 0.3 to 3; cubics
            // keep weight 1 throughout and are not rational.
            s.xyw.push_back(degree == 2 && k == 1 ? w(rng) : 1.0);
        }
        out.push_back(s);
    }
    return out;
}

AG_SPLINE* ours(const Span& s)
{
    // A single Bezier span as a B-spline: degree zeros followed by degree ones, so 0 0 0 1 1 1 for
    // a cubic.
    std::vector<double> knots(2 * s.degree, 0.0);
    for (int i = 0; i < s.degree; ++i)
        knots[s.degree + i] = 1;
    int err = 0;
    return ag_bs_build(s.degree, 1, knots.data(), 3, s.xyw.data(), 2, s.degree == 2, &err);
}

Handle(Geom2d_BezierCurve) theirs(const Span& s)
{
    int n = s.degree + 1;
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        // OpenCASCADE arrays here are numbered from 1, the triples from 0.
        poles.SetValue(i + 1, gp_Pnt2d(s.xyw[3 * i], s.xyw[3 * i + 1]));
        weights.SetValue(i + 1, s.xyw[3 * i + 2]);
    }
    return new Geom2d_BezierCurve(poles, weights);
}

void pairs_ours(benchmark::State& state)
{
    // Comes before the first spline is built.
    ag_init();
    std::vector<AG_SPLINE*> a, b;
    for (const Span& s : spans(1))
        a.push_back(ours(s));
    for (const Span& s : spans(2))
        b.push_back(ours(s));
    long found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            AG_BS_SPAN A{a[i], a[i]->node0, 0, nullptr}, B{b[i], b[i]->node0, 0, nullptr};
            AG_XCC_PT_LIST result{nullptr, nullptr, nullptr};
            int status = 0;
            ag_cci_bezier_pair(&A, &B, &result, 2, &status);
            // The points form a ring whose last node links back to the first, so the walk stops
            // there instead of at a null link. A lone point links to itself and counts once; an
            // empty result is skipped.
            for (AG_XCC_PT* p = result.pt0; p; p = p->next == result.pt0 ? nullptr : p->next)
                ++found;
            // The ring belongs to this pair's result and is released before the next pair starts
            // with an empty list.
            ag_xcc_pt_ring_free(&result.pt0);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
    for (AG_SPLINE* s : a)
        ag_bs_free((void**)&s);
    for (AG_SPLINE* s : b)
        ag_bs_free((void**)&s);
}

void pairs_reference(benchmark::State& state)
{
    std::vector<Handle(Geom2d_BezierCurve)> a, b;
    for (const Span& s : spans(1))
        a.push_back(theirs(s));
    for (const Span& s : spans(2))
        b.push_back(theirs(s));
    long found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            // The last argument is the intersection tolerance. The constructor does the whole
            // computation, and NbPoints() only reads the number of points found.
            Geom2dAPI_InterCurveCurve inter(a[i], b[i], 1e-9);
            found += inter.NbPoints();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

BENCHMARK(pairs_ours)->Name("bezier_pair/ours")->UseRealTime();
BENCHMARK(pairs_reference)->Name("bezier_pair/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
