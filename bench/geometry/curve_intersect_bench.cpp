// Curve/curve intersections per second through the header driver beside
// OpenCASCADE: planar pairs (cubics, rational quadratics against cubics,
// multi-span splines with double knots) beside Geom2dAPI_InterCurveCurve,
// space pairs through a common point beside GeomAPI_ExtremaCurveCurve.
// Before timing, every point OpenCASCADE reports must be among ours and
// ours must lie on both curves; a set that disagrees is not timed.
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/ag_curve_intersect.h"
#include "ratio_reporter.h"

namespace {

constexpr int kPairs = 200;
constexpr double kEps = 1e-6;

struct Spline {
    int degree;
    std::vector<double> inner;  // interior knots on [0, 1], repeated for multiplicity
    std::vector<std::vector<double>> P;
    std::vector<double> w;
};

Spline random_spline(std::mt19937& rng, int degree, std::vector<double> inner, bool rational, int dim)
{
    std::uniform_real_distribution<double> u(-1, 1), w(0.4, 2.5);
    Spline s{degree, inner, {}, {}};
    int n = degree + 1 + (int)inner.size();
    for (int i = 0; i < n; ++i) {
        std::vector<double> P(dim);
        for (double& x : P)
            x = u(rng);
        s.P.push_back(P);
        s.w.push_back(rational && i > 0 && i < n - 1 ? w(rng) : 1.0);
    }
    return s;
}

// Pair sets: 0 cubics, 1 rational quadratics against cubics, 2 multi-span
// with double knots, 3 space cubics moved to meet.
std::vector<std::pair<Spline, Spline>> pairs(int set)
{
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
    if (set == 3) {
        // b moved so that it meets a (the evaluation is by de Boor on the
        // kernel's splines, made once here).
        ag_init();
        for (auto& pr : out) {
            double PA[3], PB[3];
            auto build = [](const Spline& s) {
                std::vector<double> knots(s.degree, 0.0), flat;
                knots.insert(knots.end(), s.inner.begin(), s.inner.end());
                knots.insert(knots.end(), s.degree, 1.0);
                for (const auto& P : s.P)
                    flat.insert(flat.end(), P.begin(), P.end());
                int err = 0;
                return ag_bs_build(s.degree, (int)s.P.size() - s.degree, knots.data(), 0, flat.data(), 3, 0, &err);
            };
            AG_SPLINE* A = build(pr.first);
            AG_SPLINE* B = build(pr.second);
            ag_eval_pt(at(rng), A, PA);
            ag_eval_pt(at(rng), B, PB);
            ag_bs_release(&A);
            ag_bs_release(&B);
            for (auto& P : pr.second.P)
                for (int k = 0; k < 3; ++k)
                    P[k] += PA[k] - PB[k];
        }
    }
    return out;
}

AG_CURVE* ours(const Spline& s)
{
    bool rational = false;
    for (double x : s.w)
        rational |= x != 1.0;
    std::vector<double> knots(s.degree, 0.0), flat;
    knots.insert(knots.end(), s.inner.begin(), s.inner.end());
    knots.insert(knots.end(), s.degree, 1.0);
    int dim = (int)s.P[0].size();
    for (size_t i = 0; i < s.P.size(); ++i) {
        flat.insert(flat.end(), s.P[i].begin(), s.P[i].end());
        if (rational)
            flat.push_back(s.w[i]);
    }
    int err = 0;
    return ag_crv_from_bs(
        ag_bs_build(s.degree, (int)s.P.size() - s.degree, knots.data(), 0, flat.data(), dim, rational, &err));
}

template <class Curve, class Poles, class Pnt>
Handle(Curve) theirs_of(const Spline& s)
{
    std::vector<double> k = {0.0};
    std::vector<int> m = {s.degree + 1};
    for (double x : s.inner) {
        if (x == k.back()) {
            ++m.back();
        } else {
            k.push_back(x);
            m.push_back(1);
        }
    }
    k.push_back(1.0);
    m.push_back(s.degree + 1);
    int n = (int)s.P.size();
    Poles poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<Pnt, gp_Pnt2d>)
            poles.SetValue(i + 1, Pnt(s.P[i][0], s.P[i][1]));
        else
            poles.SetValue(i + 1, Pnt(s.P[i][0], s.P[i][1], s.P[i][2]));
        weights.SetValue(i + 1, s.w[i]);
    }
    TColStd_Array1OfReal knots(1, (int)k.size());
    TColStd_Array1OfInteger mults(1, (int)k.size());
    for (size_t i = 0; i < k.size(); ++i) {
        knots.SetValue((int)i + 1, k[i]);
        mults.SetValue((int)i + 1, m[i]);
    }
    return new Curve(poles, weights, knots, mults, s.degree);
}

struct Ours {
    std::vector<AG_CURVE*> a, b;
    explicit Ours(const std::vector<std::pair<Spline, Spline>>& set)
    {
        for (const auto& pr : set) {
            a.push_back(ours(pr.first));
            b.push_back(ours(pr.second));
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
        for (AG_CCXD* p = hdr->ccxd0; p; p = p->next == hdr->ccxd0 ? nullptr : p->next) {
            std::vector<double> PA(dim), PB(dim);
            ag_eval_pt(p->s, a[i], PA.data());
            ag_eval_pt(p->t, b[i], PB.data());
            double d = 0;
            for (int k = 0; k < dim; ++k)
                d += (PA[k] - PB[k]) * (PA[k] - PB[k]);
            if (ok && (std::sqrt(d) > kEps || status))
                *ok = false;
            pts.push_back(PA);
        }
        hdr->crvA = hdr->crvB = nullptr;
        ag_xcc_header_free(&hdr);
        return pts;
    }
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
            a.push_back(theirs_of<Geom2d_BSplineCurve, TColgp_Array1OfPnt2d, gp_Pnt2d>(pr.first));
            b.push_back(theirs_of<Geom2d_BSplineCurve, TColgp_Array1OfPnt2d, gp_Pnt2d>(pr.second));
        }
    }
    std::vector<std::vector<double>> run(int i) const
    {
        Geom2dAPI_InterCurveCurve inter(a[i], b[i], 1e-9);
        std::vector<std::vector<double>> pts;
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
            a.push_back(theirs_of<Geom_BSplineCurve, TColgp_Array1OfPnt, gp_Pnt>(pr.first));
            b.push_back(theirs_of<Geom_BSplineCurve, TColgp_Array1OfPnt, gp_Pnt>(pr.second));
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
BENCHMARK(bench_reference<Planar>)->Name("curve_intersect/planar/reference")->DenseRange(0, 2)->UseRealTime();
BENCHMARK(bench_ours<Space>)->Name("curve_intersect/space/ours")->Arg(3)->UseRealTime();
BENCHMARK(bench_reference<Space>)->Name("curve_intersect/space/reference")->Arg(3)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
