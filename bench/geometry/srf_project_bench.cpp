// Projection onto a bicubic surface of 8 x 8 spans: 10^3 points near it by
// the patch quadtree (one tree kept and reused from query to query) beside
// OpenCASCADE's GeomAPI_ProjectPointOnSurf, and 20 cubic curves near it
// projected to (u, v) splines (ag_crv_project_to_srf, tolerance 1e-6)
// beside GeomProjLib::Curve2d. Before timing, every point answer of ours is
// checked to be no farther than the reference's nearest foot, and every
// curve of ours to be made. One thread. Clock: wall time.
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_curve.h"
#include "geometry/ag_srf_crv_image.h"
#include "geometry/ag_srf_project.h"
#include "ratio_reporter.h"
#include "reference_surfaces.h"

namespace {

using namespace qmbench_surfaces;

// Batch sizes: one timed iteration projects a whole batch, and the item counts turn that into a
// rate per point or per curve.
constexpr int kPoints = 1000, kCurves = 20;

// Scatters points on both sides of the surface by moving random surface points along the normal by
// a factor from -0.1 to 0.1. The fixed seed gives points_ours and points_reference the same set,
// as both start from bicubic(8).
std::vector<double> near_points(AG_SURFACE* srf)
{
    std::mt19937 rng(99);
    double d[4];
    // d comes back as u start, v start, u end, v end. For bicubic(8) that is 0, 0, 8, 8, so a
    // random 0.25 lands on u = 2.
    ag_domain(srf, d);
    std::uniform_real_distribution<double> unit(0.0, 1.0), off(-0.1, 0.1);
    std::vector<double> pts;
    for (int k = 0; k < kPoints; ++k) {
        double S[3], N[3];
        ag_srf_pt_normal_side(d[0] + (d[2] - d[0]) * unit(rng), d[1] + (d[3] - d[1]) * unit(rng), srf, 0, S, N);
        double h = off(rng);
        pts.insert(pts.end(), {S[0] + h * N[0], S[1] + h * N[1], S[2] + h * N[2]});
    }
    return pts;
}

// Cubic Bezier curves through four surface points along short (u, v) paths.
std::vector<std::vector<double>> curves(AG_SURFACE* srf)
{
    std::mt19937 rng(7);
    double d[4];
    ag_domain(srf, d);
    // Path ends are drawn as fractions of the domain and kept a tenth away from its borders. The
    // points in between lie between a and b, so they keep that margin too.
    std::uniform_real_distribution<double> unit(0.1, 0.9);
    std::vector<std::vector<double>> out;
    for (int c = 0; c < kCurves; ++c) {
        double a[2] = {unit(rng), unit(rng)}, b[2] = {unit(rng), unit(rng)};
        std::vector<double> cps;
        for (int i = 0; i < 4; ++i) {
            double f = i / 3.0, S[3];
            // The factor 0.3 stops the path at 30 % of the way from a to b. With a = 0.2 and b =
            // 0.8 the last point sits at 0.38, which is u = 3.04 on a domain from 0 to 8.
            ag_eval_srf_pt(d[0] + (a[0] + f * (b[0] - a[0]) * 0.3) * (d[2] - d[0]),
                           d[1] + (a[1] + f * (b[1] - a[1]) * 0.3) * (d[3] - d[1]), srf, S);
            // These surface points become Bezier control points. The curve therefore starts and
            // ends on the surface, but in between it generally only runs near it.
            cps.insert(cps.end(), S, S + 3);
        }
        out.push_back(cps);
    }
    return out;
}

// One clamped cubic span: each end knot is listed three times, where their_curve gives
// multiplicity 4, because the kernel's list leaves out the first and last knot. Degree 3 plus one
// span matches the four control points.
AG_CURVE* our_curve(const std::vector<double>& cps)
{
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(3, 1, knots, 0, cps.data(), 3, 0, &err));
}

Handle(Geom_BSplineCurve) their_curve(const std::vector<double>& cps)
{
    TColgp_Array1OfPnt poles(1, 4);
    for (int i = 0; i < 4; ++i)
        poles.SetValue(i + 1, gp_Pnt(cps[3 * i], cps[3 * i + 1], cps[3 * i + 2]));
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots.SetValue(1, 0.0), knots.SetValue(2, 1.0), mults.SetValue(1, 4), mults.SetValue(2, 4);
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

void points_ours(benchmark::State& state)
{
    ag_init();
    AG_SURFACE* srf = ours(bicubic(8));
    std::vector<double> pts = near_points(srf);
    Handle(Geom_BSplineSurface) ref = reference(bicubic(8));
    GeomAPI_ProjectPointOnSurf proj;
    double d[4];
    ag_domain(srf, d);
    // Init wants both u limits and then both v limits, hence the order 0, 2, 1, 3 into d.
    proj.Init(ref, d[0], d[2], d[1], d[3]);
    // The check and the timed loop share this tree through its address. The timed queries
    // therefore start from a tree the check has already used, and the cost of first setting it up
    // is not measured.
    AG_SRF_QTNODE* tree = nullptr;
    for (size_t k = 0; k < pts.size(); k += 3) {
        double best = -1, uv[2] = {0, 0};
        ag_srf_closest_qt(srf, &pts[k], &best, &tree, 0, 1, uv);
        proj.Perform(gp_Pnt(pts[k], pts[k + 1], pts[k + 2]));
        // The test is one-sided: a shorter distance than the reference's passes, and so does a
        // point for which the reference finds no foot. With a reference distance of 0.05,
        // 0.05000005 is accepted and 0.0500002 is not.
        if (proj.NbPoints() > 0 && best > proj.LowerDistance() + 1e-7) {
            state.SkipWithError("the two libraries disagree");
            break;
        }
    }
    double sum = 0.0;
    for (auto _ : state)
        for (size_t k = 0; k < pts.size(); k += 3) {
            // Both are set afresh for each query, so none starts from the previous point's
            // distance or foot.
            double best = -1, uv[2] = {0, 0};
            ag_srf_closest_qt(srf, &pts[k], &best, &tree, 0, 1, uv);
            sum += best;
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_srf_qt_free(&tree);
    ag_free(&srf);
}

void points_reference(benchmark::State& state)
{
    ag_init();
    AG_SURFACE* srf = ours(bicubic(8));
    std::vector<double> pts = near_points(srf);
    double d[4];
    ag_domain(srf, d);
    // The kernel surface serves only to generate the points and the domain limits, so it can go
    // before the timing starts.
    ag_free(&srf);
    Handle(Geom_BSplineSurface) ref = reference(bicubic(8));
    GeomAPI_ProjectPointOnSurf proj;
    proj.Init(ref, d[0], d[2], d[1], d[3]);
    double sum = 0.0;
    for (auto _ : state)
        for (size_t k = 0; k < pts.size(); k += 3) {
            proj.Perform(gp_Pnt(pts[k], pts[k + 1], pts[k + 2]));
            // LowerDistance raises an exception when there is no solution, so the count is tested
            // first.
            if (proj.NbPoints() > 0)
                sum += proj.LowerDistance();
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void curves_ours(benchmark::State& state)
{
    ag_init();
    AG_SURFACE* srf = ours(bicubic(8));
    std::vector<AG_CURVE*> crvs;
    for (const auto& cps : curves(srf))
        crvs.push_back(our_curve(cps));
    // Runs every curve once with the arguments of the timed loop. It asks for a zero return and a
    // spline, but does not compare the result with the reference's curve.
    for (AG_CURVE* c : crvs) {
        AG_SPLINE* pc = nullptr;
        if (ag_crv_project_to_srf(srf, c, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 12, &pc) != 0 || !pc)
            state.SkipWithError("a curve was not projected");
        if (pc)
            ag_bs_free((void**)&pc);
    }
    for (auto _ : state)
        for (AG_CURVE* c : crvs) {
            // Must be null again before each call, or the test below could free the previous
            // curve's spline a second time.
            AG_SPLINE* pc = nullptr;
            ag_crv_project_to_srf(srf, c, 0, nullptr, nullptr, 1, nullptr, nullptr, 1e-6, 12, &pc);
            if (pc)
                ag_bs_free((void**)&pc);
        }
    state.SetItemsProcessed(state.iterations() * kCurves);
    for (AG_CURVE* c : crvs)
        ag_free(&c);
    ag_free(&srf);
}

void curves_reference(benchmark::State& state)
{
    ag_init();
    AG_SURFACE* srf = ours(bicubic(8));
    std::vector<Handle(Geom_BSplineCurve)> crvs;
    for (const auto& cps : curves(srf))
        crvs.push_back(their_curve(cps));
    // The control points have been copied into OpenCASCADE poles by now, so the curves no longer
    // need the kernel surface.
    ag_free(&srf);
    Handle(Geom_Surface) ref = reference(bicubic(8));
    double sum = 0.0;
    for (auto _ : state)
        for (const auto& c : crvs) {
            // Curve2d takes the tolerance by reference and writes back the one it reached, so it
            // is reset for every curve. Adding it to sum keeps a result of each call in use.
            Standard_Real tol = 1e-6;
            Handle(Geom2d_Curve) pc = GeomProjLib::Curve2d(c, 0.0, 1.0, ref, tol);
            sum += tol;
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCurves);
}

// Wall time is reported in milliseconds per batch: 1000 points here, 20 curves in the curve runs.
BENCHMARK(points_ours)->Name("bicubic_point_projection/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(points_reference)->Name("bicubic_point_projection/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(curves_ours)->Name("bicubic_curve_projection/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(curves_reference)->Name("bicubic_curve_projection/reference")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
