// Point and first derivative of a cubic spline and a rational quadratic
// circle, and point and first partials of a bicubic surface and the exact
// rational sphere: the compact forms (pooled evaluators, flat arrays)
// beside the kernel's node-list evaluation (ag_eval, ag_eval_srf) and
// OpenCASCADE's Geom_BSplineCurve::D1 and Geom_BSplineSurface::D1, on the
// same geometry and the same parameters, swept along the domain.
// All on one thread. Clock: wall time.
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_spline.h"
#include "geometry/ag_surface.h"
#include "geometry/compact/compact_spline.h"
#include "geometry/compact/compact_spline_eval.h"
#include "geometry/compact/compact_surface.h"
#include "geometry/compact/compact_surface_eval.h"
#include "ratio_reporter.h"
#include "reference_curves.h"
#include "reference_surfaces.h"

namespace {

// Both counts include the two ends of the domain, so the steps divide by kSamples - 1 and kSide -
// 1. A curve sweep has 1000 parameters; a surface sweep has 64 * 64 = 4096 pairs.
constexpr int kSamples = 1000;
constexpr int kSide = 64;

std::vector<double> curveParameters(const reference_curves::Curve& c)
{
    std::vector<double> t(kSamples);
    // The domain is read off the first and last knot. (b - a) * i is formed in double before the
    // division, so no integer division creeps in: on [0, 20], i = 0 gives 0 and i = 999 gives
    // 19980 / 999 = 20.
    double a = c.knots.front(), b = c.knots.back();
    for (int i = 0; i < kSamples; ++i)
        t[i] = a + (b - a) * i / (kSamples - 1);
    return t;
}

std::vector<double> surfaceParameters(const qmbench_surfaces::Surface& s)
{
    double u0 = s.u.knots.front(), u1 = s.u.knots.back(), v0 = s.v.knots.front(), v1 = s.v.knots.back();
    // Pairs are stored flat as u, v, u, v, with u running fastest. The result holds 8192 doubles,
    // so callers step by 2 and count uv.size() / 2 items.
    std::vector<double> uv;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            uv.insert(uv.end(), {u0 + (u1 - u0) * i / (kSide - 1), v0 + (v1 - v0) * j / (kSide - 1)});
    return uv;
}

// Compares nine doubles, laid out as three vectors of three, with b setting the scale. The 1 + |b|
// term makes the limit absolute near zero and relative for large values: b = 0 allows 1e-9, b = 99
// allows 1e-7.
bool close9(const double* a, const double* b)
{
    for (int i = 0; i < 9; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9 * (1.0 + std::fabs(b[i])))
            return false;
    return true;
}

// The three must compute the same curve before their speeds compare.
bool sameCurve(const reference_curves::Curve& c)
{
    AG_SPLINE* bs = reference_curves::ours(c);
    kyAG::agCompactSpline cs(bs);
    Handle(Geom_BSplineCurve) ref = reference_curves::reference(c);
    bool same = bs != nullptr;
    for (double t : curveParameters(c)) {
        // A curve fills only the first six slots, point and derivative. The rest must start at
        // zero because close9 reads all nine.
        double a[9] = {}, b[9] = {}, r[9] = {};
        gp_Pnt P;
        gp_Vec D;
        cs.evalAt(t, a, a + 3);
        ag_eval_d1(t, bs, b, b + 3);
        ref->D1(t, P, D);
        const double o[9] = {P.X(), P.Y(), P.Z(), D.X(), D.Y(), D.Z(), 0, 0, 0};
        for (int i = 0; i < 9; ++i)
            r[i] = o[i];
        // The compact and node-list results are each held against OpenCASCADE, so the two may
        // differ from each other by up to about twice the tolerance. Once false, same stays false,
        // and the short circuit skips further comparisons while the sweep runs on.
        same = same && close9(a, r) && close9(b, r);
    }
    ag_bs_free(reinterpret_cast<void**>(&bs));
    return same;
}

void curveCompact(benchmark::State& state, const reference_curves::Curve& c)
{
    ag_init();
    // SkipWithError marks the run as failed but does not leave the function. Google Benchmark then
    // gives the loop below no iterations, and control still reaches the free at the end.
    if (!sameCurve(c))
        state.SkipWithError("the libraries disagree");
    // Built anew because sameCurve frees its own spline. Building the spline, the compact form and
    // the parameters stays ahead of the loop, so none of it is timed.
    AG_SPLINE* bs = reference_curves::ours(c);
    kyAG::agCompactSpline cs(bs);
    std::vector<double> ts = curveParameters(c);
    double P[3], D[3], sum = 0;
    for (auto _ : state)
        for (double t : ts) {
            cs.evalAt(t, P, D);
            // One component of the point and one of the derivative go into the sum. With
            // DoNotOptimize after the loop this keeps the evaluations from being dropped as
            // unused. The other two curve loops add the same components, so the overhead matches.
            sum += P[0] + D[1];
        }
    benchmark::DoNotOptimize(sum);
    // An item is one parameter, not one sweep: 10 iterations count as 10000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ts.size()));
    ag_bs_free(reinterpret_cast<void**>(&bs));
}

// Makes no agreement check of its own; curveCompact does that for the same curve. A change to the
// evaluation call here needs the same change in sameCurve, or the check no longer covers what is
// timed.
void curveNodeList(benchmark::State& state, const reference_curves::Curve& c)
{
    ag_init();
    AG_SPLINE* bs = reference_curves::ours(c);
    std::vector<double> ts = curveParameters(c);
    double P[3], D[3], sum = 0;
    for (auto _ : state)
        for (double t : ts) {
            ag_eval_d1(t, bs, P, D);
            sum += P[0] + D[1];
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ts.size()));
    ag_bs_free(reinterpret_cast<void**>(&bs));
}

void curveReference(benchmark::State& state, const reference_curves::Curve& c)
{
    // The handle is reference counted, so this function has no free at the end, unlike the two
    // kernel versions.
    Handle(Geom_BSplineCurve) ref = reference_curves::reference(c);
    std::vector<double> ts = curveParameters(c);
    gp_Pnt P;
    gp_Vec D;
    double sum = 0;
    for (auto _ : state)
        for (double t : ts) {
            ref->D1(t, P, D);
            sum += P.X() + D.Y();
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ts.size()));
}

bool sameSurface(const qmbench_surfaces::Surface& s)
{
    AG_SURFACE* srf = qmbench_surfaces::ours(s);
    kyAG::agCompactSurface cs(srf);
    Handle(Geom_BSplineSurface) ref = qmbench_surfaces::reference(s);
    std::vector<double> uv = surfaceParameters(s);
    bool same = srf != nullptr;
    // Having same in the condition skips the sweep for a null surface and ends it at the first
    // mismatch. That is why the plain assignment at the end of the body cannot overwrite an
    // earlier false.
    for (size_t k = 0; same && k < uv.size(); k += 2) {
        double a[9], b[9];
        // The three outputs sit back to back as point, u partial, v partial. The array r below
        // must keep that order, since close9 compares slot by slot.
        cs.evalAt(uv[k], uv[k + 1], a, a + 3, a + 6);
        ag_srf_eval_d1(uv[k], uv[k + 1], srf, b, b + 3, b + 6);
        gp_Pnt P;
        gp_Vec U, V;
        ref->D1(uv[k], uv[k + 1], P, U, V);
        const double r[9] = {P.X(), P.Y(), P.Z(), U.X(), U.Y(), U.Z(), V.X(), V.Y(), V.Z()};
        same = close9(a, r) && close9(b, r);
    }
    ag_srf_free(reinterpret_cast<void**>(&srf));
    return same;
}

void surfaceCompact(benchmark::State& state, const qmbench_surfaces::Surface& s)
{
    ag_init();
    if (!sameSurface(s))
        state.SkipWithError("the libraries disagree");
    AG_SURFACE* srf = qmbench_surfaces::ours(s);
    kyAG::agCompactSurface cs(srf);
    std::vector<double> uv = surfaceParameters(s);
    double S[3], Su[3], Sv[3], sum = 0;
    for (auto _ : state)
        for (size_t k = 0; k < uv.size(); k += 2) {
            cs.evalAt(uv[k], uv[k + 1], S, Su, Sv);
            sum += S[0] + Su[1] + Sv[2];
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(uv.size() / 2));
    ag_srf_free(reinterpret_cast<void**>(&srf));
}

void surfaceNodeList(benchmark::State& state, const qmbench_surfaces::Surface& s)
{
    ag_init();
    AG_SURFACE* srf = qmbench_surfaces::ours(s);
    std::vector<double> uv = surfaceParameters(s);
    double S[3], Su[3], Sv[3], sum = 0;
    // The pointer table is set up once outside the timed loop, as the arrays do not move. Its
    // order has to match the sum below, which reads S[0], Su[1] and Sv[2] just as surfaceCompact
    // does.
    double* outs[3] = {S, Su, Sv};
    for (auto _ : state)
        for (size_t k = 0; k < uv.size(); k += 2) {
            ag_eval_srf(uv[k], uv[k + 1], srf, 1, 1, outs);
            sum += S[0] + Su[1] + Sv[2];
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(uv.size() / 2));
    ag_srf_free(reinterpret_cast<void**>(&srf));
}

void surfaceReference(benchmark::State& state, const qmbench_surfaces::Surface& s)
{
    Handle(Geom_BSplineSurface) ref = qmbench_surfaces::reference(s);
    std::vector<double> uv = surfaceParameters(s);
    gp_Pnt P;
    gp_Vec U, V;
    double sum = 0;
    for (auto _ : state)
        for (size_t k = 0; k < uv.size(); k += 2) {
            ref->D1(uv[k], uv[k + 1], P, U, V);
            sum += P.X() + U.Y() + V.Z();
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(uv.size() / 2));
}

// BENCHMARK needs a function taking only the State, so these wrappers bind the geometry. The
// temporary curve or surface lives until the call returns, which keeps the reference parameter
// valid, and it is built before the loop starts, outside the timing. All three wrappers of a group
// must name the same geometry, including the 10 passed to bicubic.
void BM_CubicCompact(benchmark::State& s) { curveCompact(s, reference_curves::wavy_cubic()); }
void BM_CubicNodeList(benchmark::State& s) { curveNodeList(s, reference_curves::wavy_cubic()); }
void BM_CubicReference(benchmark::State& s) { curveReference(s, reference_curves::wavy_cubic()); }
void BM_CircleCompact(benchmark::State& s) { curveCompact(s, reference_curves::rational_quadratic()); }
void BM_CircleNodeList(benchmark::State& s) { curveNodeList(s, reference_curves::rational_quadratic()); }
void BM_CircleReference(benchmark::State& s) { curveReference(s, reference_curves::rational_quadratic()); }
void BM_BicubicCompact(benchmark::State& s) { surfaceCompact(s, qmbench_surfaces::bicubic(10)); }
void BM_BicubicNodeList(benchmark::State& s) { surfaceNodeList(s, qmbench_surfaces::bicubic(10)); }
void BM_BicubicReference(benchmark::State& s) { surfaceReference(s, qmbench_surfaces::bicubic(10)); }
void BM_SphereCompact(benchmark::State& s) { surfaceCompact(s, qmbench_surfaces::sphere()); }
void BM_SphereNodeList(benchmark::State& s) { surfaceNodeList(s, qmbench_surfaces::sphere()); }
void BM_SphereReference(benchmark::State& s) { surfaceReference(s, qmbench_surfaces::sphere()); }

BENCHMARK(BM_CubicCompact)->Name("cubic_d1/ours_compact")->UseRealTime();
BENCHMARK(BM_CubicNodeList)->Name("cubic_d1/ours_node_list")->UseRealTime();
BENCHMARK(BM_CubicReference)->Name("cubic_d1/reference")->UseRealTime();
BENCHMARK(BM_CircleCompact)->Name("circle_d1/ours_compact")->UseRealTime();
BENCHMARK(BM_CircleNodeList)->Name("circle_d1/ours_node_list")->UseRealTime();
BENCHMARK(BM_CircleReference)->Name("circle_d1/reference")->UseRealTime();
BENCHMARK(BM_BicubicCompact)->Name("bicubic_d1/ours_compact")->UseRealTime();
BENCHMARK(BM_BicubicNodeList)->Name("bicubic_d1/ours_node_list")->UseRealTime();
BENCHMARK(BM_BicubicReference)->Name("bicubic_d1/reference")->UseRealTime();
BENCHMARK(BM_SphereCompact)->Name("sphere_d1/ours_compact")->UseRealTime();
BENCHMARK(BM_SphereNodeList)->Name("sphere_d1/ours_node_list")->UseRealTime();
BENCHMARK(BM_SphereReference)->Name("sphere_d1/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
