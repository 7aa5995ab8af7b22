// Degree elevation by one of a cubic and of a rational quadratic spline, by
// the kernel and by OpenCASCADE's Geom_BSplineCurve::IncreaseDegree. Before
// timing, both results must hold the same knots, multiplicities, control
// points and weights.
// Both on one thread. Clock: wall time.
#include <Geom_BSplineCurve.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/ag_spline_repr.h"
#include "ratio_reporter.h"
#include "reference_curves.h"

namespace {

using namespace reference_curves;

// Largest difference between the two raised splines over knots, control
// points and weights; infinity when their layouts differ.
double difference(AG_SPLINE* bs, const Handle(Geom_BSplineCurve) & ref)
{
    if (bs->degree != ref->Degree() || bs->spans + bs->degree != ref->NbPoles())
        return HUGE_VAL;
    double worst = 0;
    int i = 1;
    for (AG_CNODE* q = ag_bs_first_node(bs); q; ++i) {
        if (i > ref->NbKnots())
            return HUGE_VAL;
        int m = 0;
        AG_CNODE* r = q;
        for (; r && r->t == q->t; r = r->next)
            ++m;
        int expect = ref->Multiplicity(i) - (i == 1 || i == ref->NbKnots() ? 1 : 0);
        if (m != expect)
            return HUGE_VAL;
        worst = std::fmax(worst, std::fabs(*q->t - ref->Knot(i)));
        q = r;
    }
    i = 1;
    for (AG_CNODE* q = bs->node0; q; q = q->next, ++i) {
        gp_Pnt P = ref->Pole(i);
        worst =
            std::fmax(worst, std::fabs(q->Pw[0] - P.X()) + std::fabs(q->Pw[1] - P.Y()) + std::fabs(q->Pw[2] - P.Z()));
        if (bs->rat)
            worst = std::fmax(worst, std::fabs(q->Pw[3] - ref->Weight(i)));
    }
    return worst;
}

bool agree(const Curve& c)
{
    ag_init();
    AG_SPLINE* bs = ours(c);
    AG_SPLINE* up = ag_bs_raise_degree_1(bs);
    Handle(Geom_BSplineCurve) ref = reference(c);
    ref->IncreaseDegree(c.degree + 1);
    double d = difference(up, ref);
    std::printf("degree %d -> %d, %d control points: largest difference %.3g\n", c.degree, c.degree + 1,
                up->spans + up->degree, d);
    ag_free(&up);
    ag_free(&bs);
    return d <= 1e-12;
}

void run_ours(benchmark::State& state, const Curve& c)
{
    static bool checked[2];  // the body runs more than once; compare once per curve
    if (!checked[c.rational] && !agree(c))
        state.SkipWithError("the two libraries disagree");
    checked[c.rational] = true;
    AG_SPLINE* bs = ours(c);
    for (auto _ : state) {
        AG_SPLINE* up = ag_bs_raise_degree_1(bs);
        benchmark::DoNotOptimize(up);
        ag_free(&up);
    }
    ag_free(&bs);
}

void run_reference(benchmark::State& state, const Curve& c)
{
    Handle(Geom_BSplineCurve) curve = reference(c);
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
        copy->IncreaseDegree(c.degree + 1);
        benchmark::DoNotOptimize(copy.get());
    }
}

void BM_RaiseCubic_ours(benchmark::State& s) { run_ours(s, wavy_cubic(5)); }
void BM_RaiseCubic_reference(benchmark::State& s) { run_reference(s, wavy_cubic(5)); }
void BM_RaiseRationalQuadratic_ours(benchmark::State& s) { run_ours(s, rational_quadratic()); }
void BM_RaiseRationalQuadratic_reference(benchmark::State& s) { run_reference(s, rational_quadratic()); }

BENCHMARK(BM_RaiseCubic_ours)->Name("raise_cubic/ours")->UseRealTime();
BENCHMARK(BM_RaiseCubic_reference)->Name("raise_cubic/reference")->UseRealTime();
BENCHMARK(BM_RaiseRationalQuadratic_ours)->Name("raise_rational_quadratic/ours")->UseRealTime();
BENCHMARK(BM_RaiseRationalQuadratic_reference)->Name("raise_rational_quadratic/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
