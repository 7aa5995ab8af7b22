// Closest parameter and point at a length on a 20-span cubic curve, by the
// kernel and by OpenCASCADE (GeomAPI_ProjectPointOnCurve and
// GCPnts_AbscissaPoint) on the same curve and the same queries, as guide
// snapping and stroke interpolation along a guide use them.
// Both on one thread. Clock: wall time.
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_curve.h"
#include "ratio_reporter.h"

namespace {

// With degree 3, 20 spans need 20 + 3 = 23 control points. Both builders and the knot loops derive
// their sizes from this.
constexpr int kSpans = 20;
constexpr int kQueries = 200;
constexpr double kLengthTol = 1e-6;

// A wavy planar-ish cubic in space: clamped, uniform knots on [0, 20].
std::vector<double> control_points()
{
    std::vector<double> p;
    // Points are appended flat as x, y, z. The factor 1 + i % 3 cycles through 1, 2, 3, so y stays
    // within -3 and 3; i = 4 gives x = 2 + 0.3 sin(5.2), y = 2 cos(3.6), z = 0.2.
    for (int i = 0; i < kSpans + 3; ++i)
        p.insert(p.end(), {0.5 * i + 0.3 * std::sin(i * 1.3), std::cos(i * 0.9) * (1 + i % 3), 0.05 * i});
    return p;
}

AG_CURVE* ours()
{
    // The kernel's knot list repeats each end knot three times, as many as the degree: 0, 0, 0, 1,
    // ..., 19, 20, 20, 20, which is 2 + 21 + 2 = 25 values. The caller owns the returned curve and
    // releases it with ag_free.
    std::vector<double> knots = {0, 0};
    for (int i = 0; i <= kSpans; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), {double(kSpans), double(kSpans)});
    std::vector<double> cps = control_points();
    int err = 0;
    return ag_crv_from_bs(ag_bs_build(3, kSpans, knots.data(), 0, cps.data(), 3, 0, &err));
}

Handle(Geom_BSplineCurve) reference()
{
    std::vector<double> cps = control_points();
    int n = kSpans + 3;
    TColgp_Array1OfPnt poles(1, n);
    // OpenCASCADE arrays are indexed from 1 here, hence i + 1 against the flat zero-based list.
    for (int i = 0; i < n; ++i)
        poles.SetValue(i + 1, gp_Pnt(cps[3 * i], cps[3 * i + 1], cps[3 * i + 2]));
    TColStd_Array1OfReal knots(1, kSpans + 1);
    TColStd_Array1OfInteger mults(1, kSpans + 1);
    for (int i = 0; i <= kSpans; ++i) {
        knots.SetValue(i + 1, i);
        // Knots are given once each with a multiplicity. Clamped ends take degree + 1 = 4, so the
        // sum is 4 + 19 + 4 = 27 = 23 poles + degree + 1, which the constructor demands. That is
        // one more at each end than in the kernel's list, for the same curve.
        mults.SetValue(i + 1, i == 0 || i == kSpans ? 4 : 1);
    }
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// Query points scattered around the curve's box.
std::vector<gp_Pnt> query_points()
{
    std::vector<gp_Pnt> q;
    // The fractional part of i * 0.618034 spreads x evenly over [-0.5, 10.5) without a random
    // generator; i = 1 gives 6.798 - 0.5 = 6.298. Being a fixed formula, it hands the check and
    // both timed loops the same queries.
    for (int i = 0; i < kQueries; ++i)
        q.emplace_back(11.0 * (i * 0.618034 - std::floor(i * 0.618034)) - 0.5, 3.0 * std::sin(i * 2.1),
                       0.5 * std::cos(i * 0.7));
    return q;
}

double distance(const gp_Pnt& a, const double* b)
{
    return std::sqrt((a.X() - b[0]) * (a.X() - b[0]) + (a.Y() - b[1]) * (a.Y() - b[1]) +
                     (a.Z() - b[2]) * (a.Z() - b[2]));
}

// Both libraries must find equally near points before their speeds compare.
bool same_closest(AG_CURVE* crv, const Handle(Geom_BSplineCurve) & curve)
{
    for (const gp_Pnt& q : query_points()) {
        double P[3] = {q.X(), q.Y(), q.Z()}, t = 0, X[3];
        int flag = 0;
        if (!ag_crv_closest_param(crv, P, &t, &flag))
            return false;
        ag_eval_pt(t, crv, X);
        GeomAPI_ProjectPointOnCurve proj(q, curve);
        // A query with no perpendicular foot has no lowest distance to ask for, so it counts as a
        // disagreement before LowerDistance is called.
        if (proj.NbPoints() == 0)
            return false;
        // The reference reports perpendicular feet only, never a curve end:
        // ours may be nearer (at an end) but never farther.
        if (distance(q, X) > proj.LowerDistance() + 1e-9)
            return false;
        // The test is exact: only a parameter of precisely 0 or 20 counts as an end. An answer
        // just short of an end must match the reference distance both ways.
        bool at_end = t == 0.0 || t == kSpans;
        if (!at_end && std::fabs(distance(q, X) - proj.LowerDistance()) > 1e-9)
            return false;
    }
    return true;
}

void closest_ours(benchmark::State& state)
{
    ag_init();
    AG_CURVE* crv = ours();
    std::vector<gp_Pnt> qs = query_points();
    if (!same_closest(crv, reference()))
        state.SkipWithError("the two libraries disagree");
    double sum = 0;
    for (auto _ : state) {
        for (const gp_Pnt& q : qs) {
            double P[3] = {q.X(), q.Y(), q.Z()}, t = 0;
            int flag = 0;
            ag_crv_closest_param(crv, P, &t, &flag);
            sum += t;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kQueries);
    ag_free(&crv);
}

void closest_reference(benchmark::State& state)
{
    Handle(Geom_BSplineCurve) curve = reference();
    std::vector<gp_Pnt> qs = query_points();
    double sum = 0;
    for (auto _ : state) {
        for (const gp_Pnt& q : qs) {
            // The projection is computed in the constructor, so a new object per query is the work
            // being measured.
            GeomAPI_ProjectPointOnCurve proj(q, curve);
            sum += proj.LowerDistanceParameter();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kQueries);
}

std::vector<double> fractions()
{
    std::vector<double> f;
    // Starts at 1 and stops before kQueries, leaving out both ends of the curve: 1/200 up to
    // 199/200. That makes 199 values, so the loops below count fs.size() items rather than
    // kQueries.
    for (int i = 1; i < kQueries; ++i)
        f.push_back(double(i) / kQueries);
    return f;
}

bool same_points_at_length(AG_CURVE* crv, const Handle(Geom_BSplineCurve) & curve)
{
    GeomAdaptor_Curve adaptor(curve);
    double L = ag_crv_length(crv, kLengthTol, nullptr);
    // The reference length is integrated to a much tighter 1e-12, so the 1e-5 allowed here mostly
    // leaves room for the kernel's own tolerance.
    if (std::fabs(L - GCPnts_AbscissaPoint::Length(adaptor, 1e-12)) > 1e-5)
        return false;
    for (double f : fractions()) {
        double P[3], t;
        int flag = 0;
        ag_crv_pt_at_length(crv, f * L, kLengthTol, P, &t, &flag);
        // Measures from parameter 0.0, the start of the curve. Both sides get the same target f *
        // L with the kernel's L, and the parameters are compared, not the points.
        GCPnts_AbscissaPoint at(adaptor, f * L, 0.0, kLengthTol);
        if (!at.IsDone() || std::fabs(at.Parameter() - t) > 1e-4)
            return false;
    }
    return true;
}

// `cold` drops the kernel's cached span lengths before every query, so that
// each query integrates as the reference does.
void at_length_ours(benchmark::State& state, bool cold)
{
    ag_init();
    AG_CURVE* crv = ours();
    if (!same_points_at_length(crv, reference()))
        state.SkipWithError("the two libraries disagree");
    double L = ag_crv_length(crv, kLengthTol, nullptr), sum = 0;
    std::vector<double> fs = fractions();
    for (auto _ : state) {
        for (double f : fs) {
            // The clear sits inside the timed loop, so its cost is part of the uncached figure. In
            // the cached case, the check and the length call above have already worked on this
            // curve before timing starts.
            if (cold)
                ag_attr_clear(&crv->bs0->attributes);
            double P[3], t;
            int flag = 0;
            ag_crv_pt_at_length(crv, f * L, kLengthTol, P, &t, &flag);
            sum += P[0];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * fs.size());
    ag_free(&crv);
}

void at_length_reference(benchmark::State& state)
{
    // The adaptor keeps its own handle to the curve, so the temporary returned by reference() may
    // go out of scope.
    GeomAdaptor_Curve adaptor(reference());
    double L = GCPnts_AbscissaPoint::Length(adaptor, kLengthTol), sum = 0;
    std::vector<double> fs = fractions();
    for (auto _ : state) {
        for (double f : fs) {
            GCPnts_AbscissaPoint at(adaptor, f * L, 0.0, kLengthTol);
            // GCPnts_AbscissaPoint yields only a parameter, while the kernel call returns the
            // point as well. This extra evaluation makes both loops end with a point.
            gp_Pnt P = adaptor.Value(at.Parameter());
            sum += P.X();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * fs.size());
}

void BM_AtLengthCached_ours(benchmark::State& s) { at_length_ours(s, false); }
void BM_AtLengthCold_ours(benchmark::State& s) { at_length_ours(s, true); }

BENCHMARK(closest_ours)->Name("closest_param/ours")->UseRealTime();
BENCHMARK(closest_reference)->Name("closest_param/reference")->UseRealTime();
BENCHMARK(BM_AtLengthCached_ours)->Name("pt_at_length/ours")->UseRealTime();
BENCHMARK(at_length_reference)->Name("pt_at_length/reference")->UseRealTime();
BENCHMARK(BM_AtLengthCold_ours)->Name("pt_at_length_uncached/ours")->UseRealTime();
// The same reference function is registered twice, under both group names, so the cached and the
// uncached kernel runs each have a counterpart.
BENCHMARK(at_length_reference)->Name("pt_at_length_uncached/reference")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
