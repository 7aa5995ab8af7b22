// Curve/surface intersections per second through ag_x_crv_srf beside
// OpenCASCADE's GeomAPI_IntCS on the same pairs: cubics against a bicubic
// patch, rational cubics against rational multi-span surfaces, multi-span
// cubics against a bicubic of 4 x 4 spans (the general route), and cubics
// against the exact rational sphere (the closed-form route). Before
// timing, every point OpenCASCADE reports must be among ours and ours must
// lie on both; a set that disagrees is not timed. Wall time.
#include <GeomAPI_IntCS.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ag_curve_surface.h"
#include "geometry/ag_surface_shapes.h"
#include "geometry/tests/curve_surface/occt/occt_surfaces.h"
#include "ratio_reporter.h"

namespace {

using occt_splines::Spline;
using occt_surfaces::Surface;

constexpr int kPairs = 100;

struct Set {
    std::vector<AG_CURVE*> crv;
    std::vector<AG_SURFACE*> srf;
    std::vector<Handle(Geom_Curve)> their_crv;
    std::vector<Handle(Geom_Surface)> their_srf;
    ~Set()
    {
        for (AG_CURVE* c : crv) {
            void* p = c;
            ag_free(&p);
        }
        for (AG_SURFACE* s : srf) {
            void* p = s;
            ag_free(&p);
        }
    }
};

// Sets: 0 cubic / bicubic patch, 1 rational cubic / rational multi-span,
// 2 multi-span cubic / bicubic of 4 x 4 spans, 3 cubic / sphere.
void make_set(int set, Set& out)
{
    ag_init();
    std::mt19937 rng(1110 + set);
    std::uniform_real_distribution<double> c(-0.6, 0.6);
    int code = 0;
    double zero[3] = {0, 0, 0};
    for (int i = 0; i < kPairs; ++i) {
        Spline cs;
        AG_SURFACE* s;
        if (set == 3) {
            cs = Spline{3, {}, {}, {1, 1, 1, 1}};
            for (int k = 0; k < 4; ++k)
                cs.P.push_back({-2.0 + 4.0 * k / 3 + c(rng), 2 * c(rng), 2 * c(rng)});
            s = ag_srf_sphere(zero, 1.2, &code);
        } else {
            Surface d = set == 0 ? occt_surfaces::random_surface(rng, 3, 3, {}, {}, false)
                        : set == 1
                            ? occt_surfaces::random_surface(rng, 3, 3, {0.5}, {0.3, 0.6}, true)
                            : occt_surfaces::random_surface(rng, 3, 3, {0.25, 0.5, 0.75}, {0.25, 0.5, 0.75}, false);
            cs = occt_surfaces::random_curve(rng, 3, set == 2 ? std::vector<double>{0.3, 0.6} : std::vector<double>{},
                                             set == 1);
            s = occt_surfaces::ours(d);
        }
        out.crv.push_back(ag_crv_from_bs(occt_splines::ours(cs)));
        out.srf.push_back(s);
        out.their_crv.push_back(occt_splines::theirs3d(cs));
        out.their_srf.push_back(occt_surfaces::theirs_of(s));
    }
}

// Our points of pair i (each checked on both when ok is given).
std::vector<gp_Pnt> ours(Set& s, int i, bool* ok)
{
    AG_XCS_HEADER* hdr = ag_xcs_header_new(s.crv[i], s.srf[i], 1e-6, nullptr);
    int err = 0;
    ag_x_crv_srf(hdr, &err);
    std::vector<gp_Pnt> pts;
    for (AG_CSXD* p = hdr->csxd0; p; p = p->next == hdr->csxd0 ? nullptr : p->next) {
        if (ok) {
            double C[3], S[3];
            ag_eval_pt(p->t, s.crv[i], C);
            ag_srf_eval_pt(p->uv[0], p->uv[1], s.srf[i], S);
            if (std::sqrt(ag_v_dist2(C, S, 3)) > 1e-6 || err)
                *ok = false;
        }
        pts.push_back(gp_Pnt(p->C[0], p->C[1], p->C[2]));
    }
    ag_xcs_header_free(&hdr);
    return pts;
}

bool agree(Set& s)
{
    for (int i = 0; i < kPairs; ++i) {
        bool ok = true;
        auto mine = ours(s, i, &ok);
        if (!ok)
            return false;
        GeomAPI_IntCS x(s.their_crv[i], s.their_srf[i]);
        for (int k = 1; x.IsDone() && k <= x.NbPoints(); ++k) {
            bool hit = false;
            for (const gp_Pnt& P : mine)
                hit = hit || P.Distance(x.Point(k)) < 1e-6;
            if (!hit)
                return false;
        }
    }
    return true;
}

void bench_ours(benchmark::State& state)
{
    Set s;
    make_set((int)state.range(0), s);
    if (!agree(s)) {
        state.SkipWithError("the results differ from OpenCASCADE's");
        return;
    }
    long found = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
            found += (long)ours(s, i, nullptr).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void bench_reference(benchmark::State& state)
{
    Set s;
    make_set((int)state.range(0), s);
    long found = 0;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i) {
            GeomAPI_IntCS x(s.their_crv[i], s.their_srf[i]);
            found += x.IsDone() ? x.NbPoints() : 0;
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// Argument: 0 patch, 1 rational multi-span, 2 4 x 4 spans, 3 sphere.
BENCHMARK(bench_ours)->Name("curve_surface/ours")->DenseRange(0, 3)->UseRealTime();
BENCHMARK(bench_reference)->Name("curve_surface/reference")->DenseRange(0, 3)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
