// Points and first derivatives of a cubic and of a rational quadratic
// spline, evaluated by the kernel and by OpenCASCADE's Geom_BSplineCurve on
// the same curves and the same parameters, swept along the domain as a
// shape outline is.
// Both on one thread. Clock: wall time.
#include <Geom_BSplineCurve.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "ratio_reporter.h"
#include "reference_curves.h"

namespace {

using namespace reference_curves;

constexpr int kSamples = 1000;

std::vector<double> parameters(const Curve& c)
{
    std::vector<double> t(kSamples);
    double a = c.knots.front(), b = c.knots.back();
    for (int i = 0; i < kSamples; ++i)
        t[i] = a + (b - a) * i / (kSamples - 1);
    return t;
}

// Both libraries must compute the same curve before their speeds compare.
bool same_values(AG_SPLINE* bs, const Curve& c)
{
    Handle(Geom_BSplineCurve) curve = reference(c);
    gp_Pnt Q;
    gp_Vec E;
    double P[3], D[3];
    for (double t : parameters(c)) {
        ag_eval_d1(t, bs, P, D);
        curve->D1(t, Q, E);
        double d = std::fabs(P[0] - Q.X()) + std::fabs(P[1] - Q.Y()) + std::fabs(P[2] - Q.Z()) +
                   std::fabs(D[0] - E.X()) + std::fabs(D[1] - E.Y()) + std::fabs(D[2] - E.Z());
        if (d > 1e-9)
            return false;
    }
    return true;
}

void run_ours(benchmark::State& state, const Curve& c)
{
    ag_init();
    AG_SPLINE* bs = ours(c);
    std::vector<double> ts = parameters(c);
    if (!same_values(bs, c))
        state.SkipWithError("the two libraries disagree");
    double P[3], D[3], sum = 0;
    for (auto _ : state) {
        for (double t : ts) {
            ag_eval_d1(t, bs, P, D);
            sum += P[0] + D[1];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSamples);
    ag_free(&bs);
}

void run_reference(benchmark::State& state, const Curve& c)
{
    Handle(Geom_BSplineCurve) curve = reference(c);
    std::vector<double> ts = parameters(c);
    gp_Pnt P;
    gp_Vec D;
    double sum = 0;
    for (auto _ : state) {
        for (double t : ts) {
            curve->D1(t, P, D);
            sum += P.X() + D.Y();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_CubicPointAndTangent_ours(benchmark::State& s) { run_ours(s, wavy_cubic()); }
void BM_CubicPointAndTangent_reference(benchmark::State& s) { run_reference(s, wavy_cubic()); }
void BM_RationalQuadraticPointAndTangent_ours(benchmark::State& s) { run_ours(s, rational_quadratic()); }
void BM_RationalQuadraticPointAndTangent_reference(benchmark::State& s) { run_reference(s, rational_quadratic()); }

BENCHMARK(BM_CubicPointAndTangent_ours)->Name("cubic_d1/ours")->UseRealTime();
BENCHMARK(BM_CubicPointAndTangent_reference)->Name("cubic_d1/reference")->UseRealTime();
BENCHMARK(BM_RationalQuadraticPointAndTangent_ours)->Name("rational_quadratic_d1/ours")->UseRealTime();
BENCHMARK(BM_RationalQuadraticPointAndTangent_reference)->Name("rational_quadratic_d1/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
