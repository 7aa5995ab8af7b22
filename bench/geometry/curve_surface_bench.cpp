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
#include "geometry/tests/intersect/occt/occt_surfaces.h"
#include "ratio_reporter.h"

namespace {

using occt_splines::Spline;
using occt_surfaces::Surface;

constexpr int kPairs = 100;

// The kernel's surface read back as OpenCASCADE's (clamped ends).
Handle(Geom_BSplineSurface) theirs_of(AG_SURFACE* s)
{
    auto dir = [](AG_SURFACE* srf, bool u, std::vector<double>& k, std::vector<int>& m) {
        std::vector<double> flat;
        for (AG_SNODE* nd = ag_srf_corner(srf); nd; nd = u ? nd->unext : nd->vnext)
            flat.push_back(u ? *nd->u : *nd->v);
        flat.insert(flat.begin(), flat.front());
        flat.push_back(flat.back());
        k.clear(), m.clear();
        for (double x : flat)
            if (!k.empty() && x == k.back())
                ++m.back();
            else
                k.push_back(x), m.push_back(1);
    };
    std::vector<double> ku, kv;
    std::vector<int> mu, mv;
    dir(s, true, ku, mu);
    dir(s, false, kv, mv);
    int nu = s->nu + s->mu, nv = s->nv + s->mv, c = s->dim;
    bool rat = s->ratu || s->ratv;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    AG_SNODE* row = s->node0;
    for (int j = 0; j < nv; ++j, row = row->vnext) {
        AG_SNODE* nd = row;
        for (int i = 0; i < nu; ++i, nd = nd->unext) {
            double w = rat ? nd->Pw[c] : 1.0, h = s->ratu == -1 || s->ratv == -1 ? w : 1.0;
            poles(i + 1, j + 1) = gp_Pnt(nd->Pw[0] / h, nd->Pw[1] / h, nd->Pw[2] / h);
            weights(i + 1, j + 1) = w;
        }
    }
    TColStd_Array1OfReal uk(1, (int)ku.size()), vk(1, (int)kv.size());
    TColStd_Array1OfInteger um(1, (int)mu.size()), vm(1, (int)mv.size());
    for (size_t i = 0; i < ku.size(); ++i)
        uk((int)i + 1) = ku[i], um((int)i + 1) = mu[i];
    for (size_t i = 0; i < kv.size(); ++i)
        vk((int)i + 1) = kv[i], vm((int)i + 1) = mv[i];
    return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s->mu, s->mv);
}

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
        out.their_srf.push_back(theirs_of(s));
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
