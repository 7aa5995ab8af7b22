// Closest point of 10^4 points near a bicubic surface of 8 x 8 spans and
// near the exact rational sphere: the kernel's global search
// (ag_srf_closest_param) beside OpenCASCADE's GeomAPI_ProjectPointOnSurf,
// initialised once per surface and then asked point by point. Before timing,
// every answer of ours is checked to be no farther than the reference's
// nearest foot. One thread. Clock: wall time.
#include <GeomAPI_ProjectPointOnSurf.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_surface_closest.h"
#include "ratio_reporter.h"
#include "reference_surfaces.h"

namespace {

using namespace qmbench_surfaces;

constexpr int kPoints = 10000;

// Surface points at random parameters moved off along the normal by up to a
// tenth of a span, to either side.
std::vector<double> near_points(const Surface& s, AG_SURFACE* srf)
{
    std::mt19937 rng(4242);
    double u0 = s.u.knots.front(), u1 = s.u.knots.back(), v0 = s.v.knots.front(), v1 = s.v.knots.back();
    std::uniform_real_distribution<double> unit(0.0, 1.0), off(-0.1, 0.1);
    std::vector<double> pts;
    for (int k = 0; k < kPoints; ++k) {
        double S[3], N[3];
        ag_srf_pt_normal_side(u0 + (u1 - u0) * unit(rng), v0 + (v1 - v0) * unit(rng), srf, 0, S, N);
        double h = off(rng);
        pts.insert(pts.end(), {S[0] + h * N[0], S[1] + h * N[1], S[2] + h * N[2]});
    }
    return pts;
}

GeomAPI_ProjectPointOnSurf& projector(const Surface& s, const Handle(Geom_BSplineSurface) & ref)
{
    static GeomAPI_ProjectPointOnSurf proj;
    proj.Init(ref, s.u.knots.front(), s.u.knots.back(), s.v.knots.front(), s.v.knots.back());
    return proj;
}

bool answers_agree(AG_SURFACE* srf, GeomAPI_ProjectPointOnSurf& proj, const std::vector<double>& pts)
{
    for (size_t k = 0; k < pts.size(); k += 3) {
        double uv[2], S[3];
        int status = 0;
        if (!ag_srf_closest_param(srf, &pts[k], uv, &status) || ag_srf_eval_pt(uv[0], uv[1], srf, S) < 0)
            return false;
        proj.Perform(gp_Pnt(pts[k], pts[k + 1], pts[k + 2]));
        if (proj.NbPoints() > 0 && std::sqrt(ag_v_dist2(S, &pts[k], 3)) > proj.LowerDistance() + 1e-9)
            return false;
    }
    return true;
}

void run_ours(benchmark::State& state, const Surface& s)
{
    ag_init();
    AG_SURFACE* srf = ours(s);
    std::vector<double> pts = near_points(s, srf);
    if (!answers_agree(srf, projector(s, reference(s)), pts))
        state.SkipWithError("the two libraries disagree");
    double sum = 0.0;
    for (auto _ : state) {
        for (size_t k = 0; k < pts.size(); k += 3) {
            double uv[2];
            int status = 0;
            ag_srf_closest_param(srf, &pts[k], uv, &status);
            sum += uv[0] + uv[1];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_free(&srf);
}

void run_reference(benchmark::State& state, const Surface& s)
{
    ag_init();
    AG_SURFACE* srf = ours(s);
    std::vector<double> pts = near_points(s, srf);
    ag_free(&srf);
    Handle(Geom_BSplineSurface) ref = reference(s);
    GeomAPI_ProjectPointOnSurf& proj = projector(s, ref);
    double sum = 0.0;
    for (auto _ : state) {
        for (size_t k = 0; k < pts.size(); k += 3) {
            proj.Perform(gp_Pnt(pts[k], pts[k + 1], pts[k + 2]));
            if (proj.NbPoints() > 0) {
                double u = 0.0, v = 0.0;
                proj.LowerDistanceParameters(u, v);
                sum += u + v;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Bicubic_ours(benchmark::State& s) { run_ours(s, bicubic(8)); }
void BM_Bicubic_reference(benchmark::State& s) { run_reference(s, bicubic(8)); }
void BM_Sphere_ours(benchmark::State& s) { run_ours(s, sphere()); }
void BM_Sphere_reference(benchmark::State& s) { run_reference(s, sphere()); }

BENCHMARK(BM_Bicubic_ours)->Name("bicubic_closest/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bicubic_reference)->Name("bicubic_closest/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sphere_ours)->Name("sphere_closest/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sphere_reference)->Name("sphere_closest/reference")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
