// Point and first partials of a bicubic surface of 10 x 10 spans and of the
// exact rational sphere, evaluated by the kernel (ag_srf_eval_d1) and by
// OpenCASCADE's Geom_BSplineSurface::D1 on the same surfaces and the same
// parameters: once swept row by row, as a mesher or a renderer walks a
// surface, and once in a shuffled order, as a search or a hit test asks.
// Both on one thread. Clock: wall time.
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface.h"
#include "ratio_reporter.h"
#include "reference_surfaces.h"

namespace {

using namespace qmbench_surfaces;

constexpr int kSide = 64;  // kSide x kSide parameter pairs per pass

// Row by row over the domain, ends included; shuffled with a fixed seed.
std::vector<double> parameters(const Surface& s, bool shuffled)
{
    double u0 = s.u.knots.front(), u1 = s.u.knots.back(), v0 = s.v.knots.front(), v1 = s.v.knots.back();
    std::vector<double> uv;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            uv.insert(uv.end(), {u0 + (u1 - u0) * i / (kSide - 1), v0 + (v1 - v0) * j / (kSide - 1)});
    if (shuffled) {
        std::vector<int> order(kSide * kSide);
        for (int k = 0; k < kSide * kSide; ++k)
            order[k] = k;
        std::shuffle(order.begin(), order.end(), std::mt19937(12345));
        std::vector<double> out;
        for (int k : order)
            out.insert(out.end(), {uv[2 * k], uv[2 * k + 1]});
        uv = out;
    }
    return uv;
}

// Both libraries must compute the same surface before their speeds compare.
bool same_values(AG_SURFACE* srf, const Handle(Geom_BSplineSurface) & ref, const std::vector<double>& uv)
{
    for (size_t k = 0; k < uv.size(); k += 2) {
        double S[3], Su[3], Sv[3];
        gp_Pnt P;
        gp_Vec U, V;
        if (ag_srf_eval_d1(uv[k], uv[k + 1], srf, S, Su, Sv) < 0)
            return false;
        ref->D1(uv[k], uv[k + 1], P, U, V);
        const double ours[9] = {S[0], S[1], S[2], Su[0], Su[1], Su[2], Sv[0], Sv[1], Sv[2]};
        const double theirs[9] = {P.X(), P.Y(), P.Z(), U.X(), U.Y(), U.Z(), V.X(), V.Y(), V.Z()};
        for (int i = 0; i < 9; ++i)
            if (std::fabs(ours[i] - theirs[i]) > 1e-9 * (1.0 + std::fabs(theirs[i])))
                return false;
    }
    return true;
}

void run_ours(benchmark::State& state, const Surface& s, bool shuffled)
{
    ag_init();
    AG_SURFACE* srf = ours(s);
    std::vector<double> uv = parameters(s, shuffled);
    if (!srf || !same_values(srf, reference(s), uv))
        state.SkipWithError("the two libraries disagree");
    double S[3], Su[3], Sv[3], sum = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < uv.size(); k += 2) {
            ag_srf_eval_d1(uv[k], uv[k + 1], srf, S, Su, Sv);
            sum += S[0] + Su[1] + Sv[2];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * (int64_t)(uv.size() / 2));
    ag_free(&srf);
}

void run_reference(benchmark::State& state, const Surface& s, bool shuffled)
{
    Handle(Geom_BSplineSurface) ref = reference(s);
    std::vector<double> uv = parameters(s, shuffled);
    gp_Pnt P;
    gp_Vec U, V;
    double sum = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < uv.size(); k += 2) {
            ref->D1(uv[k], uv[k + 1], P, U, V);
            sum += P.X() + U.Y() + V.Z();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * (int64_t)(uv.size() / 2));
}

void BM_BicubicSequential_ours(benchmark::State& s) { run_ours(s, bicubic(10), false); }
void BM_BicubicSequential_reference(benchmark::State& s) { run_reference(s, bicubic(10), false); }
void BM_BicubicRandom_ours(benchmark::State& s) { run_ours(s, bicubic(10), true); }
void BM_BicubicRandom_reference(benchmark::State& s) { run_reference(s, bicubic(10), true); }
void BM_SphereSequential_ours(benchmark::State& s) { run_ours(s, sphere(), false); }
void BM_SphereSequential_reference(benchmark::State& s) { run_reference(s, sphere(), false); }
void BM_SphereRandom_ours(benchmark::State& s) { run_ours(s, sphere(), true); }
void BM_SphereRandom_reference(benchmark::State& s) { run_reference(s, sphere(), true); }

BENCHMARK(BM_BicubicSequential_ours)->Name("bicubic_d1_sequential/ours")->UseRealTime();
BENCHMARK(BM_BicubicSequential_reference)->Name("bicubic_d1_sequential/reference")->UseRealTime();
BENCHMARK(BM_BicubicRandom_ours)->Name("bicubic_d1_random/ours")->UseRealTime();
BENCHMARK(BM_BicubicRandom_reference)->Name("bicubic_d1_random/reference")->UseRealTime();
BENCHMARK(BM_SphereSequential_ours)->Name("sphere_d1_sequential/ours")->UseRealTime();
BENCHMARK(BM_SphereSequential_reference)->Name("sphere_d1_sequential/reference")->UseRealTime();
BENCHMARK(BM_SphereRandom_ours)->Name("sphere_d1_random/ours")->UseRealTime();
BENCHMARK(BM_SphereRandom_reference)->Name("sphere_d1_random/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
