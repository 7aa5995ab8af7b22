// Cubic interpolation of 1000-point sets in space, by the kernel
// (ag_bs_interp_cubic with given end derivatives, chord-length knots) and by
// OpenCASCADE's GeomAPI_Interpolate with the same parameters and end
// derivatives; the two curves are checked to agree before they are timed.
// The kernel's periodic interpolant and its thinning to a tolerance run
// beside them without a peer. Both on one thread. Clock: wall time.
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <vector>

#include "geometry/ag_curve_fit.h"
#include "ratio_reporter.h"

namespace {

// Length of the point lists and the item count behind every reported rate, so one item is one
// interpolated point, not one curve.
constexpr int kPoints = 1000;

// A wandering curve through space, sampled unevenly.
std::vector<double> points()
{
    std::vector<double> p;
    double s = 0;
    for (int i = 0; i < kPoints; ++i) {
        // The step lies between 0.01 and 0.018, so s rises strictly and with it z = 0.3 * s. No
        // two points coincide, which keeps every chord length above zero.
        s += 0.01 + 0.008 * std::sin(i * 0.37) * std::sin(i * 0.37);
        p.insert(p.end(), {std::cos(s) * (2 + std::sin(3 * s)), std::sin(s) * (2 + std::sin(3 * s)), 0.3 * s});
    }
    return p;
}

// Gives point i the summed straight-line distance from point 0, so the parameters start at 0 and
// grow strictly for distinct points. Gaps of 2 and then 3 would give 0, 2, 5.
std::vector<double> chord_params(const std::vector<double>& p)
{
    std::vector<double> t(1, 0.0);
    for (int i = 1; i < kPoints; ++i)
        t.push_back(t.back() +
                    std::sqrt(std::pow(p[3 * i] - p[3 * i - 3], 2) + std::pow(p[3 * i + 1] - p[3 * i - 2], 2) +
                              std::pow(p[3 * i + 2] - p[3 * i - 1], 2)));
    return t;
}

// Copies flat x, y, z triples into a new kernel list. p must hold at least 3 * kPoints values, and
// the caller releases the list with ag_free.
AG_CP_LIST* list_of(const std::vector<double>& p)
{
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, kPoints, 3);
    int i = 0;
    for (AG_CPOINT* cp = list->cp1; cp; cp = cp->next, ++i)
        ag_v_copy(&p[3 * i], cp->P, 3);
    return list;
}

// Unit start and end directions; with chord-length knots they are the
// derivatives both interpolants take.
const double kT0[3] = {0.0, 0.8, 0.6}, kTn[3] = {0.6, 0.0, 0.8};

// Returns a new spline that the caller releases with ag_bs_free. The directions are copied into
// local arrays, so the constants shared with reference() stay as they are.
AG_SPLINE* ours(AG_CP_LIST* list)
{
    double T0[3] = {kT0[0], kT0[1], kT0[2]}, Tn[3] = {kTn[0], kTn[1], kTn[2]};
    int err = 0;
    return ag_bs_interp_cubic(list, T0, AG_END_UNIT_TANGENT, Tn, AG_END_UNIT_TANGENT, 0, &err);
}

// Returns a null handle when the interpolation does not finish, which same_curves counts as a
// disagreement.
Handle(Geom_BSplineCurve) reference(const Handle(TColgp_HArray1OfPnt) & P, const Handle(TColStd_HArray1OfReal) & T)
{
    GeomAPI_Interpolate it(P, T, Standard_False, 1e-9);
    // The last argument turns off rescaling, so the two vectors are used as derivatives exactly as
    // given. With scaling on, the end conditions could differ from the kernel's.
    it.Load(gp_Vec(kT0[0], kT0[1], kT0[2]), gp_Vec(kTn[0], kTn[1], kTn[2]), Standard_False);
    it.Perform();
    return it.IsDone() ? it.Curve() : Handle(Geom_BSplineCurve)();
}

struct Reference {
    Handle(TColgp_HArray1OfPnt) P;
    Handle(TColStd_HArray1OfReal) T;
    std::vector<double> t;
};

// Builds the 1-based arrays ahead of the timed loop, so their conversion is not measured. t stays
// beside them because its last value is the end of the range that same_curves samples.
Reference reference_input()
{
    std::vector<double> p = points();
    Reference r;
    r.t = chord_params(p);
    r.P = new TColgp_HArray1OfPnt(1, kPoints);
    r.T = new TColStd_HArray1OfReal(1, kPoints);
    for (int i = 0; i < kPoints; ++i) {
        r.P->SetValue(i + 1, gp_Pnt(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
        r.T->SetValue(i + 1, r.t[i]);
    }
    return r;
}

// Compares the curves at 501 evenly spaced parameters from 0 to t1, both ends included. The limit
// of 1e-9 applies to the sum of the three coordinate differences, not to each one.
bool same_curves(AG_SPLINE* bs, const Handle(Geom_BSplineCurve) & curve, double t1)
{
    if (!bs || curve.IsNull())
        return false;
    for (int i = 0; i <= 500; ++i) {
        double t = t1 * i / 500, P[3];
        ag_bs_find_span(t, bs);
        ag_bs_eval_pt(t, bs, P);
        gp_Pnt Q = curve->Value(t);
        if (std::fabs(P[0] - Q.X()) + std::fabs(P[1] - Q.Y()) + std::fabs(P[2] - Q.Z()) > 1e-9)
            return false;
    }
    return true;
}

void interp_ours(benchmark::State& state)
{
    ag_init();
    // points() has no random part, so this list and reference_input() hold the same coordinates.
    AG_CP_LIST* list = list_of(points());
    Reference r = reference_input();
    AG_SPLINE* check = ours(list);
    // After SkipWithError the timed loop runs zero times, and control still reaches the ag_free at
    // the end.
    if (!same_curves(check, reference(r.P, r.T), r.t.back()))
        state.SkipWithError("the two libraries disagree");
    ag_bs_free((void**)&check);
    for (auto _ : state) {
        AG_SPLINE* bs = ours(list);
        benchmark::DoNotOptimize(bs);
        // Releasing the spline is part of the measured time, as it is for the reference, whose
        // handle drops its curve at the end of each pass.
        ag_bs_free((void**)&bs);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_free(&list);
}

void interp_reference(benchmark::State& state)
{
    Reference r = reference_input();
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) curve = reference(r.P, r.T);
        benchmark::DoNotOptimize(curve.get());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void periodic_ours(benchmark::State& state)
{
    ag_init();
    std::vector<double> p = points();
    p.insert(p.end(), p.begin(), p.begin() + 3);
    // One entry more than the other lists, for the point that closes the loop. The item count
    // below stays at kPoints.
    AG_CP_LIST* list = ag_cpl_new(nullptr, nullptr, kPoints + 1, 3);
    int i = 0;
    for (AG_CPOINT* cp = list->cp1; cp; cp = cp->next, ++i)
        ag_v_copy(&p[3 * i], cp->P, 3);
    for (auto _ : state) {
        int err = 0;
        AG_SPLINE* bs = ag_bs_interp_periodic(list, 0, &err);
        benchmark::DoNotOptimize(bs);
        ag_bs_free((void**)&bs);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_free(&list);
}

void thinned_ours(benchmark::State& state)
{
    ag_init();
    AG_CP_LIST* list = list_of(points());
    for (auto _ : state) {
        int err = 0;
        // Null end vectors with type 0 prescribe no end derivatives, unlike the run in ours(). The
        // 1e-4 is the tolerance for the thinning.
        AG_SPLINE* bs = ag_bs_interp_cubic_tol(list, 1e-4, nullptr, 0, nullptr, 0, 0, &err);
        benchmark::DoNotOptimize(bs);
        ag_bs_free((void**)&bs);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    ag_free(&list);
}

BENCHMARK(interp_ours)->Name("interpolate_1000/ours")->UseRealTime();
BENCHMARK(interp_reference)->Name("interpolate_1000/reference")->UseRealTime();
BENCHMARK(periodic_ours)->Name("interpolate_periodic_1000/ours")->UseRealTime();
BENCHMARK(thinned_ours)->Name("interpolate_tol_1000/ours")->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
