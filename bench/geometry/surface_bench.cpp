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

namespace {

// One direction in the reference library's terms: distinct knots with
// multiplicities (degree + 1 at the ends).
struct Direction {
    int degree;
    std::vector<double> knots;
    std::vector<int> mults;
    int poles() const
    {
        int n = 0;
        for (int m : mults)
            n += m;
        return n - degree - 1;
    }
    // The kernel's list: every value with its multiplicity, the ends once
    // less.
    std::vector<double> flat() const
    {
        std::vector<double> out;
        for (size_t i = 0; i < knots.size(); ++i)
            out.insert(out.end(), mults[i], knots[i]);
        return std::vector<double>(out.begin() + 1, out.end() - 1);
    }
};

// Control points row by row (u fastest), with a weight each when rational.
struct Surface {
    Direction u, v;
    bool rational;
    std::vector<double> points;
};

Surface bicubic()
{
    Surface s{{3, {}, {}}, {3, {}, {}}, false, {}};
    for (Direction* d : {&s.u, &s.v})
        for (int k = 0; k <= 10; ++k) {
            d->knots.push_back(k);
            d->mults.push_back(k == 0 || k == 10 ? 4 : 1);
        }
    for (int j = 0; j < s.v.poles(); ++j)
        for (int i = 0; i < s.u.poles(); ++i)
            s.points.insert(s.points.end(), {double(i), double(j), std::sin(0.7 * i) * std::cos(0.5 * j)});
    return s;
}

// The quadratic rational circle swept by the half circle of the profile.
Surface sphere()
{
    const double h = std::sqrt(0.5);
    const double circle[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    const double cw[9] = {1, h, 1, h, 1, h, 1, h, 1};
    const double rho[5] = {0, 1, 1, 1, 0}, z[5] = {-1, -1, 0, 1, 1}, pw[5] = {1, h, 1, h, 1};
    Surface s{{2, {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3}}, {2, {0, 1, 2}, {3, 2, 3}}, true, {}};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 9; ++i)
            s.points.insert(s.points.end(), {rho[j] * circle[i][0], rho[j] * circle[i][1], z[j], cw[i] * pw[j]});
    return s;
}

AG_SURFACE* ours(const Surface& s)
{
    std::vector<double> fu = s.u.flat(), fv = s.v.flat();
    int err = 0;
    return ag_srf_build(s.u.degree, (int)fu.size() - 2 * s.u.degree + 1, fu.data(), s.v.degree,
                        (int)fv.size() - 2 * s.v.degree + 1, fv.data(), 0, 0, s.points.data(), 3, s.rational ? 1 : 0,
                        &err);
}

Handle(Geom_BSplineSurface) reference(const Surface& s)
{
    int nu = s.u.poles(), nv = s.v.poles(), c = s.rational ? 4 : 3;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const double* p = &s.points[(size_t)(j * nu + i) * c];
            poles(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
            weights(i + 1, j + 1) = s.rational ? p[3] : 1.0;
        }
    auto reals = [](const std::vector<double>& a) {
        TColStd_Array1OfReal out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    auto ints = [](const std::vector<int>& a) {
        TColStd_Array1OfInteger out(1, (int)a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out((int)i + 1) = a[i];
        return out;
    };
    TColStd_Array1OfReal uk = reals(s.u.knots), vk = reals(s.v.knots);
    TColStd_Array1OfInteger um = ints(s.u.mults), vm = ints(s.v.mults);
    if (s.rational)
        return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.u.degree, s.v.degree);
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, s.u.degree, s.v.degree);
}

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

void BM_BicubicSequential_ours(benchmark::State& s) { run_ours(s, bicubic(), false); }
void BM_BicubicSequential_reference(benchmark::State& s) { run_reference(s, bicubic(), false); }
void BM_BicubicRandom_ours(benchmark::State& s) { run_ours(s, bicubic(), true); }
void BM_BicubicRandom_reference(benchmark::State& s) { run_reference(s, bicubic(), true); }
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
