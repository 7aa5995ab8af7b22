// Curve/curve intersections per second through the header driver beside
// OpenCASCADE: planar pairs (cubics, rational quadratics against cubics,
// multi-span splines with double knots) beside Geom2dAPI_InterCurveCurve,
// space pairs through a common point beside GeomAPI_ExtremaCurveCurve.
// Before timing, every point OpenCASCADE reports must be among ours and
// ours must lie on both curves; a set that disagrees is not timed.
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/ag_curve_intersect.h"
#include "geometry/tests/curve_curve/occt/occt_splines.h"
#include "ratio_reporter.h"

namespace {

using occt_splines::random_spline;
using occt_splines::Spline;

constexpr int kPairs = 200;
// Serves both as the tolerance handed to the intersector and as the largest gap allowed between
// the two curves at a reported point.
constexpr double kEps = 1e-6;

// Pair sets: 0 cubics, 1 rational quadratics against cubics, 2 multi-span
// with double knots, 3 space cubics moved to meet.
std::vector<std::pair<Spline, Spline>> pairs(int set)
{
    // A fixed seed per set lets bench_ours and bench_reference each call pairs() and get identical
    // geometry. Adding, removing or reordering draws changes every later pair of the set. Inside
    // the braces below the two splines are drawn left to right, an order the language guarantees
    // for braced lists.
    std::mt19937 rng(1090 + set);
    std::uniform_real_distribution<double> at(0.1, 0.9);
    std::vector<std::pair<Spline, Spline>> out;
    for (int i = 0; i < kPairs; ++i) {
        if (set == 0)
            out.push_back({random_spline(rng, 3, {}, false, 2), random_spline(rng, 3, {}, false, 2)});
        else if (set == 1)
            out.push_back({random_spline(rng, 2, {}, true, 2), random_spline(rng, 3, {}, false, 2)});
        else if (set == 2)
            out.push_back(
                {random_spline(rng, 3, {0.3, 0.6, 0.6}, false, 2), random_spline(rng, 2, {0.5, 0.5}, false, 2)});
        else
            out.push_back({random_spline(rng, 3, {0.5}, false, 3), random_spline(rng, 3, {}, false, 3)});
    }
    // Two random space curves as a rule miss each other, so this set needs a common point made for
    // it; the planar sets are left as drawn.
    if (set == 3) {
        // b moved so that it meets a.
        ag_init();
        for (auto& pr : out) {
            double PA[3], PB[3];
            AG_SPLINE* A = occt_splines::ours(pr.first);
            AG_SPLINE* B = occt_splines::ours(pr.second);
            // Picks a point on each curve away from the ends, at parameters between 0.1 and 0.9.
            // The kernel splines serve only this evaluation and are released before the
            // description changes.
            ag_eval_pt(at(rng), A, PA);
            ag_eval_pt(at(rng), B, PB);
            ag_bs_release(&A);
            ag_bs_release(&B);
            // Adding one vector to every control point translates the whole curve, so b's picked
            // point lands on a's. With PA = (1, 2, 0) and PB = (0, 2, 3) each point moves by (1,
            // 0, -3).
            for (auto& P : pr.second.P)
                for (int k = 0; k < 3; ++k)
                    P[k] += PA[k] - PB[k];
        }
    }
    return out;
}

AG_CURVE* curve_of(const Spline& s) { return ag_crv_from_bs(occt_splines::ours(s)); }

// Owns the kernel curves of a set; a[i] and b[i] form pair i. The destructor frees raw pointers,
// so an object must not be copied, which is why agree takes it by reference.
struct Ours {
    std::vector<AG_CURVE*> a, b;
    explicit Ours(const std::vector<std::pair<Spline, Spline>>& set)
    {
        for (const auto& pr : set) {
            a.push_back(curve_of(pr.first));
            b.push_back(curve_of(pr.second));
        }
    }
    ~Ours()
    {
        for (AG_CURVE* c : a) {
            void* p = c;
            ag_free(&p);
        }
        for (AG_CURVE* c : b) {
            void* p = c;
            ag_free(&p);
        }
    }
    // The points of pair i; each must lie on both curves.
    std::vector<std::vector<double>> run(int i, bool* ok)
    {
        AG_XCC_HEADER* hdr = ag_xcc_header_new(a[i], b[i], kEps, nullptr);
        int status = 0;
        ag_xcc_intersect(hdr, &status);
        std::vector<std::vector<double>> pts;
        int dim = a[i]->dim;
        // The results form a ring starting at ccxd0. The loop stops when next leads back to the
        // first node, and does not start when the ring is null. Three nodes are visited once each,
        // then p becomes nullptr.
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
            std::vector<double> PA(dim), PB(dim);
            // Both curves are evaluated afresh at the reported parameters, so the check rests on s
            // and t themselves. The point on the first curve is the one kept, at most kEps from
            // its partner when ok holds.
            ag_eval_pt(p->s, a[i], PA.data());
            ag_eval_pt(p->t, b[i], PB.data());
            double d = 0;
            for (int k = 0; k < dim; ++k)
                d += (PA[k] - PB[k]) * (PA[k] - PB[k]);
            if (ok && (std::sqrt(d) > kEps || status))
                *ok = false;
            pts.push_back(PA);
        }
        // The curves belong to Ours and are intersected again in later passes. Detaching them
        // first keeps the header's release from reaching them.
        hdr->crvA = hdr->crvB = nullptr;
        ag_xcc_header_free(&hdr);
        return pts;
    }
    // The timed counterpart of run(): the same intersection and the same ring walk, but it only
    // counts, so evaluating and storing points stays out of the measurement. Keep the calls in
    // step with run(), which is what agree checks.
    long run_all()
    {
        long found = 0;
        for (int i = 0; i < kPairs; ++i) {
            AG_XCC_HEADER* hdr = ag_xcc_header_new(a[i], b[i], kEps, nullptr);
            int status = 0;
            ag_xcc_intersect(hdr, &status);
            for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next)
                ++found;
            hdr->crvA = hdr->crvB = nullptr;
            ag_xcc_header_free(&hdr);
        }
        return found;
    }
};

bool covered(const std::vector<std::vector<double>>& pts, const std::vector<double>& Q)
{
    for (const auto& P : pts) {
        double d = 0;
        // The dimension comes from Q, 2 for Planar and 3 for Space, so each P must have at least
        // as many coordinates. An empty pts gives false.
        for (size_t k = 0; k < Q.size(); ++k)
            d += (P[k] - Q[k]) * (P[k] - Q[k]);
        if (std::sqrt(d) <= 1e-6)
            return true;
    }
    return false;
}

// The planar references and the check that both sides agree.
struct Planar {
    std::vector<Handle(Geom2d_BSplineCurve)> a, b;
    explicit Planar(const std::vector<std::pair<Spline, Spline>>& set)
    {
        for (const auto& pr : set) {
            a.push_back(occt_splines::theirs2d(pr.first));
            b.push_back(occt_splines::theirs2d(pr.second));
        }
    }
    std::vector<std::vector<double>> run(int i) const
    {
        Geom2dAPI_InterCurveCurve inter(a[i], b[i], 1e-9);
        std::vector<std::vector<double>> pts;
        // OpenCASCADE numbers its results from 1, so the upper bound is inclusive.
        for (int k = 1; k <= inter.NbPoints(); ++k)
            pts.push_back({inter.Point(k).X(), inter.Point(k).Y()});
        return pts;
    }
};

struct Space {
    std::vector<Handle(Geom_BSplineCurve)> a, b;
    explicit Space(const std::vector<std::pair<Spline, Spline>>& set)
    {
        for (const auto& pr : set) {
            a.push_back(occt_splines::theirs3d(pr.first));
            b.push_back(occt_splines::theirs3d(pr.second));
        }
    }
    std::vector<std::vector<double>> run(int i) const
    {
        GeomAPI_ExtremaCurveCurve ext(a[i], b[i]);
        std::vector<std::vector<double>> pts;
        for (int k = 1; k <= ext.NbExtrema(); ++k)
            if (ext.Distance(k) <= 1e-9) {
                gp_Pnt P, Q;
                ext.Points(k, P, Q);
                pts.push_back({P.X(), P.Y(), P.Z()});
            }
        return pts;
    }
};

// The comparison is one-sided: each reference point needs a match among ours, while extra points
// of ours pass if they lie on both curves. Ref must be constructible from the set in bench_ours
// and offer a const run(i) returning coordinate lists.
template <class Ref>
bool agree(Ours& o, const Ref& r)
{
    for (int i = 0; i < kPairs; ++i) {
        bool ok = true;
        auto mine = o.run(i, &ok);
        if (!ok)
            return false;
        for (const auto& Q : r.run(i))
            if (!covered(mine, Q))
                return false;
    }
    return true;
}

template <class Ref>
void bench_ours(benchmark::State& state)
{
    ag_init();
    auto set = pairs((int)state.range(0));
    Ours o(set);
    // The reference object is a temporary that is gone before timing begins. On a mismatch the
    // early return needs no cleanup by hand, as the destructor of Ours frees the curves.
    if (!agree(o, Ref(set))) {
        state.SkipWithError("the results differ from OpenCASCADE's");
        return;
    }
    long found = 0;
    for (auto _ : state)
        found += o.run_all();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

template <class Ref>
void bench_reference(benchmark::State& state)
{
    // Builds the same pairs again from the seed. Set 3 uses the kernel to move its curves, and
    // pairs() calls ag_init itself for that, so none is needed here.
    auto set = pairs((int)state.range(0));
    Ref r(set);
    long found = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
            found += (long)r.run(i).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// Argument: 0 cubics, 1 rational quadratic / cubic, 2 multi-span, 3 space.
BENCHMARK(bench_ours<Planar>)->Name("curve_intersect/planar/ours")->DenseRange(0, 2)->UseRealTime();
// DenseRange includes both bounds, giving sets 0, 1 and 2. The set number has to suit the template
// argument: Planar builds 2D curves for sets 0 to 2, Space builds 3D curves for set 3.
BENCHMARK(bench_reference<Planar>)->Name("curve_intersect/planar/reference")->DenseRange(0, 2)->UseRealTime();
BENCHMARK(bench_ours<Space>)->Name("curve_intersect/space/ours")->Arg(3)->UseRealTime();
BENCHMARK(bench_reference<Space>)->Name("curve_intersect/space/reference")->Arg(3)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
